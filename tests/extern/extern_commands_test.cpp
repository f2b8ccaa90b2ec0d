// The command handlers of the outside libraries that no script word reaches.
#include <gtest/gtest.h>
#include <cstring>
#include "language/interp_testing.h"
#include "runtime/standin.h"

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

// The lines and the end mark of a session block reach the session layer, which
// names its missing worker.
TEST_F(ExternCommands, SessionBlockLinesReachTheirWorkers) {
  struct t_case {
    etreeabs kind;
    bool text;
    const char* worker;
  } cases[] = {
      {et_ocas_cmd, true, "ocas_sendcmd_session"},        {et_ocas_cmd_2, true, "ocas_sendcmd_session"},
      {et_maple_multicmd, true, "ocas_sendcmd_session"},  {et_maple_multicmd_2, true, "ocas_sendcmd_session"},
      {et_ocas_end_session, false, "ocas_end_session"},    {et_ocas_end_session_2, false, "ocas_end_session"},
  };
  for (const t_case& c : cases) {
    treeabs* n = tree_newplist(LOC, c.kind, c.text ? lpara_addchar(nullptr, strdup("1+1;")) : nullptr);
    EXPECT_TRUE(raises(473, [&] { tree_int(&ctx, 0, n); })) << c.kind;
    EXPECT_NE(last_error_text().find(c.worker), std::string::npos) << c.kind << " " << last_error_text();
    EXPECT_EQ(tag(0), kr_end) << c.kind;
    tree_delete(n);
  }
}

}  // namespace
