/* Integrator plug-ins for the tests, one source built in several forms:
   NAMES_UPPER exports the entry points as INTEGFCN_, INTEGFCNBEGIN_ and
   INTEGFCNEND_; NO_END leaves the end out; FAIL_AT returns 0 from that time
   on; TABULATED integrates y' = the first tabulated value. Without them the
   system is the oscillator x' = y, y' = -x. When ZELK_INTEGFCN_LOG names a
   file, the end call writes there how begin, the function and end were
   called. */
#include <stdio.h>
#include <stdlib.h>

#ifdef NAMES_UPPER
#define BEGIN INTEGFCNBEGIN_
#define FCN INTEGFCN_
#define END INTEGFCNEND_
#else
#define BEGIN integfcnbegin
#define FCN integfcn
#define END integfcnend
#endif

struct calls {
  int begins;
  long before_begin;
  long calls;
  int dimension;
};
static struct calls s_calls;
static long s_stray;  /* calls before begin */

void BEGIN(const int* n, void** data) {
  s_calls.begins++;
  s_calls.before_begin = s_stray;
  s_calls.dimension = *n;
  *data = &s_calls;
}

int FCN(const int* n, const double* t, const double* y, double* dy, void* data) {
#ifdef TABULATED
  (void)y;
  dy[0] = ((const double*)data)[0];
  (void)n;
  return 1;
#else
  if (!data) {
    s_stray++;
  } else {
    ((struct calls*)data)->calls++;
  }
#ifdef FAIL_AT
  if (*t >= FAIL_AT) return 0;
#else
  (void)t;
#endif
  (void)n;
  dy[0] = y[1];
  dy[1] = -y[0];
  return 1;
#endif
}

#ifndef NO_END
void END(void* data) {
  const char* log = getenv("ZELK_INTEGFCN_LOG");
  const struct calls* c = (const struct calls*)data;
  if (!log || !c) return;
  FILE* f = fopen(log, "a");
  if (!f) return;
  fprintf(f, "begin %d end 1 dimension %d before %ld calls %s\n", c->begins, c->dimension, c->before_begin,
          c->calls > 0 ? "some" : "none");
  fclose(f);
}
#endif
