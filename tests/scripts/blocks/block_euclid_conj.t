// Euclidean division of homogeneous series: div(p, q, Q, R) gives the quotient
// and remainder that the recursive form gives, as block series (every
// difference is 0); p/q under a truncation of VHOMOG keeps no term past the
// total degree, as the recursive form truncated on that degree; the conjugate of a d'Alembert series exchanges the
// exponents of each pair and conjugates the numbers, as the recursive form's
// does. Refusals name the block kinds (HPOLY, HDALCOEF).
_info off$
_modenum = NUMRATMP$
_mode = POLP$
inithomogene(2, 6)$
varhomogene(x, y)$
// (dividend, divisor): exact, with a remainder, a divisor of higher degree
P = [(x + y)*(x - y), (x + y)*(x - y) + 1, x^3 + 2*x*y^2 - y + 3, x - y]$
D = [x - y, x - y, x + 2*y, x^2 + y]$
for k = 1 to 4 {
  p0 = P[1, k]$ q0 = D[1, k]$
  div(p0, q0, Q0, R0)$
  p = p0$ q = q0$ homogene(p)$ homogene(q)$
  div(p, q, Q, R)$
  Q - Q0; R - R0;
}$
p = x^2 - y^2$ q = x - y$ homogene(p)$ homogene(q)$
div(p, q, Q, R)$
invhomogene(Q)$
Q;
p0 = 1 + x$ q0 = 1 - y + x*y$
TR = ({(x, y), 3})$
usetronc(TR)$
r0 = (p0/q0)*1$
usetronc$
p = p0$ q = q0$ homogene(p)$ homogene(q)$
TV = ({VHOMOG, 3})$
usetronc(TV)$
r = p/q$
usetronc$
invhomogene(r)$
r - r0;
r;
// conjugates of d'Alembert series of alternating sums 1, 0 and -2
u = z + zb$
varconj((z, zb))$
inithdal(2, 6)$
varhdal(z, zb)$
H = [(2 + 3*i)*z^2*zb + z, 5 + (1 - i)*z*zb + z^2*zb^2/3, i*zb^2 + 4*z*zb^3]$
for k = 1 to 3 {
  h0 = H[1, k]$ h = h0$ hdal(h)$
  conj(h) - conj(h0);
}$
h = (2 + 3*i)*z^2*zb$ hdal(h)$
c = conj(h)$ invhdal(c)$
c;
// y outside the blocks: the sparse mode cannot read the series
g = (1 + y)*z^2*zb$ hdal(g)$
_info on$
_mode = POLY$
try { w = g$ } catch { };
_mode = POLP$
"alive";
