/*
 * Writes homogeneous series to binary files and reads them back, at three nested levels: one
 * block, the blocks of a series by ascending degree, and a coefficient with its variables. The
 * loaders read in exactly the order of the savers, so a change to one side needs the same change
 * on the other. Counts, positions and degrees from the file are checked against the declared
 * monomials and the bytes left before they size an allocation or an index. On failure a loader
 * releases what it built.
 */
#include "blocks/hcoef_records.h"
#include <cstdlib>
#include <cstring>
#include "blocks/homoginfo.h"
#include "blocks/hterme.h"
#include "coef/coefvtable_default.h"
#include "numbers/fpmpcoef.h"
#include "numbers/intmpcoef.h"
#include "numbers/ratmpcoef.h"
#include "numbers/zgmpcoef.h"
#include "runtime/cctx.h"
#include "runtime/variable.h"
#include "runtime/zlk_os.h"

namespace {

// Writes the object's memory as it stands, so files depend on the type sizes and byte order of the
// machine.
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
  // Dividing the bytes left avoids a product that could overflow: with 10 bytes left and items of
  // 4, two fit and three do not. The size must not be zero, and minsize returns at least 1.
  const long long left = zlk_file_remaining(f);
  return left < 0 ? zlk_fitsinmemory(n * size) : n <= (unsigned long long)left / size;
}

// The kinds whose elements have a file form here: a number kind with its
// storage and element-array cells.
bool storable(int kind) {
  // The kind comes from the file, so its range is tested before it indexes the records; kind 0
  // belongs to the empty block.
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
  // The array has count + 1 entries. With n = 10 and count = 3, the entries 0 4 9 10 pass, while 0
  // 4 4 10 fails on the repeated position.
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
  Hcoef head = *b;
  // Addresses mean nothing to a later run, so both pointers are written as null; loadHcoef takes
  // only the count, kind and compaction from the header.
  head.data = head.index = nullptr;
  if (!put(f, head)) return false;
  if (b->compact != eBHTypeCompact_NO) {
    // The sentinel is stored with the positions: 3 elements with 16-bit positions write 4 entries,
    // or 8 bytes.
    const size_t w = b->compact == eBHTypeCompact_SHORTINDICE ? 2 : 4, n = (size_t)b->count + 1;
    if (fwrite(b->index, w, n, f) != n) return false;
  }
  if (b->count == 0) return true;
  auto cell = coef_kindrec(b->kind).Hcoef_saveHcoef_num;
  return cell != coefvtable_default_Hcoef_saveHcoef_num && cell(f, b) != 0;
}

// Reads the block of the given degree into b, which is emptied first without releasing earlier
// content. Positions are read and checked before the kind is looked at, because they precede the
// elements on file.
bool loadHcoef(FILE* f, Hcoef* b, int degree) {
  *b = Hcoef{};
  Hcoef h;
  if (!get(f, h)) return false;
  // The number of monomials comes from the current declarations and not from the file. A dense
  // block must hold all n elements or none; a sparse one may hold at most n.
  const int n = g_homoginfo.size(degree);
  const int c = h.count, k = h.kind;
  if (n < 0 || c < 0 || c > n) return false;
  switch (h.compact) {
    case eBHTypeCompact_NO:
      if (c != 0 && c != n) return false;
      break;
    case eBHTypeCompact_SHORTINDICE:
      // The sentinel n itself must fit in 16 bits, so 65535 is the last size allowed.
      if (n > 65535) return false;
      [[fallthrough]];
    case eBHTypeCompact_INDICE: {
      const size_t w = h.compact == eBHTypeCompact_SHORTINDICE ? 2 : 4;
      if (!fits(f, (unsigned long long)c + 1, w)) return false;
      b->index = Hcompact_cree(c, h.compact, (uint32_t)n);
      // Compaction and count are set before reading so that Hcoef_free, on a failed read, receives
      // a block that describes its index array.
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
  // storable comes first because minsize uses the kind as an index.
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

// A leading byte tells an absent series (0) from a present one (1), which is followed by its
// degree bounds and blocks.
bool saveHterme(const Hterme* s, FILE* f) {
  if (!s) return put(f, (unsigned char)0);
  if (!put(f, (unsigned char)1) || !put(f, s->degmin) || !put(f, s->degmax)) return false;
  for (int i = 0; i < s->getlen(); ++i)
    if (!saveHcoef(f, &s->tab[i])) return false;
  return true;
}

// A null result is ambiguous alone: with ok true the file holds an absent series, with ok false
// the load failed.
Hterme* loadHterme(FILE* f, bool* ok) {
  unsigned char present;
  int32_t lo, hi;
  *ok = get(f, present) && present <= 1;
  if (!*ok || present == 0) return nullptr;
  *ok = get(f, lo) && get(f, hi) && 0 <= lo && lo <= hi && (uint32_t)hi <= g_homoginfo.degmax() &&
        fits(f, (unsigned long long)(hi - lo) + 1, sizeof(Hcoef));
  if (!*ok) return nullptr;
  Hterme* s = Hterme_create(lo, hi);
  // Stops at the first bad block. A block with elements also needs the exponent table of its
  // degree, requested here so that later readers find it.
  for (int d = lo; d <= hi && *ok; ++d) {
    Hcoef& b = Hterme_at(s, d);
    *ok = loadHcoef(f, &b, d) && (b.count == 0 || g_homoginfo.Hrequest_tab_exp(d));
  }
  if (!*ok) {
    hfree_terme(s);
    return nullptr;
  }
  return s;
}

// Variables are saved as relative indices, which homog_loadcoef turns back into pointers through
// the table it is given.
bool homog_savecoef(const coef& c, FILE* f) {
  const Hpoly& h = coef_hpoly(c);
  for (int k = 0; k < h.nvar; ++k)
    if (!put(f, (int32_t)h.var[k]->getrelativeindex())) return false;
  return saveHterme(h.serie, f);
}

// The variables must be those of the file's descriptor, each once, as many as
// the representation declares.
bool homog_loadcoef(coef& c, FILE* f, const t_loadcoef_vars& vars) {
  int32_t nvar;
  // c still holds the representation read from the file. The variable count lies behind two 8-byte
  // pointers, which are not followed, and must be copied out before c is reset.
  memcpy(&nvar, c.data + 16, sizeof nvar);
  c = coef_zero();
  if (nvar <= 0 || nvar != g_homoginfo.nvar() || !vars.table) return false;
  t_variable** v = static_cast<t_variable**>(zlk_calloc((size_t)nvar, sizeof(t_variable*), "homog_loadcoef"));
  bool ok = true;
  for (int k = 0; k < nvar && ok; ++k) {
    int32_t i;
    ok = get(f, i) && i >= 0 && i < vars.count;
    for (int j = 0; ok && j < k; ++j) ok = v[j] != vars.table[i];
    if (ok) v[k] = vars.table[i];
  }
  Hterme* s = ok ? loadHterme(f, &ok) : nullptr;
  if (!ok) {
    free(v);
    return false;
  }
  t_cctx* ctx = t_cctx::getLocalCctx();
  for (int k = 0; k < nvar; ++k) ctx->setHomogeneousVariable(v[k]);
  // The variable array and the series pass into c here, so the failure path above is the last
  // place that frees the array.
  c = Hpoly_coef(Hpoly{v, s, nvar});
  Hzlk_supzero(&c);
  return true;
}

void hcoef_records_numbercells(int a) {
  t_coef_vtable& r = coef_kindrec(a);
  hcoef_forkind(a, [&]<class P>() {
    // Only kinds whose elements own memory get these cells, as their raw bytes would hold
    // pointers; the others keep what their record has.
    if constexpr (hcoef_elem_owns<std::remove_pointer_t<P>>) {
      r.Hcoef_saveHcoef_num = zlk_Hcoef_saveHcoef_numHcoef<P>;
      r.Hcoef_loadHcoef_num = zlk_Hcoef_loadHcoef_numHcoef<P>;
    }
  });
}
