// Angular variables: a variable E that depends on an angle x through the
// record {x, argument a, phase p} stands for exp(i*(a*x + p)). The angle keeps
// the list of its dependants, newest first. Look-ups and creations of
// exponentials run under one process-wide lock, so that concurrent
// linearisations of one angle share a single exponential.
#pragma once
#include "runtime/coef.h"

class t_cctx;
class t_variable;

// v becomes exp(i*(argument*base + phase)); argument and phase are handed over
// (errors 168, 169, 278, 279 leave both variables unchanged).
void double_dep(t_variable* v, t_variable* base, coef argument, coef phase);
// A new exponential of base named "_EX<base><n>" with the first free n;
// argument and phase are handed over; null when it fails.
t_variable* varang_create(t_cctx* ctx, t_variable* base, coef argument, coef phase);
// The newest dependant of base with phase zero and argument 1 (or a), or null.
t_variable* varang_get1(t_variable* base);
t_variable* varang_getc(t_variable* base, const coef& a);
// The newest dependant of base with phase zero and argument a, created when
// there is none, look-up and creation as one step; a stays the caller's. With
// integer (a is an integer), argument 1 fits as well and is the one created:
// exp(i*a*x) is then that exponential to the power a. first, when given, is
// set when the variable was made as the first exponential of base.
t_variable* varang_getorcreate(t_cctx* ctx, t_variable* base, const coef& a, bool integer = false,
                               bool* first = nullptr);
