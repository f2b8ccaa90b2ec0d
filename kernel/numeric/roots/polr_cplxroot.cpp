// The complex-roots driver: the root finder on the stored cells of p (that
// is on x^-dmin p), then the three answer arrays.
#include <cmath>
#include <vector>
#include "coef/coefcree.h"
#include "coef/coefnum_valueops.h"
#include "coef/coefvalue.h"
#include "numbers/mpfr/mpfr.h"
#include "numbers/common/common.h"
#include "numeric/roots/polr_rootdrivers.h"
#include "numeric/roots/polr_roots.h"
#include "numeric/roots/polzeros.h"
#include "numeric/arrays/tableau.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"


namespace {

// The numbers of one precision: eps, big, small, and the root finder's call.
struct t_dblside {
  // E is the cell type the work vectors hold and R the one the finder's real arrays are made of;
  // for doubles they coincide, so at() hands the pointer over unchanged.
  typedef double R;
  typedef double E;
  // Half of DBL_EPSILON, the largest relative error of one operation rounded to nearest; big and
  // small become DBL_MAX and DBL_MIN, the smallest normal double.
  double eps = std::ldexp(1.0, -53), big, small;
  t_dblside() {
    getvalmax(big);
    getvalmin(small);
  }
  static void init(double& x) { x = 0; }
  static void release(double&) {}
  static double* at(double* x) { return x; }
  static coef tocoef(const double& x) { return doublcoef(x); }
};
// The multiprecision counterpart, whose numbers own memory. A std::vector cannot hold arrays, so E
// is the bare struct while R is the one-element array that POLZEROS takes.
struct t_mpside {
  typedef __mpfr_struct R[1];
  typedef __mpfr_struct E;
  mpfr_t eps, big, small;
  t_mpside() {
    // the bounds made so far go when memory is refused (error 436)
    int made = 0;
    __mpfr_struct* all[] = {eps, big, small};
    try {
      for (__mpfr_struct* x : all) init(*x), ++made;
      getepsilon(eps);
      // Halved like the 2^-53 of the double side; dividing by a power of two loses no bits.
      mpfr_div_2ui(eps, eps, 1, MPFR_RNDN);
      getvalmax(big);
      getvalmin(small);
    } catch (...) {
      while (made > 0) mpfr_clear(all[--made]);
      throw;
    }
  }
  ~t_mpside() { mpfr_clears(eps, big, small, nullptr); }
  // The precision is that of the thread's local context, not of the ctx passed to the driver.
  static void init(__mpfr_struct& x) {
    mpfr_init2(&x, t_cctx::getLocalCctx()->getMpfrBitPrecision());
    mpfr_set_zero(&x, 1);
  }
  static void release(__mpfr_struct& x) { mpfr_clear(&x); }
  // A one-element array has the layout of its element, so the vector's contiguous cells can be
  // read as an array of R.
  static R* at(__mpfr_struct* x) { return reinterpret_cast<R*>(x); }
  static coef tocoef(const __mpfr_struct& x) { return copy2coef(&x); }
};

coef rootcoef(const complexe& z) { return copy2coef(z); }
coef rootcoef(const zquad& z) { return copy2coef(z); }
coef rootcoef(const __mpc_struct (&z)[1]) { return copy2coef(static_cast<const __mpc_struct*>(z)); }

template <class S, class P>
int cplxroots(t_cctx* ctx, const P& p, int limit, t_idcommon*& roots, t_idcommon*& bounds, t_idcommon*& flags) {
  typedef typename S::E E;
  roots = bounds = flags = nullptr;
  if (limit <= 0) limit = 30;
  S side;
  // The finder sees only the span between the lowest and highest degree: with degrees 2..5, n is
  // 3, zeros is 2 and m is 5. A negative lowest degree adds no root 0.
  const int n = p.getdegreemax() - p.getdegreemin();
  // One entry more than n keeps data() usable when n is 0. The multiprecision cells own nothing
  // until S::init runs on them.
  std::vector<E> radius((size_t)n + 1), w1((size_t)n + 1), w2((size_t)n + 1);
  std::vector<int> err((size_t)n + 1, 0);
  P z;
  z.setempty();
  // the numbers made live so far, the roots and the arrays begun go with a
  // refusal (error 436)
  size_t live = 0;
  // Walks the vectors in the order they were initialised and stops clearing at live: with n = 3
  // and live = 6, the four cells of radius and the first two of w1 go.
  auto release = [&] {
    size_t k = 0;
    for (std::vector<E>* v : {&radius, &w1, &w2})
      for (E& x : *v)
        if (k++ < live) S::release(x);
    z.clear();
  };
  const int zeros = p.getdegreemin() > 0 ? p.getdegreemin() : 0;
  const int m = n + zeros;
  try {
    for (std::vector<E>* v : {&radius, &w1, &w2})
      for (E& x : *v) S::init(x), ++live;
    z.init_setNaN(nullptr, 0, n - 1);
    int iter = 0;
    // A monomial has no other root than 0, so the finder is skipped and only the zeros are listed.
    if (n > 0)
      POLZEROS(ctx, n, p.getarray(), side.eps, side.big, side.small, limit, z.getarray(), S::at(radius.data()),
               err.data(), iter, S::at(w1.data()), S::at(w2.data()));
    // A root 0 counts as often as its multiplicity, as the other roots do.
    if (!zlk_errorflag()) {
      t_detidcommon h0(creeinit_tab(m), true), h1(creeinit_tab(m), true), h2(creeinit_tab(m), true);
      t_tableau* t[3] = {static_cast<t_tableau*>(h0.getIdc()), static_cast<t_tableau*>(h1.getIdc()),
                         static_cast<t_tableau*>(h2.getIdc())};
      if (t[0] && t[1] && t[2]) {
        list_elt_tab* e[3] = {t[0]->getelts(), t[1]->getelts(), t[2]->getelts()};
        // Each array has its own cursor; every root must put exactly once into all three, or the
        // columns no longer match.
        auto put = [&](int k, coef c) {
          init_elt_tab_coef(t[k], c, e[k]);
          e[k] = e[k]->next;
        };
        for (int j = 0; j < zeros; ++j)
          for (int k = 0; k < 3; ++k) put(k, coef_zero());
        for (int i = 0; i < n; ++i) {
          put(0, rootcoef(*z.getcoef(i)));
          put(1, S::tocoef(radius[(size_t)i]));
          // Whatever non-zero code the finder left becomes 1.
          put(2, err[(size_t)i] ? coef_creenum_init0(1) : coef_zero());
        }
      }
      // Ownership passes to the caller only after the filling, so an exception before this leaves
      // the outputs null.
      roots = h0.moveIdc(), bounds = h1.moveIdc(), flags = h2.moveIdc();
    }
  } catch (...) {
    release();
    throw;
  }
  release();
  return zlk_errorflag() ? 0 : m;
}

}  // namespace

int polrd_cplxroot_num(t_cctx* ctx, const t_polrdzdbl& p, int limit, t_idcommon*& r, t_idcommon*& b,
                       t_idcommon*& f) {
  return cplxroots<t_dblside>(ctx, p, limit, r, b, f);
}
int polrd_cplxroot_num(t_cctx* ctx, const t_polrdzfpmp& p, int limit, t_idcommon*& r, t_idcommon*& b,
                       t_idcommon*& f) {
  return cplxroots<t_mpside>(ctx, p, limit, r, b, f);
}
// The quad finder takes its bounds and radii as doubles, hence the double side.
int polrd_cplxroot_num(t_cctx* ctx, const t_polrdzquad& p, int limit, t_idcommon*& r, t_idcommon*& b,
                       t_idcommon*& f) {
  return cplxroots<t_dblside>(ctx, p, limit, r, b, f);
}

// The option flag has no meaning for complex roots: warning 43.
namespace {
template <class P>
int withflag(t_cctx* ctx, const P& p, bool option, int limit, t_idcommon*& r, t_idcommon*& b, t_idcommon*& f) {
  // The warning does not stop the computation. The call below has one argument fewer, so it picks
  // the overload without the flag and cannot recurse.
  if (option) zlk_runwarning(ctx, 43);
  return polrd_cplxroot_num(ctx, p, limit, r, b, f);
}
}  // namespace
// The table entries in polr_roots.cpp arrive here, with their realonly as option.
int polrd_cplxroot_num(t_cctx* ctx, const t_polrdzdbl& p, bool option, int limit, t_idcommon*& r, t_idcommon*& b,
                       t_idcommon*& f) {
  return withflag(ctx, p, option, limit, r, b, f);
}
int polrd_cplxroot_num(t_cctx* ctx, const t_polrdzfpmp& p, bool option, int limit, t_idcommon*& r, t_idcommon*& b,
                       t_idcommon*& f) {
  return withflag(ctx, p, option, limit, r, b, f);
}
int polrd_cplxroot_num(t_cctx* ctx, const t_polrdzquad& p, bool option, int limit, t_idcommon*& r, t_idcommon*& b,
                       t_idcommon*& f) {
  return withflag(ctx, p, option, limit, r, b, f);
}
