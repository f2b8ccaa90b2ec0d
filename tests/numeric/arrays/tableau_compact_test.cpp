// Arrays of machine numbers held compact (from literals, products, inverses,
// functions, operators, element assignments) against the same numbers in
// element records (an array filled element by element): every operation
// prints the same on both, on a random table of shapes and numbers, in a
// started kernel.
#include <gtest/gtest.h>
#include <unistd.h>
#include <random>
#include <string>
#include <vector>
#include "language/interp/arbreid.h"
#include "numeric/arrays/tableau.h"
#include "runtime/objects/objects.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"

namespace {

// Every use of name in text written as other.
std::string renamed(std::string text, const std::string& name, const std::string& other) {
  for (size_t p = text.find(name); p != std::string::npos; p = text.find(name, p + other.size()))
    text.replace(p, name.size(), other);
  return text;
}

bool iscompact(const char* name) {
  const t_idcommon* v = recherche_symbole(t_cctx::getLocalCctx(), name)->getData();
  return v && v->getFlag() == IDF_TABLEAU && static_cast<const t_tableau*>(v)->iscompact();
}

// The statements making the array cpt as a literal and gen element by element.
struct t_pair {
  std::string literal, filled;
};
t_pair arrays(const std::vector<std::vector<std::string>>& m, bool onerow) {
  t_pair p{"cpt = [", "dim gen[1:" + std::to_string(m.size()) + ", 1:" + std::to_string(m[0].size()) + "]$ "};
  if (onerow) p.filled = "dim gen[1:" + std::to_string(m.size()) + "]$ ";
  for (size_t i = 0; i < m.size(); ++i)
    for (size_t j = 0; j < m[i].size(); ++j) {
      p.literal += (j ? ", " : i ? " : " : "") + m[i][j];
      p.filled += "gen[" + std::to_string(i + 1) + (onerow ? "" : ", " + std::to_string(j + 1)) + "] = " + m[i][j] +
                  "$ ";
    }
  p.literal += "]$";
  return p;
}

// X stands for the array. Shapes that an operation refuses give the same
// error on both.
const char* const OPS[] = {
    "afftab(X);",
    "X;",
    "X[1, 1];",
    "X[1];",
    "X[2, 1] + X[1, 1] * 2;",
    "s = X[1, 1]$ s; afftab(s * X);",
    "afftab(X[1, 1:1]); afftab(X[1:1, 1]);",
    "X[1, 1] = 2;",
    "X[1, 1] = 2$ X[1, 1]; afftab(X); afftab(X . X);",
    "X[1, 1] = 0$ afftab(X); afftab(X + X);",
    "X[1] = -0.5$ afftab(X);",
    "X[1, 1] = X[1, 1] * 3 - 1$ afftab(X);",
    "for k = 1 to 3 { X[1, 1] = X[1, 1] + k$ }$ afftab(X); afftab(-X);",
    "X[1, 1] = (1 + 2*I)$ X[1, 1] = 0.5$ afftab(X); afftab(X . X);",
    "X[1, 1] = 2*I$ afftab(X - X); afftab(X * X); afftab(2 / X);",
    "%setone[X]$ afftab(X);",
    "%first[X];",
    "if (X == X) then { msg \"same\"; } else { msg \"differ\"; };",
    "Y = X$ Y[1, 1] = 9.5$ if (X != Y) then { msg \"differ\"; } else { msg \"same\"; };",
    "afftab(X . X);",
    "afftab(X . X . X);",
    "afftab(X^(-1));",
    "afftab(X . X^(-1));",
    "det(X);",
    "afftab(eigenvalues(X));",
    "eigenvectors(X, V, W)$ afftab(V); afftab(W); afftab(V . X);",
    "afftab(X + X);",
    "afftab(X - 1);",
    "afftab(1 - X);",
    "afftab(X - X);",
    "afftab(X * X);",
    "afftab(2.5 * X);",
    "afftab(X * 0);",
    "afftab(X / 4);",
    "afftab(X / X);",
    "afftab(3 / X);",
    "afftab(X * (1 + 2*I));",
    "afftab((X + 0.5) * (X - 2.5) / 4);",
    "afftab(-X);",
    "afftab(?(X < 1));",
    "afftab(?(X >= 0) : X : 0);",
    "afftab(sin(X));",
    "afftab(cos(X) + exp(X));",
    "afftab(sqrt(X));",
    "afftab(log(X));",
    "afftab(abs(X));",
    "afftab(atan(X));",
    "afftab(real(X) + imag(X));",
    "afftab(conj(X));",
    "afftab(nint(X));",
    "afftab(sin(X . X));",
    "afftab(X * (x + 1));",
    "afftab(%sq[X]);",
    "Y = X$ Y[1, 1] = 9.5$ afftab(Y); afftab(X);",
    "X[1, 1] = 0.25$ afftab(X); afftab(X . X);",
    "X[1, 1] = \"s\"$ afftab(X);",
    "X[1, 1] = y + 1$ afftab(X);",
    "X[1, 1] = 1 + 2*I$ afftab(X); afftab(X . X);",
    // the series files, binary and formatted
    "saveidentificateur(X); W = load_filename(\"X\")$ afftab(W); afftab(W . X);",
    "saveidentificateurF(X, \"fX\"); W = loadf_filename(\"fX\")$ afftab(W);",
};

void agree(const char* home) {
  // the series files go to the child's own folder
  if (chdir(home) != 0) exit(69);
  child_start_kernel(home, false);
  child_run("macro sq[m] { return m . m; }; macro setone[m] { m[1, 1] = 7.5$ }; macro first[m] { return m[1, 1]; };",
            70);
  std::mt19937 rng(141);
  const char* const reals[] = {"0", "1", "-2", "2.5", "-0.125", "3", "0.001", "7.75", "-1", "0.5"};
  const char* const complexes[] = {"(1+2*I)", "(-0.5*I)", "(3-I)"};
  for (int round = 0; round < 10; ++round) {
    const int rows = 1 + (int)(rng() % 3), cols = round % 3 == 0 ? rows : 1 + (int)(rng() % 3);
    const bool cplx = round % 4 == 3;
    std::vector<std::vector<std::string>> m(rows, std::vector<std::string>(cols));
    for (auto& row : m)
      for (auto& x : row) x = cplx && rng() % 3 == 0 ? complexes[rng() % 3] : reals[rng() % 10];
    // one column written [a : b : c] is an array of one dimension
    const t_pair p = arrays(m, cols == 1);
    for (const char* op : OPS) {
      child_run(p.literal.c_str(), 71);
      CHILD_EXPECT(iscompact("cpt"), p.literal.c_str());
      child_run(p.filled.c_str(), 72);
      CHILD_EXPECT(!iscompact("gen"), p.filled.c_str());
      const std::string onc = renamed(child_printed(renamed(op, "X", "cpt")), "cpt", "gen");
      const std::string ong = child_printed(renamed(op, "X", "gen"));
      if (onc != ong) child_fail(1, p.literal + " " + op + "\ncompact:\n" + onc + "\nrecords:\n" + ong);
    }
  }
  exit(0);
}

TEST(TableauCompact, CompactAndRecordArraysPrintTheSameUnderEveryOperation) { expect_child_passes(agree); }

// Results of the machine operations stay compact, elements read and
// numbers assigned leave them so, and a value that is no machine number turns
// the array into records.
void compactresults(const char* home) {
  child_start_kernel(home, true);
  child_run("a = [1, 2 : 3, 4.5]$ z = [1 + I, 2 : 0, 1]$ rot = [0, -1 : 1, 0]$", 70);
  const struct {
    const char* statement;
    bool compact;
  } cases[] = {
      {"r = a . a$", true},
      {"r = z . a$", true},
      {"r = a^(-1)$", true},
      {"r = eigenvalues(a)$", true},
      {"eigenvectors(a, r, s)$", true},
      {"eigenvectors(rot, r, s)$", true},
      {"eigenvectors(z, r, s)$", true},
      {"r = sin(a)$", true},
      {"r = sqrt(-a)$", true},
      {"r = exp(z)$", true},
      {"r = a$", true},
      {"r = a + a$", true},
      {"r = 2 * a - z$", true},
      {"r = a / 3$", true},
      // elements read and numbers assigned without records
      {"r = a$ s = r[1, 1] + r[2, 1]$", true},
      {"r = a$ r[1, 2] = 0.5$ r[2, 2] = 0$", true},
      {"r = a$ r[1, 1] = 1 + I$", true},
      {"r = z$ r[1, 1] = -2$", true},
      // any other value makes them once
      {"r = a$ r[2, 2] = \"t\"$", false},
      {"r = a$ r[2, 2] = x$", false},
      {"r = a * (x + 1)$", false},
  };
  for (const auto& c : cases) {
    child_run(c.statement, 71);
    CHILD_EXPECT(iscompact("r") == c.compact, c.statement);
  }
  exit(0);
}

TEST(TableauCompact, MachineResultsStayCompact) { expect_child_passes(compactresults); }

}  // namespace
