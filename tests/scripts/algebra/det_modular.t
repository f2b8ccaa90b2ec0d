// Determinants modulo primes joined by Chinese remaindering, each minus the
// known value.
_modenum = NUMRATMP$
M = [x,1:1,x]$ det(M, "interpol_modular") - (x^2-1);
M = [x]$ det(M, "interpol_modular");
"coefficients above half a prime: C(32,16) = 601080390";
f = (1+x)^16$ M = [f,0:0,f]$ det(M, "interpol_modular") - (1+x)^32;
t = 2^40$ M = [t*x,t:t,t*x]$ det(M, "interpol_modular") - 2^80*(x^2-1);
"a coefficient that is the first prime: one image lacks the monomial";
M = [1073741827*x*y+5,x:y,1]$ det(M, "interpol_modular") - (1073741827*x*y+5-x*y);
M = [x,y:1,z+x]$ det(M, "interpol_modular") - (x*(z+x)-y);
"Gaussian and rational entries: the next method gives the value";
M = [x+i,2:y,x-i]$ det(M, "interpol_modular") - (x^2+1-2*y);
M = [x/2,1:1,x/3]$ det(M, "interpol_modular") - (x^2/6-1);
"with every processor and with one";
M = [x^2-3*y,2*x+y,7:x*y-1,5,y^2:3,x-y,x*y+2]$
d = det(M, "bareiss")$
det(M, "interpol_modular") - d;
_cpu = 1$
det(M, "interpol_modular") - d;
"three and four variables, coefficients above one prime, on every processor and on one";
M = [x*y-10^12*z,t+2,y^2:3*z*t,x-y,10^11*x*z+1:y*t,z^2-x,x+y+z+t]$
d = det(M, "bareiss")$
N = [x-z,y:z*y+1,2*x]$
e = det(N, "bareiss")$
_cpu = 4$
det(M, "interpol_modular") - d;
det(N, "interpol_modular") - e;
_cpu = 1$
det(M, "interpol_modular") - d;
det(N, "interpol_modular") - e;
"in the double mode the recipe declines";
_modenum = NUMDBL$
M = [x,1:1,x]$ det(M, "interpol_modular") - (x^2-1);
