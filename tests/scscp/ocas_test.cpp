// The session table against the stand-in program of the tests (it speaks the
// programs' pipe dialogue and keeps every byte it reads): the quiet Maple slot
// of the rational-fraction gcd, the exact texts sent, and the starts that fail.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>
#include "coef/coefutil.h"
#include "language/interp/arbreid.h"
#include "runtime/standin.h"
#include "scscp/ocas.h"
#include "scscp/plot_programs.h"
#include "series/cdiv_simplify.h"
#include "series/idcoef.h"
#include "series/serie.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"
#include "startup/child_values.h"

namespace {

t_cctx* ctx() { return t_cctx::getLocalCctx(); }

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The stand-in under the names of the programs in home/bin, first on PATH, its
// transcript in home/transcript; then the kernel started.
std::string start(const char* home, const std::vector<const char*>& names) {
  const std::string bin = std::string(home) + "/bin";
  child_check(mkdir(bin.c_str(), 0700) == 0, 70);
  const std::string standin = ZELK_BUILD_DIR "/tests/ocas_standin.py";
  for (const char* n : names) child_check(symlink(standin.c_str(), (bin + "/" + n).c_str()) == 0, 71);
  setenv("PATH", (bin + ":/usr/bin:/bin").c_str(), 1);
  setenv("ZLK_STANDIN_TRANSCRIPT", (std::string(home) + "/transcript").c_str(), 1);
  child_start_kernel(home, true);
  return std::string(home) + "/transcript";
}


const char kOpen[] = "\"<math xmlns='http://www.w3.org/1998/Math/MathML'> \\\n";

void gcd_slot(const char* home) {
  const std::string transcript = start(home, {"maple"});
  const int slot = ocas_startlocal("maple", 1);
  child_check(slot >= 0 && ocas_isrunning(slot), 10);
  t_serie* s1 = new t_serie("s1", child_value("x^2 - 1"), 1, 1);
  t_serie* s2 = new t_serie("s2", child_value("x - 1"), 1, 1);
  child_check(ocas_putserie(slot, s1) && ocas_putserie(slot, s2), 11);
  child_check(ocas_gcd(slot, "s1", "s2"), 12);
  child_check(ocas_getserie(ctx(), slot, s1) && ocas_getserie(ctx(), slot, s2), 13);
  child_check(child_equals(s1->getcoef(), "x + 1") && child_equals(s2->getcoef(), "1"), 14);
  s1->Vdelete();
  s2->Vdelete();
  ocas_stop(slot);
  child_check(!ocas_isrunning(slot), 15);

  // the bytes the program read, in order; the quiet slot gets no settings
  const std::string t = slurp(transcript);
  const std::string start_text = "kernelopts(printbytes=false):\n:\nprint(\"maplesynchro\");\n";
  child_check(t.compare(0, start_text.size(), start_text) == 0, 20);
  const std::string put = std::string("interface(echo=4):\ns1:=") + kOpen;
  const size_t at = t.find(put);
  child_check(at == start_text.size(), 21);
  const size_t end = t.find("</math>\":\ns1:=MathML[Import](s1):\n", at);
  child_check(end != std::string::npos, 22);
  // every line of the markup ends in a backslash: the whole is one string
  for (size_t p = t.find('\n', at + put.size() - 1); p < end; p = t.find('\n', p + 1))
    child_check(t[p - 1] == '\\', 23);
  child_check(t.find("__gcd := gcd(s1,s2,'__s1','__s2'):\n__s1 := simplify(__s1/__s2):\n"
                     "s1:= numer(__s1):\ns2:= denom(__s1):\n"
                     "printf(\"\\\"%s\\\"\\n\",MathML[ExportContent](s1));\n"
                     "printf(\"\\\"%s\\\"\\n\",MathML[ExportContent](s2));\nquit;\n") != std::string::npos,
              24);
  child_check(t.find("errorcursor") == std::string::npos, 25);

  // the rational-fraction gcd takes the same road by itself
  child_run("_modenum = NUMRAT$", 30);
  coef a = child_value("x^2 - 1"), b = child_value("x - 1");
  coef_polgcd_resetsession();
  child_check(coef_polgcd(ctx(), &a, &b) && child_equals(a, "x + 1") && child_equals(b, "1"), 31);
  annulcoef(&a);
  annulcoef(&b);
  exit(0);
}
TEST(OcasDeathTest, QuietMapleSlotReducesThePairInTheProgram) { expect_child_passes(gcd_slot); }

// The replies are matched with either line end, and without one (MuPAD's);
// MuPAD takes Maple's transfer texts.
void replies(const char* home) {
  const std::string transcript = start(home, {"maple", "mupad"});
  setenv("ZLK_STANDIN_MODE", "bare_lf", 1);
  int slot = ocas_startlocal("maple", 0);
  child_check(slot >= 0, 10);
  ocas_stop(slot);
  unsetenv("ZLK_STANDIN_MODE");
  slot = ocas_startlocal("mupad", 0);
  child_check(slot >= 0, 11);
  t_serie* s = new t_serie("q", child_value("3*z^2 + 1/2"), 1, 1);
  child_check(ocas_putserie(slot, s), 12);
  coef zero = coef_zero();
  s->resetandset(ctx(), zero);
  child_check(ocas_getserie(ctx(), slot, s) && child_equals(s->getcoef(), "3*z^2 + 1/2"), 13);
  s->Vdelete();
  ocas_stop(slot);
  const std::string t = slurp(transcript);
  const std::string mupad =
      "setuserinfo(NIL):\nPref::echo(TRUE):Pref::prompt(TRUE):Pref::promptString(\"mupadsynchro\"):\n";
  child_check(t.find(mupad) != std::string::npos, 14);
  child_check(t.find("interface(echo=4):\nq:=") != std::string::npos &&
                  t.find("printf(\"\\\"%s\\\"\\n\",MathML[ExportContent](q));\n") != std::string::npos,
              15);
  exit(0);
}
TEST(OcasDeathTest, RepliesMatchWithAnyLineEnd) { expect_child_passes(replies); }

// The run-time errors a start reports, in order.
bool reported(std::initializer_list<int> numbers, std::function<void()> f) {
  const std::vector<std::string> errors = reported_while(f).texts;
  if (errors.size() != numbers.size()) return false;
  size_t i = 0;
  for (int n : numbers)
    if (!matches_catalogue_format(errors[i++], zlk_getmsgerror(n))) return false;
  return true;
}

void start_failures(const char* home) {
  const std::string transcript = start(home, {"maple", "MathKernel"});
  int slot = 0;
  // a path that cannot be started: no other Maple program is tried
  child_check(zlk_maple_setpath("/nonexistent/zelk-maple"), 10);
  child_check(reported({106}, [&] { slot = ocas_startlocal("maple", 0); }) && slot == -1, 11);
  const std::string plain = std::string(home) + "/plain";
  std::ofstream(plain) << "not a program\n";
  child_check(zlk_maple_setpath(plain.c_str()), 12);
  child_check(reported({106}, [&] { slot = ocas_startlocal("maple", 0); }) && slot == -1, 13);
  child_check(slurp(transcript).empty(), 14);
  // quiet: nothing is reported
  child_check(reported({}, [&] { slot = ocas_startlocal("maple", 1); }) && slot == -1, 15);
  child_check(zlk_maple_setpath(nullptr), 16);
  child_check(reported({105}, [&] { slot = ocas_startlocal("reduce", 0); }) && slot == -1, 17);
  // no program of the list on the path
  setenv("PATH", "/usr/bin:/bin", 1);
  child_check(reported({106}, [&] { slot = ocas_startlocal("mupad", 0); }) && slot == -1, 18);

  // the last program tried ends before its reply: 394 then 106, and from then
  // on the kind is not available
  const std::string standin = ZELK_BUILD_DIR "/tests/ocas_standin.py";
  child_check(zlk_maple_setpath(standin.c_str()), 20);
  setenv("ZLK_STANDIN_MODE", "exit_at_start", 1);
  child_check(reported({394, 106}, [&] { slot = ocas_startlocal("maple", 0); }) && slot == -1, 21);
  unsetenv("ZLK_STANDIN_MODE");
  child_check(reported({394}, [&] { slot = ocas_startlocal("maple", 0); }) && slot == -1, 22);
  child_check(zlk_maple_setpath(nullptr), 23);
  exit(0);
}
TEST(OcasDeathTest, FailedStartsAreReported) { expect_child_passes(start_failures); }

}  // namespace
