// The truncated exponential of a Poisson series as a user types it, beside
// FLINT's Taylor sum of the same series, in three shapes (variables and
// angles), every term of degree at least 1 in e:
//   2 and 2: p = e cos(a) + e f cos(b)/2 + e^2 cos(a - b)/5
//   3 and 3: p = e cos(a) + e f cos(b)/2 + e g cos(c)/3 + e^2 cos(a - b + c)/5
//   1 and 3: p = e cos(a) + e cos(b)/2 + e cos(c)/3 + e^2 cos(a - b + c)/5
// exp(p) to e^N (N = 20 by default), exact (zelk in NUMRATMP).
// zelk runs the statement through its interpreter ("r = exp(p)$", the result
// freed after). FLINT holds the series as a polynomial in e, the other
// variables and the angles' exponentials X, Y, Z (fmpq_mpoly, lexicographic,
// e first): cos(a) is (X + 1/X)/2, and a term e^d X^i Y^j Z^k is kept as
// e^d X^(i+d) Y^(j+d) Z^(k+d), which no product or sum of these series takes
// below zero (no angle's multiple passes the degree in e); exp(p) is the sum
// of p^k/k! for k <= N, each power cut to e^N after its product (the square
// root: binomial(1/2, k) for 1/k!).
//
// Every run of a row is a pair of fresh child processes, zelk then FLINT, so
// that both see the same load: "cold" is the first exponential of the process
// with its freeing, "warm" the median of later ones. "peak" is each side's
// peak resident size in its own process. Ratios are zelk over FLINT, per pair:
// the median with the least and the greatest in brackets. zelk's result is
// checked term by term against FLINT's, outside the timing: every coefficient
// must be FLINT's.
//
// Usage: poisson_exp_bench [-w 1,15] [-n runs] [-r repeats] [-e order] [-s] [-p 2,3,1]
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>
#include "bench_child.h"
#include "bench_clock.h"
#include "language/interp/parse_entry.h"
#include "runtime/capture.h"
#include "runtime/system/system.h"
#include "startup/zlk_startup.h"
#ifdef ZELK_HAVE_FLINT
#include <flint/flint.h>
#include <flint/fmpq.h>
#include <flint/fmpq_mpoly.h>
#endif

namespace {

// The square root of 1 + p rather than exp(p).
bool g_sqrt = false;

// A series: its variables (e first) and angles, as zelk reads it and as FLINT
// holds it (the angles' exponents shifted by the degree in e).
struct t_shape {
  int vars, angles;
  const char* zelk;
  const char* flint;
};
const t_shape kShapes[] = {
    {2, 2, "p = e*cos(a) + e*f*cos(b)/2 + e^2*cos(a - b)/5$",
     "e*(X^2+1)*Y/2 + e*f*X*(Y^2+1)/4 + e^2*(X^3*Y+X*Y^3)/10"},
    {3, 3, "p = e*cos(a) + e*f*cos(b)/2 + e*g*cos(c)/3 + e^2*cos(a - b + c)/5$",
     "e*(X^2+1)*Y*Z/2 + e*f*X*(Y^2+1)*Z/4 + e*g*X*Y*(Z^2+1)/6 + e^2*(X^3*Y*Z^3+X*Y^3*Z)/10"},
    {1, 3, "p = e*cos(a) + e*cos(b)/2 + e*cos(c)/3 + e^2*cos(a - b + c)/5$",
     "e*(X^2+1)*Y*Z/2 + e*X*(Y^2+1)*Z/4 + e*X*Y*(Z^2+1)/6 + e^2*(X^3*Y*Z^3+X*Y^3*Z)/10"}};
const t_shape* g_shape = &kShapes[0];
const char* statement() { return g_sqrt ? "r = (1 + p)^(1/2)$ r = 0$" : "r = exp(p)$ r = 0$"; }

// What a child reports.
struct t_row {
  double cold = 0, warm = 0, peak_mb = 0;
  long terms = 0, bad = 0;
  bool ok = false;
};

double peak_mb() {
  unsigned long long current = 0, peak = 0;
  zlk_getmemused(current, peak);
  return peak / 1048576.0;
}


// Exponents (e, the other variables, the angles' shifted) -> the
// coefficient's text.
typedef std::map<std::vector<long>, std::string> t_terms;

#ifdef ZELK_HAVE_FLINT
// FLINT's Taylor sum.
struct t_flint {
  fmpq_mpoly_ctx_t ctx;
  fmpq_mpoly_t p;
  int order, n;
  explicit t_flint(int o) : order(o), n(g_shape->vars + g_shape->angles) {
    fmpq_mpoly_ctx_init(ctx, n, ORD_LEX);
    fmpq_mpoly_init(p, ctx);
    const char* names[] = {"e", "f", "g"};
    const char* angles[] = {"X", "Y", "Z"};
    std::vector<const char*> vars;
    for (int v = 0; v < g_shape->vars; ++v) vars.push_back(names[v]);
    for (int v = 0; v < g_shape->angles; ++v) vars.push_back(angles[v]);
    // e^d X^i Y^j Z^k kept as e^d X^(i+d) Y^(j+d) Z^(k+d): e cos(a) is
    // e (X^2 + 1) Y Z / 2 with three angles
    fmpq_mpoly_set_str_pretty(p, g_shape->flint, vars.data(), ctx);
  }
  ~t_flint() {
    fmpq_mpoly_clear(p, ctx);
    fmpq_mpoly_ctx_clear(ctx);
  }
  // a cut to e^order: the terms of higher degree in e lead in this order
  void cut(fmpq_mpoly_t a) {
    const slong len = fmpq_mpoly_length(a, ctx);
    slong first = 0;
    std::vector<ulong> ex((size_t)n);
    while (first < len) {
      fmpq_mpoly_get_term_exp_ui(ex.data(), a, first, ctx);
      if (ex[0] <= (ulong)order) break;
      ++first;
    }
    if (first == 0) return;
    fmpq_mpoly_t b;
    fmpq_mpoly_init(b, ctx);
    fmpq_t c;
    fmpq_init(c);
    for (slong i = first; i < len; ++i) {
      fmpq_mpoly_get_term_exp_ui(ex.data(), a, i, ctx);
      fmpq_mpoly_get_term_coeff_fmpq(c, a, i, ctx);
      fmpq_mpoly_push_term_fmpq_ui(b, c, ex.data(), ctx);
    }
    fmpq_mpoly_swap(a, b, ctx);
    fmpq_clear(c);
    fmpq_mpoly_clear(b, ctx);
  }
  void exp(fmpq_mpoly_t s) {
    fmpq_mpoly_t t;
    fmpq_mpoly_init(t, ctx);
    fmpq_mpoly_one(t, ctx);
    fmpq_mpoly_one(s, ctx);
    fmpq_t c;
    fmpq_init(c);
    for (int k = 1; k <= order; ++k) {
      fmpq_mpoly_mul(t, t, p, ctx);
      cut(t);
      if (g_sqrt) {
        // binomial(1/2, k) / binomial(1/2, k - 1) = (3/2 - k) / k
        fmpq_set_si(c, 3 - 2 * k, 2 * k);
        fmpq_mpoly_scalar_mul_fmpq(t, t, c, ctx);
      } else {
        fmpq_mpoly_scalar_div_si(t, t, k, ctx);
      }
      fmpq_mpoly_add(s, s, t, ctx);
    }
    fmpq_clear(c);
    fmpq_mpoly_clear(t, ctx);
  }
  t_terms terms(const fmpq_mpoly_t s) {
    t_terms out;
    std::vector<ulong> ex((size_t)n);
    fmpq_t c;
    fmpq_init(c);
    for (slong i = 0; i < fmpq_mpoly_length(s, ctx); ++i) {
      fmpq_mpoly_get_term_exp_ui(ex.data(), s, i, ctx);
      fmpq_mpoly_get_term_coeff_fmpq(c, s, i, ctx);
      char* txt = fmpq_get_str(nullptr, 10, c);
      out[std::vector<long>(ex.begin(), ex.end())] = txt;
      flint_free(txt);
    }
    fmpq_clear(c);
    return out;
  }
};
#endif

// zelk's printed terms, one a line ("+ 1/10*e**2*_EXa1*_EXc1*_EXb1**-1"),
// with the angles' exponents shifted by the degree in e as FLINT's are.
t_terms parse_zelk(const std::string& text) {
  t_terms out;
  size_t i = 0;
  while (i < text.size()) {
    size_t j = text.find('\n', i);
    if (j == std::string::npos) j = text.size();
    std::string line = text.substr(i, j - i);
    i = j + 1;
    size_t a = line.find_first_not_of(" \t+");
    if (a == std::string::npos || line.find('=') != std::string::npos) continue;  // the header "r(e,...) ="
    bool neg = line[a] == '-';
    if (neg) a = line.find_first_not_of(" \t", a + 1);
    const int nv = g_shape->vars, na = g_shape->angles;
    std::vector<long> ex((size_t)(nv + na), 0);
    std::string coef = "1";
    size_t k = a;
    bool first = true;
    while (k < line.size()) {
      size_t star = k;
      while (star < line.size() && !(line[star] == '*' && (star + 1 >= line.size() || line[star + 1] != '*'))) {
        if (line[star] == '*') ++star;  // "**"
        ++star;
      }
      std::string factor = line.substr(k, star - k);
      k = star + 1;
      long power = 1;
      std::string base = factor;
      if (size_t pw = factor.find("**"); pw != std::string::npos) {
        base = factor.substr(0, pw);
        power = atol(factor.c_str() + pw + 2);
      }
      if (first && (isdigit((unsigned char)base[0]))) {
        coef = base;
      } else if (base == "e") {
        ex[0] += power;
      } else if (nv > 1 && base == "f") {
        ex[1] += power;
      } else if (nv > 2 && base == "g") {
        ex[2] += power;
      } else if (base.size() == 5 && base.compare(0, 3, "_EX") == 0 && base[4] == '1' && base[3] >= 'a' &&
                 base[3] < 'a' + na) {
        ex[(size_t)(nv + base[3] - 'a')] += power;
      } else {
        coef = "?" + factor;  // never equal to FLINT's
      }
      first = false;
    }
    for (int v = nv; v < nv + na; ++v) ex[(size_t)v] += ex[0];
    out[ex] = neg ? "-" + coef : coef;
  }
  return out;
}


// The first run, the median of the repeats and the peak memory of once().
template <class F>
void time_runs(t_row& row, int repeats, F once) {
  row.cold = once();
  std::vector<double> w;
  for (int i = 0; i < repeats; ++i) w.push_back(once());
  row.warm = bench_median(w);
  row.peak_mb = peak_mb();
}

t_row run_zelk(int workers, int repeats, int order) {
  t_row row;
  static char home[] = "/tmp/zelk_bench.XXXXXX";
  if (!mkdtemp(home)) return row;
  setenv("HOME", home, 1);
  zlk_findzelkdir(nullptr);
  zelk_init(1, 0);
  const std::string setup = "_cpu = " + std::to_string(workers) + "$ _modenum = NUMRATMP$ T = ({e, " +
                            std::to_string(order) + "})$ usetronc(T)$ " + g_shape->zelk;
  zelk(setup.c_str());
  auto once = [] {
    const double t0 = bench_now();
    zelk(statement());
    return bench_now() - t0;
  };
  time_runs(row, repeats, once);
  const std::string text =
      capture_stdout([] { zelk(g_sqrt ? "r = (1 + p)^(1/2)$ r;" : "r = exp(p)$ r;"); });
  t_terms got = parse_zelk(text);
  row.terms = (long)got.size();
#ifdef ZELK_HAVE_FLINT
  t_flint f(order);
  fmpq_mpoly_t s;
  fmpq_mpoly_init(s, f.ctx);
  f.exp(s);
  t_terms want = f.terms(s);
  fmpq_mpoly_clear(s, f.ctx);
  row.ok = got.size() == want.size();
  for (auto& [e, c] : want) {
    auto it = got.find(e);
    if (it == got.end() || it->second != c) {
      if (++row.bad <= 3) {
        fprintf(stderr, "exponents");
        for (long x : e) fprintf(stderr, " %ld", x);
        fprintf(stderr, ": FLINT %s, zelk %s\n", c.c_str(), it == got.end() ? "none" : it->second.c_str());
      }
    }
  }
  row.ok = row.ok && row.bad == 0;
#else
  row.ok = !got.empty();
#endif
  return row;
}

#ifdef ZELK_HAVE_FLINT
t_row run_flint(int workers, int repeats, int order) {
  t_row row;
  flint_set_num_threads(workers);
  t_flint f(order);
  auto once = [&] {
    const double t0 = bench_now();
    fmpq_mpoly_t s;
    fmpq_mpoly_init(s, f.ctx);
    f.exp(s);
    row.terms = fmpq_mpoly_length(s, f.ctx);
    fmpq_mpoly_clear(s, f.ctx);
    return bench_now() - t0;
  };
  time_runs(row, repeats, once);
  row.ok = true;
  return row;
}
#endif

// One side in a fresh process (this program run again).
bool in_child(const char* side, int workers, int repeats, int order, t_row& out) {
  return bench_in_child({"poisson_exp_bench", "--child", side, std::to_string(workers), std::to_string(repeats),
                         std::to_string(order), g_sqrt ? "sqrt" : "exp", std::to_string(g_shape - kShapes)},
                        6, out);
}


}  // namespace

int main(int argc, char** argv) {
  if (argc == 9 && !strcmp(argv[1], "--child")) {
    g_sqrt = !strcmp(argv[7], "sqrt");
    g_shape = &kShapes[std::clamp(atoi(argv[8]), 0, 2)];
    const int workers = atoi(argv[3]), repeats = atoi(argv[4]), order = atoi(argv[5]);
    t_row r;
#ifdef ZELK_HAVE_FLINT
    r = !strcmp(argv[2], "z") ? run_zelk(workers, repeats, order) : run_flint(workers, repeats, order);
#else
    r = run_zelk(workers, repeats, order);
#endif
    return write(atoi(argv[6]), &r, sizeof r) == (ssize_t)sizeof r ? 0 : 1;
  }
  std::vector<int> workers;
  std::vector<const t_shape*> shapes;
  int runs = 5, repeats = 3, order = 20;
  for (int i = 1; i < argc; ++i) {
    if (!strcmp(argv[i], "-w") && i + 1 < argc) {
      for (char* s = strtok(argv[++i], ","); s; s = strtok(nullptr, ",")) workers.push_back(atoi(s));
    } else if (!strcmp(argv[i], "-n") && i + 1 < argc) {
      runs = std::max(1, atoi(argv[++i]));
    } else if (!strcmp(argv[i], "-r") && i + 1 < argc) {
      repeats = std::max(1, atoi(argv[++i]));
    } else if (!strcmp(argv[i], "-s")) {
      g_sqrt = true;
    } else if (!strcmp(argv[i], "-e") && i + 1 < argc) {
      order = std::max(1, atoi(argv[++i]));
    } else if (!strcmp(argv[i], "-p") && i + 1 < argc) {
      // shapes by their number of variables: 2, 3, or 1 (three angles)
      for (char* s = strtok(argv[++i], ","); s; s = strtok(nullptr, ","))
        for (const t_shape& k : kShapes)
          if (k.vars == atoi(s)) shapes.push_back(&k);
    }
  }
  if (workers.empty()) workers = {1, 8};
  if (shapes.empty()) shapes = {&kShapes[0], &kShapes[1]};
  printf("# %s to e^%d, exact; times in ms, medians of %d pairs of runs; ratios zelk/FLINT: median [least greatest]\n",
         g_sqrt ? "(1 + p)^(1/2)" : "exp(p)", order, runs);
  for (const t_shape* sh : shapes) printf("# %d variables, %d angles: %s\n", sh->vars, sh->angles, sh->zelk);
  printf("%-3s %2s %5s | %8s %8s %-18s | %8s %8s %-18s | %7s %7s %-18s | %7s %s\n", "v,a", "w", "load", "z cold",
         "F cold", "ratio", "z warm", "F warm", "ratio", "z peak", "F peak", "ratio", "terms", "check");
  int status = 0;
  for (const t_shape* sh : shapes) {
    for (int w : workers) {
      g_shape = sh;
      const double load = bench_loadavg();
      std::vector<t_row> zs, fs;
      bool zok = true, fok = true;
      for (int r = 0; r < runs; ++r) {
        t_row z, f;
        zok = in_child("z", w, repeats, order, z) && z.ok && zok;
        zs.push_back(z);
#ifdef ZELK_HAVE_FLINT
        fok = in_child("f", w, repeats, order, f) && fok;
#else
        fok = false;
#endif
        fs.push_back(f);
      }
      const bool good = zok && (!fok || zs[0].terms == fs[0].terms);
      printf("%d,%d %2d %5.1f | %8.1f %8.1f %-18s | %8.1f %8.1f %-18s | %7.1f %7.1f %-18s | %7ld %s\n", sh->vars,
             sh->angles, w, load,
             1e3 * bench_median_of(zs, &t_row::cold), 1e3 * bench_median_of(fs, &t_row::cold),
             bench_spread_of(zs, fs, &t_row::cold).c_str(), 1e3 * bench_median_of(zs, &t_row::warm),
             1e3 * bench_median_of(fs, &t_row::warm), bench_spread_of(zs, fs, &t_row::warm).c_str(),
             bench_median_of(zs, &t_row::peak_mb), bench_median_of(fs, &t_row::peak_mb),
             bench_spread_of(zs, fs, &t_row::peak_mb).c_str(), zs[0].terms,
             good ? "ok" : "FAILED");
      fflush(stdout);
      if (!good) status = 1;
    }
  }
  return status;
}
