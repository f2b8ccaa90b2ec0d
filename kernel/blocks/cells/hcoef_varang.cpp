#include "blocks/cells/hcoef_varang.h"
#include <cmath>
#include "blocks/core/hadd.h"
#include "blocks/cells/hcoef_cplxkernels.h"
#include "blocks/core/hcoef_extract.h"
#include "blocks/core/hterme.h"
#include "coef/coefarithm.h"
#include "coef/coefcree.h"
#include "coef/coefkind.h"
#include "coef/coefutil.h"
#include "coef/coefvalue.h"
#include "coef/coefvtable_default.h"
#include "coef/division.h"
#include "numbers/modes/modes.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"

namespace {

// The numeric mode whose numbers are those of block kind k (doubles for a
// kind that is no number).
t_eModeNum family(int k) { return coefkind_mode(k); }

// c as a number of the family of kind k, owned by the caller; false when it
// has none.
bool tofamily(int k, const coef& c, coef* out) {
  *out = coef_zero();
  if (zlk_iszero(c)) return true;
  const t_eModeNum m = family(k);
  if (m == NUMRATMP && (c.flag == BH_DBL || c.flag == BH_ZDBL)) {
    // a finite double is a dyadic rational: taken exactly
    const complexe z = c.flag == BH_DBL ? complexe{coef2type<double>(c), 0.0} : coef2type<complexe>(c);
    if (!std::isfinite(z.re) || !std::isfinite(z.im)) return false;
    t_zratmp q;
    mpq_init(q.re);
    mpq_init(q.im);
    mpq_set_d(q.re, z.re);
    mpq_set_d(q.im, z.im);
    *out = copy2coef(&q);
    mpq_clear(q.re);
    mpq_clear(q.im);
    return true;
  }
  if (!modenum_converts(c.flag, m)) return false;
  *out = modenum_convertcopy(m, c);
  if (!zlk_errorflag()) return true;
  annulcoef(out);
  return false;
}

// Coefficient products of numbers: nothing to convert or truncate.
constexpr t_mulhow numbers{.convert = false, .truncate = false, .par = 0};

}  // namespace


t_hvarang::~t_hvarang() {
  annulcoef(&m_base);
  for (coef& m : m_mult) annulcoef(&m);
}

bool t_hvarang::init(int kind, const coef& base, int n, const int* pos, const coef* mult, const char* who) {
  m_kind = kind;
  m_pos = pos;
  bool ok = tofamily(kind, base, &m_base);
  for (int j = 0; ok && j < n; ++j) {
    m_mult.push_back(coef_zero());
    ok = tofamily(kind, mult[j], &m_mult.back());
  }
  if (!ok && !zlk_errorflag()) zlk_runerror(473, who);
  return ok;
}

coef t_hvarang::frequency(t_cctx* ctx, const int* e) const {
  coef w = copycoef(m_base);
  for (size_t j = 0; j < m_mult.size(); ++j) {
    if (e[j] == 0) continue;
    coef t = zlk_mulcoef(ctx, coef_kindzint(m_kind, 0, e[j]), 0, m_mult[j], 1, numbers);
    w = zlk_addcoef(ctx, w, 0, t, 0);
  }
  return w;
}

namespace {
// Stored element i of a block of element pointer type P set to 0.
template <class P>
void zero(Hcoef* b, int i) {
  hcoef_detail::zero(hcoef_elem<P>(b->data, i));
}
}  // namespace

template <int K, int KS, class C, class W>
void zlk_Hcoef_integ_varang_Hcoef(Hcoef* periodic, Hcoef* secular, coef* base, int numerator, int n, int* pos,
                                  coef* mult, t_homogtabexp_base const* tab, double threshold) {
  static const char who[] = "zlk_Hcoef_integ_varang_Hcoef";
  if (periodic->kind != K && !changtype_coef(periodic, K)) return;
  t_cctx* ctx = t_cctx::getLocalCctx();
  t_hvarang dep;
  if (!dep.init(K, *base, n, pos, mult, who)) return;
  const int count = (int)periodic->count;
  std::vector<bool> kept(count);
  coef num = coef_kindzint(K, numerator, 0);
  bool ok = true;
  for (int i = 0; ok && i < count; ++i) {
    coef f = dep.frequency<W>(ctx, tab, C::get(periodic, i));
    switch (hvarang_classify(f, threshold)) {
      case HVARANG_SECULAR:
        annulcoef(&f);
        kept[i] = true;
        zero<t_hcoef_elem<K>>(periodic, i);
        break;
      case HVARANG_UNBOUNDED:
        annulcoef(&f);
        zlk_runerror(714);
        ok = false;
        break;
      case HVARANG_DIVIDE: {
        coef q = division(ctx, num, 1, f, 0);
        coef v = zlk_mulcoef(ctx, Hextract(periodic, i), 1, q, 0, numbers);
        ok = !zlk_errorflag() && Hbloc_affectcoef(periodic, i, &v);
        break;
      }
    }
  }
  annulcoef(&num);
  if (!ok) return;
  for (int i = 0; i < count; ++i)
    if (!kept[i]) zero<t_hcoef_elem<KS>>(secular, i);
}

template <class C, class W>
void zlk_Hcoef_Hbcderdep_Hcoef(t_cctx* ctx, Hcoef* b, t_homogtabexp_base const* tab, coef base, char n, int* pos,
                               coef* mult) {
  static const char who[] = "zlk_Hcoef_Hbcderdep_Hcoef";
  if (b->kind == BH_ZERO) return;
  const int z = gc_BHCplx[b->kind];
  if (z && z != b->kind && !changtype_coef(b, z)) return;
  t_hvarang dep;
  if (!dep.init(b->kind, base, n, pos, mult, who)) return;
  for (int k = 0; k < (int)b->count; ++k) {
    coef w = dep.frequency<W>(ctx, tab, C::get(b, k));
    coef v = zlk_mulcoef(ctx, Hextract(b, k), 1, w, 0, numbers);
    if (zlk_errorflag() || !Hbloc_affectcoef(b, k, &v)) return;
  }
}

template <class C, class W>
void zlk_Hcoef_splitser_Hcoef(Hcoef* b, Hcoef* copy, t_homogtabexp_base const* tab, int n, int const* pos) {
  const auto clear_b = coef_kindrec(b->kind).Hcoef_affect0;
  const auto clear_copy = coef_kindrec(copy->kind).Hcoef_affect0;
  for (int i = 0; i < (int)b->count; ++i) {
    if (hvarang_depends<W>(tab, C::get(b, i), n, pos))
      clear_copy(copy, i);
    else
      clear_b(b, i);
  }
}

namespace {

template <class C, class W, class Cells>
auto& cell(Cells& cells) {
  return cells[C::code][W::s_get_size_storage()];
}

// Record of periodic kind R, secular kind KS, kernel kind K.
template <int R, int K, int KS>
void integ(t_coef_vtable& r) {
  auto& row = r.Hcoef_integ_varang[KS];
  hcoef_forcells([&]<class C, class W>() { cell<C, W>(row) = zlk_Hcoef_integ_varang_Hcoef<K, KS, C, W>; });
}
// Complex kind KZ with real partner KR: both secular kinds.
template <int KZ, int KR>
void integ_cplx() {
  t_coef_vtable& r = coef_kindrec(KZ);
  integ<KZ, KZ, KZ>(r);
  integ<KZ, KZ, KR>(r);
}

template <class C, class W>
void derdep_split(t_coef_vtable& r) {
  cell<C, W>(r.Hcoef_Hbcderdep) = zlk_Hcoef_Hbcderdep_Hcoef<C, W>;
  cell<C, W>(r.Hcoef_Hsplitser) = zlk_Hcoef_splitser_Hcoef<C, W>;
}

template <class P>
void affect0(Hcoef* b, int i) {
  zero<P>(b, i);
}

// A complex machine rational element from the numbers of its family; an
// overflowed product comes as a complex double and is kept in that form.
int zrat_affectcoef(Hcoef* b, int pos, coef* c) {
  zratovf& e = hcoef_elem<zratovf*>(b->data, pos);
  switch (c->flag) {
    case BH_RAT: {
      const rationnel& x = coef2type<rationnel>(*c);
      e = zratovf{{x.num, x.den}, {0, 1}};
      break;
    }
    case BH_ZRAT: {
      const zrat& z = *coef2type<zrat*>(*c);
      e = zratovf{{z.re.num, z.re.den}, {z.im.num, z.im.den}};
      break;
    }
    case BH_DBL: zratovf_setzdbl(e, complexe{coef2type<double>(*c), 0.0}); break;
    case BH_ZDBL: zratovf_setzdbl(e, coef2type<complexe>(*c)); break;
    default: hcoef_detail::zero(e);
  }
  annulcoef(c);
  return 0;
}

// Assignments into blocks of kind K of the numbers its own family gives:
// frequencies, quotients and products of these kernels. Cells another
// registration filled stay.
template <int K, int... V>
void affectcells(t_coef_vtable& r) {
  auto fill = [&]<int X>() {
    if (r.Hcoef_affectcoef[X] == coefvtable_default_Hcoef_affectcoef)
      r.Hcoef_affectcoef[X] = zlk_Hcoef_affectcoef_Hcoef<t_hcoef_elem<K>, t_hcoef_cst<X>>;
  };
  (fill.template operator()<V>(), ...);
  if (r.Hcoef_affectcoef[BH_ZERO] == coefvtable_default_Hcoef_affectcoef)
    r.Hcoef_affectcoef[BH_ZERO] = zlk_Hcoef_affectcoef_zeroHcoef<t_hcoef_elem<K>>;
}

}  // namespace

void hcoef_varang_zerocells(t_coef_vtable& z) {
  hcoef_forcells([&]<class C, class W>() { cell<C, W>(z.Hcoef_Hbcderdep) = zlk_Hcoef_Hbcderdep_Hcoef<C, W>; });
}

void hcoef_varang_numbercells(int a) {
  t_coef_vtable& r = coef_kindrec(a);
  if (!hcoef_forkind(a, [&]<class P>() {
        // the kinds with their own keep it
        if (r.Hcoef_affect0 == coefvtable_default_Hcoef_affect0) r.Hcoef_affect0 = affect0<P>;
      }))
    return;
  hcoef_forcells([&]<class C, class W>() { derdep_split<C, W>(r); });
  // a complex kind integrates in itself, from its own or its real kind's
  // secular blocks; a Gaussian-integer copy as complex GMP rationals (below)
  auto own = [&]<int Z, int R>() {
    if constexpr (Z != BH_ZINTMP)
      if (a == Z) integ_cplx<Z, R>();
  };
#define X(Z, R, ELEMENT, VALUE) own.template operator()<Z, R>();
  ZLK_COEF_COMPLEXNUMBERS(X)
#undef X
  switch (a) {
    case BH_ZRAT:
      // an overflowing machine rational falls back to a complex double
      for (int x : {BH_ZERO, BH_RAT, BH_ZRAT, BH_DBL, BH_ZDBL})
        if (r.Hcoef_affectcoef[x] == coefvtable_default_Hcoef_affectcoef) r.Hcoef_affectcoef[x] = zrat_affectcoef;
      break;
    // a complex interval kind takes its own numbers and its real partner's
#define X(K, R, Z, ELEMENT, VALUE) \
  case K:                          \
    if constexpr (K == Z) affectcells<Z, R, Z>(r); \
    break;
      ZLK_COEF_INTERVALNUMBERS(X)
#undef X
    case BH_ZRATMP:
      affectcells<BH_ZRATMP, BH_RATMP, BH_ZRATMP, BH_INTMP, BH_ZINTMP>(r);
      break;
    // a Gaussian-integer copy integrates as complex GMP rationals
    case BH_ZINTMP:
      integ<BH_ZINTMP, BH_ZRATMP, BH_ZINTMP>(r);
      integ<BH_ZINTMP, BH_ZRATMP, BH_INTMP>(r);
      affectcells<BH_ZINTMP, BH_INTMP, BH_ZINTMP>(r);
      break;
    default: break;
  }
}
