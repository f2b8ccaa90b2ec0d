// The session table against the stand-in program of the tests (it speaks the
// programs' pipe dialogue and keeps every byte it reads): the quiet Maple slot
// of the rational-fraction gcd, the exact texts sent, and the starts that fail.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>
#include "coef/bool_struct.h"
#include "coef/coefutil.h"
#include "language/interp/arbreid.h"
#include "programs/ocas.h"
#include "programs/plot_programs.h"
#include "runtime/standin.h"
#include "series/fractions/fractions.h"
#include "series/values/values.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"
#include "startup/child_values.h"
#include "test_folders.h"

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
  const std::string standin = test_build_dir() + "/tests/ocas_standin.py";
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
  const std::string standin = test_build_dir() + "/tests/ocas_standin.py";
  child_check(zlk_maple_setpath(standin.c_str()), 20);
  setenv("ZLK_STANDIN_MODE", "exit_at_start", 1);
  child_check(reported({394, 106}, [&] { slot = ocas_startlocal("maple", 0); }) && slot == -1, 21);
  unsetenv("ZLK_STANDIN_MODE");
  child_check(reported({394}, [&] { slot = ocas_startlocal("maple", 0); }) && slot == -1, 22);
  child_check(zlk_maple_setpath(nullptr), 23);
  exit(0);
}
TEST(OcasDeathTest, FailedStartsAreReported) { expect_child_passes(start_failures); }

// The gcd road reads the program's reply only as a polynomial in the fresh
// variables it sent, and keeps it only as an equal fraction: any other reply
// leaves the pair as it was and reports nothing, and the session stays in
// step for the next request.
std::string mm(const std::string& body) { return "<math xmlns='http://www.w3.org/1998/Math/MathML'>" + body + "</math>"; }
std::string ap(const std::string& op, const std::string& a, const std::string& b = "") {
  return "<apply><" + op + "/>" + a + b + "</apply>";
}

void gcd_replies(const char* home) {
  start(home, {"maple"});
  const std::string file = std::string(home) + "/gcd";
  setenv("ZLK_STANDIN_GCDFILE", file.c_str(), 1);
  child_run("_modenum = NUMRAT$", 10);
  const std::string v = "<ci>polgcd1</ci>", one = "<cn>1</cn>", v1 = ap("plus", v, one);
  struct {
    const char *a, *b;
    std::string ra, rb;
    const char *ea, *eb;
  } const rows[] = {
      {"x^2 - 1", "x - 1", mm(v1), mm(one), "x + 1", "1"},
      // not the same fraction
      {"x^2 - 1", "x - 1", mm(ap("plus", v, "<cn>2</cn>")), mm(one), "x^2 - 1", "x - 1"},
      // not a polynomial, or not in the names sent
      {"x^2 - 1", "x - 1", mm(ap("sin", v)), mm(one), "x^2 - 1", "x - 1"},
      {"x^2 - 1", "x - 1", mm(ap("plus", "<ci>x</ci>", one)), mm(one), "x^2 - 1", "x - 1"},
      {"x^2 - 1", "x - 1", mm(ap("divide", v1, v)), mm(one), "x^2 - 1", "x - 1"},
      {"x^2 - 1", "x - 1", mm(ap("divide", v1, "<cn>0</cn>")), mm(one), "x^2 - 1", "x - 1"},
      {"x^2 - 1", "x - 1", mm(ap("power", v, "<cn>100000</cn>")), mm(one), "x^2 - 1", "x - 1"},
      {"x^2 - 1", "x - 1", mm(ap("power", v1, "<cn>-1</cn>")), mm(one), "x^2 - 1", "x - 1"},
      // markup the import has no conversion for, an error of the program, markup
      // that does not parse
      {"x^2 - 1", "x - 1", mm(ap("plus", v, "<bogus/>")), mm(one), "x^2 - 1", "x - 1"},
      {"x^2 - 1", "x - 1", mm("<merror><mtext>no</mtext></merror>"), mm(one), "x^2 - 1", "x - 1"},
      {"x^2 - 1", "x - 1", mm("<apply><plus/>"), mm(one), "x^2 - 1", "x - 1"},
      // quotients by numbers, rationals, powers, several variables, signs (as the
      // program leaves them)
      {"2*x^2 - 2", "4*x - 4", mm(ap("divide", v1, "<cn>2</cn>")), mm(one), "(x + 1)/2", "1"},
      {"x^2 - 1", "3*x - 3", mm(ap("times", "<cn type=\"rational\">1<sep/>3</cn>", v1)), mm(one), "(x + 1)/3", "1"},
      {"x^3 - x^2", "x - 1", mm(ap("power", v, "<cn>2</cn>")), mm(one), "x^2", "1"},
      {"x*y + y", "x*z + z", mm("<ci>polgcd2</ci>"), mm("<ci>polgcd3</ci>"), "y", "z"},
      {"x^2 - 1", "x - 1", mm(ap("minus", ap("minus", v), one)), mm(ap("minus", one)), "-x - 1", "-1"},
  };
  int code = 20;
  for (const auto& r : rows) {
    std::ofstream(file) << r.ra << "\n" << r.rb << "\n";
    coef a = child_value(r.a), b = child_value(r.b);
    child_check(reported({}, [&] { coef_polgcd(ctx(), &a, &b); }), code++);
    child_check(child_equals(a, r.ea) && child_equals(b, r.eb), code++);
    annulcoef(&a);
    annulcoef(&b);
  }
  exit(0);
}
TEST(OcasDeathTest, GcdRoadKeepsOnlyPolynomialEqualReplies) { expect_child_passes(gcd_replies); }

// Two threads reducing at once: only the holder of the re-entry flag talks to
// the program, so whole exchanges follow one another on its pipe, and the
// other request leaves its pair as it was.
void gcd_threads(const char* home) {
  const std::string transcript = start(home, {"maple"});
  child_run("_modenum = NUMRAT$", 10);
  coef_polgcd_resetsession();
  const coef a0 = child_value("x^2 - 1"), b0 = child_value("x - 1");
  const coef ra = child_value("x + 1"), rb = child_value("1");
  // one exchange alone: the text every reduction sends
  coef a = copycoef(a0), b = copycoef(b0);
  coef_polgcd(ctx(), &a, &b);
  child_check(egal_t_coef(a, ra) && egal_t_coef(b, rb), 11);
  annulcoef(&a);
  annulcoef(&b);
  const std::string before = slurp(transcript);
  const size_t at = before.find("interface(echo=4):\ns1:=");
  child_check(at != std::string::npos, 12);
  const std::string exchange = before.substr(at);
  t_cctx* parent = ctx();
  std::atomic<int> reduced{0}, left{0}, wrong{0};
  auto work = [&] {
    t_cctx::setLocalCctx(parent);
    t_cctx local;
    local.pushandcopyLocalCctx(parent);
    for (int i = 0; i < 40; ++i) {
      coef x = copycoef(a0), y = copycoef(b0);
      coef_polgcd(&local, &x, &y);
      if (egal_t_coef(x, ra) && egal_t_coef(y, rb))
        ++reduced;
      else if (egal_t_coef(x, a0) && egal_t_coef(y, b0))
        ++left;
      else
        ++wrong;
      annulcoef(&x);
      annulcoef(&y);
    }
    local.popLocalCctx();
  };
  std::thread t1(work), t2(work);
  t1.join();
  t2.join();
  child_check(wrong == 0 && reduced > 0 && reduced + left == 80, 13);
  // the transcript after that: one whole exchange per reduction, nothing between
  std::string after = slurp(transcript).substr(before.size());
  std::string expected;
  for (int i = 0; i < reduced; ++i) expected += exchange;
  child_check(after == expected, 14);
  exit(0);
}
TEST(OcasDeathTest, ConcurrentGcdRequestsNeverShareThePipe) { expect_child_passes(gcd_threads); }

}  // namespace
