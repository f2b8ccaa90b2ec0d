s1 = (1+x+y)^3$
macro pf[n] { for m = 1 to 1 {
  //!zelk omp parallel for
  for j = 1 to n { private q; q = deriv(s1, x)$ }; }; return n; };
 %pf[8];
_cpu = 2$ subst(s1, x, y+1);
