// Coefficient and exponent tables of Fourier blocks: what the two commands
// that move blocks to and from them call.
#pragma once
#include "runtime/records/records.h"

class t_cctx;
class t_idcommon;

// Zero or a Fourier block as its coefficient vector (or array) and its
// exponent array (null for zero without a declaration); false after error 186
// for any other value.
bool cf_tabexpis(t_cctx* ctx, const coef* c, t_idcommon*& coefs, t_idcommon*& exps);
// A block of the declared box from a numerical vector (owned: taken over) or
// an array of numbers; zero after errors 405, 406 (the declaration's size),
// and, for an array, 407 once no element was assigned.
coef cf_invtabexp_tabnum(t_idcommon* vector, int owned);
coef cf_invtabexp_tab(t_cctx* ctx, t_idcommon* array);
