// What a numeric polynomial divisor asks before a division: a divisor of
// several terms needs its variable truncated (else run-time error 172 naming
// it); the divisor is shifted to lowest degree 0 and the dividend multiplied
// by the opposite power of the variable, without truncation; a divisor left
// with degree 0 alone becomes its number, so that the division that follows
// is a division by a constant.
#pragma once
#include <cstdint>
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "polynomials/polr_bridge.h"
#include "polynomials/polr_container.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/trunc/trunc.h"

// p's degrees all lowered by m; the cells or nodes stay as they are.
template <class P>
inline void polr_shiftdown(P& p, int m) {
  if constexpr (polr_isdense<P>) {
    p.setdegreemin(p.getdegreemin() - m);
    p.setdegreemax(p.getdegreemax() - m);
  } else {
    for (auto* t = p.getrootterm(); t; t = t->next) t->deg -= m;
    p.setdegreemax(p.getdegreemax() - m);
  }
}

// The prepare_division entry of the kinds whose divisor is P. Always 1: the
// pair is prepared, or the error flag is set and both outputs are zero.
template <class P>
int polr_prepare_division_coef(t_cctx* ctx, coef& num_out, coef& den_out, coef& num, int keep_num, coef& den,
                               int keep_den) {
  if (!ctx) ctx = t_cctx::getLocalCctx();
  P& p = coef2type<P>(den);
  t_variable* v = p.getvar();
  const int m = p.getdegreemin();
  if (!p.ismonomial() && !(ctx->getTroncwork() && ctx->isTruncatedVariable(v))) {
    runerror_nottruncated(ctx, v);
    dropcoef(&num, keep_num);
    dropcoef(&den, keep_den);
    coef_setzero(num_out);
    coef_setzero(den_out);
    return 1;
  }
  const int kind = den.flag;
  P d;
  move_or_copy(d, p, keep_den);
  if (!keep_den) den.flag = BH_ZERO;
  polr_shiftdown(d, m);
  den_out = move2coef(d);
  if (m == 0) {
    num_out = takecoef(&num, keep_num);
    return 1;
  }
  if (m == INT32_MIN) {
    // v^(-m) has no 32-bit degree
    zlk_runerror(ctx, 705);
    dropcoef(&num, keep_num);
    annulcoef(&den_out);
    coef_setzero(num_out);
    return 1;
  }
  // the power comes from the divisor's own kind: no identifier to look up
  coef pw = g_zlk_coef_vtable[kind].crecoef((char)kind, v, -m);
  t_cctx local;
  local.pushandcopyLocalCctx(ctx);
  local.setTronc(nullptr);
  num_out = zlk_mulcoef(&local, num, keep_num, pw, 0, {.truncate = false});
  local.popLocalCctx();
  if (!keep_num) coef_setzero(num);
  return 1;
}
