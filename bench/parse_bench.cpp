// Scanning and parsing speed of script text: a file of typical statements parsed as a
// whole, and the scanner alone over the same text.
#include <benchmark/benchmark.h>
#include <string>
#include "language/frontend/tree_stmt.h"
#include "language/frontend/treelex.h"
#include "language/frontend/treeparse.h"
#include "runtime/errors/errors.h"

// Both benchmarks take their input from script(n), which repeats a block of three lines n times
// and varies only the number in the assigned name. Parsing and scanning thus see identical text at
// n = 1000, and their bytes per second can be compared.
static std::string script(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) {
    s += "s" + std::to_string(i) + " = (x + 2*y)^3 - a[1:3]@f * cos(z) / 7.5D0;\n";
    s += "if (s < 10 && t > 2.5) then { u = %f[s, [v]]; } else { w = \"text\"; };\n";
    s += "/* a comment */ for k = 1 to n step 2 { p = subst(p, x, k); };\n";
  }
  return s;
}

static void BM_Parse(benchmark::State& state) {
  tree_stmt_init();
  std::string text = script(int(state.range(0)));
  for (auto _ : state) {
    sttreeparse p{};
    // Cleared on each pass so that an error flagged by one parse does not carry into the next.
    zlk_seterrorflag(0);
    int r = tree_parse_text(p, text.c_str(), nullptr);
    benchmark::DoNotOptimize(r);
    // Released inside the timed loop, so the measured speed includes this cleanup.
    tree_parse_release(p);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_Parse)->Arg(100)->Arg(1000);

static void BM_Scan(benchmark::State& state) {
  std::string text = script(int(state.range(0)));
  for (auto _ : state) {
    sttreeparse p{};
    tree_initparse_common(p);
    p.code = treesharedcode_new(nullptr, text.c_str(), int(text.size()), 0);
    tree_yylex_set_buffer(&p);
    t_tree_loc loc;
    t_tree_yy v{};
    int tokens = 0;
    // Token 0 ends the scan; for kinds that carry text, v.text is a heap string this loop must
    // free, or every pass would leak.
    for (int t; (t = tree_yylex(&v, &loc, &p, p.scanner)) != 0; ++tokens)
      if (tree_yylex_hastext(t)) free(v.text);
    benchmark::DoNotOptimize(tokens);
    tree_yylex_restore_buffer(&p);
    tree_parse_release(p);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_Scan)->Arg(1000);
