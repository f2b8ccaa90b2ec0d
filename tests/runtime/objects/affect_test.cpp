#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "runtime/objects/affect.h"
#include "runtime/varworld.h"

namespace {
using namespace varworld;

std::vector<std::string>* g_log = nullptr;
int hook_a(t_cctx*, t_id_elt*) {
  g_log->push_back("a");
  return 1;
}
int hook_no(t_cctx*, t_id_elt*) {
  g_log->push_back("no");
  return 0;
}
int hook_never(t_cctx*, t_id_elt*) { return 1; }
int hook_c(t_cctx*, t_id_elt*) {
  g_log->push_back("c");
  return 1;
}

// A value others depend on.
struct t_depended : t_standin {
  using t_standin::t_standin;
  bool Vdependobject() const override { return true; }
};
// A container whose element (reached object) already exists.
struct t_container : t_standin {
  t_idcommon* elt;
  int assigned = 0;
  t_container(t_idcommon* e) : t_standin(nullptr, 20), elt(e) {}
  bool Vsupport_extract(t_cctx*, t_accessor* acc, int n) const override {
    if (n > 0) acc[n - 1].setidc(elt);
    return true;
  }
  bool Vassign(t_cctx*, t_accessor*, int, t_idcommon* value, bool temporary) override {
    ++assigned;
    if (temporary) value->Vdelete();
    return true;
  }
};

class Affect : public World {
 protected:
  std::vector<std::string> log;
  void SetUp() override {
    World::SetUp();
    g_log = &log;
  }
  void TearDown() override {
    for (auto f : {hook_a, hook_no, hook_c})
      while (delete_functions_registered_canaffect(f)) {
      }
    World::TearDown();
  }
  double numval(const char* name) { return num(static_cast<t_constante*>(lookup(name))->getcoef()); }
};

TEST_F(Affect, HooksRunNewestFirstAndStopOnRefusal) {
  ASSERT_TRUE(add_functions_registered_canaffect(hook_a));
  ASSERT_TRUE(add_functions_registered_canaffect(hook_no));
  ASSERT_TRUE(add_functions_registered_canaffect(hook_c));
  t_id_elt* r = ref("n");
  int deleted = 0;
  auto* v = new t_standin(nullptr, 3, &deleted);
  EXPECT_FALSE(affect_elt_idcommon(&ctx, r, v));
  EXPECT_EQ(log, (std::vector<std::string>{"c", "no"}));  // hook_a never ran
  EXPECT_EQ(deleted, 0);                                 // the caller keeps the value
  EXPECT_EQ(lookup("n"), nullptr);
  v->Vdelete();
  EXPECT_FALSE(delete_functions_registered_canaffect(hook_never));
  EXPECT_TRUE(delete_functions_registered_canaffect(hook_no));
  log.clear();
  EXPECT_TRUE(affect_elt_idcommon(&ctx, r, constant(1)));
  EXPECT_EQ(log, (std::vector<std::string>{"c", "a", "c", "a"}));  // again inside the identifier path
  delete r;
}

// Through the identifier entries a refusal fails the assignment and the value goes.
TEST_F(Affect, IdentifierEntriesDisposeOfRefusedValues) {
  ASSERT_TRUE(add_functions_registered_canaffect(hook_no));
  int deleted = 0;
  t_identificateur_syntaxe ids = recherche_id(&ctx, "n");
  EXPECT_FALSE(affect_identif_idcommon(&ctx, ids, new t_standin(nullptr, 3, &deleted)));
  EXPECT_EQ(deleted, 1);
  EXPECT_FALSE(affect_identif_coef(&ctx, ids, make_mono({})));  // the series made from it goes too
  EXPECT_EQ(lookup("n"), nullptr);
  t_id_elt* r = ref("n");
  EXPECT_FALSE(affect_elt_zero(&ctx, r));
  delete r;
}

TEST_F(Affect, ErrorFlagAlreadySetLeavesValueWithCaller) {
  int deleted = 0;
  put("a", new t_container(nullptr));
  t_id_elt* r = ref("a");
  t_accessor f;
  f.setFieldname("u");
  ASSERT_TRUE(r->add_wcheck(&ctx, f));
  zlk_seterrorflag(1);
  auto* v = new t_standin(nullptr, 3, &deleted);
  EXPECT_FALSE(affect_elt_idcommon(&ctx, r, v));
  EXPECT_EQ(deleted, 0);
  zlk_seterrorflag(0);
  v->Vdelete();
  delete r;
}

TEST_F(Affect, ArrayIntoExistingElement) {
  int deleted = 0;
  t_standin elt(nullptr, 3);
  auto* a = static_cast<t_container*>(put("a", new t_container(&elt)));
  const struct {
    bool field;
    short flag;
    bool refused;
  } cases[] = {{false, 7, true}, {false, 8, true}, {true, 7, false}, {false, 3, false}};
  for (const auto& c : cases) {
    t_id_elt* r = ref("a");
    t_accessor acc;
    if (c.field)
      acc.setFieldname("u");
    else
      acc.setBorne({1, 1, 1, 0});
    ASSERT_TRUE(r->add_wcheck(&ctx, acc));
    deleted = 0;
    a->assigned = 0;
    bool ok = false;
    // An array cannot replace an existing element (85); a field may take one,
    // the container's own assignment decides.
    auto assign = [&] { ok = affect_elt_idcommon(&ctx, r, new t_standin(nullptr, c.flag, &deleted)); };
    EXPECT_TRUE(c.refused ? raises(85, assign) : quiet(assign));
    EXPECT_EQ(ok, !c.refused);
    EXPECT_EQ(a->assigned, c.refused ? 0 : 1);
    EXPECT_EQ(deleted, 1);
    delete r;
  }
}

TEST_F(Affect, ModeZero) {
  t_variable* x = var("x");
  const coef before = x->getcoef();
  int deleted = 0;
  // A string (any value that is not a series, variable or constant) into a variable.
  t_id_elt* r = ref("x");
  EXPECT_TRUE(raises(1482, [&] { EXPECT_FALSE(affect_elt_idcommon(&ctx, r, new t_standin(nullptr, 16, &deleted))); }));
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(lookup("x"), x);
  EXPECT_EQ(memcmp(&before, &x->getcoef(), sizeof(coef)), 0);

  // A series into a variable: same object, new value.
  t_variable* y = var("y");
  EXPECT_TRUE(affect_elt_idcommon(&ctx, r, series({y})));
  EXPECT_EQ(lookup("x"), x);
  EXPECT_EQ(vars_of(x->getcoef()), std::set<t_variable*>{y});
  EXPECT_TRUE(affect_elt_idcommon(&ctx, r, constant(5)));
  EXPECT_EQ(num(x->getcoef()), 5);
  delete r;

  // Replacing an object others depend on: 572.
  put("d", new t_depended(nullptr, 20, &deleted));
  deleted = 0;
  r = ref("d");
  EXPECT_TRUE(raises(572, [&] { EXPECT_FALSE(affect_elt_idcommon(&ctx, r, constant(1))); }));
  EXPECT_EQ(lookup("d")->getFlag(), 20);
  EXPECT_EQ(deleted, 0);
  delete r;

  // Unbound: inserted, and the reference is bound to the new node.
  r = ref("n");
  EXPECT_TRUE(affect_elt_idcommon(&ctx, r, constant(7)));
  ASSERT_NE(r->getSyntax().getNode(), nullptr);
  EXPECT_STREQ(r->getSyntax().getName(), "n");
  EXPECT_EQ(r->getSyntax().getName(), lookup("n")->getName());
  EXPECT_EQ(numval("n"), 7);
  EXPECT_GE(ctx.getlen_id(), 1u);
  // Bound and not a variable: replaced, the new value takes the name.
  EXPECT_TRUE(affect_elt_idcommon(&ctx, r, constant(8)));
  EXPECT_EQ(numval("n"), 8);
  EXPECT_STREQ(lookup("n")->getName(), "n");
  delete r;
}

TEST_F(Affect, ModeOne) {
  ctx.setAssignVar(1);
  t_variable* x = var("x");
  t_variable* y = var("y");
  y->setcoef(make_mono({x}));  // y's value mentions x
  t_id_elt* r = ref("x");
  EXPECT_TRUE(raises(1483, [&] { EXPECT_FALSE(affect_elt_idcommon(&ctx, r, constant(1))); }));
  EXPECT_EQ(lookup("x"), x);
  delete r;
  y->setcoef(make_num(0));
  r = ref("x");
  EXPECT_TRUE(affect_elt_idcommon(&ctx, r, constant(2)));
  EXPECT_EQ(lookup("x")->getFlag(), IDF_CONSTANTE);  // the variable itself was replaced
  EXPECT_EQ(ctx.getVariableCount(), 1);
  delete r;

  // A string is fine in mode 1 when nothing depends on the old object.
  r = ref("y");
  EXPECT_TRUE(affect_elt_idcommon(&ctx, r, new t_standin(nullptr, 16)));
  EXPECT_EQ(lookup("y")->getFlag(), 16);
  delete r;
}

// A variable's copy is itself: it must never be renamed, stored or deleted by
// the assignment paths; its value is assigned instead.
TEST_F(Affect, VariableValueNeverEntersThePaths) {
  t_variable* x = var("x");
  for (int mode : {0, 1}) {
    ctx.setAssignVar(mode);
    t_variable* z = var(mode ? "z1" : "z0");
    t_id_elt* rz = ref(z->getName());
    EXPECT_TRUE(affect_elt_idcommon(&ctx, rz, x));
    delete rz;
    t_id_elt* rn = ref(mode ? "n1" : "n0");
    EXPECT_TRUE(affect_elt_idcommon(&ctx, rn, x));
    EXPECT_EQ(rn->getSyntax().getNode()->getData()->getFlag(), IDF_SERIE);
    EXPECT_EQ(vars_of(static_cast<t_serie*>(rn->getSyntax().getNode()->getData())->getcoef()),
              std::set<t_variable*>{x});
    delete rn;
    EXPECT_EQ(lookup("x"), x);
    EXPECT_STREQ(x->getName(), "x");
    EXPECT_EQ(vars_of(x->getcoef()), std::set<t_variable*>{x});
  }
  // A refused assignment that deletes what it did not take leaves the variable alone.
  ASSERT_TRUE(add_functions_registered_canaffect(hook_no));
  t_id_elt* r = ref("m");
  EXPECT_FALSE(affect_elt_idcommon_dispose(&ctx, r, x));
  EXPECT_EQ(lookup("x"), x);
  EXPECT_STREQ(x->getName(), "x");
  delete r;
}

// The object already held by the identifier, assigned to it again, stays.
TEST_F(Affect, SameObjectAgain) {
  for (int mode : {0, 1}) {
    ctx.setAssignVar(mode);
    int deleted = 0;
    t_idcommon* v = put(mode ? "c1" : "c0", new t_standin(nullptr, 3, &deleted));
    t_id_elt* r = ref(v->getName());
    EXPECT_TRUE(affect_elt_idcommon(&ctx, r, v));
    EXPECT_EQ(deleted, 0);
    EXPECT_EQ(lookup(v->getName()), v);
    delete r;
  }
}

TEST_F(Affect, LinkedSeriesReplaced) {
  t_variable* x = var("x");
  t_variable* y = var("y");
  t_serie* s = static_cast<t_serie*>(put("s", series({y})));
  list_varserie req{x, s, nullptr};
  ASSERT_TRUE(link_make(&req));
  t_id_elt* r = ref("s");
  // Another series: x follows it.
  EXPECT_TRUE(affect_elt_idcommon(&ctx, r, series({y})));
  EXPECT_EQ(x->gettype(), 3u);
  EXPECT_EQ(x->getlinkserie(), lookup("s"));
  EXPECT_EQ(static_cast<t_serie*>(lookup("s"))->getlinkvar(), x);
  // A series that cannot define x (it contains x): assigned without the link, no error left.
  EXPECT_TRUE(affect_elt_idcommon(&ctx, r, series({x})));
  EXPECT_EQ(zlk_errorflag(), 0);
  EXPECT_EQ(x->gettype(), 2u);
  // Back to a plain series and then a constant: the link goes with the series.
  EXPECT_TRUE(affect_elt_idcommon(&ctx, r, series({y})));
  req = list_varserie{x, static_cast<t_serie*>(lookup("s")), nullptr};
  EXPECT_TRUE(link_make(&req));
  EXPECT_TRUE(affect_elt_idcommon(&ctx, r, constant(3)));
  EXPECT_EQ(x->gettype(), 2u);
  EXPECT_EQ(x->getlinkserie(), nullptr);
  delete r;
}

}  // namespace
