/*
 * Evaluates a series in machine numbers. coef_num_fast turns the given values into cells, lets the
 * registered block evaluator take its share of them, walks the coefficient tree and converts the
 * sum back to a coefficient. Sparse levels recurse and carry a multiplier down to the leaves,
 * while dense levels run in one loop over a fixed stack of frames. Other kinds go through the
 * coefficient table, whose entries for sparse, dense and fraction coefficients lead back to these
 * walks, so the kinds may nest freely.
 */
#include "series/eval/serie_evalfast.h"
#include <cmath>
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/hooks/hooks.h"
#include "series/fractions/fraction.h"
#include "series/recpoly/polplein.h"
#include "series/recpoly/polynome.h"
#include "series/values/serie.h"
#include "series/eval/serie_evaldbl.h"
#include "series/eval/eval.h"

namespace {
t_fasteval_hooks s_hooks = {};
ZLK_HOOKSLOT("zlk_serie_setfasteval", s_hooks.start);

// The cell of v; null when none (a walk given too few cells adds nothing).
const list_varval* cell_of(const list_varval* l, const t_variable* v) {
  while (l && l->variable != v) l = l->next;
  return l;
}
numeric cell_value(const list_varval* l) {
  return l->kind == 3 ? numeric_cplx({l->value[0], l->value[1]}) : numeric_real(l->value[0]);
}
// x^d, d of any sign.
numeric power_of(const numeric& x, int d) {
  // A zero exponent gives 1 even at x = 0, so a constant term survives there; a negative exponent
  // at 0 gives an infinity.
  if (x.kind != 3) return numeric_real(std::pow(x.v.d, (double)d));
  return numeric_cplx(i_compl_pow2d(x.v.z.re, x.v.z.im, d));
}
numeric entry_value(HomogFastEval* E, const coef* c, list_varval* cells) {
  return coef_rec(*c).evalnum_coef2num(E, c, cells);
}

// One level of the dense walk: its polynomial and value, where it stands and
// what it has summed so far.
struct t_denseframe {
  const polplein* p;
  numeric x;
  int64_t degree;  // steps past either end of the 32-bit range end the walk
  bool descending;
  // Holds x to the current degree, and stays untouched while a nested level runs, since that
  // level's sum is multiplied by it afterwards.
  numeric power;
  numeric acc;
  // The first degree: 0 when the range holds it (then downwards), else the
  // lowest one.
  void start(const polplein* q, numeric value) {
    p = q;
    x = value;
    acc = numeric_real(0.0);
    const int lo = q->getdegreemin(), hi = q->degreemax;
    // Starting at degree 0 with power 1 means that a range such as 0..3 needs no division at all,
    // and x = 0 is then harmless to it.
    descending = lo <= 0 && hi >= 0;
    degree = descending ? 0 : lo;
    power = descending ? numeric_real(1.0) : power_of(x, lo);
  }
  // false once every degree has been visited.
  bool next() {
    // A range of -2..2 is visited as 0, -1, -2, 1, 2. A range that lacks degree 0 is simply
    // climbed from its lowest degree.
    const int lo = p->getdegreemin(), hi = p->degreemax;
    if (descending) {
      if (--degree >= lo) {
        power = i_numeric_div(power, x);
        return true;
      }
      if (hi <= 0) return false;
      descending = false;
      degree = 1;
      // The upward half restarts from x instead of multiplying back up: at x = 0 the divisions
      // have made the power infinite, and infinity times 0 would turn the positive degrees into
      // NaN.
      power = x;
      return true;
    }
    if (++degree > hi) return false;
    power = i_numeric_mul(power, x);
    return true;
  }
};

numeric dense_walk(HomogFastEval* E, const coef* c, list_varval* cells) {
  t_denseframe frames[kEvalFastMaxLevels];
  int top = 0;
  auto value_of = [&](const polplein& q) {
    const list_varval* l = cell_of(cells, q.getvar());
    return l ? cell_value(l) : numeric_real(0.0);
  };
  frames[0].start(&coef2polp(*c), value_of(coef2polp(*c)));
  for (;;) {
    // The reference is taken again on each turn because top moves when a level is entered or
    // finished.
    t_denseframe& f = frames[top];
    const coef* cell = f.p->getcoef((int)f.degree);
    if (cell->flag == BH_POLP) {
      // Tested before the push, so the highest index used is 50, the last one in the array.
      if (top + 1 == kEvalFastMaxLevels) {
        zlk_runerror(133);
        return numeric_real(0.0);
      }
      frames[++top].start(&coef2polp(*cell), value_of(coef2polp(*cell)));
      continue;
    }
    // Empty cells must be skipped, not multiplied: with an infinite power, a zero coefficient
    // would add NaN.
    if (cell->flag != BH_ZERO) {
      const numeric v = cell->flag == BH_DBL || cell->flag == BH_ZDBL ? coef_2_numeric(*cell)
                                                                       : entry_value(E, cell, cells);
      i_numeric_paddconst(&f.acc, i_numeric_mul(v, f.power));
    }
    // the finished levels hand their sums to their parents
    while (!frames[top].next()) {
      if (top == 0) return frames[0].acc;
      // For 3 + x(2 + y) at x = 2, y = 5, the inner level ends with 7; the outer one, holding 3
      // and standing at power 2, adds 14 and reaches 17. The loop then advances the outer level,
      // which may be finished in its turn.
      const numeric v = frames[top].acc;
      --top;
      i_numeric_paddconst(&frames[top].acc, i_numeric_mul(v, frames[top].power));
    }
  }
}

numeric poly_entry(HomogFastEval* E, const coef* c, list_varval* cells) {
  return evalcoef_num_poly(E, c, cells, numeric_real(1.0));
}
numeric dense_entry(HomogFastEval* E, const coef* c, list_varval* cells) { return evalcoef_num_polh(E, c, cells); }
// A fraction: its numerator's value over its denominator's.
numeric fraction_entry(HomogFastEval* E, const coef* c, list_varval* cells) {
  const divisor& d = coef2div(*c);
  const numeric one = numeric_real(1.0);
  // A zero denominator raises no error here, unlike in evalcoef_num, where it is error 302.
  return i_numeric_div(evalcoef_num_num(E, &cdiv_num(d), cells, one), evalcoef_num_num(E, &cdiv_den(d), cells, one));
}
}  // namespace

void zlk_serie_setfasteval(const t_fasteval_hooks& h) { s_hooks = h; }
const t_fasteval_hooks& zlk_serie_fasteval() {
  // The lookup names start alone, while coef_num_fast calls all four functions untested, so a
  // registration has to fill the whole set.
  return zlk_hooked(s_hooks, &t_fasteval_hooks::start, "zlk_serie_setfasteval");
}

coef i_numeric_2_coef(const numeric& v) {
  // A complex value with imaginary part 0 falls through and becomes a plain double, and a real 0.0
  // or -0.0 becomes the zero coefficient.
  if (v.kind == 3 && v.v.z.im != 0.0) return complcoef(v.v.z);  // a NaN part compares different
  const double re = v.kind == 3 ? v.v.z.re : v.v.d;
  if (re == 0.0) return coef_zero();
  return doublcoef(re);
}

numeric coef_2_numeric(const coef& c) {
  const complexe z = evaldbl_coefvalue(c);
  return c.flag == BH_ZDBL || z.im != 0.0 ? numeric_cplx(z) : numeric_real(z.re);
}

numeric evalcoef_num_num(HomogFastEval* E, const coef* c, list_varval* cells, numeric m) {
  switch (c->flag) {
    case BH_ZERO: return numeric_real(0.0);
    case BH_DBL:
    case BH_ZDBL: return i_numeric_mul(m, coef_2_numeric(*c));
    case BH_POLY: return evalcoef_num_poly(E, c, cells, m);
    // Table entries take no multiplier, so m is applied to what they return. Dense polynomials and
    // fractions arrive here too.
    default: return i_numeric_mul(m, entry_value(E, c, cells));
  }
}

numeric evalcoef_num_poly(HomogFastEval* E, const coef* c, list_varval* cells, numeric m) {
  const polynome& p = coef2poly(*c);
  numeric r = numeric_real(0.0);
  const list_varval* l = cell_of(cells, p.getvar());
  // Without a usable cell the whole polynomial counts as 0, its degree 0 term included.
  if (!l || (l->kind != 2 && l->kind != 3)) return r;
  const numeric x = cell_value(l);
  // The powers gather in the multiplier: for 5x^2y at x = 3, y = 2 it goes from 1 to 9 to 18, and
  // the leaf gives 90. Each power is computed afresh, so gaps between degrees cost nothing.
  for (const terme* t = p.getrootterm(); t; t = t->next)
    i_numeric_paddconst(&r, evalcoef_num_num(E, &t->c, cells, i_numeric_mul(m, power_of(x, t->deg))));
  return r;
}

numeric evalcoef_num_polh(HomogFastEval* E, const coef* c, list_varval* cells) {
  if (c->flag == BH_POLP) return dense_walk(E, c, cells);
  return evalcoef_num_num(E, c, cells, numeric_real(1.0));
}

coef coef_num_fast(t_cctx*, const t_serie* s, const list_varcoef* L) {
  list_varval* values = nullptr;
  list_varval** tail = &values;
  for (const list_varcoef* u = L; u; u = u->next) {
    const complexe z = evaldbl_coefvalue(u->value);
    *tail = cree_varval(u->variable, z.re, z.im);
    tail = &(*tail)->next;
  }
  const t_fasteval_hooks& h = zlk_serie_fasteval();
  HomogFastEval* E = h.start();
  // The list goes by address because cells may be taken out of it, its head among them; the
  // deletion at the end frees what is left.
  h.creelistvarval(E, s, &values, nullptr);
  coef r = coef_zero();
  if (!zlk_errorflag()) {
    h.update(E, nullptr);
    const coef& c = s->getcoef();
    if (c.flag != BH_ZERO) r = i_numeric_2_coef(evalcoef_num_polh(E, &c, values));
    // A walk stopped by an error still returns a number, which must not reach the caller.
    if (zlk_errorflag()) annulcoef(&r);
  }
  h.end(E);
  delete_listvarval(values);
  return r;
}

void serie_evalfast_register() {
  coef_vtable_register_kindcells({.kind = BH_POLY, .own = [](t_coef_vtable& r) { r.evalnum_coef2num = poly_entry; }});
  coef_vtable_register_kindcells({.kind = BH_POLP, .own = [](t_coef_vtable& r) { r.evalnum_coef2num = dense_entry; }});
  coef_vtable_register_kindcells(
      {.kind = BH_DIVISOR, .own = [](t_coef_vtable& r) { r.evalnum_coef2num = fraction_entry; }});
}
