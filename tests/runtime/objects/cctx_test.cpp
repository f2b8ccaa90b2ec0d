/*
 * Exercises the computation context t_cctx through its accessors: default settings, setters with
 * rules, the history file, the chain of pushed copies, the variable orderings, cached constants
 * and reset. Objects such as t_variable register in whichever context is current for the thread,
 * so the tests that need one install it with setLocalCctx and put null back before that local
 * context dies. A pushed copy borrows its parent's data until it writes, and popping it brings
 * back the context that was current before. Variable ranks start at 1, with variables marked
 * homogeneous or Fourier held in a block at the end.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "algebra/intmod/intmod.h"
#include "runtime/objects/mode.h"
#include "runtime/records/coef.h"
#include "coef/coef_testing.h"
#include "coef/coefvtable.h"
#include "coef/coefzero.h"
#include "numbers/machine/machine.h"
#include <mpfr.h>
#include "runtime/objects/cctx.h"
#include "runtime/containers/zlk_genarbre.h"
#include "runtime/system/zlk_os.h"
#include "runtime/system/zlk_state.h"
#include "runtime/objects/variable.h"
#include "series/fractions/fractions.h"
#include "series/trunc/trunc.h"
#include "runtime/standin.h"
#if defined(ZELK_ASAN)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

TEST(Cctx, Defaults) {
  t_cctx c;
  EXPECT_EQ(c.getModenum(), NUMDBL);
  EXPECT_EQ(c.getModenumPrec(), 64);
  EXPECT_EQ(c.getMpfrBitPrecision(), 212);
  EXPECT_EQ(c.getMode(), 2);
  EXPECT_EQ(c.getOrder(), 2);
  EXPECT_EQ(c.getAffc(), 4);
  EXPECT_EQ(c.getAffdist(), 2);
  EXPECT_TRUE(c.getInfoDisplay());
  EXPECT_FALSE(c.getTimeDisplay());
  EXPECT_FALSE(c.getCommentDisplay());
  EXPECT_EQ(c.getCleanrateps(), 1e-13);
  EXPECT_EQ(c.getCleaneps(), 1e-15);
  // The bound is derived from the clean ratio as 1 / sqrt(100 * ratio): 100 * 1e-13 gives 1e-11,
  // so about 316228.
  EXPECT_DOUBLE_EQ(c.getClean_dmax_dbl(), 1.0 / sqrt(1e-11));
  EXPECT_EQ(c.getCleaneps_quad(), 1e-15);
  EXPECT_EQ(c.getTrcoef(), 0.1);
  EXPECT_TRUE(c.isEndian_byteordernative());
  EXPECT_TRUE(c.isenable_OpenMPrun());
  EXPECT_EQ(c.is_history_ouvert(), 0);
  EXPECT_TRUE(c.disable_write_history());  // writing was enabled
  EXPECT_STREQ(c.get_chemin_history(), "");
  EXPECT_EQ(c.getPath(), nullptr);
  EXPECT_EQ(c.getpOrder(), nullptr);
  EXPECT_EQ(c.getVariableCount(), 0);
  EXPECT_TRUE(c.couldbedistribute());
}

TEST(Cctx, Precisions) {
  // Bits are digits * log2(10), rounded down: 64 * 3.3219 = 212.6 gives 212, and 15 * 3.3219 =
  // 49.8 gives 49. Rounding to nearest would give 213 and 50.
  struct {
    int digits, bits;
  } cases[] = {{64, 212}, {100, 332}, {15, 49}, {30, 99}, {20, 66}, {2, 6}};
  for (auto& k : cases) {
    t_cctx c;
    c.setModenumPrec(k.digits);
    EXPECT_EQ(c.getMpfrBitPrecision(), k.bits) << k.digits;
  }
  t_cctx c;
  c.setModenumPrec(30);
  // Setting the bits directly overrides the derived 99 and does not feed back into the digits,
  // which stay at 30. The order matters: a later setModenumPrec would derive the bits again.
  c.setMpfrBitPrecision(128);
  EXPECT_EQ(c.getModenumPrec(), 30);
  EXPECT_EQ(c.getMpfrBitPrecision(), 128);
}

TEST(Cctx, SettersWithRules) {
  t_cctx c;
  EXPECT_TRUE(quiet([&] { c.setTrcoef(1.0); }));
  EXPECT_EQ(c.getTrcoef(), 1.0);
  // 1.0 is the largest value tried that is accepted; 1.5 raises 276 and the earlier value stays,
  // so a refused setter leaves no half-made change.
  EXPECT_TRUE(raises(276, [&] { c.setTrcoef(1.5); }));
  EXPECT_EQ(c.getTrcoef(), 1.0);
  c.setCleanrateps(1e-9);
  EXPECT_DOUBLE_EQ(c.getClean_dmax_dbl(), 1.0 / sqrt(1e-7));
  c.setlen_id(12);
  // The length only grows: 5 after 12 is ignored.
  c.setlen_id(5);
  EXPECT_EQ(c.getlen_id(), 12u);
  EXPECT_EQ(c.disable_Echo(), 0);
  c.setEcho(3);
  // The call hands back the level it switches off, so a caller can restore it later.
  EXPECT_EQ(c.disable_Echo(), 3);
  EXPECT_EQ(c.getEcho(), 0);
}

TEST(Cctx, RepresentationModes) {
  t_mode poly("POLY", 2, 1), polp("POLP", 3, 4), polh("POLH", 4, 5);
  t_cctx c;
  c.setMode("POLP");  // no table yet: nothing
  EXPECT_EQ(c.getMode(), 2);
  EXPECT_FALSE(c.isValidMode(2));
  {
#if defined(ZELK_ASAN)
    __lsan::ScopedDisabler keep;  // the mode table lives as long as the process
#endif
    for (t_mode* m : {&poly, &polp, &polh}) c.registerMode(m);
  }
  c.setMode("POLP");
  EXPECT_EQ(c.getMode(), 3);
  EXPECT_EQ(c.getpMode(), &polp);
  // The mode is already 3, so the lower-case name must simply leave it there. The lookups below
  // show that names match by exact case.
  c.setMode("polp");
  EXPECT_EQ(c.getMode(), 3);
  EXPECT_TRUE(c.isValidMode("POLH"));
  EXPECT_FALSE(c.isValidMode("polh"));
  EXPECT_TRUE(c.isValidMode(4));
  // Validity means that a mode was registered under the number: 2, 3 and 4 were, 5 and 10 were
  // not.
  EXPECT_FALSE(c.isValidMode(5));
  EXPECT_FALSE(c.isValidMode(10));
}

// The start-up registers the modes of the table of modes: a second mode in a
// slot another holds, or a number past the table, is an internal error.
TEST(CctxDeathTest, ModesKeepTheirSlots) {
  // The threadsafe style runs the test binary again for the child instead of relying on a bare
  // fork, so threads already started do not disturb the exit being checked.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // ZLK_NMODES is itself the first number past the table, so `far` tests the bound exactly, while
  // `other` collides with the slot polp takes first.
  t_mode polp("POLP", ZLK_MODE_POLP, 4), other("OTHER", ZLK_MODE_POLP, 4), far("FAR", ZLK_NMODES, 4);
  for (t_mode* second : {&other, &far})
    EXPECT_EXIT(
        {
#if defined(ZELK_ASAN)
          __lsan::ScopedDisabler keep;  // the process ends holding the table
#endif
          t_cctx c;
          c.registerMode(&polp);
          c.registerMode(second);
        },
        testing::ExitedWithCode(1), "Mode de representation invalide ou deja donne au numero");
}

TEST(Cctx, PathsAreCut) {
  t_cctx c;
  std::string longpath(600, 'p');
  c.setPath(longpath.c_str());
  EXPECT_EQ(strlen(c.getPath()), 520u);
  c.setUserLibraryPath("lib/");
  EXPECT_STREQ(c.getUserLibraryPath(), "lib/");
  c.setReadOptionsHistory(longpath.c_str());
  EXPECT_EQ(strlen(c.getReadOptionsHistory()), 520u);
  // A second context shows that the cut text belongs to c alone and is not shared storage.
  t_cctx d;
  EXPECT_STREQ(d.getReadOptionsHistory(), "");
}

TEST(Cctx, HistoryFile) {
  // mkdtemp writes the final name over the six X characters, so this must be a writable array and
  // not a pointer to a literal.
  char dir[] = "/tmp/zelkhistXXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  t_cctx c;
  snprintf(c.get_chemin_history(), t_cctx::PATHSIZE, "%s/", dir);
  c.write_fichier_history("lost;", 0, 3);  // closed: nothing
  c.ouvre_fichier_history("w+");
  ASSERT_EQ(c.is_history_ouvert(), 1);
  // The two numbers are the first and last character positions, both included, and a newline
  // follows the text. Positions 0 to 2 of "abc;" give "abc", and 1 to 3 of "xyz;" give "yz;".
  c.write_fichier_history("abc;", 0, 2);
  // The file stays open while writing is off, so "def;" is dropped. The returned state goes back
  // to reenable_write_history, which lets such pairs nest.
  bool was = c.disable_write_history();
  c.write_fichier_history("def;", 0, 2);
  c.reenable_write_history(was);
  c.write_fichier_history("xyz;", 1, 3);
  c.ferme_fichier_history();
  std::string name = std::string(dir) + "/history.zelk";
  FILE* f = fopen(name.c_str(), "r");
  ASSERT_NE(f, nullptr);
  char buf[64] = {};
  size_t n = fread(buf, 1, sizeof buf - 1, f);
  fclose(f);
  EXPECT_EQ(std::string(buf, n), "abc\nyz;\n");
  remove(name.c_str());
  // A directory that does not exist: the history stays closed.
  snprintf(c.get_chemin_history(), t_cctx::PATHSIZE, "%s/none/", dir);
  c.ouvre_fichier_history("w+");
  EXPECT_EQ(c.is_history_ouvert(), 0);
  // rmdir removes only an empty directory, which is why the history file was deleted above.
  rmdir(dir);
  // A directory too long for the joined name: error, still closed.
  memset(c.get_chemin_history(), 'd', 515);
  // 515 characters and the 12 of history.zelk make 527 for the joined name.
  c.get_chemin_history()[515] = '\0';
  EXPECT_TRUE(raises(248, [&] { c.ouvre_fichier_history("w+"); }));
  EXPECT_EQ(c.is_history_ouvert(), 0);
}

// A pushed copy changes its own settings only; pop restores the previous one.
TEST(Cctx, CopiesLeaveParentAlone) {
  t_cctx global;
  global.setPath("/global/");
  global.setUserLibraryPath("/userlib/");
  t_cctx::setLocalCctx(&global);
  {
    t_cctx copy;
    // Without an argument the push copies the current context, here global, and makes the copy
    // current.
    copy.pushLocalCctx();
    EXPECT_EQ(t_cctx::getLocalCctx(), &copy);
    EXPECT_EQ(copy.getPath(), global.getPath());  // borrowed
    copy.setModenum(NUMFPMP);
    // Writing is what separates the two: the copy gets its own string here, and the borrowed one
    // must be neither overwritten nor freed.
    copy.setPath("/copy/");
    copy.setReadOptionsHistory("h");
    copy.setInfoDisplay(false);
    EXPECT_EQ(global.getModenum(), NUMDBL);
    EXPECT_STREQ(global.getPath(), "/global/");
    EXPECT_STREQ(copy.getPath(), "/copy/");
    EXPECT_STREQ(global.getReadOptionsHistory(), "");
    EXPECT_TRUE(global.getInfoDisplay());
    {
      t_cctx nested;
      nested.pushLocalCctx();
      // The nested context copies the one current at its push, so it sees NUMFPMP from copy and
      // not NUMDBL from global.
      EXPECT_EQ(nested.getModenum(), NUMFPMP);
      nested.popLocalCctx();
    }
    EXPECT_EQ(t_cctx::getLocalCctx(), &copy);
    copy.popLocalCctx();
  }
  EXPECT_EQ(t_cctx::getLocalCctx(), &global);
  // Read after the copy's destructor has run, which shows that it did not free a string it had
  // only borrowed.
  EXPECT_STREQ(global.getUserLibraryPath(), "/userlib/");
  // A copy of another context pops back to the context that was current.
  t_cctx other;
  other.setModenum(NUMRAT);
  {
    t_cctx copy;
    // The source of the settings and the context to return to are separate here: the values come
    // from other, the pop goes back to global.
    copy.pushandcopyLocalCctx(&other);
    EXPECT_EQ(copy.getModenum(), NUMRAT);
    EXPECT_EQ(t_cctx::getLocalCctx(), &copy);
    copy.popLocalCctx();
  }
  EXPECT_EQ(t_cctx::getLocalCctx(), &global);
  t_cctx::setLocalCctx(nullptr);
}

// Running out of memory throws past the pops of the contexts pushed on the
// way (as the modular scopes of a gcd do): each one that goes while current
// gives the thread back the one it was pushed over, so the next statement
// meets the session's context and not a dead one.
TEST(Cctx, ThrownPastThePopGoesBack) {
  t_cctx global;
  global.setModenum(NUMRATMP);
  t_cctx::setLocalCctx(&global);
  t_cctx other;
  other.setModenum(NUMRAT);
  try {
    t_cctx outer;
    outer.pushLocalCctx();
    outer.setModenum(NUMFPMP);
    t_cctx inner;
    inner.pushandcopyLocalCctx(&other);
    EXPECT_EQ(t_cctx::getLocalCctx(), &inner);
    // Unwinding destroys locals in reverse order: inner goes first and makes outer current, then
    // outer goes and makes global current. The context named other only supplied settings, so it
    // never becomes current.
    throw t_zlk_nomemory(32, "test");
  } catch (const t_zlk_nomemory&) {
  }
  EXPECT_EQ(t_cctx::getLocalCctx(), &global);
  EXPECT_EQ(t_cctx::getLocalCctx()->getModenum(), NUMRATMP);
  // one popped as usual leaves the current one alone when it goes
  {
    t_cctx copy;
    copy.pushLocalCctx();
    copy.popLocalCctx();
    // A destructor that restored its predecessor even after a pop would put global back here and
    // undo this assignment.
    t_cctx::setLocalCctx(&other);
  }
  EXPECT_EQ(t_cctx::getLocalCctx(), &other);
  t_cctx::setLocalCctx(nullptr);
}

TEST(Cctx, SessionObjects) {
  t_cctx g;
  g.addSessionObject("a");
  {
    t_cctx copy;
    copy.pushLocalCctx(&g);
    copy.addSessionObject("b");  // goes to the parent
    // The copy reads the same list it wrote to, so it counts "a" from the parent and "b" added
    // through itself.
    EXPECT_EQ(copy.getCountSessionObject(), 2);
    copy.popLocalCctx();
  }
  ASSERT_EQ(g.getCountSessionObject(), 2);
  EXPECT_STREQ(g.getSessionObject(1), "b");
  g.deleteSessionObjectWholeList();
  EXPECT_EQ(g.getCountSessionObject(), 0);
}

struct t_libdata : t_cctx_lib {
  int value;
  explicit t_libdata(int v) : value(v) {}
  // The clone is a new heap object that its receiver must free.
  t_cctx_lib* Vcopy() const override { return new t_libdata(value); }
};

TEST(Cctx, LibrarySlots) {
  t_cctx g;
  t_libdata mine(7);
  g.registerlibcctx(2, &mine);
  EXPECT_EQ(g.prepare_updatelibcctx(0), nullptr);
  EXPECT_EQ(g.prepare_updatelibcctx(2), &mine);
  t_cctx copy;
  copy.copyfrom(&g);
  // Asking to update a slot in the copy clones the data through Vcopy, so the write of 9 below
  // cannot reach the 7 held in g.
  auto* own = static_cast<t_libdata*>(copy.prepare_updatelibcctx(2));
  ASSERT_NE(own, &mine);
  own->value = 9;
  EXPECT_EQ(mine.value, 7);
  EXPECT_EQ(copy.prepare_updatelibcctx(1), nullptr);
  // The contexts leave slot contents alone when they die (g's slot points to a local object), so
  // the clone has to be freed here.
  delete own;
}

// Ranks of the variables in the current ordering.
std::vector<int> ranks(t_cctx& c, const std::vector<t_variable*>& vs) {
  std::vector<int> r;
  // Result i is the rank of vs[i]: {2, 1, 3} means that the second variable listed comes first.
  for (auto* v : vs) r.push_back(c.getOrder(v));
  return r;
}

// The context is made current before the test body, so variables declared there register in it.
// They are destroyed when the body ends, before TearDown clears the pointer, and so can still
// unregister.
class CctxOrder : public ::testing::Test {
 protected:
  t_cctx c;
  void SetUp() override { t_cctx::setLocalCctx(&c); }
  void TearDown() override { t_cctx::setLocalCctx(nullptr); }
};

TEST_F(CctxOrder, NewVariablesGoBeforeMarkedBlock) {
  t_variable x("x"), y("y"), h("h");
  EXPECT_EQ(x.getcctxindex(), 0);
  EXPECT_EQ(c.getpOrder(), c.getpOrder(2));
  // Four orderings are kept side by side, and a new variable enters them all: x, registered first,
  // heads each one. Indices start at 0 and ranks at 1.
  for (int k = 0; k < 4; ++k) EXPECT_EQ((*c.getpOrder(k))[0], 1);
  c.setHomogeneousVariable(&h);
  EXPECT_TRUE(c.isHomogeneousVariable(&h));
  EXPECT_TRUE(c.isLeafVariable(&h));
  t_variable z("z");
  // h held rank 3 when z arrived; z takes that place and h moves to 4, so the marked block stays
  // last.
  EXPECT_EQ(ranks(c, {&x, &y, &z, &h}), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(c.compareOrder(&z, &h), -1);
  EXPECT_EQ(c.compareOrder(&h, &x), 1);
  EXPECT_EQ(c.compareOrder(&y, &y), 0);
  EXPECT_EQ(c.getcountHomogeneousVariable(), 1);
}

TEST_F(CctxOrder, UnmarkMovesBelowBlock) {
  t_variable x("x"), y("y"), h1("h1"), h2("h2");
  c.setHomogeneousVariable(&h1);
  c.setHomogeneousVariable(&h2);
  EXPECT_EQ(ranks(c, {&x, &y, &h1, &h2}), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_TRUE(c.unsetHomogeneousVariable(&h2));
  // Losing its mark takes h2 out of the block to the place just before it: h2 goes from 4 to 3 and
  // h1 from 3 to 4.
  EXPECT_EQ(ranks(c, {&x, &y, &h1, &h2}), (std::vector<int>{1, 2, 4, 3}));
  EXPECT_FALSE(c.unsetHomogeneousVariable(&h2));
  EXPECT_EQ(c.getcountHomogeneousVariable(), 1);
  c.setFourierVariable(&x);
  EXPECT_TRUE(c.isFourierVariable(&x));
  // Fourier variables share the block and its count with the homogeneous ones: h1 and x make 2,
  // and x moves from rank 1 to the end.
  EXPECT_EQ(c.getcountHomogeneousVariable(), 2);
  EXPECT_EQ(c.getOrder(&x), 4);
}

TEST_F(CctxOrder, DeleteClosesRanks) {
  auto* a = new t_variable("a");
  auto* b = new t_variable("b");
  auto* d = new t_variable("d");
  auto* e = new t_variable("e");
  delete b;
  // Indices have no gaps: with b's index 1 gone, d drops from 2 to 1 and e from 3 to 2. The
  // variable's destructor does this in the current context, which must therefore still be the one
  // it registered in.
  EXPECT_EQ(d->getcctxindex(), 1);
  EXPECT_EQ(e->getcctxindex(), 2);
  EXPECT_EQ(ranks(c, {a, d, e}), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(c.getVariableCount(), 3);
  delete a;
  delete e;
  delete d;
  EXPECT_EQ(c.getVariableCount(), 0);
}

TEST_F(CctxOrder, CopyReordersPrivately) {
  t_variable a("a"), b("b"), x("x");
  {
    t_cctx copy;
    copy.pushLocalCctx();
    int pos = copy.reorder_init(true);
    // Both calls share pos, so the variables line up in the order of the calls: b gets 1, a gets
    // 2, and x is left with 3.
    EXPECT_TRUE(copy.reorder(&b, pos, false));
    EXPECT_TRUE(copy.reorder(&a, pos, false));
    EXPECT_EQ(ranks(copy, {&a, &b, &x}), (std::vector<int>{2, 1, 3}));
    EXPECT_EQ(ranks(c, {&a, &b, &x}), (std::vector<int>{1, 2, 3}));
    // A variable registered in the copy stays out of the parent.
    t_variable w("w");
    EXPECT_EQ(copy.getVariableCount(), 4);
    EXPECT_EQ(c.getVariableCount(), 3);
    EXPECT_EQ(copy.getOrder(&w), 4);
    copy.popLocalCctx();
    // The pop made c current again, but w is registered only in the copy. w was declared after
    // copy and so dies first, while this pointer is still valid; the next statement outside the
    // block then replaces it.
    t_cctx::setLocalCctx(&copy);  // w unregisters from the copy
  }
  t_cctx::setLocalCctx(&c);
  EXPECT_EQ(ranks(c, {&a, &b, &x}), (std::vector<int>{1, 2, 3}));
}

TEST_F(CctxOrder, RefusedMoveIntoMarkedBlock) {
  t_variable x("x"), y("y"), h("h");
  c.setHomogeneousVariable(&h);
  // Rank 3 belongs to h, so an unmarked variable may not move there.
  int pos = 3;
  EXPECT_FALSE(c.reorder(&x, pos, false));
  EXPECT_EQ(c.getOrder(&x), 1);
  pos = t_ordre::last;
  EXPECT_TRUE(c.reorder(&x, pos, false));
  // For an unmarked variable, last means the last rank before the block: x takes 2, not 3.
  EXPECT_EQ(ranks(c, {&x, &y, &h}), (std::vector<int>{2, 1, 3}));
}

TEST_F(CctxOrder, TruncationMarks) {
  t_variable x("x"), y("y");
  EXPECT_FALSE(c.isTruncatedVariable(&x));
  c.setTruncatedVariable(&y);
  EXPECT_TRUE(c.isTruncatedVariable(&y));
  c.setTronc(nullptr);  // nothing to remove: marks untouched
  EXPECT_TRUE(c.isTruncatedVariable(&y));
  troncature g;
  cretronc_adr(&g, 3, &x);
  // The marks are rebuilt from the group, which names x only, so the mark put on y by hand
  // disappears.
  c.setTronc(&g);
  EXPECT_TRUE(c.isTruncatedVariable(&x));
  EXPECT_FALSE(c.isTruncatedVariable(&y));
  EXPECT_FALSE(c.couldbedistribute());
  EXPECT_NE(c.getTroncwork(), nullptr);
  c.setTronc(nullptr);
  EXPECT_EQ(c.getTroncwork(), nullptr);
  EXPECT_FALSE(c.isTruncatedVariable(&y));
  EXPECT_TRUE(c.couldbedistribute());
  // The group is released only after setTronc(nullptr) has detached it from the context.
  deltronc(&g);
}

}  // namespace

namespace {

double dbl(const coef* c) {
  // A non-fatal check is needed because the function returns a value, and ASSERT_EQ works only in
  // functions returning void.
  EXPECT_EQ(c->flag, BH_DBL);
  double d;
  memcpy(&d, c->data, sizeof d);
  return d;
}

TEST(CctxConstants, CachedPerInstance) {
  coef_test_tables();
  t_cctx c;
  t_cctx::setLocalCctx(&c);
  coef* one = c.get1();
  EXPECT_EQ(c.get1(), one);
  EXPECT_EQ(dbl(one), 1.0);
  EXPECT_EQ(dbl(c.getneg1()), -1.0);
  {
    t_cctx copy;
    copy.pushLocalCctx(&c);
    EXPECT_NE(copy.get1(), one);  // a copy builds its own
    copy.popLocalCctx();
  }
  EXPECT_EQ(c.get1(), one);  // the copy freed only its own cells
  EXPECT_EQ(dbl(one), 1.0);
  // A mode or precision change rebuilds the cells: a mark left in the old
  // cell is gone, wherever the allocator puts the new one.
  const double mark = 7.0;
  memcpy(one->data, &mark, sizeof mark);
  // NUMDBL is already the mode in force, yet setting it again drops the cached cell. The pointer
  // `one` must not be used from here on, hence the fresh calls to get1.
  c.setModenum(NUMDBL);
  EXPECT_EQ(dbl(c.get1()), 1.0);
  memcpy(c.get1()->data, &mark, sizeof mark);
  c.setModenumPrec(30);
  EXPECT_EQ(dbl(c.get1()), 1.0);
  t_cctx::setLocalCctx(nullptr);
}

}  // namespace

namespace {

TEST(CctxParallel, CouldBeParallel) {
  t_cctx::setcouldbeparallel();
  // MPFR reports here whether it was built with thread-local state. Without that, the NUMFPMP row
  // expects a sequential run even with 4 processors.
  const bool tls = mpfr_buildopt_tls_p() != 0;
  EXPECT_EQ(t_cctx::getmpfrparallel(), tls);
  // The processor count is shared by the whole process, so it is saved here and put back at the
  // end.
  const int saved = zlk_get_gcpu();
  struct {
    int cpu;
    t_eModeNum mode;
    bool parallel;
  } cases[] = {{1, NUMDBL, false}, {1, NUMRAT, false},    {4, NUMDBL, true},      {4, NUMRATMP, true},
               {4, NUMDBLINT, false}, {4, NUMQUADINT, false}, {4, NUMFPMP, tls}, {2, NUMQUAD, true}};
  for (auto& c : cases) {
    zlk_set_gcpu(c.cpu);
    t_cctx ctx;
    ctx.setModenum(c.mode);
    EXPECT_EQ(ctx.couldbeparallel(), c.parallel) << c.cpu << " " << c.mode;
  }
  // Rules for simplifying fractions keep every computation sequential.
  zlk_set_gcpu(4);
  t_cctx ctx;
  // A lambda without captures converts to the plain function pointer this hook takes. The hook
  // outlives the context, so the usual function is put back below.
  zlk_cctx_setfractionsimplify([] { return 1; });
  EXPECT_FALSE(ctx.couldbeparallel());
  zlk_cctx_setfractionsimplify(cdiv_simplifyisenabled);
  EXPECT_TRUE(ctx.couldbeparallel());
  zlk_set_gcpu(saved);
}

struct t_named : t_idcommon {
  int* gone;
  t_named(const char* n, int* g) : t_idcommon(strdup(n), 3), gone(g) {}
  t_idcommon* Vcopy() const override { return nullptr; }
  void Vdelete() override {
    // The counter is bumped first because `gone` is a member and cannot be read once the object
    // has deleted itself.
    ++*gone;
    delete this;
  }
};

TEST(CctxReset, RestoresSettingsKeepsPathsAndHistory) {
  t_cctx c;
  t_cctx::setLocalCctx(&c);
  c.setUserLibraryPath("/lib/");
  strcpy(c.get_chemin_history(), "/hist/");
  c.setModenum(NUMFPMP);
  c.setModenumPrec(30);
  c.setMode(3);
  c.setOrder(t_ordre::eordre1);
  c.setPath("/p/");
  c.setCleanrateps(1e-5);
  c.setTrcoef(0.5);
  c.setInfoDisplay(false);
  c.setAffc(1);
  c.setEcho(2);
  c.setReadOptionsHistory("r");
  int gone = 0;
  for (const char* n : {"a", "b"}) zlk_genarbre_insert<t_idcommon*>(new t_named(n, &gone), t_cctx::getGlobalArbreId());
  c.reset();
  EXPECT_EQ(c.getModenum(), NUMDBL);
  EXPECT_EQ(c.getModenumPrec(), 64);
  EXPECT_EQ(c.getMpfrBitPrecision(), 212);
  EXPECT_EQ(c.getMode(), 2);
  EXPECT_EQ(c.getOrder(), 2);
  // Reset leaves an empty path, whereas a newly built context has a null one.
  EXPECT_STREQ(c.getPath(), "");
  EXPECT_EQ(c.getCleanrateps(), 1e-13);
  EXPECT_DOUBLE_EQ(c.getClean_dmax_dbl(), 1.0 / sqrt(1e-11));
  EXPECT_EQ(c.getTrcoef(), 0.1);
  EXPECT_TRUE(c.getInfoDisplay());
  EXPECT_EQ(c.getAffc(), 4);
  EXPECT_EQ(c.getEcho(), 0);
  EXPECT_STREQ(c.getReadOptionsHistory(), "");
  EXPECT_STREQ(c.getUserLibraryPath(), "/lib/");
  EXPECT_STREQ(c.get_chemin_history(), "/hist/");
  EXPECT_EQ(*t_cctx::getGlobalArbreId(), nullptr);
  // Reset empties the global tree through Vdelete, once per identifier: "a" and "b" give 2.
  EXPECT_EQ(gone, 2);
  t_cctx::setLocalCctx(nullptr);
}

}  // namespace

namespace {

// The truncation's variables lead in the order they had (the one the truncated
// products spend their budgets in), whatever the order the group lists them in.
TEST_F(CctxOrder, TruncationVariablesFirstOnACopy) {
  t_variable x("x"), a("a"), b("b");
  troncature* t = cree_tronc();
  cretronc_adr(t, 4, &a);
  addcell(t, &b);  // the group lists b, then a
  {
    t_cctx copy;
    copy.pushLocalCctx();
    copy.reorder(t, true);
    // Following the group's own list would give b rank 1 and a rank 2. The expected result keeps
    // their earlier relative order and only moves x, which was first, behind them.
    EXPECT_EQ(ranks(copy, {&a, &b, &x}), (std::vector<int>{1, 2, 3}));
    copy.popLocalCctx();
  }
  EXPECT_EQ(ranks(c, {&x, &a, &b}), (std::vector<int>{1, 2, 3}));
  annultronc(t);
}

// Records which ordering the global identifiers were told about.
struct t_ordered : t_idcommon {
  const t_ordre** seen;
  t_ordered(const char* n, const t_ordre** s) : t_idcommon(n, 3), seen(s) {}
  t_idcommon* Vcopy() const override { return nullptr; }
  void Vchgodval(const t_ordre* o) override { *seen = o; }
};

TEST_F(CctxOrder, ReorderCheckClampsAndTellsIdentifiers) {
  t_variable x("x"), y("y"), z("z");
  const t_ordre* seen = nullptr;
  t_ordered id("id", &seen);
  zlk_genarbre_insert<t_idcommon*>(&id, t_cctx::getGlobalArbreId());
  // Ranks start at 1, so 0 is brought up to 1; below, 99 is brought down to 3, the number of
  // variables.
  EXPECT_TRUE(c.reordercheck(&z, 0));
  EXPECT_EQ(ranks(c, {&x, &y, &z}), (std::vector<int>{2, 3, 1}));
  EXPECT_EQ(seen, c.getpOrder());
  EXPECT_TRUE(c.reordercheck(&z, 99));
  EXPECT_EQ(ranks(c, {&x, &y, &z}), (std::vector<int>{1, 2, 3}));
  // The identifier is a local object, so it is taken out of the global tree before it dies;
  // otherwise the tree would keep a dangling pointer.
  zlk_genarbre_movefromarbre(t_cctx::getGlobalArbreId(), *t_cctx::getGlobalArbreId());
}

}  // namespace

namespace {

TEST(Cctx, ModularSettingCopiedOnFirstAccess) {
  t_cctx g;
  EXPECT_EQ(g.cgetIntModInfo(), nullptr);
  t_intmodinfo* own = g.getIntModInfo();
  EXPECT_EQ(g.getIntModInfo(), own);
  t_cctx copy;
  copy.copyfrom(&g);
  EXPECT_EQ(copy.cgetIntModInfo(), own);  // borrowed for reading
  // The first request for write access gives the copy its own object, while g keeps the original.
  // Reading through cgetIntModInfo creates nothing, as the null at the start shows.
  EXPECT_NE(copy.getIntModInfo(), own);   // its own for writing
  EXPECT_EQ(g.cgetIntModInfo(), own);
}

}  // namespace
