// Determinants of integer matrices and of matrices of polynomials, zelk
// beside FLINT and PARI/GP:
//   int200   200 x 200 entries drawn uniformly from [-1000, 1000]
//   int100   100 x 100, the same entries
//   int60w   60 x 60, entries drawn from [-10^18, 10^18]
//   int3     3 x 3, entries from [-1000, 1000] (fraction-free elimination)
//   poly12   12 x 12 polynomials in x of degree 5, coefficients drawn from
//            [-100, 100], by the default method
//   poly12i  the same matrices by the method "interpol"
//   poly12m  the same matrices by the method "interpol_modular" (the grid
//            modulo primes, the images joined by Chinese remaindering)
// zelk takes the determinant command's road on an array of GMP integers or of
// series in the numeric mode NUMRATMP (matrix_det: the coefficient matrix built
// from the array, the value made and freed), and for the integer rows also the
// statement as a script types it, "D = det(M)$" on an array M made by a
// literal (the argument's evaluation and the assignment included; its value
// is checked as the others); FLINT fmpz_mat_det and
// fmpz_poly_mat_det; gp matdet. A polynomial determinant is compared through
// its exact value at x = 10^200, which holds every coefficient (they are far
// below 10^100).
//
// Each run of a row draws a new matrix (the run's seed) that every side
// computes, on 1 worker and on all of them (zelk's workers, FLINT's threads,
// gp's nbthreads). Every side runs in a process of its own, started afresh:
// "first" is the first call in that process (zelk's first call builds its
// prime table), "repeated" one call of those that follow (repeated for at
// least 50 ms, gp for at least 200 ms: its clock counts milliseconds). The
// parent reads each child's peak resident memory from wait4, and for zelk and
// FLINT also the growth of it over the state before the first call (the
// kernel's tables, or the matrix, are then already there). Every side's value
// is compared with FLINT's (and with gp's when FLINT is absent). The ratios
// zelk/FLINT and zelk/gp of the repeated times are taken per run: the least,
// the median and the largest over the runs are reported.
//
// Usage: det_bench [-n runs] [-rows int200,int100,int60w,int3,poly12,poly12i,poly12m]
// (internal: det_bench -child zelk|flint ROW SEED WORKERS)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include <gmpxx.h>
#include "algebra/det/detmodular.h"
#include "bench_clock.h"
#include "coef/coefkind.h"
#include "coef/coefutil.h"
#include "coef/coefvalue.h"
#include "language/interp/parse_entry.h"
#include "numbers/mp/mp.h"
#include "numeric/matrices/matrices.h"
#include "numeric/arrays/arrays.h"
#include "parallel/velta.h"
#include "runtime/objects/objects.h"
#include "runtime/system/system.h"
#include "coef/coefarithm.h"
#include "language/interp/arbreid.h"
#include "series/values/values.h"
#include "startup/zlk_startup.h"
#ifdef ZELK_HAVE_FLINT
#include <flint/flint.h>
#include <flint/fmpz.h>
#include <flint/fmpz_mat.h>
#include <flint/fmpz_poly.h>
#include <flint/fmpz_poly_mat.h>
#endif

namespace {

struct t_row {
  const char* name;
  int n;
  long bound;
  int degree;          // 0: integers; otherwise polynomials in x of this degree
  const char* method;  // the method given to det, null for the default
};
const t_row k_rows[] = {{"int200", 200, 1000, 0, nullptr},
                        {"int100", 100, 1000, 0, nullptr},
                        {"int60w", 60, 1000000000000000000L, 0, nullptr},
                        {"int3", 3, 1000, 0, nullptr},
                        {"poly12", 12, 100, 5, nullptr},
                        {"poly12i", 12, 100, 5, "interpol"},
                        {"poly12m", 12, 100, 5, "interpol_modular"}};

// Entry (i, j) holds the degree + 1 coefficients from place (i n + j)(degree + 1)
// on, lowest first; the polynomial rows draw the same matrices.
std::vector<long> draw(const t_row& r, unsigned long long seed) {
  std::mt19937_64 g(seed);
  std::uniform_int_distribution<long> d(-r.bound, r.bound);
  std::vector<long> a((size_t)r.n * r.n * (r.degree + 1));
  for (long& x : a) x = d(g);
  return a;
}
// Entry k of the matrix as a polynomial text of gp.
std::string polytext(const t_row& r, const std::vector<long>& a, size_t k) {
  std::string s = "0";
  for (int e = 0; e <= r.degree; ++e)
    s += "+(" + std::to_string(a[k * (r.degree + 1) + e]) + ")*x^" + std::to_string(e);
  return s;
}


double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Resident memory now, in kilobytes.
long rss_kb() {
  FILE* f = fopen("/proc/self/statm", "r");
  long pages = 0, resident = 0;
  if (f) {
    if (fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    fclose(f);
  }
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// ---- one side in this process: prints "T first repeated base" and "V value" ----

// The integer matrix as a script literal assigned to M.
std::string literal(const t_row& r, const std::vector<long>& a) {
  std::string s = "M = [";
  for (int i = 0; i < r.n; ++i)
    for (int j = 0; j < r.n; ++j)
      s += std::to_string(a[(size_t)i * r.n + j]) + (j + 1 < r.n ? "," : i + 1 < r.n ? ":" : "]$");
  return s;
}

// The script's D as a decimal integer, or a word saying what it is instead.
std::string script_integer(t_cctx* ctx, const char* name) {
  t_identificateur_syntaxe ids = recherche_id(ctx, name);
  const t_idcommon* o = zlk_ids2idc(ids);
  if (!o || o->getFlag() != IDF_CONSTANTE) return "no constant";
  const coef& c = static_cast<const t_idcoef*>(o)->getcoef();
  return zlk_iszero(c) ? "0" : coef_col(c) == BH_INTMP ? mpz_class(intmpof(c)).get_str() : "not an integer";
}

int child_zelk(const t_row& r, unsigned long long seed, int workers) {
  setenv("HOME", "/tmp", 1);
  zlk_findzelkdir(nullptr);
  t_cctx* ctx = zelk_init(1, 0);
  if (!ctx) return 1;
  zelk("_modenum=NUMRATMP$");
  zlk_set_gcpu(workers);
  const std::vector<long> a = draw(r, seed);
  t_tableau* m = creeinit_tab2D(1, r.n, 1, r.n);
  t_variable* x = adrvar(ctx, "x", 1);
  for (size_t k = 0; k < (size_t)r.n * r.n; ++k) {
    if (!r.degree) {
      init_elt_tab_idc(m, new t_constante(nullptr, intmp_ll2coef(a[k])), (int32_t)k);
      continue;
    }
    coef c = coef_zero();
    for (int e = 0; e <= r.degree; ++e) {
      coef t = intmp_ll2coef(a[k * (r.degree + 1) + e]);
      zlk_fscalbacoef_par(ctx, &c, t, 0, x, e, 0);
    }
    init_elt_tab_idc(m, new t_serie(nullptr, c, 0, 0), (int32_t)k);
  }
  const long base = rss_kb();
  std::string value;
  const double t0 = bench_now();
  {
    coef d = matrix_det(ctx, m, 0, r.method);
    annulcoef(&d);
  }
  const double first = bench_now() - t0;
  const double rep = bench_timeit([&] {
    coef d = matrix_det(ctx, m, 0, r.method);
    annulcoef(&d);
  });
  coef d = matrix_det(ctx, m, 0, r.method);
  // the method falls back on "interpol" when it declines: a declined run
  // would time the other method, so it counts as a wrong value
  bool declined = false;
  if (r.method && !strcmp(r.method, "interpol_modular")) {
    coef e = coef_zero();
    declined = !matrix_detevalinterpol_modular(ctx, m, r.n, &e);
    annulcoef(&e);
  }
  if (r.degree) {
    // the value at 10^200, exact
    mpz_class p;
    mpz_ui_pow_ui(p.get_mpz_t(), 10, 200);
    list_varcoef* l = cree_varcoef(x, copy2coef(p.get_mpz_t()));
    t_idcommon* v = zlk_idcoef_createid(d)->Vcoef_num(ctx, l, 1);
    d = v && v->getFlag() == IDF_CONSTANTE ? static_cast<t_idcoef*>(v)->movecoef() : coef_zero();
    if (v) v->Vdelete();
  }
  value = declined ? "declined"
          : zlk_iszero(d) ? "0"
          : coef_col(d) == BH_INTMP ? mpz_class(intmpof(d)).get_str()
                                    : "not an integer";
  annulcoef(&d);
  m->Vdelete();
  printf("T %.9f %.9f %ld\nV %s\n", first, rep, base, value.c_str());
  if (!r.degree) {
    zelk(literal(r, a).c_str());
    const double s0 = bench_now();
    zelk("D = det(M)$");
    const double sfirst = bench_now() - s0;
    const double srep = bench_timeit([] { zelk("D = det(M)$"); });
    const std::string svalue = script_integer(ctx, "D");
    printf("S %.9f %.9f\nW %s\n", sfirst, srep, svalue.c_str());
  }
  return 0;
}

#ifdef ZELK_HAVE_FLINT
int child_flint_poly(const t_row& r, const std::vector<long>& a) {
  fmpz_poly_mat_t M;
  fmpz_poly_mat_init(M, r.n, r.n);
  for (int i = 0; i < r.n; ++i)
    for (int j = 0; j < r.n; ++j)
      for (int e = 0; e <= r.degree; ++e)
        fmpz_poly_set_coeff_si(fmpz_poly_mat_entry(M, i, j), e, a[((size_t)i * r.n + j) * (r.degree + 1) + e]);
  const long base = rss_kb();
  fmpz_poly_t d;
  fmpz_poly_init(d);
  const double t0 = bench_now();
  fmpz_poly_mat_det(d, M);
  const double first = bench_now() - t0;
  const double rep = bench_timeit([&] { fmpz_poly_mat_det(d, M); });
  fmpz_t p, v;
  fmpz_init(p), fmpz_init(v);
  fmpz_set_ui(p, 10);
  fmpz_pow_ui(p, p, 200);
  fmpz_poly_evaluate_fmpz(v, d, p);
  char* s = fmpz_get_str(nullptr, 10, v);
  printf("T %.9f %.9f %ld\nV %s\n", first, rep, base, s);
  flint_free(s);
  fmpz_clear(p), fmpz_clear(v);
  fmpz_poly_clear(d);
  fmpz_poly_mat_clear(M);
  return 0;
}
#endif

int child_flint(const t_row& r, unsigned long long seed, int workers) {
#ifdef ZELK_HAVE_FLINT
  flint_set_num_threads(workers);
  const std::vector<long> a = draw(r, seed);
  if (r.degree) return child_flint_poly(r, a);
  fmpz_mat_t M;
  fmpz_mat_init(M, r.n, r.n);
  for (int i = 0; i < r.n; ++i)
    for (int j = 0; j < r.n; ++j) fmpz_set_si(fmpz_mat_entry(M, i, j), a[(size_t)i * r.n + j]);
  const long base = rss_kb();
  fmpz_t d;
  fmpz_init(d);
  const double t0 = bench_now();
  fmpz_mat_det(d, M);
  const double first = bench_now() - t0;
  const double rep = bench_timeit([&] { fmpz_mat_det(d, M); });
  char* s = fmpz_get_str(nullptr, 10, d);
  printf("T %.9f %.9f %ld\nV %s\n", first, rep, base, s);
  flint_free(s);
  fmpz_clear(d);
  fmpz_mat_clear(M);
  return 0;
#else
  (void)r, (void)seed, (void)workers;
  return 2;
#endif
}

// ---- the parent ----

struct t_result {
  bool ok = false;
  double first = 0, rep = 0;
  long base = 0, peak = 0;  // kilobytes
  std::string value;
  // zelk's script statement on the integer rows: its times and value
  bool script = false;
  double sfirst = 0, srep = 0;
  std::string svalue;
};

// Runs argv with its standard input from the file in (or none), reading its
// T and V lines; the peak memory from wait4.
t_result run_child(std::vector<std::string> args, const char* in) {
  t_result r;
  int fd[2];
  if (pipe(fd) != 0) return r;
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    close(fd[0]);
    dup2(fd[1], 1);
    close(fd[1]);
    if (in) {
      if (!freopen(in, "r", stdin)) _exit(126);
    }
    execvp(argv[0], argv.data());
    _exit(127);
  }
  close(fd[1]);
  std::string out;
  char buf[65536];
  for (ssize_t k; (k = read(fd[0], buf, sizeof buf)) > 0;) out.append(buf, (size_t)k);
  close(fd[0]);
  int status = 0;
  struct rusage ru = {};
  wait4(pid, &status, 0, &ru);
  r.peak = ru.ru_maxrss;
  size_t t = out.find("T "), v = out.find("V ");
  if (t == std::string::npos || v == std::string::npos) return r;
  if (sscanf(out.c_str() + t, "T %lf %lf %ld", &r.first, &r.rep, &r.base) < 2) return r;
  r.value = out.substr(v + 2, out.find('\n', v) - v - 2);
  const size_t st = out.find("S "), sv = out.find("W ");
  if (st != std::string::npos && sv != std::string::npos &&
      sscanf(out.c_str() + st, "S %lf %lf", &r.sfirst, &r.srep) == 2) {
    r.script = true;
    r.svalue = out.substr(sv + 2, out.find('\n', sv) - sv - 2);
  }
  r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return r;
}

bool have_gp() { return system("command -v gp > /dev/null 2>&1") == 0; }

t_result run_gp(const t_row& r, unsigned long long seed, int workers) {
  const std::vector<long> a = draw(r, seed);
  char name[] = "/tmp/zelk_detbenchXXXXXX";
  const int fd = mkstemp(name);
  if (fd < 0) return {};
  std::string s = "default(nbthreads, " + std::to_string(workers) + ");\nM = Mat([";
  for (int i = 0; i < r.n; ++i)
    for (int j = 0; j < r.n; ++j) {
      const size_t k = (size_t)i * r.n + j;
      s += r.degree ? polytext(r, a, k) : std::to_string(a[k]);
      s += j + 1 < r.n ? "," : i + 1 < r.n ? ";" : "]);\n";
    }
  s += "t0 = getwalltime(); d = matdet(M); f = getwalltime() - t0;\n"
       "n = 0; t0 = getwalltime(); until(getwalltime() - t0 >= 200, matdet(M); n++);\n"
       "print(\"T \", f / 1000., \" \", (getwalltime() - t0) / n / 1000.);\n";
  s += r.degree ? "print(\"V \", subst(d, x, 10^200));\n" : "print(\"V \", d);\n";
  const bool written = write(fd, s.data(), s.size()) == (ssize_t)s.size();
  t_result res;
  if (close(fd) == 0 && written)
    res = run_child({"gp", "-q", "-f", "--default", "parisize=64000000", "--default", "parisizemax=1000000000"}, name);
  unlink(name);
  return res;
}

void report_ratio(const char* what, const std::vector<double>& z, const std::vector<double>& o) {
  std::vector<double> q;
  for (size_t i = 0; i < z.size() && i < o.size(); ++i)
    if (o[i] > 0) q.push_back(z[i] / o[i]);
  if (q.empty()) {
    printf("    %s: no figures\n", what);
    return;
  }
  printf("    %s  median %.3f  (least %.3f, largest %.3f)\n", what, median(q), *std::min_element(q.begin(), q.end()),
         *std::max_element(q.begin(), q.end()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 6 && !strcmp(argv[1], "-child")) {
    const t_row* row = nullptr;
    for (const t_row& r : k_rows)
      if (!strcmp(r.name, argv[3])) row = &r;
    if (!row) return 3;
    const unsigned long long seed = strtoull(argv[4], nullptr, 10);
    const int workers = atoi(argv[5]);
    return !strcmp(argv[2], "zelk") ? child_zelk(*row, seed, workers) : child_flint(*row, seed, workers);
  }
  int runs = 5;
  std::string rows = "int200,int100,int60w,int3,poly12,poly12i,poly12m";
  for (int i = 1; i < argc; ++i)
    if (!strcmp(argv[i], "-n") && i + 1 < argc) runs = std::max(1, atoi(argv[++i]));
    else if (!strcmp(argv[i], "-rows") && i + 1 < argc) rows = argv[++i];
  const int all = VELTA_getmaxavailablecpu();
#ifdef ZELK_HAVE_FLINT
  const bool flint = true;
#else
  const bool flint = false;
  printf("# FLINT not found: its column is empty\n");
#endif
  const bool gp = have_gp();
  if (!gp) printf("# gp not found: its column is empty\n");
  printf("# determinants of integer and polynomial matrices, %d runs, each side in a fresh process; times in ms, memory in MB\n",
         runs);
  bool allok = true;
  for (const t_row& r : k_rows) {
    if (("," + rows + ",").find("," + std::string(r.name) + ",") == std::string::npos) continue;
    for (int w : {1, all}) {
      std::vector<double> zf, zr, ff, fr, gf, gr, zp, zg, fp, fg, gpk, loads, sf, sr;
      bool ok = true;
      for (int k = 0; k < runs; ++k) {
        const std::string seed = std::to_string(1000 + k), ws = std::to_string(w);
        loads.push_back(bench_loadavg());
        const t_result z = run_child({"/proc/self/exe", "-child", "zelk", r.name, seed, ws}, nullptr);
        t_result f, g;
        if (flint) f = run_child({"/proc/self/exe", "-child", "flint", r.name, seed, ws}, nullptr);
        if (gp) g = run_gp(r, 1000 + k, w);
        const std::string& ref = flint ? f.value : g.value;
        ok = ok && z.ok && (!flint || f.ok) && (!gp || g.ok) && z.value == ref && (!gp || g.value == ref);
        if (!r.degree) ok = ok && z.script && z.svalue == ref;
        sf.push_back(1e3 * z.sfirst), sr.push_back(1e3 * z.srep);
        zf.push_back(1e3 * z.first), zr.push_back(1e3 * z.rep);
        zp.push_back(z.peak / 1024.), zg.push_back((z.peak - z.base) / 1024.);
        ff.push_back(1e3 * f.first), fr.push_back(1e3 * f.rep);
        fp.push_back(f.peak / 1024.), fg.push_back((f.peak - f.base) / 1024.);
        gf.push_back(1e3 * g.first), gr.push_back(1e3 * g.rep), gpk.push_back(g.peak / 1024.);
      }
      allok = allok && ok;
      printf("%s on %d worker%s, load %.1f, values %s\n", r.name, w, w > 1 ? "s" : "", median(loads),
             ok ? "equal" : "DIFFERENT");
      printf("    %-6s first %10.4f  repeated %10.4f  peak %7.1f  (growth %6.1f)\n", "zelk", median(zf), median(zr),
             median(zp), median(zg));
      if (flint)
        printf("    %-6s first %10.4f  repeated %10.4f  peak %7.1f  (growth %6.1f)\n", "flint", median(ff), median(fr),
               median(fp), median(fg));
      if (gp) printf("    %-6s first %10.4f  repeated %10.4f  peak %7.1f\n", "gp", median(gf), median(gr), median(gpk));
      if (!r.degree) printf("    %-6s first %10.4f  repeated %10.4f  (D = det(M)$ in a script)\n", "script", median(sf), median(sr));
      if (flint) report_ratio("zelk/flint repeated", zr, fr);
      if (flint && !r.degree) report_ratio("script/flint repeated", sr, fr);
      if (flint) report_ratio("zelk/flint first   ", zf, ff);
      if (gp) report_ratio("zelk/gp repeated   ", zr, gr);
      fflush(stdout);
    }
  }
  return allok ? 0 : 1;
}
