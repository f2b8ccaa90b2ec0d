/*
 * Reads number coefficients as complex doubles and keeps a list of variable values for a series
 * evaluated repeatedly. cree_listvarval_serie fills that list from given pairs and, on request, a
 * list of links with one link per value in the same order. update_listvarval then rewrites the
 * values from an array of doubles by walking both lists side by side, so neither may be reordered
 * or shortened alone. In both steps an exponential gets its value from the same two functions, one
 * for a real angle and one for a complex angle.
 */
#include "series/eval/serie_evaldbl.h"
#include <cmath>
#include <cstdlib>
#include "coef/coefvtable.h"
#include "numbers/machine/machine.h"
#include "runtime/objects/objects.h"
#include "runtime/containers/containers.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "series/values/serie.h"
#include "series/angles/varang.h"

namespace {
// How a number reads in double precision: real machine kinds through their
// double, complex ones through their complex double, any other by its own test.
bool reads_real(const coef& c) {
  if (c.flag == BH_ZERO) return true;
  if (coefkind_ismachine(c.flag)) return !coefkind_iscomplexnumber(c.flag);
  return coef_rec(c).isreal(&c);
}
double as_double(const coef& c) { return zlk_iszero(c) ? 0.0 : coef_rec(c).coef2dbl(&c); }
complexe as_complex(const coef& c) { return evaldbl_coefvalue(c); }
complexe mul(complexe a, complexe b) { return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; }
}  // namespace

complexe evaldbl_coefvalue(const coef& c) {
  if (zlk_iszero(c)) return {0.0, 0.0};
  if (reads_real(c)) return {as_double(c), 0.0};
  return coef_rec(c).coef2zdbl(&c);
}

// With argument 2, phase 0.5 and angle 1, all real, psi is 2.5 and the result cos 2.5 + i sin 2.5.
// A complex argument or phase takes the second path, where the modulus need not be 1.
complexe s_evaldblvarang(const t_variable* v, const double* theta) {
  const t_vardepang* d = v->getdepang();
  const coef &a = d->argument, &p = d->phase;
  if (reads_real(a) && reads_real(p)) {
    // a zero argument leaves the phase alone, whatever theta is
    const double psi = zlk_iszero(a) ? as_double(p) : as_double(p) + as_double(a) * *theta;
    return {std::cos(psi), std::sin(psi)};
  }
  complexe z = as_complex(p);
  if (!zlk_iszero(a)) {
    const complexe at = mul(as_complex(a), {*theta, 0.0});
    z = {z.re + at.re, z.im + at.im};
  }
  return i_compl_expi(z);
}

complexe s_evalcomplexevarang(const t_variable* v, const complexe* theta) {
  const t_vardepang* d = v->getdepang();
  complexe z = as_complex(d->phase);
  // Skipping a zero argument keeps an infinite angle out of the product, where 0 times infinity
  // would give NaN.
  if (!zlk_iszero(d->argument)) {
    const complexe at = mul(as_complex(d->argument), *theta);
    z = {z.re + at.re, z.im + at.im};
  }
  return i_compl_exp(mul({0.0, 1.0}, z));
}

int varval_bindkind(const t_variable* V, const t_variable* u) {
  const t_vardepang* dep = V->getdepang();
  return u == V ? 0 : V->getconj() && u == V->getconj() ? 1 : dep && u == dep->angle ? 2 : -1;
}

// After an error the inner loop no longer runs, so the remaining variables all count as missing:
// the returned number means something only while the error flag is clear.
int cree_listvarval_serie(const t_serie* s, const list_varval* pairs, list_varval** values, list_var_lien** links) {
  *values = nullptr;
  if (links) *links = nullptr;
  list_varval** vt = values;
  list_var_lien** lt = links;
  int missing = 0;
  for (const list_variable* l = s->getdescripteur()->getlistvar_const(); l; l = l->next) {
    t_variable* V = l->variable;
    bool matched = false;
    for (const list_varval* u = pairs; u && !zlk_errorflag(); u = u->next) {
      const int kind = varval_bindkind(V, u->variable);
      if (kind < 0) continue;
      if (matched) {
        zlk_runerror(184, u->variable->getName(), V->getName());
        break;
      }
      matched = true;
      const bool cplx = u->kind == 3;
      complexe w = {u->value[0], cplx ? u->value[1] : 0.0};
      // The pair values the conjugate, so V takes the mirrored number: 1+2i given for the
      // conjugate stores 1-2i.
      if (kind == 1) w.im = -w.im;
      if (kind == 2) {
        if (varang_refuse_evaluation(t_cctx::getLocalCctx(), V)) continue;
        w = cplx ? s_evalcomplexevarang(V, &w) : s_evaldblvarang(V, &u->value[0]);
      }
      list_varval* c = cree_varval(V, w.re, w.im);
      *vt = c;
      vt = &c->next;
      if (links) {
        list_var_lien* k = cree_varlien(u->variable, kind);
        *lt = k;
        lt = &k->next;
      }
    }
    if (!matched) ++missing;
  }
  return missing;
}

void update_listvarval(list_varval* values, const list_var_lien* links, const double* x) {
  for (; links && values; links = links->next, values = values->next) {
    // A real link reads one double at its position, a complex one two in a row: position 3 reads
    // x[3] and x[4].
    const double* at = x + links->position;
    complexe w;
    if (links->valuekind == 0) {
      if (links->linkkind == 0 || links->linkkind == 1) w = {at[0], 0.0};
      else if (links->linkkind == 2) w = s_evaldblvarang(values->variable, at);
      else continue;
    } else if (links->valuekind == 1) {
      const complexe t = {at[0], at[1]};
      if (links->linkkind == 0) w = t;
      else if (links->linkkind == 1) w = {t.re, -t.im};
      else if (links->linkkind == 2) w = s_evalcomplexevarang(values->variable, &t);
      else continue;
    } else {
      continue;
    }
    values->value[0] = w.re;
    values->value[1] = w.im;
    // An exponential is complex even at a real angle, so only a plain or conjugate link from a
    // real value leaves a real cell.
    values->kind = links->valuekind == 0 && links->linkkind != 2 ? 2 : 3;
  }
}

