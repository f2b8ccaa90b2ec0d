#include "blocks/cells/hcoef_modenum.h"
#include "blocks/core/cf.h"
#include <cmath>
#include <utility>
#include <vector>
#include "blocks/core/hadd.h"
#include "blocks/core/hcoef_elemkernels.h"
#include "blocks/core/hcoef_extract.h"
#include "blocks/core/hterme.h"
#include "coef/coefutil.h"
#include "coef/coefvtable_default.h"
#include "numbers/mp/mp.h"
#include "numbers/modes/modes.h"
#include "runtime/errors/errors.h"

void zlk_Hcoef_modenum_convertcopy_sametype(Hcoef const* src, Hcoef* dst, eBHTypeCoef, eBHTypeCoef) {
  dst->kind = src->kind;
  dst->data = HDALcallocC(src->count, src->kind);
  coef_kindrec(src->kind).Hcoef_copydata(dst, 0, src, 0, src->count);
}

namespace {

// The real and complex kinds of a mode (0 for the modular mode, whose kinds
// are handed out at start-up: its blocks take the generic path).
void modekinds(t_eModeNum m, eBHTypeCoef& real, eBHTypeCoef& cplx) {
  // exact blocks of the mode NUMRATMP are rationals, whatever kind its new numbers take
  real = coefkind_modeblocks(m);
  cplx = coefkind_complexof(real);
}

void refuse(int kind, t_eModeNum m) {
  zlk_runerror(ZLK_ERR_MODENUM_CONVERT, coef_kindword(kind),
               modenum_getname(m));
}

// Element by element through the numbers' own conversion: the block takes the
// kind of the sum of all its converted elements (a double among exact numbers
// makes the whole block double), each element widened to it.
bool convert_each(Hcoef const* src, Hcoef* dst, t_eModeNum m, int holder) {
  const int n = src->count;
  std::vector<coef> v((size_t)n, coef_zero());
  auto release = [&] {
    for (coef& c : v) annulcoef(&c);
  };
  int kind = 0;
  for (int i = 0; i < n; ++i) {
    const coef e = Hextract(src, i);
    if (zlk_iszero(e)) continue;
    if (!modenum_converts(e.flag, m)) return refuse(src->kind, m), release(), false;
    v[i] = modenum_convertcopy(m, e);
    const int k = (unsigned char)v[i].flag;
    if (k == 0 || k == kind) continue;
    if (kind == 0) {
      kind = k;
      continue;
    }
    auto join = coef_kindrec(kind).Hcoef_getaddtype[k];
    if (join == coefvtable_default_Hcoef_getmultype) return refuse(src->kind, m), release(), false;
    kind = join((eBHTypeCoef)kind, (eBHTypeCoef)k);
  }
  if (kind == 0) kind = src->kind;  // every element zero: zeros of its kind
  // residues have no block storage: the value is refused as a whole
  if (coef_kindrec(kind).memcalloc == coefvtable_default_memcalloc) {
    zlk_runerror(516, modenum_getname(m), coef_kindword(holder));
    return release(), false;
  }
  dst->kind = kind;
  dst->data = HDALcallocC(n, kind);
  for (int i = 0; i < n; ++i) {
    if (zlk_iszero(v[i])) continue;
    const int k = (unsigned char)v[i].flag;
    if (k == kind) {
      Haddbloccst(dst, i, &v[i]);
      continue;
    }
    auto widen = coef_kindrec(k).Hcoef_convert[kind];
    if (widen == coefvtable_default_Hcoef_convert) return refuse(src->kind, m), release(), false;
    Hcoef one = Hcoef_cree(1, k, 0);
    Haddbloccst(&one, 0, &v[i]);
    widen(&one, (eBHTypeCoef)kind);
    coef_kindrec(kind).Hcoef_copydata(dst, i, &one, 0, 1);
    Hcoef_free(&one);
  }
  release();
  return true;
}

}  // namespace

bool modenum_convertcopy_Hcoef(int n, Hcoef* dst, Hcoef const* src, t_eModeNum m, int holder) {
  eBHTypeCoef real, cplx;
  modekinds(m, real, cplx);
  for (int b = 0; b < n; ++b) {
    const Hcoef& s = src[b];
    Hcoef& d = dst[b];
    d = Hcoef{};
    if (s.kind == 0) continue;
    d.count = s.count;
    d.compact = s.compact;
    d.index = Hcompact_copy(s.count, s.compact, s.index);
    auto cell = coef_kindrec(s.kind).Hcoef_modenum_convertcopy[real];
    if (real != 0 && cell != coefvtable_default_Hcoef_modenum_convertcopy) {
      cell(&s, &d, real, cplx);
    } else if (!convert_each(&s, &d, m, holder)) {
      for (int i = 0; i <= b; ++i) Hcoef_free(&dst[i]);
      return false;
    }
  }
  return true;
}

// Machine rationals into GMP rationals exactly, a fallen-back element by the
// exact value of its double (never its bit pattern as a numerator). A
// non-finite double has no rational value: the block then becomes a double
// block, as a double among exact numbers makes it.
void rat_modenum_convertcopy_ratmpHcoef(Hcoef const* src, Hcoef* dst, eBHTypeCoef, eBHTypeCoef) {
  const int n = src->count;
  bool finite = true;
  for (int i = 0; i < n; ++i) {
    const ratovf& e = hcoef_elem<ratovf*>(src->data, i);
    finite = finite && (!ratovf_isdbl(e) || std::isfinite(ratovf_getdbl(e)));
  }
  if (!finite) {
    dst->kind = BH_DBL;
    dst->data = HDALcallocC(n, BH_DBL);
    for (int i = 0; i < n; ++i) hcoef_elem<double*>(dst->data, i) = ratovf2dbl(hcoef_elem<ratovf*>(src->data, i));
    return;
  }
  dst->kind = BH_RATMP;
  dst->data = HDALcallocC(n, BH_RATMP);
  for (int i = 0; i < n; ++i) {
    const ratovf& e = hcoef_elem<ratovf*>(src->data, i);
    __mpq_struct* d = hcoef_elem<__mpq_struct (*)[1]>(dst->data, i);
    if (ratovf_isdbl(e)) {
      mpq_set_d(d, ratovf_getdbl(e));
    } else {
      mpq_set_si(d, (long)e.num, (unsigned long)e.den);
      mpq_canonicalize(d);
    }
  }
}

void hcoef_modenum_numbercells(int a, int real) {
  auto& row = coef_kindrec(a).Hcoef_modenum_convertcopy;
  // a mode whose real kind is the block's own (a complex block's real partner):
  // the block stays as it is
  row[real] = zlk_Hcoef_modenum_convertcopy_sametype;
  switch (a) {
    case BH_RATMP:
      row[BH_DBL] = zlk_Hcoef_modenum_convertcopy_Hcoef<t_hcoef_elem<BH_RATMP>, double*, BH_DBL>;
      break;
    case BH_ZRATMP:
      row[BH_DBL] = zlk_Hcoef_modenum_convertcopy_Hcoef<t_zratmp*, complexe*, BH_ZDBL>;
      break;
    case BH_ZFPMP: row[BH_DBL] = zlk_Hcoef_modenum_convertcopy_cplx_Hcoef<t_hcoef_elem<BH_ZFPMP>, complexe*>; break;
    case BH_DBL: row[BH_RATMP] = zlk_Hcoef_modenum_convertcopy_Hcoef<double*, double*, BH_DBL>; break;
    case BH_RAT: row[BH_RATMP] = rat_modenum_convertcopy_ratmpHcoef; break;
    case BH_INTMP:
    case BH_ZINTMP: row[BH_RATMP] = zlk_Hcoef_modenum_convertcopy_sametype; break;
    default: break;
  }
}

namespace {

// A kind-5 or kind-6 value brought to mode M, its variables and the d'Alembert
// class bytes kept (both payloads begin with the variables, the series and
// their count); false (after error 692 or 516) leaves out untouched.
bool blocks_modenum(const coef& c, t_eModeNum m, coef* out) {
  const Hpoly& h = coef_hpoly(c);
  if (!h.serie) {
    *out = coef_zero();
    return true;
  }
  Hterme* s = Hterme_create(h.serie->degmin, h.serie->degmax);
  if (!modenum_convertcopy_Hcoef(h.serie->getlen(), s->tab, h.serie->tab, m, c.flag)) {
    hfree_terme(s);
    return false;
  }
  *out = c;
  Hpoly& r = coef_hpoly(*out);  // field by field: the class bytes lie past them
  r.var = Hvar_copy(h.var, h.nvar);
  r.serie = s;
  return true;
}

// A Fourier block brought to mode M over a copy of its box; false (after
// error 692 or 516) leaves out untouched.
bool fourier_modenum(const coef& c, t_eModeNum m, coef* out) {
  const fourcoef& f = coef_cf(c);
  fourcoef r = cf_cree(f.descr);
  Hcoef_free(r.block);
  if (!modenum_convertcopy_Hcoef(1, r.block, f.block, m, BH_FOURIER)) {
    cf_delete(r);
    return false;
  }
  *out = cf_value(r);
  return true;
}
// The cells of a kind whose values convert through CONV; the value is kept
// when some number cannot be converted.
typedef bool (*t_valuemodenum)(const coef& c, t_eModeNum m, coef* out);
template <t_valuemodenum CONV, t_eModeNum M>
coef convertmodenumcopy_by(coef c) {
  coef r = coef_zero();
  return CONV(c, M, &r) ? r : copycoef(c);
}
template <t_valuemodenum CONV, t_eModeNum M>
void convertmodenum_by(coef* c) {
  coef r = coef_zero();
  if (!CONV(*c, M, &r)) return;
  annulcoef(c);
  *c = r;
}
template <t_valuemodenum CONV, int... M>
void modecells(t_coef_vtable& r, std::integer_sequence<int, M...>) {
  ((r.convertmodenum[M] = convertmodenum_by<CONV, (t_eModeNum)M>,
    r.convertmodenumcopy[M] = convertmodenumcopy_by<CONV, (t_eModeNum)M>),
   ...);
}

}  // namespace

void blocks_modenum_cells(t_coef_vtable& r) { modecells<blocks_modenum>(r, std::make_integer_sequence<int, 8>{}); }
void fourier_modenum_cells(t_coef_vtable& r) { modecells<fourier_modenum>(r, std::make_integer_sequence<int, 8>{}); }
