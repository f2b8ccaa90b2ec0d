// Angular variables: a variable E that depends on an angle x through the
// record {x, argument a, phase p} stands for exp(i*(a*x + p)). The angle keeps
// the list of its dependants, newest first. Look-ups and creations of
// exponentials run under one process-wide lock, so that concurrent
// linearisations of one angle share a single exponential.
#pragma once
#include <string>
#include "runtime/records/records.h"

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
// The exponential W of base with exp(i*a*base) = factor*W^power, found or
// made as one step: the dependant of phase zero and argument a (power 1),
// else one whose real argument b divides a (power a/b; argument 1 first,
// phase zero first: one of phase q gives factor exp(-i*power*q), 1 otherwise);
// when none, one is made, of argument 1 for a whole a, of argument a
// otherwise. One angle keeps its commensurable frequencies as powers of one
// exponential: when a real a is commensurable with the argument of a
// dependant without being a whole multiple of it, the call is refused
// (run-time error 1578, null). With refuse false such an a has an
// exponential of its own instead (the measured frequencies of trigonometric
// series from data). a stays the caller's; factor is the caller's to free.
t_variable* varang_harmonic(t_cctx* ctx, t_variable* base, const coef& a, int& power, coef& factor,
                            bool* first = nullptr, bool refuse = true);
// Whether v = expi(base, a, p) is refused (run-time error 1577, or 1578 when it
// is no power of it) because base has an exponential other than v and its
// conjugate whose frequency is commensurable with a: it would stand for a power
// of that one while the series hold it as a variable of its own.
bool varang_refused(t_cctx* ctx, const t_variable* v, t_variable* base, const coef& a, const coef& p,
                    bool quiet = false);
// The frequency of the exponential v as the text a message shows.
std::string varang_frequency_text(t_cctx* ctx, const t_variable* v);
// Whether the frequency of the exponential v is a number.
bool varang_numeric_frequency(const t_variable* v);
// Whether the values of the exponential v at points are refused (run-time
// error 606, true): its frequency is not a number.
bool varang_refuse_evaluation(t_cctx* ctx, const t_variable* v);

// Files keep an exponential's definition as texts: a number "p/q" (exact) or
// "%.17g", "?" for what is no real number.
std::string varang_number_text(const coef& c);
// v = expi(base, a, p) from the texts of a file, when v is plain and the
// definition is one this session takes. When the session's exponentials of
// base hold it as a power, value receives that power (exp(i*f)*w^n) and the
// answer is true: the caller puts it in v's place. Otherwise the definition
// a script would write is added to missed ("v = expi(base, a, p)"). An
// exponential already defined alike is left as it is.
bool varang_restore(t_cctx* ctx, t_variable* v, t_variable* base, const std::string& a, const std::string& p,
                    std::string& missed, coef& value);
