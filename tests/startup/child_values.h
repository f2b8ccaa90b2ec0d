// Series values of a started child kernel (child_kernel.h) by their script
// expressions: a copy of what an expression stands for, and a check of a
// value against an expression, both through the interpreter.
#pragma once
#include <string>
#include "coef/coefutil.h"
#include "language/interp/arbreid.h"
#include "runtime/objects/objects.h"
#include "series/values/values.h"
#include "startup/child_kernel.h"

// A copy of the value the script expression stands for.
inline coef child_value(const std::string& expr) {
  t_cctx* ctx = t_cctx::getLocalCctx();
  child_run(("val_ = " + expr + "$").c_str(), 80);
  const t_idcommon* id = recherche_symbole(ctx, "val_")->getData();
  return copycoef(static_cast<const t_idcoef*>(id)->getcoef());
}
// c (kept) equals the script value expr.
inline bool child_equals(const coef& c, const std::string& expr) {
  t_cctx* ctx = t_cctx::getLocalCctx();
  coef k = copycoef(c);
  adrser(ctx, "got_", 1)->resetandset(ctx, k);
  return child_printed("got_ - (" + expr + ");") == "0";
}
