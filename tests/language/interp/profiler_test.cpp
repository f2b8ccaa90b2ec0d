// The script profiler and coverage reports: the pages they write, their line
// counts, and the two recorders working at once and from several threads.
#include <unistd.h>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>
#include "language/frontend/tree_stmt.h"
#include "language/frontend/treesharedcode.h"
#include "language/interp/gcov.h"
#include "language/interp/macro.h"
#include "language/interp/parse_entry.h"
#include "language/interp/profiler.h"
#include "language/interp/tree_stmt_int.h"
#include "language/interp_testing.h"
#include "runtime/system/system.h"
#include "../../parallel/sched_fixture.h"
#include <algorithm>
#include <mutex>
#include <set>
#include "../../runtime/standin.h"
#include "treeabs_kinds.h"

namespace {

std::string slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

int count(const std::string& text, const std::string& piece, size_t from = 0, size_t to = std::string::npos) {
  int n = 0;
  for (size_t at = text.find(piece, from); at != std::string::npos && at < to; at = text.find(piece, at + 1)) ++n;
  return n;
}

// A temporary file name, removed with the object.
struct t_tmpname {
  std::string path;
  explicit t_tmpname(const char* suffix = "") {
    char name[] = "/tmp/zelk_profXXXXXX";
    const int fd = mkstemp(name);
    close(fd);
    unlink(name);
    path = std::string(name) + suffix;
  }
  ~t_tmpname() { unlink(path.c_str()); }
  void write(const std::string& text) const { std::ofstream(path) << text; }
};

class Profiler : public InterpWorld {
 protected:
  void SetUp() override {
    InterpWorld::SetUp();
    tree_stmt_init();
    tree_stmt_int_init();  // statement objects: the marked loops
  }
  void TearDown() override {
    zlk_set_funchookint(nullptr, nullptr, nullptr);
    zlk_set_funchooknodeint(nullptr, nullptr);
    macro_efface_tout(&ctx);
    InterpWorld::TearDown();
  }
  // Profiles the file and returns the page.
  std::string profile(const t_tmpname& script, const char* name) {
    t_tmpname page(".html");
    t_vectorprofiler* p = profiler_start();
    capture_stdout([&] { zlk_include(&ctx, script.path.c_str(), false); });
    EXPECT_EQ(zlk_errorflag(), 0);
    profiler_end(p, name, page.path.c_str(), 0);
    EXPECT_EQ(s_absruninfo.before, nullptr);
    EXPECT_EQ(s_absruninfo.stmtdata, nullptr);
    return slurp(page.path);
  }
};

// The ranking lists one row fewer than the text has lines, 19 at most; the
// source table one row per line.
TEST_F(Profiler, PageOfAScriptFile) {
  struct {
    std::string text;
    int ranked, lines;
  } const cases[] = {
      {"a = 1;\nb = 2;\nc = a  +  b;\nd = 4;\ne = 5;", 4, 5},
      {"a = 1;\nb = 2;\nc = a  +  b;\nd = 4;\ne = 5;\n", 5, 5},
      {std::string("c = 1  +  1;\n") + [] {
         std::string s;
         for (int k = 0; k < 99; ++k) s += "x = " + std::to_string(k) + ";\n";
         return s;
       }(),
       19, 100},
  };
  for (const auto& c : cases) {
    t_tmpname script(".t");
    script.write(c.text);
    const std::string page = profile(script, "five");
    EXPECT_EQ(page.rfind("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\"", 0), 0u);
    EXPECT_EQ(count(page, "<title>Profiling five</title>"), 1);
    EXPECT_EQ(count(page, "<section id="), 1);
    const std::string label = script.path.substr(script.path.rfind('/') + 1);
    EXPECT_EQ(count(page, "<section id=\"section0\"><input type=\"radio\" name=\"sections\" id=\"option0\" checked><label "
                          "for=\"option0\">" + label + "</label>"),
              1);
    const size_t ranking = page.find("(sorted by decreasing order)");
    const size_t details = page.find("<caption>Source code details</caption>");
    ASSERT_NE(ranking, std::string::npos);
    ASSERT_NE(details, std::string::npos);
    EXPECT_EQ(count(page, "<tr>\n", ranking, details), c.ranked) << c.text;
    EXPECT_EQ(count(page, "<tr class=\"tr", details), c.lines) << c.text;
    EXPECT_NE(page.find("c&nbsp;=&nbsp;"), std::string::npos);
    EXPECT_NE(page.find("tr.tr151 { color : white ; background-color: #FF6868 ; }"), std::string::npos);
    EXPECT_EQ(page.substr(page.size() - 23), "</div>\n</body>\n</html>\n");
  }
}

// A file included twice is one section; a pending error writes no page.
TEST_F(Profiler, RepeatedFileAndPendingError) {
  t_tmpname script(".t"), page(".html");
  script.write("a = 1;\n");
  t_vectorprofiler* p = profiler_start();
  capture_stdout([&] {
    zlk_include(&ctx, script.path.c_str(), false);
    zlk_include(&ctx, script.path.c_str(), false);
  });
  ASSERT_EQ(p->profilers().size(), 1u);
  profiler_end(p, "twice", page.path.c_str(), 0);
  EXPECT_EQ(count(slurp(page.path), "<section id="), 1);

  t_tmpname none(".html");
  p = profiler_start();
  capture_stdout([&] { zlk_include(&ctx, script.path.c_str(), false); });
  zlk_seterrorflag(1);
  profiler_end(p, "error", none.path.c_str(), 0);
  zlk_seterrorflag(0);
  EXPECT_NE(access(none.path.c_str(), F_OK), 0);
  EXPECT_EQ(s_absruninfo.after, nullptr);
}

// The rows of a section from known times: shading by user share, empty rows
// for idle lines, escaped source text.
TEST_F(Profiler, SectionRows) {
  char text[] = "x < 1 & y\nidle\nhalf\n";
  treesharedcode* code = treesharedcode_new(nullptr, text, (int)strlen(text), 0);
  t_profiler p;
  p.init(code);
  treesharedcode_detach(code);  // the profile holds its own reference
  ASSERT_EQ(p.lines().size(), 4u);
  p.total() = {{4, 0}, {4, 0}, {4, 0}};
  p.lines()[0] = {{1, 0}, {1, 0}, {1, 0}};
  p.lines()[2] = {{2, 0}, {0, 2000000}, {1, 0}};  // microseconds beyond a second still count
  char* buf = nullptr;
  size_t len = 0;
  FILE* f = open_memstream(&buf, &len);
  p.generate_html(1, f);
  fclose(f);
  const std::string s(buf, len);
  free(buf);
  EXPECT_NE(s.find("id=\"option1\" ><label"), std::string::npos) << s;
  EXPECT_NE(s.find("<tr class=\"tr63\"><td align=\"right\">001 : </td><td align=\"right\">25.00%</td> <td "
                   "align=\"right\">25.00%</td> <td align=\"right\">25.00%</td>"),
            std::string::npos)
      << s;
  EXPECT_NE(s.find("<tr class=\"tr127\"><td align=\"right\">003 : </td><td align=\"right\">50.00%</td> <td "
                   "align=\"right\">50.00%</td>"),
            std::string::npos)
      << s;
  EXPECT_NE(s.find("<tr class=\"tr0\"> <td>002 : </td> <td></td>"), std::string::npos) << s;
  EXPECT_NE(s.find("<a name=\"1_0\">x&nbsp;&lt;&nbsp;1&nbsp;&amp;&nbsp;y</a>"), std::string::npos) << s;
  // The ranking: largest real share first, linked to the source rows.
  const size_t first = s.find("<a href=\"#1_2\">half</a>"), second = s.find("<a href=\"#1_0\">");
  EXPECT_NE(first, std::string::npos);
  EXPECT_LT(first, second);
  EXPECT_NE(s.find("<td>real</td><td>    4</td>"), std::string::npos) << s;
}

// Workers of a parallel loop run statements of a profiled text at once: each
// thread's stops close its own starts, and no time is lost or negative.
TEST_F(Profiler, StatementsFromSeveralThreads) {
  char text[] = "outer\ninner\n", name[] = "par.t";
  treesharedcode* code = treesharedcode_new(name, text, (int)strlen(text), 0);
  elt_runpile pile{};
  pile.code = code;
  pile.kind = erunpile_file;
  t_vectorprofiler v;
  t_tree_loc outer{}, inner{};
  outer.tl_first_line = 0;
  inner.tl_first_line = 1;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int k = 0; k < 300; ++k) {
        v.start_record_cmd(&pile, &outer);
        v.start_record_cmd(&pile, &inner);
        volatile double x = 0;
        for (int j = 0; j < 2000; ++j) x = x + j;
        v.stop_record_cmd(&pile, &inner);
        v.stop_record_cmd(&pile, &outer);
      }
    });
  for (auto& t : threads) t.join();
  ASSERT_EQ(v.profilers().size(), 1u);
  const auto& lines = v.profilers()[0]->lines();
  const auto secs = [](const t_zlk_timeval& t) { return t.sec + t.usec * 1e-6; };
  EXPECT_GT(secs(lines[1].m_real), 0);
  EXPECT_GE(secs(lines[0].m_real), secs(lines[1].m_real));
  treesharedcode_detach(code);
}

class Coverage : public Profiler {
 protected:
  // Ten lines from the first statement of the body to its last; the branch
  // never runs.
  const char* const m_source =
      "macro f[n] {\n"
      "  s = 0;\n"
      "  if (n == 1) then {\n"
      "    s = 1;\n"
      "  };\n"
      "\n"
      "  t = 2;\n"
      "  u = 3;\n"
      "  v = 4;\n"
      "  w = 5;\n"
      "  z = 6;\n"
      "};";
  void SetUp() override {
    Profiler::SetUp();
    capture_stdout([&] { zelk(m_source); });
    ASSERT_EQ(zlk_errorflag(), 0);
    ASSERT_NE(macro_find(&ctx, "f"), nullptr);
  }
  void run_f() {
    capture_stdout([] { zelk("%f[0];"); });
    ASSERT_EQ(zlk_errorflag(), 0);
  }
};

TEST_F(Coverage, PageOfAProcedure) {
  t_gcov g;
  g.add(macro_find(&ctx, "f"));
  g.add(macro_find(&ctx, "f"));  // the same text: one entry
  ASSERT_EQ(g.size(), 1u);
  g.start();
  run_f();
  g.stop();
  EXPECT_EQ(s_absruninfo.node, nullptr);
  EXPECT_EQ(g[0].m_nblines, 10);
  EXPECT_EQ(g[0].m_nbcovered, 9);
  // The branch's statement keeps its marks at 0; the blank line counts as covered.
  const std::string src = m_source;
  const size_t branch = src.find("s = 1;");
  EXPECT_EQ((*g[0].m_marks)[branch], 0);
  EXPECT_EQ((*g[0].m_marks)[src.find("t = 2")], 1);
  EXPECT_EQ((*g[0].m_marks)[src.find("if")], 1);
  t_tmpname page(".html");
  g.generate_html(page.path.c_str());
  const std::string s = slurp(page.path);
  EXPECT_NE(s.find("<title>Coverage " + page.path + "</title>"), std::string::npos);
  EXPECT_NE(s.find("<h1>coverage '" + page.path + "' using ZELK " + g_VERSION + "</h1>"), std::string::npos);
  EXPECT_NE(s.find("<tr><td><a href=\"#f\">f</a></td><td class=\"tdHi\" align=\"right\">  90.0&nbsp;%</td><td "
                   "class=\"tdHi\" align=\"right\">   9/  10</td></tr>"),
            std::string::npos)
      << s;
  EXPECT_NE(s.find("<span class=\"notcov\">s&nbsp;=&nbsp;1;</span>"), std::string::npos) << s;
  EXPECT_NE(s.find("&nbsp;&nbsp;<a name=\"f\"></a><span class=\"cov\">s&nbsp;=&nbsp;0;<br />\n"), std::string::npos)
      << s;
}

// The summary class follows the share of covered lines.
TEST_F(Coverage, SummaryClasses) {
  const std::pair<int, const char*> cases[] = {{9, "tdHi"}, {8, "tdMed"}, {7, "tdMed"}, {6, "tdLow"}};
  for (auto [covered, cls] : cases) {
    t_gcov g;
    g.add(macro_find(&ctx, "f"));
    g[0].m_nbcovered = covered;
    t_tmpname page(".html");
    g.generate_html(page.path.c_str());
    EXPECT_NE(slurp(page.path).find(std::string("<td class=\"") + cls + "\" align=\"right\">   " +
                                    std::to_string(covered) + "/  10</td>"),
              std::string::npos)
        << covered;
  }
  t_gcov empty;
  t_tmpname none(".html");
  empty.generate_html(none.path.c_str());
  EXPECT_NE(access(none.path.c_str(), F_OK), 0);
}

// A profile started and ended while coverage runs: each recorder keeps its
// own data, and coverage marks what it marks alone.
TEST_F(Coverage, ProfilerAndCoverageAtOnce) {
  t_gcov alone;
  alone.add(macro_find(&ctx, "f"));
  alone.start();
  run_f();
  alone.stop();

  t_gcov both;
  both.add(macro_find(&ctx, "f"));
  both.start();
  t_tmpname page(".html");
  t_vectorprofiler* p = profiler_start();
  run_f();
  profiler_end(p, "both", page.path.c_str(), 0);
  EXPECT_EQ(s_absruninfo.nodedata, &both);
  run_f();
  both.stop();
  EXPECT_EQ(both[0].m_nbcovered, alone[0].m_nbcovered);
  ASSERT_EQ(both[0].m_marks->getsize(), alone[0].m_marks->getsize());
  for (uint64_t i = 0; i < alone[0].m_marks->getsize(); ++i)
    EXPECT_EQ((*both[0].m_marks)[i], (*alone[0].m_marks)[i]) << i;
}

// Nodes evaluated by several threads are all marked.
TEST_F(Coverage, NodesFromSeveralThreads) {
  t_gcov g;
  g.add(macro_find(&ctx, "f"));
  elt_runpile pile{};
  pile.code = macro_find(&ctx, "f")->getCode();
  const std::string src = m_source;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      t_cctx local;
      *local.getRunPile() = &pile;
      for (int line = 1 + t; line <= 10; line += 4) {  // the body's lines
        size_t start = 0;
        for (int k = 0; k < line; ++k) start = src.find('\n', start) + 1;
        const size_t end = src.find('\n', start);
        t_tree_loc loc{};
        loc.tl_first_offset = (int32_t)start;
        loc.tl_last_offset = (int32_t)(end == std::string::npos ? src.size() - 1 : end - 1);
        treeabs node{};
        node.kind = et_cmpeq;  // an expression: its whole extent
        gcov_pre_callback(&local, loc, &node, &g);
      }
      *local.getRunPile() = nullptr;
    });
  for (auto& t : threads) t.join();
  g.stop();
  EXPECT_EQ(g[0].m_nbcovered, 10);
}

// The body of a marked loop runs on the workers: coverage marks what they run
// and the profile times their statements at the body's line.
std::mutex s_threadslock;
std::set<std::thread::id> s_threads;
void watching_gcov(t_cctx* cctx, t_tree_loc loc, treeabs* node, void* data) {
  {
    std::lock_guard<std::mutex> hold(s_threadslock);
    s_threads.insert(std::this_thread::get_id());
  }
  gcov_pre_callback(cctx, loc, node, data);
}

// The node hook sees every node run, the small integer literals too, which
// the dispatcher otherwise reads without its frame; the values are the same
// with and without the hook.
std::vector<int32_t> s_literals;
void literal_watch(t_cctx*, t_tree_loc, treeabs* node, void*) {
  if (node->kind == et_entier && (node->flags & TREE_SMALLINT)) s_literals.push_back(node->literal);
}

TEST_F(Profiler, NodeHookSeesEveryLiteral) {
  // 5000000000 is no 32-bit literal: read from its text, with or without the hook
  const char* const source = "a = 7 + 2*3; b = a - 40; c = 2147483646 + 5000000000; a; b; c;";
  const std::string plain = capture_stdout([&] { zelk(source); });
  ASSERT_EQ(zlk_errorflag(), 0);
  s_literals.clear();
  zlk_set_funchooknodeint(literal_watch, nullptr);
  const std::string watched = capture_stdout([&] { zelk(source); });
  zlk_set_funchooknodeint(nullptr, nullptr);
  EXPECT_EQ(zlk_errorflag(), 0);
  EXPECT_EQ(watched, plain);
  EXPECT_NE(plain.find("13"), std::string::npos) << plain;
  EXPECT_NE(plain.find("-27"), std::string::npos) << plain;
  EXPECT_NE(plain.find("7147483646"), std::string::npos) << plain;
  std::sort(s_literals.begin(), s_literals.end());
  EXPECT_EQ(s_literals, (std::vector<int32_t>{2, 3, 7, 40, 2147483646}));
}

TEST_F(Profiler, ParallelLoopBodiesAreRecorded) {
  const int savedcpu = zlk_get_gcpu();
  zlk_set_gcpu(std::max(2, zlk_test_scheduler()));
  const char* const source =
      "macro par[n] { for m = 1 to 1 {\n"
      "  //!zelk omp parallel for\n"
      "  for j = 1 to n {\n"
      "    private s; s = sum k = 1 to 50 { return k*j; }$\n"
      "  }; }; return n; };";
  t_tmpname script(".t");
  script.write(std::string(source) + "\n%par[400]$\n");
  t_gcov g;
  t_tmpname page(".html");
  t_vectorprofiler* p = profiler_start();
  capture_stdout([&] { zlk_include(&ctx, script.path.c_str(), false); });
  ASSERT_EQ(zlk_errorflag(), 0);
  // The procedure exists now: run it again with coverage watching.
  g.add(macro_find(&ctx, "par"));
  ASSERT_EQ(g.size(), 1u);
  s_threads.clear();
  zlk_set_funchooknodeint(watching_gcov, &g);
  capture_stdout([] { zelk("%par[400]$"); });
  g.stop();
  ASSERT_EQ(p->profilers().size(), 1u);
  const auto lines = p->profilers()[0]->lines();
  profiler_end(p, "par", page.path.c_str(), 0);
  zlk_set_gcpu(savedcpu);
  EXPECT_GT(s_threads.size(), 1u) << "the loop did not run on the workers";
  const std::string src = source;
  EXPECT_EQ((*g[0].m_marks)[src.find("s = sum")], 1);
  EXPECT_EQ((*g[0].m_marks)[src.find("k*j")], 1);
  EXPECT_EQ(g[0].m_nbcovered, g[0].m_nblines);
  // Line 3 holds the body: its time is that of every iteration, within the loop's.
  const auto secs = [](const t_zlk_timeval& t) { return t.sec + t.usec * 1e-6; };
  EXPECT_GT(secs(lines[3].m_real), 0);
  EXPECT_GE(secs(lines[0].m_real), 0);
}

}  // namespace
