// What the tests of the resultant solvers share, in a child of a started
// kernel: a collector that records every call it gets, systems and variable
// lists made by scripts, root lists isolated from a script's polynomial or
// built from chosen intervals, and the test of a bound against s·sqrt(q).
#pragma once
#include <gmpxx.h>
#include <string>
#include <utility>
#include <vector>
#include "algebra/syspoly/syspoly.h"
#include "algebra/syspoly/syspoly_boxes.h"
#include "language/interp/arbreid.h"
#include "numeric/arrays/arrays.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/values/values.h"
#include "numbers/mpq_testing.h"
#include "runtime/capture.h"
#include "startup/child_kernel.h"

typedef mpq_class Q;

// One call a solver made on the collector: 'i' Vinit(count), '2' the
// bivariate Vaddroot, 'n' the n-variate one, 'f' Vfinish, 'u' Vupdate.
struct t_syscall {
  char kind;
  int count = 0, root = 0, var = 0;
  std::vector<const t_constante*> bounds;  // as handed over
  std::vector<Q> values;                   // their values
};

inline Q syspoly_value(const t_constante* c) {
  if (!c) child_fail(70, "a null bound");
  const auto v = coef_test_exact(c->getcoef());
  if (!v) child_fail(71, "a bound of kind " + std::to_string((int)c->getcoef().flag));
  return *v;
}

class t_recorder : public answer_syspoly {
 public:
  std::vector<t_syscall> calls;
  void Vinit(int count) override { calls.push_back({'i', count}); }
  void Vaddroot(t_cctx*, int root, const t_constante* lo1, const t_constante* hi1, const t_constante* lo2,
                const t_constante* hi2) override {
    t_syscall c{'2', 0, root};
    c.bounds = {lo1, hi1, lo2, hi2};
    for (const t_constante* b : c.bounds) c.values.push_back(syspoly_value(b));
    calls.push_back(c);
  }
  void Vaddroot(t_cctx*, int root, int var, const t_constante* lo, const t_constante* hi) override {
    t_syscall c{'n', 0, root, var};
    c.bounds = {lo, hi};
    for (const t_constante* b : c.bounds) c.values.push_back(syspoly_value(b));
    calls.push_back(c);
  }
  void Vfinish() override { calls.push_back({'f'}); }
  void Vupdate(t_cctx*) override { calls.push_back({'u'}); }
  // The kinds of the calls in order, as "i2f" or "innnf".
  std::string kinds() const {
    std::string s;
    for (const t_syscall& c : calls) s += c.kind;
    return s;
  }
};

// The array S_ of the equations, made by the script.
inline const t_tableau* syspoly_system(t_cctx* ctx, const std::vector<std::string>& equations) {
  std::string text = "dim S_[1:" + std::to_string(equations.size()) + "]$";
  for (size_t i = 0; i < equations.size(); ++i) text += " S_[" + std::to_string(i + 1) + "] = " + equations[i] + "$";
  child_run(text.c_str(), 72);
  const auto* s = dynamic_cast<const t_tableau*>(recherche_id(ctx, "S_").getNode()->getData());
  if (!s || s->getSize() != (int32_t)equations.size()) child_fail(73, "no array of equations");
  return s;
}

// The list of the named variables, in order; freed by the caller.
inline couple* syspoly_variables(t_cctx* ctx, const std::vector<std::string>& names) {
  couple* l = nullptr;
  for (auto it = names.rbegin(); it != names.rend(); ++it)
    l = cree_couple_adr(adrvar(ctx, it->c_str(), 1), nullptr, nullptr, nullptr, l);
  return l;
}

// A copy of the script expression's value.
inline t_idcommon* syspoly_valueof(t_cctx* ctx, const std::string& expr) {
  child_run(("e_ = " + expr + "$").c_str(), 74);
  return recherche_id(ctx, "e_").getNode()->getData()->Vgetandcopyvalue(ctx);
}

// The real roots of the polynomial as the root isolation gives them.
inline void syspoly_isolated(t_cctx* ctx, const std::string& poly, t_rootlist& r) {
  r.clear();
  r.eliminant = syspoly_valueof(ctx, poly);
  t_idcommon* n = r.eliminant->Vroots_interval(ctx, true, r.roots, 0);
  if (!n || zlk_errorflag()) child_fail(75, "no roots of " + poly);
  r.count = n->Vgetinteger();
  n->Vdelete();
}

// A root list of the given intervals, held by the polynomial poly.
inline void syspoly_chosen(t_cctx* ctx, const std::string& poly, const std::vector<std::pair<Q, Q>>& intervals,
                           t_rootlist& r) {
  r.clear();
  r.eliminant = syspoly_valueof(ctx, poly);
  const auto n = (int32_t)intervals.size();
  r.count = n;
  if (n == 0) return;
  t_tableau* t = creeinit_tab2D(1, 2, 1, n);
  for (int32_t j = 0; j < n; ++j) {
    init_elt_tab_idc(t, new t_constante(nullptr, coef_test_rational(intervals[(size_t)j].first)), j);
    init_elt_tab_idc(t, new t_constante(nullptr, coef_test_rational(intervals[(size_t)j].second)), n + j);
  }
  r.roots = t;
}

// Whether [lo, hi] holds s·sqrt(q), q > 0, s = 1 or -1.
inline bool syspoly_holds_sqrt(const Q& lo, const Q& hi, int s, const Q& q) {
  const bool lo_ok = s > 0 ? (lo <= 0 || lo * lo <= q) : (lo <= 0 && lo * lo >= q);
  const bool hi_ok = s > 0 ? (hi >= 0 && hi * hi >= q) : (hi >= 0 || hi * hi <= q);
  return lo_ok && hi_ok && lo <= hi;
}

// The error the solver reported is in what it wrote: every piece of its
// catalogue text between the conversions.
inline bool syspoly_reported(const std::string& err, int n) {
  const std::string text = zlk_getmsgerror(n);
  size_t a = 0;
  while (a < text.size()) {
    size_t b = text.find('%', a);
    if (b == std::string::npos) b = text.size();
    if (b > a && err.find(text.substr(a, b - a)) == std::string::npos) return false;
    a = text.find_first_of(" )", b);  // past the conversion
    if (a == std::string::npos) break;
  }
  return !text.empty();
}
