// Determinants, inverses and eigenvalues of random real and complex matrices
// against NumPy's, when Debian's python3 with NumPy is installed: the matrices and
// zelk's answers go to a file that a small NumPy program checks.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "numbers/complex/complex.h"
#include "numeric/matrices/matrix.h"
#include "numeric/matrices/matrix_testing.h"
#include "runtime/objects/objects.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"

namespace {

// Reads for each matrix the size n, its n rows, the determinant, n rows of the inverse and one
// line of eigenvalues, in the order against_numpy writes them. Each eigenvalue from NumPy takes
// its nearest partner out of the list, so order does not matter and a repeated one needs as many
// partners. Exit codes 13, 14 and 15 tell whether the determinant, the inverse or the eigenvalues
// differ.
const char* const kChecker = R"(
import sys, numpy as np
def row(line): return np.array([complex(t) for t in line.split()])
lines = open(sys.argv[1]).read().split('\n')
k = 0
while k < len(lines) and lines[k]:
    n = int(lines[k]); k += 1
    a = np.array([row(lines[k + i]) for i in range(n)]); k += n
    det = row(lines[k])[0]; k += 1
    inv = np.array([row(lines[k + i]) for i in range(n)]); k += n
    ev = list(row(lines[k])); k += 1
    if abs(det - np.linalg.det(a)) > 1e-9 * (1 + abs(det)): sys.exit(13)
    if np.max(np.abs(inv - np.linalg.inv(a))) > 1e-9 * (1 + np.max(np.abs(inv))): sys.exit(14)
    for w in np.linalg.eigvals(a):
        j = min(range(len(ev)), key=lambda i: abs(ev[i] - w))
        if abs(ev[j] - w) > 1e-6 * (1 + abs(w)): sys.exit(15)
        ev.pop(j)
sys.exit(0)
)";

bool have_numpy() { return std::system("/usr/bin/python3 -c 'import numpy' >/dev/null 2>&1") == 0; }

// Seventeen significant digits bring a double back unchanged, and the forced sign of the imaginary
// part makes one token that Python's complex() reads: 1.5 - 2i becomes 1.5-2j.
void put(FILE* f, zc z) { std::fprintf(f, "%.17g%+.17gj ", z.real(), z.imag()); }

void against_numpy(const char* home) {
  child_start_kernel(home, true);
  t_cctx* cctx = t_cctx::getLocalCctx();
  const std::string data = std::string(home) + "/matrices.txt", prog = std::string(home) + "/check.py";
  FILE* f = std::fopen(data.c_str(), "w");
  FILE* p = std::fopen(prog.c_str(), "w");
  child_check(f && p && std::fputs(kChecker, p) >= 0 && std::fclose(p) == 0, 2);
  std::mt19937 rng(2026);
  std::uniform_real_distribution<double> d(-2, 2);
  for (int round = 0; round < 12; ++round) {
    // Sizes 2 to 7 come twice each; the odd rounds are complex, which makes those the sizes 3, 5
    // and 7.
    const int n = 2 + round % 6;
    zmatrix a(n, std::vector<zc>(n));
    for (auto& r : a)
      for (auto& x : r) x = zc(d(rng), round % 2 ? d(rng) : 0);
    t_tableau* m = matrix_of(a);
    coef det = matrix_det(cctx, m, 0, nullptr);
    t_tableau* inv = matrix_inverse(cctx, m, 0);
    t_tableau* ev = matrix_eigenvalues(cctx, m);
    child_check(inv && ev, 3);
    std::fprintf(f, "%d\n", n);
    for (const auto& r : a) {
      for (zc x : r) put(f, x);
      std::fputc('\n', f);
    }
    const complexe z = coef2zdbl(det);
    put(f, zc(z.re, z.im));
    std::fputc('\n', f);
    for (const auto& r : numbers_of(inv)) {
      for (zc x : r) put(f, x);
      std::fputc('\n', f);
    }
    for (int k = 0; k < n; ++k) put(f, number_of(ev->getid(k)));
    std::fputc('\n', f);
    annulcoef(&det);
    for (t_idcommon* o : {(t_idcommon*)m, (t_idcommon*)inv, (t_idcommon*)ev}) o->Vdelete();
  }
  // The file has to be closed before the checker reads it, or lines still in the buffer would be
  // lacking.
  child_check(std::fclose(f) == 0, 4);
  const int rc = std::system(("/usr/bin/python3 " + prog + " " + data).c_str());
  child_check(rc != -1 && WIFEXITED(rc), 5);
  // The checker's own exit code becomes the child's; its 13 to 15 stay clear of the check numbers
  // 2 to 5 used above.
  exit(WEXITSTATUS(rc));
}

}  // namespace

TEST(MatrixNumpyDeathTest, DeterminantsInversesAndEigenvaluesAgree) {
  if (!have_numpy()) GTEST_SKIP() << "python3 with NumPy is not installed";
  expect_child_passes(against_numpy);
}
