// One matrix operation of zelk on an n x n matrix, for the side-by-side
// comparison with NumPy and with LAPACK called directly
// (bench/matrix_vs_lapack.py). Usage: matrix_driver SIDE OP N REPETITIONS,
// SIDE zelk or direct, OP one of
//   det     the determinant of an array of numbers (det)
//   inv     its inverse (m^(-1))
//   eig     its eigenvalues (eigenvalues)
//   mul     the product m . m of the array of numbers
//   mulvec  the product of the array of n vectors (its columns) by itself
//   zmul    the product of an array of complex numbers by itself
//   zmulvec the same with an array of complex vectors
//   detvec, invvec, eigvec  det, inv and eig of the array of vectors
//   lit     what a script of 20 products of a literal runs: the matrix
//           written as a literal [a, b, ... : ...] (its text made outside
//           the clock, the numbers to 17 digits), read and built, then
//           r = m . m twenty times, then both freed
// direct runs only det: a copy of the column-major block and dgetrf.
// The kernel uses as many processors as ZELK_CPUS says (all by default), and
// gives the BLAS as many threads. With ZELK_RECORDS set the array of numbers
// holds element records instead of its compact block.
//
// Both sides fill the same numbers from a formula, outside the clock: zelk an
// array as a script holds it (numbers, or vectors as its columns), direct a
// column-major block. A run is what a script's statement does: the result
// made from the array and freed. One JSON line reports the first run and the
// repeated times in milliseconds, a check value of the result (log |det|, the
// sum of the inverse's or the product's entries, the sum of the eigenvalues'
// real parts) and the peak resident memory.
#include <sys/resource.h>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>
#include "coef/coefutil.h"
#include "language/interp/arbreid.h"
#include "language/interp/parse_entry.h"
#include "numbers/machine/machine.h"
#include "numbers/complex/complex.h"
#include "numeric/matrices/matrices.h"
#include "numeric/arrays/arrays.h"
#include "numeric/vectors/vectors.h"
#include "runtime/objects/objects.h"
#include "runtime/system/system.h"
#include "series/values/values.h"
#include "startup/zlk_startup.h"

// The direct side links LAPACK; the kernel then finds the same entry points.
extern "C" void dgetrf_(const int* m, const int* n, double* a, const int* lda, int* ipiv, int* info);

namespace {

// Element (i, j): golden-ratio fractions in [-1, 1) over n, plus 1 on the
// diagonal, so that det stays near 1, well within the doubles' range; the
// imaginary part of a complex element is the real part of element (j, i).
double input(int64_t i, int64_t j, int n) {
  const uint64_t bits = ((uint64_t)(i * n + j + 1) * 0x9E3779B97F4A7C15ull) >> 11;
  return (-1 + 2 * ((double)bits * 0x1p-53)) / n + (i == j ? 1 : 0);
}

double now_ms() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The array of the script's numbers, made once: a script's statement starts
// from it. A literal of numbers holds them compact (records: the array made
// element by element, as before).
t_tableau* make_array(int n, bool cplx, bool records) {
  if (!records) {
    t_tableau* m = tableau_newcompact(nullptr, 2, cree_dim_tab(1, n, 1, cree_dim_tab(1, n, 1, nullptr)), cplx);
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        const int64_t k = (int64_t)i * n + j;
        if (cplx)
          static_cast<complexe*>(m->compactdata())[k] = complexe{input(i, j, n), input(j, i, n)};
        else
          static_cast<double*>(m->compactdata())[k] = input(i, j, n);
      }
    tableau_compactcanonical(m);
    return m;
  }
  t_tableau* m = creeinit_tab2D(1, n, 1, n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const coef c = cplx ? complcoef(complexe{input(i, j, n), input(j, i, n)}) : doublcoef(input(i, j, n));
      init_elt_tab_idc(m, new t_constante(nullptr, c), (int32_t)((int64_t)i * n + j));
    }
  return m;
}
// The same matrix as n vectors, vector j its column j.
t_tableau* make_vectors(int n, bool cplx) {
  t_tableau* m = creeinit_tab(n);
  for (int j = 0; j < n; ++j) {
    t_vecnum* v;
    if (cplx) {
      t_vecnumzdbl* z = cree_tabnum_compl(nullptr, (uint32_t)n, nullptr);
      for (int i = 0; i < n; ++i) z->getdata()[i] = complexe{input(i, j, n), input(j, i, n)};
      v = z;
    } else {
      t_vecnumdbl* d = cree_tabnum_reel(nullptr, (uint32_t)n, nullptr);
      for (int i = 0; i < n; ++i) d->getdata()[i] = input(i, j, n);
      v = d;
    }
    init_elt_tab_idc(m, v, j);
  }
  return m;
}

// The sum of the real parts of every number of an array of numbers or of
// vectors.
double total(const t_tableau* t) {
  double s = 0;
  if (const void* b = t->compactdata()) {
    for (int64_t k = 0; k < t->getSize(); ++k)
      s += t->compactcplx() ? static_cast<const complexe*>(b)[k].re : static_cast<const double*>(b)[k];
    return s;
  }
  for (const list_elt_tab* e = t->getelts(); e; e = e->next) {
    const t_idcommon* o = e->data;
    if (o->getFlag() == IDF_CONSTANTE) {
      s += coef2zdbl(static_cast<const t_constante*>(o)->getcoef()).re;
    } else if (o->getFlag() == IDF_VECDBL) {
      const auto* v = static_cast<const t_vecnumdbl*>(o);
      for (uint32_t i = 0; i < v->getSize(); ++i) s += v->getdata()[i];
    } else if (o->getFlag() == IDF_VECZDBL) {
      const auto* v = static_cast<const t_vecnumzdbl*>(o);
      for (uint32_t i = 0; i < v->getSize(); ++i) s += v->getdata()[i].re;
    }
  }
  return s;
}

// The matrix as a script literal.
std::string literal_text(int n) {
  std::string s = "[";
  char buf[40];
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      std::snprintf(buf, sizeof buf, "%s%.17g", j ? ", " : i ? " : " : "", input(i, j, n));
      s += buf;
    }
  return s + "]";
}

// The script of lit: the literal read, twenty products, both arrays freed.
double run_literal(const std::string& text, double& ms) {
  const std::string make = "lit_m = " + text + "$";
  const double t0 = now_ms();
  zelk(make.c_str());
  for (int k = 0; k < 20; ++k) zelk("lit_r = lit_m . lit_m$");
  const double t1 = now_ms();
  t_idcommon* r = recherche_symbole(t_cctx::getLocalCctx(), "lit_r")->getData();
  const double check = r && r->getFlag() == IDF_TABLEAU ? total(static_cast<t_tableau*>(r)) : NAN;
  const double t2 = now_ms();
  zelk("lit_m = 0$ lit_r = 0$");
  ms = (t1 - t0) + (now_ms() - t2);
  return check;
}

// One zelk run: the result made from m, checked, and freed (timed).
double run_zelk(std::string op, t_tableau* m, double& ms) {
  t_cctx* c = t_cctx::getLocalCctx();
  if (op.size() > 3 && op.compare(op.size() - 3, 3, "vec") == 0 && op[0] != 'z' && op != "mulvec")
    op.resize(op.size() - 3);
  const double t0 = now_ms();
  if (op == "det") {
    coef d = matrix_det(c, m, 0, nullptr);
    const double r = coef2dbl(d);
    annulcoef(&d);
    ms = now_ms() - t0;
    return std::log(std::fabs(r));
  }
  t_tableau* r = nullptr;
  if (op == "inv")
    r = matrix_inverse(c, m, 0);
  else if (op == "eig")
    r = matrix_eigenvalues(c, m);
  else
    r = matrix_multiplication(c, m, 0, m, 0);
  double t1 = now_ms();
  const double check = r ? total(r) : NAN;
  const double t2 = now_ms();
  if (r) r->Vdelete();
  ms = (t1 - t0) + (now_ms() - t2);
  return check;
}

// direct: the same numbers copied into a fresh column-major block (dgetrf
// overwrites it), the LU and the sum of the logarithms of the diagonal.
double run_direct(const std::vector<double>& src, int n, double& ms) {
  const double t0 = now_ms();
  std::vector<double> a(src);
  std::vector<int> ipiv(n);
  int info = 0;
  dgetrf_(&n, &n, a.data(), &n, ipiv.data(), &info);
  double logdet = 0;
  for (int i = 0; i < n; ++i) logdet += std::log(std::fabs(a[(size_t)i * (n + 1)]));
  ms = now_ms() - t0;
  return info != 0 ? NAN : logdet;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: matrix_driver zelk|direct OP N REPETITIONS\n");
    return 2;
  }
  const std::string side = argv[1], op = argv[2];
  const int n = std::atoi(argv[3]), reps = std::atoi(argv[4]);
  const bool ops = op == "det" || op == "inv" || op == "eig" || op == "mul" || op == "mulvec" || op == "zmul" ||
                   op == "zmulvec" || op == "detvec" || op == "invvec" || op == "eigvec" || op == "lit";
  if ((side != "zelk" && side != "direct") || !ops || (side == "direct" && op != "det") || n < 1 || reps < 1) {
    std::fprintf(stderr, "bad arguments\n");
    return 2;
  }
  t_tableau* m = nullptr;
  std::vector<double> src;
  if (side == "zelk") {
    static char home[] = "/tmp/zelk_matbench.XXXXXX";
    if (!mkdtemp(home)) return 2;
    setenv("HOME", home, 1);
    zlk_findzelkdir(nullptr);
    zelk_init(1, 0);
    const char* cpus = getenv("ZELK_CPUS");
    zelk((std::string("_cpu = ") + (cpus ? cpus : std::to_string(zlk_get_gcpu())) + "$").c_str());
    const bool cplx = op[0] == 'z';
    if (op != "lit")
      m = op.find("vec") != std::string::npos ? make_vectors(n, cplx) : make_array(n, cplx, getenv("ZELK_RECORDS"));
  } else {
    src.resize((size_t)n * n);
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) src[(size_t)i + (size_t)n * j] = input(i, j, n);
  }
  const std::string text = op == "lit" ? literal_text(n) : std::string();
  auto once = [&](double& ms) {
    if (op == "lit") return run_literal(text, ms);
    return m ? run_zelk(op, m, ms) : run_direct(src, n, ms);
  };
  double first = 0;
  double check = once(first);
  std::string times;
  for (int k = 0; k < reps; ++k) {
    double ms = 0;
    check = once(ms);
    times += (k ? "," : "") + std::to_string(ms);
  }
  struct rusage ru;
  getrusage(RUSAGE_SELF, &ru);
  std::printf("{\"first\": %.3f, \"times\": [%s], \"check\": %.12g, \"peak_kb\": %ld}\n", first, times.c_str(), check,
              ru.ru_maxrss);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
