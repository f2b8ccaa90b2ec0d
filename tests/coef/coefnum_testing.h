// Set-up of the number-kind tests: the table with the zero and double kinds, and
// a recorder of the error flag and error text of one operation.
#pragma once
#include "coef_testing.h"
#include <gtest/gtest.h>
#include <string>
#include "coef/coef_numtypes.h"
#include "coef/coefvtable.h"
#include "coef/coefzero.h"
#include "numbers/machine/machine.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"

inline void coefnum_test_tables() { coef_test_tables(); }

// A current context for the calling thread while a test runs.
struct t_test_cctx {
  t_cctx ctx;
  t_cctx* old;
  t_test_cctx() : old(t_cctx::getLocalCctx()) { t_cctx::setLocalCctx(&ctx); }
  ~t_test_cctx() { t_cctx::setLocalCctx(old); }
};

// Clears the error flag and captures the error stream until get().
struct t_test_errors {
  bool open = true;
  t_test_errors() {
    zlk_seterrorflag(0);
    testing::internal::CaptureStderr();
  }
  std::string get() {
    open = false;
    return testing::internal::GetCapturedStderr();
  }
  ~t_test_errors() {
    if (open) testing::internal::GetCapturedStderr();
    zlk_seterrorflag(0);
  }
};

inline coef dblc(double x) {
  coef c = coef_zero();
  *reinterpret_cast<double*>(c.data) = x;
  c.flag = BH_DBL;
  return c;
}
inline double dblv(const coef& c) { return *reinterpret_cast<const double*>(c.data); }
inline const rationnel& ratv(const coef& c) { return *reinterpret_cast<const rationnel*>(c.data); }
