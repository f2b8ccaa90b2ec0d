// Every kind of value the started kernel can make, walked through the commands
// that take only some of them: each value is taken or refused with a numbered
// error, never an internal one. Start-up is once per process, so each walk runs
// in a child whose exit code names the first failed check.
#include <gtest/gtest.h>
#include "runtime/standin.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "language/interp/arbreid.h"
#include "language/interp/parse_entry.h"
#include "runtime/cctx.h"
#include "runtime/id_vtable.h"
#include "runtime/idflag.h"
#include "runtime/zlk_error.h"
#include "runtime/zlk_state.h"
#include "startup/zlk_startup.h"

namespace {

[[noreturn]] void ended(const char*, int, int, int, int, int, int, const char*) { _exit(90); }
[[noreturn]] void ended_fatal(const char*, int, int, int, int, int) { _exit(91); }

// The kernel started with its output discarded; internal and fatal errors end
// the child with codes of their own.
void start(const char* home) {
  setenv("HOME", home, 1);
  unsetenv("XDG_DATA_HOME");
  if (!zelk_init(1, 0)) exit(2);
  FILE* sink = fopen("/dev/null", "w");
  zlk_setstdout(sink);
  zlk_setstdwarn(sink);
  zlk_setfunchook_iceerror(ZLK_HOOK_GUARD, ended);
  zlk_setfunchook_fatalerror(ZLK_HOOK_GUARD, ended_fatal);
}

// numer and denom take what holds a coefficient (a series, a constant, a
// variable) and refuse every other kind with 516 naming the command and the
// kind, also through a procedure's argument.
void walk_numer_denom(const char* home) {
  start(home);
  t_cctx* cctx = t_cctx::getLocalCctx();
  int created = 0;
  for (int f = 0; f < zlk_id_vtable_count(); ++f) {
    // A procedure's argument only exists bound to a value: it is walked below.
    if (!zlk_id_vtable_cancreate(f) || f == IDF_MACROARG) continue;
    t_idcommon* o = g_zlk_id_vtable[f].create(nullptr, short(f));
    if (!o) continue;
    const std::string name = "kind" + std::to_string(f);
    const std::string type = o->Vgettypename() ? o->Vgettypename() : "";
    if (!insere_symbole(cctx, name.c_str(), short(f), o)) exit(3);
    ++created;
    const bool takes = f == IDF_SERIE || f == IDF_CONSTANTE || f == IDF_VARIABLE;
    for (const char* op : {"numer", "denom"}) {
      const std::string text = std::string("r = ") + op + "(" + name + ");";
      if (takes) {
        if (!quiet([&] { zelk(text.c_str()); })) exit(10 + f);
      } else if (!raises(516, [&] { zelk(text.c_str()); }) ||
                 last_error_text().find(op) == std::string::npos ||
                 last_error_text().find(type) == std::string::npos) {
        exit(10 + f);
      }
    }
  }
  if (created < 5) exit(4);  // the walk reached the kinds of the base kernel
  zelk("macro numerof[a] { return numer(a); };");
  for (const char* text : {"r = numer(\"abc\");", "r = %numerof[\"abc\"];", "r = %numerof[kind5];"})
    if (!raises(516, [&] { zelk(text); })) exit(5);
  if (!quiet([&] { zelk("r = numer(2/6) + denom(2/6) + %numerof[1/3];"); })) exit(6);
  exit(0);
}

TEST(StartupDeathTest, NumerAndDenomTakeOrRefuseEveryKindOfValue) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  char dir[] = "/tmp/zlkvalsXXXXXX";
  const std::string home = mkdtemp(dir);
  EXPECT_EXIT(walk_numer_denom(home.c_str()), testing::ExitedWithCode(0), "");
  std::string cmd = "rm -rf '" + home + "'";
  EXPECT_EQ(system(cmd.c_str()), 0);
}

}  // namespace
