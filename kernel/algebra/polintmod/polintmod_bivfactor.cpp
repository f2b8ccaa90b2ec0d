// Factorization of POLPFF values in two variables over Z/pZ: the content in
// y, the search of an evaluation point, the factor tree and its lifting, and
// the recombination of the lifted factors.
#include "algebra/polintmod/polintmod_bivfactor.h"
#include <algorithm>
#include <cstdarg>
#include <functional>
#include <numeric>
#include "algebra/polintmod/polintmod_bivdense.h"
#include <cstdint>
#include <cstdio>
#include <gmp.h>
#include "algebra/polintmod/polintmod_univ.h"
#include "coef/coefvalue.h"
#include "coef/intmodcoef.h"
#include "numeric/arrays/arrays.h"
#include "parallel/zlk_parallel.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "series/values/values.h"
#include "series/trunc/trunc.h"

namespace {

// The precision in y for a block: products keep the degrees up to degmax in
// y (none when y is null); the context's truncation is put back after it.
class t_ytrunc {
 public:
  t_ytrunc(t_variable* y, int degmax) : m_ctx(t_cctx::getLocalCctx()), m_kept(m_ctx->getTronc()) {
    if (y) {
      m_tronc = cree_tronc();
      cretronc_adr(m_tronc, degmax, y);
    }
    m_ctx->setTronc(m_tronc);
  }
  ~t_ytrunc() {
    m_ctx->setTronc(m_kept);
    if (m_tronc) annultronc(m_tronc);
  }
  t_ytrunc(const t_ytrunc&) = delete;
  t_ytrunc& operator=(const t_ytrunc&) = delete;

 private:
  t_cctx* m_ctx;
  troncature* m_kept;
  troncature* m_tronc = nullptr;
};

// The steps on the standard output while the trace is on (off by default).
__attribute__((format(printf, 1, 2))) void trace(const char* format, ...) {
  if (!polintmod_trace()) return;
  va_list ap;
  va_start(ap, format);
  vfprintf(zlk_getstdout(), format, ap);
  va_end(ap);
}

template <class M>
void show(const t_idpolintmod<M>& v) {
  if (polintmod_trace()) v.Vdisplay_resume(t_cctx::getLocalCctx(), zlk_getstdout());
}

// The variable y as a value of the record.
template <class M>
t_idpolintmod<M> value_of_variable(t_variable* y, const M& modp) {
  return t_idpolintmod<M>(static_cast<t_idcoef*>(y->Vgetandcopyvalue(t_cctx::getLocalCctx())), modp);
}

// The highest degree in y of F(x, y) at which some F(x, u) may still fail,
// plus one. F(x, u) keeps its degree n in x and is squarefree unless u is a
// root of lc(y) * Res_x(F, dF/dx)(y), whose degree is at most
// d + (2n - 1) d = 2 n d when F is squarefree with a separable image: among
// 2 n d + 1 points one qualifies. When that product vanishes identically no
// point qualifies at all; so a search stopped there misses nothing below p.
uint64_t search_bound(int n, int d, uint64_t p) {
  const uint64_t b = 2 * (uint64_t)n * (uint64_t)d + 1;
  return std::min(b, p);
}

// The residue of the constant 1/c, c a residue of the record.
template <class M>
t_idpolintmod<M> inverse_constant(typename M::t_integer c, const M& modp) {
  return t_idpolintmod<M>((int)modinv(modp.to_ext(c), modp), modp);
}

}  // namespace

template <class M>
void coef_factor(const t_idpolintmod<M>& a, std::vector<t_idpolintmod<M> >& factors, std::vector<int>& multiplicities) {
  // false leaves both empty, as a constant has them
  factor_univ(a, factors, multiplicities);
}

template <class M>
t_factortree<M> build_factor_tree(const std::vector<t_idpolintmod<M> >& factors) {
  const int r = (int)factors.size();
  t_factortree<M> tree;
  tree.node.resize(r > 0 ? 2 * r - 1 : 0);
  tree.cofactor.resize(tree.node.size());
  for (int j = 0; j < r; ++j) {
    t_idpolintmod<M>& leaf = tree.node[tree.leaf(j)];
    leaf = factors[j];
    leaf.set_monic();
  }
  for (int k = r - 2; k >= 0; --k) tree.node[k] = tree.node[2 * k + 1] * tree.node[2 * k + 2];
  // the gcd is 1: the leaves are coprime and monic
  for (int k = 0; 2 * k + 2 < tree.size(); ++k) {
    t_idpolintmod<M> g;
    gcdext(tree.node[2 * k + 1], tree.node[2 * k + 2], g, tree.cofactor[2 * k + 1], tree.cofactor[2 * k + 2]);
  }
  return tree;
}

template <class M>
void hensel_step(const t_idpolintmod<M>& f, t_idpolintmod<M>& g, t_idpolintmod<M>& h, t_idpolintmod<M>& s,
                 t_idpolintmod<M>& t) {
  typedef t_idpolintmod<M> P;
  const P e = f - g * h;
  P q, r;
  div_euclid(e * s, h, q, r);
  g += q * g;
  g.fmadd(t, e);
  h += r;
  P b = s * g + t * h;
  b -= 1;
  P c, d;
  div_euclid(s * b, h, c, d);
  s -= d;
  t -= t * b;
  t.fmsub(c, g);
}

namespace {
template <class M>
void step_at(t_factortree<M>& tree, int b) {
  if (2 * b + 2 >= tree.size()) return;
  hensel_step(tree.node[b], tree.node[2 * b + 1], tree.node[2 * b + 2], tree.cofactor[2 * b + 1],
              tree.cofactor[2 * b + 2]);
}
}  // namespace

template <class M>
void lift_tree_MCA_seq(t_factortree<M>& tree) {
  // a parent comes before its children in index order
  for (int b = 0; 2 * b + 2 < tree.size(); ++b) step_at(tree, b);
}

template <class M>
void lift_tree_MCA_par(t_factortree<M>& tree) {
  // the nodes of a level touch disjoint nodes: each its own two children
  t_cctx* ctx = t_cctx::getLocalCctx();
  for (int64_t width = 1; width < tree.size() - 1; width *= 2) {
    const int o = (int)width - 1;
    parallel_loop_for_fast3(*ctx, 0, (int)width - 1, [&tree, o](int i, t_cctx*) {
      step_at(tree, o + i);
      return true;
    });
  }
}

// The factors of a found combination leave the active list.
inline void drop_selected(std::vector<int>& active, const std::vector<char>& sel) {
  std::vector<int> rest;
  for (int j = 0; j < (int)sel.size(); ++j)
    if (!sel[j]) rest.push_back(active[j]);
  active.swap(rest);
}

template <class M>
void lift_tree_shoup(t_factortree<M>& tree, const t_idpolintmod<M>& F, int l, t_idpolintmod<M>& w, t_variable* y) {
  typedef t_idpolintmod<M> P;
  for (int k = 1; k < l; k *= 2) {
    trace("j=%d/%d\n", k, l);
    t_ytrunc precision(y, 2 * k - 1);
    const P lc = F.coef_leading();
    // Newton's step for 1/lc, now right modulo y^(2k)
    P w2 = w;
    w2 *= 2;
    w = w2 - lc * sqr(w);
    tree.node[0] = w * F;
    show(w);
    show(tree.node[0]);
    if (t_cctx::getLocalCctx()->couldbeparallel())
      lift_tree_MCA_par(tree);
    else
      lift_tree_MCA_seq(tree);
  }
  // the last step may have gone beyond y^l: cut every node back to it
  t_ytrunc precision(y, l - 1);
  for (P& v : tree.node) v *= 1;
}

template <class M>
void recombination(std::vector<t_idpolintmod<M> >& result, const std::vector<t_idpolintmod<M> >& lifted,
                   std::vector<int>& active, int& r, t_idpolintmod<M>& F, t_variable* x, t_variable* y) {
  typedef t_idpolintmod<M> P;
  P lc = F.coef_leading();
  for (int m = 1; r >= 2 * m;) {
    // the subsets of size m in decreasing order of their selection vectors;
    // a and b are the products of lc with the selected and the other factors,
    // kept for every prefix so that the next subset starts from the common one
    std::vector<char> sel(r, 0), prev;
    std::fill(sel.begin(), sel.begin() + m, 1);
    std::vector<P> pa(r), pb(r);
    bool found = false;
    do {
      int k = 0;
      if (!prev.empty())
        while (k < r && sel[k] == prev[k]) ++k;
      P a = k > 0 ? pa[k - 1] : lc;
      P b = k > 0 ? pb[k - 1] : lc;
      for (int j = k; j < r; ++j) {
        (sel[j] ? a : b) *= lifted[active[j]];
        pa[j] = a;
        pb[j] = b;
      }
      prev = sel;
      // a*b = lc*F modulo y^l, and deg_y(lc*F) < l: equal degrees prove a*b = lc*F
      bool valid;
      {
        t_ytrunc exact(nullptr, 0);
        valid = puismax(a * b, y) == puismax(lc * F, y);
      }
      if (!valid) continue;
      trace("combinaison valide!!!!\n");
      r -= m;
      drop_selected(active, sel);
      show(a);
      show(lc);
      show(a);
      result.push_back(a.primitive(x));
      F = b.primitive(x);
      lc = F.coef_leading();
      found = true;
      break;
    } while (std::prev_permutation(sel.begin(), sel.end()));
    if (!found) ++m;
  }
}

namespace {

using bivdense::t_bpol;

// Whether the powers y^l .. y^(L-1) of lc*sigma are all zero (lc free of x).
bool high_part_zero(const t_bpol& lc, const std::vector<uint64_t>& sigma, int l, int L, uint64_t p) {
  const uint32_t* c = lc.row(0);
  int dl = lc.K - 1;
  while (dl > 0 && !c[dl]) --dl;
  for (int t = l; t < L; ++t) {
    unsigned __int128 acc = 0;
    for (int u = 0; u <= dl && u <= t; ++u) acc += (unsigned __int128)((uint64_t)c[u] * sigma[(size_t)(t - u)]);
    if (acc % p) return false;
  }
  return true;
}

// The sums of sub-multisets of the degrees, as flags for 0 .. n.
std::vector<char> degree_sums(const std::vector<int>& degrees, int n) {
  std::vector<char> s((size_t)n + 1, 0);
  s[0] = 1;
  for (int d : degrees)
    for (int k = n; k >= d; --k) s[(size_t)k] |= s[(size_t)(k - d)];
  return s;
}

// The degrees in x a true factor of F can have. A true factor G keeps its
// degree at every point u where lc does not vanish and divides F(x, u) there:
// its degree is a sum of degrees of the factors of F(x, u), each as often as
// its multiplicity. The sums of the lifted factors' degrees (the point 0),
// less those that fail at the next two points.
template <class M>
std::vector<char> possible_degrees(const t_idpolintmod<M>& F, const t_idpolintmod<M>& lc,
                                   const std::vector<int>& lifted_degrees, t_variable* x, t_variable* y) {
  typedef t_idpolintmod<M> P;
  typedef typename M::t_integer T;
  const int n = puismax(F, x);
  std::vector<char> allowed = degree_sums(lifted_degrees, n);
  const M& modp = F.getmodp();
  const uint64_t p = (uint64_t)modp.getNscalar();
  int points = 0;
  for (uint64_t u = 1; u < p && u <= 64 && points < 2; ++u) {
    const T point = modp.from_ext((T)u);
    if (coef_num(lc, y, point).zero_p()) continue;
    std::vector<P> g;
    std::vector<int> e;
    coef_factor(coef_num(F, y, point), g, e);
    std::vector<int> degrees;
    for (size_t i = 0; i < g.size(); ++i)
      for (int k = 0, d = puismax(g[i], x); d > 0 && k < e[i]; ++k) degrees.push_back(d);
    const std::vector<char> here = degree_sums(degrees, n);
    for (int k = 0; k <= n; ++k) allowed[(size_t)k] &= here[(size_t)k];
    ++points;
  }
  return allowed;
}

// The recombination of the series form on the lifted factors at precision
// L > l: the same subsets in the same order, the same test and trace. A
// subset is tried only when the coefficients of degree deg - 1 in x of lc
// times its product and lc times the product of the others, the sums of the
// factors' own, have nothing from y^l up, as those of true factors. From the
// first size with more than 4096 subsets on, only subsets whose degree in x
// possible() allows are tried (the factorizations at more points it takes
// cost more than the subsets before). False when a leading coefficient has a
// form the dense arrays do not take.
template <class M>
bool recombination_dense(std::vector<t_idpolintmod<M> >& result, const std::vector<t_bpol>& lifted, int l,
                         std::vector<int>& active, int& r, t_idpolintmod<M>& F, t_variable* x, t_variable* y,
                         int kind, uint64_t p, const std::function<std::vector<char>()>& possible) {
  std::vector<char> allowed;
  typedef t_idpolintmod<M> P;
  const M& modp = F.getmodp();
  const int L = lifted.front().K;
  std::vector<std::vector<uint64_t> > sigma(lifted.size());
  for (size_t i = 0; i < lifted.size(); ++i) {
    const t_bpol& g = lifted[i];
    sigma[i].assign(g.row(g.nx - 1), g.row(g.nx - 1) + L);
  }
  P lc;
  t_bpol lcL, lcl;
  int degsum = 0;
  std::vector<uint64_t> total;
  auto take_lc = [&]() {
    lc = F.coef_leading();
    t_bpol d;
    if (!bivdense::from_polintmod(lc, x, y, d)) return false;
    lcL = bivdense::cut(d, L);
    lcl = bivdense::cut(d, l);
    degsum = puismax(lc, y) + puismax(F, y);
    total.assign((size_t)L, 0);
    for (int j = 0; j < r; ++j)
      for (int k = 0; k < L; ++k) total[(size_t)k] = (total[(size_t)k] + sigma[(size_t)active[j]][(size_t)k]) % p;
    return true;
  };
  if (!take_lc()) return false;
  std::vector<uint64_t> s((size_t)L), o((size_t)L);
  for (int m = 1; r >= 2 * m;) {
    if (allowed.empty()) {
      // the subsets of size m, up to 4097
      uint64_t count = 1;
      for (int k = 0; k < m && count <= 4096; ++k) count = count * (uint64_t)(r - k) / (uint64_t)(k + 1);
      if (count > 4096) {
        allowed = possible();
        // no degree strictly between 0 and n: F is irreducible
        if (std::find(allowed.begin() + 1, allowed.end() - 1, 1) == allowed.end() - 1) return true;
      }
    }
    std::vector<char> sel(r, 0);
    std::fill(sel.begin(), sel.begin() + m, 1);
    bool found = false;
    do {
      if (!allowed.empty()) {
        int degree = 0;
        for (int j = 0; j < r; ++j)
          if (sel[j]) degree += lifted[(size_t)active[j]].nx;
        if (!allowed[(size_t)degree]) continue;
      }
      std::fill(s.begin(), s.end(), 0);
      for (int j = 0; j < r; ++j)
        if (sel[j])
          for (int k = 0; k < L; ++k) s[(size_t)k] = (s[(size_t)k] + sigma[(size_t)active[j]][(size_t)k]) % p;
      for (int k = 0; k < L; ++k) o[(size_t)k] = (total[(size_t)k] + p - s[(size_t)k]) % p;
      if (!high_part_zero(lcL, s, l, L, p) || !high_part_zero(lcL, o, l, L, p)) continue;
      t_bpol a = lcl, b = lcl;
      for (int j = 0; j < r; ++j) {
        t_bpol& z = sel[j] ? a : b;
        z = bivdense::mul(z, bivdense::cut(lifted[(size_t)active[j]], l), p);
      }
      // a*b = lc*F modulo y^l, deg_y(lc*F) < l and the degrees in y of a
      // product add up: equal degrees prove a*b = lc*F
      if (a.degy() + b.degy() != degsum) continue;
      trace("combinaison valide!!!!\n");
      r -= m;
      drop_selected(active, sel);
      const P A = bivdense::to_polintmod(a, x, y, kind, modp);
      show(A);
      show(lc);
      show(A);
      result.push_back(A.primitive(x));
      F = bivdense::to_polintmod(b, x, y, kind, modp).primitive(x);
      if (!take_lc()) return false;
      found = true;
      break;
    } while (std::prev_permutation(sel.begin(), sel.end()));
    if (!found) ++m;
  }
  return true;
}

// The lifting and the recombination of factor_at_zero on dense arrays, with
// its trace; false, nothing written, when a value has a form they do not take.
// The tree is lifted past l to at least 32 more bits of test for the
// recombination, those extra steps silent.
template <class M>
bool lift_and_recombine_dense(const t_idpolintmod<M>& F, const t_idpolintmod<M>& lc,
                              const std::vector<t_idpolintmod<M> >& f, int l, t_variable* x, t_variable* y,
                              std::vector<t_idpolintmod<M> >& result) {
  typedef t_idpolintmod<M> P;
  typedef typename M::t_integer T;
  const M& modp = F.getmodp();
  const uint64_t p = (uint64_t)modp.getNscalar();
  const int kind = F.getid_const() ? (int)F.getid_const()->getcoef().flag : -1;
  if ((kind != BH_POLY && kind != BH_POLP) || p >= ((uint64_t)1 << 30)) return false;
  // each level of the tree holds at most n + r <= 2n rows of fewer than 8l
  // powers of y, the cofactors as many: a size whose cells pass 2^26 is left
  // to the series form
  const uint64_t n = (uint64_t)puismax(F, x);
  uint64_t levels = 2;
  while (((uint64_t)1 << (levels - 2)) < n) ++levels;
  if (4 * n * levels * 8 * (uint64_t)l > ((uint64_t)1 << 26)) return false;
  t_bpol Fd, lcd;
  if (!bivdense::from_polintmod(F, x, y, Fd) || !bivdense::from_polintmod(lc, x, y, lcd)) return false;
  const t_factortree<M> st = build_factor_tree(f);
  bivdense::t_tree tree;
  tree.node.resize((size_t)st.size());
  tree.cofactor.resize((size_t)st.size());
  for (int i = 0; i < st.size(); ++i)
    if (!bivdense::from_polintmod(st.node[i], x, y, tree.node[i]) ||
        (i > 0 && !bivdense::from_polintmod(st.cofactor[i], x, y, tree.cofactor[i])))
      return false;
  const int r = (int)f.size();
  const T c = coef_num(lc, y, (T)0).to_constante();
  t_bpol w(0, 1);
  w.row(0)[0] = (uint32_t)modinv(modp.to_ext(c), modp);
  // log2 p, rounded down: the bits of test one power of y gives
  int bits = 0;
  while (((uint64_t)2 << bits) <= p) ++bits;
  int k = 1;
  for (int extra = 0; k < l || ((k - l) * bits < 32 && extra < 2); k *= 2) {
    const bool shown = k < l;
    if (!shown) ++extra;
    if (shown) trace("j=%d/%d\n", k, l);
    const int K = 2 * k;
    const t_bpol wK = bivdense::cut(w, K);
    t_bpol w2 = wK;
    bivdense::add_to(w2, wK, p);
    // Newton's step for 1/lc, now right modulo y^(2k)
    bivdense::sub_from(w2, bivdense::mul(bivdense::cut(lcd, K), bivdense::mul(wK, wK, p), p), p);
    w = std::move(w2);
    tree.node[0] = bivdense::mul(w, bivdense::cut(Fd, K), p);
    if (shown) {
      t_ytrunc precision(y, K - 1);
      show(bivdense::to_polintmod(w, x, y, kind, modp));
      show(bivdense::to_polintmod(tree.node[0], x, y, kind, modp));
    }
    // the levels side by side only where a step outweighs the tasks' start
    // (about n^2 K^2 / 4 products at the root)
    const uint64_t work = (n + 1) * (n + 1) * (uint64_t)K * (uint64_t)K / 4;
    if (t_cctx::getLocalCctx()->couldbeparallel() && work >= ((uint64_t)1 << 22))
      bivdense::lift_tree_par(tree, p);
    else
      bivdense::lift_tree_seq(tree, p);
  }
  trace("ap reconstruction\n");
  std::vector<t_bpol> lifted((size_t)r);
  for (int j = 0; j < r; ++j) {
    lifted[(size_t)j] = std::move(tree.node[(size_t)tree.leaf(j)]);
    show(bivdense::to_polintmod(bivdense::cut(lifted[(size_t)j], l), x, y, kind, modp));
  }
  std::vector<int> active(r), degrees(r);
  std::iota(active.begin(), active.end(), 0);
  for (int j = 0; j < r; ++j) degrees[(size_t)j] = lifted[(size_t)j].nx;
  P g = F;
  int left = r;
  {
    t_ytrunc precision(y, l - 1);
    if (!recombination_dense(result, lifted, l, active, left, g, x, y, kind, p,
                             [&]() { return possible_degrees(F, lc, degrees, x, y); })) {
      result.clear();
      return false;
    }
  }
  result.push_back(std::move(g));
  return true;
}

// The factors of the primitive part F (degree n >= 2 in x, lc its leading
// coefficient in x) from the point u = 0, where F(x, 0) = Fu keeps the degree
// and is squarefree; l is the precision in y.
template <class M>
std::vector<t_idpolintmod<M> > factor_at_zero(const t_idpolintmod<M>& F, const t_idpolintmod<M>& lc,
                                             const t_idpolintmod<M>& Fu, int l, t_variable* x, t_variable* y,
                                             t_bivlifting how) {
  typedef t_idpolintmod<M> P;
  typedef typename M::t_integer T;
  const M& modp = F.getmodp();
  std::vector<P> f;
  std::vector<int> mult;
  coef_factor(Fu, f, mult);
  // Fu is squarefree: its factors are simple, a constant carries no factor
  std::erase_if(f, [](const P& g) { return g.getid_const()->getFlag() != IDF_SERIE; });
  const int r = (int)f.size();
  exchange_before_tree(f);
  for (const P& g : f) show(g);
  // an irreducible image: F is irreducible too, nothing to lift
  if (r == 1) return {F};
  if (how == t_bivlifting::dense) {
    std::vector<P> result;
    if (lift_and_recombine_dense(F, lc, f, l, x, y, result)) return result;
  }

  t_factortree<M> tree = build_factor_tree(f);
  // the root is F over the value of lc at y = 0: monic in x modulo y
  const T c = coef_num(lc, y, (T)0).to_constante();
  P w = inverse_constant(c, modp);
  tree.node[0] = w * F;
  lift_tree_shoup(tree, F, l, w, y);

  trace("ap reconstruction\n");
  std::vector<P> lifted(r);
  for (int j = 0; j < r; ++j) {
    lifted[j] = std::move(tree.node[tree.leaf(j)]);
    show(lifted[j]);
  }
  std::vector<int> active(r);
  for (int j = 0; j < r; ++j) active[j] = j;
  std::vector<P> result;
  P g = F;
  int left = r;
  {
    t_ytrunc precision(y, l - 1);
    recombination(result, lifted, active, left, g, x, y);
  }
  result.push_back(std::move(g));
  return result;
}

// Factors of F, primitive in x, appended to out with multiplicity 1; false
// after run-time error 722. A call for a shifted F prints the entry's line.
template <class M>
bool factor_primitive(const t_idpolintmod<M>& F, t_variable* x, t_variable* y, std::vector<t_bivfactor<M> >& out,
                      bool shifted_call, t_bivlifting how) {
  typedef t_idpolintmod<M> P;
  typedef typename M::t_integer T;
  const M& modp = F.getmodp();
  // a step refused (a substitution the leaves lack) leaves no value to go on with
  if (zlk_errorflag() || !F.getid_const()) return false;
  if (shifted_call) trace("factorize_bivariate_algo_15_22\n");
  const int n = puismax(F, x);
  const int d = puismax(F, y);
  trace("n=%d d=%d\n", n, d);
  if (n <= 1) {
    // degree 1 is irreducible; degree 0 is a number, a factor unless 1
    if (n == 1 || !F.one_p()) out.emplace_back(F, 1);
    return true;
  }
  const P lc = coef_ext(F, x, n);
  const uint64_t p = modp.getNscalar();
  const uint64_t bound = search_bound(n, d, p);
  uint64_t u = 0;
  P Fu;
  for (;; ++u) {
    if (u == bound) {
      zlk_runerror(ZLK_ERR_BIVFACTOR_NOPOINT, (unsigned long long)p);
      return false;
    }
    const T point = modp.from_ext((T)u);
    if (coef_num(lc, y, point).zero_p()) continue;
    Fu = coef_num(F, y, point);
    if (gcd(Fu, deriv(Fu, x)).one_p()) break;
  }
  const int l = puismax(lc, y) + d + 1;
  trace("l=%d u=%zd\n", l, (size_t)u);

  if (u != 0) {
    // G(x, 0) = F(x, u): factor G, then move the factors back
    const P Y = value_of_variable(y, modp);
    P shifted = Y;
    shifted += (int)u;
    std::vector<t_bivfactor<M> > g;
    if (!factor_primitive(subst(F, y, shifted), x, y, g, true, how)) return false;
    P back = Y;
    back -= (int)u;
    for (t_bivfactor<M>& h : g) {
      h.first = subst(h.first, y, back);
      if (zlk_errorflag()) return false;
      show(h.first);
      out.push_back(std::move(h));
    }
    return true;
  }

  std::vector<P> result = factor_at_zero(F, lc, Fu, l, x, y, how);
  trace("G av=\n");
  for (const P& h : result) show(h);
  // the factors' product gets F's numeric leading coefficient
  T B = modp.one();
  for (const P& h : result) B = modmul(B, h.coef_leading_coefnum(), modp);
  result.front().muldiv(F.coef_leading_coefnum(), B);
  trace("G=\n");
  for (P& h : result) {
    show(h);
    out.emplace_back(std::move(h), 1);
  }
  return true;
}

}  // namespace

template <class M>
bool factorize_bivariate_algo_15_22(const t_idpolintmod<M>& F, t_variable* x, t_variable* y,
                                    std::vector<t_bivfactor<M> >& out, t_bivlifting how) {
  typedef t_idpolintmod<M> P;
  typedef typename M::t_integer T;
  out.clear();
  trace("factorize_bivariate_algo_15_22\n");
  // The factors free of x (the content in y), which the primitive parts of
  // the recombination would lose, and those free of y: each with its
  // multiplicity, so that a power of a factor in one variable needs no
  // squarefree image.
  P G = F;
  std::vector<t_bivfactor<M> > found;
  for (t_variable* v : {x, y}) {
    const P content = G.content(v);
    // a step refused (a negative power has no gcd nor factors) ends here, its
    // error raised: nothing is built on an empty value
    if (zlk_errorflag()) return false;
    if (content.one_p()) continue;
    std::vector<P> f;
    std::vector<int> e;
    coef_factor(content, f, e);
    if (zlk_errorflag()) return false;
    for (size_t i = 0; i < f.size(); ++i) found.emplace_back(std::move(f[i]), e[i]);
    G = G.primitive(v);
    if (zlk_errorflag()) return false;
  }
  const size_t first = found.size();
  if (!factor_primitive(G, x, y, found, false, how)) return false;
  // the primitive part keeps F's numeric leading coefficient up to the
  // number the gcds of its coefficients gave: the first of its factors takes
  // what the product lacks
  const M& modp = F.getmodp();
  T B = modp.one();
  for (const t_bivfactor<M>& h : found)
    for (int i = 0; i < h.second; ++i) B = modmul(B, h.first.coef_leading_coefnum(), modp);
  const T C = F.coef_leading_coefnum();
  if (first < found.size())
    found[first].first.muldiv(C, B);
  else if (C != B)
    found.emplace_back(inverse_constant(B, modp) * P((int)modp.to_ext(C), modp), 1);
  out.swap(found);
  return true;
}

template <class M>
void factorize_bivariate(const t_idpolintmod<M>& F, t_idcommon*& factors, t_idcommon*& multiplicities) {
  factors = multiplicities = nullptr;
  trace("factorize_bivariate\n");
  const t_idcoef* id = F.getid_const();
  const t_serie* s = id && id->getFlag() == IDF_SERIE ? static_cast<const t_serie*>(id) : nullptr;
  if (!s || s->getcountvar() != 2) {
    zlk_runerror(473, "factorize_bivariate");
    return;
  }
  t_variable* x = s->getvar(1);
  t_variable* y = s->getvar(2);
  std::vector<t_bivfactor<M> > out;
  if (!factorize_bivariate_algo_15_22(F, x, y, out)) return;
  const int32_t count = (int32_t)out.size();
  t_tableau* fa = creeinit_tab(count);
  t_tableau* mu = fa ? creeinit_tab(count) : nullptr;
  if (!mu) {
    if (fa) delete_tab(fa);
    return;
  }
  for (int32_t i = 0; i < count; ++i) {
    init_elt_tab_idc(fa, out[i].first.copy(), i);
    mpz_t e;
    mpz_init_set_si(e, out[i].second);
    init_elt_tab_idc(mu, new t_constante(nullptr, copy2coef(e)), i);
    mpz_clear(e);
  }
  factors = fa;
  multiplicities = mu;
}

#define ZLK_POLINTMOD_BIVFACTOR(M)                                                                               \
  template void coef_factor(const t_idpolintmod<M>&, std::vector<t_idpolintmod<M> >&, std::vector<int>&);       \
  template t_factortree<M> build_factor_tree(const std::vector<t_idpolintmod<M> >&);                             \
  template void hensel_step(const t_idpolintmod<M>&, t_idpolintmod<M>&, t_idpolintmod<M>&, t_idpolintmod<M>&,    \
                            t_idpolintmod<M>&);                                                                  \
  template void lift_tree_MCA_seq(t_factortree<M>&);                                                             \
  template void lift_tree_MCA_par(t_factortree<M>&);                                                             \
  template void lift_tree_shoup(t_factortree<M>&, const t_idpolintmod<M>&, int, t_idpolintmod<M>&, t_variable*); \
  template void recombination(std::vector<t_idpolintmod<M> >&, const std::vector<t_idpolintmod<M> >&,           \
                              std::vector<int>&, int&, t_idpolintmod<M>&, t_variable*, t_variable*);             \
  template bool factorize_bivariate_algo_15_22(const t_idpolintmod<M>&, t_variable*, t_variable*,                \
                                               std::vector<t_bivfactor<M> >&, t_bivlifting);                     \
  template void factorize_bivariate(const t_idpolintmod<M>&, t_idcommon*&, t_idcommon*&);
ZLK_POLINTMOD_BIVFACTOR(t_modscalar1<unsigned char>)
ZLK_POLINTMOD_BIVFACTOR(t_modscalar1<unsigned short>)
ZLK_POLINTMOD_BIVFACTOR(t_modscalar1<unsigned int>)
#undef ZLK_POLINTMOD_BIVFACTOR
