#include "blocks/forms/hcoef_records.h"
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include "blocks/core/cf.h"
#include "blocks/fourier/cfop.h"
#include "blocks/core/homoginfo.h"
#include "blocks/core/hdal_state.h"
#include "blocks/core/hterme.h"
#include "coef/coef_reptypes.h"
#include "coef/coefvtable_default.h"
#include "numbers/mpfr/mpfr.h"
#include "numbers/mp/mp.h"
#include "numbers/complex/complex.h"
#include "runtime/objects/objects.h"
#include "runtime/system/system.h"

namespace {

template <class T>
bool put(FILE* f, const T& v) {
  return fwrite(&v, sizeof v, 1, f) == 1;
}
template <class T>
bool get(FILE* f, T& v) {
  return fread(&v, sizeof v, 1, f) == 1;
}
// n items of `size` bytes can still be in the file (an unknown length lets
// through what fits in memory anyway).
bool fits(FILE* f, unsigned long long n, unsigned long long size) {
  const long long left = zlk_file_remaining(f);
  return left < 0 ? zlk_fitsinmemory(n * size) : n <= (unsigned long long)left / size;
}

// The kinds whose elements have a file form here: a number kind with its
// storage and element-array cells.
bool storable(int kind) {
  if (kind <= 0 || kind >= ZLK_COEF_NKIND) return false;
  const t_coef_vtable& r = coef_kindrec(kind);
  return r.memcalloc != coefvtable_default_memcalloc && r.Hcoef_loadHcoef_num != coefvtable_default_Hcoef_loadHcoef_num;
}
// The smallest size an element takes on file: raw elements their size, the
// multiprecision forms at least two bytes (an MPFR digit and its blank).
unsigned long long minsize(int kind) {
  unsigned long long m = g_BHSize[kind] > 0 ? (unsigned long long)g_BHSize[kind] : 1;
  hcoef_forkind(kind, [&]<class P>() {
    if constexpr (hcoef_elem_owns<std::remove_pointer_t<P>>) m = 2;
  });
  return m;
}

// Positions: strictly ascending below n, the sentinel n.
template <class T>
bool positions_valid(const void* index, int count, int n) {
  const T* p = static_cast<const T*>(index);
  for (int i = 0; i < count; ++i)
    if ((long long)p[i] >= n || (i && p[i] <= p[i - 1])) return false;
  return (long long)p[count] == n;
}

// Machine rationals read as raw memory: an exact form needs a positive
// denominator, the double form is marked by -1.
bool elements_valid(const Hcoef& b) {
  auto ok = [](const ratovf& x) { return x.den > 0 || x.den == -1; };
  if (b.kind == BH_RAT) {
    for (int i = 0; i < b.count; ++i)
      if (!ok(static_cast<const ratovf*>(b.data)[i])) return false;
  } else if (b.kind == BH_ZRAT) {
    for (int i = 0; i < b.count; ++i) {
      const zratovf& z = static_cast<const zratovf*>(b.data)[i];
      if (!zratovf_iszdbl(z) && (!ok(z.re) || !ok(z.im))) return false;
    }
  }
  return true;
}

}  // namespace

bool saveHcoef(FILE* f, Hcoef const* b) {
  // the header without its addresses and with its padding cleared
  Hcoef head;
  memset(&head, 0, sizeof head);
  head.count = b->count;
  head.kind = b->kind;
  head.compact = b->compact;
  if (!put(f, head)) return false;
  if (b->compact != eBHTypeCompact_NO) {
    const size_t w = b->compact == eBHTypeCompact_SHORTINDICE ? 2 : 4, n = (size_t)b->count + 1;
    if (fwrite(b->index, w, n, f) != n) return false;
  }
  if (b->count == 0) return true;
  auto cell = coef_kindrec(b->kind).Hcoef_saveHcoef_num;
  return cell != coefvtable_default_Hcoef_saveHcoef_num && cell(f, b) != 0;
}

// A block of n monomials (its degree's, its d'Alembert class's, or the box of
// a Fourier block).
bool loadHcoef_count(FILE* f, Hcoef* b, long long n) {
  *b = Hcoef{};
  Hcoef h;
  if (!get(f, h)) return false;
  const int c = h.count, k = h.kind;
  if (n < 0 || n > INT32_MAX || c < 0 || c > n) return false;
  switch (h.compact) {
    case eBHTypeCompact_NO:
      if (c != 0 && c != n) return false;
      break;
    case eBHTypeCompact_SHORTINDICE:
      if (n > 65535) return false;
      [[fallthrough]];
    case eBHTypeCompact_INDICE: {
      const size_t w = h.compact == eBHTypeCompact_SHORTINDICE ? 2 : 4;
      if (!fits(f, (unsigned long long)c + 1, w)) return false;
      b->index = Hcompact_cree(c, h.compact, (uint32_t)n);
      b->compact = h.compact;
      b->count = c;
      const bool ok = fread(b->index, w, (size_t)c + 1, f) == (size_t)c + 1 &&
                      (w == 2 ? positions_valid<uint16_t>(b->index, c, n) : positions_valid<uint32_t>(b->index, c, n));
      if (!ok) {
        Hcoef_free(b);
        return false;
      }
      break;
    }
    default: return false;
  }
  if (c == 0) {
    Hcoef_free(b);  // nothing stored: the empty block
    return true;
  }
  if (!storable(k) || !fits(f, (unsigned long long)c, minsize(k))) {
    Hcoef_free(b);
    return false;
  }
  b->count = c;
  b->kind = k;
  b->compact = h.compact;
  b->data = HDALcallocC(c, k);
  if (!coef_kindrec(k).Hcoef_loadHcoef_num(f, b) || !elements_valid(*b)) {
    Hcoef_free(b);
    return false;
  }
  return true;
}

namespace {

// The blocks a series file may hold: the monomial count of each degree and
// its exponent table made ready, for the homogeneous representation or for
// one class of the d'Alembert one.
struct t_blockshape {
  bool dal;
  int altsum, parity;
  long long size(int d) const {
    if (!dal) return g_homoginfo.size(d);
    const uint32_t n = HDALsize(d, altsum, parity);
    return n == 0xFFFFFFFFu ? -1 : (long long)n;  // nothing declared
  }
  bool table(int d) const { return dal ? HDALrequest_tab_exp(d, altsum, parity) != nullptr : g_homoginfo.Hrequest_tab_exp(d); }
};

Hterme* load_series(FILE* f, bool* ok, const t_blockshape& shape) {
  unsigned char present;
  int32_t lo, hi;
  *ok = get(f, present) && present <= 1;
  if (!*ok || present == 0) return nullptr;
  *ok = get(f, lo) && get(f, hi) && 0 <= lo && lo <= hi && (uint32_t)hi <= g_homoginfo.degmax() &&
        fits(f, (unsigned long long)(hi - lo) + 1, sizeof(Hcoef));
  if (!*ok) return nullptr;
  Hterme* s = Hterme_create(lo, hi);
  for (int d = lo; d <= hi && *ok; ++d) {
    Hcoef& b = Hterme_at(s, d);
    *ok = loadHcoef_count(f, &b, shape.size(d)) && (b.count == 0 || shape.table(d));
  }
  if (!*ok) {
    hfree_terme(s);
    return nullptr;
  }
  return s;
}

}  // namespace

bool loadHcoef(FILE* f, Hcoef* b, int degree) { return loadHcoef_count(f, b, g_homoginfo.size(degree)); }

bool saveHterme(const Hterme* s, FILE* f) {
  if (!s) return put(f, (unsigned char)0);
  if (!put(f, (unsigned char)1) || !put(f, s->degmin) || !put(f, s->degmax)) return false;
  for (int i = 0; i < s->getlen(); ++i)
    if (!saveHcoef(f, &s->tab[i])) return false;
  return true;
}

Hterme* loadHterme(FILE* f, bool* ok) { return load_series(f, ok, {false, 0, 0}); }

bool homog_savecoef(const coef& c, FILE* f) {
  const Hpoly& h = coef_hpoly(c);  // the variables and the series of kind 5 and kind 6 alike
  for (int k = 0; k < h.nvar; ++k)
    if (!put(f, (int32_t)h.var[k]->getrelativeindex())) return false;
  if (c.flag == BH_HDAL) {
    const HDALcoef& d = coef2type<HDALcoef>(c);
    if (!put(f, d.altsum) || !put(f, d.parity)) return false;
  }
  return saveHterme(h.serie, f);
}

// The variables must be those of the file's descriptor, each once, as many as
// the representation declares; a d'Alembert series' are the declared pairs in
// their order, and its class must be one the declaration has.
bool homog_loadcoef(coef& c, FILE* f, const t_loadcoef_vars& vars) {
  const bool dal = c.flag == BH_HDAL;
  int32_t nvar;
  memcpy(&nvar, c.data + 16, sizeof nvar);
  c = coef_zero();
  t_variable* const* declared = dal ? HDALvariables() : nullptr;
  if (nvar <= 0 || nvar != g_homoginfo.nvar() || !vars.table || (dal && !declared)) return false;
  t_variable** v = static_cast<t_variable**>(zlk_calloc((size_t)nvar, sizeof(t_variable*), "homog_loadcoef"));
  bool ok = true;
  for (int k = 0; k < nvar && ok; ++k) {
    int32_t i;
    ok = get(f, i) && i >= 0 && i < vars.count;
    for (int j = 0; ok && j < k; ++j) ok = v[j] != vars.table[i];
    if (ok) v[k] = vars.table[i];
    if (ok && dal) ok = v[k] == declared[k];
  }
  t_blockshape shape{dal, 0, 0};
  signed char altsum = 0, parity = 0;
  if (ok && dal) {
    ok = get(f, altsum) && get(f, parity);
    shape.altsum = altsum;
    shape.parity = parity;
  }
  Hterme* s = ok ? load_series(f, &ok, shape) : nullptr;
  if (!ok) {
    free(v);
    return false;
  }
  t_cctx* ctx = t_cctx::getLocalCctx();
  for (int k = 0; k < nvar; ++k) ctx->setHomogeneousVariable(v[k]);
  if (!dal) {
    c = Hpoly_coef(Hpoly{v, s, nvar});
    Hzlk_supzero(&c);
    return true;
  }
  s = s ? Hterme_supzero(s) : nullptr;
  if (!s) {
    free(v);
    return true;  // no element: the zero
  }
  c.flag = BH_HDAL;
  coef2type<HDALcoef>(c) = HDALcoef{v, s, nvar, parity, altsum};
  return true;
}

bool cf_savecoef(const coef& c, FILE* f) {
  const fourcoef& b = coef_cf(c);
  const fourvardeg* d = b.descr;
  if (!put(f, d->count)) return false;
  for (uint32_t k = 0; k < d->count; ++k)
    if (!put(f, (int32_t)d->var[k]->getrelativeindex())) return false;
  for (uint32_t k = 0; k < d->count; ++k)
    if (!put(f, d->lower[k])) return false;
  for (uint32_t k = 0; k < d->count; ++k)
    if (!put(f, d->upper[k])) return false;
  return saveHcoef(f, b.block);
}

// The box: distinct variables of the file's descriptor with ordered ranges,
// no larger than a block may be; the block: dense, one element per exponent
// vector of the box.
bool cf_loadcoef(coef& c, FILE* f, const t_loadcoef_vars& vars) {
  c = coef_zero();
  uint32_t n = 0;
  if (!get(f, n) || n == 0 || !vars.table || n > (uint32_t)vars.count) return false;
  fourvardeg* d = fvd_cree(n);
  bool ok = true;
  for (uint32_t k = 0; k < n && ok; ++k) {
    int32_t i = -1;
    ok = get(f, i) && i >= 0 && i < vars.count;
    for (uint32_t j = 0; ok && j < k; ++j) ok = d->var[j] != vars.table[i];
    if (ok) d->var[k] = vars.table[i];
  }
  for (uint32_t k = 0; k < n && ok; ++k) ok = get(f, d->lower[k]);
  for (uint32_t k = 0; k < n && ok; ++k) ok = get(f, d->upper[k]) && d->lower[k] <= d->upper[k];
  if (!ok || !cf_box_fits(d, BH_ZERO)) {
    fvd_delete(d);
    return false;
  }
  fourcoef b = cf_cree_nodup(d);
  const long long size = fvd_getsize64(d);
  if (!loadHcoef_count(f, b.block, size) || b.block->count != size || b.block->compact != eBHTypeCompact_NO) {
    cf_delete(b);
    return false;
  }
  // Kept as a block over the declared variables; otherwise it takes the form
  // the variables' order gives it.
  const fourvardeg* decl = cf_getvardeg();
  t_cctx* ctx = t_cctx::getLocalCctx();
  const bool error = t_cctx::haveError();
  c = !decl || fvd_cmp(decl, d) < 0 ? cf_ordonneran(ctx, b) : cf_coef(b);
  if (c.flag == BH_FOURIER) c = cf_value(coef_cf(c));
  if (!error && t_cctx::haveError()) {
    annulcoef(&c);
    return false;
  }
  return true;
}

void hcoef_records_numbercells(int a) {
  t_coef_vtable& r = coef_kindrec(a);
  hcoef_forkind(a, [&]<class P>() {
    if constexpr (hcoef_elem_owns<std::remove_pointer_t<P>>) {
      r.Hcoef_saveHcoef_num = zlk_Hcoef_saveHcoef_numHcoef<P>;
      r.Hcoef_loadHcoef_num = zlk_Hcoef_loadHcoef_numHcoef<P>;
    }
  });
}
