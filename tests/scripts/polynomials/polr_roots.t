/* Real roots of numeric polynomial leaves as isolating intervals: the
   macro prints the same in the modes whose series hold numeric polynomials,
   and with or without parallel work. */
macro c3 { R[1,1]; R[2,1]; R[1,2]; R[2,2]; R[1,3]; R[2,3]; };
macro r { n=roots_interval(x^3-x,REAL,0,R); %c3; roots_interval((x^2+1)^2,REAL,0,R); R; roots_interval((x-1)^2,REAL,0,R); R[1,1]; R[2,1]; roots_interval(x^5-x,REAL,-1,R); %c3; roots_interval(x^2-2,REAL,1E-6,R); R[2,1]-R[1,1]; R[2,2]-R[1,2]; roots_interval(x/2-1/3,REAL,1E-3,R); R[1,1]; R[2,1]; };
_modenum = NUMRATMP;
_mode = POLPV; %r;
_mode = POLYV; %r;
_mode = POLY; %r;
_mode = POLP; %r;
_cpu = 1;
_mode = POLPV; %r;
_mode = POLYV; %r;
