// The command handlers of the outside libraries that no script word reaches.
#include <gtest/gtest.h>
#include <cstring>
#include "language/interp_testing.h"
#include "runtime/standin.h"
#include "treeabs_kinds.h"

namespace {

using ExternCommands = InterpWorld;

const t_tree_loc LOC{};

// A value whose absolute value is a new object, so that an argument written
// abs(v) is a temporary the handler owns.
struct t_counted : t_standin {
  t_counted(int* deleted) : t_standin(nullptr, 3, deleted) {}
  t_idcommon* Vcopy() const override { return new t_counted(deleted); }
  t_idcommon* Vabs(t_cctx*, int) override { return new t_counted(deleted); }
};

// The nine commands of two file names: each evaluates both arguments, frees
// them, and leaves no value and no error.
TEST_F(ExternCommands, TwoFileCommandsEvaluateAndFreeTheirArguments) {
  const etreeabs kinds[] = {et_gsl1_3, et_gsl1_4, et_gsl1_5, et_gsl1_6, et_gsl1_7,
                            et_gsl1_8, et_gsl1_9, et_gsl1_10, et_gsl1_11};
  for (etreeabs kind : kinds) {
    int deleted = 0;
    auto* a = new t_counted(&deleted);
    auto* b = new t_counted(&deleted);
    lparaabs* args = lpara_addtree(nullptr, tree_newplist(LOC, et_abs, lpara_addopaque(nullptr, a)));
    args = lpara_addtree(args, tree_newplist(LOC, et_abs, lpara_addopaque(nullptr, b)));
    treeabs* n = tree_newplist(LOC, kind, args);
    ASSERT_TRUE(quiet([&] { tree_int(&ctx, 0, n); })) << kind;
    EXPECT_EQ(zlk_errorflag(), 0) << kind;
    EXPECT_EQ(deleted, 2) << kind;  // both temporaries freed, the tree's own values kept
    EXPECT_EQ(tag(0), kr_end) << kind;
    EXPECT_EQ(tag(1), kr_end) << kind;
    tree_delete(n);
    EXPECT_EQ(deleted, 4) << kind;
  }
}

}  // namespace

namespace {

// The lines of a session block reach the session layer with their program's
// kind: sent to a current private session that is no session value, they are
// refused with the kind's own error; the end mark makes the default session
// current again.
TEST_F(ExternCommands, SessionBlockLinesReachTheirSessions) {
  struct t_case {
    etreeabs kind;
    int error;
  } cases[] = {
      {et_ocas_cmd, 658},        {et_ocas_cmd_2, 659},        {et_maple_multicmd, 658},
      {et_maple_multicmd_2, 659}, {et_ocas_end_session, 0},   {et_ocas_end_session_2, 0},
  };
  for (const t_case& c : cases) {
    t_standin other("s", 1);
    ctx.setPrivateSessionOcas(&other);
    treeabs* n = tree_newplist(LOC, c.kind, c.error ? lpara_addchar(nullptr, strdup("1+1;")) : nullptr);
    if (c.error)
      EXPECT_TRUE(raises(c.error, [&] { tree_int(&ctx, 0, n); })) << c.kind;
    else
      EXPECT_TRUE(quiet([&] { tree_int(&ctx, 0, n); })) << c.kind;
    EXPECT_EQ(ctx.getPrivateSessionOcas(), c.error ? &other : nullptr) << c.kind;
    EXPECT_EQ(tag(0), kr_end) << c.kind;
    ctx.setPrivateSessionOcas(nullptr);
    tree_delete(n);
  }
}

}  // namespace
