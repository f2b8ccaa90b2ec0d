// The frequency-analysis record: its work arrays, window weights, reset and
// the block powers of an exponential over the samples.
#include <cmath>
#include <cstdlib>
#include <new>
#include "numeric/frequency/list_fenetre_naf.h"
#include "numeric/frequency/modnaff.h"
#include "numeric/frequency/modnaff_search.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"

// Sizes, allocates, resets and frees the arrays of the record. prepare checks the window and the
// dimensions, adds up the bytes in a t_naf_bytes, allocates only when check() accepts the total,
// and then fills the weights. The overflow flag stays set once raised, so several add calls can
// share one check(). NTERM, KTABS, XH, T0, DTOUR and IW must hold their values beforehand.
void t_naf_bytes::add(uint64_t count, uint64_t size) {
  uint64_t b;
  if (__builtin_mul_overflow(count, size, &b) || __builtin_add_overflow(bytes, b, &bytes)) overflow = true;
}

void t_naf_bytes::add(uint64_t rows, uint64_t cols, uint64_t size) {
  uint64_t n;
  // The product is tested by itself because a wrapped count could look small: 2^32 rows of 2^32
  // columns would come out as 0.
  if (__builtin_mul_overflow(rows, cols, &n))
    overflow = true;
  else
    add(n, size);
}

void naf_nomemory(uint64_t bytes) {
  char text[32];
  snprintf(text, sizeof text, "%llu", (unsigned long long)bytes);
  zlk_runerror(768, text);
}

bool t_naf_bytes::check() const {
  // Tested before bytes, which holds only a wrapped sum once an overflow has occurred.
  if (overflow) {
    zlk_runerror(768, "> 18446744073709551615");
    return false;
  }
  // an array the address space cannot index is not held either
  if (bytes > uint64_t(PTRDIFF_MAX) || !zlk_fitsinmemory(bytes)) {
    naf_nomemory(bytes);
    return false;
  }
  return true;
}

bool naf_windowok(int32_t iw) {
  if (iw >= -1) return true;
  zlk_runerror(770, iw);
  return false;
}

namespace {

// Counts the record's own arrays: ORTHO and WEIGHT, and with the tables FREQ,
// AMP and SIGNAL.
t_naf_bytes record_bytes(const stnaf& s, bool tables) {
  // Widened before the + 1: NTERM = 2147483647 gives 2147483648 terms where int arithmetic would
  // overflow.
  const uint64_t terms = uint64_t(int64_t(s.NTERM) + 1), samples = uint64_t(int64_t(s.KTABS) + 1);
  t_naf_bytes b;
  b.add(terms, terms, sizeof(complexe));
  b.add(terms, sizeof(complexe*));
  b.add(samples, sizeof(double));
  if (tables) {
    b.add(terms, sizeof(double));
    b.add(terms, sizeof(complexe));
    b.add(samples, sizeof(complexe));
  }
  return b;
}

void free_ortho(stnaf& s) {
  // All rows lie in one block that starts at ORTHO[0], so the block must go before the array of
  // row pointers.
  if (s.ORTHO) free(s.ORTHO[0]);
  free(s.ORTHO);
  s.ORTHO = nullptr;
}

// ORTHO and WEIGHT; false (error 768) with nothing left allocated.
bool alloc_own(stnaf& s) {
  const size_t terms = size_t(s.NTERM) + 1, samples = size_t(s.KTABS) + 1;
  complexe* block = static_cast<complexe*>(zlk_trycalloc(terms * terms, sizeof(complexe)));
  s.ORTHO = static_cast<complexe**>(zlk_trycalloc(terms, sizeof(complexe*)));
  s.WEIGHT = static_cast<double*>(zlk_trycalloc(samples, sizeof(double)));
  if (!block || !s.ORTHO || !s.WEIGHT) {
    // free accepts null, so whichever of the three failed, the others are released. The nulled
    // members let a later naf_cleannaf run without freeing them again.
    free(block);
    free(s.ORTHO);
    free(s.WEIGHT);
    s.ORTHO = nullptr;
    s.WEIGHT = nullptr;
    naf_nomemory(terms * terms * sizeof(complexe));
    return false;
  }
  for (size_t i = 0; i < terms; ++i) s.ORTHO[i] = block + i * terms;
  return true;
}

void constants(stnaf& s) {
  s.MACHEPS = 0x1p-52;
  // With DTOUR = 360, KTABS = 6000 and XH = 0.01, TURNUNIT is about 57.2958 and FREQSTEP is 360/60
  // = 6. A negative XH makes FREQSTEP negative, so users of it as a width take fabs.
  s.TURNUNIT = s.DTOUR / (M_PI + M_PI);
  s.FREQSTEP = s.DTOUR / (s.KTABS * s.XH);
}

bool prepare(stnaf& s, bool tables) {
  if (!naf_windowok(s.IW) || s.NTERM < 0 || s.KTABS < 0) return false;
  if (!record_bytes(s, tables).check()) return false;
  constants(s);
  if (!alloc_own(s)) return false;
  if (tables) {
    const size_t terms = size_t(s.NTERM) + 1, samples = size_t(s.KTABS) + 1;
    s.FREQ = static_cast<double*>(zlk_trycalloc(terms, sizeof(double)));
    s.AMP = static_cast<complexe*>(zlk_trycalloc(terms, sizeof(complexe)));
    s.SIGNAL = static_cast<complexe*>(zlk_trycalloc(samples, sizeof(complexe)));
    if (!s.FREQ || !s.AMP || !s.SIGNAL) {
      naf_cleannaf(s);
      naf_nomemory(samples * sizeof(complexe));
      return false;
    }
  }
  naf_iniwin(s, s.WEIGHT);
  return true;
}

}  // namespace

int naf_initnaf(stnaf& s) {
  // Nulled first, since prepare can fail before it assigns them and naf_process calls naf_cleannaf
  // after a failure too.
  s.FREQ = nullptr;
  s.AMP = nullptr;
  s.SIGNAL = nullptr;
  return prepare(s, true) ? 1 : 0;
}

int naf_initnaf_notab(stnaf& s) { return prepare(s, false) ? 1 : 0; }

void naf_cleannaf_notab(stnaf& s) {
  free_ortho(s);
  free(s.WEIGHT);
  s.WEIGHT = nullptr;
  delete_list_fenetre_naf(s.WINDOWS);
  s.WINDOWS = nullptr;
}

void naf_cleannaf(stnaf& s) {
  naf_cleannaf_notab(s);
  free(s.FREQ);
  free(s.AMP);
  free(s.SIGNAL);
  s.FREQ = nullptr;
  s.AMP = nullptr;
  s.SIGNAL = nullptr;
}

void naf_iniwin(stnaf& s, double* w) { naf_weights(s, w); }

void naf_inifre(stnaf& s) {
  // Terms count from 1; row and entry 0 are left as they are.
  for (int i = 1; i <= s.NTERM; ++i) {
    s.FREQ[i] = 0;
    s.AMP[i] = {0, 0};
    for (int j = 1; j <= s.NTERM; ++j) s.ORTHO[i][j] = {0, 0};
  }
  s.NFOUND = 0;
}

void naf_ztpow(int N, int N1, complexe* out, complexe z, complexe s) {
  // With N = 99 and N1 = 64, entries 0..63 come from successive products and 64..99 are the first
  // 36 of them times z^64.
  naf_blockpowers(N, N1, z, s, [out](int k, complexe p) { out[k] = p; });
}
