// Poisson brackets over the canonical pairs, plain and under the monomial
// truncation, listed by affcanon and cleared by resetcanon.
affcanon$
{q, p};
u = q + p$
canonvar((q, p))$
{q, p};
{p, q};
{q^2, p} - 2*q;
{q^2*p + p^3, q*p} - (q^2*p - 3*p^3);
affcanon$
// a monomial-truncated product keeps the terms of the monomial itself
T = ({q, 3})$ usetrmon(T)$
#[q^4, p];
#[q^3, p];
efftrmon$
resetcanon$
{q, p};
affcanon$
// two pairs: the contributions of the first, then of the second
v = q1 + p1 + q2 + p2$
canonvar((q1, p1), (q2, p2))$
{q1*q2, p1*p2} - (q2*p2 + q1*p1);
// a pair with coefficients multiplies its contribution by both
resetcanon$
canonvar((q, 2*y, p, 3))$
{q^2, p} - 12*y*q;
// the truncation sees the exponents of a coefficient in a truncated variable
resetcanon$
canonvar((q, q, p, 1))$
usetrmon(T)$
#[q^3, p];
#[q^2, p];
efftrmon$
resetcanon$
// Random series in three pairs: the bracket against its definition written
// out, antisymmetry and the Jacobi identity, exact in GMP rationals; the
// sequential and the parallel runs give the same brackets.
_modenum = NUMRATMP$
w = a1 + b1 + a2 + b2 + a3 + b3$
canonvar((a1, b1), (a2, b2), (a3, b3))$
ncpu = _cpu$
bad = 0$
for k = 1 to 6 {
  f = 0$ g = 0$ h = 0$
  for e = 1 to 6 {
    m = a1^random(2)*b1^random(2)*a2^random(2)*b2^random(2)*a3^random(2)*b3^random(2)$
    f = f + (random(10) - 5)/(1 + random(3))*m$
    m = a1^random(2)*b1^random(2)*a2^random(2)*b2^random(2)*a3^random(2)*b3^random(2)$
    g = g + (random(10) - 5)/(1 + random(3))*m$
    h = h + (random(6) - 3)*a1^random(2)*b2^random(2)*a3^random(2)$
  }$
  d = 0$
  d = d + deriv(f, a1)*deriv(g, b1) - deriv(f, b1)*deriv(g, a1)$
  d = d + deriv(f, a2)*deriv(g, b2) - deriv(f, b2)*deriv(g, a2)$
  d = d + deriv(f, a3)*deriv(g, b3) - deriv(f, b3)*deriv(g, a3)$
  if ({f, g} - d != 0) then { bad = bad + 1$ f; g; h; };
  if ({f, g} + {g, f} != 0) then { bad = bad + 1$ f; g; h; };
  if ({f, {g, h}} + {g, {h, f}} + {h, {f, g}} != 0) then { bad = bad + 1$ f; g; h; };
  r = {f, g}$
  _cpu = 1$
  if ({f, g} - r != 0) then { bad = bad + 1$ f; g; h; };
  _cpu = ncpu$
}$
bad;
// a pair held only through an exponential's angle or frequency is held:
// {y, K} is a zero, not a refusal, and {q*y, K} is y times dK/dp
resetcanon$
canonvar((q, p))$
K = expi(q, p, 0)$
{y, K};
{q*y, K} - i*q*y*K;
P = expi(p, 2, 0)$
{y, P};
{y, z};
