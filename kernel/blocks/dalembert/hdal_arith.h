// Sums and products of d'Alembert series (kind 6), with the class rules of
// their monomials; the entries of kind 6 and of kinds 5 and 6 together in the
// coefficient table. Every refused operation leaves a zero result (or
// destination) and the operands valid: 443/444 and 450/451 (variables of a
// product), 445 (classes), 446/447 (variables of a sum), 448 (a number added
// outside the class (0, 0)), 470 (truncation), 471 (kinds 5 and 6 multiplied).
#pragma once
#include "coef/coef_reptypes.h"
#include "runtime/records/records.h"

class t_cctx;
class t_troncworkstack;
struct troncmon;

// A kind-6 value whose blocks all vanished becomes zero.
void HDALzlk_supzero(coef* c);

coef HDALadd2bloc(t_cctx* cctx, coef* a, int keepa, coef* b, int keepb, int par);
// A kind-5 operand joins the sum converted into the d'Alembert class.
coef Hcoef_add_homog_hdal(t_cctx* cctx, coef* a, int keepa, coef* b, int keepb, int par);
coef Hcoef_add_hdal_homog(t_cctx* cctx, coef* b, int keepb, coef* a, int keepa, int par);

// A·B, operands not consumed.
coef HDALmulplsbloc(t_cctx* cctx, const HDALcoef& a, const HDALcoef& b);
coef Hcoef_mulnotr_hdal_hdal(t_cctx* cctx, coef* a, int keepa, coef* b, int keepb, int par);
// 1 when D += A·B may run, else 0 after a run-time error.
int Hcoef_checkmulcaraparite_HDAL(t_cctx* cctx, const coef* d, const coef* a, const coef* b);
void Hcoef_fmaccnotr_hdal_hdal_hdal(t_cctx* cctx, coef* d, coef& a, int keepa, coef& b, int keepb, int par);
void Hcoef_fmacctr_hdal_hdal_hdal(t_cctx* cctx, coef* d, coef& a, int keepa, coef& b, int keepb,
                                  const t_troncworkstack* stack, int par);
coef HDALmultrpoly(t_cctx* cctx, const HDALcoef& a, const HDALcoef& b, const t_troncworkstack* stack);
coef Hcoef_multr_hdal_hdal(t_cctx* cctx, coef* a, int keepa, coef* b, int keepb, const t_troncworkstack* stack,
                           int par);
coef HDALmultrmon(t_cctx* cctx, coef* a, int keepa, coef* b, int keepb, const troncmon* mon, int par);

// A ·= c in place (zero when nothing remains); the truncated form.
void HDALmulbloccst(coef* a, const coef* c);
void HDALmultrC(t_cctx* cctx, coef* a, const coef* c, const t_troncworkstack* stack);
coef HDALmultrmonC(t_cctx* cctx, coef* a, int keepa, coef* c, int keepc, const troncmon* mon);

coef Hcoef_mulnotr_homog_hdal(t_cctx* cctx, coef* a, int keepa, coef* b, int keepb, int par);
coef Hcoef_multr_homog_hdal(t_cctx* cctx, coef* a, int keepa, coef* b, int keepb, const t_troncworkstack* stack,
                            int par);
coef Hcoef_multrmon_homog_hdal(t_cctx* cctx, coef* a, int keepa, coef* b, int keepb, const troncmon* mon, int par);

// The sums and products of kind 6 in its record and in kind 5's.
void hdal_arith_cells();
