// The gcd of two POLPFF values in several variables by evaluation and
// interpolation: the last variable v is set to points 0, 1, 2, ... of Z/pZ, the
// gcd of each pair of images is taken recursively in one variable fewer,
// images of too large a degree are dropped, and the gcd is rebuilt in v by
// Newton interpolation and checked by exact division. The series gcd reaches
// it in the modular numeric mode through the hook registered here.
#include "algebra/gcd/gcd_mgcd.h"
#include <algorithm>
#include <atomic>
#include <climits>
#include <functional>
#include <utility>
#include "algebra/gcd/gcd.h"
#include "algebra/gcd/gcd_mgcd_convert.h"
#include "algebra/gcd/gcd_mgcd_images.h"
#include "algebra/interpol/newtoninterpolpol.h"
#include "algebra/polintmod/polintmod_univ.h"
#include "coef/intmodcoef.h"
#include "numeric/arrays/arrays.h"
#include "parallel/zlk_parallel.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/values/values.h"
#include "series/recpoly/recpoly.h"
#include "series/subst/subst.h"

namespace {

// How a level ended: a gcd, or the points ran out (the prime has fewer values
// than the level needs), with the number of points it needed, or an
// operation failed with its own error already reported (needed 0).
struct t_mgcd_status {
  bool ok = true;
  int needed = 0;
};

template <class M>
bool constant_p(const t_idpolintmod<M>& a) {
  return a.getid_const()->getFlag() == IDF_CONSTANTE;
}

// The polynomial in v taking the values f[i] at the points (counter values
// xi[i], residues x[i]; pairwise distinct, in any order), by the Newton
// rebuild of the value facades in ctx, the values' modular scope. The values
// are consumed. Empty when the rebuild failed (its error is reported).
template <class M>
t_idpolintmod<M> rebuild_in_v(t_cctx* ctx, std::vector<t_idpolintmod<M> >& f, const std::vector<uint64_t>& xi,
                              const std::vector<typename M::t_integer>& x, t_variable* v, const M& modp) {
  typedef typename M::t_integer T;
  const int n = (int)f.size();
  t_basicvector<unsigned long long> ixi((unsigned long long)n);
  t_basicvector<zlk::t_idobjectrw> vx((unsigned long long)n), vf((unsigned long long)n);
  for (int l = 0; l < n; ++l) {
    ixi[l] = xi[(size_t)l];
    // the residue itself: a counter value past 2^31 has no int
    vx[l] = zlk::t_idobjectrw(ctx, new t_constante(nullptr, t_intmodcoef<T>::copy2coef(x[(size_t)l])));
    vf[l] = zlk::t_idobjectrw(ctx, f[(size_t)l].moveid());
  }
  zlk::t_idobjectrw r = rebuild_from_f_seq_rw(ctx, ixi, vx, vf, v, n);
  if (!r.getid()) return t_idpolintmod<M>();
  return t_idpolintmod<M>(static_cast<t_idcoef*>(r.moveid()), modp);
}

// Whether d divides a exactly.
template <class M>
bool divides(const t_idpolintmod<M>& d, const t_idpolintmod<M>& a) {
  t_idpolintmod<M> q, r;
  div_euclid(a, d, q, r);
  return !r.isempty() && r.zero_p();
}

template <class M>
t_mgcd_status mgcd_level(t_cctx* ctx, const t_idpolintmod<M>& A, const t_idpolintmod<M>& B, const t_mgcd_vars& V,
                         t_idpolintmod<M>& G);

// One evaluation point of a level: the scaled gcd of the images, its degree
// and its point, or a status that ends the level.
template <class M>
struct t_mgcd_slot {
  t_idpolintmod<M> image;
  typename M::t_integer point = 0;  // the residue
  uint64_t index = 0;               // the counter value it was made from
  int degree = 0;
  t_mgcd_status status;
};

template <class M>
struct t_mgcd_levelwork {
  const t_idpolintmod<M>& pA;
  const t_idpolintmod<M>& pB;
  const t_idpolintmod<M>& gamma;
  const t_mgcd_vars& W;
  t_variable* v;
  std::vector<t_mgcd_slot<M> >& slots;
  std::atomic<uint32_t>& counter;
  int needed;

  bool operator()(int s, t_cctx* c) const {
    typedef typename M::t_integer T;
    const M& modp = pA.getmodp();
    t_mgcd_slot<M>& slot = slots[(size_t)s];
    slot.status = t_mgcd_status{};
    T b;
    uint32_t k;
    t_idpolintmod<M> ga;
    for (;;) {
      k = counter.fetch_add(1, std::memory_order_seq_cst);
      if ((uint64_t)k >= (uint64_t)modp.getN()) {
        slot.status = t_mgcd_status{false, needed};
        return true;
      }
      b = modp.from_ext((T)k);
      ga = coef_num(gamma, v, b);
      if (!ga.zero_p()) break;
    }
    t_idpolintmod<M> As = coef_num(pA, v, b), Bs = coef_num(pB, v, b);
    t_idpolintmod<M> g;
    slot.status = mgcd_level(c, As, Bs, W, g);
    if (!slot.status.ok) return true;
    slot.degree = coef_leading_totaldegree(g);
    g.div_by_leading_coefnum();
    g *= std::move(ga);
    slot.image = std::move(g);
    slot.point = b;
    slot.index = k;
    return true;
  }
};

template <class M>
t_mgcd_status mgcd_level(t_cctx* ctx, const t_idpolintmod<M>& A, const t_idpolintmod<M>& B, const t_mgcd_vars& V,
                         t_idpolintmod<M>& G) {
  typedef typename M::t_integer T;
  const M& modp = A.getmodp();
  if (A.zero_p() || B.zero_p()) {
    G = A.zero_p() ? B : A;
    return {};
  }
  if (constant_p(A) || constant_p(B)) {
    G = t_idpolintmod<M>(1, modp);
    return {};
  }
  if (V.size() <= 1) {
    G = gcd(A, B);
    return {};
  }
  t_variable* v = V.back();
  const t_mgcd_vars W(V.begin(), V.end() - 1);
  t_idpolintmod<M> pA, cA, pB, cB;
  primitive_cont_over_poly(A, pA, cA, W, v);
  primitive_cont_over_poly(B, pB, cB, W, v);
  const t_idpolintmod<M> gc = gcd(cA, cB);
  const t_idpolintmod<M> gamma = gcd(coef_leading(pA, W), coef_leading(pB, W));
  const int n = std::min(puismax(pA, v), puismax(pB, v)) + puismax(gamma, v) + 1;
  std::vector<t_mgcd_slot<M> > slots((size_t)n);
  std::vector<t_idpolintmod<M> > values;
  std::vector<uint64_t> indices;
  std::vector<T> points;
  std::atomic<uint32_t> counter{0};
  int i = 0, dmin = INT_MAX;
  t_mgcd_levelwork<M> work{pA, pB, gamma, W, v, slots, counter, n};
  for (;;) {
    while (i < n) {
      parallel_loop_for_fast3(*ctx, i, n - 1, work);
      for (int j = i; j < n; ++j)
        if (!slots[(size_t)j].status.ok) return slots[(size_t)j].status;
      mgcd_accept_images(slots, i, dmin);
    }
    values.clear();
    indices.clear();
    points.clear();
    for (int j = 0; j < n; ++j) {
      values.push_back(std::move(slots[(size_t)j].image));
      indices.push_back(slots[(size_t)j].index);
      points.push_back(slots[(size_t)j].point);
    }
    t_idpolintmod<M> H = rebuild_in_v<M>(ctx, values, indices, points, v, modp);
    if (H.isempty()) return t_mgcd_status{false, 0};
    t_idpolintmod<M> prim, cont;
    primitive_cont_over_poly(H, prim, cont, W, v);
    if (divides(prim, pA) && divides(prim, pB)) {
      G = gc * prim;
      return {};
    }
    // every point was unlucky alike: draw further ones
    i = 0;
  }
}

// A parallel loop over first ... last on the calling thread's context.
void parallel_indices(int first, int last, const std::function<void(int)>& body) {
  parallel_loop_for_fast3(*t_cctx::getLocalCctx(), first, last, [&body](int i, t_cctx*) {
    body(i);
    return true;
  });
}

// The dense form for 32-bit residues and dense recursive series: the gcd
// checked by exact division of both operands on the dense form, converted
// back and made monic. The dense levels
// judge their images by degree alone, which a level with a single point
// cannot do: when the check fails the values' form, which checks every
// level, gives the gcd. Null when the dense form leaves it to that form.
t_idcommon* gcd_series_dense(t_cctx* ctx, const t_idpolintmod32& A, const t_idpolintmod32& B, const t_mgcd_vars& V,
                             bool& done) {
  const t_modscalar1<unsigned int> modp = A.getmodp();
  t_tabvar* tv = gcd_mgcd_tabvar(V);
  const simodp::t_mfdpolymodp a = polrcoef_convert_to_mfdpolymodp(A.getid_const()->getcoef(), *tv, modp);
  const simodp::t_mfdpolymodp b = polrcoef_convert_to_mfdpolymodp(B.getid_const()->getcoef(), *tv, modp);
  uint32_t next = 0;
  simodp::t_mfdpolymodp G;
  int needed = 0;
  t_idcommon* r = nullptr;
  done = true;
  if (!mfdpolymodp_gcd_mgcd2_pgcd(a, b, next, G, needed)) {
    // a level refused for its work has said so
    if (!zlk_errorflag()) zlk_runerror(ctx, ZLK_ERR_MGCD_PRIMESMALL, (unsigned long long)modp.getN(), needed);
  } else {
    // both divisions at once, each spreading its updates over the workers
    bool exact[2] = {false, false};
    parallel_loop_for_fast3(*t_cctx::getLocalCctx(), 0, 1, [&](int i, t_cctx*) {
      simodp::t_mfdpolymodp q;
      exact[i] = simodp::mfdpolymodp_divexact(i == 0 ? a : b, G, q, parallel_indices);
      return true;
    });
    if (exact[0] && exact[1]) {
      t_idpolintmod32 g(zlk_idcoef_createid(ordoncoef(ctx, mfdpolymodp_convert_to_polrcoef(G, *tv))), modp);
      g.div_by_leading_coefnum();
      r = g.moveid();
    } else {
      done = false;
    }
  }
  tv->Vdelete();
  return r;
}

// The series gcd in the modular numeric mode, for series in several
// variables: the monic gcd over the variables of both, in the kernel's order.
template <class M>
t_idcommon* gcd_series_modp(t_cctx* ctx, const t_serie* a, const t_serie* b) {
  const M modp = ctx->cgetIntModInfo()->template getmodscalar<typename M::t_integer>();
  t_mgcd_vars V = gcd_mgcd_mergedvars(ctx, a, b);
  const t_idpolintmod<M> A(static_cast<t_idcoef*>(a->Vcopy()), modp);
  const t_idpolintmod<M> B(static_cast<t_idcoef*>(b->Vcopy()), modp);
  if constexpr (sizeof(typename M::t_integer) == 4)
    if (a->getcoef().flag == BH_POLP && b->getcoef().flag == BH_POLP) {
      bool done = false;
      t_idcommon* r = gcd_series_dense(ctx, A, B, V, done);
      if (done) return r;
    }
  t_idpolintmod<M> G = gcd_mgcd2_pgcd(ctx, A, B, V);
  if (G.isempty()) return nullptr;
  G.div_by_leading_coefnum();
  return G.moveid();
}

t_idcommon* gcd_series_modp_any(t_cctx* ctx, const t_serie* a, const t_serie* b) {
  switch (ctx->cgetIntModInfo()->gettypesize()) {
    case 1:
      return gcd_series_modp<t_modscalar1<unsigned char> >(ctx, a, b);
    case 2:
      return gcd_series_modp<t_modscalar1<unsigned short> >(ctx, a, b);
    case 4:
      return gcd_series_modp<t_modscalar1<unsigned int> >(ctx, a, b);
    default:
      zlk_runerror(ctx, ZLK_ERR_INTMOD_NOMODULUS);
      return nullptr;
  }
}

}  // namespace

template <class M>
t_idpolintmod<M> gcd_mgcd2_pgcd(t_cctx* ctx, const t_idpolintmod<M>& A, const t_idpolintmod<M>& B,
                                const t_mgcd_vars& V) {
  t_idpolintmod<M> G;
  const t_mgcd_status st = mgcd_level(ctx, A, B, V, G);
  if (st.ok) return G;
  if (st.needed == 0) return t_idpolintmod<M>();
  zlk_runerror(ctx, ZLK_ERR_MGCD_PRIMESMALL, (unsigned long long)A.getmodp().getN(), st.needed);
  return t_idpolintmod<M>();
}

void gcd_mgcd_register() { zlk_serie_setgcdmodp(gcd_series_modp_any); }

#define ZLK_MGCD(M) \
  template t_idpolintmod<M> gcd_mgcd2_pgcd(t_cctx*, const t_idpolintmod<M>&, const t_idpolintmod<M>&, const t_mgcd_vars&);
ZLK_MGCD(t_modscalar1<unsigned char>)
ZLK_MGCD(t_modscalar1<unsigned short>)
ZLK_MGCD(t_modscalar1<unsigned int>)
#undef ZLK_MGCD
