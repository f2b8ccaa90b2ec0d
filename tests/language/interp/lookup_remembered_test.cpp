// The evaluator's remembered lookups against the walk of the tables: random
// sequences of statements that declare, free, shadow, make private or public,
// redefine and load names, in loops, recursive procedures and a loaded file;
// at every node run, every name of a pool is found where the walk finds it.
// After the kernel's own start-up, in a child whose exit code names the
// first failed check.
#include <gtest/gtest.h>
#include <cstdio>
#include <random>
#include <string>
#include "language/interp/arbreid.h"
#include "language/interp/runpile.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"

namespace {

const char* const s_pool[] = {"a", "b", "c", "k", "x", "loc", "pl", "fresh"};

struct t_compared {
  long nodes = 0;
  long differ = 0;
};

// Both answers at this point of the run: the table node and the table a new
// name would go to.
void compare_all(t_cctx* cctx, t_compared& seen) {
  for (const char* name : s_pool) {
    const t_identificateur_syntaxe walked = recherche_id(cctx, name);
    const t_identificateur_syntaxe kept = recherche_id_remembered(cctx, name);
    if (walked.getNode() != kept.getNode() || walked.getInsertTree() != kept.getInsertTree()) {
      if (seen.differ++ == 0) fprintf(stderr, "%s found apart from the walk\n", name);
    }
  }
}

void at_node(t_cctx* cctx, t_tree_loc, treeabs*, void* data) {
  auto* seen = static_cast<t_compared*>(data);
  ++seen->nodes;
  compare_all(cctx, *seen);
}

void lookup_cases(const char* home) {
  child_start_kernel(home, true);
  const std::string lib = std::string(home) + "/lib.t";
  FILE* f = fopen(lib.c_str(), "w");
  child_check(f != nullptr, 3);
  // a file's private names, one of them made inside a loop of the file
  child_check(fputs("private a, loc; a = 5$ loc = a$ b = a + loc$ for k = 1 to 2 { c = a + k$ };\n", f) >= 0, 4);
  child_check(fclose(f) == 0, 5);
  child_run(
      "macro pl[v] { private a; a = v$ b = a + 1$ return a; };"
      "macro pr[k] { if (k > 0) then { private c; c = k$ return %pr[k-1] + c; }; return 0; };"
      "macro pall { private _ALL; a = 3$ loc = a$ return loc; };"
      "macro pnone { return 1; };",
      6);
  const std::string include = "include \"" + lib + "\"$";
  struct {
    std::string text;
    bool mayfail;  // a name deleted twice, an array declared twice
  } const statements[] = {
      {"a = 1$", false},
      {"b = 2$", false},
      {"c = a$", false},
      {"x = (1 + y)^2$", false},
      {"k = 7$", false},
      {"delete(a)$", true},
      {"delete(b)$", true},
      {"delete(c)$", true},
      {"delete(k)$", true},
      {"for k = 1 to 2 { a = k$ };", false},
      {"for k = 1 to 3 { private a; a = k$ b = a$ };", false},
      {"for k = 1 to 2 { private c; c = k$ for k = 1 to 2 { c = c + k$ }; };", false},
      {"fresh = %pl[2]$", false},
      {"c = %pr[3]$", false},
      // a procedure without locals hides the loop's names all the same
      {"for k = 1 to 2 { private c; c = k$ b = %pnone + c$ };", false},
      {"a = %pall$", false},
      {"macro pl[v] { return v + 1; };", false},
      {"macro pl[v] { private a; a = v$ b = a + 1$ return a; };", false},
      {"dim c[1:2]$", true},
      {"loc = x$", false},
      {"fresh = a + b$", false},
      {include, false},
  };
  t_compared seen;
  t_cctx* cctx = t_cctx::getLocalCctx();
  zlk_set_funchooknodeint(at_node, &seen);
  for (unsigned seed = 1; seed <= 6; ++seed) {
    std::mt19937 draw(seed);
    std::uniform_int_distribution<size_t> pick(0, std::size(statements) - 1);
    for (int n = 0; n < 150; ++n) {
      const auto& st = statements[pick(draw)];
      zlk_seterrorflag(0);
      zelk(st.text.c_str());
      if (zlk_errorflag() && !st.mayfail) {
        fprintf(stderr, "refused: %s\n", st.text.c_str());
        exit(9);
      }
      zlk_seterrorflag(0);
      compare_all(cctx, seen);
      if (seen.differ) {
        fprintf(stderr, "seed %u, statement %d\n", seed, n);
        exit(7);
      }
    }
  }
  zlk_set_funchooknodeint(nullptr, nullptr);
  // the comparisons ran inside the statements, not only between them
  child_check(seen.nodes > 1000, 8);
  exit(0);
}

TEST(LookupRememberedDeathTest, EveryNameIsFoundWhereTheWalkFindsIt) { expect_child_passes(lookup_cases); }

}  // namespace
