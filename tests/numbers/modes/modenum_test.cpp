/*
 * Checks how the numeric mode of a context is set, shown, and turned into coefficient kinds,
 * vector types and ones. The tests build a ModeGuard, whose context becomes the calling thread's,
 * so a mode written through the guard is the one that the display and the lookups find through
 * getLocalCctx. modenum_set can refuse or replace a mode, while setModenum stores it directly; the
 * tests use the second to reach modes that the first turns down.
 */
#include "numbers/modes/modenum.h"
#include <gtest/gtest.h>
#include <string>
#include "coef/coefnum_testing.h"
#include "coef/coef_cctxsettings.h"
#include "runtime/standin.h"

namespace {

struct ModeGuard {
  t_test_cctx tc;
};

std::string display_std() {
  testing::internal::CaptureStdout();
  modenum_display(t_cctx::getLocalCctx());
  return testing::internal::GetCapturedStdout();
}

TEST(Modenum, SetFallsBackFromTheQuadModes) {
  ModeGuard g;
  struct Case {
    t_eModeNum asked;
    bool taken;
    t_eModeNum stored;
    const char* shown;
  } cases[] = {
      {NUMQUAD, false, NUMDBL, "\t\t_modenum   =    NUMDBL\n"},
      {NUMQUADINT, false, NUMDBLINT, "\t\t_modenum   =    NUMDBLINT\n"},
      {NUMFPMP, true, NUMFPMP, "\t\t_modenum   =    NUMFPMP\n"},
      {NUMRATMP, true, NUMRATMP, "\t\t_modenum   =    NUMRATMP\n"},
      {NUMRAT, true, NUMRAT, "\t\t_modenum   =    NUMRAT\n"},
      {NUMDBLINT, true, NUMDBLINT, "\t\t_modenum   =    NUMDBLINT\n"},
      {NUMDBL, true, NUMDBL, "\t\t_modenum   =    NUMDBL\n"},
  };
  // A false return does not mean that nothing was stored: NUMQUAD returns false and leaves NUMDBL,
  // NUMQUADINT leaves NUMDBLINT.
  for (const Case& c : cases) {
    t_test_errors e;
    EXPECT_EQ(modenum_set(&g.tc.ctx, c.asked), c.taken) << c.asked;
    EXPECT_EQ(g.tc.ctx.getModenum(), c.stored) << c.asked;
    EXPECT_EQ(zlk_errorflag(), 0) << "a refused mode is not an error";
    e.get();
    EXPECT_EQ(display_std(), c.shown);
  }
}

TEST(Modenum, RefusalIsShownOnlyWithInformationDisplay) {
  ModeGuard g;
  for (bool info : {true, false}) {
    t_cctx::getLocalCctx()->setInfoDisplay(info);
    t_test_errors e;
    testing::internal::CaptureStdout();
    modenum_set(&g.tc.ctx, NUMQUAD);
    modenum_display(t_cctx::getLocalCctx());
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(zlk_errorflag(), 0);
    e.get();
    std::string line = "\t\t_modenum   =    NUMDBL\n";
    if (info) {
      EXPECT_NE(out.find("Information : "), std::string::npos) << out;
      EXPECT_NE(out.find(zlk_getmsginfo(53)), std::string::npos) << out;
      // The notice comes before the mode line, so only the tail of the output is compared exactly.
      EXPECT_EQ(out.substr(out.size() - line.size()), line);
    } else {
      EXPECT_EQ(out, line);
    }
  }
}

// The mode is written to the context it is given, even when the calling thread
// runs another one, which keeps its mode.
TEST(Modenum, SetWritesTheGivenContext) {
  ModeGuard g;
  t_cctx other;
  g.tc.ctx.setModenum(NUMDBL);
  other.setModenum(NUMDBL);
  struct Case {
    t_eModeNum asked, stored;
  } cases[] = {{NUMRAT, NUMRAT}, {NUMQUAD, NUMDBL}, {NUMDBLINT, NUMDBLINT}};
  // The order matters: NUMRAT comes first, so the fallback of NUMQUAD to NUMDBL is a visible
  // change in other.
  for (const Case& c : cases) {
    t_test_errors e;
    modenum_set(&other, c.asked);
    EXPECT_EQ(other.getModenum(), c.stored) << c.asked;
    EXPECT_EQ(g.tc.ctx.getModenum(), NUMDBL) << "the thread's context is untouched by " << c.asked;
  }
}

TEST(Modenum, KindsAndVectorTypesPerMode) {
  ModeGuard g;
  struct Case {
    t_eModeNum m;
    eBHTypeCoef kind;
    int16_t reel, compl_;
  } cases[] = {
      {NUMDBL, BH_DBL, 9, 10},     {NUMRAT, BH_RAT, 9, 10},     {NUMRATMP, BH_INTMP, 9, 10},
      {NUMQUAD, BH_QUAD, 13, 12},  {NUMFPMP, BH_FPMP, 14, 15},  {NUMDBLINT, BH_INTDBL, 9, 10},
      {NUMQUADINT, BH_INTQUAD, 13, 12},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(modenum_getcoefflag(c.m), c.kind);
    t_cctx::getLocalCctx()->setModenum(c.m);
    // With a null argument the answer follows the mode of the thread's context, set just above.
    EXPECT_EQ(modenum_gettabnumreel(nullptr), c.reel);
    EXPECT_EQ(modenum_gettabnumcompl(nullptr), c.compl_);
  }
  EXPECT_FALSE(modenum_isavailable(NUMQUAD));
  EXPECT_FALSE(modenum_isavailable(NUMQUADINT));
  EXPECT_TRUE(modenum_isavailable(NUMRATMP));
  EXPECT_TRUE(modenum_isavailable(NUMFPMP));
}

TEST(Modenum, OnePerModeMadeAtStartUp) {
  coefnum_test_tables();
  ModeGuard g;
  t_cctx::getLocalCctx()->setModenum(NUMRAT);
  modenum_init(t_cctx::getLocalCctx());
  EXPECT_EQ(g.tc.ctx.getModenum(), NUMRAT) << "the mode is restored";
  EXPECT_EQ(gc_0.flag, BH_ZERO);
  EXPECT_EQ(gc_1[NUMDBL].flag, BH_DBL);
  EXPECT_EQ(dblv(gc_1[NUMDBL]), 1.0);
  // a mode whose kind is not built yet has no one
  EXPECT_EQ(gc_1[NUMRAT].flag, coef_kind_isbuilt(BH_RAT) ? BH_RAT : BH_ZERO);
  // The expected flag depends on which kinds other tests have already registered in this process.
  EXPECT_EQ(gc_1[NUMDBLINT].flag, coef_kind_isbuilt(BH_INTDBL) ? BH_INTDBL : BH_ZERO);
  EXPECT_EQ(gc_1[NUMQUAD].flag, BH_ZERO);
  EXPECT_EQ(gc_1[NUMQUADINT].flag, BH_ZERO);
}

TEST(ModenumDeathTest, ValuesOutsideTheEnumerationAreInternalErrors) {
  ModeGuard g;
  // a mode no script can name fails the call, the mode in force stays
  g.tc.ctx.setModenum(NUMRATMP);
  for (int m : {7, 8, -1}) {
    // Starts true so that the check below proves the call returned and gave false.
    bool taken = true;
    EXPECT_TRUE(raises(473, [&] { taken = modenum_set(&g.tc.ctx, (t_eModeNum)m); })) << m;
    EXPECT_FALSE(taken) << m;
    EXPECT_EQ(g.tc.ctx.getModenum(), NUMRATMP) << m;
  }
  // The death check runs its statement in a child process, so this process goes on to the next
  // one.
  EXPECT_DEATH(modenum_getcoefflag((t_eModeNum)8), "Mode numerique non gere");
  t_cctx::getLocalCctx()->setModenum(NUMINTMOD);
  // display_std diverts only stdout; the message is matched on stderr.
  EXPECT_DEATH(display_std(), "Mode numerique non gere");
}

}  // namespace
