// Control flow and procedures run from parsed text in a small interpreter world.
#include <cstring>
#include <string>
#include "coef/coefutil.h"
#include "language/interp_testing.h"
#include "language/interp/macro.h"
#include "language/interp/tree_control.h"
#include "language/frontend/tree_stmt.h"
#include "language/frontend/treeparse.h"
#include "numbers/machine/machine.h"
#include "runtime/standin.h"
#include "treeabs_kinds.h"

namespace {

// Integer equality, enough for the conditions of these tests: the branches are
// tested apart from the comparison of numbers.
void cmpeq_int(t_cctx* cctx, int i, treeabs* node) {
  lpara_int(cctx, i, node->children);
  absrun_enum* tag;
  absrun_data* value;
  tree_getedparam_int(cctx, i, tag, value);
  const bool eq = value[0].i == value[1].i;
  absrun_setend(tag[1], value[1]);
  tag[0] = kr_boolean;
  value[0].i = eq;
}

class Control : public InterpWorld {
 protected:
  t_tree_handler saved = nullptr;
  void SetUp() override {
    InterpWorld::SetUp();
    tree_stmt_init();
    saved = tree_int_gethandler(et_cmpeq);
    tree_int_sethandler(et_cmpeq, cmpeq_int);
  }
  void TearDown() override {
    tree_int_sethandler(et_cmpeq, saved);
    macro_efface_tout(&ctx);
    InterpWorld::TearDown();
  }
  // Runs the text's statements; what they print.
  std::string run(const char* text) {
    sttreeparse p{};
    EXPECT_EQ(tree_parse_text(p, text, nullptr), 0) << text;
    std::string out = capture_stdout([&] {
      if (p.root) tree_int(&ctx, 0, p.root);
    });
    tree_parse_release(p);
    return out;
  }
};

TEST_F(Control, BranchesAndWhileLoops) {
  struct t_case {
    const char* text;
    const char* out;
  } cases[] = {
      {"if (1 == 1) then { \"yes\"; } else { \"no\"; };", "\t\"yes\"\n"},
      {"if (1 == 2) then { \"yes\"; } else { \"no\"; };", "\t\"no\"\n"},
      {"if (1 == 2) then { \"yes\"; };", ""},
      {"while (1 == 2) do { \"never\"; };", ""},
      {"while (1 == 1) do { \"once\"; stop; }; \"after\";", "\t\"once\"\n\t\"after\"\n"},
  };
  for (const t_case& c : cases) {
    EXPECT_EQ(run(c.text), c.out) << c.text;
    EXPECT_EQ(zlk_errorflag(), 0) << c.text;
    EXPECT_EQ(tree_run_getpile(&ctx), pile) << "frames left behind by " << c.text;
  }
}

// A return inside a while loop is the value of the procedure around the loop,
// also from a while nested in a counted loop.
TEST_F(Control, ReturnInsideWhileReachesTheProcedure) {
  EXPECT_EQ(run("macro w { while (1 == 1) do { return \"from while\"; stop; }; }; r = %w;"),
            "r = \"from while\"\n");
  EXPECT_EQ(run("macro v { for j = 1 to 2 { while (1 == 1) do { return \"nested\"; stop; }; }; }; s = %v;"),
            "s = \"nested\"\n");
  EXPECT_EQ(zlk_errorflag(), 0);
}

TEST_F(Control, ArgumentCountsOfProcedures) {
  struct t_case {
    const char* text;
    const char* name;
    int nbargs;
    bool without;
  } cases[] = {
      {"macro p2[a, b] { };", "p2", 2, false},
      {"macro p2o[a, b, ...] { };", "p2o", -2, false},
      {"macro po[...] { };", "po", 0, true},
      {"macro p0 { };", "p0", 0, true},
  };
  for (const t_case& c : cases) {
    run(c.text);
    t_macro* m = macro_find(&ctx, c.name);
    ASSERT_NE(m, nullptr) << c.text;
    EXPECT_EQ(m->getnbargs(), c.nbargs) << c.text;
    EXPECT_EQ(m->canbecalledwith0arg(), c.without) << c.text;
  }
}

// The end and the step are owned copies: freeing what they were read from after
// the set-up leaves the loop's bounds intact.
coef* s_borrowed = nullptr;
void borrowed_coef(t_cctx* cctx, int i, treeabs*) {
  absrun_enum* tag;
  absrun_data* value;
  tree_getedparam_int(cctx, i, tag, value);
  value->c = *s_borrowed;
  *tag = kr_nd_coef;
}

TEST_F(Control, LoopBoundsAreOwnedCopies) {
  t_tree_handler pi = tree_int_gethandler(et_pi);
  tree_int_sethandler(et_pi, borrowed_coef);
  sttreeparse p{};
  ASSERT_EQ(tree_parse_text(p, "for j = 1 to pi step pi { };", nullptr), 0);
  treeabs* loop = lpara_gettree(lpara_gettree(p.root->children, 1)->children, 1);
  ASSERT_EQ(loop->kind, et_for);
  coef source = doublcoef(2.5);
  s_borrowed = &source;
  const char* name;
  coef start, end, step;
  bool endborrowed = true, stepborrowed = true;
  paraabs* body;
  ASSERT_TRUE(tree_for_int_an_init(&ctx, 0, loop, name, start, end, endborrowed, step, stepborrowed, body));
  annulcoef(&source);  // the body deleted the variable the bounds came from
  source = doublcoef(-7.0);
  EXPECT_FALSE(endborrowed);
  EXPECT_FALSE(stepborrowed);
  EXPECT_EQ(coef2dbl(end), 2.5);
  EXPECT_EQ(coef2dbl(step), 2.5);
  EXPECT_STREQ(name, "j");
  annulcoef(&start);
  annulcoef(&end);
  annulcoef(&step);
  annulcoef(&source);
  tree_parse_release(p);
  tree_int_sethandler(et_pi, pi);
}

// Every argument of a call is freed once the call is over, bound or not: extra
// arguments after the parameters, arguments of a procedure without parameters,
// arguments of a call refused for too few of them. Each "w" passes a copy of
// the counting value stored under that name.
TEST_F(Control, EveryArgumentOfACallIsFreed) {
  struct t_case {
    const char* text;
    int copies;
    bool fails;
  } cases[] = {
      {"macro f1[a] { }; %f1[w];", 1, false},
      {"macro f2[a] { }; %f2[w, w];", 2, true},
      {"macro f3[a] { }; %f3[1, w, w];", 2, true},
      {"macro f4 { }; %f4[w];", 1, true},
      {"macro f5[a, b] { }; %f5[w];", 1, true},
      {"macro f6[a, ...] { }; %f6[w, w, w];", 3, false},
  };
  int deleted = 0;
  auto* w = new t_standin(nullptr, 3, &deleted);
  ASSERT_NE(insere_elt_arbre_id(&ctx, "w", w->getFlag(), w, t_cctx::getGlobalArbreId()), nullptr);
  FILE* olderr = zlk_getstderr();
  zlk_setstderr(tmpfile());
  for (const t_case& c : cases) {
    deleted = 0;
    run(c.text);
    EXPECT_EQ(zlk_errorflag(), c.fails ? 1 : 0) << c.text;
    zlk_seterrorflag(0);
    EXPECT_EQ(deleted, c.copies) << c.text;
    EXPECT_EQ(tree_run_getpile(&ctx), pile) << c.text;
  }
  fclose(zlk_getstderr());
  zlk_setstderr(olderr);
}

}  // namespace
