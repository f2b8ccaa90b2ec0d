// Arrays of small integers for the unit tests of arrays, and the check of a
// gathered result: the constant 0 when nothing is gathered, else a new array
// 1..n of copies holding the wanted numbers; the joins of a literal's items
// made at once and two at a time.
#pragma once
#include <gtest/gtest.h>
#include <vector>
#include "numeric/arrays/tableau.h"
#include "numeric/arrays/tableau_literal.h"
#include "runtime/objects/objects.h"
#include "runtime/standin.h"
#include "series/values/values.h"

// A one-dimensional array first..last step holding the given numbers.
inline t_tableau* tableau_numbers(int32_t first, int32_t last, int32_t step, const std::vector<int>& v) {
  t_tableau* t = creeinit_tab(IDF_TABLEAU, nullptr, 1, cree_dim_tab(first, last, step, nullptr));
  for (size_t k = 0; k < v.size(); ++k) init_elt_tab_idc(t, new t_constante(nullptr, v[k]), (int32_t)k);
  return t;
}
inline t_tableau* tableau_numbers(const std::vector<int>& v) { return tableau_numbers(1, (int32_t)v.size(), 1, v); }

// The numbers of an array, 0 for an empty element.
inline std::vector<int> tableau_ints(const t_tableau* t) {
  std::vector<int> r;
  for (const list_elt_tab* e = t->getelts(); e; e = e->next)
    r.push_back(e->data->getFlag() == IDF_EMPTY ? 0 : e->data->Vgetinteger());
  return r;
}

inline void expect_gathered_copies(const t_idcommon* r, const t_tableau* from, const std::vector<int>& want) {
  if (want.empty()) {
    EXPECT_EQ(r->getFlag(), IDF_CONSTANTE);
    EXPECT_TRUE(r->zero_p());
    return;
  }
  ASSERT_EQ(r->getFlag(), IDF_TABLEAU);
  const auto* t = static_cast<const t_tableau*>(r);
  EXPECT_EQ(t->Vinf(1), 1);
  EXPECT_EQ(t->Vsup(1), (int)want.size());
  EXPECT_EQ(tableau_ints(t), want);
  for (int k = 0; k < t->getSize(); ++k)
    for (int j = 0; j < from->getSize(); ++j) EXPECT_NE(t->getid(k), from->getid(j));  // copies
}

// The items joined side by side (beside) or one below the other, all at once
// from one copy and two at a time from the other, with what each reported.
struct t_joinedbothways {
  dettableau once{}, twice{};
  t_reported atonce, pairwise;
};
inline t_joinedbothways join_both_ways(std::vector<dettableau>& all, std::vector<dettableau>& pairs, bool beside) {
  const int n = (int)all.size();
  t_joinedbothways j;
  j.atonce = reported_while([&] { j.once = beside ? cree_tab_colonnes(all.data(), n) : cree_tab_lignes(all.data(), n); });
  j.pairwise = reported_while([&] {
    j.twice = pairs[0];
    for (int i = 1; i < n; ++i) j.twice = beside ? cree_tab_colonne(j.twice, pairs[i]) : cree_tab_ligne(j.twice, pairs[i]);
  });
  return j;
}
