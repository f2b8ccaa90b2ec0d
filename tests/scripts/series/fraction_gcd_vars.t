// Fractions in several variables over the integers: the numerator and the
// denominator are divided by their gcd, the kernel's own.
_modenum = NUMRATMP$
fracvar(x, y, z)$
a1 = (x/y)*(y/x);
a2 = (x/y)/(x/z);
a3 = (x^2 - y^2)/(x + y);
a4 = (x*y + y)/(x*z + z);
// a factor in three variables shared by both parts
p = x*y + y*z + z*x + 1$
a5 = (p*(x - y + 2*z))/(p*(x*y*z - 3));
// a number over a polynomial, contents, parts in different variables
a6 = 6/(4*x + 2*y);
a7 = (2*x + 2)/(4*y + 4*z);
a8 = (x^2*y - x*y^2)/(x*z^2 - y*z^2);
// nothing in common: the pair stays
a9 = (x + y)/(x - y);
// Random products: n = a*c*e over d = b*c*e. The reduced n'/d' is the same
// fraction (n*d' = n'*d), its parts have no common factor of positive degree
// (the kernel's gcd of them is a number) and they have the degrees of a and b
// in every variable.
bad = 0$
macro degrees[s, t] {
  if (puismax(s, x) != puismax(t, x) || puismax(s, y) != puismax(t, y) || puismax(s, z) != puismax(t, z)) then {
    return 1;
  };
  return 0;
};
macro check[a, b, c, e] {
  private n, d, f, g;
  n = numer(a*c*e)$ d = numer(b*c*e)$ f = (a*c*e)/(b*c*e)$
  if (n*denom(f) - numer(f)*d != 0) then { bad = bad + 1$ msg("not the same fraction\n"); };
  g = gcd(numer(f), denom(f))$
  if (puismax(g, x) + puismax(g, y) + puismax(g, z) != 0) then { bad = bad + 1$ msg("a common factor\n"); };
  if (%degrees[numer(f), numer(a)] + %degrees[denom(f), numer(b)] != 0) then {
    bad = bad + 1$ msg("not the degrees of the factors\n");
  };
  return f;
};
// the factors a, b, c, e of each row, drawn at random once
r1 = %check[-2*z - 3*x,
  8 + 2*z + y,
  5 + 2*z^3 - 8*y*z + 4*y*z^2 + 3*y^2 - 7*y^3 - 7*x*z + 5*x*z^2 + 6*x*y + 3*x*y^2 - 5*x^2*y,
  6*y + x];
r2 = %check[4*z - 4*z^2 - 2*y - 7*y*z - 9*y^2 - 6*x + 5*x*z + x*y + 7*x^2,
  9*z + 2*y - 6*x,
  -4 - y - 7*x,
  z + 2*y - 7*y*z + 3*y^2 + 6*x - 4*x*z + 3*x*y + 2*x^2];
r3 = %check[9 - 2*z - 5*z^2 + 4*y + 9*y*z + 2*y^2 + 3*x - 8*x*z + 8*x*y - 8*x^2,
  -7 - 9*z + 3*z^2 - y - 5*y*z - 9*y^2 + 7*x*z + 6*x*y - x^2,
  3*z^3 + 5*y - 9*y*z + 7*y*z^2 + 3*y^2*z + 5*y^3 + 4*x*z^2 + 4*x*y - 6*x*y*z + 9*x*y^2 + x^2*z - x^2*y - 8*x^3,
  1 - y*z + 7*x*z - 5*x*y - 6*x^2];
r4 = %check[-5 + 2*z - y,
  z^2 - 6*y^2 + 6*x + 9*x*y + 9*x^2,
  -9 - 6*z + 6*z^3 + 4*y + 5*y*z^2 + 3*y^2 - 9*y^2*z - 5*y^3 + 2*x*y*z + 3*x*y^2 + 8*x^2*z - 2*x^2*y - 4*x^3,
  6*y*z - 8*y^2 - 8*x + 4*x*y + 5*x^2];
r5 = %check[3 + 8*z - 7*y,
  -2*z - 6*y - 4*x,
  -5*z^2 + 8*y*z + 5*y^2 + 7*x*z - 6*x^2,
  7 - 5*z - 8*z^2 + y*z + 8*x*z + 9*x*y];
r6 = %check[3 + 8*z - y - 6*x,
  -7*z + 5*y^2 + 4*x + 2*x*y,
  -9 + 8*y + 9*y*z - 4*y^2 - 9*y^3 - x*z^2 - 7*x*y - 2*x*y*z + 7*x*y^2 - 6*x^2*z - 2*x^2*y - 3*x^3,
  5*z + 5*y - 3*x];
r7 = %check[-1 - 4*z^2 - 7*y - 9*y*z + 2*y^2 - 2*x + 9*x*z - 7*x*y - 9*x^2,
  -4*z^2 - 6*y + 5*y*z - 4*y^2 + 9*x + 5*x*z + 4*x*y,
  -2*z^2 - 2*y + 4*y*z + y^2 + 4*x*z + 8*x*y - 7*x^2,
  8 + 9*z - z^2 + 5*y*z + 8*y^2 + 4*x*z - 7*x*y - 2*x^2];
r8 = %check[5*z^2 + 6*y^2 + 4*x*z - 5*x*y + 5*x^2,
  6*z - 8*y + x,
  -8 + 7*y - 6*x,
  3*z + 3*y + 8*x];
bad;
// reductions on every worker at once, each in its own context
_cpu = 4$
dim R[1:16]$
macro work[n] { for m = 1 to 1 {
  //!zelk omp parallel for
  for j = 1 to n { R[j] = (p*(x + j*y))/(p*(z - j))$ }; }; return n; };
%work[16]$
for j = 1 to 16 { if (R[j] - (x + j*y)/(z - j) != 0 || puismax(denom(R[j]), x) != 0) then { bad = bad + 1$ }; };
bad;
