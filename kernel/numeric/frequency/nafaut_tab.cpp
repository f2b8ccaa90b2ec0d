// The frequency analysis of numerical vectors: the samples copied from the
// vectors, the windows prepared, the analysis run, and the terms handed back
// as vectors (a real signal's terms with their conjugates).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include "numbers/machine/machine.h"
#include "numeric/frequency/list_fenetre_naf.h"
#include "numeric/frequency/modnaff.h"
#include "numeric/frequency/modnaff2.h"
#include "numeric/frequency/nafaut.h"
#include "numeric/frequency/nafaut_tab.h"
#include "numeric/arrays/tableau.h"
#include "numeric/vectors/vecnumdbl.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"

// Both drivers take one t_naf_tabrun through the same steps: checks, memory sizing, sample copy,
// core run, terms written out, residual, release. The record carries the sample table and two
// limits: capacity bounds what the core may find, nterm what the outputs may hold. The first
// variant lets the core write straight into the caller's vectors; the second gives it work arrays
// of its own and builds new vectors from them. naf_tab_prepare has to come first, because the
// later steps take their sizes from what it sets. A refusal before the core runs deletes the
// window list.
bool naf_tab_prepare(stnaf& s, t_naf_tabrun& run, int n, const t_vecnumdbl* re, const t_vecnumdbl* im,
                     list_fenetre_naf* windows, int nterm) {
  run.windows = windows;
  if (n <= 0) {
    zlk_runerror(322, n);
    return false;
  }
  if (nterm <= 0) {
    zlk_runerror(361, nterm);
    return false;
  }
  if (!naf_windowok(s.IW)) return false;
  run.complex = s.ICPLX == 1;
  // n is positive by now, so the cast to unsigned keeps its value. im is touched only for a
  // complex signal, here and in the copy, so a real one does not need it.
  if (run.complex && (re->getSize() < uint32_t(n) || im->getSize() < uint32_t(n))) {
    zlk_runerror(324, n);
    return false;
  }
  if (!run.complex && re->getSize() < uint32_t(n)) {
    zlk_runerror(323, n);
    return false;
  }
  int64_t total = 0, halved = 0;
  for (list_fenetre_naf* w = windows; w; w = w->next) {
    if (w->fmin > w->fmax) std::swap(w->fmin, w->fmax);
    total += w->nterms;
    // Halving rounds up: a window asking for 3 terms keeps 2, and one asking for 1 keeps it. total
    // has already taken the full count.
    if (!run.complex) w->nterms = int32_t((int64_t(w->nterms) + 1) / 2);
    halved += w->nterms;
  }
  // The total becomes a 32-bit term count below, so a larger one is refused here.
  if (total > INT32_MAX) {
    naf_nomemory(uint64_t(total) * (sizeof(complexe) + sizeof(double)));
    return false;
  }
  run.nterm = std::max<int64_t>(nterm, total);
  // a real signal's core finds each pair once: room for the halved counts,
  // never more than the raised count the outputs hold
  run.capacity = run.complex ? run.nterm : (run.nterm + 1) / 2;
  // Rounding up per window can exceed half the total. Three windows of 1 term give total 3 and
  // halved 3, while (3 + 1) / 2 is only 2; with nterm at most 3 the capacity is raised to 3.
  if (!run.complex && windows)
    run.capacity = int32_t(std::min<int64_t>(std::max<int64_t>(run.capacity, halved), run.nterm));
  run.n = n;
  // n samples span n - 1 intervals: 1000 samples give 999, cut to 996, so samples 0 to 996 are
  // used. With n of 6 or less this is 0, which naf_tab_intervals refuses later.
  run.ktabs = (n - 1) - (n - 1) % 6;
  return true;
}

bool naf_tab_copysamples(t_naf_tabrun& run, const t_vecnumdbl* re, const t_vecnumdbl* im) {
  run.table = static_cast<complexe*>(zlk_trycalloc(size_t(run.n), sizeof(complexe)));
  if (!run.table) {
    naf_nomemory(uint64_t(run.n) * sizeof(complexe));
    return false;
  }
  for (int k = 0; k < run.n; ++k) run.table[k] = {re->get(k), run.complex ? im->get(k) : 0.0};
  return true;
}

void naf_tab_residual(const t_naf_tabrun& run, const complexe* signal, t_vecnumdbl* resre, t_vecnumdbl* resim,
                      bool fill) {
  if (!resre || !resim) return;
  // A run that did not complete gives a length of 0, so both vectors are emptied instead of
  // keeping old values.
  const uint64_t m = fill ? uint64_t(run.ktabs) + 1 : 0;
  if (!resre->reset(m, 0, 0) || !resim->reset(m, 0, 0)) return;
  for (uint64_t k = 0; k < m; ++k) {
    resre->set(k, signal[k].re);
    resim->set(k, signal[k].im);
  }
}

bool naf_tab_intervals(const t_naf_tabrun& run) {
  if ((run.n - 1) % 6) {
    zlk_runinfoid(0, 70);
    zlk_runinfoid(0, 69, run.ktabs);
  }
  if (run.ktabs > 0) return true;
  zlk_runerror(460);
  return false;
}

int naf_tab_values(const t_naf_tabrun& run, int k, const double* freq, t_naf_tabput put) {
  if (run.complex) {
    for (int j = 0; j < k; ++j) put.term(j, j, false);
    return k;
  }
  // With nterm 5 and three non-zero frequencies the limit is 5: two full pairs go out, then the
  // third term without its conjugate. A zero frequency yields one value.
  const int limit = int(std::min<int64_t>(run.nterm, 2 * int64_t(k)));
  int m = 0;
  for (int j = 0; j < k && m < limit; ++j) {
    put.term(m++, j, false);
    if (freq[j] != 0 && m + 1 <= limit) put.term(m++, j, true);
  }
  return m;
}

int naf_tab_count(const t_naf_tabrun& run, int k, const double* freq) {
  return naf_tab_values(run, k, freq, t_naf_tabput{});
}

void t_naf_tabput::term(int at, int j, bool conjugate) const {
  // With f null the walk only counts, so naf_tab_count and the writing pass follow the same rules
  // and agree on the number of values.
  if (f) f(data, at, j, conjugate);
}

namespace {

// Prepares the record and runs the core on the sample table; the count of
// terms found into *found. 0 when there are too few samples.
int naf_process_tabnumcompl(stnaf& s, const t_naf_tabrun& run, complexe* amp, double* freq, double xh, double t0,
                            int* found) {
  if (!naf_tab_intervals(run)) return 0;
  s.KTABS = run.ktabs;
  s.SIGNAL = run.table;
  // The core numbers terms from 1: FREQ[1] is freq[0] and AMP[1] is amp[0].
  s.FREQ = freq - 1;
  s.AMP = amp - 1;
  s.NTERM = run.capacity;
  s.XH = xh;
  s.T0 = t0;
  if (!naf_initnaf_notab(s)) return 0;
  naf_prtabs(s, run.ktabs, run.table, run.ktabs / 20);
  naf_mftnaf(s, run.capacity, std::fabs(s.FREQSTEP) / s.DNEPS);
  *found = s.NFOUND;
  return 1;
}

struct t_firstout {
  const complexe* amp;
  const double* freq;
  complexe* outamp;
  double* outfreq;
};

void put_first(void* data, int at, int j, bool conjugate) {
  auto* o = static_cast<t_firstout*>(data);
  o->outamp[at] = conjugate ? i_compl_conj(&o->amp[j]) : o->amp[j];
  o->outfreq[at] = conjugate ? -o->freq[j] : o->freq[j];
}

}  // namespace

int naf_process_tabnumreel(stnaf& s, int n, const t_vecnumdbl* re, const t_vecnumdbl* im, t_vecnumzdbl* amp,
                           t_vecnumdbl* freq, t_vecnumdbl* resre, t_vecnumdbl* resim, list_fenetre_naf* windows,
                           double xh, double t0, int nterm) {
  t_naf_tabrun run;
  if (!naf_tab_prepare(s, run, n, re, im, windows, nterm)) {
    delete_list_fenetre_naf(windows);
    return 0;
  }
  // every block the run makes, sized before any is made
  t_naf_bytes bytes;
  bytes.add(uint64_t(run.n), sizeof(complexe));
  bytes.add(uint64_t(run.nterm), sizeof(complexe) + sizeof(double));
  // This block grows with the square of the capacity: room for 1000 terms means 1001 * 1001
  // complex values.
  bytes.add(uint64_t(run.capacity) + 1, uint64_t(run.capacity) + 1, sizeof(complexe));
  bytes.add(uint64_t(run.ktabs) + 1, sizeof(double));
  if (!bytes.check() || !naf_tab_copysamples(run, re, im)) {
    delete_list_fenetre_naf(windows);
    return 0;
  }
  // The core writes through raw pointers, so the vectors must be long enough beforehand. The
  // pointers are taken after this growth, and the vectors are not resized again until the terms
  // have been copied out.
  if (amp->getSize() < uint32_t(run.nterm)) amp->increasesize(uint32_t(run.nterm) - amp->getSize());
  if (freq->getSize() < uint32_t(run.nterm)) freq->increasesize(uint32_t(run.nterm) - freq->getSize());
  // From here the record holds the window list, and this function no longer deletes it itself.
  s.WINDOWS = windows;
  int k = 0;
  const int ok = naf_process_tabnumcompl(s, run, amp->getdata(), freq->getdata(), xh, t0, &k);
  if (ok && k > 0 && k <= run.nterm) {
    const int m = naf_tab_count(run, k, freq->getdata());
    // Conjugates push later terms back, so the values cannot be expanded in place: the conjugate
    // of term 0 goes to position 1, where term 1 still waits to be read.
    complexe* a = zlk_new_array<complexe>(size_t(m) + 1);
    double* f = zlk_new_array<double>(size_t(m) + 1);
    t_firstout out = {amp->getdata(), freq->getdata(), a, f};
    naf_tab_values(run, k, freq->getdata(), t_naf_tabput{put_first, &out});
    amp->reset(uint32_t(m), 0, 0);
    freq->reset(uint32_t(m), 0, 0);
    for (int j = 0; j < m; ++j) {
      amp->set(j, a[j]);
      freq->set(j, f[j]);
    }
    delete[] a;
    delete[] f;
  } else {
    amp->reset(0, 0, 0);
    freq->reset(0, 0, 0);
  }
  // The table now holds the residual, so it must be copied out before it is freed.
  naf_tab_residual(run, run.table, resre, resim, ok != 0);
  free(run.table);
  naf_cleannaf_notab(s);
  // The record belongs to the caller and outlives the run; it must not keep pointers to the freed
  // table or into the vectors' storage.
  s.SIGNAL = nullptr;
  s.FREQ = nullptr;
  s.AMP = nullptr;
  return 1;
}

int nafg_process_tabnumreel(stnaf& s, int n, const t_vecnumdbl* re, const t_vecnumdbl* im, t_idcommon** result,
                            t_vecnumdbl* freq, t_vecnumdbl* resre, t_vecnumdbl* resim, list_fenetre_naf* windows,
                            double xh, double t0, int nterm) {
  if (s.TP != 0) return naf2_process_tabnumreel(s, n, re, im, result, freq, resre, resim, windows, xh, t0, nterm);
  // The caller receives this vector even when the run is refused; it is then empty.
  auto* amp = new t_vecnumzdbl(nullptr, 0);
  const int r = naf_process_tabnumreel(s, n, re, im, amp, freq, resre, resim, windows, xh, t0, nterm);
  *result = amp;
  return r;
}

namespace {

// As naf_process_tabnumcompl for the second variant.
int naf2_process_tabnumcompl(stnaf2& s, const t_naf_tabrun& run, complexe** amp, double* freq, double xh, double t0,
                             int* found) {
  if (!naf_tab_intervals(run)) return 0;
  s.KTABS = run.ktabs;
  s.SIGNAL = run.table;
  // No shift here: the work arrays have an unused element 0, so the core's numbering from 1 fits
  // them directly.
  s.FREQ = freq;
  s.AMP = amp;
  s.NTERM = run.capacity;
  s.XH = xh;
  s.T0 = t0;
  if (!naf2_initnaf_notab(s)) return 0;
  naf2_prtabs(s, run.ktabs, run.table, run.ktabs / 20);
  naf2_mftnaf(s, run.capacity, std::fabs(s.FREQSTEP) / s.DNEPS);
  *found = s.NFOUND;
  return 1;
}

// The context's settings in a record of the second variant.
stnaf2 second_record(const stnaf& c, list_fenetre_naf* windows) {
  // Fields not copied start at zero; the driver fills in signal, outputs and sizes later. The core
  // works on this copy, so its changes, NFOUND included, do not reach the context.
  stnaf2 s{};
  s.TRACE = c.TRACE;
  s.MACHEPS = c.MACHEPS;
  s.NFOUND = c.NFOUND;
  s.ICPLX = c.ICPLX;
  s.IW = c.IW;
  s.ISEC = c.ISEC;
  s.REFSTAT = c.REFSTAT;
  s.IPRNAF = c.IPRNAF;
  s.DTOUR = c.DTOUR;
  s.TURNUNIT = c.TURNUNIT;
  s.FREQSTEP = c.FREQSTEP;
  s.TOL = c.TOL;
  s.TP = c.TP;
  s.DNEPS = c.DNEPS;
  s.NULIN = c.NULIN;
  s.NULIN_PAD = c.NULIN_PAD;
  s.WINDOWS = windows;
  return s;
}

struct t_secondout {
  complexe** amp;  // rows from 1
  const double* freq;  // from 1
  int tp;
  t_vecnumzdbl** out;  // one vector per power
  double* outfreq;
};

void put_second(void* data, int at, int j, bool conjugate) {
  auto* o = static_cast<t_secondout*>(data);
  // One term fills the same position in each of the TP + 1 vectors. The walk counts terms from 0
  // and the rows start at 1, hence j + 1.
  for (int p = 0; p <= o->tp; ++p) {
    const complexe a = o->amp[j + 1][p];
    o->out[p]->set(at, conjugate ? i_compl_conj(&a) : a);
  }
  o->outfreq[at] = conjugate ? -o->freq[j + 1] : o->freq[j + 1];
}

// The result of k terms: a complex vector per power of t, in an array 0..TP
// when TP > 0; the frequencies into freq.
t_idcommon* second_result(const t_naf_tabrun& run, const stnaf2& s, int k, t_vecnumdbl* freq) {
  const int m = naf_tab_count(run, k, s.FREQ + 1);
  t_vecnumzdbl** out = zlk_new_array<t_vecnumzdbl*>(size_t(s.TP) + 1);
  for (int p = 0; p <= s.TP; ++p) out[p] = new t_vecnumzdbl(nullptr, uint32_t(m));
  double* f = zlk_new_array<double>(size_t(m) + 1);
  t_secondout o = {s.AMP, s.FREQ, s.TP, out, f};
  naf_tab_values(run, k, s.FREQ + 1, t_naf_tabput{put_second, &o});
  freq->reset(uint32_t(m), 0, 0);
  for (int j = 0; j < m; ++j) freq->set(j, f[j]);
  delete[] f;
  // With TP 0 the single vector is the result itself; with TP 2 it is an array 0..2 of three
  // vectors. Only the temporary pointer array is deleted below, since the vectors live on in the
  // result.
  t_idcommon* r = out[0];
  if (s.TP > 0) {
    t_tableau* t = creeinit_tab(0, s.TP);
    for (int p = 0; p <= s.TP; ++p) init_elt_tab_idc(t, out[p], p);
    r = t;
  }
  delete[] out;
  return r;
}

}  // namespace

int naf2_process_tabnumreel(stnaf& c, int n, const t_vecnumdbl* re, const t_vecnumdbl* im, t_idcommon** result,
                            t_vecnumdbl* freq, t_vecnumdbl* resre, t_vecnumdbl* resim, list_fenetre_naf* windows,
                            double xh, double t0, int nterm) {
  *result = nullptr;
  t_naf_tabrun run;
  if (!naf_tab_prepare(c, run, n, re, im, windows, nterm) || c.TP < 0) {
    delete_list_fenetre_naf(windows);
    return 0;
  }
  // every block the run makes, sized in 64 bits before any is made
  const uint64_t m = uint64_t(c.TP) + 1, rows = uint64_t(run.nterm) + 1;
  // For a complex signal with 10 terms and TP 2, m is 3, rows is 11 and nb is 31, so the square
  // block counts 961 values.
  const uint64_t nb = uint64_t(run.capacity) * m + 1;
  t_naf_bytes bytes;
  bytes.add(uint64_t(run.n), sizeof(complexe));
  bytes.add(rows, m, sizeof(complexe));
  bytes.add(rows, sizeof(double) + sizeof(complexe*));
  bytes.add(nb, nb, sizeof(complexe));
  bytes.add(nb, m + 1, sizeof(complexe));
  bytes.add(uint64_t(run.ktabs) + 1, 2 * sizeof(double) + sizeof(complexe));
  if (!bytes.check() || !naf_tab_copysamples(run, re, im)) {
    delete_list_fenetre_naf(windows);
    return 0;
  }
  stnaf2 s = second_record(c, windows);
  auto* fwork = static_cast<double*>(zlk_trycalloc(rows, sizeof(double)));
  auto* block = static_cast<complexe*>(zlk_trycalloc(rows * m, sizeof(complexe)));
  auto** amp = static_cast<complexe**>(zlk_trycalloc(rows, sizeof(complexe*)));
  int k = 0, ok = 0;
  if (fwork && block && amp) {
    // The rows share one block: amp[r][p] is block[r * m + p], so with TP 2 amp[4][1] is
    // block[13].
    for (uint64_t r = 0; r < rows; ++r) amp[r] = block + r * m;
    ok = naf2_process_tabnumcompl(s, run, amp, fwork, xh, t0, &k);
  } else {
    naf_nomemory(rows * m * sizeof(complexe));
  }
  int r = 0;
  if (ok && k >= 1 && k <= run.nterm) {
    *result = second_result(run, s, k, freq);
    r = 1;
  } else {
    freq->reset(0, 0, 0);
  }
  naf_tab_residual(run, run.table, resre, resim, ok != 0);
  free(fwork);
  free(block);
  free(amp);
  free(run.table);
  // This also runs when an allocation failed and the core never started, because the record has
  // held the window list since second_record.
  naf2_cleannaf_notab(s);
  return r;
}
