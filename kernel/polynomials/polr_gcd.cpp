// The gcd of two dense univariate polynomials over the integers (kind 27):
// the gcd of the contents times the gcd of the primitive parts by primitive
// pseudo-remainders, with a positive leading coefficient. Its divgcd entry
// divides both polynomials by it.
#include <gmpxx.h>
#include <vector>
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "polynomials/polr_bridge.h"
#include "polynomials/polrd.h"
#include "polynomials/polr_gcd.h"

namespace {
// Coefficient i of x^i; no leading zero, empty for zero.
using t_zpoly = std::vector<mpz_class>;

void trim(t_zpoly& p) {
  while (!p.empty() && p.back() == 0) p.pop_back();
}
mpz_class content(const t_zpoly& p) {
  mpz_class g = 0;
  for (const mpz_class& c : p) mpz_gcd(g.get_mpz_t(), g.get_mpz_t(), c.get_mpz_t());
  return g;
}
void divide(t_zpoly& p, const mpz_class& c) {
  for (mpz_class& x : p) mpz_divexact(x.get_mpz_t(), x.get_mpz_t(), c.get_mpz_t());
}
void primitive(t_zpoly& p) {
  if (!p.empty()) divide(p, content(p));
}
// lc(b)^(deg a - deg b + 1) a mod b, b not zero.
t_zpoly pseudorem(t_zpoly a, const t_zpoly& b) {
  const mpz_class& lb = b.back();
  while (!a.empty() && a.size() >= b.size()) {
    const mpz_class la = a.back();
    const size_t s = a.size() - b.size();
    for (mpz_class& x : a) x *= lb;
    for (size_t i = 0; i < b.size(); ++i) a[s + i] -= la * b[i];
    trim(a);
  }
  return a;
}
// a / b, b dividing a exactly over the integers.
t_zpoly exactquo(t_zpoly a, const t_zpoly& b) {
  t_zpoly q(a.size() >= b.size() ? a.size() - b.size() + 1 : 0);
  while (!a.empty() && a.size() >= b.size()) {
    const size_t s = a.size() - b.size();
    mpz_class t;
    mpz_divexact(t.get_mpz_t(), a.back().get_mpz_t(), b.back().get_mpz_t());
    q[s] = t;
    for (size_t i = 0; i < b.size(); ++i) a[s + i] -= t * b[i];
    trim(a);
  }
  return q;
}

t_zpoly read(const t_polrdintmp& p) {
  t_zpoly r;
  for (int d = p.getdegreemin(); d <= p.getdegreemax(); ++d) r.emplace_back(mpz_class(*p.getcoef(d)));
  trim(r);
  return r;
}
coef write(t_variable* v, int shift, const t_zpoly& p) {
  t_polrdintmp r;
  r.init_set0(v, shift, shift + (int)p.size() - 1);
  for (size_t i = 0; i < p.size(); ++i) mpz_set(*r.getcoef(shift + (int)i), p[i].get_mpz_t());
  return move2coef(r);
}

}  // namespace

bool polrdintmp_divgcd_coef(t_cctx*, coef* a, coef* b) {
  const t_polrdintmp &P = polrdimm_coef2type<t_polrdintmp>(*a), &Q = polrdimm_coef2type<t_polrdintmp>(*b);
  if (P.getvar() != Q.getvar()) return false;
  t_zpoly A = read(P), B = read(Q);
  if (A.empty() || B.empty()) return false;
  // the common power of the variable, then the integer content
  const int k = std::min(P.getdegreemin(), Q.getdegreemin());
  const int sa = P.getdegreemin() - k, sb = Q.getdegreemin() - k;
  mpz_class ca = content(A), cb = content(B), c;
  mpz_gcd(c.get_mpz_t(), ca.get_mpz_t(), cb.get_mpz_t());
  t_zpoly u = A, w = B;
  primitive(u);
  primitive(w);
  if (u.size() < w.size()) std::swap(u, w);
  while (!w.empty()) {
    t_zpoly r = pseudorem(u, w);
    primitive(r);
    u = std::move(w);
    w = std::move(r);
  }
  if (u.back() < 0)
    for (mpz_class& x : u) x = -x;
  divide(A, c);
  divide(B, c);
  A = exactquo(A, u);
  B = exactquo(B, u);
  t_variable* v = P.getvar();
  coef ra = write(v, sa, A), rb = write(v, sb, B);
  annulcoef(a);
  annulcoef(b);
  *a = ra;
  *b = rb;
  return true;
}
