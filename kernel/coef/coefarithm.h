// Arithmetic front door: convert series operands to the context's
// representation, pick the truncated or untruncated form, dispatch by kinds.
#pragma once
#include "coef/coefkind.h"

class t_cctx;
class t_variable;

// What the front door needs of the layers above it, registered by them at
// start-up: the truncated product and multiply-accumulate (the
// series layer owns truncation work stacks and the rewriting in eps), the
// conversions into the sparse and dense forms (series) and into blocks.
typedef coef (*t_coef_multr_fn)(t_cctx* ctx, coef& a, int keep_a, coef& b, int keep_b, int parallel);
typedef void (*t_coef_fmacctr_fn)(t_cctx* ctx, coef* dest, coef& a, int keep_a, coef& b, int keep_b, int parallel);
typedef void (*t_coef_torep_fn)(coef* c, int keep);
typedef void (*t_coef_toblocks_fn)(coef* c);
void zlk_register_coef_truncated(t_coef_multr_fn mul, t_coef_fmacctr_fn fma);
void zlk_register_coef_forms(t_coef_torep_fn tosparse, t_coef_torep_fn todense);
// Sets the conversion into blocks; gives back the one it replaces.
t_coef_toblocks_fn zlk_register_coef_toblocks(t_coef_toblocks_fn f);

void mode_convert(t_cctx* ctx, coef* c, int f1, int f2, int* keep);
void mode_convert(coef* c, int f1, int f2, int* keep);

// Each operation without a context runs in the calling thread's context.
coef addcoef(coef a, coef b);
coef addcoef(t_cctx* ctx, coef a, coef b);
coef zlk_addcoef(coef a, int keep_a, coef b, int keep_b);
coef zlk_addcoef(t_cctx* ctx, coef a, int keep_a, coef b, int keep_b);
coef zlk_addcoef_seq(coef* a, coef* b);
void zlk_inccoef_seq(coef* a, coef* b);
void zlk_inccoef_seq(t_cctx* ctx, coef* a, coef* b);
void zlk_inccoef_seq2(t_cctx* ctx, coef* a, const coef* b);

// How a product is made; by default as the context says: the operands are
// converted to its representation, the product is truncated when it
// truncates, and runs in parallel when it could.
struct t_mulhow {
  bool convert = true;   // false: the operands are in the context's representation already
  bool truncate = true;  // false: the whole product, whatever the context's truncation
  int par = -1;          // the parallel flag the product's entries get; -1: the context's answer
};
// The product a*b in the context ctx; an operand is handed over unless kept.
coef zlk_mulcoef(t_cctx* ctx, coef a, int keep_a, coef b, int keep_b, t_mulhow how = {});
// The same in the calling thread's context, for the callers that hold none.
coef zlk_mulcoef(coef a, int keep_a, coef b, int keep_b, t_mulhow how = {});

coef divcoef(coef a, int keep_a, coef b, int keep_b);
coef divcoef(t_cctx* ctx, coef a, int keep_a, coef b, int keep_b);

void zlk_fmacoef_par(t_cctx* ctx, coef* dest, coef& a, int keep_a, coef& b, int keep_b, int parallel);
void zlk_fscalbacoef_par(t_cctx* ctx, coef* dest, coef& a, int keep_a, t_variable const* x, int n, int parallel);
void fminc(coef& dest, coef const& a, coef const& b);

coef power_ui(coef x, unsigned int n);
