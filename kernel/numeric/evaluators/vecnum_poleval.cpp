// The fast evaluator's kernels. A node of level k runs Horner over its cells:
// sparse, r = (r + s[c]) * P[c] for every cell, P[c] the power of the gap
// bound to it; dense, the coordinate itself between cells and the power of
// the lowest degree after the end cell. Levels run from the last to the
// first, so every inner value is ready before an outer node reads it.
#include "numeric/evaluators/vecnum_poleval.h"
#include <algorithm>
#include <climits>
#include <cmath>
#include <type_traits>
#include "numeric/vectors/vecnum_vtable.h"
#include "numbers/mp/mp.h"
#include "numbers/complex/complex.h"
#include "numeric/vectors/vecnumdbl.h"
#include "numeric/vectors/vecnummp.h"
#include "numeric/vectors/vecnumzq.h"
#include "runtime/errors/errors.h"

namespace {

// ---- the element operations of every kind the kernels run on; the
// multiprecision and exact elements own their limbs, so the kernels copy them
// by value and keep their temporaries in scratch elements ----
template <class T>
inline void setzero(T& r) {
  vnelt::setint(r, 0);
}
template <class T>
inline void e_add(T& r, const T& a, const T& b) {
  if constexpr (std::is_same_v<T, __mpz_struct>) mpz_add(&r, &a, &b);
  else if constexpr (std::is_same_v<T, __mpq_struct>) mpq_add(&r, &a, &b);
  else vnelt::add(r, a, b);
}
template <class T>
inline void e_mul(T& r, const T& a, const T& b) {
  if constexpr (std::is_same_v<T, __mpz_struct>) mpz_mul(&r, &a, &b);
  else if constexpr (std::is_same_v<T, __mpq_struct>) mpq_mul(&r, &a, &b);
  else vnelt::mul(r, a, b);
}
// x^n. The integer kinds are the work vectors of exact recipes that decline
// negative powers: one reaching them is refused (473), as is an exact zero to
// a negative power (302).
template <class T>
inline void e_pow(T& r, const T& x, int n) {
  if constexpr (std::is_same_v<T, __mpfr_struct> || std::is_same_v<T, __mpc_struct> ||
                std::is_same_v<T, __mpq_struct>) {
    pow_si(&r, &x, n);
  } else if constexpr (std::is_same_v<T, __mpz_struct> || std::is_same_v<T, t_zintmp>) {
    if (n < 0) return zlk_runerror(473, "vecnum_poleval_evalsingle (integer vectors)");
    if constexpr (std::is_same_v<T, __mpz_struct>) {
      mpz_pow_ui(&r, &x, (unsigned)n);
    } else {
      vnelt::assign(r, x);
      zlk_pow_ui(r, (unsigned)n);
    }
  } else if constexpr (std::is_same_v<T, t_zratmp>) {
    zlk_pow_si(r, x, n);
  } else {
    pow_si(r, x, n);
  }
}

// The power entries of level k (every level when k < 0) from the value x.
template <class V>
void refresh_powers(t_polevalsingle& e, const typename V::datatype& x, int k) {
  V& pv = e.getpuissval<V>();
  const int* pres = e.getpuisspres().getdata();
  const int* pvar = e.getpuissvar().getdata();
  const uint64_t n = e.getpuisspres().getsize();
  for (uint64_t i = 0; i < n; ++i)
    if (pvar[i] == k) e_pow(pv.get(i), x, pres[i]);
}

// One Horner step of a node at cell c: sparse, the power bound to the cell;
// dense, the coordinate itself.
template <class T, bool DENSE>
inline void hornerstep(T& r, const T* s, const T* pw, const int* loc, int32_t c, const T& x) {
  e_add(r, r, s[c]);
  if constexpr (DENSE) e_mul(r, r, x);
  else e_mul(r, r, pw[loc[c]]);
}
// The node's value into its result cell; a dense node ends with its end cell
// and the power of its lowest degree.
template <class T, bool DENSE>
inline void hornerend(T& r, T* s, const T* pw, const int* loc, const t_polevalnode& nd) {
  if constexpr (DENSE) {
    e_add(r, r, s[nd.end()]);
    e_mul(r, r, pw[loc[nd.end()]]);
  }
  vnelt::assign(s[nd.result()], r);
}

// The nodes first..last of one level at the coordinate x. The nodes of a level
// are independent, so four run side by side: each step waits on the one
// before it in its own node only.
template <class T, bool DENSE>
void runnodes(t_polevalsingle& e, uint64_t first, uint64_t last, T* s, const T* pw, const int* loc, const T& x) {
  constexpr int W = 4;
  // the steps of a node: every cell (sparse), every cell but the end (dense)
  auto stop = [](const t_polevalnode& nd) { return DENSE ? nd.end() : nd.end() + 1; };
  uint64_t i = first;
  for (; i + W <= last + 1; i += W) {
    const t_polevalnode* nd[W];
    vnelt::scratch<T> r[W];
    int32_t common = INT32_MAX;
    for (int w = 0; w < W; ++w) {
      nd[w] = &e.getnode(i + (uint64_t)w);
      setzero(r[w].v);
      common = std::min(common, stop(*nd[w]) - nd[w]->begin());
    }
    for (int32_t j = 0; j < common; ++j)
      for (int w = 0; w < W; ++w) hornerstep<T, DENSE>(r[w].v, s, pw, loc, nd[w]->begin() + j, x);
    for (int w = 0; w < W; ++w) {
      for (int32_t c = nd[w]->begin() + common; c < stop(*nd[w]); ++c)
        hornerstep<T, DENSE>(r[w].v, s, pw, loc, c, x);
      hornerend<T, DENSE>(r[w].v, s, pw, loc, *nd[w]);
    }
  }
  for (; i <= last; ++i) {
    const t_polevalnode& nd = e.getnode(i);
    vnelt::scratch<T> r;
    for (int32_t c = nd.begin(); c < stop(nd); ++c) hornerstep<T, DENSE>(r.v, s, pw, loc, c, x);
    hornerend<T, DENSE>(r.v, s, pw, loc, nd);
  }
}

// The nodes of level k (0-based) at the coordinate x.
template <class V>
void levelpass(t_polevalsingle& e, int k, const typename V::datatype& x) {
  typedef typename V::datatype T;
  T* s = e.getstack<V>().getdata();
  const T* pw = e.getpuissval<V>().getdata();
  const int* loc = e.getpuissloc().getdata();
  const uint64_t first = e.getnodes_begin(k + 1), last = e.getnodes_end(k + 1);
  if (e.isdense()) runnodes<T, true>(e, first, last, s, pw, loc, x);
  else runnodes<T, false>(e, first, last, s, pw, loc, x);
}

}  // namespace

template <class V>
bool vecnum_poleval_evalsingle(t_cctx*, t_polevalsingle* e, const t_vecnum* point) {
  const V& pt = *static_cast<const V*>(point);
  V& pv = e->getpuissval<V>();
  const int* pres = e->getpuisspres().getdata();
  const int* pvar = e->getpuissvar().getdata();
  const uint64_t np = e->getpuisspres().getsize();
  for (uint64_t i = 0; i < np; ++i) e_pow(pv.get(i), pt.get((uint64_t)pvar[i]), pres[i]);
  if (e->getnbnodes() == 0) return true;
  for (int l = e->getnbvar(); l >= 1; --l)
    if (e->gethavenodes(l)) levelpass<V>(*e, l - 1, pt.get((uint64_t)(l - 1)));
  return true;
}

namespace {

// The grid walk at 1-based level l: the last level outermost, one stored value
// per point at level 1; with a mask only the selected points of level 1 are
// evaluated and stored.
template <class V, bool MASKED>
void gridrec(t_polevalsingle& e, const t_vectorptr<t_vecnum*>& grid, const t_basicvector<bool>* mask, int l, V& result,
             uint64_t& count) {
  const V& g = *static_cast<const V*>(grid[(uint64_t)(l - 1)]);
  const uint32_t n = g.getSize();
  const bool nodes = e.getnbnodes() != 0;
  const bool have = nodes && e.gethavenodes(l);
  V& st = e.getstack<V>();
  for (uint32_t i = 0; i < n; ++i) {
    if (l == 1 && MASKED && !(*mask)[count]) {
      ++count;
      continue;
    }
    refresh_powers<V>(e, g.get(i), l - 1);
    if (have) levelpass<V>(e, l - 1, g.get(i));
    if (l > 1) {
      gridrec<V, MASKED>(e, grid, mask, l - 1, result, count);
    } else {
      // the value of the whole series: the result cell of level 0's first
      // node, or cell 0 when the series has no node at level 0
      const uint64_t root = have ? (uint64_t)e.getnode(e.getnodes_begin(1)).result() : 0;
      vnelt::assign(result.get(count), st.get(root));
      ++count;
    }
  }
}

template <class V, bool MASKED>
bool evalgrid(t_polevalsingle* e, const t_vectorptr<t_vecnum*>& grid, const t_basicvector<bool>* mask,
              t_vecnum* result, const char* name) {
  const int n = e->getnbvar();
  uint64_t points = 1;
  for (int k = 0; k < n; ++k) points *= static_cast<const V*>(grid[(uint64_t)k])->getSize();
  // checked before anything is written: the walk stores one value per point
  if (n < 1 || grid.getsize() < (uint64_t)n || points != result->getSize() ||
      (MASKED && mask->getsize() < points))
    zlk_iceerror(1113, name, (int)points, (int)result->getSize());
  uint64_t count = 0;
  gridrec<V, MASKED>(*e, grid, mask, n, *static_cast<V*>(result), count);
  return true;
}

}  // namespace

template <class V>
bool vecnum_poleval_evalgriddense(t_cctx*, t_polevalsingle* e, const t_vectorptr<t_vecnum*>& grid,
                                  t_vecnum* result) {
  return evalgrid<V, false>(e, grid, nullptr, result, "vecnum_poleval_evalgriddense");
}
template <class V>
bool vecnum_poleval_evalgridsparse(t_cctx*, t_polevalsingle* e, const t_vectorptr<t_vecnum*>& grid,
                                   const t_basicvector<bool>& mask, t_vecnum* result) {
  return evalgrid<V, true>(e, grid, &mask, result, "vecnum_poleval_evalgridsparse");
}

namespace {

t_vecnum* hook_create(short kind, uint32_t n) {
  if (!zlk_vecnum_cancreate(kind)) {
    zlk_runerror(473, "t_polevalsingle::allocatestack");
    return nullptr;
  }
  return g_zlk_vecnum_vtable[kind].new_vecnum(nullptr, n);
}
void hook_release(t_vecnum* v) { v->Vdelete(); }
coef hook_getcoef(const t_vecnum* v, uint64_t i) { return zlk_vecnum_data2coef(v, i); }
bool hook_evalsingle(t_cctx* ctx, t_polevalsingle* e, const t_vecnum* point) {
  return g_zlk_vecnum_vtable[e->getvstack().getFlag()].poleval_evalsingle(ctx, e, point);
}
short hook_kind(const t_vecnum* v) { return v->getFlag(); }

template <class V>
void install(short flag) {
  t_vecnum_vtable& r = g_zlk_vecnum_vtable[flag];
  r.poleval_evalsingle = vecnum_poleval_evalsingle<V>;
  r.poleval_evalgrid = vecnum_poleval_evalgriddense<V>;
  r.poleval_evalgridsparse = vecnum_poleval_evalgridsparse<V>;
}

}  // namespace

void vecnum_poleval_register() {
  install<t_vecnumdbl>(IDF_VECDBL);
  install<t_vecnumzdbl>(IDF_VECZDBL);
  install<t_vecnumquad>(IDF_VECQUAD);
  install<t_vecnumzquad>(IDF_VECZQUAD);
  install<t_vecnumfpmp>(IDF_VECFPMP);
  install<t_vecnumzfpmp>(IDF_VECZFPMP);
  zlk_poleval_register_vecnum({hook_create, hook_release, zlk_vecnum_coef2data, hook_getcoef, hook_evalsingle,
                               hook_kind});
}

void vecnum_poleval_register_exact() {
  install<t_vecnumintmp>(t_vecnumintmp::getregisteredflag());
  install<t_vecnumzintmp>(t_vecnumzintmp::getregisteredflag());
  install<t_vecnumratmp>(t_vecnumratmp::getregisteredflag());
  install<t_vecnumzratmp>(t_vecnumzratmp::getregisteredflag());
}
