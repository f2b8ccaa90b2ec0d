// The front of the polynomial-system solvers: an array of equations and a list
// of variables checked, then a linear system solved directly or a non-linear
// one handed to a resultant engine through an adapter (exact coefficients as
// they are, floating ones through an exact copy in fresh variables) and a
// collector that builds the script's arrays.
#include <gmp.h>
#include <cstdio>
#include <cstring>
#include "algebra/polintmod.h"
#include "algebra/syspoly.h"
#include "coef/coefvalue.h"
#include "coef/coefvtable.h"
#include "numbers/fpmpcoef.h"
#include "numbers/intmpcoef.h"
#include "numeric/tableau.h"
#include "numeric/tableau_coeftabexp.h"
#include "runtime/coefhooks.h"
#include "runtime/couple.h"
#include "runtime/listvar.h"
#include "runtime/variable.h"
#include "runtime/zlk_error.h"
#include "series/constante.h"
#include "series/serie.h"

namespace {

// Takes an array of equations from its checks to the arrays of roots. solve_numeric and
// solve_interval first call tableau_solve_check, then choose a route by linearity, the number of
// equations and the real-only flag. The non-linear and interval routes build a collector over the
// caller's result pointers and pass it to a dispatcher, which wraps an engine in the exact or the
// floating adapter and hands the collector on to it. Errors travel in the error flag; a negative
// root count means failure, and the solve functions then release whatever had been stored.
void drop(t_idcommon*& o) {
  if (o) o->Vdelete();
  o = nullptr;
}

const t_idcommon* element(const t_tableau* a, int32_t i) { return a->getid(i); }

// ---- checks ----

bool listed(const t_variable* v, const couple* vars) { return var_in_liste(v, vars) != nullptr; }

// A modular value is unwrapped first and judged by what it holds. A series without variables
// counts as constant too; null does not.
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
    // getvar counts from 1. For x*y + 1 the derivative by x is y, which still has a variable, so
    // the equation is not linear; for 2*x + 3*y the derivatives 2 and 3 are constants.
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
    // The power is tested before the membership: 1/x with x not in the list gives 571, not 653.
    // The loop then stops, so one variable is reported.
    if (s->puismin(ctx, v) < 0) zlk_runerror(ctx, 571);
    else if (!listed(v, vars)) zlk_runerror(ctx, 653, v->getName(), command);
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
  // linear is cleared here but not set, so one non-linear equation decides for the whole array;
  // the caller must start it at true.
  if (!islinear(ctx, e, s)) linear = false;
  check_variables(ctx, s, vars, command);
}

bool isringZp(const t_tableau* a) {
  const t_idcommon* first = element(a, 0);
  for (int32_t i = 0; i < a->getSize(); ++i)
    if (!zlk_id_polintmod_iscompatible(first, element(a, i))) return false;
  return true;
}

}  // namespace

// On true, linear tells the caller which solver to use; on false the error flag is set and linear
// has no meaning. A linear system need not be square here: the number of variables is compared
// with n for non-linear ones, and solve_interval makes that test itself for the linear ones.
bool tableau_solve_check(t_cctx* ctx, const t_tableau* system, const couple* vars, const char* command,
                         bool& linear) {
  linear = true;
  const int32_t n = system->getSize();
  if (n > 1 && !strcmp(command, "roots_num") && zlk_id_ispolintmod(element(system, 0))) {
    if (!isringZp(system)) {
      zlk_runerror(ctx, 934, command);
      return false;
    }
    // The derivative is taken of the modular value while the variables are read from the series
    // inside it, hence the two arguments.
    for (int32_t i = 0; i < n && !zlk_errorflag() && linear; ++i)
      solve_check_linear_serie(ctx, element(system, i), zlk_id_polintmod_getid(element(system, i)), vars, command,
                               linear);
  } else {
    for (int32_t i = 0; i < n && !zlk_errorflag() && linear; ++i)
      solve_check_linear_serie(ctx, element(system, i), element(system, i), vars, command, linear);
  }
  if (!linear && !zlk_errorflag()) {
    // Starts again from the first equation, because the loops above stop at the first non-linear
    // one: if that is x*y - 1 at index 0, the variables of equation 1 have not been checked yet.
    // The coefficient ring is tested here as well, for non-linear systems alone.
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
  // Up to 30 the width is 0. Beyond that it shrinks with the square of count: 32 gives 2^-52 /
  // 1024 = 2^-62.
  if (count <= 30) return 0.0;
  const double c = (double)count;
  return 0x1p-52 / (c * c);
}

// Negative widths and those above 4e-16 are replaced by 0: 1e-10 is passed on as 0, 1e-20 as it
// is.
double syspoly_interval_width(double width) { return width < 0 || width > 4e-16 ? 0.0 : width; }

namespace {

// ---- collectors ----

t_idcommon* zero() { return new t_constante(nullptr, 0); }

// The pointer takes whatever object Vupdatevalue returns, so a copy of it made earlier must not be
// used afterwards. Null, a result not built yet, is skipped.
void update(t_cctx* ctx, t_idcommon*& out) {
  if (out) out = out->Vupdatevalue(ctx, true);
}

void put(t_idcommon* array, int32_t position, t_idcommon* value) {
  init_elt_tab_idc(static_cast<t_tableau*>(array), value, position);
}

// Each collector implements one of the two Vaddroot forms; a call of the other is an internal
// error and does not return.
[[noreturn]] void wrongform(const char* method, const char* marker) { zlk_iceerror(1000, method, marker); }

class answer_syspoly_interval_2 final : public answer_syspoly {
 public:
  // out is the caller's own pointer, held by reference. It is cleared at once, so a failure before
  // Vinit leaves null, which drop and update both accept.
  explicit answer_syspoly_interval_2(t_idcommon*& out) : m_out(out) { m_out = nullptr; }
  // No root gives the constant 0 in place of an array; otherwise there is one row per root.
  void Vinit(int count) override { m_out = count == 0 ? zero() : creeinit_tab2D(1, count, 1, 4); }
  void Vaddroot(t_cctx*, int root, const t_constante* lo1, const t_constante* hi1, const t_constante* lo2,
                const t_constante* hi2) override {
    // Rows follow one another in a flat index from 0: root 2 fills slots 8 to 11 with lo1, hi1,
    // lo2, hi2. The bounds are copied, so the array has its own values and the constants passed in
    // stay with their owner.
    put(m_out, 4 * root, lo1->Vcopy());
    put(m_out, 4 * root + 1, hi1->Vcopy());
    put(m_out, 4 * root + 2, lo2->Vcopy());
    put(m_out, 4 * root + 3, hi2->Vcopy());
  }
  void Vaddroot(t_cctx*, int, int, const t_constante*, const t_constante*) override {
    wrongform("answer_syspoly_interval_2::Vaddroot", "var>2");
  }
  void Vfinish() override {}
  void Vupdate(t_cctx* ctx) override { update(ctx, m_out); }

 private:
  t_idcommon*& m_out;
};

class answer_syspoly_interval_N final : public answer_syspoly {
 public:
  answer_syspoly_interval_N(int32_t n, t_idcommon*& out) : m_n(n), m_out(out) { m_out = nullptr; }
  void Vinit(int count) override { m_out = count == 0 ? zero() : creeinit_tab2D(1, count, 1, 2 * m_n); }
  void Vaddroot(t_cctx*, int, const t_constante*, const t_constante*, const t_constante*,
                const t_constante*) override {
    wrongform("answer_syspoly_interval_N::Vaddroot", "var=2");
  }
  void Vaddroot(t_cctx*, int root, int var, const t_constante* lo, const t_constante* hi) override {
    // A row holds one pair per unknown: with m_n = 3, root 1 and var 2 go to slots 6 + 4 = 10 and
    // 11.
    const int32_t at = 2 * m_n * root + 2 * var;
    put(m_out, at, lo->Vcopy());
    put(m_out, at + 1, hi->Vcopy());
  }
  void Vfinish() override {}
  void Vupdate(t_cctx* ctx) override { update(ctx, m_out); }

 private:
  int32_t m_n;
  t_idcommon*& m_out;
};

// Centre and half-width of [lo, hi] in slots of two arrays; after an error of
// the arithmetic both slots keep the constant 0 and the error stays set.
void centre_into(t_cctx* ctx, const t_constante* lo, const t_constante* hi, t_idcommon* centres, int32_t at,
                 t_idcommon* halves, int32_t hat) {
  t_idcommon *c = nullptr, *h = nullptr;
  zlk_tableau_get_center_width2(ctx, lo, hi, c, h);
  // c or h is still null when the arithmetic failed; a fresh 0 then keeps the slot from staying
  // empty.
  put(centres, at, c ? c : zero());
  put(halves, hat, h ? h : zero());
}

t_tableau* zeros(int32_t n) {
  t_tableau* a = creeinit_tab(n);
  for (int32_t i = 0; i < n; ++i) put(a, i, zero());
  return a;
}

class answer_syspoly_rootsnum_2 final : public answer_syspoly {
 public:
  answer_syspoly_rootsnum_2(t_idcommon*& centres, t_idcommon*& halves, t_idcommon*& flags)
      : m_centres(centres), m_halves(halves), m_flags(flags) {
    m_centres = m_halves = m_flags = nullptr;
  }
  void Vinit(int count) override {
    if (count == 0) {
      // Three separate constants, because each result is released and updated on its own.
      m_centres = zero(), m_halves = zero(), m_flags = zero();
      return;
    }
    // Both unknowns are gathered in single columns first, so m_centres and m_halves stay null
    // until Vfinish joins them. The flags need no joining and are complete from here on.
    for (t_tableau*& a : m_inner) a = creeinit_tab(count);
    m_flags = zeros(count);
  }
  void Vaddroot(t_cctx* ctx, int root, const t_constante* lo1, const t_constante* hi1, const t_constante* lo2,
                const t_constante* hi2) override {
    centre_into(ctx, lo1, hi1, m_inner[0], root, m_inner[2], root);
    centre_into(ctx, lo2, hi2, m_inner[1], root, m_inner[3], root);
  }
  void Vaddroot(t_cctx*, int, int, const t_constante*, const t_constante*) override {
    wrongform("answer_syspoly_rootsnum_2::Vaddroot", "var>2");
  }
  // The two columns of each pair joined as an n x 2 array.
  void Vfinish() override {
    m_centres = join(m_inner[0], m_inner[1]);
    m_halves = join(m_inner[2], m_inner[3]);
    // join has deleted the columns, so the pointers to them are cleared.
    for (t_tableau*& a : m_inner) a = nullptr;
  }
  void Vupdate(t_cctx* ctx) override {
    update(ctx, m_centres);
    update(ctx, m_halves);
    update(ctx, m_flags);
  }

 private:
  // Uses up a and b, which must have equal length: row i of the result takes a's element in slot
  // 2i and b's in slot 2i + 1. The elements are moved rather than copied, then the two columns are
  // deleted.
  static t_tableau* join(t_tableau* a, t_tableau* b) {
    const int32_t n = a->getSize();
    t_tableau* r = creeinit_tab2D(1, n, 1, 2);
    for (int32_t i = 0; i < n; ++i) {
      put(r, 2 * i, tableau_movedata(a->getelt(i), true));
      put(r, 2 * i + 1, tableau_movedata(b->getelt(i), true));
    }
    a->Vdelete();
    b->Vdelete();
    return r;
  }
  t_idcommon*& m_centres;
  t_idcommon*& m_halves;
  t_idcommon*& m_flags;
  // In order: centres of the first unknown, centres of the second, half-widths of the first,
  // half-widths of the second.
  t_tableau* m_inner[4] = {nullptr, nullptr, nullptr, nullptr};
};

class answer_syspoly_rootsnum_N final : public answer_syspoly {
 public:
  answer_syspoly_rootsnum_N(int32_t n, t_idcommon*& centres, t_idcommon*& halves, t_idcommon*& flags)
      : m_n(n), m_centres(centres), m_halves(halves), m_flags(flags) {
    m_centres = m_halves = m_flags = nullptr;
  }
  void Vinit(int count) override {
    if (count == 0) {
      m_centres = zero(), m_halves = zero(), m_flags = zero();
      return;
    }
    // Unknowns arrive one at a time and both arrays have their final shape from the start, so
    // Vfinish has nothing left to do.
    m_centres = creeinit_tab2D(1, count, 1, m_n);
    m_halves = creeinit_tab2D(1, count, 1, m_n);
    m_flags = creeinit_tab(count);
  }
  void Vaddroot(t_cctx*, int, const t_constante*, const t_constante*, const t_constante*,
                const t_constante*) override {
    wrongform("answer_syspoly_rootsnum_N::Vaddroot", "var=2");
  }
  void Vaddroot(t_cctx* ctx, int root, int var, const t_constante* lo, const t_constante* hi) override {
    // With m_n = 3, root 2 and var 1 use slot 7 in both arrays.
    const int32_t at = m_n * root + var;
    centre_into(ctx, lo, hi, m_centres, at, m_halves, at);
    // This method runs once per unknown but a root has one flag, so the call for the first unknown
    // fills it. The slot stays unset if var 0 is not reported.
    if (var == 0) put(m_flags, root, zero());
  }
  void Vfinish() override {}
  void Vupdate(t_cctx* ctx) override {
    update(ctx, m_centres);
    update(ctx, m_halves);
    update(ctx, m_flags);
  }

 private:
  int32_t m_n;
  t_idcommon*& m_centres;
  t_idcommon*& m_halves;
  t_idcommon*& m_flags;
};

// ---- adapters ----

template <class S>
class solver_syspoly_Q_resultant_interval : public S {
 public:
  explicit solver_syspoly_Q_resultant_interval(double width) : m_width(width) {}
  int Vsolve(t_cctx* ctx, const t_tableau* eq, const couple* vars, answer_syspoly& answer) override {
    // this-> is needed: solve is inherited from the template parameter S, and a bare name is not
    // looked up in a dependent base.
    return this->solve(ctx, m_width, eq, vars, answer);
  }

 private:
  double m_width;
};

template <class S>
class solver_syspoly_Q_resultant_rootsnum : public S {
 public:
  explicit solver_syspoly_Q_resultant_rootsnum(int count) : m_count(count) {}
  int Vsolve(t_cctx* ctx, const t_tableau* eq, const couple* vars, answer_syspoly& answer) override {
    // The engine knows widths, not counts, so the count is turned into a width here.
    return this->solve(ctx, syspoly_rootsnum_width(m_count), eq, vars, answer);
  }

 private:
  int32_t m_count;
};

// An exact number for a floating one: doubles exactly as GMP rationals, the
// other floating kinds through their own conversion.
void exactcoef(coef& c) {
  if (zlk_coef_isringQ(&c)) return;
  if (c.flag == BH_DBL) {
    double d = 0;
    coef2data(d, c);
    mpq_t q;
    mpq_init(q);
    // A finite double is a fraction over a power of two, so nothing is rounded: 0.1 becomes
    // 3602879701896397/36028797018963968, the value really stored, and not 1/10.
    mpq_set_d(q, d);
    // The old content is released before c is overwritten.
    coef_rec(c).deletecoef(&c);
    c = move2coef(q);
    mpq_clear(q);
    return;
  }
  coef_rec(c).float2rat(&c);
}

// The equation with exact coefficients, built again from its terms in the
// series' own variables; null after an error.
t_idcommon* exactequation(t_cctx* ctx, const t_idcommon* e) {
  if (e->getFlag() != IDF_SERIE) {
    // An equation that is not a series is copied, and the conversion touches the copy alone.
    t_idcommon* c = e->Vcopy();
    if (c->getFlag() == IDF_CONSTANTE) exactcoef(static_cast<t_constante*>(c)->getcoef());
    return c;
  }
  t_serie* s = const_cast<t_serie*>(static_cast<const t_serie*>(e));
  couple* own = nullptr;
  // Runs from the last variable to the first because each cell goes in front of the list, which
  // therefore ends in the series' own order.
  for (int i = s->getcountvar() - 1; i >= 0; --i) own = cree_couple_adr(s->getvar(i + 1), nullptr, nullptr, nullptr, own);
  t_tableau *coefs = nullptr, *exps = nullptr;
  t_idcommon* r = nullptr;
  if (coeffs_tabexp(ctx, s, own, &coefs, &exps)) {
    for (int32_t k = 0; k < coefs->getSize(); ++k) {
      t_idcommon* v = coefs->getid(k);
      // Coefficients are converted in place inside the array. The exponents are left alone, and
      // the rebuild must use the same list own, which says which variable each exponent belongs
      // to.
      if (v && v->getFlag() == IDF_CONSTANTE) exactcoef(static_cast<t_constante*>(v)->getcoef());
    }
    if (!zlk_errorflag()) {
      coef c = invcoef_tabexp(ctx, coefs, exps, own);
      // c either passes into the object returned or, after an error, is freed here.
      if (!zlk_errorflag()) r = zlk_idcoef_createid(c);
      else zlk_coef_free(&c);
    }
    coefs->Vdelete();
    exps->Vdelete();
  }
  efface_liste_t_couple(own);
  return r;
}

// The workspace of the floating-point adapter: a copy of the caller's context
// in NUMRATMP, the equations with exact coefficients in fresh variables
// "local_Xb_%d" (made in that context only, so no script name can reach or
// keep them), the list of those variables.
class solver_multivariate_float2rat : public t_cctx {
 public:
  solver_multivariate_float2rat() = default;
  solver_multivariate_float2rat(const solver_multivariate_float2rat&) = delete;
  solver_multivariate_float2rat& operator=(const solver_multivariate_float2rat&) = delete;
  ~solver_multivariate_float2rat() { finish(); }

  bool init(t_cctx* from, const t_tableau* eq, const couple* vars) {
    pushandcopyLocalCctx(from);
    // Set right after the push, so that any later failure still gets its matching pop from finish.
    m_active = true;
    setModenum(NUMRATMP);
    const int32_t n = eq->getSize();
    t_tableau* exact = creeinit_tab(n);
    for (int32_t i = 0; i < n && !zlk_errorflag(); ++i) {
      t_idcommon* e = exactequation(this, eq->getid(i));
      if (e) put(exact, i, e);
    }
    // After an error exact may have unfilled slots, so it is deleted before any substitution;
    // finish undoes the context.
    if (zlk_errorflag()) {
      exact->Vdelete();
      return false;
    }
    couple* pairs = nullptr;
    // One walk builds two lists. m_vars grows at its tail and keeps the caller's order, since the
    // engine is given this list instead of the caller's. pairs maps each caller's variable to its
    // fresh one and grows at the front, so it comes out reversed.
    couple** tail = &m_vars;
    int i = 0;
    for (const couple* c = vars; c; c = c->next, ++i) {
      // Nine characters, at most ten digits and the closing zero fit easily.
      char name[32];
      snprintf(name, sizeof name, "local_Xb_%d", i);
      t_variable* v = cree_var(name);
      *tail = cree_couple_adr(v, nullptr, nullptr, nullptr, nullptr);
      tail = &(*tail)->next;
      pairs = cree_couple_adr(c->var1, nullptr, v, nullptr, pairs);
    }
    m_tab = static_cast<t_tableau*>(exact->Vsubstvar(this, pairs, 1));
    efface_liste_t_couple(pairs);
    return m_tab != nullptr && !zlk_errorflag();
  }

  // Does nothing before init or on a second call, as m_active is then false. The order matters:
  // the equations go before the variables they use, the variables before the list cells that lead
  // to them, and the context last.
  void finish() {
    if (!m_active) return;
    if (m_tab) m_tab->Vdelete();
    m_tab = nullptr;
    // the variables go while this context, where they were made, is current
    for (couple* c = m_vars; c; c = c->next) delete_var(c->var1);
    efface_liste_t_couple(m_vars);
    m_vars = nullptr;
    popLocalCctx();
    m_active = false;
  }

  t_cctx* getcctx() { return this; }
  const t_tableau* gettab() const { return m_tab; }
  const couple* getlistvar() const { return m_vars; }

 private:
  bool m_active = false;
  t_tableau* m_tab = nullptr;
  couple* m_vars = nullptr;
};

template <class W, class T>
class solver_syspoly_R : public W {
 public:
  explicit solver_syspoly_R(T arg) : W(arg) {}
  int Vsolve(t_cctx* ctx, const t_tableau* eq, const couple* vars, answer_syspoly& answer) override {
    int count = -1;
    {
      // The inner block ends the workspace's life, which pops its context before the update below.
      // Without it Vupdate would run while the GMP rational context is still current.
      solver_multivariate_float2rat work;
      // The qualified W::Vsolve calls the exact adapter directly; an unqualified call would be
      // virtual and come back to this same method. If init fails, count stays -1 and the caller
      // sees a failure.
      if (work.init(ctx, eq, vars)) count = W::Vsolve(work.getcctx(), work.gettab(), work.getlistvar(), answer);
    }
    // The collected values come from the exact computation and are updated under the caller's
    // context. The exact route has no such step.
    if (count >= 0) answer.Vupdate(ctx);
    return count;
  }
};

// ---- dispatchers ----

template <class S>
int interval_dispatch(t_cctx* ctx, const t_tableau* eq, answer_syspoly& answer, double width, const couple* vars) {
  // Done before the choice of route, so exact and floating systems get the same width.
  width = syspoly_interval_width(width);
  if (eq->isringQ()) {
    solver_syspoly_Q_resultant_interval<S> solver(width);
    return solver.Vsolve(ctx, eq, vars, answer);
  }
  solver_syspoly_R<solver_syspoly_Q_resultant_interval<S>, double> solver(width);
  return solver.Vsolve(ctx, eq, vars, answer);
}

// S fixes the engine at compile time; the coefficients of eq decide at run time whether it gets
// the equations themselves or exact copies.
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
  // The collector lives for this call alone; the array outlives it because it is written through
  // out.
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

t_idcommon* solve_numeric(t_cctx* ctx, const t_tableau* eq, bool realonly, int count, t_idcommon*& r1,
                          t_idcommon*& r2, t_idcommon*& r3, const couple* vars) {
  r1 = r2 = r3 = nullptr;
  bool linear = true;
  if (!tableau_solve_check(ctx, eq, vars, "roots_num", linear)) return nullptr;
  const int32_t n = eq->getSize();
  int found = -1;
  // realonly is not looked at for linear systems, and their solver fills r1, r2 and r3 without a
  // collector. A single equation, linear or not, ends in error 570, as does a non-linear system
  // when realonly is false.
  if (linear && n > 1) {
    found = zlk_tableau_roots_num_linear_nvariate_real(ctx, eq, count, r1, r2, r3, vars);
  } else if (!linear && realonly && n == 2) {
    found = zlk_tableau_roots_num_nonlinear_bivariate_real(ctx, eq, count, r1, r2, r3, vars);
  } else if (!linear && realonly && n > 2) {
    found = zlk_tableau_roots_num_nonlinear_nvariate_real(ctx, eq, count, r1, r2, r3, vars);
  } else {
    zlk_runerror(ctx, 570);
  }
  // A count of 0 is a success: the constant 0 is returned and the results are kept. A negative
  // count drops all three.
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
  // Here realonly is required of linear systems too, unlike in solve_numeric.
  if (realonly && n == 2) found = zlk_tableau_roots_interval_bivariate_real(ctx, eq, out, width, vars);
  else if (realonly && n > 2) found = zlk_tableau_roots_interval_nvariate_real(ctx, eq, out, width, vars);
  else zlk_runerror(ctx, 570);
  if (found >= 0) return new t_constante(nullptr, found);
  drop(out);
  return nullptr;
}

}  // namespace

t_idcommon* roots_interval(t_cctx* ctx, const t_idcommon* object, bool realonly, t_idcommon*& result, double width,
                           const couple* vars) {
  result = nullptr;
  // In other modes the object's own method runs directly; vars chooses between the form for a
  // system and the one without variables.
  if (ctx->getModenum() != NUMRAT) {
    return vars ? object->Vsolve_interval(ctx, realonly, result, width, vars)
                : object->Vroots_interval(ctx, realonly, result, width);
  }
  // machine rationals would overflow: the work runs on GMP rationals
  t_cctx priv;
  priv.pushandcopyLocalCctx(ctx);
  priv.setModenum(NUMRATMP);
  // Evaluated while priv is current, so the copy is made in the mode NUMRATMP; the caller's object
  // is left as it is.
  t_idcommon* copy = object->Vgetandcopyvalue(&priv);
  t_idcommon* n = nullptr;
  if (copy) {
    n = vars ? copy->Vsolve_interval(&priv, realonly, result, width, vars)
             : copy->Vroots_interval(&priv, realonly, result, width);
    copy->Vdelete();
  }
  // Also reached when no copy was made, with n still null: the push needs its pop on both paths.
  priv.popLocalCctx();
  return n;
}

// solve_numeric and solve_interval are local to this unit, so these two pointers are the way they
// are reached from outside. The call must come before the first system is solved through the
// hooks.
void syspoly_register() {
  tableau_solvehooks().numeric = solve_numeric;
  tableau_solvehooks().interval = solve_interval;
}
