// Set-up of the series tests: the table with the zero, double and sparse
// polynomial kinds, a context with variables, builders from exponent maps and
// the reverse walk, a normal-form checker and a schoolbook product.
#pragma once
#include <gtest/gtest.h>
#include <climits>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>
#include "../coef/coef_testing.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "coef/coefzero.h"
#include "series/recpoly/polplein.h"
#include "numbers/machine/machine.h"
#include "runtime/objects/objects.h"
#include "series/arith/polyarith.h"
#include "series/recpoly/polytask.h"
#include "runtime/system/system.h"
#if defined(ZELK_ASAN)
#include <sanitizer/lsan_interface.h>
#endif

// The kind-1 record and the mode, whose table lives as long as the process.
inline void poly_test_registermode() {
#if defined(ZELK_ASAN)
  __lsan::ScopedDisabler keep;
#endif
  coefpoly_vtable_init();
}

inline void poly_test_tables() {
  static bool done = [] {
    if (g_zlk_coef_vtable[17].add[0] == nullptr) {
      coef_vtable_init();
      coefzero_vtable_init();
    }
    coefdbl_vtable_init();
    poly_test_registermode();
    zlk_polytask_init();
    return true;
  }();
  (void)done;
}

// The kind-4 record and the "POLP" mode, registered once like the kind-1 record.
inline void polp_test_tables() {
  static bool done = [] {
#if defined(ZELK_ASAN)
    __lsan::ScopedDisabler keep;
#endif
    coefpolp_vtable_init();
    return true;
  }();
  (void)done;
}

// Every kind as a session's start-up fills the table: the number kinds whole,
// then the series kinds over them (whose cells for numbers come last).
inline void poly_test_allkinds() {
  static bool done = [] {
    poly_test_tables();
    coef_test_numberkinds();
#if defined(ZELK_ASAN)
    __lsan::ScopedDisabler keep;
#endif
    coefpoly_vtable_init();
    coefpolp_vtable_init();
    return true;
  }();
  (void)done;
}

// Only n of the scheduler's workers take jobs while it lives: _cpu is n, set
// through its one home, which hands each count to the scheduler as a session's
// start-up has it do; then every worker again.
struct t_test_workers {
  explicit t_test_workers(int n) {
    zlk_cpu_setscheduler(VELTA_setavailablecpu);
    zlk_set_gcpu(n);
  }
  ~t_test_workers() { zlk_set_gcpu(VELTA_getmaxavailablecpu()); }
};

// Every product, sum or product by a number with parallel allowed runs as jobs,
// whatever its size, while it lives.
struct t_par_always {
  t_par_always() { g_zlk_polymul_parpairs = 0, VELTA_setgrain(0); }
  ~t_par_always() { g_zlk_polymul_parpairs = ZLK_POLYMUL_PARTHRESHOLD, VELTA_setgrain(VELTA_GRAIN_DEFAULT); }
};

inline coef dbl(double x) { return doublcoef(x); }
inline double dblof(const coef& c) { return c.flag == BH_DBL ? *reinterpret_cast<const double*>(c.data) : 0.0; }

// Exponents in the order of the fixture's variables -> value.
typedef std::map<std::vector<int>, double> t_terms;

// A current context holding the variables x, y, z, t, u (in that order).
class PolyTest : public ::testing::Test {
 protected:
  t_cctx ctx;
  t_cctx* old;
  std::vector<std::unique_ptr<t_variable>> vars;
  t_variable *x, *y, *z, *t, *u;

  PolyTest() : old(t_cctx::getLocalCctx()) {
    t_cctx::setLocalCctx(&ctx);
    poly_test_tables();
    for (const char* n : {"x", "y", "z", "t", "u"}) vars.emplace_back(new t_variable(n));
    x = vars[0].get(), y = vars[1].get(), z = vars[2].get(), t = vars[3].get(), u = vars[4].get();
  }
  ~PolyTest() override {
    ctx.setTronc(nullptr);
    while (!vars.empty()) vars.pop_back();
    t_cctx::setLocalCctx(old);
  }

  int nvar() const { return (int)vars.size(); }

  // Builds the coefficient term by term (through polynome_insert), then normalises.
  coef make(const t_terms& m) {
    coef c = coef_zero();
    for (auto& [e, v] : m) {
      if (v == 0.0) continue;
      coef* slot = &c;
      bool any = false;
      // insert each non-zero exponent, outermost first
      for (int i = 0; i < (int)e.size(); ++i) {
        if (e[i] == 0) continue;
        slot = polynome_insert(&ctx, *slot, vars[i].get(), e[i]);
        any = true;
      }
      if (!any) slot = polynome_insert_cst(*slot);
      coef s = dbl(v);
      *slot = zlk_iszero(*slot) ? s : g_zlk_coef_vtable[slot->flag].add[s.flag](&ctx, slot, 0, &s, 0, 0);
    }
    return polynome_supzero(c, 1);
  }

  void flatten(const coef& c, std::vector<int>& e, t_terms& out) {
    if (c.flag == BH_POLY) {
      const polynome& p = coef2poly(c);
      int i = p.getvar()->getcctxindex();
      for (const terme* tt = p.getrootterm(); tt; tt = tt->next) {
        e[i] += tt->deg;
        flatten(tt->c, e, out);
        e[i] -= tt->deg;
      }
      return;
    }
    if (zlk_iszero(c)) return;
    out[e] += dblof(c);
  }
  t_terms terms(const coef& c) {
    std::vector<int> e(nvar(), 0);
    t_terms out;
    flatten(c, e, out);
    return out;
  }

  // The normal form, level by level: "" when it holds, else what breaks.
  std::string normal(const coef& c, const t_variable* outer = nullptr) {
    if (c.flag != BH_POLY) return "";
    const polynome& p = coef2poly(c);
    const terme* r = p.getrootterm();
    if (!r) return "empty polynomial";
    if (!r->next && r->deg == 0) return "lone degree-0 term";
    if (outer && polynome_cmpvar(&ctx, outer, p.getvar()) >= 0) return "variable out of order";
    for (const terme* tt = r; tt; tt = tt->next) {
      if (tt->next && tt->next->deg <= tt->deg) return "degrees not ascending";
      if (zlk_iszero(tt->c)) return "zero coefficient";
      std::string s = normal(tt->c, p.getvar());
      if (!s.empty()) return s;
    }
    return "";
  }

  static t_terms product(const t_terms& a, const t_terms& b, const std::vector<int>& trvars = {}, int B = INT_MAX) {
    t_terms r;
    for (auto& [ea, va] : a)
      for (auto& [eb, vb] : b) {
        std::vector<int> e(ea.size());
        int tot = 0;
        for (size_t i = 0; i < e.size(); ++i) e[i] = ea[i] + eb[i];
        for (int i : trvars) tot += e[i];
        if (tot > B) continue;
        r[e] += va * vb;
      }
    for (auto it = r.begin(); it != r.end();) it = it->second == 0.0 ? r.erase(it) : std::next(it);
    return r;
  }

  // Random polynomial with integer values in [-9, 9] \ {0}.
  t_terms random_terms(std::mt19937& g, int n, int nv, int dmin, int dmax) {
    t_terms m;
    std::uniform_int_distribution<int> deg(dmin, dmax), val(-9, 9);
    while ((int)m.size() < n) {
      std::vector<int> e(nvar(), 0);
      for (int i = 0; i < nv; ++i) e[i] = deg(g);
      int v = val(g);
      if (v) m[e] = v;
    }
    return m;
  }

  // (1 + x + y + z + t)^n, built by repeated products.
  coef power_sum(int n) {
    t_terms base = {{{0, 0, 0, 0, 0}, 1}, {{1, 0, 0, 0, 0}, 1}, {{0, 1, 0, 0, 0}, 1}, {{0, 0, 1, 0, 0}, 1},
                    {{0, 0, 0, 1, 0}, 1}};
    coef b = make(base);
    coef r = copycoef(b);
    for (int i = 1; i < n; ++i) r = Jmulpoly_poly(&ctx, &r, 0, &b, 1, 0);
    annulcoef(&b);
    return r;
  }
};
