/* Degree bounds, extraction by exponents, the eps rewrite and its fold,
   cleaning, and the leading term that division reads, on series whose leaves
   are numeric polynomials (POLPV dense, POLYV sparse) beside the same series
   over series polynomials (POLY, POLP): each macro prints the same in every
   mode. */
macro q {
  s = x^2*y + 3$ puismin(s, y); puismax(s, y); puismin(s, x); puismax(s, x);
  u = 2/y + y^3$ puismin(u, y); puismax(u, y);
  coef_ext((1+x+y)^5, (x,2), (y,1)); coef_ext(1+3*x^2, (x,2)); coef_ext(1+3*x^2, (x,1)); coef_ext(1+3*x^2, (x,5)); coef_ext(1+3*x^2, (y,0)) - (1+3*x^2);
  t = sereps(0.005*x^2 + 3*x + 50*x^3 + 10*x^4 + 0.5*x^5 + (0.003+0.004*i)*x^6, e, 0.1);
  invsereps(t, e, 0.1);
  _cleanflag = 1$ c = 1E-20 + x + 1E-18*x^2; d = 1 + 1E-20*x + x^2; _cleanflag = 0$
  div(x^3*y+1, 2*x, q, r)$ q - x^2*y/2; r - 1;
};
/* Coefficient tables walk the terms over the listed variables (the pairs
   come in the reverse order of the walk); cos and sin of a linear argument
   read its parts of degree 0 and 1. */
macro w {
  coef_tab(1+x^2, C, M, x)$ C[1]; C[2]; M[1]; M[2];
  coef_tab((1+x)^2*y, C, M, x)$ C[1]; C[2]; C[3]; M[1]; M[2]; M[3];
  a - cos(2+3*x); sin(2+3*x) - b;
};
macro exact {
  s = x^2*y + 3$ puismin(s, y); puismax(s, y);
  coef_ext((1+x+y)^5, (x,2), (y,1)); coef_ext(1/2+3/7*x^2, (x,2)); coef_ext(1+3*x^2, (y,0)) - (1+3*x^2);
};
_mode = POLY; %q;
_mode = POLP; %q;
_mode = POLPV; %q;
_mode = POLYV; %q;
_mode = POLY$ a = cos(2+3*x)$ b = sin(2+3*x)$
_mode = POLY; %w;
_mode = POLP; %w;
_mode = POLPV; %w;
_mode = POLYV; %w;
_modenum = NUMRATMP;
_mode = POLY; %exact;
_mode = POLP; %exact;
_mode = POLPV; %exact;
_mode = POLYV; %exact;
