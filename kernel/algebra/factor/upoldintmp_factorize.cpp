// The factorization of univariate integer polynomials: content and
// square-free part split off, a small prime that keeps the polynomial
// square-free, the factors modulo that prime lifted to p^L on a factor tree,
// and the lifted factors regrouped into the true factors; multiplicities by
// repeated exact division. Where FLINT is built in, the true factors come
// from its factorization (lattice reduction when the factors modulo p are
// many) and are put in the order the search over subsets finds them, so
// both routes give one answer; without it the search does all.
//
// Every acceptance is proven: p^L > 2B + 1 with B bounding |G|_1 |K|_1 for
// any true factor and its cofactor (scaled by the leading coefficient), so a
// candidate pair under B multiplies to b F over the integers, not only
// modulo p^L.
#include "algebra/factor/upoldintmp_factorize.h"
#include <algorithm>
#include <atomic>
#include <iterator>
#include "algebra/simodp/primeprod.h"
#include "coef/coefvalue.h"
#include "numbers/mp/mp.h"
#include "numeric/arrays/arrays.h"
#include "polynomials/polr_bridge.h"
#include "parallel/zlk_parallel.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "series/values/values.h"

// ---- Hensel steps ----
void hensel_step(const t_upoldmodpl& f, t_upoldmodpl& g, t_upoldmodpl& h, t_upoldmodpl& s, t_upoldmodpl& t,
                 uint32_t l) {
  g.set_l(l);
  h.set_l(l);
  s.set_l(l);
  t.set_l(l);
  const t_upoldmodpl e = f - g * h;
  t_upoldmodpl q, rho;
  t_upoldmodpl::div_euclid(s * e, h, q, rho);
  g = g + q * g;
  g.fmadd(t, e);
  h = h + rho;
  const t_upoldmodpl beta = (s * g + t * h) - 1;
  t_upoldmodpl c, d;
  t_upoldmodpl::div_euclid(s * beta, h, c, d);
  s = s - d;
  t = t - t * beta;
  t.fmsub(c, g);
}

void hensel_step(const t_nodehensel& node, t_nodehensel& outg, t_nodehensel& outh, const t_nodehensel& ing,
                 const t_nodehensel& inh) {
  outg = ing;
  outh = inh;
  outg.l = outh.l = node.l;
  hensel_step(node.g, outg.g, outh.g, outg.s, outh.s, node.l);
}

// ---- lifting the tree ----
void lift_tree_MCA_seq(std::vector<t_upoldmodpl>& nodes, std::vector<t_upoldmodpl>& bezout, uint32_t l) {
  const size_t n = nodes.size();
  for (size_t b = 0; 2 * b + 2 < n; ++b)
    hensel_step(nodes[b], nodes[2 * b + 1], nodes[2 * b + 2], bezout[2 * b + 1], bezout[2 * b + 2], l);
}

void lift_tree_MCA_par(std::vector<t_upoldmodpl>& nodes, std::vector<t_upoldmodpl>& bezout, uint32_t l) {
  const int64_t n = (int64_t)nodes.size();
  for (int64_t w = 1; w < n - 1; w *= 2) {
    const int64_t off = w - 1;
    auto body = [&nodes, &bezout, l, off, n](int index, t_cctx*) {
      const int64_t b = off + index;
      if (2 * b + 2 < n)
        hensel_step(nodes[b], nodes[2 * b + 1], nodes[2 * b + 2], bezout[2 * b + 1], bezout[2 * b + 2], l);
      return true;
    };
    parallel_loop_for_fast3(*t_cctx::getLocalCctx(), 0, (int)(w - 1), body);
  }
}

namespace {
// u := 2u - b u^2 modulo p^(2m): the inverse of b at twice the precision
void newton_inverse_step(t_intmodpl& u, const t_intmp2& b, uint32_t m2) {
  u.set_l(m2);
  const uint16_t p = u.get_p();
  u = t_intmodpl(p, m2, t_intmp2(2)) * u - t_intmodpl(p, m2, b) * sqr(u);
}
// the monic image of f modulo p^m
t_upoldmodpl monic_image(const t_upoldintmp& f, const t_intmodpl& u, uint32_t m) {
  return u * t_upoldmodpl(u.get_p(), m, f, false);
}
// the smallest k >= 1 with 2^k >= n
uint32_t ceil_log2_min1(uint64_t n) {
  uint32_t k = 1;
  while ((1ull << k) < n) ++k;
  return k;
}
}  // namespace

void lift_tree_shoup(std::vector<t_upoldmodpl>& nodes, std::vector<t_upoldmodpl>& bezout, const t_upoldintmp& f,
                     uint32_t l, t_intmodpl u) {
  const t_intmp2 b = f.get_leadingcoef2();
  for (uint32_t m = 1; m < l; m *= 2) {
    newton_inverse_step(u, b, 2 * m);
    nodes[0] = monic_image(f, u, 2 * m);
    if (t_cctx::getLocalCctx()->couldbeparallel())
      lift_tree_MCA_par(nodes, bezout, 2 * m);
    else
      lift_tree_MCA_seq(nodes, bezout, 2 * m);
  }
}

void lift_tree_par_overlap(std::atomic<bool>& flag, uint64_t a, std::vector<t_nodehensel>& dst,
                           std::vector<t_nodehensel>& src, uint64_t r) {
  if (!flag.load() || a + 1 >= r) return;
  if (dst[a].l != src[2 * a + 1].l) hensel_step(dst[a], dst[2 * a + 1], dst[2 * a + 2], src[2 * a + 1], src[2 * a + 2]);
  if (2 * a + 2 < r) lift_tree_par_overlap(flag, 2 * a + 1, dst, src, r);
  if (2 * a + 3 < r) lift_tree_par_overlap(flag, 2 * a + 2, dst, src, r);
}

void lift_tree_par(std::vector<t_nodehensel>& dst, std::vector<t_nodehensel>& src, uint32_t k, uint64_t r,
                   uint32_t i, uint32_t) {
  const int64_t N = (int64_t)dst.size();
  const int64_t F = k > i ? (1ll << (k - i)) - 1 : 0;
  const int64_t hi = std::min<int64_t>((1ll << k) - 1, (int64_t)r - 1) - 1;
  const int64_t deep = (1ll << (k - 1)) - 1;
  std::atomic<bool> flag(true);
  for (int64_t j = 1; j <= F - 1; ++j) std::swap(dst[j], src[j]);
  for (int64_t j = F; j <= 2 * F && j < N; ++j) dst[j] = src[j];
  auto body = [&dst, &src, F, &flag, deep, r](int ai, t_cctx*) {
    const uint64_t a = (uint64_t)ai;
    if (src[a].l == src[2 * a + 1].l) {
      dst[2 * a + 1] = src[2 * a + 1];
      dst[2 * a + 2] = src[2 * a + 2];
    } else {
      hensel_step(src[a], dst[2 * a + 1], dst[2 * a + 2], src[2 * a + 1], src[2 * a + 2]);
    }
    if (F == 0) {
      if (a == 0) flag.store(false);
      if ((int64_t)a >= deep && flag.load()) {
        lift_tree_par_overlap(flag, 2 * a + 1, dst, src, r);
        lift_tree_par_overlap(flag, 2 * a + 2, dst, src, r);
      }
    }
    return true;
  };
  if (F <= hi) parallel_loop_for_fast3(*t_cctx::getLocalCctx(), (int)F, (int)hi, body);
  for (int64_t j = std::max<int64_t>(2 * hi + 3, 0); j < N; ++j)
    if (dst[j].l <= src[j].l) dst[j] = src[j];
}

void lift_tree_mg(std::vector<t_upoldmodpl>& nodes, std::vector<t_upoldmodpl>& bezout, const t_upoldintmp& f,
                  uint32_t l, t_intmodpl u) {
  const size_t N = nodes.size();
  const uint64_t r = (N + 1) / 2;
  std::vector<t_nodehensel> buf[2] = {std::vector<t_nodehensel>(N), std::vector<t_nodehensel>(N)};
  for (size_t j = 0; j < N; ++j) {
    buf[0][j].l = 1;
    buf[0][j].g = nodes[j];
    buf[0][j].s = bezout[j];
    buf[1][j].l = 0;
  }
  const uint32_t i = ceil_log2_min1(l), D = ceil_log2_min1(r) - 1;
  const t_intmp2 b = f.get_leadingcoef2();
  int cur = 0;
  for (uint32_t k = 1; k <= i + D; ++k) {
    if (k <= i) {
      const uint32_t m = buf[cur][0].l;
      newton_inverse_step(u, b, 2 * m);
      const t_upoldmodpl root = monic_image(f, u, 2 * m);
      buf[0][0].g = root;
      buf[1][0].g = root;
      buf[0][0].l = buf[1][0].l = 2 * m;
    }
    lift_tree_par(buf[1 - cur], buf[cur], k, r, i, D);
    cur = 1 - cur;
  }
  for (size_t j = 0; j < N; ++j) nodes[j].swap(buf[cur][j].g);
}

void factor_tree_build(const std::vector<t_upoldmodpl>& v, std::vector<t_upoldmodpl>& nodes,
                       std::vector<t_upoldmodpl>& bezout) {
  const size_t r = v.size(), N = 2 * r - 1;
  nodes.assign(N, t_upoldmodpl());
  bezout.assign(N, t_upoldmodpl());
  for (size_t k = 0; k < r; ++k) {
    nodes[2 * r - 2 - k] = v[k];
    nodes[2 * r - 2 - k].set_monic();
  }
  for (size_t i = r - 1; i-- > 0;) {
    nodes[i] = nodes[2 * i + 1] * nodes[2 * i + 2];
    t_upoldmodpl g;
    t_upoldmodpl::gcdext(nodes[2 * i + 1], nodes[2 * i + 2], g, bezout[2 * i + 1], bezout[2 * i + 2]);
  }
}

// ---- recombination ----
namespace {
// the first subset of size s among r: s ones, then zeros
std::vector<int> first_subset(uint64_t r, uint64_t s) {
  std::vector<int> v((size_t)r, 0);
  std::fill(v.begin(), v.begin() + (ptrdiff_t)s, 1);
  return v;
}
bool next_subset(std::vector<int>& v) { return std::prev_permutation(v.begin(), v.end()); }

// b times the lifted factors of H chosen (want 1) or not chosen (want 0)
t_upoldmodpl subset_product(const t_intmp2& b, const std::vector<t_upoldmodpl>& lifted, const std::vector<int>& H,
                            const std::vector<int>& ind, int want) {
  t_upoldmodpl g = lifted[0].create0(b);
  for (size_t j = 0; j < ind.size(); ++j)
    if (ind[j] == want) g = g * lifted[(size_t)H[j]];
  return g;
}
bool norm_test(const t_upoldmodpl& G, const t_upoldmodpl& K, const t_intmp2& B) { return G.norm_one() * K.norm_one() < B; }

// takes the factor of the indicator out of H, r and F
void take_out(std::list<t_upoldintmp>& list, std::vector<int>& H, uint64_t& r, t_upoldintmp& F,
              const std::vector<int>& ind, uint64_t s, const t_upoldmodpl& G, const t_upoldmodpl& K) {
  r -= s;
  std::vector<int> h;
  for (size_t j = 0; j < ind.size(); ++j)
    if (!ind[j]) h.push_back(H[j]);
  H.swap(h);
  list.push_back(t_upoldmodpl::coef_Zpl_to_Z(G).primitive());
  F = t_upoldmodpl::coef_Zpl_to_Z(K).primitive();
}

// A necessary condition of the norm test, from numbers alone: when
// |G|_1 |K|_1 < B, both norms are below B < p^L / 2, so G(1) and K(1) are the
// centred residues of b times the values at 1 of their factors, and
// |G(1) K(1)| <= |G|_1 |K|_1 < B; the same at -1. A subset that fails here
// would fail the norm test: its products are never formed.
class t_valuefilter {
 public:
  explicit t_valuefilter(const std::vector<t_upoldmodpl>& lifted) : m_pl(lifted[0].compute_pl()) {
    for (const t_upoldmodpl& g : lifted) {
      const t_upoldintmp c = t_upoldmodpl::coef_Zpl_to_Z(g);
      t_intmp2 at1, atm1;
      for (int i = c.getdegreemin(); i <= c.getdegree(); ++i) {
        mpz_add(at1.get_ref(), at1.get_value(), c.get_coef(i));
        if (i % 2) mpz_sub(atm1.get_ref(), atm1.get_value(), c.get_coef(i));
        else mpz_add(atm1.get_ref(), atm1.get_value(), c.get_coef(i));
      }
      modplmodpl(at1, m_pl);
      modplmodpl(atm1, m_pl);
      m_v[0].push_back(std::move(at1));
      m_v[1].push_back(std::move(atm1));
    }
  }
  bool may_pass(const t_intmp2& b, const std::vector<int>& H, const std::vector<int>& ind, const t_intmp2& B) const {
    for (int k = 0; k < 2; ++k) {
      t_intmp2 g = b, h = b;
      for (size_t j = 0; j < ind.size(); ++j) {
        t_intmp2& x = ind[j] ? g : h;
        mpz_mul(x.get_ref(), x.get_value(), m_v[k][(size_t)H[j]].get_value());
        modplmodpl(x, m_pl);
      }
      mpz_mul(g.get_ref(), g.get_value(), h.get_value());
      if (mpz_cmpabs(g.get_value(), B.get_value()) >= 0) return false;
    }
    return true;
  }

 private:
  t_intmp2 m_pl;
  std::vector<t_intmp2> m_v[2];  // the values at 1 and at -1, centred
};

// Products of b and the chosen (and unchosen) factors over the positions
// 0 .. j, kept from one subset to the next: a subset recomputes only the
// positions past the common prefix with the previous one.
struct t_prefixcache {
  std::vector<t_upoldmodpl> PG, PK;
  std::vector<int> prev;
  bool withK;
  t_prefixcache(const t_intmp2& b, const t_upoldmodpl& shape, uint64_t r, bool k) : withK(k) {
    PG.assign((size_t)r + 1, t_upoldmodpl());
    PG[(size_t)r] = shape.create0(b);
    if (withK) {
      PK.assign((size_t)r + 1, t_upoldmodpl());
      PK[(size_t)r] = PG[(size_t)r];
    }
  }
  void reset() { prev.clear(); }
  void update(const std::vector<t_upoldmodpl>& lifted, const std::vector<int>& H, const std::vector<int>& ind) {
    const size_t r = ind.size();
    size_t c = 0;
    if (prev.size() == r)
      while (c < r && prev[c] == ind[c]) ++c;
    for (size_t j = c; j < r; ++j) {
      const t_upoldmodpl& g0 = j ? PG[j - 1] : PG[r];
      PG[j] = ind[j] ? g0 * lifted[(size_t)H[j]] : g0;
      if (withK) {
        const t_upoldmodpl& k0 = j ? PK[j - 1] : PK[r];
        PK[j] = ind[j] ? k0 : k0 * lifted[(size_t)H[j]];
      }
    }
    prev = ind;
  }
  const t_upoldmodpl& G() const { return PG[prev.size() - 1]; }
  const t_upoldmodpl& K() const { return PK[prev.size() - 1]; }
};
}  // namespace

void recombination_d_1_test(std::list<t_upoldintmp>& list, const t_intmp2& B, const std::vector<t_upoldmodpl>& lifted,
                            std::vector<int>& H, uint64_t& r, t_upoldintmp& F) {
  if (lifted.empty()) return;
  const uint16_t p = lifted[0].get_p();
  const uint32_t L = lifted[0].get_l();
  const t_intmp2 pl = compute_pl(p, L);
  const bool b_is_1 = mpz_cmp_ui(F.get_leadingcoef(), 1) == 0;
  t_intmp2 e;
  {
    t_upoldmodpl m(p, L, F, false);
    m.set_monic();
    t_intmp2 b1, b2;
    m.compute_rootbound(b1, b2);
    // x below is b times minus the sum of the roots of a factor: up to |b|
    // times the degree times the root bound. A bound without b let a true
    // factor pass unseen, and a larger subset took it with a neighbour.
    e = t_intmp2(m.getdegree()) * (b2 < b1 ? b2 : b1) * abs(F.get_leadingcoef2());
  }
  const uint64_t N = 1;
  const t_valuefilter values(lifted);
  uint64_t s = 1;
  while (2 * s <= r) {
    std::atomic<bool> search(true);
    std::vector<int> found;
    t_upoldmodpl fG, fK;
    const t_intmp2 b = F.get_leadingcoef2();
    auto body = [&](int a, t_cctx*) {
      std::vector<int> ind = first_subset(r, s);
      bool more = true;
      for (int k = 0; k < a && more; ++k) more = next_subset(ind);
      t_intmp2 x;
      while (more && search.load()) {
        mpz_set_ui(x.get_ref(), 0);
        for (size_t j = 0; j < ind.size(); ++j)
          if (ind[j]) {
            const t_upoldmodpl& g = lifted[(size_t)H[j]];
            mpz_add(x.get_ref(), x.get_value(), g.get_coef_check(g.getdegree() - 1).get_value());
          }
        if (!b_is_1) x *= b;
        modplmodpl(x, pl);
        if (!x.zero_p() && abs(x) < e && values.may_pass(b, H, ind, B)) {
          t_upoldmodpl G = subset_product(b, lifted, H, ind, 1), K = subset_product(b, lifted, H, ind, 0);
          if (norm_test(G, K, B)) {
            if (search.exchange(false)) {
              found = ind;
              fG = std::move(G);
              fK = std::move(K);
            }
            break;
          }
        }
        for (uint64_t k = 0; k < N && more; ++k) more = next_subset(ind);
      }
      return true;
    };
    parallel_loop_for_fast3(*t_cctx::getLocalCctx(), 0, (int)N - 1, body);
    if (!search.load()) take_out(list, H, r, F, found, s, fG, fK);
    else ++s;
  }
}

void recombination_eval(std::list<t_upoldintmp>& list, const t_intmp2& B, const std::vector<t_upoldmodpl>& lifted,
                        std::vector<int>& H, uint64_t& r, t_upoldintmp& F) {
  if (lifted.empty()) return;
  t_intmp2 vF = F.eval1();
  if (vF.zero_p()) return;
  const t_valuefilter values(lifted);
  uint64_t s = 1;
  while (2 * s <= r) {
    const t_intmp2 b = F.get_leadingcoef2();
    t_prefixcache cache(b, lifted[0], r, false);
    std::vector<int> ind = first_subset(r, s);
    bool taken = false;
    do {
      if (!values.may_pass(b, H, ind, B)) continue;
      cache.update(lifted, H, ind);
      const t_upoldmodpl& G = cache.G();
      const t_intmp2 w = t_upoldmodpl::coef_Zpl_to_Z(G).primitive().eval1();
      if (w.zero_p() || !vF.divisible_p(w)) continue;
      const t_upoldmodpl K = subset_product(b, lifted, H, ind, 0);
      if (norm_test(G, K, B)) {
        const t_upoldmodpl g = G;
        take_out(list, H, r, F, ind, s, g, K);
        taken = true;
        break;
      }
    } while (next_subset(ind));
    if (!taken) {
      ++s;
      continue;
    }
    vF = F.eval1();
    if (vF.zero_p()) return;
  }
}

void recombination(std::list<t_upoldintmp>& list, const t_intmp2& B, const std::vector<t_upoldmodpl>& lifted,
                   std::vector<int>& H, uint64_t& r, t_upoldintmp& F) {
  if (lifted.empty()) return;
  const t_valuefilter values(lifted);
  uint64_t s = 1;
  while (2 * s <= r) {
    const t_intmp2 b = F.get_leadingcoef2();
    t_prefixcache cache(b, lifted[0], r, true);
    std::vector<int> ind = first_subset(r, s);
    bool taken = false;
    do {
      if (!values.may_pass(b, H, ind, B)) continue;
      cache.update(lifted, H, ind);
      if (norm_test(cache.G(), cache.K(), B)) {
        const t_upoldmodpl G = cache.G(), K = cache.K();
        take_out(list, H, r, F, ind, s, G, K);
        taken = true;
        break;
      }
    } while (next_subset(ind));
    if (!taken) ++s;
  }
}

// ---- the factorization ----
namespace {
// The start both routes share: the bound B, the first prime of the table
// that keeps f's degree and square-freeness, f modulo that prime and the
// exponent l with p^l > 2B + 1. False after error 667.
struct t_modularstart {
  t_intmp2 B;
  unsigned short p = 0;
  t_upolymodp16 fp;
  uint32_t l = 0;
};
// sqrt(n + 1) 2^n |f|_inf b, rounded up: b |g|_1 |f / g|_1 stays below it for
// every factor g of f (Mignotte), and so for every factor of what is left
t_intmp2 factor_bound(const t_upoldintmp& f) {
  const int n = f.getdegree();
  t_intmp2 two_n;
  mpz_setbit(two_n.get_ref(), (mp_bitcnt_t)n);
  return sqrt_upper(t_intmp2(n + 1)) * two_n * f.norm_infinity() * f.get_leadingcoef2();
}
// The first prime of the table that keeps f's degree and square-freeness,
// with f modulo it; 0 after error 667 when there is none.
unsigned short usable_prime(const t_upoldintmp& f, t_upolymodp16& fp) {
  const t_intmp2 b = f.get_leadingcoef2();
  unsigned long long cursor = 0;
  for (unsigned long long q; (q = simodp::getnextprime_ith(cursor)) != 0;) {
    if (mpz_divisible_ui_p(b.get_value(), (unsigned long)q)) continue;
    fp = coef_Z_to_Zp(f, (unsigned short)q);
    if (fp.gcd(fp.deriv_modp()).getdegree() == 0) return (unsigned short)q;
  }
  zlk_runerror(667);
  return 0;
}
bool modular_start(const t_upoldintmp& f, t_modularstart& st) {
  st.p = usable_prime(f, st.fp);
  if (!st.p) return false;
  st.B = factor_bound(f);
  t_intmp2 twoB1 = st.B + st.B;
  ++twoB1;
  st.l = (uint32_t)get_ulong_p(ceil_log_p(twoB1, st.p));
  return true;
}
// The tree's order of the leaves from the list of the factorization modulo
// p: every other one of the first half exchanged with its mirror in the
// second, so that the tree's subtrees balance (the exchanges undo themselves).
template <class V>
void exchange_for_tree(std::vector<V>& v) {
  const size_t r = v.size();
  for (size_t i = 0; i + 1 < r / 2; i += 2) std::swap(v[i], v[r - 1 - i]);
}
// The factors modulo p in the order of the tree's leaves.
std::vector<t_upolymodp16> modular_factors(const t_upolymodp16& fp) {
  std::list<t_upolymodp16> fl;
  std::list<int> ml;
  fp.factor(fl, ml);
  std::vector<t_upolymodp16> v;
  for (auto& g : fl)
    if (g.getdegree() > 0) v.push_back(g);
  exchange_for_tree(v);
  return v;
}
// the exponent the lifting ends at: the smallest power of two >= l, at
// least 2 for the pipelined driver
uint32_t lifted_exponent(uint32_t l) {
  uint32_t L = 1;
  while (L < l) L *= 2;
  if (L < 2 && t_cctx::getLocalCctx()->couldbeparallel()) L = 2;
  return L;
}
}  // namespace

bool factor_modular_start(const t_upoldintmp& f, unsigned short& p, uint32_t& l,
                          std::vector<t_upolymodp16>& leaves) {
  t_modularstart st;
  if (!modular_start(f, st)) return false;
  p = st.p;
  l = st.l;
  leaves = modular_factors(st.fp);
  return true;
}

std::list<t_upoldintmp> factorize_squarefree_zassenhaus(const t_upoldintmp& f, unsigned short p, uint32_t l,
                                                        const std::vector<t_upolymodp16>& leaves) {
  std::list<t_upoldintmp> result;
  const size_t r = leaves.size();
  if (f.getdegree() <= 1 || r <= 1) {
    result.push_back(f);
    return result;
  }
  const t_intmp2 B = factor_bound(f);
  std::vector<t_upoldmodpl> v;
  for (const t_upolymodp16& g : leaves) v.push_back(t_upoldmodpl::coef_Zp_to_Zpl(1, g));
  const t_intmp2 b = f.get_leadingcoef2();
  std::vector<t_upoldmodpl> nodes, bezout;
  factor_tree_build(v, nodes, bezout);
  const t_intmodpl u(p, 1, invert(b, t_intmp2((int)p)));
  nodes[0] = monic_image(f, u, 1);
  if (t_cctx::getLocalCctx()->couldbeparallel()) lift_tree_mg(nodes, bezout, f, l, u);
  else lift_tree_shoup(nodes, bezout, f, l, u);
  std::vector<t_upoldmodpl> lifted(r);
  for (size_t k = 0; k < r; ++k) lifted[k].swap(nodes[2 * r - 2 - k]);
  std::vector<int> H(r);
  for (size_t k = 0; k < r; ++k) H[k] = (int)k;
  uint64_t count = r;
  t_upoldintmp F(f);
  recombination_d_1_test(result, B, lifted, H, count, F);
  recombination_eval(result, B, lifted, H, count, F);
  recombination(result, B, lifted, H, count, F);
  result.push_back(std::move(F));
  return result;
}

// ---- the true factors in the order of the subset search ----
namespace {
// A true factor and the leaves of the tree it is the product of.
struct t_group {
  t_upoldintmp g;
  std::vector<int> leaves;  // increasing
  t_intmp2 c;               // the leading coefficient
  t_intmp2 a;               // the coefficient of degree deg g - 1
  t_intmp2 x;               // b c^-1 a, b the leading coefficient of F
};

// The first recombination pass on known factors. A subset of leaves passes
// the norm test exactly when it is a union of groups (a true factor
// multiplies to b F and both norms stay below B, which bounds
// b |g|_1 |f / g|_1 for every factor g; anything else fails), and such a
// union passes the value filter too, since G(1) K(1) = b F(1). Its trace
// filter reads x = b c_U^-1 a_U = the sum of the groups' x, exact because
// |x| <= |G|_1 < p^L / 2. The search is a walk over unions in the order the
// subsets come (decreasing indicators: groups by their first leaf, taken
// before left out), bounded by the reach of the remaining x: a walk that
// grows past the budget leaves the rest to the later passes.
class t_tracepass {
 public:
  t_tracepass(std::vector<t_group>& groups, std::vector<size_t>& alive, const t_intmp2& e)
      : m_groups(groups), m_alive(alive), m_e(e) {}
  // the first union of total size s whose trace passes, or false
  bool find(size_t s, std::vector<size_t>& chosen) {
    // no trace is below a bound of 0
    if (mpz_sgn(m_e.get_value()) <= 0) return false;
    const size_t k = m_alive.size();
    m_sizes.assign(k + 1, 0);
    m_neg.assign(k + 1, t_intmp2());
    m_pos.assign(k + 1, t_intmp2());
    for (size_t j = k; j-- > 0;) {
      const t_group& G = m_groups[m_alive[j]];
      m_sizes[j] = m_sizes[j + 1] + G.leaves.size();
      m_neg[j] = m_neg[j + 1];
      m_pos[j] = m_pos[j + 1];
      t_intmp2& side = mpz_sgn(G.x.get_value()) < 0 ? m_neg[j] : m_pos[j];
      mpz_add(side.get_ref(), side.get_value(), G.x.get_value());
    }
    chosen.clear();
    t_intmp2 sum;
    return walk(0, s, sum, chosen);
  }
  bool exhausted() const { return m_budget == 0; }

 private:
  bool passes(const t_intmp2& x) const { return !x.zero_p() && mpz_cmpabs(x.get_value(), m_e.get_value()) < 0; }
  bool walk(size_t j, size_t need, t_intmp2& sum, std::vector<size_t>& chosen) {
    if (need == 0) return passes(sum);
    if (j == m_alive.size() || m_sizes[j] < need || m_budget == 0) return false;
    --m_budget;
    // every sum still reachable lies in [sum + neg, sum + pos]
    t_intmp2 lo, hi;
    mpz_add(lo.get_ref(), sum.get_value(), m_neg[j].get_value());
    mpz_add(hi.get_ref(), sum.get_value(), m_pos[j].get_value());
    if (mpz_cmp(lo.get_value(), m_e.get_value()) >= 0) return false;
    if (mpz_sgn(hi.get_value()) < 0 && mpz_cmpabs(hi.get_value(), m_e.get_value()) >= 0) return false;
    if (lo.zero_p() && hi.zero_p()) return false;
    const t_group& G = m_groups[m_alive[j]];
    if (G.leaves.size() <= need) {
      chosen.push_back(j);
      mpz_add(sum.get_ref(), sum.get_value(), G.x.get_value());
      if (walk(j + 1, need - G.leaves.size(), sum, chosen)) return true;
      mpz_sub(sum.get_ref(), sum.get_value(), G.x.get_value());
      chosen.pop_back();
    }
    return walk(j + 1, need, sum, chosen);
  }

  std::vector<t_group>& m_groups;
  std::vector<size_t>& m_alive;
  const t_intmp2& m_e;
  std::vector<size_t> m_sizes;
  std::vector<t_intmp2> m_neg, m_pos;
  uint64_t m_budget = 1u << 20;
};

// x of every group still in F, for the leading coefficient b of F
void set_traces(std::vector<t_group>& groups, const std::vector<size_t>& alive, const t_intmp2& b) {
  for (size_t j : alive) {
    t_group& G = groups[j];
    mpz_divexact(G.x.get_ref(), b.get_value(), G.c.get_value());
    mpz_mul(G.x.get_ref(), G.x.get_value(), G.a.get_value());
  }
}
t_intmp2 product_lc(const std::vector<t_group>& groups, const std::vector<size_t>& alive) {
  t_intmp2 b(1);
  for (size_t j : alive) mpz_mul(b.get_ref(), b.get_value(), groups[j].c.get_value());
  return b;
}
size_t total_leaves(const std::vector<t_group>& groups, const std::vector<size_t>& alive) {
  size_t r = 0;
  for (size_t j : alive) r += groups[j].leaves.size();
  return r;
}
}  // namespace

std::vector<int> leaf_groups_of(const std::vector<t_upoldintmp>& factors, unsigned short p,
                                const std::vector<t_upolymodp16>& leaves) {
  std::vector<t_upolymodp16> images;
  for (const t_upoldintmp& g : factors) images.push_back(coef_Z_to_Zp(g, p));
  std::vector<int> out;
  for (const t_upolymodp16& leaf : leaves) {
    size_t i = 0;
    for (; i < images.size(); ++i) {
      t_upolymodp16 q = images[i];
      q.mod_inplace(leaf);
      if (q.zero_p()) break;
    }
    if (i == images.size()) return {};
    out.push_back((int)i);
  }
  return out;
}

std::vector<int> leaf_groups_by_degree(const std::vector<t_upoldintmp>& factors, unsigned short p) {
  // the distinct-degree parts of each factor modulo p: count[i][d], the
  // number of its irreducible factors of degree d
  std::vector<std::vector<int>> count(factors.size());
  int top = 0;
  for (size_t i = 0; i < factors.size(); ++i) {
    const t_upolymodp16 gp = coef_Z_to_Zp(factors[i], p);
    std::list<t_upolymodp16> parts;
    std::list<int> degrees;
    gp.factor_dff(parts, degrees);
    auto d = degrees.begin();
    for (auto part = parts.begin(); part != parts.end(); ++part, ++d) {
      // a leading coefficient other than 1 is left as a part of degree 0
      if (*d <= 0 || part->getdegree() <= 0) continue;
      if ((int)count[i].size() <= *d) count[i].resize((size_t)*d + 1, 0);
      count[i][(size_t)*d] += part->getdegree() / *d;
      top = std::max(top, *d);
    }
  }
  // the list of the factorization modulo p: by increasing degree, in any
  // order within one degree (its split is random); here factor by factor
  std::vector<int> out;
  for (int d = 1; d <= top; ++d)
    for (size_t i = 0; i < factors.size(); ++i)
      if ((int)count[i].size() > d)
        for (int k = 0; k < count[i][(size_t)d]; ++k) out.push_back((int)i);
  exchange_for_tree(out);
  return out;
}

std::list<t_upoldintmp> order_as_subset_search(const t_upoldintmp& f, const std::vector<t_upoldintmp>& factors,
                                               unsigned short p, uint32_t l, const std::vector<int>& leaf_group) {
  std::list<t_upoldintmp> result;
  std::vector<t_group> groups(factors.size());
  for (size_t i = 0; i < factors.size(); ++i) {
    t_group& G = groups[i];
    G.g = factors[i];
    G.c = G.g.get_leadingcoef2();
    const int d = G.g.getdegree();
    if (d - 1 >= G.g.getdegreemin()) G.a = G.g.get_coef2(d - 1);
  }
  for (size_t k = 0; k < leaf_group.size(); ++k) {
    if (leaf_group[k] < 0 || (size_t)leaf_group[k] >= groups.size()) {
      // only a wrong factorization gets here: the factors as they came
      for (const t_upoldintmp& g : factors) result.push_back(g);
      return result;
    }
    groups[(size_t)leaf_group[k]].leaves.push_back((int)k);
  }
  // groups by their first leaf: the subsets' order compares first leaves
  std::sort(groups.begin(), groups.end(), [](const t_group& a, const t_group& b) {
    return a.leaves.empty() ? false : b.leaves.empty() ? true : a.leaves[0] < b.leaves[0];
  });
  std::vector<size_t> alive;
  for (size_t i = 0; i < groups.size(); ++i)
    if (!groups[i].leaves.empty()) alive.push_back(i);
  auto take = [&](const std::vector<size_t>& chosen) {
    // positions in alive, increasing; a union of several groups gives each
    for (size_t j : chosen) result.push_back(groups[alive[j]].g);
    for (size_t j = chosen.size(); j-- > 0;) alive.erase(alive.begin() + (ptrdiff_t)chosen[j]);
  };
  // the trace pass, its bound e from F as it starts (that is f)
  {
    const uint32_t L = lifted_exponent(l);
    t_upoldmodpl m(p, L, f, false);
    m.set_monic();
    t_intmp2 b1, b2;
    m.compute_rootbound(b1, b2);
    const t_intmp2 e = t_intmp2(m.getdegree()) * (b2 < b1 ? b2 : b1) * abs(f.get_leadingcoef2());
    t_tracepass pass(groups, alive, e);
    std::vector<size_t> chosen;
    set_traces(groups, alive, product_lc(groups, alive));
    for (size_t s = 1; 2 * s <= total_leaves(groups, alive) && !pass.exhausted();) {
      if (pass.find(s, chosen)) {
        take(chosen);
        set_traces(groups, alive, product_lc(groups, alive));
      } else {
        ++s;
      }
    }
  }
  // the value and plain passes accept every union: the smallest group
  // first, the one with the first leaf among equals, while its size is at
  // most half of the leaves left
  for (;;) {
    const size_t r = total_leaves(groups, alive);
    size_t best = alive.size();
    for (size_t j = 0; j < alive.size(); ++j)
      if (best == alive.size() || groups[alive[j]].leaves.size() < groups[alive[best]].leaves.size()) best = j;
    if (best == alive.size() || 2 * groups[alive[best]].leaves.size() > r) break;
    take(std::vector<size_t>{best});
  }
  for (size_t j : alive) result.push_back(groups[j].g);
  return result;
}

std::list<t_upoldintmp> t_upoldintmp::factorize_squarefree() const {
  unsigned short p;
  return factorize_squarefree(p);
}

namespace {
// The factorization of a square-free S (primitive, positive leading
// coefficient) from its irreducible factors when they are known already
// (known not empty), else found here. Known factors are put in the order the
// passes find them unless the caller orders them itself (ordered false): then
// only the prime every route starts from is asked for.
std::list<t_upoldintmp> factorize_squarefree_from(const t_upoldintmp& S, std::vector<t_upoldintmp> known,
                                                  unsigned short& prime, bool ordered = true) {
  prime = 0;
  std::list<t_upoldintmp> result;
  if (S.getdegree() <= 1) {
    result.push_back(S);
    return result;
  }
  if (!ordered && !known.empty()) {
    t_upolymodp16 fp;
    prime = usable_prime(S, fp);
    if (!prime) return result;
    if (known.size() == 1) result.push_back(S);
    else result.assign(std::make_move_iterator(known.begin()), std::make_move_iterator(known.end()));
    return result;
  }
  t_modularstart st;
  if (!modular_start(S, st)) return result;
  prime = st.p;
#ifdef ZELK_HAVE_FLINT
  if (known.empty()) known = true_factors_lattice(S);
#endif
  if (known.empty()) return factorize_squarefree_zassenhaus(S, st.p, st.l, modular_factors(st.fp));
  if (known.size() == 1) {
    result.push_back(S);
    return result;
  }
  return order_as_subset_search(S, known, st.p, st.l, leaf_groups_by_degree(known, st.p));
}
}  // namespace

std::list<t_upoldintmp> t_upoldintmp::factorize_squarefree(unsigned short& prime) const {
  return factorize_squarefree_from(*this, {}, prime);
}

namespace {
// a factor as a value over v: a series, or a number for a constant
t_idcommon* factor_value(const t_upoldintmp& g, t_variable* v) {
  if (g.zero_p()) return zlk_idcoef_createid(coef_zero());
  if (g.getdegree() == 0 && g.getdegreemin() == 0) return zlk_idcoef_createid(copy2coef(g.get_coef(0)));
  t_polrdintmp q = g.to_polrdintmp(v);
  return zlk_idcoef_createid(move2coef(q));
}
}  // namespace

namespace {
// The order factors are given in: by degree, then by coefficients from the
// highest degree down, so that a factorization reads the same in every run
// whatever order the search met its factors in.
bool factor_before(const t_upoldintmp& a, const t_upoldintmp& b) {
  if (a.getdegree() != b.getdegree()) return a.getdegree() < b.getdegree();
  const int low = std::min(a.getdegreemin(), b.getdegreemin());
  for (int i = a.getdegree(); i >= low; --i) {
    const bool ina = i >= a.getdegreemin(), inb = i >= b.getdegreemin();
    const int s = ina && inb ? mpz_cmp(a.get_coef(i), b.get_coef(i))
                  : ina      ? mpz_sgn(a.get_coef(i))
                             : -mpz_sgn(b.get_coef(i));
    if (s) return s < 0;
  }
  return false;
}
}  // namespace

void t_upoldintmp::factorize(t_idcommon*& factors, t_idcommon*& multiplicities, t_variable* v,
                             const __mpz_struct* den) const {
  factors = multiplicities = nullptr;
  std::vector<std::pair<t_upoldintmp, int>> out;
  // The work holds several copies of the polynomial, and FLINT's square-free
  // step packs it and its derivative into integers of its whole size: one
  // whose working space cannot fit is refused before any copy is made.
  uint64_t bytes = 0;
  if (!zero_p())
    for (int i = getdegreemin(); i <= getdegree(); ++i)
      bytes = zlk_requestsum(bytes, sizeof(__mpz_struct) + mpz_size(get_coef(i)) * sizeof(mp_limb_t));
  if (!zlk_requestok(zlk_requestbytes(bytes, 16))) return;
  t_intmp2 c(1);
  // zero cells at the ends of the stored range carry no degree
  t_upoldintmp f(*this);
  f.remove0();
  // a Laurent polynomial x^k g, k < 0: g is factored (every route reads its
  // cells from degree 0 up) and x goes with the multiplicity k
  const int k = f.zero_p() ? 0 : std::min(f.getdegreemin(), 0);
  if (k < 0) {
    t_upoldintmp g(f.getdegree() - k);
    for (int i = f.getdegreemin(); i <= f.getdegree(); ++i) mpz_set(g.get_coef_ref(i - k), f.get_coef(i));
    g.remove0();
    f = std::move(g);
  }
  if (f.zero_p()) {
    out.emplace_back(f, 1);
  } else if (f.getdegree() == 0) {
    // what is left of a monomial is its content
    mpz_set(c.get_ref(), f.get_coef(0));
  } else if (f.getdegree() == 1) {
    // irreducible once its content is split off, as at every other degree
    t_upoldintmp P;
    f.primitive_cont(P, c);
    if (mpz_sgn(P.get_leadingcoef()) < 0) {
      P.negate();
      mpz_neg(c.get_ref(), c.get_value());
    }
    out.emplace_back(std::move(P), 1);
  } else {
    t_upoldintmp P, S;
    f.primitive_cont(P, c);
    // FLINT's factors of P say whether it is square-free, and are those of
    // its square-free part
    bool squarefree = false;
    std::vector<t_upoldintmp> known;
#ifdef ZELK_HAVE_FLINT
    known = true_factors_lattice(P, &squarefree);
#endif
    if (squarefree) {
      S = P;
    } else {
      S = P.square_free();
      squarefree = S == P;
    }
    if (mpz_sgn(S.get_leadingcoef()) < 0) {
      S.negate();
      mpz_neg(c.get_ref(), c.get_value());
    }
    // the factors are sorted below: FLINT's need not be put in the passes' order
    unsigned short prime;
    std::list<t_upoldintmp> L = factorize_squarefree_from(S, std::move(known), prime, false);
    if (L.empty()) return;
    for (t_upoldintmp& g : L) {
      int e = 1;
      if (!squarefree) {
        t_upoldintmp q, rem, q2;
        div_euclid(f, g, q, rem);
        for (e = 0;;) {
          ++e;
          div_euclid(q, g, q2, rem);
          if (!rem.zero_p()) break;
          q = std::move(q2);
        }
      }
      // a positive leading coefficient, the sign going to the content
      if (mpz_sgn(g.get_leadingcoef()) < 0) {
        g.negate();
        if (e % 2) mpz_neg(c.get_ref(), c.get_value());
      }
      out.emplace_back(std::move(g), e);
    }
  }
  if (k < 0) {
    t_upoldintmp x(1);
    mpz_set_ui(x.get_coef_ref(1), 1);
    x.remove0();
    out.emplace_back(std::move(x), k);
  }
  if (out.size() > 1)
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return factor_before(a.first, b.first); });
  // the content over den, in lowest terms
  t_qtmp q;
  mpz_set(mpq_numref(q.q), c.get_value());
  if (den) mpz_set(mpq_denref(q.q), den);
  mpq_canonicalize(q.q);
  // a constant is its own content
  const bool content = mpq_cmp_ui(q.q, 1, 1) != 0 || out.empty();
  const int32_t m = (int32_t)out.size() + (content ? 1 : 0);
  // the two arrays, released when memory is refused while they fill (error 436)
  struct t_arrays {
    t_tableau* fa = nullptr;
    t_tableau* mu = nullptr;
    ~t_arrays() {
      if (fa) delete_tab(fa);
      if (mu) delete_tab(mu);
    }
  } arrays;
  t_tableau*& fa = arrays.fa;
  t_tableau*& mu = arrays.mu;
  fa = creeinit_tab(m);
  mu = fa ? creeinit_tab(m) : nullptr;
  if (!fa || !mu) return;
  for (size_t k = 0; k < out.size(); ++k) {
    init_elt_tab_idc(fa, factor_value(out[k].first, v), (int32_t)k);
    init_elt_tab_idc(mu, new t_constante(nullptr, out[k].second), (int32_t)k);
  }
  if (content) {
    const coef cc = mpz_cmp_ui(mpq_denref(q.q), 1) == 0 ? copy2coef(mpq_numref(q.q)) : copy2coef(q.q);
    init_elt_tab_idc(fa, new t_constante(nullptr, cc), m - 1);
    init_elt_tab_idc(mu, new t_constante(nullptr, 1), m - 1);
  }
  factors = fa;
  multiplicities = mu;
  fa = mu = nullptr;
}
