// Shared set-up of the coefficient tests: the table filled once, and slot
// overrides that put the table back when the test ends.
#pragma once
#include <string>
#include "runtime/errors/errors.h"
#include "coef/coefvtable.h"
#include "coef/coefzero.h"
#include "numbers/machine/machine.h"

inline void coef_test_tables() {
  static bool done = [] {
    if (g_zlk_coef_vtable[17].add[0] == nullptr) {
      coef_vtable_init();
      coefzero_vtable_init();
      coefdbl_vtable_init();  // contexts cache their constants as doubles
    }
    return true;
  }();
  (void)done;
}

// The initialisers of the number kinds, which the table of kinds names.
#define ZLK_TEST_KINDINIT(K, INIT) void INIT();
ZLK_COEF_KINDINITS_numbers(ZLK_TEST_KINDINIT)
#undef ZLK_TEST_KINDINIT

// Every number kind whole, as the numbers' start-up fills them: each kind's
// record after those it converts into, so that its pair cells and its
// conversions to every mode are there (one kind alone has neither).
inline void coef_test_numberkinds() {
  static bool done = [] {
    coef_test_tables();  // the doubles' record among them
#define ZLK_TEST_KINDINIT(K, INIT) \
  if (K != BH_DBL) INIT();
    ZLK_COEF_KINDINITS_numbers(ZLK_TEST_KINDINIT)
#undef ZLK_TEST_KINDINIT
    return true;
  }();
  (void)done;
}

template <class F>
class t_slot_override {
 public:
  t_slot_override(F& slot, F v) : m_slot(slot), m_old(slot) { slot = v; }
  ~t_slot_override() { m_slot = m_old; }
 private:
  F& m_slot;
  F m_old;
};
template <class F>
t_slot_override(F&, F) -> t_slot_override<F>;

inline coef coef_test_dbl(double x) {
  coef c = coef_zero();
  __builtin_memcpy(c.data, &x, sizeof x);
  c.flag = BH_DBL;
  return c;
}
inline double coef_test_getdbl(const coef& c) {
  double x;
  __builtin_memcpy(&x, c.data, sizeof x);
  return x;
}

// Doubles own nothing: a copy is the 32 bytes (until the double kind lands).
inline coef coef_test_copydbl(coef c) { return c; }

// An internal error caught by coef_test_ice: its number and composed report.
struct t_test_ice {
  int n = 0;
  std::string text;
};
inline void coef_test_ice_hook(const char*, int, int, int, int, int, int n, const char* text) {
  throw t_test_ice{n, text ? text : ""};
}
// Runs f with the internal-error hook throwing out of zlk_iceerror (which never
// returns to its caller); n is 0 when f ended normally.
template <class F>
t_test_ice coef_test_ice(F f) {
  zlk_setfunchook_iceerror(ZLK_HOOK_GUARD, coef_test_ice_hook);
  t_test_ice r;
  try {
    f();
  } catch (const t_test_ice& e) {
    r = e;
    // the report set the flag; a real internal error ends the process with it
    zlk_seterrorflag(0);
  }
  zlk_setfunchook_iceerror(ZLK_HOOK_GUARD, nullptr);
  return r;
}
