#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include "coef/coef_testing.h"
#include "coef/coefvtable.h"
#include "coef/coefzero.h"
#include "runtime/objects/accessor.h"
#include "runtime/objects/cctx.h"
#include "runtime/objects/id_vtable.h"
#include "runtime/objects/listvar.h"
#include "runtime/renderers/render.h"
#include "runtime/objects/variable.h"
#include "runtime/standin.h"

namespace {

TEST(IdCommon, CreateOrUse) {
  int deleted = 0;
  auto* o = new t_standin(strdup("a"), 3, &deleted);
  char* name = o->getWritableName();
  t_idcommon* c = o->create_or_use(false);
  EXPECT_NE(c, o);
  EXPECT_EQ(c->getName(), nullptr);
  EXPECT_EQ(o->getName(), name);  // the named object keeps its name
  c->Vdelete();
  EXPECT_EQ(o->create_or_use(true), o);
  EXPECT_EQ(o->getName(), nullptr);
  free(name);
  o->Vdelete();
  EXPECT_EQ(deleted, 2);
}

// A variable's copy is itself: turning it into a result must not take the
// name that keys it in the identifier table.
TEST(IdCommon, VariableKeepsItsName) {
  t_cctx c;
  t_cctx::setLocalCctx(&c);
  {
    t_variable x("x");
    EXPECT_EQ(x.create_or_use(false), &x);
    EXPECT_STREQ(x.getName(), "x");
    t_idcommon* r = x.Vsereps(&c, nullptr, 1e-3, 0);
    EXPECT_EQ(r, &x);
    EXPECT_STREQ(x.getName(), "x");
  }
  t_cctx::setLocalCctx(nullptr);
}

TEST(IdCommon, Statopt) {
  struct {
    std::vector<const char*> words;
    bool error;
    const char* log;
  } cases[] = {
      {{}, false, "stat;"},
      {{"puismin"}, false, "statopt1;"},
      {{"puismax", "puismin"}, false, "statopt3;"},
      {{"puismax", "xx"}, true, ""},
      {{"xx", "yy"}, true, ""},
  };
  for (auto& c : cases) {
    std::string log;
    t_standin o(nullptr, 3, nullptr, "CONST", &log);
    auto run = [&] { o.statopt(nullptr, stdout, (int)c.words.size(), c.words.data()); };
    EXPECT_TRUE(c.error ? raises(607, run) : quiet(run));
    EXPECT_EQ(log, c.log);
  }
}

TEST(IdCommon, ExportStrCommon) {
  t_cctx parent;
  t_cctx::setLocalCctx(&parent);
  t_standin o(nullptr, 3);
  char* empty = o.export_str_common([](t_cctx*, FILE*) {});
  ASSERT_NE(empty, nullptr);
  EXPECT_STREQ(empty, "");
  free(empty);
  int kind = -1;
  t_cctx* seen = nullptr;
  char* text = o.export_str_common([&](t_cctx* c, FILE* f) {
    seen = c;
    kind = c->getRender()->getkind();
    c->setModenum(NUMRAT);  // a change on the pushed copy only
    fputs("abc", f);
  });
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "abc");
  free(text);
  EXPECT_EQ(kind, 0);
  EXPECT_NE(seen, &parent);
  EXPECT_EQ(t_cctx::getLocalCctx(), &parent);
  EXPECT_EQ(parent.getModenum(), NUMDBL);
  t_cctx::setLocalCctx(nullptr);
}

// One-operand defaults report, consume temporaries and return null.
TEST(IdCommon, UnaryDefaultsConsume) {
  using fn = t_idcommon* (t_idcommon::*)(t_cctx*, int);
  const struct {
    fn op;
    int error;
  } ops[] = {{&t_idcommon::Vabs, 209}, {&t_idcommon::Vexp, 209}, {&t_idcommon::Vneg, 210},
             {&t_idcommon::Vsqrt, 209}, {&t_idcommon::Vreversevnum, 209}};
  for (auto [op, error] : ops) {
    for (int temp : {0, 1}) {
      int deleted = 0;
      auto* o = new t_standin(nullptr, 3, &deleted);
      t_idcommon* r = o;
      EXPECT_TRUE(raises(error, [&, op = op] { r = (o->*op)(nullptr, temp); }));
      EXPECT_EQ(r, nullptr);
      EXPECT_EQ(deleted, temp);
      if (!temp) delete o;
    }
  }
}

TEST(IdCommon, DisplayFollowsRenderer) {
  struct t_disp : t_standin {
    using t_standin::t_standin;
    mutable std::string seen;
    int Vdisplay_resume(t_cctx*, FILE*) const override { return seen += "std", 1; }
    int Vdisplay_resume_tex(t_cctx*, FILE*) const override { return seen += "tex", 1; }
    int Vdisplay_resume_ml(t_cctx*, FILE*) const override { return seen += "ml", 1; }
  };
  struct {
    int kind;
    const char* form;
  } cases[] = {{0, "std"}, {1, "ml"}, {2, "tex"}, {3, "std"}, {4, "tex"}};
  for (auto& c : cases) {
    t_cctx ctx;
    t_render r(c.kind);
    ctx.setRender(&r);
    t_disp o(nullptr, 3);
    o.display_resume_render(&ctx, stdout);
    EXPECT_EQ(o.seen, c.form) << c.kind;
  }
}

// Reading through an accessor always hands out an object of the caller's.
TEST(IdCommon, AccessorReadCopiesBorrowed) {
  struct t_container : t_standin {
    t_standin element{nullptr, 3};
    using t_standin::t_standin;
    bool Vsupport_extract(t_cctx*, t_accessor*, int) const override { return true; }
    t_idcommon* Vextract_singlevalue(t_cctx*, int, bool& isnew) override {
      isnew = false;
      return &element;
    }
  };
  t_container a(nullptr, 7);
  t_accessor acc;
  acc.setBorne(tabnum_borne{2, 2, 1, 0});
  t_idcommon* r = a.Vgetandcopyvalue_accessor(nullptr, &acc, 1);
  ASSERT_NE(r, nullptr);
  EXPECT_NE(r, &a.element);
  r->Vdelete();
  // A class that refuses the accessor: error, no extraction.
  t_standin plain(nullptr, 3);
  EXPECT_TRUE(raises(618, [&] { EXPECT_EQ(plain.Vgetandcopyvalue_accessor(nullptr, &acc, 1), nullptr); }));
}

TEST(IdCommon, FmaConsumesTheObjectUnlessItIsTheResult) {
  t_id_vtable* saved = g_zlk_id_vtable;
  id_vtable_init();
  int deleted = 0;
  // No product between two constants: the object goes too, as after any
  // failure (an accumulator is never left half owned).
  auto* self = new t_standin(nullptr, 3, &deleted);
  auto* a = new t_standin(nullptr, 3, &deleted);
  auto* b = new t_standin(nullptr, 3, &deleted);
  EXPECT_TRUE(raises(206, [&] { EXPECT_EQ(self->Vfmacleancoef(nullptr, a, 1, b, 1), nullptr); }));
  EXPECT_EQ(deleted, 3);
  self = new t_standin(nullptr, 3, &deleted);
  // A product exists but no sum: the object is consumed by the addition.
  g_zlk_id_vtable[3].mul[3] = [](t_cctx*, t_idcommon* x, int, t_idcommon* y, int yt) -> t_idcommon* {
    if (yt) y->Vdelete();
    return x;
  };
  deleted = 0;
  a = new t_standin(nullptr, 3, &deleted);
  b = new t_standin(nullptr, 3, &deleted);
  EXPECT_TRUE(raises(205, [&] { EXPECT_EQ(self->Vfmacleancoef(nullptr, a, 1, b, 1), nullptr); }));
  EXPECT_EQ(deleted, 3);
  id_vtable_free(g_zlk_id_vtable);
  g_zlk_id_vtable = saved;
}

}  // namespace

namespace {

// The binding lists are released even when the object stays the caller's
// (a leak here fails under the leak checker).
TEST(IdCommon, CoefDefaultsReleaseLists) {
  coef_test_tables();
  t_standin o(nullptr, 1);
  list_varval* vv = cree_varval(nullptr, 1.0, 0.0);
  vv->next = cree_varval(nullptr, 2.0, 3.0);
  EXPECT_EQ(vv->next->kind, 3);
  EXPECT_TRUE(raises(516, [&] { EXPECT_EQ(o.Vcoef_ext(nullptr, vv, 0), nullptr); }));
  auto* vc = static_cast<list_varcoef*>(malloc(sizeof(list_varcoef)));
  vc->variable = nullptr;
  vc->value = coef_zero();
  vc->next = nullptr;
  EXPECT_TRUE(raises(516, [&] { EXPECT_EQ(o.Vcoef_num(nullptr, vc, 0), nullptr); }));
}

}  // namespace
