#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include "language/interp/idalias.h"
#include "runtime/varworld.h"
#include "runtime/capture.h"

namespace {
using namespace varworld;

struct t_shown : t_standin {
  using t_standin::t_standin;
  // fputs returns a negative value on failure, so this gives 1 for a written line and 0 otherwise.
  int Vdisplay_resume(t_cctx*, FILE* f) const override { return fputs("shown\n", f) >= 0; }
};


class Alias : public World {};

TEST_F(Alias, DesignatesItsTarget) {
  t_idcommon* a = put("a", new t_shown(nullptr, 3, nullptr, "CONST"));
  t_idcommon* b = put("b", new t_shown(nullptr, 1, nullptr, "SERIE"));
  t_idalias* al = zlk_idalias_create(&ctx, a);
  EXPECT_EQ(al->getFlag(), 11);
  EXPECT_EQ(al->getName(), nullptr);
  al->Vupdatename("al");
  EXPECT_STREQ(al->getName(), "al");
  EXPECT_STREQ(a->getName(), "a");
  EXPECT_EQ(al->getidc(), a);
  EXPECT_STREQ(al->Vgettypename(), "CONST");
  EXPECT_EQ(capture_file([&](FILE* f) { al->Vdisplay_resume(&ctx, f); }), "shown\n");
  EXPECT_TRUE(al->Vdependon(a));
  EXPECT_FALSE(al->Vdependon(b));
  EXPECT_FALSE(al->Vdependon(nullptr));
  EXPECT_EQ(al->Vdeletevardep_check(b), 0);

  const char* name = nullptr;
  const char* type = nullptr;
  char* details = nullptr;
  al->Vinspect(&name, &type, &details);
  EXPECT_STREQ(name, "al");
  EXPECT_STREQ(type, "CONST");
  EXPECT_STREQ(details, "a");
  // The details string belongs to the caller, who frees it even when it is empty, as after the
  // target has gone.
  free(details);

  al->set(&ctx, b);
  EXPECT_EQ(al->getidc(), b);
  EXPECT_STREQ(al->Vgettypename(), "SERIE");

  // The target goes: the alias designates nothing and does nothing.
  EXPECT_NE(al->Vdeletevardep(b), 0);
  EXPECT_EQ(al->getidc(), nullptr);
  EXPECT_STREQ(al->Vgettypename(), "");
  EXPECT_EQ(capture_file([&](FILE* f) { al->Vdisplay_resume(&ctx, f); }), "");
  al->Vinspect(&name, &type, &details);
  EXPECT_STREQ(details, "");
  free(details);
  al->setName(nullptr);
  delete al;
}

}  // namespace
