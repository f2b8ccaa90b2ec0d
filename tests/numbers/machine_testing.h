// Set-up of the machine number kind tests: the table with the zero, double and
// machine kinds, and readers of the payloads.
#pragma once
#include "coef/coefnum_testing.h"
#include <cstring>
#include <string>
#include "numbers/mpfr/fpmpcoef.h"
#include "numbers/intervals/intdblcoef.h"
#include "numbers/mp/intmpcoef.h"
#include "numbers/machine/ratcoef.h"
#include "numbers/mp/ratmpcoef.h"
#include "numbers/complex/zdblcoef.h"
#include "numbers/complex/zgmpcoef.h"

void coefzrat_vtable_init();
void coefquad_vtable_init();
void coefzquad_vtable_init();

inline void machine_test_tables() {
  static bool done = [] {
    coefnum_test_tables();
    coefzdbl_vtable_init();
    coefrat_vtable_init();
    coefzrat_vtable_init();
    coefquad_vtable_init();
    coefzquad_vtable_init();
    return true;
  }();
  (void)done;
}

// The machine kinds and the interval and multiprecision kinds. Each kind is
// registered once in the process: other tests may have registered it already.
inline void number_test_tables() {
  static bool done = [] {
    machine_test_tables();
    if (!coef_kind_isbuilt(BH_INTDBL)) coefintdbl_vtable_init();
    if (!coef_kind_isbuilt(BH_INTMP)) coefintmp_vtable_init();
    if (!coef_kind_isbuilt(BH_ZINTMP)) coefzintmp_vtable_init();
    if (!coef_kind_isbuilt(BH_RATMP)) coefratmp_vtable_init();
    if (!coef_kind_isbuilt(BH_ZRATMP)) coefzratmp_vtable_init();
    if (!coef_kind_isbuilt(BH_FPMP)) coeffpmp_vtable_init();
    if (!coef_kind_isbuilt(BH_ZFPMP)) coefzfpmp_vtable_init();
    return true;
  }();
  (void)done;
}

inline coef ratc(long long n, long long d) {
  coef c = coef_zero();
  rationnel v{n, d};
  memcpy(c.data, &v, sizeof v);
  c.flag = BH_RAT;
  return c;
}
inline coef zdblc(double re, double im) {
  coef c = coef_zero();
  complexe z{re, im};
  memcpy(c.data, &z, sizeof z);
  c.flag = BH_ZDBL;
  return c;
}
inline complexe zdblv(const coef& c) { return *reinterpret_cast<const complexe*>(c.data); }

// Runs a writer on a temporary file and returns what it wrote.
template <class W>
std::string machine_written(W w) {
  FILE* f = tmpfile();
  w(f);
  long n = ftell(f);
  rewind(f);
  std::string s(n, '\0');
  size_t got = fread(s.data(), 1, n, f);
  fclose(f);
  s.resize(got);
  return s;
}
// A temporary file holding text, positioned at its start.
inline FILE* machine_textfile(const std::string& text) {
  FILE* f = tmpfile();
  fputs(text.c_str(), f);
  rewind(f);
  return f;
}
