/*
 * Tests how classes built on t_idcommon_tmpl get their type flag and how values are told apart by
 * it. The fixture gives each test a fresh global table; registering A or B assigns that class a
 * flag, which is also the index of its row in the table, and objects made afterwards carry it.
 */
#include <gtest/gtest.h>
#include "runtime/objects/idcommon_tmpl.h"
#include "runtime/standin.h"

namespace {

// K is not used in the body; it only makes A and B distinct types, so that each has its own
// registered flag.
template <int K>
struct t_regval : t_idcommon_tmpl<t_regval<K>, t_idcommon> {
  using base = t_idcommon_tmpl<t_regval<K>, t_idcommon>;
  explicit t_regval(char* n) : base(n) {}
  t_regval() {}
  static t_idcommon* Create(char* n) { return new t_regval(n); }
  const char* Vgettypename() const override { return "REGVAL"; }
};
using A = t_regval<0>;
using B = t_regval<1>;

class IdcommonTmpl : public ::testing::Test {
 protected:
  t_id_vtable* saved = nullptr;
  void SetUp() override {
    saved = g_zlk_id_vtable;
    id_vtable_init();
  }
  // The registered flags outlive the table, so both go back to 127, or the next test would start
  // with flags from a freed table. The free comes before the global is restored, since it must act
  // on the test's table.
  void TearDown() override {
    A::setregisteredflag(127);
    B::setregisteredflag(127);
    id_vtable_free(g_zlk_id_vtable);
    g_zlk_id_vtable = saved;
  }
};

TEST_F(IdcommonTmpl, UnregisteredClassesCarry127) {
  EXPECT_EQ(A::getregisteredflag(), 127);
  A a;
  t_standin other(nullptr, 127), series(nullptr, 1);
  EXPECT_EQ(a.getFlag(), 127);
  EXPECT_TRUE(A::issametype(&a));
  EXPECT_TRUE(A::issametype(&other));  // every unregistered value looks alike
  EXPECT_FALSE(A::issametype(&series));
  EXPECT_FALSE(A::issametype(nullptr));
}

TEST_F(IdcommonTmpl, RegistrationGivesSeparateFlags) {
  zlk_idcommontmpl_vtable_init<A>(203, 0);
  zlk_idcommontmpl_vtable_init<B>(204, 0);
  const short fa = A::getregisteredflag(), fb = B::getregisteredflag();
  EXPECT_NE(fa, 127);
  EXPECT_NE(fb, 127);
  EXPECT_NE(fa, fb);
  EXPECT_EQ(g_zlk_id_vtable[fa].stat_heading, 203);
  EXPECT_EQ(g_zlk_id_vtable[fb].stat_heading, 204);
  // The row's create function makes a T carrying the new flag.
  char name[] = "x";
  t_idcommon* o = g_zlk_id_vtable[fb].create(name, fb);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->getFlag(), fb);
  EXPECT_STREQ(o->getName(), "x");
  EXPECT_TRUE(B::issametype(o));
  EXPECT_FALSE(A::issametype(o));
  o->Vdelete();
}

TEST_F(IdcommonTmpl, CheckType) {
  zlk_idcommontmpl_vtable_init<A>(0, 0);
  zlk_idcommontmpl_vtable_init<B>(0, 0);
  A a;
  B b;
  const t_idcommon* cb = &b;
  A* r = nullptr;
  EXPECT_TRUE(quiet([&] { r = zlk_id_checktype<A>(static_cast<t_idcommon*>(&a), 2, 0); }));
  EXPECT_EQ(r, &a);
  const A* cr = &a;
  // cr starts non-null, so the null seen afterwards must come from the refused check.
  EXPECT_TRUE(raises(2, [&] { cr = zlk_id_checktype<A>(cb, 2, 0); }));
  EXPECT_EQ(cr, nullptr);
  r = &a;
  EXPECT_TRUE(raises(490, [&] { r = zlk_id_checktype<A>(static_cast<t_idcommon*>(nullptr), 490, 0); }));
  EXPECT_EQ(r, nullptr);
}

}  // namespace
