// The fixture of the extraction tests: four variables x, y, z, w, series
// built from maps of monomials (exponent vectors) to values and read back into
// such maps, request lists, and exponent tables of one degree.
#pragma once
#include <gtest/gtest.h>
#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <vector>
#include "blocks/core/coefextract.h"
#include "blocks/core/hterme.h"
#include "coef/coefutil.h"
#include "runtime/objects/objects.h"
#include "series/recpoly/recpoly.h"
#include "series/values/values.h"
#include "blocks/hcoef_kernels_testing.h"
#include "blocks/homog_testing.h"
#include "series/poly_testing.h"

typedef std::map<std::vector<int>, double> t_monos;

class CoefExt : public ::testing::Test {
 protected:
  std::unique_ptr<t_homog_state> st;
  std::vector<std::unique_ptr<t_variable>> own;
  t_variable* v[4] = {};  // x, y, z, w
  t_cctx* ctx = nullptr;

  void SetUp() override {
    st = std::make_unique<t_homog_state>(3, 8);
    poly_test_tables();
    polp_test_tables();
    for (const char* n : {"x", "y", "z", "w"}) own.emplace_back(new t_variable(n));
    for (int i = 0; i < 4; ++i) v[i] = own[i].get();
    ctx = &st->tc.ctx;
  }
  void TearDown() override {
    own.clear();
    st.reset();
  }
  int index(const t_variable* x) const { return (int)(std::find(v, v + 4, x) - v); }

  // A sparse tree of the monomials (exponents of x, y, z, w).
  coef make(const t_monos& m) {
    coef c = coef_zero();
    for (auto& [e, val] : m) {
      coef* slot = &c;
      bool any = false;
      for (int i = 0; i < 4; ++i) {
        if (e[i] == 0) continue;
        slot = polynome_insert(ctx, *slot, v[i], e[i]);
        any = true;
      }
      if (!any) slot = polynome_insert_cst(*slot);
      coef s = dbl(val);
      *slot = zlk_iszero(*slot) ? s : g_zlk_coef_vtable[slot->flag].add[s.flag](ctx, slot, 0, &s, 0, 0);
    }
    return polynome_supzero(c, 1);
  }
  // The monomials of a tree of numbers, sparse and dense polynomials.
  void flatten(const coef& c, std::vector<int>& e, t_monos& out) {
    if (c.flag == BH_POLY) {
      const polynome& p = coef2poly(c);
      const int i = index(p.getvar());
      for (const terme* t = p.getrootterm(); t; t = t->next) {
        e[i] += t->deg;
        flatten(t->c, e, out);
        e[i] -= t->deg;
      }
    } else if (c.flag == BH_POLP) {
      const polplein& p = coef2type<polplein>(c);
      const int i = index(p.var);
      for (int d = p.degreemin; p.cells && d <= p.degreemax; ++d) {
        e[i] += d;
        flatten(*p.getcoef(d), e, out);
        e[i] -= d;
      }
    } else if (c.flag == BH_DBL) {
      out[e] += dblof(c);
    } else {
      ASSERT_EQ(c.flag, BH_ZERO);
    }
  }
  t_monos monos(const coef& c) {
    std::vector<int> e(4, 0);
    t_monos out;
    flatten(c, e, out);
    for (auto it = out.begin(); it != out.end();) it = it->second == 0 ? out.erase(it) : std::next(it);
    return out;
  }
  // What the extraction must give: the matching monomials, listed variables removed.
  static t_monos expected(const t_monos& m, const std::vector<std::pair<int, int>>& req) {
    t_monos out;
    for (const auto& [key, val] : m) {
      std::vector<int> e = key;
      bool ok = true;
      for (auto [i, p] : req) ok = ok && e[i] == p, e[i] = 0;
      if (ok) out[e] += val;
    }
    for (auto it = out.begin(); it != out.end();) it = it->second == 0 ? out.erase(it) : std::next(it);
    return out;
  }
  list_varval* request(const std::vector<std::pair<int, int>>& req) {
    list_varval* head = nullptr;
    for (auto it = req.rbegin(); it != req.rend(); ++it) {
      list_varval* c = cree_varval(v[it->first], it->second, 0);
      c->next = head;
      head = c;
    }
    return head;
  }
  static bool clean(const list_varval* l) {
    for (; l; l = l->next)
      if (l->inuse) return false;
    return true;
  }
  t_monos random_monos(std::mt19937& rng, int lo, int hi, int count) {
    t_monos m;
    for (int k = 0; k < count; ++k) {
      std::vector<int> e(4);
      for (int& x : e) x = lo + (int)(rng() % (unsigned)(hi - lo + 1));
      m[e] = (double)(int)(rng() % 9) - 4.0;
    }
    for (auto it = m.begin(); it != m.end();) it = it->second == 0 ? m.erase(it) : std::next(it);
    return m;
  }
  // The monomials with w set to exponent 0.
  static t_monos without_w(const t_monos& m) {
    t_monos flat;
    for (const auto& [key, val] : m) {
      std::vector<int> e = key;
      e[3] = 0;
      flat[e] += val;
    }
    std::erase_if(flat, [](const auto& kv) { return kv.second == 0; });
    return flat;
  }
  std::vector<std::pair<int, int>> random_request(std::mt19937& rng, int lo, int hi) {
    std::vector<int> order{0, 1, 2, 3};
    std::shuffle(order.begin(), order.end(), rng);
    std::vector<std::pair<int, int>> r;
    for (int k = 0, n = 1 + (int)(rng() % 3); k < n; ++k) r.push_back({order[k], lo + (int)(rng() % (unsigned)(hi - lo + 1))});
    return r;
  }
};

// The exponent table of n variables at degree d with exponents of type T.
template <class T>
std::unique_ptr<t_homogtabexp<T>> table(int n, int d) {
  auto rows = homog_test_monomials(n, d);
  T** r = static_cast<T**>(malloc(sizeof(T*) * rows.size()));
  r[0] = static_cast<T*>(malloc(sizeof(T) * n * rows.size()));
  for (size_t i = 0; i < rows.size(); ++i) {
    r[i] = r[0] + i * n;
    for (int k = 0; k < n; ++k) r[i][k] = (T)rows[i][k];
  }
  return std::make_unique<t_homogtabexp<T>>(r, (int)rows.size());
}


class CoefExtLinked : public CoefExt {
 protected:
  std::vector<std::unique_ptr<t_serie>> series;
  void TearDown() override {
    for (t_variable* x : v) x->setlink(nullptr);
    for (auto& s : series) s->setlinkvar(nullptr);
    series.clear();
    CoefExt::TearDown();
  }
  // v[i] stands for the series of the monomials m.
  void link(int i, const t_monos& m) {
    series.emplace_back(new t_serie(nullptr, make(m), 1, 1));
    v[i]->setlink(series.back().get());
    series.back()->setlinkvar(v[i]);
  }
  // The cells of the product of the factors (coefficient, degree), in order.
  static std::vector<list_pcoefdeg> product(const std::vector<std::pair<const coef*, int>>& factors) {
    std::vector<list_pcoefdeg> cells(factors.size());
    for (size_t k = 0; k < factors.size(); ++k)
      cells[k] = {const_cast<coef*>(factors[k].first), k + 1 < factors.size() ? &cells[k + 1] : nullptr,
                  factors[k].second};
    return cells;
  }
  // The search of the product of the factors (coefficient, degree); the
  // requested powers are checked back at their values.
  t_monos search(std::vector<std::pair<const coef*, int>> factors, const std::vector<std::pair<int, int>>& req) {
    std::vector<list_pcoefdeg> cells = product(factors);
    list_varval* l = request(req);
    coef r = cherchecoeflien_ext(cells.data(), l);
    size_t k = 0;
    for (const list_varval* c = l; c; c = c->next, ++k) EXPECT_EQ(c->value[0], req[k].second);
    t_monos out = monos(r);
    annulcoef(&r);
    delete_listvarval(l);
    return out;
  }
};

