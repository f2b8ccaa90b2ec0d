// Block series evaluated over numerical vectors (the whole-vector road) against
// the same series in recursive form, on random series and random vectors, in
// every precision family; blocks dense and compacted, 8- and 16-bit exponent
// tables, d'Alembert and Fourier blocks, and a block kept from an exact mode.
// Start-up is once per process, so each case runs in a child.
#include <gtest/gtest.h>
#include <cstdlib>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>
#include "startup/child_kernel.h"
#include "startup/child_start.h"
#include "blocks/block_random_testing.h"

namespace {
using block_random::t_term;
using block_random::terms_of;
using block_random::text;

// Bindings (v, V_v) of random vectors of 40 points: cos(k·c) scaled and
// shifted, complex for the names listed in cplx.
std::string vectors(std::mt19937& g, const std::vector<std::string>& names, const std::string& cplx,
                    std::string& bindings) {
  std::string s;
  bindings.clear();
  std::uniform_real_distribution<double> c(0.1, 3.0), shift(-1.0, 1.0);
  for (const std::string& v : names) {
    s += "V" + v + " = cos(vnumR(1, 40, 1)*" + std::to_string(c(g)) + ")*0.5 + " + std::to_string(shift(g));
    if (cplx.find(v) != std::string::npos) s += " + i*cos(vnumR(1, 40, 1)*" + std::to_string(c(g)) + ")";
    s += "$ ";
    bindings += ", (" + v + ", V" + v + ")";
  }
  return s;
}
// The relative distance of the two roads, as printed by the kernel.
double distance(const std::string& bindings) {
  const std::string d = child_printed("r = evalnum(s, COMPLEX" + bindings + ")$ r0 = evalnum(s0, COMPLEX" + bindings +
                                      ")$ max(abs(r - r0))/(1 + max(abs(r0)));");
  if (d == "error" || d.empty()) child_fail(70, "no value: " + d);
  return strtod(d.c_str(), nullptr);
}

struct t_case {
  const char* mode;  // numeric mode of the evaluation
  int compact;
  const char* cplx;  // variables bound to complex vectors
  int dmax;          // of the declaration
};

void homogeneous(const char* home, const t_case& k) {
  child_start_kernel(home, true);
  const std::vector<std::string> names = {"a", "b", "c", "x"};
  child_run(("_info off$ _mode = POLP$ inithomogene(3, " + std::to_string(k.dmax) + ")$ varhomogene(a, b, c)$").c_str(),
            2);
  std::mt19937 g(58 + k.dmax + k.compact);
  for (int round = 0; round < 3; ++round) {
    // high degrees stay near 1 in value: few terms, small vectors
    const auto terms = terms_of(g, 3, 1, k.dmax > 254 ? 280 : 6, -2, 2, k.dmax > 254 ? 6 : 20);
    std::string bindings;
    const std::string v = vectors(g, names, k.cplx, bindings);
    const std::string s = "_modenum = NUMDBL$ _homog_compact = " + std::to_string(k.compact) + "$ s = " +
                          text(terms, names) + "$ s0 = s$ homogene(s)$ _modenum = " + k.mode + "$ " + v;
    child_run(s.c_str(), 10 + round);
    const double d = distance(bindings);
    if (!(d < 1e-12)) child_fail(30 + round, s + " distance " + std::to_string(d));
  }
  exit(0);
}
void homogeneous_cases(std::initializer_list<t_case> cases) {
  for (const t_case& k : cases) {
    SCOPED_TRACE(std::string(k.mode) + " compact " + std::to_string(k.compact) + " dmax " + std::to_string(k.dmax));
    expect_child_passes([&](const char* home) { homogeneous(home, k); });
  }
}
TEST(VecnumEvalblockDeathTest, HomogeneousBlocksAgreeWithTheRecursiveForm) {
  homogeneous_cases({{"NUMDBL", 0, "", 6}, {"NUMDBL", 1, "b", 6}, {"NUMDBL", 0, "", 300}, {"NUMDBL", 1, "ac", 300}});
}
TEST(VecnumEvalblockDeathTest, HomogeneousBlocksAgreeInMultiprecision) {
  homogeneous_cases({{"NUMFPMP", 0, "", 6}, {"NUMFPMP", 1, "", 6}});
}

// Exact blocks and exact vectors give exactly the values of the recursive
// form; the same blocks over double vectors are converted first.
void exact(const char* home) {
  child_start_kernel(home, true);
  child_run("_info off$ _mode = POLP$ inithomogene(2, 6)$ varhomogene(a, b)$ _modenum = NUMRATMP$"
            "s = 2/3*a*b + 5*b^3 - x*a^2/7 + 1/2$ s0 = s$ homogene(s)$"
            "Q = vnumQ(1/4, 9/4, 1/4)$ R = vnumQ(2/3, 10/3, 1/3)$ X = vnumQ(0, 8, 1)$",
            2);
  // exact vectors have no difference: their elements are compared as printed
  const std::string r = child_printed("afftab(evalnum(s, REAL, (a, Q), (b, R), (x, X)));"),
                    r0 = child_printed("afftab(evalnum(s0, REAL, (a, Q), (b, R), (x, X)));");
  child_check(r != "error" && r.find('/') != std::string::npos && r == r0, 3);
  child_run("_modenum = NUMDBL$ VQ = vnumR(0.25, 2.25, 0.25)$ VR = vnumR(1, 5, 0.5)$ VX = vnumR(0, 8, 1)$", 4);
  const double d = distance(", (a, VQ), (b, VR), (x, VX)");
  child_check(d < 1e-14, 5);
  exit(0);
}
TEST(VecnumEvalblockDeathTest, ExactBlocksStayExactAndConvertForDoubles) { expect_child_passes(exact); }

// d'Alembert blocks of one class under an outer variable, and Fourier blocks
// over two variables next to a recursive part.
void dalembert_fourier(const char* home) {
  child_start_kernel(home, true);
  child_run("_info off$ _mode = POLP$ u = z1 + z1b + w + wb$ varconj((z1, z1b))$ varconj((w, wb))$"
            "inithdal(4, 9)$ varhdal(z1, z1b, w, wb)$ paritehdal(w)$ initcf((p, -2, 2), (q, -1, 3))$",
            2);
  std::mt19937 g(5858);
  const std::vector<std::string> names = {"z1", "z1b", "w", "wb", "x"};
  for (int round = 0; round < 4; ++round) {
    const std::vector<t_term> terms = block_random::dalembert_terms(g, 12);
    std::string bindings;
    const std::string v = vectors(g, {"z1", "w", "x"}, round % 2 ? "w" : "", bindings);
    const std::string s = "s = " + text(terms, names) + "$ s0 = s$ hdal(s)$ " + v;
    child_run(s.c_str(), 10 + round);
    if (!(distance(bindings) < 1e-12)) child_fail(20 + round, s);
  }
  const std::vector<std::string> fnames = {"p", "q", "t"};
  for (int round = 0; round < 4; ++round) {
    std::uniform_int_distribution<int> c(-9, 9), ep(-2, 2), eq(-1, 3);
    std::vector<t_term> a, b;
    for (int i = 0; i < 10; ++i) a.push_back({c(g) | 1, {ep(g), eq(g), 0}});
    for (int i = 0; i < 6; ++i) b.push_back({c(g) | 1, {ep(g), eq(g), 0}});
    std::string bindings;
    const std::string v = vectors(g, fnames, round % 2 ? "p" : "", bindings);
    const std::string s = "s = t*convcf(" + text(a, fnames) + ") + convcf(" + text(b, fnames) + ") + t^2$ s0 = t*(" +
                          text(a, fnames) + ") + " + text(b, fnames) + " + t^2$ " + v;
    child_run(s.c_str(), 30 + round);
    if (!(distance(bindings) < 1e-12)) child_fail(40 + round, s);
  }
  exit(0);
}
TEST(VecnumEvalblockDeathTest, DalembertAndFourierBlocksAgreeWithTheRecursiveForm) {
  expect_child_passes(dalembert_fourier);
}

}  // namespace
