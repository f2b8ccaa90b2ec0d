/*
 * Lets lower layers call coefficient services without linking to the layers that implement them.
 * Each service has a slot in this unit that is null until its owner registers a function; the
 * public wrapper then fetches the slot through zlk_hooked and forwards its arguments. The five
 * printers share one table instead of having a slot each. The slots are plain variables shared by
 * all threads and written without a lock, so registration must be finished before the first
 * service call.
 */
#include "runtime/objects/coefhooks.h"
#include "runtime/objects/cctx.h"
#include "runtime/errors/zlk_error.h"
#include "runtime/hooks/zlk_hook.h"

namespace {
t_coef_reorder_fn s_reorder = nullptr;
// Ties the slot to the name of the function that fills it, so the two must be kept in step when
// either is renamed.
ZLK_HOOKSLOT("zlk_register_coef_reorder", s_reorder);
t_coef_modenum_fn s_modenum = nullptr;
ZLK_HOOKSLOT("zlk_register_coef_modenum", s_modenum);
t_coef_cplxint_fn s_cplxint = nullptr;
ZLK_HOOKSLOT("zlk_register_coef_cplxint", s_cplxint);
t_coef_fromint_fn s_fromint = nullptr;
ZLK_HOOKSLOT("zlk_register_coef_fromint", s_fromint);
t_coef_copy_fn s_copy = nullptr;
ZLK_HOOKSLOT("zlk_register_coef_copy", s_copy);
t_coef_free_fn s_free = nullptr;
ZLK_HOOKSLOT("zlk_register_coef_free", s_free);
t_coef_idflag_fn s_idflag = nullptr;
ZLK_HOOKSLOT("zlk_register_coef_idflag", s_idflag);
t_coef_monomial_fn s_monomial = nullptr;
ZLK_HOOKSLOT("zlk_register_coef_monomial", s_monomial);
t_coef_variables_fn s_variables = nullptr;
ZLK_HOOKSLOT("zlk_register_coef_variables", s_variables);
t_coef_count_fn s_count = nullptr;
ZLK_HOOKSLOT("zlk_register_coef_count", s_count);
t_coef_printers s_printers = {};
// The value member stands for the whole table here and in printers() below, so whoever registers
// must fill all five members.
ZLK_HOOKSLOT("zlk_register_coef_printers", s_printers.value);

// who is the name of the public wrapper being called, so that a missing table can be reported
// under it.
const t_coef_printers& printers(const char* who) { return zlk_hooked(s_printers, &t_coef_printers::value, who); }
}  // namespace

// Registering again replaces the earlier function; the same goes for the setters below.
void zlk_register_coef_reorder(t_coef_reorder_fn f) { s_reorder = f; }
void zlk_register_coef_modenum(t_coef_modenum_fn f) { s_modenum = f; }
void zlk_register_coef_cplxint(t_coef_cplxint_fn f) { s_cplxint = f; }
void zlk_register_coef_fromint(t_coef_fromint_fn f) { s_fromint = f; }
void zlk_register_coef_copy(t_coef_copy_fn f) { s_copy = f; }
void zlk_register_coef_free(t_coef_free_fn f) { s_free = f; }
void zlk_register_coef_idflag(t_coef_idflag_fn f) { s_idflag = f; }
void zlk_register_coef_monomial(t_coef_monomial_fn f) { s_monomial = f; }
void zlk_register_coef_variables(t_coef_variables_fn f) { s_variables = f; }
void zlk_register_coef_count(t_coef_count_fn f) { s_count = f; }
// The table is copied, so the caller's may be a temporary.
void zlk_register_coef_printers(const t_coef_printers& p) { s_printers = p; }

// All are registered at start-up: a missing one is a build fault.
coef zlk_coef_reorder(t_cctx* ctx, coef c) {
  // The null context is replaced here, before the call. The other wrappers in this unit pass ctx
  // on unchanged and leave a null to the registered function.
  return zlk_hooked(s_reorder, "zlk_coef_reorder")(ctx ? ctx : t_cctx::getLocalCctx(), c);
}
void zlk_coef_modenum(t_cctx* ctx, coef* c) {
  zlk_hooked(s_modenum, "zlk_coef_modenum")(ctx, c);
}
coef zlk_coef_cplxint(t_cctx* ctx, int re, int im) {
  return zlk_hooked(s_cplxint, "zlk_coef_cplxint")(ctx, re, im);
}
void zlk_coef_free(coef* c) {
  zlk_hooked(s_free, "zlk_coef_free")(c);
}
void zlk_coef_print(t_cctx* ctx, FILE* f, const coef& c) { printers("zlk_coef_print").value(ctx, f, c); }
int zlk_coef_print_or_zero(t_cctx* ctx, FILE* f, const coef* c) {
  return printers("zlk_coef_print_or_zero").value_or_zero(ctx, f, c);
}
void zlk_coef_display(t_cctx* ctx, FILE* f, coef c) { printers("zlk_coef_display").display(ctx, f, c); }
int zlk_coef_print_real(int format, FILE* f, int kind, double re, double im) {
  return printers("zlk_coef_print_real").real(format, f, kind, re, im);
}
int zlk_coef_print_factor(t_cctx* ctx, FILE* f, const coef& c) {
  return printers("zlk_coef_print_factor").factor(ctx, f, c);
}
coef zlk_coef_fromint(t_cctx* ctx, long long n) {
  return zlk_hooked(s_fromint, "zlk_coef_fromint")(ctx, n);
}
coef zlk_coef_copy(coef c) {
  return zlk_hooked(s_copy, "zlk_coef_copy")(c);
}
signed char zlk_coef_idflag(const coef& c) {
  return zlk_hooked(s_idflag, "zlk_coef_idflag")(c);
}
coef zlk_coef_monomial(char kind, t_variable* v, int degree) {
  return zlk_hooked(s_monomial, "zlk_coef_monomial")(kind, v, degree);
}
void zlk_coef_variables(t_cctx* ctx, coef* c, list_variable** vars, list_variable** angles, int32_t* n) {
  zlk_hooked(s_variables, "zlk_coef_variables")(ctx, c, vars, angles, n);
}
uint32_t zlk_coef_count(const coef* c) {
  return zlk_hooked(s_count, "zlk_coef_count")(c);
}
