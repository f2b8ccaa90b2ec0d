// Rational fractions (kind 15): a numerator over a denominator, each a
// polynomial, a block series or a number. The entries the coefficient table
// and the coefficient front door reach, and the workers behind them.
//
// Every operand travels with a keep flag: non-zero, the caller keeps it;
// zero, the callee takes it over. Every fraction a worker makes passes
// through the normalisation of series/fractions/cdiv_simplify.h.
#pragma once
#include "runtime/records/records.h"
#include "coef/coef_reptypes.h"
#include "coef/coef_numtypes.h"
#include "series/recpoly/coefnum_mixed_entries.h"

class t_cctx;
class t_troncworkstack;
class t_variable;
struct troncmon;
struct list_variable;
struct couple;
struct list_varval;

// ---- the value ----
// Whether the process has made a fraction yet.
bool cdiv_anymade();
// Two zero cells (fatal error 436 when memory fails).
divisor cdiv_cree();
// The cells only: the parts were moved out or consumed.
void cdiv_delete(divisor d);
// Both parts, then the cells.
void cdiv_deleteall(divisor d);
divisor cdiv_copy(divisor d);
// 1/den (the numerator the context's 1), no normalisation.
divisor cdiv_creefromden(coef den, int keep);
divisor cdiv_creefromnumden(coef num, int keepnum, coef den, int keepden);
// As a coefficient of kind 15.
coef cdiv_coef(divisor d);
inline divisor& coef2div(coef& c) { return coef2type<divisor>(c); }
inline const divisor& coef2div(const coef& c) { return coef2type<divisor>(c); }
inline coef& cdiv_num(const divisor& d) { return d.numden[0]; }
inline coef& cdiv_den(const divisor& d) { return d.numden[1]; }

// num/den in normal form, of any kind: a fraction numerator is error 458.
coef cdiv_creefromfrac(t_cctx* ctx, coef num, int keepnum, coef den, int keepden);
// num/den, both taken, of any kinds (fractions too): a fraction in normal
// form, or the number; a zero den is error 302.
coef cdiv_quotient(t_cctx* ctx, coef num, coef den);
// num/den placed at the level of v: num's polynomial structure in the
// variables before v stays; den is kept.
coef cdiv_creefromfrac_an(t_cctx* ctx, coef num, int keepnum, coef const& den, t_variable const* v);

// A part: a copy, or (keep 0) moved out with the rest freed.
coef cdiv_numer(divisor d, int keep);
coef cdiv_denom(divisor d, int keep);
coef cdiv_conj(t_cctx* ctx, divisor d, int keep);
// Both parts equal, structurally.
int cdiv_cmp_egal(divisor a, divisor b);
void cdiv_stat(divisor, t_statcount*, t_statcount*, t_statcount*, t_statcount*);

// Whether c is or holds a fraction.
bool cdiv_holdsfraction(const coef& c);
// c with every fraction over a number written as the polynomial it is, in
// ctx's order, into out (c kept); false, out zero, when some fraction has a
// denominator in a variable.
bool cdiv_aspolynomial(t_cctx* ctx, const coef& c, coef& out);

// ---- queries ----
// The zero of every fraction path: kind 0, or a double equal to 0.0.
bool cdiv_iszero(const coef& c);
int coef_hasdiv(coef const* c);
int coef_is1term(coef const* c);
int coef_hasvartronc(t_cctx* ctx, coef const* c);
t_variable* coef_getvarmostfact(coef const* c);
// Whether the denominator depends on one of the variables that follow,
// ended by a null pointer.
int cdiv_denhasnvar(divisor d, t_variable const* v, ...);
int cdiv_denhasvarexplicitimplicit(divisor d, t_variable const* v);
// Whether the denominator depends on a variable of the request list, whatever
// its power; with conjugates, on a registered conjugate of one as well.
int cdiv_denhasvarval(divisor d, list_varval const* l, bool conjugates = false);
int coef_hasvarcouple(coef const* c, couple const* l);
// c depends on v, as a series would.
bool cdiv_coef_dependon(coef const& c, t_variable const* v);

// ---- sums (a and b fractions, or one a constant) ----
coef cdiv_add(t_cctx*, coef*, int, coef*, int, int);
coef cdiv_addp(t_cctx* ctx, divisor f, int keepf, divisor g, int keepg, int par);
coef cdiv_addp_cst(t_cctx* ctx, divisor f, int keepf, coef c, int keepc, int par);

// ---- untruncated products ----
coef cdiv_mulnotr_divcoef(t_cctx*, coef*, int, coef*, int, int);
coef cdiv_mulnotr_coefdiv(t_cctx*, coef*, int, coef*, int, int);
coef cdiv_mulcnotr(t_cctx* ctx, divisor f, int keepf, divisor g, int keepg);
coef cdiv_mulnotr_coef(t_cctx* ctx, divisor f, int keepf, coef c, int keepc);
coef cdiv_mulnotr_cst(t_cctx* ctx, divisor f, int keepf, coef c, int keepc);

// ---- division and powers ----
coef cdiv_div_cdiv_coef_coef(t_cctx*, coef*, int, coef*, int);
coef cdiv_div_coef_cdiv_coef(t_cctx*, coef*, int, coef*, int);
coef cdiv_div(t_cctx* ctx, divisor f, int keepf, divisor g, int keepg);
coef cdiv_div_coef(t_cctx* ctx, divisor f, int keepf, coef c, int keepc);
coef cdiv_coef_div(t_cctx* ctx, coef c, int keepc, divisor f, int keepf);
coef cdiv_powerpos(t_cctx* ctx, divisor f, int keep, unsigned int n);
coef cdiv_powerneg(t_cctx* ctx, divisor f, int keep, int k);

// ---- truncated products ----
coef cdiv_multr_divcoef(t_cctx*, coef*, int, coef*, int, t_troncworkstack const*, int);
coef cdiv_multr_coefdiv(t_cctx*, coef*, int, coef*, int, t_troncworkstack const*, int);
coef cdiv_multr_coef(t_cctx* ctx, divisor d, int keepd, coef c, int keepc, t_troncworkstack const* w);
coef cdiv_multrmon_divpolp(t_cctx*, coef*, int, coef*, int, troncmon const*, int);
coef cdiv_multrmon_polpdiv(t_cctx*, coef*, int, coef*, int, troncmon const*, int);
coef cdiv_multrmon_divdiv(t_cctx*, coef*, int, coef*, int, troncmon const*, int);
// The fraction times a constant c under the degree truncation (the Fourier
// block's product calls it).
coef cdiv_mulctr_cst(t_cctx* ctx, divisor d, int keepd, coef c, int keepc, t_troncworkstack const* w, int nocheck);

// ---- derivation ----
coef cdiv_der_partielle(t_cctx* ctx, divisor d, int keep, t_variable* x);
coef cdiv_der_partielle_rec(t_cctx* ctx, divisor& d, int keep, t_variable* x);

// a / b in place, a or b a fraction: fractions are a field, so the quotient
// is exact whatever the two are.
void cdiv_division_exact(t_cctx* ctx, coef* a, coef const* b);

// The entries through which a number meets a fraction.
#define ZLK_COEFNUM_FRACTION_ENTRIES(A, M, MON, D, E)                                              \
  A(cdiv_Padd_cstdiv) A(cdiv_Padd_divcst) A(cdiv_mulnotr_cstdiv) A(cdiv_mulnotr_divcst)            \
  M(cdiv_multr_cstdiv) M(cdiv_multr_divcst)                                                        \
  MON(cdiv_multrmon_cstdiv) MON(cdiv_multrmon_divcst)                                              \
  D(cdiv_div_cstdiv) D(cdiv_div_divcst)                                                            \
  E(cdiv_division_euclid)

ZLK_COEFNUM_FRACTION_ENTRIES(ZLK_ARITH_ENTRY, ZLK_MULTR_ENTRY, ZLK_MULTRMON_ENTRY, ZLK_DIV_ENTRY, ZLK_EUCLID_ENTRY)
