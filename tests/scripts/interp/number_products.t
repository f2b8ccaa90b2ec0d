// A product of numbers is made without a constant for each operand: each row
// typed with numbers, then the same through names, whose values are objects,
// in every numeric mode and under cleaning.
a = 2$ p = pi$ h = 1.5$ g = 10000000000$ k = I$ t = 1E-17$ r = 3$ z = 0$
2*pi; a*p;
pi*2; p*a;
2*3; a*r;
2*1.5; a*h;
1.5*pi*3; h*p*r;
10000000000*10000000000; g*g;
2*I; a*k;
0*pi; z*p;
1E-17*3; t*r;
typeof(2*pi); typeof(a*p);
s = 2*pi*x + 1; s2 = a*p*x + 1;
y = 2*3*x; y2 = a*r*x;
fft(vnumR[1:0:0:0], vnumR[0:0:0:0], S, F, 1, 0, 2*pi, 0)$ afftab(F);
fft(vnumR[1:0:0:0], vnumR[0:0:0:0], S, F, 1, 0, a*p, 0)$ afftab(F);
_cleanflag = 1$
1E-17*3; t*r;
_cleanflag = 0$
_modenum = NUMRAT$
a = 2$ p = pi$ h = 1.5$ q = 1/3$
2*(1/3); a*q;
2*1.5; a*h;
2*pi; a*p;
_modenum = NUMRATMP$
g = 10000000000$ a = 2$ q = 1/3$
10000000000*10000000000*10000000000; g*g*g;
2*(1/3); a*q;
_modenum = NUMFPMP$
a = 2$ p = pi$ r = 3$
2*pi; a*p;
2*3; a*r;
_modenum = NUMQUAD$
a = 2$ p = pi$
2*pi; a*p;
_modenum = NUMDBLINT$
a = 2$ p = pi$
2*pi; a*p;
_modenum = NUMDBL$
// A number times what is not one keeps the value's own product.
v = vnumR[1:2:3]$ a = 2$
w = 2*v; w2 = a*v;
2*"a";
m = 2*n;
1E300*1E300; e = 1E300$ e*e;
