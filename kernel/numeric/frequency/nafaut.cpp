// The frequency analysis of a data file: the samples read from two columns,
// the analysis, and the solution, parameter and trace files.
#include "numeric/frequency/nafaut.h"
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include "numbers/machine/machine.h"
#include "numeric/frequency/modnaff.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"

namespace {

// Runs one analysis from a data file: naf_process checks its arguments, opens the trace, sets up
// the record, loads the samples, searches the terms and writes the .sol and .par files. The record
// carries the state between these steps: KTABS and NTERM must be set before naf_initnaf sizes the
// arrays, and naf_loadsol writes into them. Terms count from 1 in the record but from 0 in
// naf_savesol, hence the + 1 in that call.
constexpr int MAXCOLUMN = 66;  // 3 characters a column in a 199-character format

// name followed by a suffix of 4 characters, to be freed.
char* result_name(const char* name, const char* suffix) {
  // Room for the suffix and the terminating zero: "run" with ".sol" takes 3 + 5 = 8 bytes.
  const size_t n = strlen(name) + 5;
  char* p = static_cast<char*>(zlk_malloc(n, "SYSCHECKMALLOCSIZE"));
  snprintf(p, n, "%s%s", name, suffix);
  return p;
}

// Flushes and closes a written file: false, after error 290, when anything of
// it did not reach the disk.
bool close_written(FILE* f, const char* path, bool written) {
  // ferror needs the open stream, so it is read before fclose. fclose then stands first in the
  // condition, so the file is closed even when a write has failed.
  const bool flushed = fflush(f) == 0 && !ferror(f);
  if (fclose(f) != 0 || !flushed || !written) {
    zlk_runerror(290, path);
    return false;
  }
  return true;
}

bool column_ok(int c) {
  if (c >= 1 && c <= MAXCOLUMN) return true;
  zlk_runerror(766, c);
  return false;
}

// The selectors of the columns lo and hi (hi 0: lo only) into fmt.
void build_format(char* fmt, size_t size, int lo, int hi) {
  // The longest case reaches column 66: 66 selectors of 3 characters make 198, which with the
  // terminating zero fits the caller's 200.
  size_t n = 0;
  const auto put = [&](const char* t) { n += snprintf(fmt + n, size - n, "%s", t); };
  for (int c = 1; c < lo; ++c) put("%*s");
  put("%le");
  if (hi) {
    for (int c = lo + 1; c < hi; ++c) put("%*s");
    put("%le");
  }
}

// Turns the NFOUND terms of a real signal into pairs of conjugate terms, in
// place, at most nterm values.
void pair_conjugates(stnaf& s, int nterm) {
  const int m = std::min<int64_t>(nterm, 2 * int64_t(s.NFOUND));
  if (m % 2) {
    s.FREQ[m] = s.FREQ[(m + 1) / 2];
    s.AMP[m] = s.AMP[(m + 1) / 2];
  }
  // Runs downward because slots 2k - 1 and 2k are never below k; upward, lines not yet read would
  // be lost. In the same example f1, f2, f3 become f1, -f1, f2, -f2, f3.
  for (int k = m / 2; k >= 1; --k) {
    s.FREQ[2 * k] = -s.FREQ[k];
    s.AMP[2 * k] = i_compl_conj(&s.AMP[k]);
    s.FREQ[2 * k - 1] = s.FREQ[k];
    s.AMP[2 * k - 1] = s.AMP[k];
  }
  s.NFOUND = m;
}

}  // namespace

int naf_loadsol(stnaf& s, int ktabs, complexe* tab, const char* path, int icx, int icy, int nulin, double a,
                double b) {
  const bool complex = s.ICPLX == 1;
  // the columns a run would read, refused before the file is touched
  if (!column_ok(icx)) return 0;
  // Equal columns c stand for c and c + 1, so c + 1 must be in range as well.
  if (complex && (!column_ok(icy) || (icx == icy && !column_ok(icx + 1)))) return 0;
  FILE* f = zlk_open(path, "r");
  if (!f) return 0;
  char* line = nullptr;
  size_t cap = 0;
  bool ok = true;
  for (int k = 0; k < nulin && ok; ++k) ok = getline(&line, &cap, f) >= 0;
  char fmt[200];
  int lo = icx, hi = 0;
  if (complex) {
    lo = std::min(icx, icy);
    hi = icx == icy ? icx + 1 : std::max(icx, icy);
  }
  build_format(fmt, sizeof fmt, lo, hi);
  const int want = complex ? 2 : 1;
  const double phase = a * b;
  // ktabs intervals have ktabs + 1 end points, so that many lines are needed; a short file fails.
  for (int k = 0; k <= ktabs && ok; ++k) {
    double v1 = 0, v2 = 0;
    // A number out of range, such as 1e999, can be reported through errno alone, and a successful
    // call does not clear it, so it is zeroed for each line.
    errno = 0;
    ok = getline(&line, &cap, f) >= 0 && sscanf(line, fmt, &v1, &v2) == want && errno == 0;
    if (!ok) break;
    complexe z;
    if (!complex)
      z = {v1, 0};
    else if (icx < icy)
      z = {v1, v2};
    else  // built with icy first: its value came first
      z = {v2, v1};
    tab[k] = phase == 0 ? z : i_compl_mul(z, i_compl_expi({phase * k, 0}));
  }
  free(line);
  fclose(f);
  if (!ok) zlk_runerror(325, path);
  return ok ? 1 : 0;
}

int naf_savesol(int n, const complexe* amp, const double* freq, double turn, const char* path) {
  errno = 0;
  FILE* f = zlk_open(path, "w");
  if (!f) return 0;
  bool written = fprintf(f, "%+-23.16E\n", turn) > 0 && fprintf(f, "%d\n", n) > 0;
  for (int k = 1; k <= n && written; ++k) {
    const complexe z = amp[k - 1];
    written = fprintf(f, "%4d\t%+-23.16E\t%+-23.16E\t%+-23.16E\t%+-23.16E\n", k, freq[k - 1], i_compl_module(z), z.re,
                      z.im) > 0;
  }
  return close_written(f, path, written) ? 1 : 0;
}

int naf_saveparameter(const stnaf& s, const char* parpath, const char* partext, const char* datafile,
                      const char* solpath, const char* trace, int icx, int icy) {
  FILE* f = zlk_open(parpath, "w");
  if (!f) {
    zlk_runerror(327, parpath);
    return 0;
  }
  const int w = fprintf(f,
                        "NOMFPAR = %s\nNOMFOUT = %s\nNOMFDAT = %s\nNOMFSOL = %s\nDTOUR   = %21.16E\n"
                        "T0      = %21.16E\nXH      = %21.16E\nKTABS   = %d\nTP      = %d\nDNEPS   = %21.16E\n"
                        "NTERM   = %d\nICPLX   = %d\nIW      = %d\nISEC    = %d\nNULIN   = %d\nICX     = %d\n"
                        "ICY     = %d\nIPRNAF  = %d\n",
                        partext, trace ? trace : "", datafile, solpath, s.DTOUR, s.T0, s.XH, s.KTABS, s.TP, s.DNEPS,
                        s.NTERM, s.ICPLX, s.IW, s.ISEC, s.NULIN, icx, icy, s.IPRNAF);
  return close_written(f, parpath, w > 0) ? 1 : 0;
}

int naf_process(stnaf& s, int n, const char* datafile, const char* name, double xh, double t0, int nterm, int icx,
                int icy, const char* datatext, const char* nametext) {
  if (n <= 0) {
    zlk_runerror(230);
    return 0;
  }
  // The quadrature takes intervals in sixes: n = 100 gives ktabs = 96, for which 97 lines are
  // read.
  const int ktabs = n - n % 6;
  if (n % 6) {
    zlk_runinfoid(0, 68);
    zlk_runinfoid(0, 67, ktabs);
  }
  // fewer than 7 samples leave no interval to analyse: refused before any file
  if (ktabs == 0) {
    zlk_runerror(460);
    return 0;
  }
  if (nterm <= 0) {
    zlk_runerror(361, nterm);
    return 0;
  }
  if (!naf_windowok(s.IW)) return 0;
  s.KTABS = ktabs;
  s.NTERM = nterm;
  s.XH = xh;
  s.T0 = t0;
  char* prt = nullptr;
  FILE* trace = nullptr;
  // When the trace file cannot be opened the analysis still runs, with TRACE as the caller left it
  // and an empty NOMFOUT in the parameter file.
  if (s.IPRNAF >= 0) {
    prt = result_name(name, ".prt");
    trace = fopen(prt, "w");
    if (trace) {
      s.TRACE = trace;
    } else {
      free(prt);
      prt = nullptr;
    }
  }
  const auto end_trace = [&] {
    if (!trace) return;
    // Reset before closing, so that the record does not keep a closed stream. prt must still be
    // allocated here, because a failed close names it in the error.
    s.TRACE = stdout;
    close_written(trace, prt, true);
  };
  if (!naf_initnaf(s) || !naf_loadsol(s, ktabs, s.SIGNAL, datafile, icx, icy, s.NULIN, 0, xh)) {
    end_trace();
    free(prt);
    naf_cleannaf(s);
    return 0;
  }
  naf_prtabs(s, ktabs, s.SIGNAL, ktabs / 20);
  // A negative xh makes FREQSTEP negative, while the tolerance has to be positive.
  const double eps = std::fabs(s.FREQSTEP) / s.DNEPS;
  if (s.ICPLX == 1) {
    naf_mftnaf(s, nterm, eps);
  } else {
    // A line of a real signal at f has its conjugate at -f, so half of nterm, rounded up, is
    // searched: 3 lines for nterm = 5.
    naf_mftnaf(s, (nterm + 1) / 2, eps);
    pair_conjugates(s, nterm);
  }
  char* sol = result_name(name, ".sol");
  char* par = result_name(name, ".par");
  if (naf_savesol(s.NFOUND, s.AMP + 1, s.FREQ + 1, s.TURNUNIT, sol)) zlk_runinfoid(0, 66, sol);
  // The files are opened under name; nametext, when given, only replaces it in the names the
  // parameter file quotes.
  const char* given = nametext ? nametext : name;
  char* partext = result_name(given, ".par");
  char* soltext = result_name(given, ".sol");
  char* prttext = prt ? result_name(given, ".prt") : nullptr;
  if (naf_saveparameter(s, par, partext, datatext ? datatext : datafile, soltext, prttext, icx, icy))
    zlk_runinfoid(0, 65, par);
  free(partext);
  free(soltext);
  free(prttext);
  free(sol);
  free(par);
  end_trace();
  free(prt);
  naf_cleannaf(s);
  return 1;
}
