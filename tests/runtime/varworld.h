// A small world for variables, references and assignment: a context with a
// representation mode, the type and coefficient tables, a global identifier
// table, and two test coefficient kinds: a "monomial" kind (a product of
// variables, held as a series) and a numeric kind (a double, held as a
// constant).
#pragma once
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include "coef/coefvtable.h"
#include "coef/coefzero.h"
#include "language/interp/arbreid.h"
#include "runtime/objects/mode.h"
#include "runtime/objects/cctx.h"
#include "runtime/objects/emptyid.h"
#include "runtime/objects/id_vtable.h"
#include "runtime/objects/listvar.h"
#include "runtime/objects/variable.h"
#include "series/values/values.h"
#include "standin.h"
#if defined(ZELK_ASAN)
#include <sanitizer/lsan_interface.h>
#endif

namespace varworld {

constexpr eBHTypeCoef K_MONO = static_cast<eBHTypeCoef>(ZLK_COEF_NKIND - 2);
constexpr eBHTypeCoef K_NUM = static_cast<eBHTypeCoef>(ZLK_COEF_NKIND - 1);

// Monomial payload: up to 6 variables in bytes 0..7 through a heap cell.
struct mono {
  int n;
  t_variable* v[6];
};
inline mono*& cell(coef& c) { return coef_ptr<mono*>(c); }
inline mono* cell(const coef& c) { return coef_ptr<mono*>(c); }

inline coef make_mono(std::initializer_list<t_variable*> vs) {
  coef c = coef_zero();
  auto* m = static_cast<mono*>(calloc(1, sizeof(mono)));
  for (t_variable* v : vs) m->v[m->n++] = v;
  cell(c) = m;
  c.flag = K_MONO;
  return c;
}
inline coef make_num(double x) {
  coef c = coef_zero();
  memcpy(c.data, &x, sizeof x);
  c.flag = K_NUM;
  return c;
}
inline double num(const coef& c) {
  double x;
  memcpy(&x, c.data, sizeof x);
  return x;
}
inline std::set<t_variable*> vars_of(const coef& c) {
  if (c.flag != K_MONO) return {};
  return std::set<t_variable*>(cell(c)->v, cell(c)->v + cell(c)->n);
}

inline void install_kinds() {
  t_coef_vtable& m = g_zlk_coef_vtable[K_MONO];
  m.idflag = 1;
  m.crecoef = [](char, t_variable* v, int) { return make_mono({v}); };
  m.copycoef = [](coef c) {
    coef r = c;
    cell(r) = static_cast<mono*>(malloc(sizeof(mono)));
    *cell(r) = *cell(c);
    return r;
  };
  m.deletecoef = [](coef* c) { free(cell(*c)); };
  m.countcoef = [](const coef*) { return 1u; };
  m.creedescript = [](t_cctx*, coef* c, list_variable** l1, list_variable** l2, int32_t* n, int) {
    *l1 = nullptr;
    for (int i = 0; i < cell(*c)->n; ++i) *l1 = list_var_addtail(*l1, cell(*c)->v[i]);
    *l2 = nullptr;
    *n += 1;
  };
  // Both kinds are the same in every numeric mode and every order.
  for (eBHTypeCoef kind : {K_MONO, K_NUM}) {
    t_coef_vtable& r = g_zlk_coef_vtable[kind];
    for (auto& f : r.convertmodenum) f = [](coef*) {};
    for (auto& f : r.convertmodenumcopy) f = [](coef c) { return copycoef(c); };
    r.ord = [](coef* c) { return *c; };
  }
  t_coef_vtable& k = g_zlk_coef_vtable[K_NUM];
  k.idflag = 3;
  k.copycoef = [](coef c) { return c; };
  k.deletecoef = [](coef*) {};
  k.countcoef = [](const coef*) { return 1u; };
  k.iscplx = [](const coef*) { return false; };
  k.isentierlong = [](const coef* c) { return num(*c) == (long long)num(*c); };
  k.coef2ll = [](const coef* c) { return (long long)num(*c); };
  k.coef2str = [](const coef* c) {
    char* s = static_cast<char*>(malloc(32));
    snprintf(s, 32, "%g", num(*c));
    return s;
  };
}

// A name owned by the table once inserted.
inline char* dupname(const char* s) { return strdup(s); }

// A representation mode whose leaves are the test's monomial kind.
struct t_testmode : t_mode {
  t_testmode() : t_mode("TEST", 0, K_MONO) {}
  int VgetCoefFlag(const t_cctx*) const override { return K_MONO; }
};

class World : public ::testing::Test {
 protected:
  t_cctx ctx;
  t_testmode mode;
  t_id_vtable* saved_table = nullptr;
  t_coef_vtable saved_kinds[2];

  void SetUp() override {
    if (g_zlk_coef_vtable[0].add[0] == nullptr) {
      coef_vtable_init();
      coefzero_vtable_init();
    }
    saved_kinds[0] = g_zlk_coef_vtable[K_MONO];
    saved_kinds[1] = g_zlk_coef_vtable[K_NUM];
    install_kinds();
    saved_table = g_zlk_id_vtable;
    id_vtable_init();
    emptyid_vtable_init();
    variable_vtable_init();
    {
#if defined(ZELK_ASAN)
      __lsan::ScopedDisabler keep;  // a context's mode table lives as long as the process
#endif
      ctx.registerMode(&mode);
    }
    ctx.setMode(0);
    ctx.setAssignVar(0);
    t_cctx::setLocalCctx(&ctx);
    zlk_seterrorflag(0);
  }
  void TearDown() override {
    t_arbreid** root = t_cctx::getGlobalArbreId();
    zlk_genarbre_destroy(*root);
    *root = nullptr;
    t_cctx::setLocalCctx(nullptr);
    id_vtable_free(g_zlk_id_vtable);
    g_zlk_id_vtable = saved_table;
    g_zlk_coef_vtable[K_MONO] = saved_kinds[0];
    g_zlk_coef_vtable[K_NUM] = saved_kinds[1];
    zlk_seterrorflag(0);
  }

  // A new variable stored under its name in the global table.
  t_variable* var(const char* name) {
    t_arbreid* n = insere_symbole(&ctx, name, 2, nullptr);
    EXPECT_NE(n, nullptr) << name;
    return static_cast<t_variable*>(n->getData());
  }
  // Any value stored under a name.
  t_idcommon* put(const char* name, t_idcommon* v) {
    t_arbreid* n = insere_elt_arbre_id(&ctx, name, v->getFlag(), v, t_cctx::getGlobalArbreId());
    EXPECT_NE(n, nullptr) << name;
    return v;
  }
  t_idcommon* lookup(const char* name) {
    t_arbreid* n = zlk_genarbre_find(name, *t_cctx::getGlobalArbreId());
    return n ? n->getData() : nullptr;
  }
  t_id_elt* ref(const char* name) { return new t_id_elt(recherche_id(&ctx, name)); }
  t_serie* series(std::initializer_list<t_variable*> vs) { return cree_serie(nullptr, make_mono(vs)); }
  t_constante* constant(double x) { return new t_constante(nullptr, make_num(x)); }
};

}  // namespace varworld
