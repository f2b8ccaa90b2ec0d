#include "polynomials/polr_flatmul.h"
#include <gmp.h>
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>
#include "polynomials/polr_bridge.h"
#include "polynomials/polrd.h"
#include "polynomials/polrs.h"
#include "runtime/objects/objects.h"
#include "series/arith/arith.h"
#include "series/flat/flat.h"

bool g_zlk_polr_flatmul = true;
std::atomic<long> g_zlk_polr_flatmul_count{0};

namespace {
using zlk_flat::kMaxVars;
// (the flat products' own least count of pairs)
constexpr uint64_t kFewPairs = 256;

// f(degree, number) for every stored number of leaf c of kind P.
template <class P, class F>
void each(const coef& c, F&& f) {
  const P& p = coef2type<P>(c);
  for (auto it = p.getiter(); it.end(); it.next()) f(it.getdegree(), *it.getcoef());
}

bool exact_kind(int k) {
  return k == BH_POLRSINTMP || k == BH_POLRSRATMP || k == BH_POLRDINTMP || k == BH_POLRDRATMP;
}
bool real_kind(int k) { return k == BH_POLRSDBL || k == BH_POLRDDBL; }
bool dense_kind(int k) { return k == BH_POLRDINTMP || k == BH_POLRDRATMP || k == BH_POLRDDBL; }

t_variable* leaf_var(const coef& c) {
  switch ((int)c.flag) {
    case BH_POLRSINTMP: return coef2type<t_polrsintmp>(c).getvar();
    case BH_POLRSRATMP: return coef2type<t_polrsratmp>(c).getvar();
    case BH_POLRSDBL: return coef2type<t_polrsdbl>(c).getvar();
    case BH_POLRDINTMP: return coef2type<t_polrdintmp>(c).getvar();
    case BH_POLRDRATMP: return coef2type<t_polrdratmp>(c).getvar();
    case BH_POLRDDBL: return coef2type<t_polrddbl>(c).getvar();
    default: return nullptr;
  }
}

// Leaves of one variable read where they are: each non-zero number at its degree.
class t_polrreader final : public zlk_flat::t_flatreader {
 public:
  explicit t_polrreader(t_variable* v) : m_v(v) {}
  bool reads(const coef& c) const override { return (exact_kind(c.flag) || real_kind(c.flag)) && leaf_var(c) == m_v; }
  int nvar() const override { return 1; }
  t_variable* var(int) const override { return m_v; }
  bool terms(const coef& c, std::vector<int32_t>& e, std::vector<const __mpz_struct*>& num,
             std::vector<const __mpz_struct*>& den) const override {
    auto integer = [&](int d, const __mpz_struct* z) {
      if (mpz_sgn(z) == 0) return;
      e.push_back(d);
      num.push_back(z);
      den.push_back(nullptr);
    };
    auto fraction = [&](int d, const __mpq_struct* q) {
      if (mpq_sgn(q) == 0) return;
      e.push_back(d);
      num.push_back(mpq_numref(q));
      den.push_back(mpz_cmp_ui(mpq_denref(q), 1) == 0 ? nullptr : mpq_denref(q));
    };
    switch ((int)c.flag) {
      case BH_POLRSINTMP: each<t_polrsintmp>(c, integer); return true;
      case BH_POLRDINTMP: each<t_polrdintmp>(c, integer); return true;
      case BH_POLRSRATMP: each<t_polrsratmp>(c, fraction); return true;
      case BH_POLRDRATMP: each<t_polrdratmp>(c, fraction); return true;
      default: return false;
    }
  }
  bool reals(const coef& c, std::vector<int32_t>& e, std::vector<double>& v) const override {
    auto real = [&](int d, double x) {
      if (x == 0.0) return;
      e.push_back(d);
      v.push_back(x);
    };
    switch ((int)c.flag) {
      case BH_POLRSDBL: each<t_polrsdbl>(c, real); return true;
      case BH_POLRDDBL: each<t_polrddbl>(c, real); return true;
      default: return false;
    }
  }

 private:
  t_variable* m_v;
};

// The leaves of one part of the product: the numbers of a leaf kept until it
// finishes, then moved into the polynomial of the kind the pairwise product
// makes (fractions where one is, the integer twin where none is, doubles for
// doubles), sparse or dense, in normal form: a lone number of degree 0 is
// that number. A GMP number moves by its record, without a copy: the
// buffer's record is made again when the next leaf asks for it.
class t_polrleaf final : public zlk_flat::t_flatleaf {
 public:
  t_polrleaf(t_variable* v, bool dense) : m_v(v), m_dense(dense) {}
  ~t_polrleaf() override {
    reset();
    for (size_t i = 0; i < m_int.size(); ++i)
      if (!m_intgone[i]) mpz_clear(&m_int[i]);
    for (size_t i = 0; i < m_frac.size(); ++i)
      if (!m_fracgone[i]) mpq_clear(&m_frac[i]);
  }
  t_polrleaf(const t_polrleaf&) = delete;
  t_polrleaf& operator=(const t_polrleaf&) = delete;

  coef& slot(const int32_t* e) override {
    m_coefs.push_back(coef_zero());
    m_at.push_back({e[0], kCoef, (uint32_t)(m_coefs.size() - 1)});
    return m_coefs.back();
  }
  __mpz_struct* integer(const int32_t* e) override {
    if (m_ni == m_int.size()) {
      m_int.emplace_back();
      m_intgone.push_back(1);
    }
    if (m_intgone[m_ni]) mpz_init(&m_int[m_ni]), m_intgone[m_ni] = 0;
    m_at.push_back({e[0], kInt, (uint32_t)m_ni});
    return &m_int[m_ni++];
  }
  __mpq_struct* fraction(const int32_t* e) override {
    if (m_nq == m_frac.size()) {
      m_frac.emplace_back();
      m_fracgone.push_back(1);
    }
    if (m_fracgone[m_nq]) mpq_init(&m_frac[m_nq]), m_fracgone[m_nq] = 0;
    m_at.push_back({e[0], kFrac, (uint32_t)m_nq});
    return &m_frac[m_nq++];
  }
  double* real(const int32_t* e) override {
    m_dbl.push_back(0.0);
    m_at.push_back({e[0], kReal, (uint32_t)(m_dbl.size() - 1)});
    return &m_dbl.back();
  }
  coef finish() override {
    if (m_at.empty()) return coef_zero();
    coef r = coef_zero();
    if (!zlk_errorflag()) {
      try {
        r = build();
      } catch (...) {
        // memory refused (error 436): the numbers kept go with the leaf
        reset();
        throw;
      }
    }
    reset();
    return r;
  }

 private:
  enum : uint8_t { kInt, kFrac, kReal, kCoef };
  struct t_entry {
    int32_t d;
    uint8_t kind;
    uint32_t i;
  };
  bool zero(const t_entry& t) const {
    switch (t.kind) {
      case kInt: return mpz_sgn(&m_int[t.i]) == 0;
      case kFrac: return mpq_sgn(&m_frac[t.i]) == 0;
      case kReal: return m_dbl[t.i] == 0.0;
      default: return zlk_iszero(m_coefs[t.i]);
    }
  }
  // The entry's number moved into a raw cell of the polynomial (zero bytes).
  void put(__mpz_struct* d, const t_entry& t) {
    if (t.kind == kInt) {
      memcpy(d, &m_int[t.i], sizeof *d);
      m_intgone[t.i] = 1;
    } else {
      mpz_init_set(d, intmpof(m_coefs[t.i]));
    }
  }
  void put(__mpq_struct* d, const t_entry& t) {
    if (t.kind == kFrac) {
      memcpy(d, &m_frac[t.i], sizeof *d);
      m_fracgone[t.i] = 1;
    } else if (t.kind == kInt) {
      memcpy(mpq_numref(d), &m_int[t.i], sizeof(__mpz_struct));
      m_intgone[t.i] = 1;
      mpz_init_set_ui(mpq_denref(d), 1);
    } else {
      const coef& c = m_coefs[t.i];
      mpq_init(d);
      if (c.flag == BH_RATMP) mpq_set(d, ratmpof(c));
      else mpq_set_z(d, intmpof(c));
    }
  }
  void put(double& d, const t_entry& t) {
    d = t.kind == kReal ? m_dbl[t.i] : *reinterpret_cast<const double*>(m_coefs[t.i].data);
  }
  template <class T>
  static void raw_zero(T& c) {
    if constexpr (std::is_same_v<T, double>) c = 0.0;
    else allocate(c);
  }

  template <class P>
  coef sparse() {
    using N = typename P::node_t;
    P p;
    p.init_set(m_v, 0, 0);
    N* at = nullptr;
    uint32_t count = 0;
    // the nodes taken from the slab at once, not one call per node
    constexpr bool batch = N::allocator_t::small;
    size_t next = 0;
    if constexpr (batch) {
      m_blocks.resize(m_at.size());
      N::allocator_t::alloc_many(m_blocks.data(), m_blocks.size());
    }
    try {
      for (const t_entry& t : m_at) {
        if (zero(t)) continue;
        N* n;
        if constexpr (batch) {
          n = static_cast<N*>(m_blocks[next++]);
          n->next = nullptr;
          n->deg = t.d;
          if constexpr (!std::is_same_v<typename P::elem_t, double>) memset(&n->c, 0, sizeof n->c);
          *(at ? &at->next : p.getprootterm()) = n;
        } else {
          n = p.insertnext(t.d, at);
        }
        at = n;
        put(at->c, t);
        ++count;
      }
    } catch (...) {
      if constexpr (batch)
        for (size_t i = next; i < m_blocks.size(); ++i) N::allocator_t::free(static_cast<N*>(m_blocks[i]));
      p.clear();
      throw;
    }
    if constexpr (batch)
      for (size_t i = next; i < m_blocks.size(); ++i) N::allocator_t::free(static_cast<N*>(m_blocks[i]));
    if (!count) return coef_zero();
    p.setdegreemax(at->deg);
    p.settotalterm(count);
    return move2coef(p);
  }
  template <class P>
  coef dense() {
    size_t first = 0, last = m_at.size();
    while (first < last && zero(m_at[first])) ++first;
    while (last > first && zero(m_at[last - 1])) --last;
    if (first == last) return coef_zero();
    const int lo = m_at[first].d, hi = m_at[last - 1].d;
    P p;
    p.init_set(m_v, lo, hi);
    try {
      int d = lo;
      for (const t_entry& t : m_at) {
        if (zero(t)) continue;
        for (; d < t.d; ++d) raw_zero(*p.getcoef(d));
        put(*p.getcoef(d++), t);
      }
    } catch (...) {
      p.clear();
      throw;
    }
    return move2coef(p);
  }
  coef build() {
    bool real = !m_dbl.empty(), frac = m_nq > 0;
    for (const coef& c : m_coefs) {
      real = real || c.flag == BH_DBL;
      frac = frac || c.flag == BH_RATMP;
    }
    if (m_dense) return real ? dense<t_polrddbl>() : frac ? dense<t_polrdratmp>() : dense<t_polrdintmp>();
    return real ? sparse<t_polrsdbl>() : frac ? sparse<t_polrsratmp>() : sparse<t_polrsintmp>();
  }
  // The numbers written since the last leaf and not moved back to zeros.
  void reset() {
    for (size_t i = 0; i < m_ni; ++i)
      if (!m_intgone[i]) mpz_set_ui(&m_int[i], 0);
    for (size_t i = 0; i < m_nq; ++i)
      if (!m_fracgone[i]) mpq_set_ui(&m_frac[i], 0, 1);
    for (coef& c : m_coefs) annulcoef(&c);
    m_ni = m_nq = 0;
    m_coefs.clear();
    m_dbl.clear();
    m_at.clear();
  }

  t_variable* m_v;
  bool m_dense;
  std::vector<t_entry> m_at;
  // the GMP records, and whether each has moved out (to be made again)
  std::vector<__mpz_struct> m_int;
  std::vector<__mpq_struct> m_frac;
  std::vector<char> m_intgone, m_fracgone;
  size_t m_ni = 0, m_nq = 0;
  std::vector<double> m_dbl;
  std::vector<coef> m_coefs;
  std::vector<void*> m_blocks;
};

class t_polrleaves final : public zlk_flat::t_flatleaves {
 public:
  t_polrleaves(t_variable* v, bool dense) : m_v(v), m_dense(dense) {}
  bool takes(const t_variable* v) const override { return v == m_v; }
  std::unique_ptr<zlk_flat::t_flatleaf> open(t_variable* const*, int) const override {
    return std::make_unique<t_polrleaf>(m_v, m_dense);
  }

 private:
  t_variable* m_v;
  bool m_dense;
};

// What the walk of an operand finds: the variables of its nodes and of its
// polynomial leaves, and their form.
struct t_shape {
  zlk_flat::t_flatvars nodes, vars;
  int form = -1;  // 1: dense leaves, 0: sparse
  bool exact = true, real = true;
  uint64_t numbers = 0;  // of the tree and of its leaves
  size_t words = 0;      // the most machine words of an exact number
  bool walk(const coef& c) {
    if (zlk_flat::flat_isnode(c)) {
      if (!add(nodes, zlk_flat::flat_var(c))) return false;
      return zlk_flat::flat_terms(c, [&](int, const coef& y) { return walk(y); });
    }
    const int k = c.flag;
    if (k == BH_INTMP || k == BH_RATMP) {
      size(c);
      ++numbers;
      return (real = false, exact);
    }
    if (k == BH_DBL) return (++numbers, exact = false, real);
    if (!exact_kind(k) && !real_kind(k)) return false;
    if (exact_kind(k)) real = false;
    else exact = false;
    const int f = dense_kind(k) ? 1 : 0;
    if ((form >= 0 && f != form) || !add(vars, leaf_var(c))) return false;
    form = f;
    auto integer = [&](int, const __mpz_struct* z) { ++numbers, words = std::max(words, mpz_size(z)); };
    auto fraction = [&](int, const __mpq_struct* q) {
      ++numbers, words = std::max({words, mpz_size(mpq_numref(q)), mpz_size(mpq_denref(q))});
    };
    auto dbl = [&](int, double) { ++numbers; };
    switch (k) {
      case BH_POLRSINTMP: each<t_polrsintmp>(c, integer); break;
      case BH_POLRDINTMP: each<t_polrdintmp>(c, integer); break;
      case BH_POLRSRATMP: each<t_polrsratmp>(c, fraction); break;
      case BH_POLRDRATMP: each<t_polrdratmp>(c, fraction); break;
      case BH_POLRSDBL: each<t_polrsdbl>(c, dbl); break;
      default: each<t_polrddbl>(c, dbl);
    }
    return exact || real;
  }
  void size(const coef& c) {
    if (c.flag == BH_INTMP) words = std::max(words, mpz_size(intmpof(c)));
    else words = std::max({words, mpz_size(mpq_numref(ratmpof(c))), mpz_size(mpq_denref(ratmpof(c)))});
  }
  static bool add(zlk_flat::t_flatvars& s, t_variable* x) {
    if (s.find(x) >= 0) return true;
    if (s.n == kMaxVars) return false;
    s.v[s.n++] = x;
    return true;
  }
};

// The numbers of leaf c as the terms of a node of its variable.
template <class P>
coef leaf_node(const coef& c, bool dense) {
  std::vector<std::pair<int, coef>> terms;
  try {
    each<P>(c, [&](int d, const auto& x) {
      coef n = polr_bridge_detail::num2coef(const_cast<std::remove_cvref_t<decltype(x)>&>(x), true);
      if (zlk_iszero(n)) return;
      try {
        terms.push_back({d, n});
      } catch (...) {
        annulcoef(&n);
        throw;
      }
    });
    if (terms.empty()) return coef_zero();
    if (terms.size() == 1 && terms[0].first == 0) return terms[0].second;
    return zlk_flat::flat_node(coef2type<P>(c).getvar(), dense, terms.begin(), terms.end());
  } catch (...) {
    for (auto& t : terms) annulcoef(&t.second);
    throw;
  }
}

// A copy of c whose polynomial leaves in other variables than v are nodes of
// numbers, which the flat products read as the tree's.
coef expanded(const coef& c, t_variable* v, bool dense) {
  if (!zlk_flat::flat_isnode(c)) {
    if (leaf_var(c) == nullptr || leaf_var(c) == v) return copycoef(c);
    switch ((int)c.flag) {
      case BH_POLRSINTMP: return leaf_node<t_polrsintmp>(c, dense);
      case BH_POLRSRATMP: return leaf_node<t_polrsratmp>(c, dense);
      case BH_POLRSDBL: return leaf_node<t_polrsdbl>(c, dense);
      case BH_POLRDINTMP: return leaf_node<t_polrdintmp>(c, dense);
      case BH_POLRDRATMP: return leaf_node<t_polrdratmp>(c, dense);
      default: return leaf_node<t_polrddbl>(c, dense);
    }
  }
  std::vector<std::pair<int, coef>> terms;
  try {
    zlk_flat::flat_terms(c, [&](int d, const coef& x) {
      coef y = expanded(x, v, dense);
      try {
        terms.push_back({d, y});
      } catch (...) {
        annulcoef(&y);
        throw;
      }
      return true;
    });
    return zlk_flat::flat_node(zlk_flat::flat_var(c), c.flag == BH_POLP, terms.begin(), terms.end());
  } catch (...) {
    for (auto& t : terms) annulcoef(&t.second);
    throw;
  }
}

bool is_number(const coef& c) { return c.flag == BH_INTMP || c.flag == BH_RATMP || c.flag == BH_DBL; }

// The numbers of node c (all numbers) as the polynomial P of its variable.
template <class P>
coef numbers_leaf(const coef& c) {
  t_variable* v = zlk_flat::flat_var(c);
  P p;
  auto value = [](auto& d, const coef& x) {
    using T = std::remove_cvref_t<decltype(d)>;
    if constexpr (std::is_same_v<T, double>) d = x.flag == BH_DBL ? *reinterpret_cast<const double*>(x.data) : 0.0;
    else if constexpr (std::is_same_v<T, __mpz_struct[1]>) mpz_set(d, intmpof(x));
    else if (x.flag == BH_INTMP) mpq_set_z(d, intmpof(x));
    else mpq_set(d, ratmpof(x));
  };
  if constexpr (requires { p.getarray(); }) {
    int lo = 0, hi = 0;
    bool any = false;
    zlk_flat::flat_terms(c, [&](int d, const coef&) {
      if (!any) lo = d;
      hi = d, any = true;
      return true;
    });
    p.init_set0(v, lo, hi);
    try {
      zlk_flat::flat_terms(c, [&](int d, const coef& x) {
        value(*p.getcoef(d), x);
        return true;
      });
    } catch (...) {
      p.clear();
      throw;
    }
    return move2coef(p);
  } else {
    int last = 0;
    uint32_t n = 0;
    zlk_flat::flat_terms(c, [&](int d, const coef&) {
      last = d, ++n;
      return true;
    });
    p.init_set(v, last, n);
    typename P::node_t* at = nullptr;
    try {
      zlk_flat::flat_terms(c, [&](int d, const coef& x) {
        at = p.insertnext(d, at);
        if constexpr (!std::is_same_v<typename P::elem_t, double>) allocate(at->c);
        value(at->c, x);
        return true;
      });
    } catch (...) {
      p.clear();
      throw;
    }
    return move2coef(p);
  }
}

// The result in the leaf modes' normal form: a node whose coefficients are
// all numbers is a polynomial leaf of its variable (the flat product builds
// such nodes where the sums of the leaves' variable cancel, or from leaves
// it read as nodes).
void normalise(coef& c, bool dense) {
  if (c.flag == BH_POLY) {
    for (terme* t = coef2poly(c).getrootterm(); t; t = t->next) normalise(t->c, dense);
  } else if (c.flag == BH_POLP) {
    polplein& p = coef2polp(c);
    for (int d = p.degreemin; d <= p.degreemax; ++d)
      if (!zlk_iszero(*p.getcoef(d))) normalise(*p.getcoef(d), dense);
  }
  polr_foldnumbers(c, dense);
}
}  // namespace

void polr_foldnumbers(coef& c, bool dense) {
  if (!zlk_flat::flat_isnode(c)) return;
  bool real = false, frac = false;
  const bool numbers = zlk_flat::flat_terms(c, [&](int, const coef& x) {
    real = real || x.flag == BH_DBL;
    frac = frac || x.flag == BH_RATMP;
    return is_number(x);
  });
  if (!numbers) return;
  coef r = dense ? real ? numbers_leaf<t_polrddbl>(c) : frac ? numbers_leaf<t_polrdratmp>(c) : numbers_leaf<t_polrdintmp>(c)
           : real ? numbers_leaf<t_polrsdbl>(c)
           : frac ? numbers_leaf<t_polrsratmp>(c)
                  : numbers_leaf<t_polrsintmp>(c);
  annulcoef(&c);
  c = r;
}

bool polr_flatmul(t_cctx* ctx, coef* out, const coef& a, const coef& b, bool par, const t_zlk_flatcut* cut) {
  if (!g_zlk_polr_flatmul || !zlk_flat::flat_isnode(a) || !zlk_flat::flat_isnode(b)) return false;
  t_shape A, B;
  if (!A.walk(a) || !B.walk(b)) return false;
  if (A.form >= 0 && B.form >= 0 && A.form != B.form) return false;
  const bool exact = A.exact && B.exact;
  if (!exact && !(A.real && B.real)) return false;
  // what the flat products refuse, refused before they walk the operands:
  // the products of few pairs of numbers (the pairs of leaves of a larger
  // product pair by pair come here each) and numbers past their words
  if (A.numbers * B.numbers < kFewPairs) return false;
  if (exact && std::max(A.words, B.words) > (size_t)kFlatExactMaxLimbs) return false;
  // the leaves read are those of the last variable; the others are read as
  // nodes of numbers
  t_variable* v = nullptr;
  for (const t_shape* s : {&A, &B})
    for (int i = 0; i < s->vars.n; ++i)
      if (!v || polynome_cmpvar(ctx, v, s->vars.v[i]) < 0) v = s->vars.v[i];
  if (!v) return false;
  // the leaves' variable under every node's, as the flat products read it
  for (const t_shape* s : {&A, &B})
    for (int i = 0; i < s->nodes.n; ++i)
      if (s->nodes.v[i] == v || polynome_cmpvar(ctx, s->nodes.v[i], v) >= 0) return false;
  const bool dense = (A.form >= 0 ? A.form : B.form) == 1;
  const t_polrreader reader(v);
  const t_polrleaves leaves(v, dense);
  coef xa = coef_zero(), xb = coef_zero(), r = coef_zero();
  bool done = false;
  try {
    if (A.vars.n > 1 || (A.vars.n == 1 && A.vars.v[0] != v)) xa = expanded(a, v, a.flag == BH_POLP);
    if (B.vars.n > 1 || (B.vars.n == 1 && B.vars.v[0] != v)) xb = expanded(b, v, b.flag == BH_POLP);
    const coef& x = zlk_iszero(xa) ? a : xa;
    const coef& y = zlk_iszero(xb) ? b : xb;
    done = exact ? zlk_polymul_flat_exact(ctx, &r, x, y, par, nullptr, &leaves, &reader, INT64_MAX, 0, cut)
                 : zlk_polymul_flat_dbl(ctx, &r, x, y, par, cut, &leaves, &reader);
    annulcoef(&xa);
    annulcoef(&xb);
    if (done && !zlk_errorflag()) normalise(r, dense);
  } catch (...) {
    // memory refused (error 436): nothing made is kept
    annulcoef(&xa);
    annulcoef(&xb);
    annulcoef(&r);
    throw;
  }
  if (!done) {
    if (!zlk_errorflag()) return false;
    // the statement fails with the error raised
    *out = coef_zero();
    return true;
  }
  if (zlk_errorflag()) annulcoef(&r);
  *out = r;
  ++g_zlk_polr_flatmul_count;
  return true;
}

void polr_flatmul_register() {
  g_zlk_numleaves_mul = polr_flatmul;
  g_zlk_numleaves_fold = polr_foldnumbers;
}
