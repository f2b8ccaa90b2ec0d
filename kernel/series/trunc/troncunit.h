// What a truncated inverse or real power needs of its operand: the lowest
// power of the truncated variables it holds, and whether it is then a unit (a
// term free of every truncated variable). The recurrences keep, beside the
// degree of a cell, only the degrees its truncation leaves; a lowest cell
// without a constant term would divide each cell by a power of a later
// variable, and its products would lack the terms that power brings back.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>
#include "runtime/records/records.h"

class t_cctx;
class t_variable;

// Exponents by truncated variable; a variable left out has 0.
typedef std::vector<std::pair<t_variable*, int64_t>> t_troncmono;

// The lowest exponent over the terms of c of each truncated variable of ctx
// but x (a term without the variable has 0 there): the monomial c is a
// multiple of, seen through each kind's degree range (leaves included).
t_troncmono zlk_tronc_lowest(t_cctx* ctx, const coef& c, const t_variable* x);
// Whether c has a term free of every truncated variable of ctx; a leaf whose
// lowest degree is below 0 is taken to have one.
bool zlk_tronc_hasconstant(t_cctx* ctx, const coef& c);
// The product of v^(k e) over m in ctx's form.
coef zlk_tronc_monomial(t_cctx* ctx, const t_troncmono& m, int64_t k);
// Run-time error 1563: the series s has no term free of the truncated
// variables once their lowest power is taken out, so its inverse (or power)
// is no series of the truncation.
void zlk_tronc_refuse_nounit(t_cctx* ctx, const coef& s);
