// Numerical integration of y' = f(t, y): the integrators' names, the state
// block they work on, the output files and arrays, and the output-step loop
// that every form of the right-hand side shares.
#pragma once
#include <cstdint>
#include <cstdio>

class t_cctx;
class t_tableau;
struct list_eq_integnum;

// The integrator's number (0 DOPRI8, 1 ODEX1, 2 ADAMS), by exact name; -1 for any
// other name.
int integnum_find_integrator(const char* name);
// The name of integrator 0 .. 2; null for any other number.
const char* integnum_find_integrator(int number);

// The right-hand side of n equations: writes the n derivatives at (t, y) into
// dy; data is what the driver handed to the integrator. Non-zero for success.
typedef int (*t_integnum_rhs)(const int* n, const double* t, const double* y, double* dy, void* data);

// One block of 10 n doubles: the state, eight work vectors, and the low-order
// parts of the state that a compensated sum carries.
struct dopri8_mem {
  double* work[8];
  double* y;
  double* e;
  int32_t n;
};

// The block for the list's dimension (real equations count 1, complex ones 2),
// stored into *n; the values are left unset. Null after run-time error 375
// when the dimension is too large for the block.
dopri8_mem* dopri8_start(const list_eq_integnum* list, int* n);
// The block for dimension n with the state y0 and a zero compensation; callers
// check n with dopri8_dimension_fits first.
dopri8_mem* dopri8_start(const double* y0, int n);
void dopri8_end(dopri8_mem* mem);
// Whether a block of dimension n can be made: 10 n doubles must fit a signed
// 32-bit count.
bool dopri8_dimension_fits(int64_t n);

// The six numbers of an integration request: start and end time, output step
// (its magnitude), tolerance, largest step and first step.
struct t_integnum_span {
  double t0, t1, step, eps, hmax, h;
};

// The file path opened for writing with its title line ("time", then each
// equation's variable, or Re(...) and Im(...) for a complex one; list may be
// null) and the row of t0 and y; null when it cannot be opened (error 254) or
// written (error 290).
FILE* s_open_writeheader(t_cctx* cctx, const char* path, const list_eq_integnum* list, const double* t0,
                         const double* y, int n);
FILE* open_writeheader(t_cctx* cctx, const char* path, const list_eq_integnum* list, const double* t0,
                       const dopri8_mem* mem);
// One row of t and the state; false (error 290 with path) when it cannot be
// written.
bool write_writeheader(FILE* f, const char* path, double t, const dopri8_mem* mem);
// Row i of the array: t into its first vector, y[k] into vector k + 2.
void write_writeheader(t_tableau* t, int i, double t_value, const dopri8_mem* mem);
// Closes a file of rows: false (error 290) when what was written does not
// reach the disk.
bool close_writeheader(FILE* f, const char* path);

// A right-hand side that stops at its first failure: a zero result or a
// run-time error raised by the call. Afterwards every call returns 0 with zero
// derivatives without calling f, so that no integrator goes on with garbage.
struct t_integnum_guard {
  t_integnum_rhs f;
  void* data;
  bool failed;
  double tfailed;
};
int integnum_guarded_rhs(const int* n, const double* t, const double* y, double* dy, void* guard);

// Advances the state of mem from x to xend with the integrator of the form;
// false when the interval failed (the cause reported, or left to the loop
// through the guard).
class t_integnum_stepper {
 public:
  virtual ~t_integnum_stepper() {}
  virtual bool interval(t_cctx* cctx, double x, double xend, dopri8_mem* mem) = 0;
  // The time the last interval reached; xend unless the integrator ends an
  // interval on a grid of its own.
  virtual double reached(double xend) const { return xend; }
};

// The output-step loop: the span cut into rows |step| apart from t0 towards
// t1, each interval run by the stepper from the state of mem, each row written
// to the file path or, without one, stored in the array returned (one vector of
// times, then one per component). Error 311 for a zero step and 756 for a span
// that gives no countable rows, before anything is opened. Null for a file, and
// after a failure: an array is discarded, a file keeps its rows. A failure of
// the guarded right-hand side that nothing reported yet is error 753 with its
// time.
t_tableau* integnum_outputloop(t_cctx* cctx, const t_integnum_span& span, const list_eq_integnum* list,
                               const char* path, dopri8_mem* mem, t_integnum_stepper& stepper,
                               const t_integnum_guard* guard);
// Error 311 for a zero output step, 756 for a span that cannot be counted in
// rows; false after either.
bool integnum_checkspan(t_cctx* cctx, const t_integnum_span& span);

// The stepper of the integrator that the context selects, for the series and
// procedure forms and the plug-in forms without ADAMS: DOPRI8 or ODEX1 over
// the right-hand side of the guard. ADAMS, which runs only the plug-in forms,
// is an error at the first interval that names them and the integrators to
// choose.
t_integnum_stepper* integnum_newstepper(t_cctx* cctx, const t_integnum_span& span, t_integnum_guard* guard);
