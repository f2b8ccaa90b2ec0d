#include <gtest/gtest.h>
#include "runtime/objects/id_vtable.h"
#include "runtime/standin.h"

namespace {

// Each test works on a fresh table; start-up's table, if any, is put back.
class IdVtable : public ::testing::Test {
 protected:
  t_id_vtable* saved = nullptr;
  void SetUp() override {
    // The save must come first, because id_vtable_init replaces the global pointer. TearDown frees
    // the test's own table before putting this one back.
    saved = g_zlk_id_vtable;
    id_vtable_init();
  }
  void TearDown() override {
    id_vtable_free(g_zlk_id_vtable);
    g_zlk_id_vtable = saved;
  }
};

TEST_F(IdVtable, NewFlagGrowsEveryRow) {
  EXPECT_EQ(zlk_id_vtable_count(), 16);
  // A fresh table has rows 0 to 15, so the first new flag is 16 and the count becomes 17.
  EXPECT_EQ(zlk_id_getnewtypeflag(), 16);
  EXPECT_EQ(zlk_id_vtable_count(), 17);
  EXPECT_EQ(g_zlk_id_vtable[16].stat_heading, 0);
  EXPECT_EQ(g_zlk_id_vtable[16].type_name, nullptr);
  // Every row has a column for the newcomer, holding the default.
  t_standin a(nullptr, 3), b(nullptr, 16);
  // The two calls read cells on both sides of the growth: row 3 at its added column 16, then the
  // new row 16 at column 3.
  EXPECT_FALSE(zlk_id_cmpeq<bool>(&a, &b));
  EXPECT_TRUE(zlk_id_cmpne<bool>(&b, &a));
}

// Series against a file name, with stand-ins carrying their flags.
TEST_F(IdVtable, DefaultComparisons) {
  short filename = zlk_id_getnewtypeflag();
  t_standin s(nullptr, 1), f(nullptr, filename);
  // Before each call the variable holds the opposite of the expected answer, so a default that
  // failed to assign a result would be noticed.
  bool r = true;
  EXPECT_TRUE(quiet([&] { r = zlk_id_cmpeq<bool>(&s, &f); }));
  EXPECT_FALSE(r);
  EXPECT_TRUE(quiet([&] { r = zlk_id_cmpne<bool>(&s, &f); }));
  EXPECT_TRUE(r);
  // Equality has a quiet answer for unrelated types, but an ordering has none: it raises 485 and
  // yields false, or null where an object is returned.
  EXPECT_TRUE(raises(485, [&] { r = zlk_id_cmpgt<bool>(&s, &f); }));
  EXPECT_FALSE(r);
  t_idcommon* o = &s;
  EXPECT_TRUE(raises(485, [&] { o = zlk_id_cmple<t_idcommon*>(&s, &f); }));
  EXPECT_EQ(o, nullptr);
  o = &s;
  EXPECT_TRUE(raises(485, [&] { o = zlk_id_cmpcondternaire(&f, &s, &f); }));
  EXPECT_EQ(o, nullptr);
}

// Every two-operand default reports and consumes exactly the temporaries.
TEST_F(IdVtable, DefaultsConsumeTemporaries) {
  const struct {
    // A pointer to member selects the operation's column set, so one loop can run the same checks
    // over all the listed operations.
    t_id_fA* t_id_vtable::*col;
    int error;
  } cols[] = {{&t_id_vtable::mul, 206},  {&t_id_vtable::matrixmul, 573}, {&t_id_vtable::dotmul, 553},
              {&t_id_vtable::extmul, 554}, {&t_id_vtable::liemul, 557}, {&t_id_vtable::gcd, 662},
              {&t_id_vtable::multrmon, 206}, {&t_id_vtable::add, 205}, {&t_id_vtable::div, 207},
              {&t_id_vtable::sub, 204},  {&t_id_vtable::pow, 208},     {&t_id_vtable::mod, 33},
              {&t_id_vtable::modp, 33},  {&t_id_vtable::atan2, 32}};
  for (auto [col, error] : cols) {
    for (int temps = 0; temps < 4; ++temps) {
      int deleted = 0;
      auto* a = new t_standin(nullptr, 1, &deleted);
      auto* b = new t_standin(nullptr, 3, &deleted);
      t_idcommon* r = a;
      // Bit 0 of temps makes a temporary and bit 1 makes b temporary: temps = 2 gives at = 0 and
      // bt = 1, so one deletion is expected and the test deletes a itself.
      int at = temps & 1, bt = temps >> 1;
      // The init-capture `col = col` is needed because C++17 does not let a lambda capture a
      // structured binding by reference; `error` is used only outside the lambda.
      EXPECT_TRUE(raises(error, [&, col = col] { r = (g_zlk_id_vtable[1].*col)[3](nullptr, a, at, b, bt); })) << error;
      EXPECT_EQ(r, nullptr);
      EXPECT_EQ(deleted, at + bt);
      if (!at) delete a;
      if (!bt) delete b;
    }
  }
  int deleted = 0;
  auto* a = new t_standin(nullptr, 1, &deleted);
  auto* b = new t_standin(nullptr, 3, &deleted);
  t_idcommon* r = a;
  EXPECT_TRUE(raises(599, [&] { r = zlk_id_resultant(nullptr, a, 1, b, 1, nullptr, nullptr); }));
  EXPECT_EQ(r, nullptr);
  EXPECT_EQ(deleted, 2);
}

TEST_F(IdVtable, ConvertWithoutConverter) {
  for (bool temp : {false, true}) {
    int deleted = 0;
    auto* src = new t_standin(nullptr, 3, &deleted);
    t_idcommon* r = src;
    // Converting flag 3 to flag 1 has no converter here. The source is consumed only when passed
    // as a temporary, even though the conversion fails.
    EXPECT_TRUE(raises(582, [&] { r = zlk_id_convert(1, nullptr, src, temp); }));
    EXPECT_EQ(r, nullptr);
    EXPECT_EQ(deleted, temp ? 1 : 0);
    if (!temp) delete src;
  }
}

TEST_F(IdVtable, OutputsClearedOnFailure) {
  t_standin a(nullptr, 1), b(nullptr, 3);
  // The outputs start non-null, so the nulls checked below can only come from the failing call.
  t_idcommon *q = &a, *r = &a, *s = &a;
  EXPECT_TRUE(raises(663, [&] { zlk_id_gcdext(nullptr, &a, &b, q, r, s); }));
  EXPECT_EQ(q, nullptr);
  EXPECT_EQ(r, nullptr);
  EXPECT_EQ(s, nullptr);
  // The first call cleared these, so they are set again before the second check.
  q = r = &a;
  bool ok = true;
  EXPECT_TRUE(raises(517, [&] { ok = zlk_id_div_euclid(nullptr, &a, &b, nullptr, q, r); }));
  EXPECT_FALSE(ok);
  EXPECT_EQ(q, nullptr);
  EXPECT_EQ(r, nullptr);
}

// A pair without a cell falls back on the object's own substitution.
struct t_substituting : t_standin {
  using t_standin::t_standin;
  mutable int calls = 0;
  t_idcommon* Vsubst(t_cctx*, const t_idcommon*, const t_idcommon*) override {
    ++calls;
    return this;
  }
};

TEST_F(IdVtable, SubstFallsBackOnObject) {
  t_substituting o(nullptr, 1);
  t_standin x(nullptr, 2), v(nullptr, 3);
  EXPECT_EQ(zlk_id_subst(nullptr, &o, &x, &v), &o);
  EXPECT_EQ(o.calls, 1);
  t_standin plain(nullptr, 1);
  EXPECT_TRUE(raises(542, [&] { EXPECT_EQ(zlk_id_subst(nullptr, &plain, &x, &v), nullptr); }));
}

// Cells that container rows give a newcomer survive the later rows' callbacks.
t_idcommon* container_add(t_cctx*, t_idcommon* a, int, t_idcommon*, int) { return a; }
void container_addtype(short own, short f) {
  // Both directions are filled, since a + b and b + a read different rows. container_add returns
  // its left operand, which is how the test recognises that this cell ran.
  g_zlk_id_vtable[own].add[f] = container_add;
  g_zlk_id_vtable[f].add[own] = container_add;
}

TEST_F(IdVtable, ContainerCellsSurviveNewFlags) {
  g_zlk_id_vtable[7].addtype = container_addtype;
  short str = zlk_id_getnewtypeflag();  // 16, strings
  // The callback goes in after flag 16 exists and before 17 and 18 are requested. Each of those
  // then triggers the callbacks of rows 7 and 16, and neither may overwrite the other's cells.
  g_zlk_id_vtable[str].addtype = container_addtype;
  short later = zlk_id_getnewtypeflag();  // 17
  short last = zlk_id_getnewtypeflag();   // 18
  t_standin arr(nullptr, 7), s(nullptr, str), l(nullptr, later), z(nullptr, last);
  for (t_idcommon* o : {static_cast<t_idcommon*>(&l), static_cast<t_idcommon*>(&z)}) {
    EXPECT_EQ(zlk_id_add(nullptr, &arr, 0, o, 0), &arr);
    EXPECT_EQ(zlk_id_add(nullptr, o, 0, &arr, 0), o);
    EXPECT_EQ(zlk_id_add(nullptr, &s, 0, o, 0), &s);
    EXPECT_EQ(zlk_id_add(nullptr, o, 0, &s, 0), o);
  }
  // Rows without a callback of their own still hold the default.
  t_standin c(nullptr, 3);
  EXPECT_TRUE(raises(205, [&] { zlk_id_add(nullptr, &c, 0, &z, 0); }));
}

t_idcommon* create_standin(char* name, short flag) { return new t_standin(name, flag); }

TEST_F(IdVtable, ResetDropsLaterFlags) {
  zlk_id_getnewtypeflag();
  // The count memorized is 17, so this reset drops nothing, and the later ones fall back to it.
  zlk_id_vtable_memorize_nbflag();
  zlk_id_vtable_reset();
  EXPECT_EQ(zlk_id_vtable_count(), 17);
  EXPECT_EQ(zlk_id_getnewtypeflag(), 17);
  EXPECT_EQ(zlk_id_getnewtypeflag(), 18);
  // What the dropped flag 17 had is gone when the flag is given out again.
  zlk_id_register_create(17, create_standin, 176, 3);
  g_zlk_id_vtable[17].type_name = "dropped";
  g_zlk_id_vtable[17].add[1] = container_add;
  // Row 1 survives the reset, so clearing row 17 is not enough: column 17 of the surviving rows
  // must return to the default too, or a reused flag would inherit this cell.
  g_zlk_id_vtable[1].add[17] = container_add;
  zlk_id_vtable_reset();
  EXPECT_EQ(zlk_id_vtable_count(), 17);
  EXPECT_EQ(zlk_id_getnewtypeflag(), 17);
  EXPECT_FALSE(zlk_id_vtable_cancreate(17));
  EXPECT_EQ(g_zlk_id_vtable[17].stat_heading, 0);
  EXPECT_EQ(g_zlk_id_vtable[17].type_name, nullptr);
  t_standin a(nullptr, 1), b(nullptr, 17);
  EXPECT_TRUE(raises(205, [&] { zlk_id_add(nullptr, &a, 0, &b, 0); }));
  EXPECT_TRUE(raises(205, [&] { zlk_id_add(nullptr, &b, 0, &a, 0); }));
}

// The fixed vector flags are vectors; a kind registered as a vector joins them
// until a reset drops its flag, which a later type may take again.
TEST_F(IdVtable, VectorFlagsFixedAndRegistered) {
  struct {
    short flag;
    bool vector;
  } const fixed[] = {{IDF_VECDBL, true},  {IDF_VECZDBL, true},  {IDF_VECZQUAD, true}, {IDF_VECQUAD, true},
                     {IDF_VECFPMP, true}, {IDF_VECZFPMP, true}, {IDF_EMPTY, false},   {IDF_SERIE, false},
                     {IDF_TABLEAU, false}, {IDF_TABVAR, false}, {IDF_MACROARG, false}};
  for (const auto& c : fixed) {
    t_standin v(nullptr, c.flag);
    EXPECT_EQ(zlk_id_isvecnum(&v), c.vector) << c.flag;
  }
  zlk_id_vtable_memorize_nbflag();
  // The flag is requested after the count was memorized, which is what lets the reset below drop
  // it.
  const short kind = short(zlk_id_getnewtypeflag());
  t_standin v(nullptr, kind);
  EXPECT_FALSE(zlk_id_isvecnum(&v));
  zlk_id_register_vecnum(kind);
  EXPECT_TRUE(zlk_id_isvecnum(&v));
  zlk_id_vtable_reset();
  // The object still carries the number, but the answer comes from the registration, which went
  // with the flag.
  EXPECT_FALSE(zlk_id_isvecnum(&v));
}

TEST_F(IdVtable, RegisteredCellsSeenAfterGrowth) {
  short f = zlk_id_getnewtypeflag();
  zlk_id_register_create(f, create_standin, 176, 0);
  g_zlk_id_vtable[1].add[3] = container_add;
  // far enough that the table moves several times
  short last = f;
  for (int i = 0; i < 60; ++i) last = short(zlk_id_getnewtypeflag());
  // f is 16, and 60 more flags take last to 76, so the count is 77. The cell set in row 1 before
  // the growth must have moved along with the table.
  EXPECT_EQ(zlk_id_vtable_count(), last + 1);
  t_standin a(nullptr, 1), b(nullptr, 3), z(nullptr, last);
  EXPECT_EQ(zlk_id_add(nullptr, &a, 0, &b, 0), &a);
  // The sample covers the first row, another fixed row, the first added row and the last one,
  // against the newest column and in both directions.
  for (short r : {short(0), short(3), f, last}) {
    t_standin x(nullptr, r);
    EXPECT_TRUE(raises(205, [&] { zlk_id_add(nullptr, &x, 0, &z, 0); })) << r;
    EXPECT_TRUE(raises(205, [&] { zlk_id_add(nullptr, &z, 0, &x, 0); })) << r;
  }
  EXPECT_EQ(g_zlk_id_vtable[f].stat_heading, 176);
  t_idcommon* o = g_zlk_id_vtable[f].create(nullptr, f);
  EXPECT_EQ(o->getFlag(), f);
  delete o;
  // createsetfromdim defaults report and consume.
  int deleted = 0;
  auto* src = new t_standin(nullptr, 1, &deleted);
  // This default follows the same rule as the operators: error, null result, and the source
  // deleted because it is passed as a temporary.
  EXPECT_TRUE(raises(685, [&] { EXPECT_EQ(g_zlk_id_vtable[f].createsetfromdim[NUMDBL](f, nullptr, src, true), nullptr); }));
  EXPECT_EQ(deleted, 1);
}

}  // namespace
