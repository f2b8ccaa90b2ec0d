// Settings snapshots: last saved, first restored; the truncation a snapshot
// names stays alive and unchanged; deleted variables leave the snapshots.
#include <cstring>
#include "language/interp/arbreid.h"
#include "language/interp/settings_env.h"
#include "language/interp_testing.h"
#include "runtime/records/records.h"
#include "runtime/objects/objects.h"
#include "series/trunc/trunc.h"
#include "series/values/values.h"
#include "../../runtime/standin.h"

namespace {

class SettingsEnv : public InterpWorld {
 protected:
  void SetUp() override {
    InterpWorld::SetUp();
    static bool registered = (zlk_env_init(), true);  // once per process, as at start-up
    (void)registered;
  }
  void TearDown() override {
    cleanenv();
    usetronc(&ctx, nullptr);
    InterpWorld::TearDown();
  }
};

TEST_F(SettingsEnv, LastSavedIsFirstRestored) {
  struct t_settings {
    int32_t affc, integnum, readoptions;
    const char* path;
    int32_t nafiw;
    double naftol;
  } const saves[] = {{1, 0, 1, "first", 3, 1e-3}, {2, 2, 2, "second", 5, 1e-5}};
  for (const t_settings& s : saves) {
    ctx.setAffc(s.affc);
    ctx.setIntegNum(s.integnum);
    ctx.setReadOptions(s.readoptions);
    ctx.setPath(s.path);
    ctx.getNAF()->IW = s.nafiw;
    ctx.getNAF()->TOL = s.naftol;
    keepenv(&ctx);
  }
  ctx.setAffc(9);
  ctx.setPath("changed");
  ctx.getNAF()->NTERM = 77;  // not a setting: a restore leaves it
  for (int k = 1; k >= 0; --k) {
    EXPECT_TRUE(quiet([&] { restenv(&ctx); }));
    EXPECT_EQ(ctx.getAffc(), saves[k].affc);
    EXPECT_EQ(ctx.getIntegNum(), saves[k].integnum);
    EXPECT_EQ(ctx.getReadOptions(), saves[k].readoptions);
    EXPECT_STREQ(ctx.getPath(), saves[k].path);
    EXPECT_EQ(ctx.getNAF()->IW, saves[k].nafiw);
    EXPECT_EQ(ctx.getNAF()->TOL, saves[k].naftol);
    EXPECT_EQ(ctx.getNAF()->NTERM, 77);
  }
  EXPECT_TRUE(raises(8, [&] { restenv(&ctx); }));
  EXPECT_EQ(ctx.getAffc(), 1);
}

TEST_F(SettingsEnv, ResetDropsEverySnapshot) {
  cleanenv();  // an empty stack: nothing to do
  keepenv(&ctx);
  keepenv(&ctx);
  cleanenv();
  EXPECT_TRUE(raises(8, [&] { restenv(&ctx); }));
}

// A truncation held by a snapshot can be neither deleted nor replaced; once
// the snapshot is restored and the truncation dropped, both work.
TEST_F(SettingsEnv, HeldTruncationIsProtected) {
  t_tronc* tr = new t_tronc(nullptr, cree_tronc());
  cretronc_adr(tr->getTroncature(), 2, adrvar(&ctx, "x", 1));
  ASSERT_NE(insere_symbole(&ctx, "tr", IDF_TRONC, tr), nullptr);
  ASSERT_NE(insere_symbole(&ctx, "other", IDF_TRONC, new t_tronc(nullptr, cree_tronc())), nullptr);
  usetronc(&ctx, tr->getTroncature());
  keepenv(&ctx);
  usetronc(&ctx, nullptr);
  EXPECT_EQ(env_checkuse(tr), 0);
  EXPECT_TRUE(raises(495, [&] { supprime_symbolenom(&ctx, "tr", 0); }));
  EXPECT_NE(last_error_text().find("tr"), std::string::npos);
  EXPECT_EQ(recherche_symbole(&ctx, "tr"), recherche_id(&ctx, tr).getNode());
  EXPECT_TRUE(raises(497, [&] { EXPECT_FALSE(affect_entier(&ctx, "tr", 3)); }));
  EXPECT_EQ(recherche_symbole(&ctx, "tr")->getData(), tr);
  // Other names are free.
  EXPECT_TRUE(quiet([&] { supprime_symbolenom(&ctx, "other", 0); }));
  EXPECT_TRUE(quiet([&] { EXPECT_TRUE(affect_entier(&ctx, "n", 3)); }));

  EXPECT_TRUE(quiet([&] { restenv(&ctx); }));
  EXPECT_EQ(ctx.getTronc(), tr->getTroncature());
  usetronc(&ctx, nullptr);
  EXPECT_EQ(env_checkuse(tr), 1);
  EXPECT_TRUE(quiet([&] { supprime_symbolenom(&ctx, "tr", 0); }));
  EXPECT_EQ(recherche_symbole(&ctx, "tr"), nullptr);
}

// A monomial truncation ({x, n} cells, as a script makes it) is held both as a
// degree truncation and through its cells; a forced deletion (a frame's
// private names at its end) makes the snapshots forget it.
TEST_F(SettingsEnv, HeldMonomialTruncationIsProtected) {
  enum class t_held { tronc, trmon };
  for (const t_held held : {t_held::tronc, t_held::trmon}) {
    SCOPED_TRACE(held == t_held::tronc ? "held as a truncation" : "held through its cells");
    troncature* list = cree_tronc();
    cretronc_adr(list, 2, adrvar(&ctx, "x", 1));
    t_trmon* m = trmonid_create(nullptr, list);
    ASSERT_NE(insere_symbole(&ctx, "m", IDF_TRMON, m), nullptr);
    if (held == t_held::tronc)
      usetronc(&ctx, m->getTroncature());
    else
      ctx.setTrmon(m->getTrmon());
    keepenv(&ctx);
    usetronc(&ctx, nullptr);
    ctx.setTrmon(nullptr);
    EXPECT_EQ(env_checkuse(m), 0);
    EXPECT_TRUE(raises(495, [&] { supprime_symbolenom(&ctx, "m", 0); }));
    EXPECT_TRUE(raises(497, [&] { EXPECT_FALSE(affect_entier(&ctx, "m", 3)); }));
    EXPECT_EQ(recherche_symbole(&ctx, "m")->getData(), m);

    EXPECT_TRUE(quiet([&] { supprime_symbolenom(&ctx, "m", 1); }));
    EXPECT_TRUE(quiet([&] { restenv(&ctx); }));
    EXPECT_EQ(ctx.getTronc(), nullptr);
    EXPECT_EQ(ctx.getTrmon(), nullptr);
  }
}

// A deleted variable empties the saved displayed list and drops a saved
// truncation it takes part in.
TEST_F(SettingsEnv, DeletedVariableLeavesTheSnapshots) {
  t_variable* x = adrvar(&ctx, "x", 1);
  t_variable* y = adrvar(&ctx, "y", 1);
  ASSERT_TRUE(x && y);
  ctx.initAffVar();
  ctx.setAffVar(cree_couple_adr(x, nullptr, nullptr, nullptr, cree_couple_adr(y, nullptr, nullptr, nullptr, nullptr)));
  troncature* t = cree_tronc();
  cretronc_adr(t, 3, x);
  usetronc(&ctx, t);
  keepenv(&ctx);
  usetronc(&ctx, nullptr);
  keepenv(&ctx);  // a second snapshot without the truncation
  EXPECT_TRUE(quiet([&] { supprime_symbolenom(&ctx, "x", 0); }));
  for (int k = 0; k < 2; ++k) {
    ctx.setAffVar(cree_couple_adr(y, nullptr, nullptr, nullptr, nullptr));
    EXPECT_TRUE(quiet([&] { restenv(&ctx); }));
    EXPECT_EQ(ctx.getAffVar()->head, nullptr);
    EXPECT_EQ(ctx.getTronc(), nullptr);
  }
  annultronc(t);
  supprime_symbolenom(&ctx, "y", 1);
  delete_liste(ctx.getAffVar());  // the context leaves its list to its owner
}

}  // namespace
