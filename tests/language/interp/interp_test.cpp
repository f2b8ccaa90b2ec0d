// The evaluation stack, the dispatcher, literals, slot checks and clean-up.
#include <climits>
#include <cmath>
#include <cstring>
#include <set>
#include "coef/coefcree.h"
#include "coef/coefutil.h"
#include "language/interp_testing.h"
#include "language/interp/macro.h"
#include "language/interp/tree_nodes.h"
#include "language/interp/tree_run_names.h"
#include "../../runtime/standin.h"
#include "language/interp/tree_run_numbers.h"
#include "language/frontend/treeparse.h"
#include "language/frontend/treesharedcode.h"
#include "runtime/objects/objects.h"
#include "series/values/values.h"
#include "series/trunc/trunc.h"
#include "runtime/standin.h"
#include "treeabs_kinds.h"

namespace {

using Interp = InterpWorld;

TEST_F(Interp, ListOf200IntegersDoublesTheStackAndKeepsEverySlot) {
  lparaabs* list = nullptr;
  for (int k = 0; k < 200; ++k) list = lpara_addint(list, 1000 + k);
  lpara_int(&ctx, 0, list);
  EXPECT_EQ(tree_run_getstack(&ctx)->capacity, 400);
  for (int k = 0; k < 200; ++k) {
    ASSERT_EQ(tag(k), kr_entier) << k;
    ASSERT_EQ(value(k).i, 1000 + k) << k;
  }
  lpara_delete(list);
}

TEST_F(Interp, CountedListAndNullItems) {
  lparaabs* list = lpara_addint(nullptr, 7);
  list = lpara_add(list, nullptr);
  list = lpara_addBOOL(list, 1);
  value(2).w[0] = 99;
  lparatyped_int(&ctx, 0, list);
  EXPECT_EQ(tag(0), kr_entier);
  EXPECT_EQ(value(0).i, 3);
  EXPECT_EQ(tag(1), kr_entier);
  EXPECT_EQ(tag(2), kr_end);
  EXPECT_EQ(value(2).w[0], 0u);
  EXPECT_EQ(tag(3), kr_boolean);
  lpara_delete(list);
  lparatyped_int(&ctx, 5, nullptr);
  EXPECT_EQ(value(5).i, 0);
}

TEST(InterpTags, TemporaryTagsAreExactlyTheOwnedOnes) {
  const std::set<int> owned = {7, 10, 12, 14, 15, 17, 18, 19, 20, 26, 27, 28, 30, 31, 34, 37, 39, 40, 43};
  for (int t = 1; t <= 84; ++t) EXPECT_EQ(istemporary(absrun_enum(t)), owned.count(t) == 1) << t;
}

TEST_F(Interp, MoveableObjectIsHandedOverOnce) {
  int deleted = 0;
  lparaabs* list = lpara_addmoveableopaque(nullptr, new t_standin(nullptr, 3, &deleted));
  para_int(&ctx, 0, list->item);
  ASSERT_EQ(tag(0), kr_opaque);
  ASSERT_NE(value(0).obj, nullptr);
  tree_run_ncleanres(&tag(0), &value(0), 1);
  EXPECT_EQ(deleted, 1);
  para_int(&ctx, 0, list->item);
  EXPECT_EQ(tag(0), kr_opaque);
  EXPECT_EQ(value(0).obj, nullptr);
  lpara_delete(list);
}

int s_hookcalls = 0;
void counting_hook(t_cctx*, t_tree_loc, treeabs*, void*) { ++s_hookcalls; }

TEST_F(Interp, DispatcherRecordsTheNodeLocationAndRestoresIt) {
  t_tree_loc outer{0, 0, 1, 1, 2};
  t_tree_loc inner{3, 4, 5, 6, 7};
  pile->loc = outer;
  s_hookcalls = 0;
  zlk_set_funchooknodeint(counting_hook, nullptr);
  treeabs* n = tree_entier_new(inner, strdup("12"));
  EXPECT_EQ(tree_int(&ctx, 0, n), 0);
  EXPECT_EQ(tag(0), kr_entier);
  EXPECT_EQ(value(0).i, 12);
  EXPECT_EQ(s_hookcalls, 1);
  EXPECT_EQ(pile->loc.tl_first_offset, outer.tl_first_offset);
  // With the error flag set nothing runs: no hook, no location, the slot empty.
  zlk_seterrorflag(1);
  tag(0) = kr_entier;
  EXPECT_EQ(tree_int(&ctx, 0, n), 0);
  EXPECT_EQ(tag(0), kr_end);
  EXPECT_EQ(s_hookcalls, 1);
  EXPECT_EQ(pile->loc.tl_last_offset, outer.tl_last_offset);
  zlk_seterrorflag(0);
  zlk_set_funchooknodeint(nullptr, nullptr);
  tree_delete(n);
}

// An integer literal runs from the value read when it was parsed, or, in a
// tree without that mark (a copy, a tree read from outside), from its digits:
// both give the same slot, 2147483647 and past it 64-bit.
TEST_F(Interp, IntegerLiteralsRunAsTheirDigitsRead) {
  struct {
    const char* digits;
    bool marked;
    absrun_enum tag;
    long long value;
  } cases[] = {{"0", true, kr_entier, 0},
               {"12", true, kr_entier, 12},
               {"0007", true, kr_entier, 7},
               {"2147483646", true, kr_entier, 2147483646},
               {"2147483647", false, kr_entierlong, 2147483647},
               {"99999999999", false, kr_entierlong, 99999999999LL},
               {"999999999999999999", false, kr_entierlong, 999999999999999999LL}};
  for (auto& c : cases) {
    treeabs* parsed = tree_entier_new(t_tree_loc{}, strdup(c.digits));
    EXPECT_EQ((parsed->flags & TREE_SMALLINT) != 0, c.marked) << c.digits;
    treeabs* copy = tree_dup(parsed);
    EXPECT_FALSE(copy->flags & TREE_SMALLINT) << c.digits;
    for (treeabs* n : {parsed, copy}) {
      tree_int(&ctx, 0, n);
      ASSERT_EQ(tag(0), c.tag) << c.digits;
      EXPECT_EQ(c.tag == kr_entier ? (long long)value(0).i : (long long)value(0).l, c.value) << c.digits;
      tree_run_ncleanres(&tag(0), &value(0), 1);
    }
    tree_delete(copy);
    tree_delete(parsed);
  }
}

TEST_F(Interp, QuitStopsAndReturnsOne) {
  treeabs* list = tree_newlist(t_tree_loc{}, nullptr, tree_entier_new(t_tree_loc{}, strdup("1")),
                               tree_quit_new(t_tree_loc{}), tree_entier_new(t_tree_loc{}, strdup("2")), nullptr);
  EXPECT_EQ(tree_int(&ctx, 0, list), 1);
  EXPECT_TRUE(ctx.getStopLoop());
  EXPECT_EQ(tag(2), kr_end);  // the third statement never ran
  ctx.setStopLoop(false);
  tree_delete(list);
}

// A kind the grammar never leaves in a tree to run can still come in a tree
// read from outside (OpenMath): it answers error 701 and the session goes on.
// A value that names no kind is refused by that reader, so reaching the
// interpreter is an internal error.
static constexpr etreeabs s_neverrun[] = {
#define ZLK_KIND_NEVER(kind) kind,
#include "words_rows.inc"
};

TEST_F(Interp, KindsNoTreeHoldsAtRunTimeAnswer701) {
  ASSERT_GT(std::size(s_neverrun), 0u);
  for (etreeabs k : s_neverrun) {
    treeabs* n = tree_newplist(t_tree_loc{}, k, nullptr);
    EXPECT_TRUE(raises(701, [&] { tree_int(&ctx, 0, n); })) << std::hex << int(k) << ": " << last_error_text();
    tree_delete(n);
  }
}

TEST(InterpDeathTest, ValuesThatNameNoKindAreInternalError1022) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  static_assert(et_unused_kinds.size() > 0);
  EXPECT_EXIT(
      {
        t_cctx c;
        t_cctx::setLocalCctx(&c);
        elt_runpile* p = tree_run_setpile(&c, erunpile_console, nullptr, nullptr, nullptr);
        tree_run_addstack(p);
        treeabs* n = tree_newplist(t_tree_loc{}, etreeabs(et_unused_kinds[0]), nullptr);
        tree_int(&c, 0, n);
      },
      testing::ExitedWithCode(1), "tree_int");
}

TEST(InterpDeathTest, CleaningTransientTagsIsAnInternalError) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  absrun_data v{};
  EXPECT_EXIT(tree_run_cleanres(kr_unknown, &v), testing::ExitedWithCode(1), "tree_run_cleanres");
  // Every valid tag has its name; only values outside the tags are "unknown".
  EXPECT_EXIT(tree_runiceerror(1, "f", "eparam[0]", kr_setting), testing::ExitedWithCode(1),
              "fonction f : eparam\\[0\\]=kr_setting \\(SETSZVALEUR\\(1\\)");
  EXPECT_EXIT(tree_runiceerror(1, "f", "eparam[0]", absrun_enum(kr_count)), testing::ExitedWithCode(1),
              "fonction f : eparam\\[0\\]=unknown \\(SETSZVALEUR\\(1\\)");
}

// An item of a typed list left in its slot when a later item failed: its
// holder goes, with the value it owns and without the one it borrows.
TEST_F(Interp, CleaningATypedListItemFreesWhatItOwns) {
  int deleted = 0;
  t_standin borrowed(nullptr, 3, &deleted);
  for (bool owner : {false, true}) {
    tag(0) = kr_detidc;
    value(0).p = new t_detidcommon(owner ? new t_standin(nullptr, 3, &deleted) : &borrowed, owner);
    tree_run_ncleanres(&tag(0), &value(0), 1);
    EXPECT_EQ(deleted, owner ? 1 : 0);
    EXPECT_EQ(tag(0), kr_end);
  }
}

TEST_F(Interp, CleaningBorrowedObjectsFreesNothing) {
  int deleted = 0;
  t_standin s(nullptr, 3, &deleted);
  tag(0) = kr_nd_opaque;
  value(0).obj = &s;
  tree_run_ncleanres(&tag(0), &value(0), 1);
  EXPECT_EQ(deleted, 0);
  EXPECT_EQ(tag(0), kr_end);
  tag(0) = kr_opaque;
  value(0).obj = new t_standin(nullptr, 3, &deleted);
  tree_run_ncleanres(&tag(0), &value(0), 1);
  EXPECT_EQ(deleted, 1);
}

TEST_F(Interp, IntegerLiteralsTakeTheNarrowestTag) {
  struct {
    const char* text;
    absrun_enum tag;
    long long value;
  } cases[] = {
      {"5", kr_entier, 5},
      {"2147483646", kr_entier, 2147483646},
      {"2147483647", kr_entierlong, 2147483647},
      {"-2147483648", kr_entier, INT32_MIN},
      {"9223372036854775807", kr_entierlong, LLONG_MAX},
      {"9223372036854775808", kr_opaque, 0},
  };
  for (const auto& c : cases) {
    treeabs* n = tree_entier_new(t_tree_loc{}, strdup(c.text));
    tree_int(&ctx, 0, n);
    EXPECT_EQ(tag(0), c.tag) << c.text;
    if (c.tag == kr_entier) { EXPECT_EQ(value(0).i, c.value) << c.text; }
    if (c.tag == kr_entierlong) { EXPECT_EQ(value(0).l, c.value) << c.text; }
    if (c.tag == kr_opaque) { EXPECT_EQ(value(0).obj->getFlag(), 3) << c.text; }
    tree_run_ncleanres(&tag(0), &value(0), 1);
    tree_delete(n);
  }
}

TEST_F(Interp, NumberChecks) {
  enum e_kind { ENTIER, ENTIERLONG, DOUBLE };
  struct t_case {
    e_kind check;
    absrun_enum tag;
    double d;        // for kr_double
    long long l;     // for kr_entierlong, kr_entier and coefficients
    int err;         // expected run-time error, 0 for none
    absrun_enum out;
    long long outvalue;
  };
  const long long two40 = 1LL << 40;
  const t_case cases[] = {
      {ENTIER, kr_double, 3.0, 0, 0, kr_entier, 3},
      {ENTIER, kr_double, 3.5, 0, 3, kr_double, 0},
      {ENTIER, kr_double, 1e300, 0, 3, kr_double, 0},  // out of range: refused before the cast
      {ENTIER, kr_double, NAN, 0, 3, kr_double, 0},
      {ENTIERLONG, kr_double, 1e19, 0, 3, kr_double, 0},
      {ENTIERLONG, kr_double, -9223372036854775808.0, 0, 0, kr_entierlong, LLONG_MIN},
      {ENTIER, kr_entierlong, 0, 1LL << 31, 3, kr_entierlong, 0},
      {ENTIER, kr_entierlong, 0, -(1LL << 31), 0, kr_entier, INT32_MIN},
      {ENTIERLONG, kr_entier, 0, -5, 0, kr_entierlong, -5},
      {DOUBLE, kr_entier, 0, 7, 0, kr_double, 7},
      {ENTIER, kr_coef, 0, two40, 3, kr_coef, 0},
      {ENTIERLONG, kr_coef, 0, two40, 0, kr_entierlong, two40},
      {ENTIER, kr_coef, 0, -12, 0, kr_entier, -12},
  };
  for (const t_case& c : cases) {
    tag(0) = c.tag;
    if (c.tag == kr_double)
      value(0).d = c.d;
    else if (c.tag == kr_coef)
      value(0).c = coef_creenumlong_init0(&ctx, c.l);
    else if (c.tag == kr_entier)
      value(0).i = int32_t(c.l);
    else
      value(0).l = c.l;
    const t_tree_loc loc{};
    auto run = [&] {
      if (c.check == ENTIER)
        tree_check_entier_locrun(&ctx, &tag(0), &value(0), &loc);
      else if (c.check == ENTIERLONG)
        tree_check_entierlong_locrun(&ctx, &tag(0), &value(0), &loc);
      else
        tree_check_double_run(&ctx, &tag(0), &value(0), &loc);
    };
    if (c.err)
      EXPECT_TRUE(raises(c.err, run)) << c.check << " " << c.l << " " << c.d;
    else
      EXPECT_TRUE(quiet(run)) << c.check << " " << c.l << " " << c.d;
    EXPECT_EQ(tag(0), c.out) << c.check << " " << c.l << " " << c.d;
    if (!c.err && c.out == kr_entier) { EXPECT_EQ(value(0).i, c.outvalue); }
    if (!c.err && c.out == kr_entierlong) { EXPECT_EQ(value(0).l, c.outvalue); }
    if (!c.err && c.out == kr_double) { EXPECT_EQ(value(0).d, double(c.outvalue)); }
    if (c.err && c.tag == kr_double && !std::isnan(c.d)) { EXPECT_EQ(value(0).d, c.d); }
    tree_run_ncleanres(&tag(0), &value(0), 1);
  }
}

TEST_F(Interp, InUseSetGrowsByDoubling) {
  t_ids_inuse set;
  t_id_elt ref(t_identificateur_syntaxe("a", nullptr, nullptr));
  std::vector<uint32_t> capacities;
  for (int k = 0; k < 81; ++k) {
    set.addIdUsed(&ref);
    if (capacities.empty() || capacities.back() != set.getcapacity()) capacities.push_back(set.getcapacity());
  }
  EXPECT_EQ(capacities, (std::vector<uint32_t>{20, 40, 80, 160}));
  set.setIdUsed(3);
  EXPECT_EQ(set.getIdUsed(), 3u);
}

// The entries keep what the searches compare (the node, every accessor) after
// the references they were taken from are gone, past a growth of the set too.
TEST_F(Interp, InUseEntriesCompareTheirAccessors) {
  t_genarbre<t_idcommon*> a{}, b{};
  auto ref = [](t_genarbre<t_idcommon*>* node, std::vector<tabnum_borne> steps) {
    auto* r = new t_id_elt(t_identificateur_syntaxe("v", node, nullptr));
    for (const tabnum_borne& s : steps) {
      t_accessor acc;
      acc.setBorne(s);
      r->add(acc);
    }
    return r;
  };
  t_ids_inuse set;
  for (int k = 0; k < 25; ++k) {
    // a[k+1, 3:5] and b itself
    t_id_elt* held = ref(&a, {{k + 1, k + 1, 1, 0}, {3, 5, 1, 1}});
    set.addIdUsed(held);
    delete held;
  }
  t_id_elt* whole = ref(&b, {});
  set.addIdUsed(whole);
  delete whole;
  ASSERT_GT(set.getcapacity(), 20u);
  struct t_case {
    t_genarbre<t_idcommon*>* node;
    std::vector<tabnum_borne> steps;
    bool found, found2;
  };
  const t_case cases[] = {
      {&a, {{25, 25, 1, 0}, {4, 4, 1, 0}}, true, false},  // the last entry's elements
      {&a, {{1, 1, 1, 0}, {5, 9, 1, 1}}, true, false},    // the first one's, in part
      {&a, {{2, 2, 1, 0}, {6, 9, 1, 1}}, false, false},   // past the second step
      {&a, {{26, 26, 1, 0}, {3, 5, 1, 1}}, false, false}, // past the first
      {&b, {}, true, true},
      {&b, {{1, 1, 1, 0}}, true, false},
  };
  for (const t_case& c : cases) {
    t_id_elt* q = ref(c.node, c.steps);
    EXPECT_EQ(set.find(q), c.found) << c.steps.size();
    EXPECT_EQ(set.find2(q), c.found2) << c.steps.size();
    delete q;
  }
  EXPECT_TRUE(set.find(&a));
  EXPECT_TRUE(set.find(&b));
}

TEST_F(Interp, EchoCutsLongStatements) {
  std::string text(100, 'x');
  for (int k = 0; k < 100; ++k) text[k] = char('a' + k % 26);
  treesharedcode* code = treesharedcode_new(nullptr, text.c_str(), int(text.size()), 0);
  tree_run_setsharedcode(pile, code);
  treesharedcode_detach(code);
  ctx.setEcho(1);
  for (int len : {100, 72, 73}) {
    pile->loc = t_tree_loc{0, 0, 0, 1, len - 1};
    std::string out = capture_stdout([&] { tree_check_echo_int(&ctx, 0, nullptr); });
    std::string want = " Commande >> ";
    if (len - 1 > 71)
      want += text.substr(0, 61) + "..." + text.substr(len - 9, 9);
    else
      want += text.substr(0, len);
    EXPECT_EQ(out, want + "\n") << len;
  }
  ctx.setEcho(0);
  EXPECT_EQ(capture_stdout([&] { tree_check_echo_int(&ctx, 0, nullptr); }), "");
}

// The expression of the single statement "text;".
treeabs* statement_expression(treeabs* root) {
  treeabs* cmd = root->children->item->u.tree;
  treeabs* display = cmd->children->item->u.tree;
  return display->children->item->u.tree;
}

// A plain name gives the identifier's own object, anything else an object the
// caller owns.
TEST_F(Interp, ReturnedObjectIsTheIdentifiersOwnForAName) {
  t_arbreid* node = insere_symbole(&ctx, "s", 0, new t_chaine(nullptr, 0, strdup("abc")));
  ASSERT_NE(node, nullptr);
  struct {
    const char* text;
    bool own;
  } cases[] = {{"s;", true}, {"\"lit\";", false}, {"7;", false}};
  for (const auto& c : cases) {
    sttreeparse parse{};
    tree_parse_text(parse, c.text, nullptr);
    ASSERT_NE(parse.root, nullptr) << c.text;
    t_idcommon* r = tree_int_intandreturnid(&ctx, statement_expression(parse.root));
    if (c.own) {
      EXPECT_EQ(r, node->getData()) << c.text;
    } else {
      ASSERT_NE(r, nullptr) << c.text;
      EXPECT_NE(r, node->getData()) << c.text;
      r->Vdelete();
    }
    // The value as an object is always the caller's.
    t_idcommon* copy = tree_int_intandaffectid(&ctx, statement_expression(parse.root));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, node->getData());
    copy->Vdelete();
    tree_parse_release(parse);
  }
  EXPECT_STREQ(static_cast<t_chaine*>(node->getData())->getBuffer(), "abc");
  EXPECT_EQ(tree_run_getpile(&ctx), pile);
}

// A truncation argument: the list of a TRONC identifier, borrowed; anything else
// is refused and the slot freed when it held a reference to nothing.
TEST_F(Interp, TruncationArgumentIsTheListOfATruncationIdentifier) {
  t_tronc* tr = new t_tronc(nullptr, cree_tronc());
  ASSERT_NE(insere_symbole(&ctx, "tr", 5, tr), nullptr);
  ASSERT_NE(insere_symbole(&ctx, "s", 0, new t_chaine(nullptr, 0, strdup("abc"))), nullptr);
  struct {
    const char* text;
    int err;
    absrun_enum out;
  } cases[] = {{"tr;", 0, kr_nd_troncature}, {"s;", 15, kr_id_elt_tab}, {"nosuch;", 15, kr_end}, {"7;", 42, kr_end}};
  for (const auto& c : cases) {
    sttreeparse parse{};
    tree_parse_text(parse, c.text, nullptr);
    ASSERT_NE(parse.root, nullptr) << c.text;
    tree_int(&ctx, 0, statement_expression(parse.root));
    auto run = [&] { tree_check_tronc_existant_run(&ctx, &tag(0), &value(0)); };
    if (c.err)
      EXPECT_TRUE(raises(c.err, run)) << c.text;
    else
      EXPECT_TRUE(quiet(run)) << c.text;
    EXPECT_EQ(tag(0), c.out) << c.text;
    if (c.out == kr_nd_troncature) { EXPECT_EQ(value(0).p, zlk_tronc_gettroncature(tr)); }
    tree_run_ncleanres(&tag(0), &value(0), 1);
    tree_parse_release(parse);
  }
}

// A value moved into an existing series: a series or a constant gives its
// coefficient, anything else leaves the series as it was.
TEST_F(Interp, ValueMovedIntoASeries) {
  t_serie* target = new t_serie(nullptr);
  ASSERT_NE(insere_symbole(&ctx, "target", 1, target), nullptr);
  struct {
    const char* text;
    bool ok;
    const char* shown;
  } cases[] = {{"(1+x)^2;", true, "1+2*x+x^2"}, {"5;", true, "5"}, {"\"no\";", false, "5"}};
  for (const auto& c : cases) {
    sttreeparse parse{};
    tree_parse_text(parse, c.text, nullptr);
    ASSERT_NE(parse.root, nullptr) << c.text;
    EXPECT_EQ(tree_int_intandaffectserie(&ctx, target, statement_expression(parse.root)), c.ok) << c.text;
    tree_parse_release(parse);
    // The series now holds what "target" evaluates to in a fresh comparison.
    sttreeparse check{};
    const std::string cmp = std::string("target - (") + c.shown + ");";
    tree_parse_text(check, cmp.c_str(), nullptr);
    ASSERT_NE(check.root, nullptr);
    t_idcommon* diff = tree_int_intandaffectid(&ctx, statement_expression(check.root));
    ASSERT_NE(diff, nullptr) << c.text;
    EXPECT_TRUE(zlk_iszero(diff->getFlag() == 1 ? static_cast<t_serie*>(diff)->movecoef(0)
                                                 : static_cast<t_constante*>(diff)->movecoef(0)))
        << c.text;
    diff->Vdelete();
    tree_parse_release(check);
  }
}

// <a> is 1*a under the monomial truncation of the context; an operand that is
// not a coefficient is refused.
TEST_F(Interp, MonomialTruncationOfOneOperand) {
  auto eval = [&](const char* text) {
    sttreeparse parse{};
    tree_parse_text(parse, text, nullptr);
    EXPECT_NE(parse.root, nullptr) << text;
    t_idcommon* r = parse.root ? tree_int_intandaffectid(&ctx, statement_expression(parse.root)) : nullptr;
    tree_parse_release(parse);
    return r;
  };
  auto zero = [&](const char* text) {
    t_idcommon* d = eval(text);
    EXPECT_NE(d, nullptr) << text;
    if (!d) return false;
    const bool z = zlk_iszero(static_cast<t_idcoef*>(d)->getcoef());
    d->Vdelete();
    return z;
  };
  t_idcommon* s = eval("(1+x)^3;");
  ASSERT_NE(s, nullptr);
  s->Vdelete();
  t_arbreid* xn = recherche_symbole(&ctx, "x");
  ASSERT_NE(xn, nullptr);
  auto* xv = static_cast<t_variable*>(xn->getData());
  troncmon* m = cretrmon(xv, 2);
  usetrmon(&ctx, m);
  EXPECT_TRUE(zero("<(1+x)^3> - 3*x^2;"));
  EXPECT_TRUE(zero("<(1+x)^2, 1+x> - 3*x^2;"));
  EXPECT_TRUE(zero("<5>;"));
  efftrmon(&ctx);
  EXPECT_TRUE(zero("<(1+x)^3> - (1+x)^3;"));
  EXPECT_TRUE(zero("<5> - 5;"));
  annultrmon(m);
  ASSERT_NE(insere_symbole(&ctx, "txt", 0, new t_chaine(nullptr, 0, strdup("abc"))), nullptr);
  t_idcommon* r = nullptr;
  EXPECT_TRUE(raises(40, [&] { r = eval("<txt>;"); }));
  EXPECT_EQ(r, nullptr);
}

// The node of the single statement "text;" or "text$" below its display or
// silent wrapper, or the command itself.
treeabs* statement_node(treeabs* root) {
  treeabs* n = root->children->item->u.tree->children->item->u.tree;
  if (n->kind == et_display || n->kind == et_lpara_cmd_int) n = n->children->item->u.tree;
  return n;
}

// Tags whose slot owns nothing: plain numbers and the setting words.
bool holds_nothing(absrun_enum t) {
  return t == kr_end || t == kr_entier || t == kr_entierlong || t == kr_double || t == kr_boolean || t == kr_setting;
}

// A statement's own node that fails leaves none of its slots holding anything: a
// reference looked up for the target, the value made before the failure and a
// refused list go with the failure, whoever runs the node (a statement wrapper, a
// block, a caller that evaluates one node), so that nothing is left for an
// unrelated later statement to overwrite.
TEST_F(Interp, FailedStatementNodeLeavesNoSlotHoldingAnything) {
  ASSERT_NE(insere_symbole(&ctx, "s", 0, new t_chaine(nullptr, 0, strdup("abc"))), nullptr);
  ASSERT_NE(cree_varindice(&ctx, "x", nullptr), nullptr);
  ASSERT_NE(cree_varindice(&ctx, "y", nullptr), nullptr);
  sttreeparse decl{};
  ASSERT_EQ(tree_parse_text(decl, "macro nothing { };", nullptr), 0);
  ASSERT_TRUE(quiet([&] { tree_int(&ctx, 0, decl.root); }));
  tree_parse_release(decl);
  struct {
    const char* text;
    int err;
  } cases[] = {
      {"a = %nothing;", 101},      // no value to assign to a new name
      {"s = %nothing;", 101},      // ... nor to a name that exists
      {"a = random(2.5);", 482},    // the value is refused after it was made
      {"s := x;", 69},             // a name that is not an alias cannot be re-pointed
      {"v := s;", 63},             // a new name bound to what is not a variable
      {"_affvar = (x, y, x);", 266},  // a display list naming a variable twice
      {"switch (s) { case 1/0: { }; };", 302},  // a case value fails after the selector
  };
  for (const auto& c : cases) {
    sttreeparse parse{};
    ASSERT_EQ(tree_parse_text(parse, c.text, nullptr), 0) << c.text;
    for (int k = 0; k < 4; ++k) absrun_setend(tag(k), value(k));
    EXPECT_TRUE(raises(c.err, [&] { tree_int(&ctx, 0, statement_node(parse.root)); }))
        << c.text << ": " << last_error_text();
    for (int k = 0; k < 4; ++k) {
      EXPECT_TRUE(holds_nothing(tag(k))) << c.text << ", slot " << k << " has tag " << tag(k);
      tree_run_ncleanres(&tag(k), &value(k), 1);
    }
    tree_parse_release(parse);
  }
  macro_efface_tout(&ctx);
}

}  // namespace
