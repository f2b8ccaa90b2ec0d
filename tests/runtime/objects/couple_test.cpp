// Variable-pair lists, conjugates and element names.
#include <cstdlib>
#include "language/interp_testing.h"
#include "runtime/objects/couple.h"
#include "runtime/containers/list_indice.h"
#include "runtime/standin.h"
#include "runtime/objects/variable.h"

namespace {

using Couple = InterpWorld;

TEST_F(Couple, PairComparisonsByMode) {
  t_variable x("x"), y("y"), z("z");
  couple xy{&x, nullptr, &y, nullptr, nullptr};
  couple yz{&y, nullptr, &z, nullptr, nullptr};
  couple zx{&z, nullptr, &x, nullptr, nullptr};
  couple zy{&z, nullptr, &y, nullptr, nullptr};
  couple xy2{&x, nullptr, &y, nullptr, nullptr};
  // Mode 0 needs one shared variable: (x, y) matches (y, z) and (z, y). Mode 1 needs it on
  // opposite sides: (x, y) matches (z, x), but not (z, y), where y is second in both. Mode 2 needs
  // both variables equal in place.
  struct {
    const couple* a;
    const couple* b;
    char mode;
    bool equal;
  } cases[] = {
      {&xy, &yz, 0, true},  {&xy, &zx, 1, true}, {&xy, &zy, 1, false},
      {&xy, &yz, 2, false}, {&xy, &xy2, 2, true}, {&xy, &zy, 0, true},
  };
  for (const auto& c : cases) EXPECT_EQ(egale_couple(c.a, c.b, c.mode), c.equal) << int(c.mode);
  x.setName(nullptr);
  y.setName(nullptr);
  z.setName(nullptr);
}

TEST_F(Couple, ListEditing) {
  t_variable a("a"), b("b"), c("c");
  couple* tail = cree_couple_adr(&c, nullptr, nullptr, nullptr, nullptr);
  // An empty list copies to null even when a second argument is given.
  EXPECT_EQ(copycouple(nullptr, tail), nullptr);
  couple* l = cree_couple_adr(&a, nullptr, &b, nullptr, tail);
  couple* copy = copycouple(l, nullptr);
  EXPECT_EQ(couple::size(copy), 2);
  EXPECT_EQ(copy->var2, &b);
  // The copy shares coefficients: only its cells are freed.
  while (copy) {
    couple* n = copy->next;
    free(copy);
    copy = n;
  }
  // (b, a) already seen in conjugate mode: removed from the second list.
  couple* other = cree_couple_adr(&b, nullptr, &a, nullptr, nullptr);
  l = elimine_deja_vu(l, other, 0);
  // The two cells are still (a, b) and (c, null): the conjugate (b, a) adds no third one.
  EXPECT_EQ(couple::size(l), 2);
  EXPECT_EQ(verif_couple_doublon(l), nullptr);
  // The cell removed is the head itself, so the result must replace l.
  l = efface_t_couple(l, l, 2);
  EXPECT_EQ(couple::size(l), 1);
  EXPECT_EQ(l->var1, &c);
  efface_liste_t_couple(l);
  a.setName(nullptr);
  b.setName(nullptr);
  c.setName(nullptr);
}

TEST_F(Couple, ElementNames) {
  list_indice second{nullptr, 2};
  list_indice first{&second, 2};
  // The indices are joined in list order, from `first` to `second`. The string comes from the C
  // allocator and belongs to the caller, hence free.
  char* s = buildname_elttabindice("t", &first);
  EXPECT_STREQ(s, "t[2,2]");
  free(s);
  s = buildname_elttabindice(nullptr, nullptr);
  EXPECT_STREQ(s, "[]");
  free(s);
}

}  // namespace
