// Conversion of coefficients to the numeric mode of a context: every number
// inside the value is replaced by the mode's kind, or left alone where the
// mode does not touch its kind.
#pragma once
#include "runtime/records/records.h"

class t_cctx;

// Error of a number kind that has no conversion to the mode: the value is kept.
inline constexpr int ZLK_ERR_MODENUM_CONVERT = 692;

// Whether numbers of the kind have a conversion to the mode (or keep their kind).
bool modenum_converts(int kind, t_eModeNum m);
// Whether the mode leaves a number of the kind as it is, so that converting
// it does nothing: a reader of many numbers asks once per kind, not per number.
bool modenum_keeps(int kind, t_eModeNum m);
// In place; the old heap cells are released.
void modenum_convert(t_cctx* ctx, coef* c);
void modenum_convert(coef* c);
// A deep converted copy; c is left untouched.
coef modenum_convertcopy(t_cctx* ctx, coef c);
coef modenum_convertcopy(coef c);
// The same into a given mode: the entries of kinds that hold other coefficients
// convert each of them this way.
void modenum_convert(t_eModeNum m, coef* c);
coef modenum_convertcopy(t_eModeNum m, const coef& c);
