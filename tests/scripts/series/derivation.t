// Derivation through the exponentials of a variable and, while links are
// followed, through linked variables by the chain rule.
deriv(3*x^2 + 5, x) - 6*x;
deriv(y, x);
E = expi(x, 2, 0)$
deriv(E^3, x) - 6*i*E^3;
deriv(x*E^3 + y*E^-1, x);
// two exponentials of x of incommensurable frequencies: the factor is
// i*(a*2 + b*2^(1/2))
G = expi(x, 2^(1/2), 1)$
deriv(E*G, x) - (2 + 2^(1/2))*i*E*G;
// an exponential of another angle does not depend on x
H = expi(z, 3, 0)$
deriv(H^2*x, x) - H^2;
_mode = POLP$
deriv(2*x^-2 + 3*x^-1 + 1 + x, x);
deriv(E^-2 + x*E, x);
_mode = POLY$
// a linked variable counts only while links are followed
S = 1 + x^2$ make_link((V, S))$
deriv(V^2, x);
_link on$
deriv(V^2, x) - 2*V*2*x;
// links through links and through exponentials: W stands for V + E
T = V + E$ make_link((W, T))$
deriv(W^3 + x, x) - (3*W^2*(2*x + 2*i*E) + 1);
_link off$
// Random series in x and two of its exponentials, one the conjugate of the
// other, against their derivatives written term by term, exact in GMP
// rationals (E leaves x for them).
_modenum = NUMRATMP$
E = expi(s, 1, 0)$
A = expi(x, 3/2, 1/3)$ u = B$ varconj((A, B))$
bad = 0$
for k = 1 to 10 {
  p = 0$ q = 0$
  for a = 0 to 3 { for b = -2 to 2 { for c = -1 to 1 {
    r = (random(10) - 5)/(1 + random(4))$
    p = p + r*x^a*A^b*B^c*y$
    q = q + r*(a*x^(a-1) + i*(3/2*b - 3/2*c)*x^a)*A^b*B^c*y$
  }; }; }$
  if (deriv(p, x) - q != 0) then { bad = bad + 1$ p; };
  // the same in the dense form
  _mode = POLP$
  if (deriv(p, x) - q != 0) then { bad = bad + 1$ p; };
  _mode = POLY$
}$
bad;
// Derivatives of real and negative powers: the chain rule against products,
// the product rule's terms kept to the degree the derivative is exact to.
T5 = ({x, 5}, {y, 4})$ T4 = ({x, 4}, {y, 4})$
bad = 0$
for k = 1 to 8 {
  p = (1 + random(2))^2$
  for a = 0 to 3 { for b = 0 to 2 {
    if (a + b > 0) then { p = p + (random(8) - 4)/(1 + random(3))*x^a*y^b$ };
  }; }$
  usetronc(T5)$ d1 = deriv(p^(1/2), x)$ d2 = deriv(p^(-1), x)$
  usetronc(T4)$
  if (d1 - p^(-1/2)*deriv(p, x)/2 != 0) then { bad = bad + 1$ p; };
  if (d2 + p^(-2)*deriv(p, x) != 0) then { bad = bad + 1$ p; };
}$
usetronc$
bad;
