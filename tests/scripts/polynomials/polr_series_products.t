/* Products of numeric polynomials with series polynomials, whole: the leaf
   in a later variable multiplies the cells, in an earlier one it becomes the
   outer polynomial, in the same one they multiply as series; both orders give
   one value in every mode. A block series takes a dense leaf as the outer
   polynomial; a sparse leaf has no product with blocks. */
macro sprods { s = (1+x)*(1+y)$ t = s*(2+y)$ coef_ext(t,(x,1),(y,2)); t - (1+x)*(1+y)*(2+y); (2+y)*s - t; u = (1+y)*(2+x)$ u - (2+x)*(1+y); w = (1+x)*(1+y)$ w*(3+x) - (3+x)*w; w*(3+x) - (1+y)*(3+4*x+x^2); };
_mode = POLY; %sprods;
_mode = POLP; %sprods;
_mode = POLPV; %sprods;
_mode = POLYV; %sprods;
_info off$
_mode = POLP$
_affhomog = 1$
inithomogene(2, 4)$
varhomogene(x, y)$
h = x^2 + 3*y$
homogene(h)$
_mode = POLPV$
p = 1 + z + z^3$
h*p - p*h;
h*p;
_mode = POLYV$
q = 1 + z^2$
h*q;
q;
// exact numbers: a leaf's multiple added into a node that already holds a
// sparse leaf of a later variable (each product's number kept once)
_modenum = NUMRATMP$
j + k$
f = l + k/m + k*l/m$
f*(3+k) - (3+k)*f;
f*(3+k);
