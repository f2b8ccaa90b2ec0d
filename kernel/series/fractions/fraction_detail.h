// What the fraction workers share.
#pragma once
#include "coef/coefvtable.h"
#include "runtime/objects/objects.h"
#include "series/fractions/fraction.h"

namespace fraction_detail {
// The untruncated product entry for the two kinds, never parallel.
inline coef Pmul(t_cctx* ctx, coef a, int ka, coef b, int kb) {
  return coef_rec(a).mulnotr[coef_col(b)](ctx, &a, ka, &b, kb, 0);
}
// A number or a block series: the constant path of the fraction workers.
inline bool isconstant(const coef& c) {
  return coef_idflag(c) == IDF_CONSTANTE || c.flag == BH_HOMOG || c.flag == BH_HDAL;
}
// A pair that no fraction worker has a case for: run-time error 516 with the
// operator's word and the kind's name (473 naming the operator without a
// name); the handed-over operands are freed and the result is zero.
coef refuse(t_cctx* ctx, const char* word, int kind, coef* a, int ka, coef* b, int kb);
coef refusediv(t_cctx* ctx, const char* word, int kind, divisor f, int keepf, coef* c, int keepc);
}  // namespace fraction_detail
