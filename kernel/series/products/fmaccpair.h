// One pair of a product kernel: d += a*b with both factors kept, through the
// fused tables of the kinds. Doubles are accumulated in place, as their fused
// entries do (a sum of exactly 0.0 is the zero kind), since they are most of
// the pairs of a numerical series.
#pragma once
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "runtime/records/records.h"
#include "series/trunc/troncwork.h"

class t_cctx;

// TR: 0 untruncated, 1 truncated but not in this variable, 2 truncated in it.
template <int TR>
inline void fmacc_pair(t_cctx* ctx, coef* d, coef& a, coef& b, const t_troncworkstack* W, int flag) {
  if (a.flag == BH_DBL && b.flag == BH_DBL) {
    const double x = *reinterpret_cast<const double*>(a.data) * *reinterpret_cast<const double*>(b.data);
    if (d->flag == BH_DBL) {
      double& y = *reinterpret_cast<double*>(d->data);
      y = y + x;
      if (y == 0.0) d->flag = BH_ZERO;
      return;
    }
    if (d->flag == BH_ZERO) {
      if (x != 0.0) {
        *reinterpret_cast<double*>(d->data) = x;
        d->flag = BH_DBL;
      }
      return;
    }
  }
  const int cb = (unsigned char)b.flag, cd = (unsigned char)d->flag;
  if (TR == 0) coef_rec(a).fmaccnotr[cb][cd](ctx, d, a, 1, b, 1, flag);
  else coef_rec(a).fmacctr[cb][cd](ctx, d, a, 1, b, 1, W, flag);
}

// The value that acc(&r) accumulates into a new zero r. A product refused
// memory (error 436) part way leaves r with the terms made so far: they are
// the product's and go with the unwinding.
template <class F>
inline coef fmacc_fresh(F&& acc) {
  coef r = coef_zero();
  try {
    acc(&r);
  } catch (...) {
    annulcoef(&r);
    throw;
  }
  return r;
}
