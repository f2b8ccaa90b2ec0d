// The dense recursive form's normal form, level by level, for the series tests.
#pragma once
#include <string>
#include "runtime/objects/objects.h"
#include "series/recpoly/polplein.h"

// "" when c is in the dense normal form, else what breaks.
inline std::string polp_test_normal(const t_cctx* ctx, const coef& c, const t_variable* outer = nullptr) {
  if (c.flag == BH_POLY) return "sparse level";
  if (c.flag != BH_POLP) return "";
  const polplein& p = coef2polp(c);
  if (!p.cells || p.degreemax < p.degreemin) return "empty polynomial";
  if (zlk_iszero(*p.getcoef(p.degreemin)) || zlk_iszero(*p.getcoef(p.degreemax))) return "zero end cell";
  if (p.degreemin == 0 && p.degreemax == 0) return "lone degree-0 cell";
  if (outer && polplein_cmpvar(ctx, outer, p.var) >= 0) return "variable out of order";
  for (int i = 0; i < p.getlen(); ++i) {
    std::string s = polp_test_normal(ctx, p.cells[i], p.var);
    if (!s.empty()) return s;
  }
  return "";
}
