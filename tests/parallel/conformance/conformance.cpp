// The runner of the rows (a console with the work each statement posted
// printed after it) and the test that starts it twice and compares the runs.
#include "parallel/conformance/conformance.h"
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include "clock_wait.h"
#include "kernel_stack.h"
#include "language/interp/parse_entry.h"
#include "parallel/velta.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "startup/zlk_startup.h"
#include "test_folders.h"

namespace {

// ---------------------------------------------------------------- the runner

struct t_runargs {
  bool one;           // _cpu = 1 before the rows, else every worker
  const char* only;   // a row's name, or null for all
};

// Each phase becomes one frame in the log: \x1e, "row phase" and a newline, then whatever the
// statement printed, then \x1f with the posted count and the error flag. conformance_parse reads
// this layout back, so the two must change together.
void runphase(const char* row, const char* phase, const char* text) {
  printf("\x1e%s %s\n", row, phase);
  fflush(stdout);
  VELTA_resetpostedtasks();
  if (text && *text) zelk(text);
  // Both streams are emptied before the closing mark is written. Otherwise buffered output of the
  // statement could land after \x1f, outside its own frame.
  fflush(stdout);
  fflush(stderr);
  printf("\x1f%ld %d\n", VELTA_postedtasks(), zlk_errorflag());
  fflush(stdout);
  // Cleared after it is printed, so that an error is charged to its own phase and not to the next
  // one.
  zlk_seterrorflag(0);
}

void* runrows(void* p) {
  const t_runargs* a = static_cast<const t_runargs*>(p);
  zlk_findzelkdir(nullptr);
  inizelk();
  // helpers for every split from its start: the grain's own choice follows
  // the time it sees the work take, which the machine's load changes, and
  // the run with every processor must post wherever its work may be shared
  VELTA_setgrain(0);
  // every worker as a user asks for them: the start's count is the
  // processors the process is allowed, one on a pinned run
  const std::string cpu = "_cpu = " + std::to_string(a->one ? 1 : VELTA_getmaxavailablecpu()) + "$";
  // The row name "-" gives the keys "- cpu" and "- processors", which the test looks up apart from
  // the rows.
  runphase("-", "cpu", cpu.c_str());
  // The literal is cut after \x1f because a hex escape takes in every hex digit that follows, and
  // the zeros would become part of it. The two zeros stand for the posted count and error flag
  // that runphase would have written.
  printf("\x1e- processors\n%d\n\x1f" "0 0\n", zlk_get_gcpu());
  for (const t_row& r : g_conformance_rows) {
    if (a->only && strcmp(a->only, r.name) != 0) continue;
    runphase(r.name, "reset", g_conformance_reset);
    runphase(r.name, "setup", r.setup);
    runphase(r.name, "work", r.work);
    runphase(r.name, "show", r.show);
  }
  fflush(stdout);
  return nullptr;
}

// ---------------------------------------------------------------- the driver

std::string slurp(const std::string& path) {
  // A file that cannot be opened gives an empty string, which parses to a log without phases.
  std::ifstream f(path);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Runs this program as the runner in a fresh home and working folder, with
// the fixed environment of the script tests; its merged output in log.
bool spawnrunner(const char* cpu, const char* only, const std::string& dir, pid_t& pid) {
  // Returns as soon as the child is forked, and false only when fork fails. Later failures show in
  // the child's exit status: 120 for the folder, 121 for the log, 122 for the input, 123 for the
  // exec. The caller has to wait for pid.
  const std::string log = dir + "/log";
  pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(120);
    const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Both descriptors share one open file and so one offset, which keeps output and error
    // messages in the order they were written instead of overwriting each other.
    if (fd < 0 || dup2(fd, 1) < 0 || dup2(fd, 2) < 0) _exit(121);
    const int in = open("/dev/null", O_RDONLY);
    if (in < 0 || dup2(in, 0) < 0) _exit(122);
    std::vector<std::string> env = {"LANG=en", "HOME=" + dir, "ZELKDIR=" + test_build_dir()};
    for (const char* keep : {"PATH", "ASAN_OPTIONS", "UBSAN_OPTIONS", "TSAN_OPTIONS"})
      if (const char* v = getenv(keep)) env.push_back(std::string(keep) + "=" + v);
    std::vector<char*> envp;
    // These pointers lead into the strings of env, so env must not grow or change between here and
    // execve.
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<const char*> argv = {"parallel_conformance", "--rows", cpu};
    if (only) argv.push_back(only);
    argv.push_back(nullptr);
    // The link names the running program whatever the working folder is, so the chdir above does
    // not matter. execve comes back only on failure, and _exit then leaves without flushing the
    // stdio buffers copied from the parent.
    execve("/proc/self/exe", const_cast<char**>(argv.data()), envp.data());
    _exit(123);
  }
  return true;
}

// Seconds both runs may take (the test's limit is 900).
constexpr double k_runsbound = 780;

const char* kindname(t_agree k) {
  switch (k) {
    case t_agree::exact: return "exact";
    case t_agree::ordered: return "ordered";
    case t_agree::rounding: return "within rounding";
    case t_agree::inclusion: return "within inclusion radii";
  }
  return "?";
}

// Each family with every processor and with one: no error, work posted by the
// first run and none by the second, and outputs that agree.
TEST(ParallelConformance, EveryRowAgreesWithItsOneProcessorRun) {
  const char* only = getenv("ZELK_CONFORMANCE_ROW");
  std::string dirs[2];
  pid_t pids[2];
  // Index 0 is the run with every processor and index 1 the run with one, here and in runs, pids
  // and dirs. main compares the word with "1" only, so any other text means every processor.
  const char* cpus[2] = {"every", "1"};
  const auto t0 = std::chrono::steady_clock::now();
  // Both children are started before either is waited for, so they run side by side and share the
  // time counted from t0.
  for (int k = 0; k < 2; ++k) {
    // mkdtemp writes the folder's name over the X's, so the template has to be a writable array,
    // made afresh on each pass.
    char tmpl[] = "/tmp/zelk_conform.XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dirs[k] = tmpl;
    ASSERT_TRUE(spawnrunner(cpus[k], only, dirs[k], pids[k]));
  }
  t_runlog runs[2];
  for (int k = 0; k < 2; ++k) {
    int status = 0;
    // both runs within a bound well inside the test's own time limit
    const double left = k_runsbound - std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // The second wait gets what the first left: after 700 s, 80 s remain. The floor of one second
    // still lets a child that has already finished be collected when the first wait used up the
    // whole bound.
    const bool ended = wait_child_by_clock(pids[k], &status, std::max(left, 1.0));
    const std::string log = slurp(dirs[k] + "/log");
    EXPECT_TRUE(ended) << "the run with _cpu " << cpus[k] << " had not ended after " << k_runsbound << " s:\n" << log;
    EXPECT_TRUE(!ended || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
        << "the run with _cpu " << cpus[k] << " ended with status " << status << ":\n" << log;
    runs[k] = conformance_parse(log);
    std::string rm = "rm -rf '" + dirs[k] + "'";
    if (system(rm.c_str()) != 0) ADD_FAILURE() << "could not remove " << dirs[k];
  }
  const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  printf("both runs took %.1f s\n", secs);
  for (int k = 0; k < 2; ++k) ASSERT_EQ(runs[k]["- cpu"].error, 0) << cpus[k] << ": " << runs[k]["- cpu"].text;
  // The count is the one the runner printed after its _cpu statement. With fewer than two, the
  // demand below that each row posts work could not be met.
  const int processors = atoi(runs[0]["- processors"].text.c_str());
  if (processors < 2) GTEST_SKIP() << "one processor online: the scheduler has a single worker";
  int rows = 0;
  for (const t_row& r : g_conformance_rows) {
    if (only && strcmp(only, r.name) != 0) continue;
    // Counted so that a ZELK_CONFORMANCE_ROW matching no row fails at the end instead of passing
    // with nothing compared.
    ++rows;
    for (int k = 0; k < 2; ++k) {
      for (const char* ph : {"reset", "setup", "work", "show"}) {
        const std::string key = std::string(r.name) + " " + ph;
        auto it = runs[k].find(key);
        // Fatal, unlike the checks after it, because they read through the iterator. A phase is
        // absent when the runner stopped before closing its frame.
        ASSERT_NE(it, runs[k].end()) << key << " did not run with _cpu " << cpus[k];
        EXPECT_EQ(it->second.error, 0) << key << " failed with _cpu " << cpus[k] << ":\n" << it->second.text;
        if (k == 1) EXPECT_EQ(it->second.posted, 0) << key << " posted work with _cpu = 1";
      }
    }
    const t_phase& par = runs[0][std::string(r.name) + " work"];
    EXPECT_GT(par.posted, 0) << r.name << ": the run with every processor posted nothing";
    for (const char* ph : {"work", "show"}) {
      const std::string key = std::string(r.name) + " " + ph;
      // The run with one processor is the reference a, and the parallel run is b.
      const std::string& a = runs[1][key].text;
      const std::string& b = runs[0][key].text;
      std::string why;
      EXPECT_TRUE(conformance_agree(r.agree, a, b, why))
          << key << " (" << kindname(r.agree) << "): " << why << "\n_cpu = 1:\n" << a << "every processor:\n" << b;
    }
    printf("%-28s %-24s posted %ld\n", r.name, kindname(r.agree), par.posted);
  }
  EXPECT_GT(rows, 0) << "no row named " << (only ? only : "");
}

// ---------------------------------------------------------------- the comparisons

TEST(ParallelConformanceCompare, KindsTellAgreementFromDifference) {
  // The near misses fix the limits. 0.3333333333 is about 3.3e-11 from the full value, while 1e-12
  // of it allows only 3.3e-13. In the third inclusion case the centres lie about 3e-15 apart and
  // the radii add up to 2e-15.
  const struct {
    t_agree kind;
    const char* a;
    const char* b;
    bool agree;
  } cases[] = {
      {t_agree::exact, "11732745024\n", "11732745024\n", true},
      {t_agree::exact, "11732745024\n", "11732745025\n", false},
      {t_agree::ordered, "0.1000000000000000\n", "0.1000000000000001\n", false},
      {t_agree::rounding, "s = 1.000000000000000E+20*x\n", "s = 1.000000000000001E+20*x\n", true},
      {t_agree::rounding, "0.3333333333333333\n", "0.3333333333333331\n", true},
      {t_agree::rounding, "0.3333333333333333\n", "0.3333333333\n", false},
      {t_agree::rounding, "1.5*x + 2\n", "1.5*y + 2\n", false},
      {t_agree::rounding, "1 2 3\n", "1 2\n", false},
      // discs (1, 0; 0.1) and (1.15, 0; 0.1) meet; (1.3, 0; 0.1) meets neither
      {t_agree::inclusion, "1 0 0.1\n-1 0 0.1\n", "-1 0 0.1\n1.15 0 0.1\n", true},
      {t_agree::inclusion, "1 0 0.1\n-1 0 0.1\n", "-1 0 0.1\n1.3 0 0.1\n", false},
      {t_agree::inclusion, "0 1 1e-15\n0 -1 1e-15\n", "0 -1 1e-15\n0 1.000000000000003 1e-15\n", false},
      {t_agree::inclusion, "1 0 0.1\n", "1 0 0.1\n1 0 0.1\n", false},
  };
  for (const auto& c : cases) {
    std::string why;
    EXPECT_EQ(conformance_agree(c.kind, c.a, c.b, why), c.agree) << kindname(c.kind) << ": " << c.a << " / " << c.b;
  }
}

TEST(ParallelConformanceCompare, LogSplitsIntoPhases) {
  // The text before the first \x1e belongs to no phase and is dropped; the show phase has nothing
  // between its marks and gives an empty text.
  const t_runlog log = conformance_parse("banner\n\x1erow1 work\nt = 1\n\x1f" "12 0\n\x1erow1 show\n\x1f" "0 1\n");
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log.at("row1 work").text, "t = 1\n");
  EXPECT_EQ(log.at("row1 work").posted, 12);
  EXPECT_EQ(log.at("row1 show").text, "");
  EXPECT_EQ(log.at("row1 show").error, 1);
}

}  // namespace

// Reading stops at the first incomplete frame and keeps those before it, so a run that died in the
// middle of a phase still yields its earlier phases. If a key comes twice, the later frame
// replaces the earlier.
t_runlog conformance_parse(const std::string& log) {
  t_runlog out;
  size_t at = 0;
  while ((at = log.find('\x1e', at)) != std::string::npos) {
    const size_t eol = log.find('\n', at);
    const size_t end = log.find('\x1f', at);
    // A closing mark ahead of the newline means the header itself was cut short, so no name can be
    // taken from it.
    if (eol == std::string::npos || end == std::string::npos || end < eol) break;
    t_phase p;
    p.text = log.substr(eol + 1, end - eol - 1);
    if (sscanf(log.c_str() + end + 1, "%ld %d", &p.posted, &p.error) != 2) break;
    out[log.substr(at + 1, eol - at - 1)] = p;
    at = end;
  }
  return out;
}

namespace {

// The text cut into numbers and the words between them.
struct t_token {
  bool number;
  double value;
  std::string text;
};
// A sign stays with the words, not the number: "-1.5*x + 2" gives "-", 1.5, "*x", "+", 2. A
// changed sign is therefore a difference of text, which no rounding excuses. An exponent such as
// E+20 is taken in by strtod as part of the number.
std::vector<t_token> tokens(const std::string& s) {
  std::vector<t_token> out;
  const char* p = s.c_str();
  while (*p) {
    if (isspace((unsigned char)*p)) {
      ++p;
      continue;
    }
    if (isdigit((unsigned char)*p) || (*p == '.' && isdigit((unsigned char)p[1]))) {
      char* e = nullptr;
      const double v = strtod(p, &e);
      out.push_back({true, v, std::string(p, (const char*)e)});
      p = e;
      continue;
    }
    const char* q = p;
    // A word ends exactly where the test above would start a number. Its first character has
    // already failed that test and is no space, so each pass moves forward by at least one
    // character.
    while (*q && !isspace((unsigned char)*q) && !isdigit((unsigned char)*q) && !(*q == '.' && isdigit((unsigned char)q[1])))
      ++q;
    out.push_back({false, 0, std::string(p, q)});
    p = q;
  }
  return out;
}

// Within rounding: a relative difference of 1e-12 (sums of many like-signed terms).
bool close(double a, double b) {
  // Also settles two equal infinities, whose difference is not a number and would fail the test
  // below.
  if (a == b) return true;
  // The bound scales with the larger value and has no absolute part, so zero agrees only with
  // zero.
  return std::fabs(a - b) <= 1e-12 * std::max(std::fabs(a), std::fabs(b));
}

// The roots may be printed in a different order in the two runs, so discs are matched by position
// in the plane and not by line.
bool agreeinclusion(const std::string& a, const std::string& b, std::string& why) {
  struct t_disc {
    double re, im, r;
  };
  auto discs = [](const std::string& s, std::vector<t_disc>& out) {
    std::istringstream in(s);
    std::string line;
    while (std::getline(in, line)) {
      if (line.find_first_not_of(" ") == std::string::npos) continue;
      t_disc d;
      // Blank lines are passed over, but any other line without three leading numbers makes the
      // whole comparison fail.
      if (sscanf(line.c_str(), "%lf %lf %lf", &d.re, &d.im, &d.r) != 3) return false;
      out.push_back(d);
    }
    return true;
  };
  std::vector<t_disc> da, db;
  if (!discs(a, da) || !discs(b, db)) {
    why = "a line is not \"re im radius\"";
    return false;
  }
  // With equal counts and each disc of b used at most once, a match for every disc of a leaves
  // none of b over.
  if (da.size() != db.size()) {
    why = "not as many roots";
    return false;
  }
  // each root of one run is paired with a root of the other whose disc meets its own
  std::vector<bool> used(db.size(), false);
  for (const t_disc& x : da) {
    bool found = false;
    for (size_t j = 0; j < db.size() && !found; ++j) {
      if (used[j]) continue;
      // Discs that just touch count as meeting. Centres 1 and 1.15 with radii 0.1 match, since
      // 0.15 is below 0.2; 1 and 1.3 do not.
      if (std::hypot(x.re - db[j].re, x.im - db[j].im) <= x.r + db[j].r) used[j] = found = true;
    }
    if (!found) {
      char buf[128];
      snprintf(buf, sizeof buf, "the root %.17g%+.17gi (radius %.3g) has no match", x.re, x.im, x.r);
      why = buf;
      return false;
    }
  }
  return true;
}

}  // namespace

// why is written only when the answer is false. exact and ordered are compared alike, character by
// character; they differ in what the row declares about its data.
bool conformance_agree(t_agree kind, const std::string& a, const std::string& b, std::string& why) {
  switch (kind) {
    case t_agree::exact:
    case t_agree::ordered:
      if (a == b) return true;
      why = "the texts differ";
      return false;
    case t_agree::rounding: {
      const std::vector<t_token> ta = tokens(a), tb = tokens(b);
      if (ta.size() != tb.size()) {
        why = "not as many words and numbers";
        return false;
      }
      for (size_t i = 0; i < ta.size(); ++i) {
        // Two numbers are compared by value and two words by text; a number against a word is a
        // difference.
        const bool same = ta[i].number && tb[i].number ? close(ta[i].value, tb[i].value)
                                                       : !ta[i].number && !tb[i].number && ta[i].text == tb[i].text;
        if (!same) {
          why = "\"" + ta[i].text + "\" against \"" + tb[i].text + "\"";
          return false;
        }
      }
      return true;
    }
    case t_agree::inclusion:
      return agreeinclusion(a, b, why);
  }
  return false;
}

int main(int argc, char** argv) {
  // The same program is both test and runner, and the runner's arguments are taken before
  // GoogleTest sees them. The runner returns 0 even when a row's statement failed: such errors
  // reach the test through the log, and a nonzero status means the process itself broke down.
  if (argc >= 3 && strcmp(argv[1], "--rows") == 0) {
    t_runargs a{strcmp(argv[2], "1") == 0, argc >= 4 ? argv[3] : nullptr};
    zlk_run_on_kernel_stack(runrows, &a);
    return 0;
  }
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
