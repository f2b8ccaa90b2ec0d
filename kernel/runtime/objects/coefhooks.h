// Services on coefficients that the object model and the coefficient layer
// need from the layers above them: the reordering of a coefficient into a
// context's variable order (series layer), its conversion into a context's
// numeric mode (number layer), the building and freeing of small number
// constants (coefficient layer) and its display (printing layer). Their owners
// register them by its start-up function, before the start-up code
// runs.
#pragma once
#include <cstdio>
#include "runtime/records/coef.h"

class t_cctx;
class t_variable;
struct list_variable;

typedef coef (*t_coef_reorder_fn)(t_cctx* ctx, coef c);
typedef void (*t_coef_modenum_fn)(t_cctx* ctx, coef* c);

typedef coef (*t_coef_cplxint_fn)(t_cctx* ctx, int re, int im);
typedef coef (*t_coef_fromint_fn)(t_cctx* ctx, long long n);
typedef coef (*t_coef_copy_fn)(coef c);
typedef void (*t_coef_free_fn)(coef* c);
typedef signed char (*t_coef_idflag_fn)(const coef& c);
typedef coef (*t_coef_monomial_fn)(char kind, t_variable* v, int degree);
typedef void (*t_coef_variables_fn)(t_cctx* ctx, coef* c, list_variable** vars, list_variable** angles, int32_t* n);
typedef uint32_t (*t_coef_count_fn)(const coef* c);

void zlk_register_coef_reorder(t_coef_reorder_fn f);
void zlk_register_coef_modenum(t_coef_modenum_fn f);
void zlk_register_coef_cplxint(t_coef_cplxint_fn f);
void zlk_register_coef_fromint(t_coef_fromint_fn f);
void zlk_register_coef_copy(t_coef_copy_fn f);
void zlk_register_coef_free(t_coef_free_fn f);
void zlk_register_coef_idflag(t_coef_idflag_fn f);
void zlk_register_coef_monomial(t_coef_monomial_fn f);
void zlk_register_coef_variables(t_coef_variables_fn f);
void zlk_register_coef_count(t_coef_count_fn f);

// The printers of a coefficient, in the notation of the context's renderer.
struct t_coef_printers {
  // A single value: numbers through their factorized printer, anything else in
  // the display style.
  void (*value)(t_cctx* ctx, FILE* f, const coef& c);
  // The same, with a zero coefficient written as the integer 0.
  int (*value_or_zero)(t_cctx* ctx, FILE* f, const coef* c);
  // c in the context's display style (_affdist).
  void (*display)(t_cctx* ctx, FILE* f, coef c);
  // A number as the factor of a term that opens a sum, units written.
  int (*factor)(t_cctx* ctx, FILE* f, const coef& c);
  // A machine number re + i im of that numeric kind in that number format.
  int (*real)(int format, FILE* f, int kind, double re, double im);
};
void zlk_register_coef_printers(const t_coef_printers& p);

// c rebuilt in the variable order of ctx, or of the calling thread's context
// when ctx is null; c is consumed.
coef zlk_coef_reorder(t_cctx* ctx, coef c);
// *c converted in place into the numeric mode of ctx.
void zlk_coef_modenum(t_cctx* ctx, coef* c);
// The number re + i im in the numeric mode of ctx (real when im is 0).
coef zlk_coef_cplxint(t_cctx* ctx, int re, int im);
// The integer n in the numeric mode of ctx; 0 gives the zero coefficient.
coef zlk_coef_fromint(t_cctx* ctx, long long n);
// A copy of c that owns its own storage.
coef zlk_coef_copy(coef c);
// Frees what *c owns and leaves the zero coefficient.
void zlk_coef_free(coef* c);
// The identifier type flag of the script value that holds a coefficient of
// c's kind (a constant or a series).
signed char zlk_coef_idflag(const coef& c);
// The registered printers; a null context is the calling thread's.
void zlk_coef_print(t_cctx* ctx, FILE* f, const coef& c);
int zlk_coef_print_or_zero(t_cctx* ctx, FILE* f, const coef* c);
void zlk_coef_display(t_cctx* ctx, FILE* f, coef c);
int zlk_coef_print_factor(t_cctx* ctx, FILE* f, const coef& c);
int zlk_coef_print_real(int format, FILE* f, int kind, double re, double im);
// v to that degree as a coefficient of that kind; zero while the kind cannot
// build monomials yet.
coef zlk_coef_monomial(char kind, t_variable* v, int degree);
// The variables c depends on, as new lists (ordinary and angular) and the
// count the kind's descriptor gives.
void zlk_coef_variables(t_cctx* ctx, coef* c, list_variable** vars, list_variable** angles, int32_t* n);
// The number of numeric coefficients c holds.
uint32_t zlk_coef_count(const coef* c);
