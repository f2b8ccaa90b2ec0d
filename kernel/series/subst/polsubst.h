// Substitution of a series for one variable in recursive polynomials.
#pragma once
#include <atomic>
#include <cstdint>
#include <vector>
#include "runtime/records/records.h"

class t_cctx;
class t_tableau;
class t_variable;
struct couple;

// Values for variables, all substituted at once: values[k] replaces vars[k].
// The values are read, never changed.
struct t_substvalues {
  std::vector<const t_variable*> vars;
  std::vector<const coef*> values;
  // The arrays they come from, when they do: a leaf of another kind than a
  // recursive polynomial substitutes through its substser_tabvar entry, which
  // reads them.
  const t_tableau* vartab = nullptr;
  const t_tableau* valtab = nullptr;
  // Whether the value substituted into may hold fractions, whose variables
  // the order of its levels does not bound: false spares looking into them.
  bool fractions = true;
  // The position of v in vars, -1 when absent.
  int find(const t_variable* v) const;
};

// How the substitutions of several variables ran: levels walked on the calling
// thread and as parallel items, and the powers of values computed.
struct t_substvalues_paths {
  std::atomic<long> seq{0}, par{0}, powers{0};
  void reset() { seq = par = powers = 0; }
};
extern t_substvalues_paths g_zlk_substvalues_paths;

// P (sparse or dense, read only) with x replaced by s, whose first variable is
// v (null for a number).
coef polr_substser(t_cctx* ctx, coef const* P, t_variable const* x, coef const* s, t_variable const* v);
// Whether s may divide (a negative power replaced by a power of s divides by
// it): one over s is tried, and its refusal is the run-time error left set.
bool polsubst_divides(t_cctx* ctx, const coef& s);
// r (consumed) over s^n, n up to 2^31: s^(2^31) would hold exponents past 32
// bits where the quotient may not, so that one is divided by s^(2^31 - 1)
// and then by s.
coef polsubst_divpower(t_cctx* ctx, coef r, const coef& s, uint32_t n);
// P with its own variable replaced by s.
coef polr_substser_same(t_cctx* ctx, coef const* P, coef const* s, bool parallel);
// P with every x^k rewritten as y^q x^r, q and r the quotient (truncated toward
// zero) and remainder of k by a != 0; with keepsmall, terms with q < 1 stay.
coef polr_substpowser(t_cctx* ctx, coef const* P, t_variable* x, int a, t_variable* y, char keepsmall);
// P (sparse or dense, read only) with every variable of X replaced by its value
// at once: a value is never substituted into. Horner's scheme at the levels of
// the variables of X, each power of a value computed once per level; with
// parallel set, a level of more than 100 terms substitutes into its cells as
// parallel items.
coef polr_substser_values(t_cctx* ctx, coef const* P, const t_substvalues& X, bool parallel);
// Every level of *c (sparse or dense) in a variable x of a pair (x, y) put in
// y, in place; the levels are then out of the context's order until the
// caller rebuilds them.
void polr_substvar(t_cctx* ctx, coef* c, couple const* pairs);
