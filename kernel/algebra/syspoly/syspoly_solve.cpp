// The front of the polynomial-system solvers: an array of equations and a list
// of variables checked, then a linear system solved directly or a non-linear
// one handed to a resultant engine through an adapter (exact coefficients as
// they are, floating ones through an exact copy in fresh variables) and a
// collector that builds the script's arrays.
#include <cmath>
#include <gmp.h>
#include <cstdio>
#include <cstring>
#include "algebra/polintmod/polintmod.h"
#include "algebra/syspoly/syspoly.h"
#include "algebra/syspoly/syspoly_answers.h"
#include "coef/coefvalue.h"
#include "coef/coefvtable.h"
#include "numbers/mpfr/mpfr.h"
#include "numbers/mp/mp.h"
#include "numeric/arrays/arrays.h"
#include "parallel/zlk_parallel.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/values/values.h"

namespace {

void drop(t_idcommon*& o) {
  if (o) o->Vdelete();
  o = nullptr;
}

const t_idcommon* element(const t_tableau* a, int32_t i) { return a->getid(i); }

// ---- checks ----

bool listed(const t_variable* v, const couple* vars) { return var_in_liste(v, vars) != nullptr; }

bool isconstant(const t_idcommon* d) {
  if (zlk_id_ispolintmod(d)) d = zlk_id_polintmod_getid(d);
  return d && (d->getFlag() == IDF_CONSTANTE ||
               (d->getFlag() == IDF_SERIE && static_cast<const t_serie*>(d)->getcountvar() == 0));
}

// Total degree at most 1: every first partial derivative of e is free of
// variables; s is e's series (the one a modular value holds), whose variables
// are taken. A modular value is derived as itself, modulo its prime.
bool islinear(t_cctx* ctx, const t_idcommon* e, const t_serie* s) {
  for (int i = 0; i < s->getcountvar(); ++i) {
    t_idcommon* d = const_cast<t_idcommon*>(e)->Vderiv(ctx, s->getvar(i + 1), 0);
    if (!d) return true;  // the error is set: the check stops anyway
    const bool constant = isconstant(d);
    d->Vdelete();
    if (!constant) return false;
  }
  return true;
}

// 571 for a negative power, 653 for a variable the list lacks.
void check_variables(t_cctx* ctx, const t_serie* s, const couple* vars, const char* command) {
  for (int i = 0; i < s->getcountvar() && !zlk_errorflag(); ++i) {
    t_variable* v = s->getvar(i + 1);
    if (s->puismin(ctx, v) < 0)
      zlk_runerror(ctx, 571);
    else if (!listed(v, vars))
      zlk_runerror(ctx, 653, v->getName(), command);
  }
}

// e is the equation, held the series it holds (e itself unless modular).
void solve_check_linear_serie(t_cctx* ctx, const t_idcommon* e, const t_idcommon* held, const couple* vars,
                              const char* command, bool& linear) {
  if (!held || held->getFlag() != IDF_SERIE) {
    zlk_runerror(ctx, 575);
    return;
  }
  const t_serie* s = static_cast<const t_serie*>(held);
  if (!islinear(ctx, e, s)) linear = false;
  check_variables(ctx, s, vars, command);
}

}  // namespace

bool tableau_solve_check(t_cctx* ctx, const t_tableau* system, const couple* vars, const char* command, bool& linear) {
  linear = true;
  const int32_t n = system->getSize();
  if (n > 1 && !strcmp(command, "roots_num") && zlk_id_ispolintmod(element(system, 0))) {
    if (!system->isringZp()) {
      zlk_runerror(ctx, 934, command);
      return false;
    }
    for (int32_t i = 0; i < n && !zlk_errorflag() && linear; ++i)
      solve_check_linear_serie(ctx, element(system, i), zlk_id_polintmod_getid(element(system, i)), vars, command,
                               linear);
  } else {
    for (int32_t i = 0; i < n && !zlk_errorflag() && linear; ++i)
      solve_check_linear_serie(ctx, element(system, i), element(system, i), vars, command, linear);
  }
  if (!linear && !zlk_errorflag()) {
    for (int32_t i = 0; i < n && !zlk_errorflag(); ++i) {
      const t_idcommon* e = element(system, i);
      if (!e || e->getFlag() != IDF_SERIE) {
        zlk_runerror(ctx, 575);
        break;
      }
      const t_serie* s = static_cast<const t_serie*>(e);
      check_variables(ctx, s, vars, command);
      if (!zlk_errorflag() && !zlk_coef_isringQ(&s->getcoef()) && !zlk_coef_isringR(&s->getcoef()))
        zlk_runerror(ctx, 649, (int)n);
    }
    if (!zlk_errorflag() && couple::size(vars) != n) zlk_runerror(ctx, 650, vars->var1->getName(), command);
  }
  return !zlk_errorflag();
}

// ---- widths ----

double syspoly_rootsnum_width(int count) {
  if (count <= 30) return 0.0;
  const double c = (double)count;
  return 0x1p-52 / (c * c);
}

double syspoly_interval_width(double width) { return width < 0 || width > 4e-16 ? 0.0 : width; }

namespace {

// ---- dispatchers ----

template <class S>
int interval_dispatch(t_cctx* ctx, const t_tableau* eq, answer_syspoly& answer, double width, const couple* vars) {
  width = syspoly_interval_width(width);
  if (eq->isringQ()) {
    solver_syspoly_Q_resultant_interval<S> solver(width);
    return solver.Vsolve(ctx, eq, vars, answer);
  }
  solver_syspoly_R<solver_syspoly_Q_resultant_interval<S>, double> solver(width);
  return solver.Vsolve(ctx, eq, vars, answer);
}

template <class S>
int rootsnum_dispatch(t_cctx* ctx, const t_tableau* eq, answer_syspoly& answer, int count, const couple* vars) {
  if (eq->isringQ()) {
    solver_syspoly_Q_resultant_rootsnum<S> solver(count);
    return solver.Vsolve(ctx, eq, vars, answer);
  }
  solver_syspoly_R<solver_syspoly_Q_resultant_rootsnum<S>, int> solver(count);
  return solver.Vsolve(ctx, eq, vars, answer);
}

int zlk_tableau_roots_interval_bivariate_real(t_cctx* ctx, const t_tableau* eq, t_idcommon*& out, double width,
                                              const couple* vars) {
  answer_syspoly_interval_2 answer(out);
  return interval_dispatch<solver_syspoly_2Q_resultant>(ctx, eq, answer, width, vars);
}

int zlk_tableau_roots_interval_nvariate_real(t_cctx* ctx, const t_tableau* eq, t_idcommon*& out, double width,
                                             const couple* vars) {
  answer_syspoly_interval_N answer(eq->getSize(), out);
  return interval_dispatch<solver_syspoly_NQ_resultant>(ctx, eq, answer, width, vars);
}

int zlk_tableau_roots_num_nonlinear_bivariate_real(t_cctx* ctx, const t_tableau* eq, int count, t_idcommon*& r1,
                                                   t_idcommon*& r2, t_idcommon*& r3, const couple* vars) {
  answer_syspoly_rootsnum_2 answer(r1, r2, r3);
  return rootsnum_dispatch<solver_syspoly_2Q_resultant>(ctx, eq, answer, count, vars);
}

int zlk_tableau_roots_num_nonlinear_nvariate_real(t_cctx* ctx, const t_tableau* eq, int count, t_idcommon*& r1,
                                                  t_idcommon*& r2, t_idcommon*& r3, const couple* vars) {
  answer_syspoly_rootsnum_N answer(eq->getSize(), r1, r2, r3);
  return rootsnum_dispatch<solver_syspoly_NQ_resultant>(ctx, eq, answer, count, vars);
}

// ---- the arrays' operations ----

t_idcommon* solve_numeric(t_cctx* ctx, const t_tableau* eq, bool realonly, int count, t_idcommon*& r1, t_idcommon*& r2,
                          t_idcommon*& r3, const couple* vars) {
  r1 = r2 = r3 = nullptr;
  bool linear = true;
  if (!tableau_solve_check(ctx, eq, vars, "roots_num", linear)) return nullptr;
  const int32_t n = eq->getSize();
  int found = -1;
  if (linear && n > 1) {
    found = zlk_tableau_roots_num_linear_nvariate_real(ctx, eq, count, r1, r2, r3, vars);
  } else if (!linear && realonly && n == 2) {
    found = zlk_tableau_roots_num_nonlinear_bivariate_real(ctx, eq, count, r1, r2, r3, vars);
  } else if (!linear && realonly && n > 2) {
    found = zlk_tableau_roots_num_nonlinear_nvariate_real(ctx, eq, count, r1, r2, r3, vars);
  } else {
    zlk_runerror(ctx, 570);
  }
  if (found >= 0) return new t_constante(nullptr, found);
  drop(r1), drop(r2), drop(r3);
  return nullptr;
}

t_idcommon* solve_interval(t_cctx* ctx, const t_tableau* eq, bool realonly, t_idcommon*& out, double width,
                           const couple* vars) {
  out = nullptr;
  bool linear = true;
  // linear systems go to the resultant engines too
  if (!tableau_solve_check(ctx, eq, vars, "roots_interval", linear)) return nullptr;
  const int32_t n = eq->getSize();
  int found = -1;
  // the engines take square systems, linear ones too
  if (linear && couple::size(vars) != n) {
    zlk_runerror(ctx, 650, vars->var1->getName(), "roots_interval");
    return nullptr;
  }
  if (realonly && n == 2)
    found = zlk_tableau_roots_interval_bivariate_real(ctx, eq, out, width, vars);
  else if (realonly && n > 2)
    found = zlk_tableau_roots_interval_nvariate_real(ctx, eq, out, width, vars);
  else
    zlk_runerror(ctx, 570);
  if (found >= 0) return new t_constante(nullptr, found);
  drop(out);
  return nullptr;
}

}  // namespace

t_idcommon* roots_interval(t_cctx* ctx, const t_idcommon* object, bool realonly, t_idcommon*& result, double width,
                           const couple* vars) {
  result = nullptr;
  // the isolation halves boxes until they are narrower than the width: a NaN
  // width is never reached
  if (std::isnan(width)) {
    zlk_runerror(ctx, 396, "roots_interval");
    return nullptr;
  }
  // the isolation brackets real roots only: a complex request is refused
  // rather than answered with the real ones
  if (!vars && !realonly) {
    zlk_runerror(ctx, 853);
    return nullptr;
  }
  if (ctx->getModenum() != NUMRAT) {
    return vars ? object->Vsolve_interval(ctx, realonly, result, width, vars)
                : object->Vroots_interval(ctx, realonly, result, width);
  }
  // machine rationals would overflow: the work runs on GMP rationals
  t_parallelcctx scope(ctx);
  t_cctx* priv = &scope.get();
  priv->setModenum(NUMRATMP);
  // the copy goes whatever happens, memory refused (error 436) included
  t_detidcommon copy(object->Vgetandcopyvalue(priv), true);
  if (!copy.getIdc()) return nullptr;
  return vars ? copy.getIdc()->Vsolve_interval(priv, realonly, result, width, vars)
              : copy.getIdc()->Vroots_interval(priv, realonly, result, width);
}

void syspoly_register() {
  tableau_solvehooks().numeric = solve_numeric;
  tableau_solvehooks().interval = solve_interval;
  tableau_solvehooks().samemodulus = zlk_id_polintmod_iscompatible;
}
