// The determinants of the hybrid Bezout matrix of a resultant, by order:
// expansion in minors against fraction-free elimination (and the determinant
// without division that numbers which round take), on random operands
// A of degree N and B of degree N - 1 in x whose coefficients are dense
// polynomials of degree 2 in y with integers in [-9, 9] (NUMRATMP).
// Each row times the routes once per run (median of the runs, the ratio
// minors/elimination per run as least, median and largest) and checks the
// values equal; the minors stop being timed at an order whose first run took
// more than the cap.
//
// With -route minors|bareiss|divisionfree -order N one resultant is computed once by that
// route, nothing timed inside, for an outside timer's time and peak memory.
//
// -cpu k sets the workers (default: every core).
//
// Usage: resultant_det_bench [-n runs] [-orders 3-10] [-cap seconds] [-cpu k]
//                            [-route minors|bareiss|divisionfree -order N]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "algebra/resultant/resultant_coef.h"
#include "bench_clock.h"
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "language/interp/parse_entry.h"
#include "runtime/objects/objects.h"
#include "runtime/system/system.h"
#include "series/values/values.h"
#include "series/recpoly/recpoly.h"
#include "startup/zlk_startup.h"

namespace {

const coef* named(const char* name) {
  auto* id = const_cast<t_idcommon*>(zlk_ids2idc(zlk_idtables().lookup(t_cctx::getLocalCctx(), name)));
  return &static_cast<t_idcoef*>(id)->getcoef();
}

std::string draw(std::mt19937_64& g, int degree) {
  std::uniform_int_distribution<int> c(-9, 9);
  std::string s = "0";
  for (int k = 0; k <= degree; ++k) {
    s += " + (";
    for (int j = 0; j <= 2; ++j) {
      int v = c(g);
      if (k == degree && j == 0 && v == 0) v = 1;
      s += (j ? " + (" : "(") + std::to_string(v) + ")*y^" + std::to_string(j);
    }
    s += ")*x^" + std::to_string(k);
  }
  return s;
}

// Defines A and B of order n; the coefficient of x^0 .. x^n of each.
void operands(std::mt19937_64& g, int n) {
  zelk(("A__ = " + draw(g, n) + "$ B__ = " + draw(g, n - 1) + "$").c_str());
}

coef route(t_cctx* ctx, int n, t_resultant_det how) {
  return resultant_coef_hybridbezout_route(ctx, named("A__"), 0, n, named("B__"), 0, n - 1, how);
}

bool equal(t_cctx* ctx, coef a, coef b) {
  coef m = zlk_mulcoef(ctx, b, 0, *ctx->getneg1(), 1);
  coef d = zlk_addcoef(ctx, a, 0, m, 0);
  const bool same = zlk_iszero(d);
  annulcoef(&d);
  return same;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 5, lo = 3, hi = 10, order = 0, cpu = 0;
  double cap = 20;
  const char* only = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (!strcmp(argv[i], "-n") && i + 1 < argc) runs = atoi(argv[++i]);
    else if (!strcmp(argv[i], "-orders") && i + 1 < argc) sscanf(argv[++i], "%d-%d", &lo, &hi);
    else if (!strcmp(argv[i], "-cap") && i + 1 < argc) cap = atof(argv[++i]);
    else if (!strcmp(argv[i], "-route") && i + 1 < argc) only = argv[++i];
    else if (!strcmp(argv[i], "-order") && i + 1 < argc) order = atoi(argv[++i]);
    else if (!strcmp(argv[i], "-cpu") && i + 1 < argc) cpu = atoi(argv[++i]);
  }
  setenv("HOME", "/tmp", 1);
  zlk_findzelkdir(nullptr);
  t_cctx* ctx = zelk_init(1, 0);
  if (!ctx) return 1;
  if (cpu > 0) zlk_set_gcpu(cpu);
  zelk("_modenum = NUMRATMP$ _mode = POLP$ t__ = x + y$");
  t_cctx priv;
  priv.pushandcopyLocalCctx(ctx);
  std::mt19937_64 g(113);
  if (only) {
    operands(g, order);
    const t_resultant_det how = !strcmp(only, "minors")    ? t_resultant_det::minors
                                : !strcmp(only, "bareiss") ? t_resultant_det::bareiss
                                                           : t_resultant_det::divisionfree;
    coef r = route(&priv, order, how);
    const bool ok = !zlk_iszero(r);
    annulcoef(&r);
    priv.popLocalCctx();
    return ok ? 0 : 1;
  }
  printf("hybrid Bezout determinant, NUMRATMP, %d workers, load %.1f\n", zlk_get_gcpu(), bench_loadavg());
  printf("order   minors (s)   elimination (s)   no division (s)   minors/elimination: least  median  largest\n");
  bool timeminors = true;
  for (int n = lo; n <= hi; ++n) {
    std::vector<double> tm, tb, tf;
    bool same = true;
    for (int k = 0; k < runs; ++k) {
      operands(g, n);
      double t0 = bench_now();
      coef b = route(&priv, n, t_resultant_det::bareiss);
      tb.push_back(bench_now() - t0);
      t0 = bench_now();
      coef f = route(&priv, n, t_resultant_det::divisionfree);
      tf.push_back(bench_now() - t0);
      same = equal(&priv, f, copycoef(b)) && same;
      if (timeminors) {
        t0 = bench_now();
        coef m = route(&priv, n, t_resultant_det::minors);
        tm.push_back(bench_now() - t0);
        same = equal(&priv, m, b) && same;
        if (tm.back() > cap) timeminors = false, k = runs;
      } else {
        annulcoef(&b);
      }
    }
    printf("%5d   %10.4f   %15.4f   %15.4f   %s%s\n", n, bench_median(tm), bench_median(tb), bench_median(tf),
           bench_ratios(tm, tb).c_str(),
           same ? "" : "   VALUES DIFFER");
    fflush(stdout);
  }
  priv.popLocalCctx();
  return 0;
}
