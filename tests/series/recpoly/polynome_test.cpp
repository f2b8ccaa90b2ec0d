#include "runtime/objects/objects.h"
#include "series/poly_testing.h"

namespace {

class Polynome : public PolyTest {};

// Builds {degree: value} in v without normalising (value 0 = zero kind).
coef raw(t_variable* v, std::vector<std::pair<int, double>> ts) {
  coef c;
  polynome_set(c, v);
  polynome& p = coef2poly(c);
  terme* last = nullptr;
  for (auto [d, x] : ts) last = p.insertnext(d, last), last->c = dbl(x);
  return c;
}

TEST_F(Polynome, SupzeroPoly) {
  struct {
    std::vector<std::pair<int, double>> in;
    int flag;
    double value;   // kind 2 result
    int maxdeg;     // kind 1 result
    int len;
  } cases[] = {
      {{{0, 2.5}, {3, 0}}, BH_DBL, 2.5, 0, 0},
      {{{0, 2.5}, {3, 4}}, BH_POLY, 0, 3, 2},
      {{{1, 0}, {3, 0}}, BH_ZERO, 0, 0, 0},
      {{{-2, 0}, {0, 7}, {5, 1}, {9, 0}}, BH_POLY, 0, 5, 2},
  };
  for (auto& k : cases) {
    coef c = raw(x, k.in);
    coef2poly(c).setdegreemax(99);
    supzero_poly(c);
    ASSERT_EQ(c.flag, k.flag);
    if (k.flag == BH_DBL) { EXPECT_EQ(dblof(c), k.value); }
    if (k.flag == BH_POLY) {
      EXPECT_EQ(coef2poly(c).getdegreemax(), k.maxdeg);
      EXPECT_EQ(coef2poly(c).getlen(), k.len);
      EXPECT_EQ(normal(c), "");
    }
    annulcoef(&c);
  }
}

// A zero inner level is removed and the outer level normalised again.
TEST_F(Polynome, SupzeroRecursive) {
  coef inner = raw(y, {{1, 0}, {2, 0}});
  coef c = raw(x, {{0, 3}, {2, 0}});
  coef2poly(c).getrootterm()->next->c = inner;
  coef r = polynome_supzero(c, 1);
  EXPECT_EQ(r.flag, BH_DBL);
  EXPECT_EQ(dblof(r), 3);
}

TEST_F(Polynome, InsertCreatesLevels) {
  // a number becomes the degree-0 term of a polynomial in v
  coef c = dbl(5);
  coef* s = polynome_insert(&ctx, c, y, 0);
  ASSERT_EQ(c.flag, BH_POLY);
  EXPECT_EQ(coef2poly(c).getvar(), y);
  EXPECT_EQ(s, &coef2poly(c).getrootterm()->c);
  EXPECT_EQ(dblof(*s), 5);
  annulcoef(&c);

  // a polynomial in an outer u: the slot of v^2 inside u's degree-0 coefficient
  coef p = raw(x, {{1, 1}, {3, 2}});
  coef* slot = polynome_insert(&ctx, p, z, 2);
  terme* t0 = coef2poly(p).getrootterm();
  ASSERT_EQ(t0->deg, 0);
  ASSERT_EQ(t0->c.flag, BH_POLY);
  EXPECT_EQ(coef2poly(t0->c).getvar(), z);
  EXPECT_EQ(slot, coef2poly(t0->c).getcoefcheck(2));
  *slot = dbl(4);
  EXPECT_EQ(terms(p), (t_terms{{{0, 0, 2, 0, 0}, 4}, {{1, 0, 0, 0, 0}, 1}, {{3, 0, 0, 0, 0}, 2}}));
  annulcoef(&p);

  // a polynomial in a later variable goes below the new level
  coef q = raw(t, {{1, 1}, {2, 1}});
  *polynome_insert(&ctx, q, y, 1) = dbl(6);
  EXPECT_EQ(coef2poly(q).getvar(), y);
  EXPECT_EQ(normal(q), "");
  EXPECT_EQ(terms(q), (t_terms{{{0, 0, 0, 1, 0}, 1}, {{0, 0, 0, 2, 0}, 1}, {{0, 1, 0, 0, 0}, 6}}));
  annulcoef(&q);
}

TEST_F(Polynome, LookupAndResize) {
  coef c = raw(x, {{0, 1}, {3, 2}, {7, 3}});
  polynome& p = coef2poly(c);
  for (int d : {1, 2, 5, 8, -1}) EXPECT_EQ(p.getcoefcheck(d), nullptr) << d;
  EXPECT_EQ(dblof(*p.getcoefcheck(3)), 2);
  terme* t3 = polynome_resize(p, 3, p.getrootterm());
  EXPECT_EQ(dblof(t3->c), 2);
  terme* t5 = polynome_resize(p, 5, t3);
  EXPECT_TRUE(zlk_iszero(t5->c));
  EXPECT_EQ(t5->next->deg, 7);
  EXPECT_EQ(p.getlen(), 4);
  annulcoef(&c);
}

// A term of an existing degree is merged into it; a zero sum removes the term.
TEST_F(Polynome, AddMergesEqualDegrees) {
  coef c = raw(x, {{0, 1}, {2, 5}});
  polynome& p = coef2poly(c);
  polynome_add(p, terme_allocate(dbl(3), 1));
  polynome_add(p, terme_allocate(dbl(2), 2));
  polynome_add(p, terme_allocate(dbl(-1), 0));
  polynome_add(p, terme_allocate(dbl(4), 9));
  EXPECT_EQ(terms(c), (t_terms{{{1, 0, 0, 0, 0}, 3}, {{2, 0, 0, 0, 0}, 7}, {{9, 0, 0, 0, 0}, 4}}));
  EXPECT_EQ(normal(c), "");
  annulcoef(&c);
}

TEST_F(Polynome, MonomialOneAndReverse) {
  polynome m = init_set1<polynome>(y, 0);
  EXPECT_EQ(m.getlen(), 1);
  EXPECT_EQ(m.gettotalterm(), 1u);
  EXPECT_EQ(dblof(m.getrootterm()->c), 1);
  m.clear();
  coef c = raw(x, {{-1, 1}, {2, 2}, {4, 3}});
  terme* r = invpoly(coef2poly(c).getrootterm());
  std::vector<int> d;
  for (terme* k = r; k; k = k->next) d.push_back(k->deg);
  EXPECT_EQ(d, (std::vector<int>{4, 2, -1}));
  delter(r);
  annulcoef(&c);
}

TEST_F(Polynome, RepresentationMode) {
  EXPECT_EQ(ctx.getMode(), 2);
  poly_test_registermode();
  ASSERT_TRUE(ctx.isValidMode(2));
  t_mode* m = ctx.getpMode();
  EXPECT_STREQ(m->getName(), "POLY");
  EXPECT_EQ(m->getcoefkind(), 1);
  EXPECT_STREQ(g_zlk_coef_vtable[BH_POLY].name, "POLYNOME");
}

TEST_F(Polynome, CopyCountAndRelease) {
  t_terms m = {{{0, 0, 0, 0, 0}, 1}, {{1, 2, 0, 0, 0}, -2}, {{0, 1, 3, 0, 0}, 3}, {{2, 0, 0, 0, 1}, 4}};
  coef c = make(m);
  EXPECT_EQ(normal(c), "");
  EXPECT_EQ(coeffs_count(&c), 4u);
  coef d = copycoef(c);
  annulcoef(&c);
  EXPECT_EQ(terms(d), m);
  annulcoef(&d);
}

// Nodes of a copy at every level are its own, and the bytes past the
// polynomial's header travel with it.
void expect_ownnodes(const coef& a, const coef& b) {
  ASSERT_EQ(b.flag, a.flag);
  if (a.flag != BH_POLY) return;
  const terme *s = coef2poly(a).getrootterm(), *t = coef2poly(b).getrootterm();
  for (; s && t; s = s->next, t = t->next) {
    EXPECT_NE(s, t);
    EXPECT_EQ(s->deg, t->deg);
    expect_ownnodes(s->c, t->c);
  }
  EXPECT_EQ(s, nullptr);
  EXPECT_EQ(t, nullptr);
}

TEST_F(Polynome, CopySharesNoNode) {
  t_terms m = {{{0, 0, 0, 0, 0}, 1}, {{1, 2, 0, 0, 0}, -2}, {{1, 0, 4, 0, 0}, 5}, {{2, 0, 0, 0, 1}, 4}};
  coef c = make(m);
  c.data[25] = 0x5a;
  coef d = copycoef(c);
  EXPECT_EQ(d.data[25], 0x5a);
  expect_ownnodes(c, d);
  annulcoef(&d);
  EXPECT_EQ(terms(c), m);  // the source survives
  annulcoef(&c);
}

}  // namespace
