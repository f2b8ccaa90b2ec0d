// The fast evaluator as the evaluation of a long series over many points sees
// it, side by side with a plain term-by-term double loop over the same terms
// (powers of each coordinate from a table), both on 1 and on all cores:
//   s = (1+x+y+z)^N, N = 82 by default: 98770 terms in three variables,
//   evaluated at P random points of [0,1]^3 (P = 10^4 by default).
// zelk compiles the series once per worker (as each range task of the
// evaluation over vectors does) and evaluates its share of the points; "first"
// is compile, evaluation and freeing, "warm" a later evaluation of the same
// points. The loop has nothing to compile. Every run of a row is a pair of
// fresh child processes, zelk then the loop, so both see the same load; the
// ratio is zelk's warm time over the loop's per pair, the median over the
// runs with the least and the greatest in brackets. Values are checked
// against (1+x+y+z)^N at every point: "maxrel" is the largest relative error.
// "peak" is each side's peak resident size.
//
// Usage: poleval_bench [-N 82] [-p points] [-n runs] [-w 1,8]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>
#include "coef/coefutil.h"
#include "language/interp/arbreid.h"
#include "language/interp/parse_entry.h"
#include "numeric/vecnumdbl.h"
#include "polynomials/poleval.h"
#include "runtime/cctx.h"
#include "runtime/variable.h"
#include "runtime/zlk_path.h"
#include "runtime/zlk_state.h"
#include "series/serie.h"
#include "startup/zlk_startup.h"

namespace {

struct t_row {
  double first = 0, warm = 0, maxrel = 0, peak_mb = 0;
  int ok = 0;
};

double now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
double peak_mb() {
  rusage u;
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss / 1024.0;
}

// The points, the same in both children: x, y, z of point k at 3k..3k+2.
std::vector<double> points(int p) {
  std::mt19937_64 rng(77);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  std::vector<double> v(3 * (size_t)p);
  for (double& d : v) d = u(rng);
  return v;
}
double maxrel(const std::vector<double>& pts, const std::vector<double>& r, int n) {
  double m = 0;
  for (size_t k = 0; k < r.size(); ++k) {
    const double want = std::pow(1 + pts[3 * k] + pts[3 * k + 1] + pts[3 * k + 2], n);
    m = std::max(m, std::fabs(r[k] - want) / want);
  }
  return m;
}
// The share [lo, hi) of worker t among w over p points.
void share(int t, int w, int p, int& lo, int& hi) {
  lo = (int)((int64_t)p * t / w);
  hi = (int)((int64_t)p * (t + 1) / w);
}

t_row run_zelk(int n, int p, int workers) {
  t_row row;
  setenv("HOME", "/tmp", 1);
  zlk_findzelkdir(nullptr);
  if (!zelk_init(1, 0)) return row;
  FILE* sink = fopen("/dev/null", "w");
  zlk_setstdout(sink);
  zelk(("_mode=POLY$ s=(1+x+y+z)^" + std::to_string(n) + "$").c_str());
  t_cctx* ctx = t_cctx::getLocalCctx();
  t_serie* s = adrser(ctx, "s", 0);
  // the coordinate of each level of the series' own order
  int coord[3];
  for (int i = 0; i < 3; ++i) coord[i] = s->getvar(i + 1)->getDisplayName()[0] - 'x';
  const std::vector<double> pts = points(p);
  std::vector<double> r((size_t)p);
  std::vector<t_polevalsingle*> ev((size_t)workers, nullptr);
  auto evaluate = [&](int t) {
    int lo, hi;
    share(t, workers, p, lo, hi);
    t_vecnumdbl pt(nullptr, 3);
    for (int k = lo; k < hi; ++k) {
      for (int i = 0; i < 3; ++i) pt.set((uint64_t)i, pts[3 * (size_t)k + coord[i]]);
      ev[(size_t)t]->Veval(ctx, nullptr, &pt);
      coef c = ev[(size_t)t]->Vgeteval(ctx);
      double d = 0;
      memcpy(&d, c.data, sizeof d);
      r[(size_t)k] = d;
    }
  };
  auto team = [&](auto body) {
    std::vector<std::thread> th;
    for (int t = 1; t < workers; ++t) th.emplace_back(body, t);
    body(0);
    for (auto& x : th) x.join();
  };
  double t0 = now();
  team([&](int t) {
    ev[(size_t)t] = new t_polevalsingle();
    ev[(size_t)t]->Vinit(ctx, s, IDF_VECDBL, nullptr, -1);
    evaluate(t);
  });
  const double t1 = now();
  team(evaluate);
  const double t2 = now();
  for (t_polevalsingle* e : ev) delete e;
  row.first = t1 - t0 + (now() - t2);
  row.warm = t2 - t1;
  row.maxrel = maxrel(pts, r, n);
  row.peak_mb = peak_mb();
  row.ok = row.maxrel < 1e-10;
  return row;
}

// The same terms, c(a,b,d) x^a y^b z^d with a+b+d <= n, and the same points.
t_row run_loop(int n, int p, int workers) {
  t_row row;
  struct t_term {
    double c;
    int a, b, d;
  };
  std::vector<t_term> terms;
  std::vector<double> lf((size_t)n + 1, 0.0);
  for (int k = 1; k <= n; ++k) lf[(size_t)k] = lf[(size_t)k - 1] + std::log((double)k);
  for (int a = 0; a <= n; ++a)
    for (int b = 0; a + b <= n; ++b)
      for (int d = 0; a + b + d <= n; ++d)
        terms.push_back({std::round(std::exp(lf[n] - lf[a] - lf[b] - lf[d] - lf[n - a - b - d])), a, b, d});
  const std::vector<double> pts = points(p);
  std::vector<double> r((size_t)p);
  auto evaluate = [&](int t) {
    int lo, hi;
    share(t, workers, p, lo, hi);
    std::vector<double> px((size_t)n + 1), py((size_t)n + 1), pz((size_t)n + 1);
    for (int k = lo; k < hi; ++k) {
      px[0] = py[0] = pz[0] = 1;
      for (int e = 1; e <= n; ++e) {
        px[(size_t)e] = px[(size_t)e - 1] * pts[3 * (size_t)k];
        py[(size_t)e] = py[(size_t)e - 1] * pts[3 * (size_t)k + 1];
        pz[(size_t)e] = pz[(size_t)e - 1] * pts[3 * (size_t)k + 2];
      }
      double sum = 0;
      for (const t_term& m : terms) sum += m.c * px[(size_t)m.a] * py[(size_t)m.b] * pz[(size_t)m.d];
      r[(size_t)k] = sum;
    }
  };
  double t0 = now();
  std::vector<std::thread> th;
  for (int t = 1; t < workers; ++t) th.emplace_back(evaluate, t);
  evaluate(0);
  for (auto& x : th) x.join();
  row.first = row.warm = now() - t0;
  row.maxrel = maxrel(pts, r, n);
  row.peak_mb = peak_mb();
  row.ok = row.maxrel < 1e-10;
  return row;
}

bool in_child(bool zelkside, int n, int p, int w, t_row& out) {
  int fd[2];
  if (pipe(fd) != 0) return false;
  fflush(stdout);
  const pid_t pid = fork();
  if (pid == 0) {
    close(fd[0]);
    t_row r = zelkside ? run_zelk(n, p, w) : run_loop(n, p, w);
    _exit(write(fd[1], &r, sizeof r) == (ssize_t)sizeof r ? 0 : 1);
  }
  close(fd[1]);
  const bool got = read(fd[0], &out, sizeof out) == (ssize_t)sizeof out;
  close(fd[0]);
  int st = 0;
  waitpid(pid, &st, 0);
  return got && WIFEXITED(st) && WEXITSTATUS(st) == 0;
}

std::string spread(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  char b[64];
  snprintf(b, sizeof b, "%.2f [%.2f %.2f]", v[v.size() / 2], v.front(), v.back());
  return b;
}
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int n = 82, p = 10000, runs = 5;
  std::vector<int> workers = {1, (int)std::thread::hardware_concurrency()};
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!strcmp(argv[i], "-N")) n = atoi(argv[i + 1]);
    else if (!strcmp(argv[i], "-p")) p = atoi(argv[i + 1]);
    else if (!strcmp(argv[i], "-n")) runs = atoi(argv[i + 1]);
    else if (!strcmp(argv[i], "-w")) {
      workers.clear();
      for (char* s = strtok(argv[i + 1], ","); s; s = strtok(nullptr, ",")) workers.push_back(atoi(s));
    }
  }
  const long terms = (long)(n + 1) * (n + 2) * (n + 3) / 6;
  printf("(1+x+y+z)^%d: %ld terms at %d points, %d runs\n", n, terms, p, runs);
  printf("%-3s %10s %10s %10s %20s %20s %10s %10s %9s %9s\n", "w", "zelk 1st", "zelk warm", "loop", "warm/loop",
         "1st/loop", "z maxrel", "l maxrel", "z peakMB", "l peakMB");
  bool allok = true;
  for (int w : workers) {
    std::vector<t_row> z, l;
    for (int k = 0; k < runs; ++k) {
      t_row a, b;
      if (!in_child(true, n, p, w, a) || !in_child(false, n, p, w, b)) return 2;
      z.push_back(a);
      l.push_back(b);
      allok = allok && a.ok && b.ok;
    }
    std::vector<double> rw, rf, zf, zw, lt, zm, lm, zp, lp;
    for (int k = 0; k < runs; ++k) {
      rw.push_back(z[k].warm / l[k].warm);
      rf.push_back(z[k].first / l[k].warm);
      zf.push_back(z[k].first);
      zw.push_back(z[k].warm);
      lt.push_back(l[k].warm);
      zm.push_back(z[k].maxrel);
      lm.push_back(l[k].maxrel);
      zp.push_back(z[k].peak_mb);
      lp.push_back(l[k].peak_mb);
    }
    printf("%-3d %10.3f %10.3f %10.3f %20s %20s %10.1e %10.1e %9.0f %9.0f\n", w, median(zf), median(zw), median(lt),
           spread(rw).c_str(), spread(rf).c_str(), median(zm), median(lm), median(zp), median(lp));
  }
  return allok ? 0 : 1;
}
