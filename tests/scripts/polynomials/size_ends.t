// Sizes at the ends of 32 bits and past what memory holds: a walk over the
// cells of x^(2^31-1) ends, a dense span, a residue gcd's dense image, a
// power's span, a vector's block, a search's order, a divisor too wide to
// reorder and an interpolation grid are each refused with a numbered error
// (375, 436, 705, 790) before anything is built; nothing is left half made
// or leaked, and the session and its values go on.
_modenum = NUMRATMP$
_mode = POLP$
c = coef_ext(x^2147483647, (y, 0));
initcf((z, 0, 1))$ cf = convcf(x^2147483647); coef_ext(cf, (x, 2147483647));
q = coef_ang(x^2147483647, (E, 6));
_mode = POLPV$
p = x^-1200000000 + x^-1000000000;
p = x^-3 + x^-1;
_mode = POLY$
g = gcd(Mod(x^1100000000-1, 7), Mod(x^2-1, 7));
g = gcd(Mod(x^6-1, 7), Mod(x^4-1, 7));
c = Mod(x+1, 7)^2147483647;
c = (x+1)^2147483647;
c = Mod(x+1, 7)^8;
v = vnumR(1, 4)$ resize(v, 300000000, 7);
v;
t = vnumQ(2/3, 100000000);
freqareson(pi, vnumR[1:2:3], K, 3, 0.5, D); size(D);
freqa(vnumR(-1, 1, 0.5), vnumR[1:2:3:4:5:6:7:8], K, FL, 2147483647, 1e-9, D);
freqa(vnumR(-1, 1, 0.5), vnumR[1:2], K, FL, 3, 1e-9, D); FL;
M = [x^2147483647, 1 : 1, x]$ d = det(M, "interpol");
M = [x^2147483647+y, 1 : y, x^2]$ d = det(M, "interpol");
M = [x^2, 1 : 1, x]$ d = det(M, "interpol");
fracvar(x)$ f = (y/2)/(x^2147483647 + 1);
f = (y/2)/(x^3 + 1);
b = 11;
