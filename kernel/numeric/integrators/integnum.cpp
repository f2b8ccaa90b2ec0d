// The state block, the output rows and the output-step loop of every
// integration request.
#include "numeric/integrators/integnum.h"
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include "numeric/integrators/dopri8.h"
#include "numeric/integrators/list_eq_integnum.h"
#include "numeric/integrators/odex1.h"
#include "numeric/arrays/tableau.h"
#include "numeric/vectors/vecnumdbl.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"

// Allocates the integrator's state block, cuts a time span into output intervals and records the
// state after each one as a row in a text file or an array. integnum_outputloop stores the
// starting row, then has a stepper advance mem->y in place before each further row. The steppers
// built on DOPRI8 and ODEX1 call the right-hand side through integnum_guarded_rhs, which records a
// first failure in a guard that the loop reads afterwards. The state must therefore be filled
// before the loop starts, and the guard must outlive the stepper.
bool dopri8_dimension_fits(int64_t n) { return n >= 0 && n <= INT32_MAX / 10; }

dopri8_mem* dopri8_start(const double* y0, int n) {
  // The largest n accepted is 214748364, where 10 n is 2147483640; the cast widens the product
  // before it can overflow an int.
  if (!dopri8_dimension_fits(n)) zlk_fatalerror(375, (long long)10 * n);
  auto* mem = static_cast<dopri8_mem*>(zlk_malloc(sizeof(dopri8_mem), "SYSCHECKMALLOC"));
  // never a zero-byte block: the vectors of an empty system still point somewhere
  auto* block = static_cast<double*>(zlk_malloc(sizeof(double) * (10 * (size_t)n + 1), "SYSCHECKMALLOCSIZE"));
  // The vectors lie end to end: for n = 3, y starts at 0, work[0] at 3, work[7] at 24 and e at 27.
  mem->y = block;
  for (int k = 0; k < 8; ++k) mem->work[k] = block + (size_t)(k + 1) * n;
  mem->e = block + (size_t)9 * n;
  mem->n = n;
  if (y0 && n) memcpy(mem->y, y0, sizeof(double) * n);
  for (int k = 0; k < n; ++k) mem->e[k] = 0;
  return mem;
}

dopri8_mem* dopri8_start(const list_eq_integnum* list, int* n) {
  int64_t count = 0;
  // Counted in 64 bits, so that the limit is tested before the count is narrowed to int.
  for (const list_eq_integnum* e = list; e; e = e->next) count += e->complex ? 2 : 1;
  if (!dopri8_dimension_fits(count)) {
    // a system of more equations than the state block can index
    zlk_runerror(375, (long long)(10 * count));
    *n = 0;
    return nullptr;
  }
  *n = (int)count;
  return dopri8_start(nullptr, *n);
}

void dopri8_end(dopri8_mem* mem) {
  if (!mem) return;
  // y is the start of the one block, so this also releases the work vectors and e.
  free(mem->y);
  free(mem);
}

// ---- output ----

namespace {

bool write_row(FILE* f, double t, const double* y, int n) {
  // A sign, 15 decimals and a two-digit exponent fill 22 characters, as in +5.000000000000000E-01,
  // which is the width the titles are padded to.
  if (fprintf(f, "%-+.15E\t", t) < 0) return false;
  for (int k = 0; k < n; ++k)
    if (fprintf(f, "%-+.15E\t", y[k]) < 0) return false;
  return fputc('\n', f) != EOF;
}

bool write_titles(FILE* f, const list_eq_integnum* list) {
  if (fprintf(f, "%-22s\t", "time") < 0) return false;
  for (const list_eq_integnum* e = list; e; e = e->next) {
    // An equation without a variable still gets a blank title, which keeps titles and values in
    // the same columns.
    const char* name = e->variable ? e->variable->getName() : "";
    if (!e->complex) {
      if (fprintf(f, "%-22s\t", name) < 0) return false;
      continue;
    }
    char* re = zlk_asprintf("Re(%s)", name);
    char* im = zlk_asprintf("Im(%s)", name);
    const bool ok = fprintf(f, "%-22s\t%-22s\t", re, im) >= 0;
    // Both strings are released before the result is tested, so a failed write does not leak them.
    free(re);
    free(im);
    if (!ok) return false;
  }
  return fputc('\n', f) != EOF;
}

}  // namespace

FILE* s_open_writeheader(t_cctx*, const char* path, const list_eq_integnum* list, const double* t0,
                         const double* y, int n) {
  FILE* f = zlk_open(path, "w");
  if (!f) return nullptr;
  // On failure the stream is closed here; a caller has a file to close only when the result is
  // non-null.
  if (!write_titles(f, list) || !write_row(f, *t0, y, n)) {
    zlk_runerror(290, path);
    fclose(f);
    return nullptr;
  }
  return f;
}

FILE* open_writeheader(t_cctx* cctx, const char* path, const list_eq_integnum* list, const double* t0,
                       const dopri8_mem* mem) {
  return s_open_writeheader(cctx, path, list, t0, mem->y, mem->n);
}

bool write_writeheader(FILE* f, const char* path, double t, const dopri8_mem* mem) {
  if (write_row(f, t, mem->y, mem->n)) return true;
  zlk_runerror(290, path);
  return false;
}

void write_writeheader(t_tableau* t, int i, double t_value, const dopri8_mem* mem) {
  // The cast relies on the elements being double vectors, as new_rowarray makes them; i must lie
  // below their length.
  auto at = [&](int v) { return static_cast<double*>(const_cast<void*>(static_cast<const t_vecnumdbl*>(t->getid(v))->getData())); };
  at(0)[i] = t_value;
  for (int k = 0; k < mem->n; ++k) at(k + 1)[i] = mem->y[k];
}

bool close_writeheader(FILE* f, const char* path) {
  // Buffered rows may fail only now, and ferror also remembers earlier failures; both must be
  // asked before fclose ends the stream.
  const bool flushed = fflush(f) == 0 && !ferror(f);
  if (fclose(f) != 0 || !flushed) {
    zlk_runerror(290, path);
    return false;
  }
  return true;
}

// ---- the guarded right-hand side ----

int integnum_guarded_rhs(const int* n, const double* t, const double* y, double* dy, void* data) {
  auto* g = static_cast<t_integnum_guard*>(data);
  // failed is a latch: once set, f is not called again and tfailed keeps the time of the first
  // failure.
  if (!g->failed) {
    if (g->f(n, t, y, dy, g->data) && !zlk_errorflag()) return 1;
    g->failed = true;
    g->tfailed = *t;
  }
  for (int k = 0; k < *n; ++k) dy[k] = 0;
  return 0;
}

// ---- the output-step loop ----

namespace {

// The number of rows after the first one, or -1 when the span cannot be cut
// into a countable number of them.
int64_t row_count(const t_integnum_span& s) {
  // From 0 to 1 with step 0.3 this gives 3, so the rows after the first are at 0.3, 0.6 and 0.9
  // and t1 itself gets none. A NaN quotient fails the m >= 0 test below.
  const double m = std::floor(std::fabs(s.t1 - s.t0) / std::fabs(s.step));
  if (!std::isfinite(s.t0) || !std::isfinite(s.t1) || !(m >= 0) || m >= (double)INT32_MAX) return -1;
  return (int64_t)m;
}

// The array of n + 1 vectors of rows + 1 doubles; null (error 756) when it
// cannot be held, or after error 375 or 436 when this machine cannot hold it.
t_tableau* new_rowarray(t_cctx* cctx, const t_integnum_span& s, int n, int64_t rows) {
  // a result no machine here could hold is refused before it is asked for
  if ((double)(rows + 1) * (n + 1) * sizeof(double) > 0x1p40) {
    zlk_runerror(cctx, 756, s.t0, s.t1, s.step);
    return nullptr;
  }
  // the whole table, known before the first step, is asked for at once
  const uint64_t vector = zlk_requestbytes((uint64_t)rows + 1, sizeof(double));
  const uint64_t table = zlk_requestsum(zlk_requestbytes((uint64_t)n + 1, vector), tableau_eltbytes(1) * (n + 1));
  if (!zlk_requestok(table)) return nullptr;
  auto* t = new t_tableau(n + 1, IDF_TABLEAU);
  for (int k = 0; k <= n; ++k) {
    t_vecnumdbl* v = zlk_vecnum_new<t_vecnumdbl>(nullptr, (uint64_t)rows + 1);
    // A vector that cannot be made discards the whole table, so no caller sees a partly filled
    // one.
    if (!v) {
      t->Vdelete();
      return nullptr;
    }
    init_elt_tab_idc(t, v, k);
  }
  return t;
}

}  // namespace

bool integnum_checkspan(t_cctx* cctx, const t_integnum_span& span) {
  // Tested before row_count, which divides by the step and would turn a zero step into error 756.
  if (span.step == 0) {
    zlk_runerror(cctx, 311);
    return false;
  }
  if (row_count(span) < 0) {
    zlk_runerror(cctx, 756, span.t0, span.t1, span.step);
    return false;
  }
  return true;
}

t_tableau* integnum_outputloop(t_cctx* cctx, const t_integnum_span& span, const list_eq_integnum* list,
                               const char* path, dopri8_mem* mem, t_integnum_stepper& stepper,
                               const t_integnum_guard* guard) {
  if (!integnum_checkspan(cctx, span)) return nullptr;
  const int64_t m = row_count(span);
  const double step = std::fabs(span.step);
  // The direction comes from the end points alone; the sign of span.step is ignored. Equal end
  // points give m = 0 and just the first row.
  const double dir = span.t0 > span.t1 ? -1.0 : 1.0;
  FILE* f = nullptr;
  t_tableau* array = nullptr;
  if (path) {
    f = open_writeheader(cctx, path, list, &span.t0, mem);
    if (!f) return nullptr;
  } else {
    array = new_rowarray(cctx, span, mem->n, m);
    if (!array) return nullptr;
    write_writeheader(array, 0, span.t0, mem);
  }
  bool ok = !zlk_errorflag();
  for (int64_t i = 1; ok && i <= m; ++i) {
    // Both ends are computed from t0 instead of being accumulated, so rounding does not build up
    // and one interval's xend is exactly the next one's x. From 1 to 0 with step 0.25, i = 1 runs
    // from 1 to 0.75 and i = 4 ends at 0.
    const double x = span.t0 + dir * (double)(i - 1) * step;
    const double xend = span.t0 + dir * (double)i * step;
    ok = stepper.interval(cctx, x, xend, mem);
    if (!ok) break;
    const double t = stepper.reached(xend);
    if (f)
      ok = write_writeheader(f, path, t, mem);
    else
      write_writeheader(array, (int)i, t, mem);
    ok = ok && !zlk_errorflag();
  }
  // An error already raised has its own message; 753 covers a right-hand side that merely returned
  // 0.
  if (!ok && guard && guard->failed && !zlk_errorflag()) zlk_runerror(cctx, 753, guard->tfailed);
  if (f && !close_writeheader(f, path)) ok = false;
  if (!ok && array) {
    array->Vdelete();
    array = nullptr;
  }
  return array;
}

// ---- the integrators of the series, procedure and plug-in forms ----

namespace {

class t_dopri8_stepper : public t_integnum_stepper {
 public:
  t_dopri8_stepper(const t_integnum_span& s, t_integnum_guard* g) : m_span(s), m_guard(g) {}
  bool interval(t_cctx*, double x, double xend, dopri8_mem* mem) override {
    // dopri8 takes pointers and updates x and h, so it gets locals: each interval starts again
    // with the request's own first step, not the one proposed by the interval before.
    int n = mem->n;
    double eps = m_span.eps, hmax = m_span.hmax, h = m_span.h;
    return dopri8(integnum_guarded_rhs, &n, m_guard, mem, &x, &xend, &eps, &hmax, &h) == 0;
  }

 private:
  t_integnum_span m_span;
  t_integnum_guard* m_guard;
};

class t_odex1_stepper : public t_integnum_stepper {
 public:
  t_odex1_stepper(const t_integnum_span& s, t_integnum_guard* g) : m_span(s), m_guard(g) {}
  bool interval(t_cctx*, double x, double xend, dopri8_mem* mem) override {
    double h = m_span.h;
    return odex1(mem->n, integnum_guarded_rhs, nullptr, &x, mem->y, xend, m_span.eps, m_span.hmax, &h, m_guard).failed == 0;
  }

 private:
  t_integnum_span m_span;
  t_integnum_guard* m_guard;
};

// A selection that this form cannot run: the error at the first interval.
class t_refused_stepper : public t_integnum_stepper {
 public:
  // The name is copied into a string because integnum_newstepper passes the text of a temporary.
  t_refused_stepper(int error, const char* name) : m_error(error), m_name(name) {}
  // The error appears when an interval is run, after the file or array exists; a span with m = 0
  // does not raise it.
  bool interval(t_cctx* cctx, double, double, dopri8_mem*) override {
    zlk_runerror(cctx, m_error, m_name.c_str());
    return false;
  }

 private:
  int m_error;
  std::string m_name;
};

}  // namespace

// ADAMS selected for series equations or a procedure.
constexpr int ZLK_ERR_ADAMS_PLUGIN_ONLY = 1494;

// The caller owns the result. The span is copied into it, the guard is only pointed to.
t_integnum_stepper* integnum_newstepper(t_cctx* cctx, const t_integnum_span& span, t_integnum_guard* guard) {
  const int selected = cctx->getIntegNum();
  switch (selected) {
    case 0:
      return new t_dopri8_stepper(span, guard);
    case 1:
      return new t_odex1_stepper(span, guard);
    case 2:
      return new t_refused_stepper(ZLK_ERR_ADAMS_PLUGIN_ONLY, "");
    default:
      // only a context read from outside can hold another number
      return new t_refused_stepper(548, std::to_string(selected).c_str());
  }
}
