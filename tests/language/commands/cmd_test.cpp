// Built-in command handlers: the generic drivers and families, the worker-pointer
// handlers, settings words, identifier and variable commands, and list builders.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "coef/coefcree.h"
#include "coef/coefutil.h"
#include "language/interp_testing.h"
#include "language/commands/cmd_funcptr.h"
#include "language/commands/cmd_generic.h"
#include "runtime/objects/objects.h"
#include "runtime/containers/containers.h"
#include "language/interp/parse_entry.h"
#include "numbers/mpfr/mpfr.h"
#include "numeric/integrators/integrators.h"
#include "numeric/frequency/frequency.h"
#include "numeric/arrays/arrays.h"
#include "numeric/vectors/vecnum_testing.h"
#include "numeric/vectors/vectors.h"
#include "runtime/records/records.h"
#include "runtime/system/system.h"
#include "series/values/values.h"
#include "runtime/standin.h"
#include "treeabs_kinds.h"

namespace {

using Cmd = InterpWorld;

// Empty source position for the nodes built by hand here, which come from no script text.
const t_tree_loc LOC{};

// A null child list gives a node without operands, which is how the read forms below are built.
// The caller frees the node with tree_delete, and that also frees the operands the node still
// holds.
treeabs* node_of(etreeabs kind, lparaabs* children) { return tree_newplist(LOC, kind, children); }

// A value whose one-operand operations record the temporary flag they were given.
struct t_probe : t_standin {
  // Points into the test, so copies and results write to the same record. The vector has to
  // outlive the probes that hold it.
  std::vector<int>* flags;
  t_probe(int* deleted, std::vector<int>* f) : t_standin(nullptr, 3, deleted), flags(f) {}
  t_idcommon* Vcopy() const override { return new t_probe(deleted, flags); }
  // Both branches give a valid result but a different pointer, so a test can tell from the address
  // in the slot whether the operand was reused or replaced.
  t_idcommon* Vabs(t_cctx*, int temporary) override {
    flags->push_back(temporary);
    if (temporary) return this;  // works in place on a temporary
    return new t_probe(deleted, flags);
  }
};

TEST_F(Cmd, OneOperandFamilyPassesTheTemporaryFlagAndLeavesNamedValuesAlone) {
  int deleted = 0;
  std::vector<int> flags;
  auto* named = new t_probe(&deleted, &flags);  // held by the tree

  // lpara_addopaque lends the value to the evaluation while the node keeps it, so the flag
  // recorded for this run is 0.
  treeabs* n = node_of(et_abs, lpara_addopaque(nullptr, named));
  ASSERT_TRUE(quiet([&] { tree_int(&ctx, 0, n); }));
  ASSERT_EQ(tag(0), kr_opaque);
  EXPECT_NE(value(0).obj, named);  // a new object; the borrowed operand is not consumed
  tree_run_ncleanres(&tag(0), &value(0), 1);
  // Only the result has been freed so far. The named value goes with its node in the tree_delete
  // below, which brings the count to 2.
  EXPECT_EQ(deleted, 1);
  tree_delete(n);

  auto* temp = new t_probe(&deleted, &flags);
  // Added as moveable, the value passes from the node to the evaluation, so the slot frees it and
  // the tree_delete below must not free it again.
  n = node_of(et_abs, lpara_addmoveableopaque(nullptr, temp));
  ASSERT_TRUE(quiet([&] { tree_int(&ctx, 0, n); }));
  EXPECT_EQ(value(0).obj, temp);  // the temporary was worked on in place
  tree_run_ncleanres(&tag(0), &value(0), 1);
  tree_delete(n);
  EXPECT_EQ(flags, (std::vector<int>{0, 1}));
  // The three are the result of the first run, the named value freed with its node, and the
  // temporary freed by cleaning the slot.
  EXPECT_EQ(deleted, 3);

  // An operand that evaluates to nothing.
  n = node_of(et_abs, lpara_addtree(nullptr, nullptr));
  // The missing operand gives error 102, and the result slot must be left empty so that nothing is
  // freed from it later.
  EXPECT_TRUE(raises(102, [&] { tree_int(&ctx, 0, n); }));
  EXPECT_EQ(tag(0), kr_end);
  tree_delete(n);
}

// Reads a constant through its printed form, with the entry chosen by the coefficient's own flag,
// so the numeric mode does not matter. strtol stops at the first character that is not part of a
// whole number, so this suits integers only. The cast is unchecked: the argument must be a
// t_constante.
long number(const t_idcommon* a) {
  const coef& c = static_cast<const t_constante*>(a)->getcoef();
  char* text = g_zlk_coef_vtable[(unsigned char)c.flag].coef2str(&c);
  const long n = strtol(text, nullptr, 10);
  free(text);
  return n;
}

// The comparisons of constants in the type table, as plain numbers.
struct Conditions : Cmd {
  // The whole row as it was before SetUp, its table pointers included, so that one assignment in
  // TearDown puts everything back.
  t_id_vtable saved;
  // Replaces three comparison tables in row 3. Only their entry 3 is filled, the one for a
  // constant against a constant, so tests on this fixture must not compare a constant with a value
  // of another kind.
  void SetUp() override {
    Cmd::SetUp();
    t_id_vtable& row = g_zlk_id_vtable[3];
    saved = row;
    row.cmpeq_bool = new t_id_fC[zlk_id_vtable_count()];
    row.cmplt_bool = new t_id_fC[zlk_id_vtable_count()];
    row.cmpgt_bool = new t_id_fC[zlk_id_vtable_count()];
    row.cmpeq_bool[3] = [](const t_idcommon* a, const t_idcommon* b) { return number(a) == number(b); };
    row.cmplt_bool[3] = [](const t_idcommon* a, const t_idcommon* b) { return number(a) < number(b); };
    row.cmpgt_bool[3] = [](const t_idcommon* a, const t_idcommon* b) { return number(a) > number(b); };
  }
  // The tables are freed before the row is overwritten, because the row holds the only pointers to
  // them. The base fixture is taken down last, with the old row in place again.
  void TearDown() override {
    t_id_vtable& row = g_zlk_id_vtable[3];
    delete[] row.cmpeq_bool;
    delete[] row.cmplt_bool;
    delete[] row.cmpgt_bool;
    row = saved;
    Cmd::TearDown();
  }
};

// min and max give a copy of the first extreme value; named values stay as they were.
TEST_F(Conditions, MinAndMaxGiveACopyOfTheExtremeValue) {
  struct t_case {
    const char* text;
    long expected;
  };
  // With c = 4, the rows min(c, 7) and max(2, c, c) pick the named value itself, the second one
  // through a tie. min(5) covers a single argument, which is its own extreme.
  const t_case cases[] = {{"r = min(3, 1, 2)$", 1}, {"r = max(3, 1, 2)$", 3}, {"r = min(c, 7)$", 4},
                          {"r = max(2, c, c)$", 4}, {"r = min(5)$", 5}};
  ASSERT_TRUE(quiet([] { zelk("c = 4$"); }));
  // The address is taken once, before the loop. It stays valid because none of the cases assigns
  // to c.
  const t_idcommon* c = recherche_id(&ctx, "c").getNode()->getData();
  for (const t_case& k : cases) {
    ASSERT_TRUE(quiet([&] { zelk(k.text); })) << k.text;
    const t_idcommon* r = recherche_id(&ctx, "r").getNode()->getData();
    EXPECT_EQ(number(r), k.expected) << k.text;
    // Where c is the extreme value, r must still be another object. If both names shared one,
    // freeing or changing either would reach the other.
    EXPECT_NE(r, c) << k.text;
  }
  EXPECT_EQ(number(recherche_id(&ctx, "c").getNode()->getData()), 4);
}

TEST_F(Conditions, ComparisonsInConditionsGiveATruthValueAndFreeTheOperands) {
  struct t_case {
    treeabs* (*make)(t_tree_loc, treeabs*, treeabs*);
    int a, b;
    int expected;
  };
  // The row with 3 and 3 checks that the order is strict: equal operands give 0.
  const t_case cases[] = {
      {tree_condeq_new, 2, 2, 1}, {tree_condeq_new, 2, 3, 0}, {tree_condlt_new, 2, 3, 1},
      {tree_condlt_new, 3, 2, 0}, {tree_condlt_new, 3, 3, 0},
  };
  for (const t_case& c : cases) {
    // The two integer nodes become children of the condition, so only n is deleted at the end of
    // the round.
    treeabs* n = c.make(LOC, tree_int_new(LOC, c.a), tree_int_new(LOC, c.b));
    ASSERT_TRUE(quiet([&] { tree_int(&ctx, 0, n); })) << c.a << " " << c.b;
    EXPECT_EQ(tag(0), kr_boolean);
    EXPECT_EQ(value(0).i, c.expected) << c.a << " " << c.b;
    EXPECT_EQ(tag(1), kr_end);  // the constants made for the comparison are freed
    tree_delete(n);
  }
}

// ---- handlers given a worker ----

// A real double vector of the given values that counts its releases.
struct t_testvec : t_vecnumdbl {
  int* deleted;
  // The base is sized from the list first, and then the elements are set one by one from index 0.
  t_testvec(std::vector<double> x, int* d) : t_vecnumdbl(nullptr, x.size()), deleted(d) {
    for (size_t i = 0; i < x.size(); ++i) set(i, x[i]);
  }
  // Counts the release and then destroys the object, so these vectors must be created with new.
  void Vdelete() override {
    ++*deleted;
    delete this;
  }
};

// imin, imax and prod reach their workers through the dispatcher: an integer, or a
// constant in the context's numeric mode, and the vector freed.
TEST_F(Cmd, VectorWorkersLeaveAnIntegerOrAConstantAndFreeTheVector) {
  vecnum_test_tables();
  struct t_case {
    etreeabs kind;
    std::vector<double> v;
    int index;
  };
  // Positions count from 1 and a tie goes to the first occurrence: {2, 5, 2} has its minimum at 1
  // and {1, 5, 5} its maximum at 2.
  const t_case cases[] = {
      {et_vecnum_indexmin, {3, 1, 2}, 2}, {et_vecnum_indexmax, {3, 1, 2}, 1},
      {et_vecnum_indexmin, {2, 5, 2}, 1}, {et_vecnum_indexmax, {1, 5, 5}, 2},
  };
  int deleted = 0;
  for (const t_case& c : cases) {
    // The vector is given as moveable, so evaluating the node has to free it. The result is a
    // plain integer that needs no cleaning.
    treeabs* n = node_of(c.kind, lpara_addmoveableopaque(nullptr, new t_testvec(c.v, &deleted)));
    ASSERT_TRUE(quiet([&] { tree_int(&ctx, 0, n); }));
    EXPECT_EQ(tag(0), kr_entier);
    EXPECT_EQ(value(0).i, c.index);
    tree_delete(n);
  }
  // One release for each of the four cases. The counter runs on, so the vector of the product
  // below makes it 5.
  EXPECT_EQ(deleted, 4);

  // The product is 2 * 3 * 4 = 24, and it comes back as an object in the slot, not as an integer.
  treeabs* n = node_of(et_vecnum_prod, lpara_addmoveableopaque(nullptr, new t_testvec({2, 3, 4}, &deleted)));
  ASSERT_TRUE(quiet([&] { tree_int(&ctx, 0, n); }));
  ASSERT_EQ(tag(0), kr_opaque);
  auto* c = dynamic_cast<t_constante*>(value(0).obj);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->getcoef().flag, coef_creenum_init0(24).flag);  // converted to the context's mode
  EXPECT_EQ(number(c), 24);
  EXPECT_EQ(deleted, 5);
  tree_run_ncleanres(&tag(0), &value(0), 1);
  tree_delete(n);
}

// Kept outside the test because the worker is a plain function that receives only the integer.
int32_t s_seen_echo, s_seen_time, s_seen_n;
// Finds the context through getLocalCctx, as none is passed in. It notes the settings before
// raising error 4, so that the test can check both what the worker saw and what is restored after
// a failure.
void record(int32_t n) {
  t_cctx* c = t_cctx::getLocalCctx();
  s_seen_n = n;
  s_seen_echo = c->getEcho();
  s_seen_time = c->getTimeDisplay();
  zlk_runerror(c, 4, "worker");
}

TEST_F(Cmd, IntegerWorkerRunsWithoutEchoOrTimingAndBothComeBack) {
  // Both settings start switched on. Otherwise the zeros seen by the worker, and the values found
  // afterwards, would prove nothing.
  ctx.setEcho(1);
  ctx.setTimeDisplay(true);
  treeabs* n = node_of(et_sleep, lpara_addint(nullptr, 7));
  // The handler is called directly with record as its worker. The et_sleep node serves only to
  // carry the parameter 7.
  EXPECT_TRUE(raises(4, [&] { tree_func_int_to_void_int(&ctx, 0, n, record); }));
  EXPECT_EQ(s_seen_n, 7);
  EXPECT_EQ(s_seen_echo, 0);
  EXPECT_EQ(s_seen_time, 0);
  EXPECT_EQ(ctx.getEcho(), 1);  // restored although the worker failed
  EXPECT_TRUE(ctx.getTimeDisplay());
  EXPECT_EQ(tag(0), kr_end);
  tree_delete(n);
}

// ---- settings words ----

TEST_F(Cmd, RefusedSettingsKeepTheirValue) {
  struct t_case {
    const char* text;
    int err;
  };
  // A number outside its range gives 4 and a string where a number is wanted gives 3. An unknown
  // word gives the code of its own setting, such as 371 for _endian, but 4 for _mode. For _affc, 0
  // and 10 lie just outside 1 and 9, which the next test stores.
  const t_case cases[] = {
      {"_affc = 0;", 4},         {"_affc = 10;", 4},        {"_affdist = 9;", 4},
      {"_cpu = 0;", 4},          {"_cpu = 5;", 4},          {"_modenum_prec = 1;", 4},
      {"_memhomog = 0;", 4},     {"_ior = 4;", 4},          {"_affhomog = 4;", 4},
      {"_assignvar = 2;", 4},    {"_homog_compact = 2;", 4},
      {"_cleanflag = 4;", 4},    {"_endian = middle;", 371}, {"_integnum = RK4;", 548},
      {"_affc = \"a\";", 3},     {"_language = de;", 474},  {"_mode = 99;", 4},
      {"_mode = NOSUCHMODE;", 4},
  };
  const int32_t cpumax = table_varglobal_int[ZLK_RANGE_cpu][1];
  // Fixes the upper bound, so that _cpu = 5 is refused on a machine with any number of processors.
  // The bound found here is put back after the loop.
  table_varglobal_int[ZLK_RANGE_cpu][1] = 4;  // processors found at start-up
  for (const t_case& c : cases) {
    // The values are read anew before each case, so the test assumes no defaults and a change is
    // reported with the text that caused it. Settings without a copy here, such as _affdist, are
    // checked only for their error and for printing nothing.
    const int affc = ctx.getAffc(), cpu = zlk_get_gcpu(), prec = ctx.getModenumPrec(), ior = ctx.getOrder();
    const int endian = ctx.getEndian(), integ = ctx.getIntegNum(), mode = ctx.getMode();
    const unsigned long long mem = t_cctx::getHomog_Mem();
    std::string out;
    EXPECT_TRUE(raises(c.err, [&] { out = capture_stdout([&] { zelk(c.text); }); })) << c.text;
    EXPECT_EQ(out, "") << c.text;  // the show step does not print after an error
    EXPECT_EQ(ctx.getAffc(), affc) << c.text;
    EXPECT_EQ(zlk_get_gcpu(), cpu) << c.text;
    EXPECT_EQ(ctx.getModenumPrec(), prec) << c.text;
    EXPECT_EQ(ctx.getOrder(), ior) << c.text;
    EXPECT_EQ(ctx.getEndian(), endian) << c.text;
    EXPECT_EQ(ctx.getIntegNum(), integ) << c.text;
    EXPECT_EQ(ctx.getMode(), mode) << c.text;
    EXPECT_EQ(t_cctx::getHomog_Mem(), mem) << c.text;
  }
  table_varglobal_int[ZLK_RANGE_cpu][1] = cpumax;
}

TEST_F(Cmd, AcceptedSettingsAreStoredAndShown) {
  EXPECT_EQ(capture_stdout([] { zelk("_affc = 9;"); }), "\t_affc = 9\n");
  EXPECT_EQ(ctx.getAffc(), 9);
  // Ended by $ the assignment is stored without being shown, whereas the one above, ended by a
  // semicolon, prints its line.
  EXPECT_EQ(capture_stdout([] { zelk("_affc = 1$"); }), "");
  EXPECT_EQ(ctx.getAffc(), 1);

  // the range the MPFR kind installs when it registers
  const int32_t prec[2] = {table_varglobal_int[ZLK_RANGE_modenum_prec][0], table_varglobal_int[ZLK_RANGE_modenum_prec][1]};
  // The range table is global, so the bounds saved above are written back once the precision has
  // been checked.
  table_varglobal_int[ZLK_RANGE_modenum_prec][0] = 2;
  table_varglobal_int[ZLK_RANGE_modenum_prec][1] = fpmp_maxdigits();
  ASSERT_TRUE(quiet([] { zelk("_modenum_prec = 100$"); }));
  EXPECT_EQ(ctx.getModenumPrec(), 100);
  // 100 decimal digits need 100 * log2(10), about 332.19 bits, and the expected precision is the
  // whole part of that.
  EXPECT_EQ(ctx.getMpfrBitPrecision(), 332);
  table_varglobal_int[ZLK_RANGE_modenum_prec][0] = prec[0];
  table_varglobal_int[ZLK_RANGE_modenum_prec][1] = prec[1];

  // Three settings in one text. The option name sets the value 2, and _ior accepts 0 although the
  // previous test has 4 refused.
  ASSERT_TRUE(quiet([] { zelk("_endian = big$ _read = (\"SkipEmptyLines\")$ _ior = 0$"); }));
  EXPECT_EQ(ctx.getEndian(), 2);
  EXPECT_EQ(ctx.getReadOptions(), 2);
  EXPECT_EQ(ctx.getOrder(), 0);

  // An empty list clears the options set just before: the value goes from 2 back to 0.
  ASSERT_TRUE(quiet([] { zelk("_read = ()$"); }));
  EXPECT_EQ(ctx.getReadOptions(), 0);
}

// No script text gives a negative integer yet: the write node is built directly.
TEST_F(Cmd, NegativeSizeIsRefusedAsAHugeOne) {
  const unsigned long long saved = t_cctx::getHomog_Mem();
  // The size is an unsigned long long. Converted to that type, -1 becomes 18446744073709551615,
  // which has to fail the range check and leave the old size in place.
  treeabs* n = node_of(et_set_memhomog, lpara_addint(nullptr, -1));
  EXPECT_TRUE(raises(4, [&] { tree_int(&ctx, 0, n); }));
  EXPECT_EQ(t_cctx::getHomog_Mem(), saved);
  tree_delete(n);
}

TEST_F(Cmd, ReadFormsGiveNumbersAndStrings) {
  ctx.setAffc(7);
  treeabs* n = node_of(et_get_Affc, nullptr);
  tree_int(&ctx, 0, n);
  EXPECT_EQ(tag(0), kr_entier);
  EXPECT_EQ(value(0).i, 7);
  tree_delete(n);

  // The size is reached through static functions, not through ctx, so it would outlast this test
  // if it were not put back after the loop.
  const unsigned long long saved = t_cctx::getHomog_Mem();
  struct {
    unsigned long long mem;
    // The slot type widens with the value: 5 fits 32 bits, 2^31 is one more than the largest
    // 32-bit integer, and 2^63 is one more than the largest 64-bit integer, so it is given as a
    // double. As a power of two it is still exact.
    absrun_enum tag;
  } const sizes[] = {{5, kr_entier}, {1ULL << 31, kr_entierlong}, {1ULL << 63, kr_double}};
  for (const auto& s : sizes) {
    t_cctx::setHomog_Mem(s.mem);
    n = node_of(et_get_Homog_Mem, nullptr);
    tree_int(&ctx, 0, n);
    EXPECT_EQ(tag(0), s.tag) << s.mem;
    if (s.tag == kr_entierlong) { EXPECT_EQ(value(0).l, int64_t(s.mem)); }
    if (s.tag == kr_double) { EXPECT_EQ(value(0).d, double(s.mem)); }
    tree_delete(n);
  }
  t_cctx::setHomog_Mem(saved);

  ctx.setPath("/some/where");
  n = node_of(et_get_Path, nullptr);
  tree_int(&ctx, 0, n);
  ASSERT_EQ(tag(0), kr_opaque);
  // Compared with the path the context now holds, not with the literal passed to setPath.
  EXPECT_STREQ(static_cast<t_chaine*>(value(0).obj)->getBuffer(), ctx.getPath());
  tree_run_ncleanres(&tag(0), &value(0), 1);
  tree_delete(n);
}

TEST_F(Cmd, HistoryDirectoryKeepsAtMost520Characters) {
  const std::string longtext(600, 'h');
  // A name that is too long is cut without an error: of the 600 characters the first 520 stay.
  ASSERT_TRUE(quiet([&] { zelk(("_history = \"" + longtext + "\"$").c_str()); }));
  EXPECT_EQ(std::string(ctx.get_chemin_history()), longtext.substr(0, 520));
}

// ---- identifiers and variables ----

TEST_F(Cmd, PairWithCoefficientsNamesTheValueThatIsNotAVariable) {
  cree_varindice(&ctx, "x", nullptr);
  cree_varindice(&ctx, "y", nullptr);
  // z holds a number, so unlike x and y it is an identifier but not a variable.
  ASSERT_TRUE(quiet([] { zelk("z = 5$"); }));
  EXPECT_TRUE(raises(13, [] { zelk("varconj((x, 2, z, 3));"); }));
  EXPECT_NE(last_error_text().find("z"), std::string::npos) << last_error_text();
  // The same value now stands in the first pair, so the message has to name the culprit and not a
  // fixed position.
  EXPECT_TRUE(raises(13, [] { zelk("varconj((z, 2, x, 3));"); }));
  EXPECT_NE(last_error_text().find("z"), std::string::npos) << last_error_text();
  EXPECT_TRUE(quiet([] { zelk("varconj((x, 2, y, 3));"); }));
}

TEST_F(Cmd, VariableListDropsARepeatedVariableWithOneError) {
  t_variable* x = cree_varindice(&ctx, "x", nullptr);
  t_variable* y = cree_varindice(&ctx, "y", nullptr);
  lparaabs* l = nullptr;
  for (const char* v : {"x", "y", "x", "x"})
    l = lpara_addtree(l, node_of(et_liste_var_couple_elt, lpara_addtree(nullptr, tree_symbole_new(LOC, strdup(v)))));
  treeabs* n = node_of(et_liste_var_couple, l);
  // The error does not stop the evaluation: slot 0 still receives the list without the repeats,
  // and it has to be freed as usual.
  EXPECT_TRUE(raises(266, [&] { tree_int(&ctx, 0, n); }));
  ASSERT_EQ(tag(0), kr_couple);
  const couple* c = static_cast<const couple*>(value(0).p);
  // Walked from the last element: the last occurrence is the one kept.
  ASSERT_EQ(couple::size(c), 2);
  // From the end, the fourth name x goes in, the third is dropped as a repeat, y is put in front,
  // and the first x is dropped. That leaves y, then x.
  EXPECT_EQ(c->var1, y);
  EXPECT_EQ(c->next->var1, x);
  tree_run_ncleanres(&tag(0), &value(0), 1);
  tree_delete(n);
}

TEST_F(Cmd, DeleteSkipsWhatIsNotAnExistingIdentifier) {
  ASSERT_TRUE(quiet([] { zelk("a = 1$ b = 2$"); }));
  // Warnings go to a temporary file so that their text can be read back. The old stream is
  // restored right after the command, before any check.
  FILE* sink = tmpfile();
  FILE* old = zlk_getstdwarn();
  zlk_setstdwarn(sink);
  zelk("delete(a, nosuchname, b);");
  zlk_setstdwarn(old);
  std::string out(200, '\0');
  rewind(sink);
  // Shrinks the buffer to the bytes actually read. At most 200 are kept, which is enough to find
  // the name.
  out.resize(fread(out.data(), 1, out.size(), sink));
  fclose(sink);
  EXPECT_NE(out.find("nosuchname"), std::string::npos) << out;  // the warning names it
  EXPECT_FALSE(recherche_id(&ctx, "a").getNode());
  EXPECT_FALSE(recherche_id(&ctx, "b").getNode());
  // The unknown name is only a warning: both neighbours are deleted and no error stays set.
  EXPECT_EQ(zlk_errorflag(), 0);
}

// An element of a (a[1], a@u ...) is refused with warning 42; the other names go.
void field_of_a(t_cctx* cctx, int index, treeabs*) {
  auto* r = new t_id_elt(recherche_id(cctx, "a"));
  t_accessor acc;
  acc.setFieldname("u");
  r->add(acc);
  absrun_enum* t;
  absrun_data* v;
  // Gives the addresses of the slot's tag and data. Both are set together, since the tag tells
  // later code which member of the data to read.
  tree_getedparam_int(cctx, index, t, v);
  v->elt = r;
  *t = kr_id_elt_tab;
}

TEST_F(Cmd, DeleteWarnsForAnElementAndDeletesTheRest) {
  ASSERT_TRUE(quiet([] { zelk("a = 1$ b = 2$"); }));
  const t_tree_handler old = tree_int_gethandler(et_CleanEllip);
  // The handler table takes no context, so the change would reach later tests. The old handler is
  // put back as soon as the tree has run, before the checks.
  tree_int_sethandler(et_CleanEllip, field_of_a);
  lparaabs* l = lpara_addtree(nullptr, node_of(et_CleanEllip, nullptr));
  // The second name takes the ordinary route, a symbol under the check that refuses elements,
  // while the first arrives as an element already.
  l = lpara_addtree(l, node_of(et_check_id_not_elttab,
                               lpara_addtree(nullptr, tree_operandeadr_new(tree_symbole_new(LOC, strdup("b"))))));
  treeabs* n = node_of(et_delete, lpara_addtree(nullptr, node_of(et_liste_arbre_id, l)));
  FILE* sink = tmpfile();
  FILE* oldwarn = zlk_getstdwarn();
  zlk_setstdwarn(sink);
  tree_int(&ctx, 0, n);
  zlk_setstdwarn(oldwarn);
  tree_int_sethandler(et_CleanEllip, old);
  std::string out(200, '\0');
  rewind(sink);
  out.resize(fread(out.data(), 1, out.size(), sink));
  fclose(sink);
  EXPECT_NE(out.find("a@u"), std::string::npos) << out;
  // Refusing a@u must leave the whole of a alone, and b, which follows it in the list, must still
  // be deleted.
  EXPECT_TRUE(recherche_id(&ctx, "a").getNode());
  EXPECT_FALSE(recherche_id(&ctx, "b").getNode());
  EXPECT_EQ(zlk_errorflag(), 0);
  tree_delete(n);
}

TEST_F(Cmd, TypeOfANameThatReachesNothingIsEmpty) {
  ASSERT_TRUE(quiet([] { zelk("s = \"t\"$"); }));
  // An unassigned name gives an empty string and not an error, so the three results appear in a
  // single output.
  EXPECT_EQ(capture_stdout([] { zelk("typeof(s); typeof(2); typeof(nothing);"); }), "\t\"STRING\"\n\t\"CONST\"\n\t\"\"\n");
}

// ---- list builders ----

TEST_F(Cmd, IntegerListKeepsSourceOrder) {
  lparaabs* l = nullptr;
  // Each number is wrapped in an element node of its own. The values are out of numerical order,
  // so a sorted list would be noticed.
  for (int k : {5, -1, 9}) l = lpara_addtree(l, node_of(et_liste_entier_elt, lpara_addint(nullptr, k)));
  treeabs* n = node_of(et_liste_entier, l);
  ASSERT_TRUE(quiet([&] { tree_int(&ctx, 0, n); }));
  ASSERT_EQ(tag(0), kr_list_indice);
  std::vector<int> got;
  for (auto* c = static_cast<list_indice*>(value(0).p); c; c = c->next) got.push_back(c->indice);
  EXPECT_EQ(got, (std::vector<int>{5, -1, 9}));
  // The three elements were evaluated in the slots after the result, and these must be empty once
  // the list has been built.
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(tag(k), kr_end);
  tree_run_ncleanres(&tag(0), &value(0), 1);
  tree_delete(n);
}

TEST_F(Cmd, WindowsKeepSourceOrder) {
  lparaabs* l = nullptr;
  for (int k : {1, 7, 4}) {
    // The fields are k, 10k and k + 1, so a swap of fields or of windows shows: k = 7 gives 7, 70
    // and 8. The bounds are given as integers and read back as doubles.
    lparaabs* e = lpara_addtree(nullptr, node_of(et_check_double, lpara_addint(nullptr, k)));
    e = lpara_addtree(e, node_of(et_check_double, lpara_addint(nullptr, 10 * k)));
    e = lpara_addtree(e, node_of(et_check_entier, lpara_addint(nullptr, k + 1)));
    l = lpara_addtree(l, node_of(et_liste_fenetre_naf_elt, e));
  }
  treeabs* n = node_of(et_liste_fenetre_naf, l);
  ASSERT_TRUE(quiet([&] { tree_int(&ctx, 0, n); }));
  ASSERT_EQ(tag(0), kr_list_fenetre_naf);
  std::vector<std::vector<double>> got;
  for (auto* w = static_cast<list_fenetre_naf*>(value(0).p); w; w = w->next)
    got.push_back({w->fmin, w->fmax, double(w->nterms)});
  EXPECT_EQ(got, (std::vector<std::vector<double>>{{1, 10, 2}, {7, 70, 8}, {4, 40, 5}}));
  tree_run_ncleanres(&tag(0), &value(0), 1);
  tree_delete(n);
}

// A constant that counts its deletions.
struct t_countedconst : t_constante {
  int* deleted;
  t_countedconst(double v, int* d) : t_constante(nullptr, doublcoef(v)), deleted(d) {}
  void Vdelete() override {
    ++*deleted;
    delete this;
  }
};

// A list of equations: each takes the type word before it; an equation before
// any type word and a type word that ends the list are refused, and whatever
// was built is freed. The records take the temporary values' numbers over.
TEST_F(Cmd, EquationListsTakeTheTypeBeforeEachEquation) {
  cree_varindice(&ctx, "x", nullptr);
  cree_varindice(&ctx, "z", nullptr);
  struct Case {
    const char* items;  // R, C: type words; a letter: an equation (letter, f, y0)
    int error;          // 0: accepted
    std::string vars;   // the variables of the equations built
    std::vector<int> complex;
  } const cases[] = {
      {"RxCz", 0, "xz", {0, 1}},
      {"CxzRx", 0, "xzx", {1, 1, 0}},
      {"xRz", 120, "", {}},
      {"RxC", 121, "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.items);
    int deleted = 0, made = 0;
    lparaabs* l = nullptr;
    for (const char* p = c.items; *p; ++p) {
      if (*p == 'R' || *p == 'C') {
        // The node carries true for R, whereas the record built from it has a complex field, so
        // the sense is reversed: R gives 0 and C gives 1.
        l = lpara_addtree(l, node_of(et_liste_equ_type, lpara_addBOOL(nullptr, *p == 'R')));
        continue;
      }
      lparaabs* e = lpara_addtree(nullptr, tree_symbole_new(LOC, strdup(std::string(1, *p).c_str())));
      // The first constant, 2, is the right-hand side and the second, 3, is the initial value that
      // is read back from the record below.
      e = lpara_addmoveableopaque(e, new t_countedconst(2, &deleted));
      e = lpara_addmoveableopaque(e, new t_countedconst(3, &deleted));
      made += 2;
      l = lpara_addtree(l, node_of(et_liste_equ_elt, e));
    }
    treeabs* n = node_of(et_liste_equ, l);
    if (c.error) {
      EXPECT_TRUE(raises(c.error, [&] { tree_int(&ctx, 0, n); }));
      EXPECT_EQ(tag(0), kr_end);
      // There is one slot for each item, type words included, so the length of the text is the
      // number of slots that must have been emptied.
      for (int k = 1; k <= (int)strlen(c.items); ++k) EXPECT_EQ(tag(k), kr_end);
    } else {
      ASSERT_TRUE(quiet([&] { tree_int(&ctx, 0, n); }));
      ASSERT_EQ(tag(0), kr_list_eq_integnum);
      std::string vars;
      std::vector<int> complex;
      for (auto* e = static_cast<list_eq_integnum*>(value(0).p); e; e = e->next) {
        vars += static_cast<t_variable*>(e->variable)->getName();
        complex.push_back(e->complex);
        // Both numbers must be marked as owned by the record, because the constants they came from
        // are gone and freeing the list has to release them.
        EXPECT_TRUE(e->rhs_owned && e->initial_owned);
        EXPECT_EQ(coef2dbl(e->initial), 3.0);
      }
      EXPECT_EQ(vars, c.vars);
      EXPECT_EQ(complex, c.complex);
      tree_run_ncleanres(&tag(0), &value(0), 1);
    }
    // For CxzRx there are three equations, so six constants made and six freed. The check comes
    // before tree_delete, so evaluation and cleaning must have freed them without help from the
    // tree.
    EXPECT_EQ(deleted, made);  // the values given were freed, taken over or not
    tree_delete(n);
  }
}

// The vectors of the last argument come first; the vectors stay with their owners.
TEST_F(Cmd, SortListHoldsTheLastArgumentsVectorsFirst) {
  int deleted = 0;
  std::vector<t_testvec*> v;
  lparaabs* l = nullptr;
  for (double x : {1.0, 2.0, 3.0}) {
    v.push_back(new t_testvec({x}, &deleted));
    // The vectors are lent, not moved. v keeps their addresses so that the order in the list can
    // be compared object by object.
    l = lpara_addopaque(l, v.back());
  }
  treeabs* n = node_of(et_list_sort_tabnum, l);
  ASSERT_TRUE(quiet([&] { tree_int(&ctx, 0, n); }));
  ASSERT_EQ(tag(0), kr_list_nd_tabnum);
  std::vector<t_vecnum*> got;
  for (auto* c = static_cast<list_tabnum*>(value(0).p); c; c = c->next) got.push_back(c->vector);
  EXPECT_EQ(got, (std::vector<t_vecnum*>{v[2], v[1], v[0]}));
  tree_run_ncleanres(&tag(0), &value(0), 1);
  // Freeing the list must release its links only. The vectors live until tree_delete frees the
  // node that holds them.
  EXPECT_EQ(deleted, 0);
  tree_delete(n);
}

TEST_F(Cmd, ValueListOwnsOnlyItsTemporaries) {
  int deleted = 0;
  auto* named = new t_standin(nullptr, 3, &deleted);  // held by the tree
  auto* temp = new t_standin(nullptr, 3, &deleted);
  lparaabs* l = lpara_addopaque(nullptr, named);
  l = lpara_addmoveableopaque(l, temp);
  treeabs* n = node_of(et_liste_tabnum_coef_reel, l);
  ASSERT_TRUE(quiet([&] { tree_int(&ctx, 0, n); }));
  ASSERT_EQ(tag(0), kr_list_dettabnum_coef);
  auto* list = static_cast<t_simplelist<t_detidcommon*>*>(value(0).p);
  std::vector<t_idcommon*> order;
  std::vector<bool> owned;
  // Here end() is true as long as there is an element, so it is the condition for going on and not
  // for stopping.
  for (auto it = list->begin(); it.end(); it.next()) {
    order.push_back((*it.get())->getIdc());
    owned.push_back((*it.get())->getDelete());
  }
  EXPECT_EQ(order, (std::vector<t_idcommon*>{named, temp}));
  // The flag follows the way each value was given: the lent one is not to be deleted with the
  // list, the moved one is.
  EXPECT_EQ(owned, (std::vector<bool>{false, true}));
  tree_run_ncleanres(&tag(0), &value(0), 1);
  EXPECT_EQ(deleted, 1);  // the temporary only
  tree_delete(n);
}

TEST_F(Cmd, VectorBindingRefusesAValueThatIsNotAVector) {
  cree_varindice(&ctx, "x", nullptr);
  lparaabs* l = lpara_addtree(nullptr, tree_symbole_new(LOC, strdup("x")));
  l = lpara_addmoveableopaque(l, new t_standin(nullptr, 3));
  treeabs* n = node_of(et_liste_var_tabnum_elt, l);
  // The value offered for x is of another kind, so the binding fails with error 546. Both the
  // result slot and the next one must end up empty.
  EXPECT_TRUE(raises(546, [&] { tree_int(&ctx, 0, n); }));
  EXPECT_EQ(tag(0), kr_end);
  EXPECT_EQ(tag(1), kr_end);
  tree_delete(n);
}

}  // namespace
