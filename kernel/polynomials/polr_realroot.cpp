// Exact real-root isolation on (0, 1) of dense GMP-integer polynomials, and
// the result lists both variants share.
#include "polynomials/polr_realroot.h"
#include <algorithm>
#include <cmath>
#include <vector>
#include <gmpxx.h>
#include "numbers/mp/mp.h"
#include "parallel/velta.h"
#include "runtime/errors/errors.h"

// ---- result lists ----
namespace {
void setside(__mpq_struct* lo, __mpq_struct* hi, const __mpq_struct* a, const __mpq_struct* b, int side) {
  if (side < 0) {
    mpq_neg(lo, b);
    mpq_neg(hi, a);
  } else {
    mpq_set(lo, a);
    mpq_set(hi, b);
  }
}
}  // namespace

// A record whose bounds are refused their memory (error 436) goes with them.
void realroot_listeborne_add(stlifo_singleconsumer* l, const __mpq_struct* lo, const __mpq_struct* hi, int side) {
  auto* n = new t_realroot_borne_ratmp;
  // a rational's denominator takes a block as it is made
  int live = 0;
  try {
    mpq_init(n->lo);
    live = 1;
    mpq_init(n->hi);
    live = 2;
    setside(n->lo, n->hi, lo, hi, side);
  } catch (...) {
    if (live > 0) mpq_clear(n->lo);
    if (live > 1) mpq_clear(n->hi);
    delete n;
    throw;
  }
  tlifo_singleconsumer_push(l, n);
}
void realroot_listeborne_add(stlifo_singleconsumer* l, const t_intfpmp& lo, const t_intfpmp& hi, int side) {
  auto* n = new t_realroot_borne_intfpmp;
  // copy makes its destination live; neg writes a live one
  int live = 0;
  try {
    if (side < 0) {
      allocate(n->lo);
      ++live;
      allocate(n->hi);
      ++live;
      neg(n->lo, hi);
      neg(n->hi, lo);
    } else {
      copy(n->lo, lo);
      ++live;
      copy(n->hi, hi);
      ++live;
    }
  } catch (...) {
    if (live > 0) clear(n->lo);
    if (live > 1) clear(n->hi);
    delete n;
    throw;
  }
  tlifo_singleconsumer_push(l, n);
}

namespace {
void setint(__mpq_struct* q, int v) { mpq_set_si(q, v, 1); }
// an int is exact at any precision of at least 32 bits, and rounded outward below
void setint(t_intfpmp& x, int v) {
  mpfr_set_si(x.inf, v, MPFR_RNDD);
  mpfr_set_si(x.sup, v, MPFR_RNDU);
}
void negate(__mpq_struct* q) { mpq_neg(q, q); }
void negate(t_intfpmp& x) { neg(x, x); }
void init(__mpq_struct* q) { mpq_init(q); }
void init(t_intfpmp& x) { allocate(x); }
}  // namespace

template <class B>
void realroot_listeborne_add(stlifo_singleconsumer* l, int lo, int hi, int side) {
  auto* n = new t_realroot_borne<B>;
  // a bound refused its memory (error 436) takes the record and the other
  // bound with it
  try {
    init(n->lo);
  } catch (...) {
    delete n;
    throw;
  }
  try {
    init(n->hi);
  } catch (...) {
    clear(n->lo);
    delete n;
    throw;
  }
  // -INT_MIN is no int: negate in the node's kind
  setint(n->lo, side < 0 ? hi : lo);
  setint(n->hi, side < 0 ? lo : hi);
  if (side < 0) {
    negate(n->lo);
    negate(n->hi);
  }
  tlifo_singleconsumer_push(l, n);
}
template void realroot_listeborne_add<__mpq_struct[1]>(stlifo_singleconsumer*, int, int, int);
template void realroot_listeborne_add<t_intfpmp>(stlifo_singleconsumer*, int, int, int);

void zlk_scalbn(t_intfpmp& r, const t_intfpmp& x, int e) {
  mpfr_mul_2si(r.inf, x.inf, e, MPFR_RNDD);
  mpfr_mul_2si(r.sup, x.sup, e, MPFR_RNDU);
}
void zlk_scalbn(__mpz_struct* r, const __mpz_struct* x, int e) {
  if (e >= 0) mpz_mul_2exp(r, x, (mp_bitcnt_t)e);
  else mpz_tdiv_q_2exp(r, x, (mp_bitcnt_t)(-(int64_t)e));
}

template <class B>
void realroot_borne_clear(stlifo_singleconsumer* l) {
  objlist2* n = tlifo_singleconsumer_popall(l);
  while (n) {
    auto* b = static_cast<t_realroot_borne<B>*>(n);
    n = n->m_next.load(std::memory_order_relaxed);
    clear(b->lo);
    clear(b->hi);
    delete b;
  }
}
template void realroot_borne_clear<__mpq_struct[1]>(stlifo_singleconsumer*);
template void realroot_borne_clear<t_intfpmp>(stlifo_singleconsumer*);

// ---- exact variant ----
namespace {
typedef t_polrdintmp P;
inline __mpz_struct* at(P& p, int d) { return *p.getcoef(d); }
inline const __mpz_struct* at(const P& p, int d) { return *p.getcoef(d); }
inline int deg(const P& p) { return p.getdegreemax(); }

// A rational that clears itself.
struct Q {
  mpq_t v;
  Q() { mpq_init(v); }
  // (made whole first, so that a refused copy, error 436, clears it)
  explicit Q(const __mpq_struct* x) : Q() { mpq_set(v, x); }
  Q(const Q&) = delete;
  Q& operator=(const Q&) = delete;
  ~Q() { mpq_clear(v); }
  operator __mpq_struct*() { return v; }
  operator const __mpq_struct*() const { return v; }
};
void midpoint(__mpq_struct* m, const __mpq_struct* a, const __mpq_struct* b) {
  mpq_add(m, a, b);
  mpq_div_2exp(m, m, 1);
}

// r over 0..n of p's degree, zero cells.
void zeros(P& r, const P& p) { r.init_set0(p.getvar(), 0, deg(p)); }
void copyp(P& r, const P& p) {
  zeros(r, p);
  for (int d = 0; d <= deg(p); ++d) mpz_set(at(r, d), at(p, d));
}
// r (sized) = t^n p(1/t)
void reverse(P& r, const P& p) {
  const int n = deg(p);
  for (int d = 0; d <= n; ++d) mpz_set(at(r, d), at(p, n - d));
}
// r (sized) = 2^n p(t/2): p on the left half, mapped back onto (0, 1)
void lefthalf(P& r, const P& p) {
  const int n = deg(p);
  for (int d = 0; d <= n; ++d) mpz_mul_2exp(at(r, d), at(p, d), (mp_bitcnt_t)(n - d));
}
// The variation count of p on (0, 1), p itself unchanged.
int count_inzeroone(t_cctx* ctx, const P& p) {
  t_polrd_owned<P> hq;  // goes when memory is refused (error 436)
  P& q = hq.get();
  zeros(q, p);
  reverse(q, p);
  polrd_realroot_taylorshift(ctx, q);
  const int v = polrd_realroot_signdescartes(ctx, q);
  q.clear();
  return v;
}
double threshold(double width) { return width == 0 ? std::ldexp(1.0, -52) : width; }

int isolate(t_cctx* ctx, const P& p, stlifo_singleconsumer& list, const __mpq_struct* lo, const __mpq_struct* hi,
            int side, double width, bool parallel) {
  // an error raised meanwhile, here or on a worker, ends the subdivision
  if (zlk_errorflag() || polrd_realroot_signdescartes_samesign(ctx, p)) return 0;
  t_polrd_owned<P> hq;  // goes when memory is refused (error 436)
  P& q = hq.get();
  zeros(q, p);
  reverse(q, p);
  const int v = polrd_realroot_taylorshift_with_signdescartes(ctx, q);
  if (v <= 1) {
    if (v == 1) polrd_realroot_inzeroone_refine(ctx, p, list, lo, hi, side, width);
    q.clear();
    return v;
  }
  Q m;
  midpoint(m, lo, hi);
  lefthalf(q, p);
  int count = 0;
  if (parallel) {
    int left = 0;
    VELTA_independant_task<VELTADispatcherLocal> group;
    t_partask_polrd_realroot1 task(*ctx, q, list, lo, m, side, left, width);
    group.add(task);
    t_polrd_owned<P> hr;
    P& r = hr.get();
    copyp(r, q);
    polrd_realroot_taylorshift(ctx, r);
    if (mpz_sgn(at(r, 0)) == 0) {
      realroot_listeborne_add(&list, m, m, side);
      ++count;
    }
    count += isolate(ctx, r, list, m, hi, side, width, true);
    group.finish();
    count += left;
    r.clear();
  } else {
    count += isolate(ctx, q, list, lo, m, side, width, false);
    polrd_realroot_taylorshift(ctx, q);
    if (mpz_sgn(at(q, 0)) == 0) {
      realroot_listeborne_add(&list, m, m, side);
      ++count;
    }
    count += isolate(ctx, q, list, m, hi, side, width, false);
  }
  q.clear();
  return count;
}
}  // namespace

int polrd_realroot_signdescartes(t_cctx*, const P& p) {
  int count = 0, last = 0;
  for (int d = 0; d <= deg(p); ++d) {
    const int s = mpz_sgn(at(p, d));
    if (!s) continue;
    if (last && s != last) ++count;
    last = s;
  }
  return count;
}

bool polrd_realroot_signdescartes_samesign(t_cctx*, const P& p) {
  int first = 0;
  for (int d = 0; d <= deg(p); ++d) {
    const int s = mpz_sgn(at(p, d));
    if (!s) continue;
    if (!first) first = s;
    else if (s != first) return false;
  }
  return true;
}

void polrd_realroot_taylorshift(t_cctx*, P& p) {
  const int n = deg(p);
  for (int i = 1; i <= n; ++i)
    for (int j = n - i; j <= n - 1; ++j) mpz_add(at(p, j), at(p, j), at(p, j + 1));
}

int polrd_realroot_taylorshift_with_signdescartes(t_cctx*, P& p) {
  const int n = deg(p);
  if (n < 0) return 0;
  // T[0..n] the coefficients, T[n+1..2n+1] the shifted ones as they come
  std::vector<__mpz_struct> t((size_t)(2 * n + 2));
  for (auto& c : t) mpz_init(&c);
  for (int d = 0; d <= n; ++d) mpz_swap(&t[d], at(p, d));
  int count = 0, last = 0;
  try {
    for (int j = n; j >= 0 && count < 2; --j) {
      mpz_add(&t[n + 1], &t[n + 1], &t[j]);
      for (int k = 1; k <= j; ++k) mpz_add(&t[n + k + 1], &t[n + k + 1], &t[n + k]);
      // the coefficient of degree j is final: later passes stop below it
      const int s = mpz_sgn(&t[n + 1 + j]);
      if (!s) continue;
      if (last && s != last) ++count;
      last = s;
    }
  } catch (...) {
    // memory refused (error 436): p gets its own cells back, which the
    // passes only read, and the shifted ones go
    for (int d = 0; d <= n; ++d) mpz_swap(&t[d], at(p, d));
    for (auto& c : t) mpz_clear(&c);
    throw;
  }
  if (count < 2)
    for (int d = 0; d <= n; ++d) mpz_swap(at(p, d), &t[n + 1 + d]);
  for (auto& c : t) mpz_clear(&c);
  return count;
}

void polrd_realroot_evalbound(t_cctx*, const P& p, const __mpq_struct* x, __mpq_struct* out) {
  const int n = deg(p);
  if (n < 0) {
    mpq_set_ui(out, 0, 1);
    return;
  }
  // Horner over the integers, h = p(a/b) b^n: the bisection points have
  // ever longer denominators, and one reduction at the end costs far less
  // than a rational product and sum at every step
  const __mpz_struct *a = mpq_numref(x), *b = mpq_denref(x);
  mpz_class hv(at(p, n)), dv(1);
  __mpz_struct *h = hv.get_mpz_t(), *d = dv.get_mpz_t();
  for (int i = n - 1; i >= 0; --i) {
    mpz_mul(h, h, a);
    mpz_mul(d, d, b);
    if (mpz_sgn(at(p, i))) mpz_addmul(h, at(p, i), d);
  }
  mpz_swap(mpq_numref(out), h);
  mpz_swap(mpq_denref(out), d);
  mpq_canonicalize(out);
}

namespace {
// The sign of p(x) for x = a/2^k >= 0: Horner on MPFR bounds rounded
// outwards, at twice x's bits plus the coefficients' bits, decides it in a
// number of steps linear in the degree; only a value too close to zero for
// them is computed exactly (out then holds it).
int sign_at(t_cctx* ctx, const P& p, const __mpq_struct* x, __mpq_struct* out) {
  const int n = deg(p);
  const __mpz_struct *a = mpq_numref(x), *b = mpq_denref(x);
  // below a degree of about 128 the exact value costs less than the bounds
  if (n >= 128 && mpz_sgn(a) >= 0 && mpz_scan1(b, 0) + 1 == mpz_sizeinbase(b, 2)) {
    size_t bits = 0;
    for (int i = 0; i <= n; ++i) bits = std::max(bits, mpz_sizeinbase(at(p, i), 2));
    const mpfr_prec_t prec = (mpfr_prec_t)(2 * mpz_sizeinbase(a, 2) + bits + 64);
    mpfr_t t, lo, hi;
    mpfr_inits2(prec, t, lo, hi, (mpfr_ptr) nullptr);
    mpfr_set_z_2exp(t, a, -(mpfr_exp_t)mpz_scan1(b, 0), MPFR_RNDN);  // exact: prec > bits of a
    mpfr_set_z(lo, at(p, n), MPFR_RNDD);
    mpfr_set_z(hi, at(p, n), MPFR_RNDU);
    for (int i = n - 1; i >= 0; --i) {
      // x >= 0 keeps the order of the bounds
      mpfr_mul(lo, lo, t, MPFR_RNDD);
      mpfr_mul(hi, hi, t, MPFR_RNDU);
      mpfr_add_z(lo, lo, at(p, i), MPFR_RNDD);
      mpfr_add_z(hi, hi, at(p, i), MPFR_RNDU);
    }
    const int s = mpfr_sgn(lo) > 0 ? 1 : mpfr_sgn(hi) < 0 ? -1 : 0;
    mpfr_clears(t, lo, hi, (mpfr_ptr) nullptr);
    if (s) return s;
  }
  polrd_realroot_evalbound(ctx, p, x, out);
  return mpq_sgn(out);
}
}  // namespace

void polrd_compute_rootbound(const P& p, __mpq_struct* bpos, __mpq_struct* bneg) {
  mpq_set_ui(bpos, 0, 1);
  mpq_set_ui(bneg, 0, 1);
  const int n = p.getdegreemax();
  if (n < p.getdegreemin()) return;
  mpz_class av, numv, denv;
  __mpz_struct *a = av.get_mpz_t(), *num = numv.get_mpz_t(), *den = denv.get_mpz_t();
  mpz_abs(a, at(p, n));
  Q r;
  for (int i = p.getdegreemin(); i < n; ++i) {
    const int s = mpz_sgn(at(p, i));
    if (!s) continue;
    mpz_abs(num, at(p, i));
    mpz_root(num, num, (unsigned long)(n - i));
    mpz_root(den, a, (unsigned long)(n - i));
    if (mpz_sgn(den) == 0) mpz_set_ui(den, 1);
    mpq_set_num(r, num);
    mpq_set_den(r, den);
    mpq_canonicalize(r);
    __mpq_struct* b = s > 0 ? bpos : bneg;
    if (mpq_cmp(r, b) > 0) mpq_set(b, r);
  }
}

int polrd_realroot_inzeroone(t_cctx* ctx, const P& p, stlifo_singleconsumer& list, const __mpq_struct* lo,
                             const __mpq_struct* hi, int side, double width) {
  return isolate(ctx, p, list, lo, hi, side, width, true);
}
int polrd_realroot_inzeroone_seq(t_cctx* ctx, const P& p, stlifo_singleconsumer& list, const __mpq_struct* lo,
                                 const __mpq_struct* hi, int side, double width) {
  return isolate(ctx, p, list, lo, hi, side, width, false);
}

bool polrd_realroot_inzeroone_refine(t_cctx* ctx, const P& p, stlifo_singleconsumer& list, const __mpq_struct* lo,
                                     const __mpq_struct* hi, int side, double width) {
  Q f, g, d(lo), e(hi), c, mloc, mg, span;
  mpq_set_ui(g, 1, 1);
  polrd_realroot_evalbound(ctx, p, f, c);
  int s0 = mpq_sgn(c.v);
  polrd_realroot_evalbound(ctx, p, g, c);
  int s1 = mpq_sgn(c.v);
  bool rootl = s0 == 0, rootr = s1 == 0;
  if (rootl && rootr) return polrd_realroot_inzeroone_refine_bound(ctx, p, list, lo, hi, side, width);
  // a half tried by the both-ends case may hold no root
  if ((rootl || rootr) && count_inzeroone(ctx, p) == 0) return false;
  bool markl = true, markr = true, met = width < 0;
  const double thr = threshold(width);
  do {
    midpoint(mloc, f, g);
    midpoint(mg, d, e);
    const int sm = sign_at(ctx, p, mloc, c);
    if (!sm) {
      mpq_set(d, mg);
      mpq_set(e, mg);
      break;
    }
    if ((!rootl && sm * s0 < 0) || (!rootr && sm * s1 > 0)) {
      mpq_set(g, mloc);
      mpq_set(e, mg);
      s1 = sm;
      rootr = markr = false;
    } else {
      mpq_set(f, mloc);
      mpq_set(d, mg);
      s0 = sm;
      rootl = markl = false;
    }
    if (!met) {
      mpq_sub(span, e, d);
      met = mpq_get_d(span) <= thr;
    }
  } while (markl || markr || !met);
  realroot_listeborne_add(&list, d, e, side);
  return true;
}

bool polrd_realroot_inzeroone_refine_bound(t_cctx* ctx, const P& p, stlifo_singleconsumer& list,
                                           const __mpq_struct* lo, const __mpq_struct* hi, int side, double width) {
  if (count_inzeroone(ctx, p) != 1) return false;
  Q m;
  midpoint(m, lo, hi);
  t_polrd_owned<P> hl;
  P& l = hl.get();
  zeros(l, p);
  lefthalf(l, p);
  bool pushed = polrd_realroot_inzeroone_refine(ctx, l, list, lo, m, side, width);
  if (!pushed) {
    polrd_realroot_taylorshift(ctx, l);
    if (mpz_sgn(at(l, 0)) == 0) {
      realroot_listeborne_add(&list, m, m, side);
      pushed = true;
    } else {
      pushed = polrd_realroot_inzeroone_refine(ctx, l, list, m, hi, side, width);
    }
  }
  l.clear();
  return pushed;
}
