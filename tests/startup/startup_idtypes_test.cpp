// The identifier types take their flags in the order of their initialisers'
// positions, whichever layer registers them. Files and syntax trees carry the
// flags, so a registration moved between layers must leave every flag as it
// was.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "runtime/objects/objects.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"

namespace {

// After start-up: each flag and the name of the type a fresh value of it
// gives (null: the flag creates nothing). Taken from the kernel before the
// layers registered their own initialisers.
struct t_flagtype {
  int flag;
  const char* name;
};
constexpr t_flagtype kFlags[] = {
    {0, ""},         {1, "SERIE"},   {2, "VAR"},     {3, "CONST"},   {4, nullptr},     {5, "TRONC"},
    {6, "TRMON"},    {7, "TAB"},     {8, "TABVAR"},  {9, "VNUMR"},   {10, "VNUMC"},    {11, ""},
    {12, "VNUMC"},   {13, "VNUMR"},  {14, "VNUMR"},  {15, "VNUMC"},  {16, "STRING"},   {17, "VNUMR"},
    {18, "VNUMZ"},   {19, "VNUMZI"}, {20, "VNUMQ"},  {21, "VNUMQI"}, {22, "t_vecnumintmodsmall"},
    {23, "FILE"},    {24, "opaque type"}, {25, "REMOTE_OBJECT"}, {26, "OPENMATH"}, {27, "OPENMATH"},
    {28, "FILENAME"}, {29, "SCSCP_CLIENT"}, {30, "struct"}, {31, "POLPFF"}, {32, "POLPFF"}, {33, "POLPFF"},
    {34, "MAPLE"},   {35, "MATHEMATICA"},
};

// The exit code names the failed check; the message the flag. The names are
// the English ones: the language is fixed before start-up.
void startup_and_check_flags(const char* home) {
  setenv("LANG", "en", 1);
  child_start_kernel(home, true);
  if (zlk_id_vtable_count() != (int)std::size(kFlags)) child_fail(3, "count " + std::to_string(zlk_id_vtable_count()));
  for (const t_flagtype& t : kFlags) {
    const bool creates = zlk_id_vtable_cancreate(t.flag);
    if (creates != (t.name != nullptr)) child_fail(4, "flag " + std::to_string(t.flag));
    if (!creates) continue;
    char name[] = "x";
    t_idcommon* v = g_zlk_id_vtable[t.flag].create(name, (short)t.flag);
    if (!v || v->getFlag() != t.flag || strcmp(v->Vgettypename(), t.name) != 0)
      child_fail(5, "flag " + std::to_string(t.flag) + ": " + (v ? v->Vgettypename() : "none"));
    v->Vdelete();
  }
  exit(0);
}

TEST(StartupDeathTest, IdentifierTypesKeepTheirFlags) { expect_child_passes(startup_and_check_flags); }

// ---- the positions ----

std::string g_ran;
template <int P>
void note() {
  g_ran += std::to_string(P) + " ";
}
template <int... P>
void set_all(t_id_typeinits& t, std::integer_sequence<int, P...>, int skip) {
  ((P == skip ? void() : t.set(t_id_typeinit_pos(P), note<P>)), ...);
}
constexpr auto kPositions = std::make_integer_sequence<int, ZLK_IDINIT_NPOSITION>();

// Registered in any order, they run in position order.
TEST(IdTypeinits, RunInPositionOrder) {
  t_id_typeinits t;
  set_all(t, kPositions, -1);
  std::string want;
  for (int p = 0; p < ZLK_IDINIT_NPOSITION; ++p) want += std::to_string(p) + " ";
  g_ran.clear();
  t.run();
  EXPECT_EQ(g_ran, want);
}

TEST(IdTypeinitsDeathTest, PositionGivenTwice) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  t_id_typeinits t;
  t.set(ZLK_IDINIT_FILE, note<0>);
  EXPECT_EXIT(t.set(ZLK_IDINIT_FILE, note<1>), testing::ExitedWithCode(1), "deja donne a la position 19");
  EXPECT_EXIT(t.set(ZLK_IDINIT_NPOSITION, note<1>), testing::ExitedWithCode(1), "invalide");
  EXPECT_EXIT(t.set(ZLK_IDINIT_STRING, nullptr), testing::ExitedWithCode(1), "invalide");
}

// An empty position stops the run before any initialiser takes a flag.
TEST(IdTypeinitsDeathTest, PositionLeftEmpty) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (int skip : {0, (int)ZLK_IDINIT_FILENAME, ZLK_IDINIT_NPOSITION - 1}) {
    t_id_typeinits t;
    set_all(t, kPositions, skip);
    g_ran.clear();
    EXPECT_EXIT(
        {
          t.run();
          if (g_ran.empty()) exit(0);
        },
        testing::ExitedWithCode(1), "Aucun initialiseur de type d'identificateur a la position " + std::to_string(skip))
        << skip;
  }
}

}  // namespace
