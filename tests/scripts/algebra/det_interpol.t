// Determinants by evaluation and interpolation, each minus the known value.
_modenum = NUMRATMP$
M = [x,1:1,x]$ det(M, "interpol") - (x^2-1);
M = [x,y:y,x]$ det(M, "interpol") - (x^2-y^2);
M = [x/2,1:1,x/3]$ det(M, "interpol") - (x^2/6-1);
f = (1+x)^16$ M = [f,0:0,f]$ det(M, "interpol") - (1+x)^32;
"Gaussian coefficients, a variable entry, a singular matrix";
M = [x+i,2:y,x-i]$ det(M, "interpol") - (x^2+1-2*y);
M = [x,y:1,z]$ det(M, "interpol") - (x*z-y);
M = [x+y,x+y:x-y,x-y]$ det(M, "interpol");
"a negative power: the next method gives the value";
M = [x^(-1),y:1,x]$ det(M, "interpol") - (1-y);
"the 5 x 5 Vandermonde matrix, with every processor and with one";
V = [1,a,a^2,a^3,a^4:1,b,b^2,b^3,b^4:1,c,c^2,c^3,c^4:1,d,d^2,d^3,d^4:1,e,e^2,e^3,e^4]$
P = (b-a)*(c-a)*(d-a)*(e-a)*(c-b)*(d-b)*(e-b)*(d-c)*(e-c)*(e-d)$
det(V, "interpol") - P;
_cpu = 1$
det(V, "interpol") - P;
"a series held in homogeneous blocks: the next method gives the value";
_mode = POLP$
_info off$
inithomogene(2, 10)$
varhomogene(u, w)$
h = (1 + u + w)^2$
homogene(h)$
M = [h,1:1,u]$ det(M, "interpol") - ((1 + u + w)^2*u - 1);
