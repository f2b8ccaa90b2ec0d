// The normal form of rational fractions, and the power-substitution rules
// that replace the gcd step once a script declares one.
#pragma once
#include "runtime/records/records.h"
#include "coef/coef_reptypes.h"

class t_cctx;
class t_variable;
class t_idcommon;
struct couple;

// Non-zero while rules are in force (they keep a computation sequential).
int cdiv_simplifyisenabled();
void cdiv_simplifyenable(int on);
// Appends the rule v^power -> value (taken over) and turns the rules on; a
// power 0 is error 302, no rule is added and value is freed.
void cdiv_simplifydeclaresubstpow(t_variable* v, int power, coef value);
// The rules of a variable that is being deleted go with it.
void cdiv_simplifydeletevar(const t_idcommon* obj);
// How many rules are declared.
int cdiv_simplifycount();

// With the rules on: *num and *den rewritten by every rule once, then
// consumed into *result; returns non-zero. Off: 0, nothing touched.
int cdiv_simplifyrules(t_cctx* ctx, coef* num, coef* den, coef* result);
// The normalisation entries; every operand is handed over.
coef cdiv_simplifynumden(t_cctx* ctx, coef num, coef den);
coef cdiv_simplifyden(t_cctx* ctx, divisor d);
coef cdiv_simplify(t_cctx* ctx, divisor d);

// Divides *a and *b by their polynomial gcd when one of the two roads can
// compute it; the pair stays as it is otherwise.
int coef_polgcd(t_cctx* ctx, coef* a, coef* b);
int coef_polgcd_ringZ(t_cctx* ctx, coef* a, coef* b);
int coef_polgcd_maple(t_cctx* ctx, coef* a, coef* b);

// The outside algebra session that the gcd may ask, as the session layer
// registers it; without one, no session exists and the pair stays.
class t_serie;
struct t_fraction_outsidegcd {
  int (*startlocal)(const char* program, int quiet);  // the slot, or -1
  bool (*isrunning)(int slot);
  int (*putserie)(int slot, const t_serie* s);
  int (*gcd)(int slot, const char* name1, const char* name2);
  // The session's value of the series' name read into the series, only when
  // it is a polynomial over the n variables vars with no power larger than
  // maxpower in size; 0 otherwise, and nothing is reported.
  int (*getpolynomial)(t_cctx* ctx, int slot, t_serie* s, t_variable* const* vars, int n, int maxpower);
};
void zlk_fraction_setoutsidegcd(const t_fraction_outsidegcd* ops);
// Forgets the session slot and the failed start (kernel reset, tests).
void coef_polgcd_resetsession();

// Each listed variable stands for the fraction v/1, and every value that
// depends on it is rewritten.
void cdiv_fracvar(t_cctx* ctx, const couple* vars);
// Whether a fraction variable was ever declared in the process.
bool cdiv_anyfracvar();
// c written in the session's variables, in place: a fraction variable only
// inside fractions, and the variables a fraction over a number holds that
// are no fraction variables above it.
void cdiv_sessionform(t_cctx* ctx, coef& c);
// The same for a value (id taken): a series and the elements of an array in
// place, a constant that holds a variable given back as a series.
t_idcommon* cdiv_sessionvalue(t_cctx* ctx, t_idcommon* id);
// Error 1591: word's result would hold v, no fraction variable, in a
// denominator; the message says to declare it.
void cdiv_refuseforeign(t_cctx* ctx, const char* word, const t_variable* v);
// The walk over every identifier visible to a context, which the interpreter
// registers at start-up.
typedef void (*t_fraction_idwalk)(t_cctx* ctx, void (*fn)(t_idcommon*, void*), void* data);
void zlk_fraction_setidwalk(t_fraction_idwalk walk);
// The walk over the values an identifier holds inside it (the elements of an
// array), which the arrays' owner registers at start-up; nothing for any other
// identifier.
typedef void (*t_fraction_eltwalk)(t_idcommon* id, void (*fn)(t_idcommon*, void*), void* data);
void zlk_fraction_seteltwalk(t_fraction_eltwalk walk);
