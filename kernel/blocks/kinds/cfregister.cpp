// Kind 16 in the coefficient table: the copy, release, statistics and
// equality of blocks, their rows and columns against every kind, and the
// cells through which each number kind meets them.
#include <cmath>
#include <cstring>
#include "blocks/core/blocks.h"
#include "blocks/kinds/kinds.h"
#include "blocks/core/cf.h"
#include "blocks/core/hcoef_elemkernels.h"
#include "blocks/fourier/cfadd.h"
#include "blocks/calculus/cfcalc.h"
#include "blocks/fourier/cfmul.h"
#include "blocks/fourier/cfop.h"
#include "blocks/fourier/cfsubstf.h"
#include "coef/bool_struct.h"
#include "coef/coefvtable.h"
#include "coef/coefvtable_default.h"
#include "coef/coefutil.h"
#include "runtime/objects/objects.h"
#include "runtime/containers/containers.h"
#include "runtime/errors/errors.h"
#include "series/recpoly/recpoly.h"

namespace {
// The kinds that registered as numbers.
bool s_number[ZLK_COEF_NKIND];

coef fourier_copy(coef c) {
  coef_cf(c) = cf_copy(coef_cf(c));
  return c;
}
void fourier_delete(coef* c) { cf_delete(coef_cf(*c)); }
void fourier_stat(coef const* c, t_statcount* n1, t_statcount* n2, t_statcount* n3, t_statcount* bytes) {
  cf_stat(coef_cf(*c), n1, n2, n3, bytes);
}
// Same descriptor and equal blocks.
int fourier_cmpeq(coef const* a, coef const* b) {
  const fourcoef &x = coef_cf(*a), &y = coef_cf(*b);
  return fvd_cmp(x.descr, y.descr) == 1 && egal_t_Hcoef(x.block, y.block);
}
// The block's variables into both lists of a series descriptor, and its
// non-zero elements counted.
void cf_creedescriptcoef(t_cctx* ctx, coef* c, list_variable** p, list_variable** q, int32_t* count, int) {
  const fourcoef& f = coef_cf(*c);
  list_variable** at = p;
  list_variable** hat = q;
  for (uint32_t k = 0; k < f.descr->count; ++k) at = &descript_insertvar(*ctx, at, f.descr->var[k])->next;
  for (uint32_t k = 0; k < f.descr->count; ++k) hat = &descript_insertvar(*ctx, hat, f.descr->var[k])->next;
  // a kind without a zero test counts every element
  const int64_t n = Hcoef_count_nonzero(*f.block);
  *count += (int32_t)(n < 0 ? f.block->count : n);
}
// A function of the block through its samples; the operand released unless
// kept.
template <coef (*F)(t_cctx*, const fourcoef&)>
coef sampled(t_cctx* ctx, coef* c, int keep) {
  coef r = F(ctx, coef_cf(*c));
  if (!keep) annulcoef(c);
  return r;
}
coef fourier_power(coef* c, int keep, coef const* e) {
  coef r = cf_puiss(coef_cf(*c), *e, 1);
  if (!keep) annulcoef(c);
  return r;
}
coef fourier_conj(t_cctx* ctx, coef* c, int keep) {
  const fourcoef f = coef_cf(*c);
  if (!keep) coef_setzero(*c);
  return cf_conj(ctx, f, keep);
}
template <coef (*F)(t_cctx*, fourcoef, int)>
coef part(t_cctx* ctx, coef* c, int keep) {
  const fourcoef f = coef_cf(*c);
  if (!keep) coef_setzero(*c);
  return F(ctx, f, keep);
}
coef fourier_reorder(coef* c) {
  const fourcoef f = coef_cf(*c);
  coef_setzero(*c);
  return cf_ordonneran(t_cctx::getLocalCctx(), f);
}
bool cf_puisminmax_coef(t_cctx*, coef const* c, t_variable const* x, int& lo, int& hi) {
  return cf_Min_Max_Polynome(&lo, &hi, coef_cf(*c), x);
}
void cf_substvar_coef(t_cctx* ctx, coef* c, couple const* pairs) { cf_substitution_rapide(ctx, coef_cf(*c), pairs); }
coef cf_substser_coef(t_cctx* ctx, coef const*, t_variable const* x, coef const*, t_variable const*) {
  zlk_runerror(ctx, 275, x->getName());
  return coef_zero();
}
int cf_containcplx_coef(coef const* c) {
  const int k = coef_cf(*c).block->kind;
  return k != 0 && coef_kindrec(k).iscplx(nullptr) ? 1 : 0;
}
void cf_getring_coef(coef const* c, bool* kinds) {
  const int k = coef_cf(*c).block->kind;
  if (k > 0 && k < ZLK_COEF_NKIND) kinds[k] = true;
}
void cf_ppcm_denominateur_coef(t_cctx* ctx, coef* acc, coef const* c) {
  const Hcoef* b = coef_cf(*c).block;
  if (b->kind != 0) coef_kindrec(b->kind).Hcoef_ppcm_denominateur(ctx, acc, b);
}
// Under a monomial truncation a block has no product yet.
// The operands of a refusal are released as the operation would have.
void drop_operands(coef* a, int ka, coef* b, int kb) {
  if (!ka) annulcoef(a);
  if (!kb) annulcoef(b);
}
coef fourier_multrmon(t_cctx* ctx, coef* a, int ka, coef* b, int kb, troncmon const*, int) {
  zlk_runerror(ctx, 473, "cf_multrmon");
  drop_operands(a, ka, b, kb);
  return doublcoef(NAN);
}
// A numeric polynomial meets a block once it converts into the recursive form.
coef fourier_add_polr(t_cctx* ctx, coef* a, int ka, coef* b, int kb, int) {
  zlk_runerror(ctx, 473, "cf_add_polr");
  drop_operands(a, ka, b, kb);
  return coef_zero();
}
// Derivation and integration: the operand is taken over unless kept.
coef fourier_deriv(t_cctx*, coef* c, int keep, t_variable* x) {
  const fourcoef f = keep ? cf_copy(coef_cf(*c)) : coef_cf(*c);
  if (!keep) coef_setzero(*c);
  return cf_deriv(f, x);
}
coef fourier_integ(coef* c, t_variable* x, int) {
  const fourcoef f = coef_cf(*c);
  coef_setzero(*c);
  return cf_integcoef_explivar(f, x);
}
void fourier_der_varang(coef* c, t_variable* theta, t_variable*, coef* k) {
  cf_der_partielle_varang(t_cctx::getLocalCctx(), c, theta, *k);
}
void fourier_integ_varang(t_cctx* ctx, coef* c, coef* k, int a, t_variable* theta, t_variable*) {
  cf_integcoef_varang(ctx, c, k, a, theta);
}
void fourier_der_varserie(t_cctx* ctx, coef*, coef, int, list_varserie*, t_variable*) {
  zlk_runerror(ctx, 473, "cf_der_partielle_varserie");
}
void fourier_own(t_coef_vtable& r) {
  r.der_partielle_rec = fourier_deriv;
  r.integcoef_explivar = fourier_integ;
  r.der_partielle_varang = fourier_der_varang;
  r.integ_varang = fourier_integ_varang;
  r.der_partielle_varserie = fourier_der_varserie;
  r.exp = sampled<cf_exp>;
  r.cos = sampled<cf_cos>;
  r.sin = sampled<cf_sin>;
  r.log = sampled<cf_log>;
  r.log10 = sampled<cf_log10>;
  r.tan = sampled<cf_tan>;
  r.tanh = sampled<cf_tanh>;
  r.cosh = sampled<cf_cosh>;
  r.sinh = sampled<cf_sinh>;
  r.acos = sampled<cf_acos>;
  r.asin = sampled<cf_asin>;
  r.atan = sampled<cf_atan>;
  for (auto& cell : r.power_real) cell = fourier_power;
  r.conj = fourier_conj;
  r.real = part<cf_real>;
  r.imag = part<cf_imag>;
  r.puisminmax = cf_puisminmax_coef;
  r.substvar = cf_substvar_coef;
  r.substser = cf_substser_coef;
  r.containcplx = cf_containcplx_coef;
  r.getring = cf_getring_coef;
  r.ppcm_denominateur = cf_ppcm_denominateur_coef;
  r.ord = fourier_reorder;
  r.creedescript = cf_creedescriptcoef;
  r.cmpeq[BH_FOURIER] = fourier_cmpeq;
  r.fmaccnotr.set(BH_FOURIER, BH_FOURIER, cf_fmaccnotr_cfcfcf);
  r.copycoef = fourier_copy;
  // a block is a leaf: its sparse or dense form is its copy
  r.pleintocreu = r.creutoplein = fourier_copy;
  r.deletecoef = fourier_delete;
  r.foreach_cmtabanstat = fourier_stat;
}
void fourier_row(t_coef_vtable& r, int k) {
  r.mulnotr[k] = cf_mulnotr_cfcoef;
  r.multrmon[k] = fourier_multrmon;
  r.multr[k] = cf_multr_cfcoef;
  r.division[k] = cf_div_cf_coef_coef;
}
void fourier_column(t_coef_vtable& r) {
  r.mulnotr[BH_FOURIER] = cf_mulnotr_coefcf;
  r.multrmon[BH_FOURIER] = fourier_multrmon;
  r.multr[BH_FOURIER] = cf_multr_coefcf;
  r.division[BH_FOURIER] = cf_div_coef_cf_coef;
}
// A number kind meets Fourier blocks in both directions; a Fourier block's
// Euclidean division by any kind.
void fourier_number(int a, t_coefnum_nature) {
  if (a == 0) return;
  s_number[a] = true;
  cf_mul2bloc_numbercells(a);
  cf_minmax_numbercells(a);
  // a block never equals a multiprecision number
  if (coefkind_isnumber(a) && !coefkind_ismachine(a))
    coef_kindrec(BH_FOURIER).cmpeq[a] = coef_kindrec(a).cmpeq[BH_FOURIER] = egal_t_coef_default;
  coef_vtable_meetnumber(a, BH_FOURIER,
                         {.add = {cf_add_cstcf, cf_add_cfcst}, .mulnotr = {cf_mulnotr_cstcf, cf_mulnotr_cfcst}});
  for (auto& cell : coef_kindrec(BH_FOURIER).division_euclid) cell = cf_division_euclid;
}
}  // namespace

bool cf_isnumber(const coef& c) { return s_number[coef_col(c)]; }

// The sums with blocks, series polynomials and the block representations.
void coeffourier_vtable_init() {
  t_coef_vtable* t = g_zlk_coef_vtable;
  t[BH_FOURIER].name = "FOURCOEF";
  t[BH_FOURIER].egal_other = egal_t_coef_default;  // a Fourier block equals no other kind
  t[BH_FOURIER].add[BH_FOURIER] = static_cast<coef (*)(t_cctx*, coef*, int, coef*, int, int)>(cf_add);
  t[BH_FOURIER].add[BH_POLP] = cf_add_polp;
  t[BH_POLP].add[BH_FOURIER] = polp_add_cf;
  t[BH_FOURIER].add[BH_POLY] = cf_add_poly;
  t[BH_POLY].add[BH_FOURIER] = poly_add_cf;
  for (int k : {BH_HOMOG, BH_HDAL}) t[BH_FOURIER].add[k] = t[k].add[BH_FOURIER] = cf_add_homog;
  // only the kinds that exist: a write into the record of an unused kind
  // number copies one of its pages for nothing
  for (int k = BH_POLRDDBL; k <= BH_POLRDINTMODT8; ++k)
    if (coefkind_isnumpoly(k) || k == BH_POLRDINTMODT16 || k == BH_POLRDINTMODT32 || k == BH_POLRDINTMODT8)
      t[BH_FOURIER].add[k] = t[k].add[BH_FOURIER] = fourier_add_polr;
}

void cfregister_register() {
  coef_vtable_register_kindcells(
      {.kind = BH_FOURIER, .own = fourier_own, .row = fourier_row, .column = fourier_column, .number = fourier_number});
}
