// Series products as a user sees them, side by side with FLINT's exact
// fmpz_mpoly_mul, zelk computing with doubles (the double mode) and with GMP
// integers (the exact mode NUMRATMP):
//   uni       (1+x)^1000 * (1+x)^1001
//   pow2000   (1+x)^2000 by squaring (FLINT: fmpz_mpoly_pow_ui)
//   fatemanN  f*(f+1), f = (1+x+y+z+t)^N, N = 10, 15, 20, 30
//   sparse12  f*g, f = (1+x+y+2z^2+3t^3+5u^5)^12, g = (1+u+t+2z^2+3y^3+5x^5)^12
// Every row runs in a fresh child process: "cold" is the first product of the
// process, "warm" the median of later ones; both include freeing the result.
// zelk and FLINT rows alternate, so that both see the same machine load. Each
// zelk result is checked coefficient by coefficient against FLINT's exact one:
// "exact" counts the coefficients equal to the exact integer, "maxrel" is the
// largest relative error of the others; coefficients beyond the double range
// are counted apart ("ovf") and must be infinite on the zelk side. In the exact
// mode every coefficient must equal FLINT's.
//
// On a shared machine one cold product says little: -n runs every row that
// many times (zelk and FLINT processes still alternating) and prints the
// medians of the times; every zelk run is checked.
//
// Usage: polymul_bench [case ...] [-w 1,2,4,8] [-k dbl,intmp] [-m poly,polp] [-r repeats] [-n runs] [-nohuge]
// -k: zelk's coefficient kinds (default both); -m: zelk's representation of
// series, sparse (POLY, the default) or dense (POLP), both by default;
// -nohuge: zelk's node blocks without transparent huge pages.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "coef/coefzero.h"
#include "numbers/dblcoef.h"
#include "numbers/intmpcoef.h"
#include "numbers/ratmpcoef.h"
#include "runtime/cctx.h"
#include "runtime/variable.h"
#include "runtime/zlk_termslab.h"
#include "series/polparith.h"
#include "series/polyarith.h"
#include "series/polymul_flatexact.h"
#include "series/polytask.h"
#include "startup/zlk_startup.h"
#ifdef ZELK_HAVE_FLINT
#include <flint/flint.h>
#include <flint/fmpz.h>
#include <flint/fmpz_mpoly.h>
#endif

namespace {

double now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

long rss_kb() {
  long pages = 0, resident = 0;
  FILE* f = fopen("/proc/self/statm", "r");
  if (f) {
    if (fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    fclose(f);
  }
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

struct t_case {
  const char* name;
  const char* a;  // FLINT text of the operands' bases
  int na;
  const char* b;
  int nb;
  bool plus1;  // b = a + 1
  bool power;  // a^na by squaring, no b
};
const t_case kCases[] = {
    {"uni", "1+x", 1000, "1+x", 1001, false, false},
    {"pow2000", "1+x", 2000, "", 0, false, true},
    {"fateman10", "1+x+y+z+t", 10, "", 0, true, false},
    {"fateman15", "1+x+y+z+t", 15, "", 0, true, false},
    {"fateman20", "1+x+y+z+t", 20, "", 0, true, false},
    {"fateman30", "1+x+y+z+t", 30, "", 0, true, false},
    {"sparse12", "1+x+y+2*z^2+3*t^3+5*u^5", 12, "1+u+t+2*z^2+3*y^3+5*x^5", 12, false, false},
};
const char* kVars[] = {"x", "y", "z", "t", "u"};

// What a child reports for one row.
struct t_row {
  double cold = 0, cold_free = 0, warm = 0, warm_free = 0;
  double rss_mb = 0, model_mb = 0;  // resident growth of the cold product; nodes x 48 bytes
  long terms = 0, exact = 0, ovf = 0, bad = 0;
  double maxrel = 0;
  bool ok = false;
  char sums[16] = "";  // exact mode: how the sums were held
};

// ---- zelk side ----

// zelk's coefficient kind of a row.
enum t_kind { K_DBL, K_INTMP };
const char* kKindName[] = {"dbl", "intmp"};

struct t_zelk {
  t_cctx ctx;
  std::vector<std::unique_ptr<t_variable>> vars;
  t_kind kind;
  bool dense = false;  // operands and products in the dense representation
  explicit t_zelk(t_kind k) : kind(k) {
    t_cctx::setLocalCctx(&ctx);
    zlk_startup_register();
    coef_vtable_init();
    coefzero_vtable_init();
    coefdbl_vtable_init();
    coefintmp_vtable_init();
    coefratmp_vtable_init();
    coefpoly_vtable_init();
    coefpolp_vtable_init();
    zlk_polytask_init();
    for (const char* n : kVars) vars.emplace_back(new t_variable(n));
  }
  // A sum of terms written like "1+x+2*z^2" (coefficients and powers optional).
  coef parse(const char* s) {
    coef r = coef_zero();
    std::string text(s);
    size_t i = 0;
    while (i < text.size()) {
      size_t j = text.find('+', i);
      if (j == std::string::npos) j = text.size();
      std::string term = text.substr(i, j - i);
      double c = 1;
      int var = -1, e = 0;
      size_t star = term.find('*');
      if (isdigit((unsigned char)term[0])) {
        c = atof(term.c_str());
        term = star == std::string::npos ? "" : term.substr(star + 1);
      }
      if (!term.empty()) {
        for (int v = 0; v < 5; ++v)
          if (term.compare(0, strlen(kVars[v]), kVars[v]) == 0) var = v;
        size_t hat = term.find('^');
        e = hat == std::string::npos ? 1 : atoi(term.c_str() + hat + 1);
      }
      coef* slot = var >= 0 ? polynome_insert(&ctx, r, vars[var].get(), e) : polynome_insert_cst(r);
      *slot = number((long long)c);
      i = j + 1;
    }
    return polynome_supzero(r, 1);
  }
  coef number(long long v) const { return kind == K_INTMP ? intmp_ll2coef(v) : doublcoef((double)v); }
  coef mul(coef& a, int ka, coef& b, int kb, bool par) {
    if (dense) return coef_rec(a).mulnotr[(unsigned char)b.flag](&ctx, &a, ka, &b, kb, par);
    return Jmulpoly_poly(&ctx, &a, ka, &b, kb, par);
  }
  // x^n by squaring, as the console's power does; x is consumed.
  coef power(coef x, int n, bool par) {
    coef r = coef_zero();
    bool first = true;
    while (n) {
      if (n & 1) {
        if (first) r = copycoef(x), first = false;
        else r = mul(r, 0, x, 1, par);
      }
      n >>= 1;
      if (n) x = mul(x, 0, x, 1, par);
    }
    annulcoef(&x);
    return r;
  }
};

long count_nodes(const coef& c) {
  if (c.flag != BH_POLY) return 0;
  long n = 0;
  for (const terme* t = coef2poly(c).getrootterm(); t; t = t->next) n += 1 + count_nodes(t->c);
  return n;
}

// The leaves of c: exponents packed 12 bits per variable, and the numbers.
void leaves(const coef& c, std::vector<int>& e, const t_zelk& z, std::vector<std::pair<uint64_t, const coef*>>& out) {
  if (c.flag != BH_POLY) {
    if (zlk_iszero(c)) return;
    uint64_t k = 0;
    for (int v = 0; v < 5; ++v) k = (k << 12) | (uint64_t)e[v];
    out.push_back({k, &c});
    return;
  }
  const polynome& p = coef2poly(c);
  int v = 0;
  while (z.vars[v].get() != p.getvar()) ++v;
  for (const terme* t = p.getrootterm(); t; t = t->next) {
    e[v] += t->deg;
    leaves(t->c, e, z, out);
    e[v] -= t->deg;
  }
}

#ifdef ZELK_HAVE_FLINT
struct t_flint {
  fmpz_mpoly_ctx_t ctx;
  fmpz_mpoly_t a, b;
  t_flint(const t_case& k) {
    fmpz_mpoly_ctx_init(ctx, 5, ORD_LEX);
    fmpz_mpoly_init(a, ctx);
    fmpz_mpoly_init(b, ctx);
    fmpz_mpoly_set_str_pretty(a, k.a, kVars, ctx);
    if (!k.power) fmpz_mpoly_pow_ui(a, a, k.na, ctx);
    if (k.plus1) {
      fmpz_mpoly_add_ui(b, a, 1, ctx);
    } else if (!k.power) {
      fmpz_mpoly_set_str_pretty(b, k.b, kVars, ctx);
      fmpz_mpoly_pow_ui(b, b, k.nb, ctx);
    }
  }
  ~t_flint() {
    fmpz_mpoly_clear(a, ctx);
    fmpz_mpoly_clear(b, ctx);
    fmpz_mpoly_ctx_clear(ctx);
  }
  void mul(fmpz_mpoly_t r, const t_case& k) {
    if (k.power) fmpz_mpoly_pow_ui(r, a, k.na, ctx);
    else fmpz_mpoly_mul(r, a, b, ctx);
  }
};

// zelk's result against the exact one.
void check(const coef& r, const t_zelk& z, const t_case& k, t_row& row) {
  std::vector<std::pair<uint64_t, const coef*>> got;
  std::vector<int> e(5, 0);
  leaves(r, e, z, got);
  std::sort(got.begin(), got.end(), [](auto& x, auto& y) { return x.first < y.first; });
  t_flint f(k);
  fmpz_mpoly_t w;
  fmpz_mpoly_init(w, f.ctx);
  flint_set_num_threads((int)std::thread::hardware_concurrency());
  f.mul(w, k);
  const slong n = fmpz_mpoly_length(w, f.ctx);
  std::vector<std::pair<uint64_t, slong>> want((size_t)n);
  ulong ex[5];
  for (slong i = 0; i < n; ++i) {
    fmpz_mpoly_get_term_exp_ui(ex, w, i, f.ctx);
    uint64_t key = 0;
    for (int v = 0; v < 5; ++v) key = (key << 12) | ex[v];
    want[(size_t)i] = {key, i};
  }
  std::sort(want.begin(), want.end());
  row.terms = (long)got.size();
  row.ok = (slong)got.size() == n;
  fmpz_t c, zc;
  fmpz_init(c);
  fmpz_init(zc);
  for (size_t i = 0; row.ok && i < got.size(); ++i) {
    if (got[i].first != want[i].first) {
      row.ok = false;
      break;
    }
    fmpz_mpoly_get_term_coeff_fmpz(c, w, want[i].second, f.ctx);
    const coef& num = *got[i].second;
    if (z.kind == K_INTMP) {
      // exact numbers: FLINT's integer, held by the integer kind
      mpz_t m;
      mpz_init(m);
      fmpz_get_mpz(m, c);
      if (num.flag == BH_INTMP && mpz_cmp(m, intmpof(num)) == 0)
        ++row.exact;
      else
        ++row.bad;
      mpz_clear(m);
      continue;
    }
    const double v = num.flag == BH_DBL ? *reinterpret_cast<const double*>(num.data) : NAN;
    if (fmpz_bits(c) > 1023) {
      ++row.ovf;
      if (!std::isinf(v)) ++row.bad;
      continue;
    }
    if (std::isfinite(v) && v == std::floor(v)) {
      fmpz_set_d(zc, v);
      if (fmpz_equal(zc, c)) {
        ++row.exact;
        continue;
      }
    }
    const double d = fmpz_get_d(c);
    const double rel = std::fabs(v - d) / std::fabs(d);
    if (!(rel <= 1e-12)) ++row.bad;
    row.maxrel = std::max(row.maxrel, std::isnan(rel) ? INFINITY : rel);
  }
  row.ok = row.ok && row.bad == 0;
  fmpz_clear(c);
  fmpz_clear(zc);
  fmpz_mpoly_clear(w, f.ctx);
}
#endif

t_row run_zelk(const t_case& k, t_kind kind, bool dense, int workers, int repeats) {
  t_row row;
  t_zelk z(kind);
  zlk_polytask_setworkers(workers);
  const bool par = workers > 1;
  coef a = k.power ? z.parse(k.a) : z.power(z.parse(k.a), k.na, false);
  coef b = coef_zero();
  if (k.plus1) {
    b = copycoef(a);
    coef one = z.number(1);
    b = Jaddpoly_cst(&z.ctx, &b, 0, &one, 0, 0);
  } else if (!k.power) {
    b = z.power(z.parse(k.b), k.nb, false);
  }
  if (dense) {
    // operands built sparse, converted once before the timing
    creutoplein(&a, 0);
    creutoplein(&b, 0);
    z.dense = true;
  }
  auto product = [&]() { return k.power ? z.power(copycoef(a), k.na, par) : z.mul(a, 1, b, 1, par); };
  const long rss0 = rss_kb();
  g_zlk_polymul_flatexact_words = -1;
  double t0 = now();
  coef r = product();
  double t1 = now();
  if (kind == K_INTMP) {
    // words per sum: w+d a word and a double; r: runs summed in registers
    const int nw = g_zlk_polymul_flatexact_words;
    if (nw < 0)
      snprintf(row.sums, sizeof row.sums, "lists");
    else if (nw == 0)
      snprintf(row.sums, sizeof row.sums, "packed");
    else
      snprintf(row.sums, sizeof row.sums, "%s%s", g_zlk_polymul_flatexact_float ? "w+d" : nw == 1 ? "1w" : nw == 2 ? "2w" : "3w",
               g_zlk_polymul_flatexact_runs ? " r" : "");
  }
  row.rss_mb = (rss_kb() - rss0) / 1024.0;
  row.model_mb = count_nodes(r) * 48.0 / (1 << 20);
#ifdef ZELK_HAVE_FLINT
  if (dense) {
    // the values checked on their sparse form
    coef s = polplein_tosparse(r);
    check(s, z, k, row);
    annulcoef(&s);
  } else {
    check(r, z, k, row);
  }
#else
  row.terms = coeffs_count(&r);
  row.ok = true;
#endif
  double t2 = now();
  annulcoef(&r);
  double t3 = now();
  row.cold = t1 - t0 + (t3 - t2);
  row.cold_free = t3 - t2;
  std::vector<double> w, wf;
  for (int i = 0; i < repeats; ++i) {
    t0 = now();
    r = product();
    t1 = now();
    annulcoef(&r);
    t2 = now();
    w.push_back(t2 - t0);
    wf.push_back(t2 - t1);
  }
  std::sort(w.begin(), w.end());
  std::sort(wf.begin(), wf.end());
  row.warm = w[w.size() / 2];
  row.warm_free = wf[wf.size() / 2];
  return row;
}

#ifdef ZELK_HAVE_FLINT
t_row run_flint(const t_case& k, int workers, int repeats) {
  // FLINT as its users run it: GMP on the C heap, not on zelk's blocks (this
  // fresh process has made no number yet).
  mp_set_memory_functions(nullptr, nullptr, nullptr);
  t_row row;
  t_flint f(k);
  flint_set_num_threads(workers);
  std::vector<double> w, wf;
  for (int i = 0; i <= repeats; ++i) {
    fmpz_mpoly_t r;
    fmpz_mpoly_init(r, f.ctx);
    const long rss0 = rss_kb();
    double t0 = now();
    f.mul(r, k);
    double t1 = now();
    if (i == 0) {
      row.rss_mb = (rss_kb() - rss0) / 1024.0;
      row.terms = fmpz_mpoly_length(r, f.ctx);
    }
    fmpz_mpoly_clear(r, f.ctx);
    double t2 = now();
    if (i == 0) {
      row.cold = t2 - t0, row.cold_free = t2 - t1;
    } else {
      w.push_back(t2 - t0);
      wf.push_back(t2 - t1);
    }
  }
  std::sort(w.begin(), w.end());
  std::sort(wf.begin(), wf.end());
  row.warm = w[w.size() / 2];
  row.warm_free = wf[wf.size() / 2];
  row.ok = true;
  return row;
}
#endif

// Runs f in a fresh process and returns what it reports.
template <class F>
bool in_child(F f, t_row& out) {
  int fd[2];
  if (pipe(fd) != 0) return false;
  pid_t pid = fork();
  if (pid == 0) {
    close(fd[0]);
    t_row r = f();
    ssize_t n = write(fd[1], &r, sizeof r);
    _exit(n == (ssize_t)sizeof r ? 0 : 1);
  }
  close(fd[1]);
  ssize_t n = read(fd[0], &out, sizeof out);
  close(fd[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return n == (ssize_t)sizeof out && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The median of each time over the runs of one row; counts and the check
// from the first run (every run's check is kept apart by the caller).
t_row median_row(const std::vector<t_row>& rows) {
  t_row m = rows[0];
  auto med = [&](double t_row::*field) {
    std::vector<double> v;
    for (const t_row& r : rows) v.push_back(r.*field);
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  m.cold = med(&t_row::cold);
  m.cold_free = med(&t_row::cold_free);
  m.warm = med(&t_row::warm);
  m.warm_free = med(&t_row::warm_free);
  m.rss_mb = med(&t_row::rss_mb);
  return m;
}

void load(const char* when) {
  double l[3] = {0, 0, 0};
  getloadavg(l, 3);
  printf("# load %s: %.2f %.2f %.2f on %u cores\n", when, l[0], l[1], l[2], std::thread::hardware_concurrency());
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> workers;
  std::vector<t_kind> kinds;
  std::vector<bool> reps;  // dense or not
  std::vector<const t_case*> cases;
  int repeats = 3, runs = 1;
  for (int i = 1; i < argc; ++i) {
    if (!strcmp(argv[i], "-w") && i + 1 < argc) {
      for (char* s = strtok(argv[++i], ","); s; s = strtok(nullptr, ",")) workers.push_back(atoi(s));
    } else if (!strcmp(argv[i], "-k") && i + 1 < argc) {
      for (char* s = strtok(argv[++i], ","); s; s = strtok(nullptr, ","))
        kinds.push_back(!strcmp(s, "intmp") ? K_INTMP : K_DBL);
    } else if (!strcmp(argv[i], "-m") && i + 1 < argc) {
      for (char* s = strtok(argv[++i], ","); s; s = strtok(nullptr, ",")) reps.push_back(!strcmp(s, "polp"));
    } else if (!strcmp(argv[i], "-nohuge")) {
      g_zlk_termslab_hugepages = false;
    } else if (!strcmp(argv[i], "-n") && i + 1 < argc) {
      runs = std::max(1, atoi(argv[++i]));
    } else if (!strcmp(argv[i], "-r") && i + 1 < argc) {
      repeats = std::max(1, atoi(argv[++i]));
    } else {
      for (const t_case& k : kCases)
        if (!strcmp(argv[i], k.name)) cases.push_back(&k);
    }
  }
  if (workers.empty()) {
    const int all = (int)std::thread::hardware_concurrency();
    for (int w = 1; w < all; w *= 2) workers.push_back(w);
    workers.push_back(all);
  }
  if (cases.empty())
    for (const t_case& k : kCases) cases.push_back(&k);
  if (kinds.empty()) kinds = {K_DBL, K_INTMP};
  if (reps.empty()) reps = {false, true};
  load("at start");
  if (!g_zlk_termslab_hugepages) printf("# zelk's node blocks without huge pages\n");
  printf("# times in ms, product plus freeing of the result; FLINT: fmpz (exact integers) on every row\n");
  printf("# free: freeing the result, cold and warm; times are medians of %d run(s)\n", runs);
  printf("%-10s %-5s %-4s %2s | %9s %9s %5s | %9s %9s %5s | %7s %7s %7s | %8s %8s %8s | %9s %7s %6s %8s %-5s %s\n", "case", "kind", "rep", "w",
         "zelk cold", "FLINT", "ratio", "zelk warm", "FLINT", "ratio", "z free", "zw free", "F free", "z rss MB", "nodes MB",
         "F rss MB", "terms", "exact", "ovf", "maxrel", "check", "sums");
  int status = 0;
  for (const t_case* k : cases)
    for (t_kind kind : kinds)
      for (bool dense : reps)
      for (int w : workers) {
      t_row z, f;
      bool zok = true, fok = true;
      std::vector<t_row> zs, fs;
      for (int run = 0; run < runs; ++run) {
        t_row zr, fr;
        zok = in_child([&] { return run_zelk(*k, kind, dense, w, repeats); }, zr) && zr.ok && zok;
        zs.push_back(zr);
#ifdef ZELK_HAVE_FLINT
        fok = in_child([&] { return run_flint(*k, w, repeats); }, fr) && fok;
        fs.push_back(fr);
#else
        fok = false;
#endif
      }
      z = median_row(zs);
      if (fok) f = median_row(fs);
      z.ok = zok;
      const bool good = zok && (!fok || z.terms == f.terms);
      if (!good) status = 1;
      auto ratio = [&](double a, double b) { return fok && b > 0 ? a / b : NAN; };
      printf("%-10s %-5s %-4s %2d | %9.1f %9.1f %5.2f | %9.1f %9.1f %5.2f | %7.1f %7.1f %7.1f | %8.1f %8.1f %8.1f | %9ld %7ld %6ld %8.1e %-5s %s\n",
             k->name, kKindName[kind], dense ? "POLP" : "POLY", w, 1e3 * z.cold, 1e3 * f.cold, ratio(z.cold, f.cold), 1e3 * z.warm, 1e3 * f.warm,
             ratio(z.warm, f.warm), 1e3 * z.cold_free, 1e3 * z.warm_free, 1e3 * f.cold_free, z.rss_mb, z.model_mb, f.rss_mb, z.terms,
             z.exact, z.ovf, z.maxrel, good ? "ok" : "FAILED", z.sums);
      fflush(stdout);
    }
  load("at end");
  return status;
}
