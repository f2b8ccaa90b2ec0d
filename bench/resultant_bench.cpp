// Resultants in x of two dense bivariate integer polynomials, side by side
// with PARI/GP's polresultant and FLINT's fmpz_mpoly_resultant: A and B hold
// every monomial x^i y^j with i + j <= d, coefficients drawn once per row in
// [-100, 100] (rows d20: a resultant of degree 400 in y; d30: degree 900).
// zelk goes through the resultant of the identifier type table on two series,
// as a script's resultant(A, B, x) does in NUMRATMP, the operands copied, the
// result made and freed inside the timing. Each run of a row times zelk's
// first call (once), zelk repeated on one worker and on every core, FLINT on
// one thread and on four, and gp (one thread, in a process of its own that
// times its own calls). The ratios zelk/peer are taken per run and given as
// least, median and largest. zelk's value is checked equal to FLINT's
// coefficient by coefficient, and gp's through its value at y = 3 modulo
// 2^89 - 1.
//
// With -side zelk, -side flint or -side gp each row is computed once by that
// side alone, nothing timed inside, for an outside timer's whole-process time
// and peak memory (-cpu sets zelk's workers and FLINT's threads).
//
// Usage: resultant_bench [-n runs] [-side zelk|flint|gp] [-cpu k] [-rows d20,d30]
#include <fcntl.h>
#include <unistd.h>
#include <gmpxx.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "bench_clock.h"
#include "coef/coefvalue.h"
#include "language/interp/arbreid.h"
#include "language/interp/parse_entry.h"
#include "numeric/arrays/arrays.h"
#include "numeric/vectors/vectors.h"
#include "parallel/velta.h"
#include "runtime/objects/objects.h"
#include "runtime/system/system.h"
#include "series/values/values.h"
#include "startup/zlk_startup.h"
#ifdef ZELK_HAVE_FLINT
#include <flint/flint.h>
#include <flint/fmpz_mpoly.h>
#endif

namespace {

// One operand: the coefficient of x^i y^j for i + j <= d, in that order.
struct t_term {
  int i, j;
  long c;
};
typedef std::vector<t_term> t_poly;

t_poly draw(std::mt19937_64& g, int d) {
  std::uniform_int_distribution<long> c(-100, 100);
  t_poly p;
  for (int i = 0; i <= d; ++i)
    for (int j = 0; i + j <= d; ++j) p.push_back({i, j, c(g)});
  return p;
}
std::string text(const t_poly& p) {
  std::string s = "0";
  for (const t_term& t : p)
    if (t.c)
      s += (t.c > 0 ? "+" : "") + std::to_string(t.c) + "*x^" + std::to_string(t.i) + "*y^" + std::to_string(t.j);
  return s;
}
std::vector<int> rows_of(const std::string& wanted) {
  std::vector<int> r;
  for (int d : {20, 30})
    if (("," + wanted + ",").find(",d" + std::to_string(d) + ",") != std::string::npos) r.push_back(d);
  return r;
}

// The resultant as coefficients of y^0 .. y^deg; its value at y = 3 modulo
// 2^89 - 1.
typedef std::vector<mpz_class> t_ycoefs;
mpz_class digest(const t_ycoefs& r) {
  mpz_class m = (mpz_class(1) << 89) - 1, v = 0;
  for (size_t k = r.size(); k-- > 0;) v = (v * 3 + r[k]) % m;
  if (v < 0) v += m;
  return v;
}

// ---- zelk ----
t_idcommon* named(const char* name) {
  return const_cast<t_idcommon*>(zlk_ids2idc(zlk_idtables().lookup(t_cctx::getLocalCctx(), name)));
}
struct t_zrow {
  t_idcommon *a = nullptr, *b = nullptr;
  t_variable* x = nullptr;
};
t_zrow zelkrow(t_cctx* ctx, const t_poly& a, const t_poly& b) {
  zelk(("A__ = " + text(a) + "$ B__ = " + text(b) + "$").c_str());
  return {named("A__"), named("B__"), adrvar(ctx, "x", 1)};
}
// The resultant, its coefficients in y when wanted.
bool zelk_res(t_cctx* ctx, const t_zrow& r, t_ycoefs* out) {
  t_idcommon* R = zlk_id_resultant(ctx, r.a, 0, r.b, 0, r.x, nullptr);
  bool ok = R && !zlk_errorflag();
  if (ok && out) {
    couple* y = cree_couple_adr(adrvar(ctx, "y", 1), nullptr, nullptr, nullptr, nullptr);
    t_idcommon *c = nullptr, *e = nullptr;
    ok = R->Vcoef_tabexp(ctx, y, c, e) && c && e;
    efface_liste_t_couple(y);
    if (ok) {
      const t_tableau* tc = static_cast<const t_tableau*>(c);
      const t_vecnum* ve = static_cast<const t_vecnum*>(static_cast<const t_tableau*>(e)->getid(0));
      out->clear();
      for (int32_t k = 0; k < tc->getSize(); ++k) {
        int64_t d = 0;
        ve->Vgetindex((uint64_t)k, d);
        if ((size_t)d >= out->size()) out->resize((size_t)d + 1);
        mpz_class z;
        coef2data(*reinterpret_cast<__mpz_struct(*)[1]>(z.get_mpz_t()),
                  static_cast<const t_idcoef*>(tc->getid(k))->getcoef());
        (*out)[(size_t)d] = z;
      }
    }
    if (c) c->Vdelete();
    if (e) e->Vdelete();
  }
  if (R) R->Vdelete();
  return ok;
}

#ifdef ZELK_HAVE_FLINT
struct t_frow {
  fmpz_mpoly_ctx_t ctx;
  fmpz_mpoly_t a, b;
};
void flintset(fmpz_mpoly_t p, const t_poly& s, fmpz_mpoly_ctx_t ctx) {
  fmpz_mpoly_init(p, ctx);
  for (const t_term& t : s) {
    ulong e[2] = {(ulong)t.i, (ulong)t.j};
    fmpz_mpoly_set_coeff_si_ui(p, t.c, e, ctx);
  }
}
void flintrow(t_frow& r, const t_poly& a, const t_poly& b) {
  fmpz_mpoly_ctx_init(r.ctx, 2, ORD_LEX);
  flintset(r.a, a, r.ctx);
  flintset(r.b, b, r.ctx);
}
bool flint_res(t_frow& r, t_ycoefs* out) {
  fmpz_mpoly_t R;
  fmpz_mpoly_init(R, r.ctx);
  const bool ok = fmpz_mpoly_resultant(R, r.a, r.b, 0, r.ctx);
  if (ok && out) {
    out->clear();
    for (slong k = 0; k < fmpz_mpoly_length(R, r.ctx); ++k) {
      ulong e[2];
      fmpz_mpoly_get_term_exp_ui(e, R, k, r.ctx);
      if (e[1] >= out->size()) out->resize(e[1] + 1);
      fmpz_t c;
      fmpz_init(c);
      fmpz_mpoly_get_term_coeff_fmpz(c, R, k, r.ctx);
      fmpz_get_mpz((*out)[e[1]].get_mpz_t(), c);
      fmpz_clear(c);
    }
  }
  fmpz_mpoly_clear(R, r.ctx);
  return ok;
}
void flintfree(t_frow& r) {
  fmpz_mpoly_clear(r.a, r.ctx);
  fmpz_mpoly_clear(r.b, r.ctx);
  fmpz_mpoly_ctx_clear(r.ctx);
}
#endif

// ---- gp ----
std::string gpscript(const t_poly& a, const t_poly& b, bool timed) {
  std::string s = "default(nbthreads, 1);\nA = " + text(a) + ";\nB = " + text(b) + ";\n";
  if (timed)
    s += "n = 0; t0 = getwalltime(); until(getwalltime() - t0 >= 100, r = polresultant(A, B, x); n++);\n"
         "print(\"T \", getwalltime() - t0, \" \", n);\n";
  else
    s += "r = polresultant(A, B, x);\n";
  return s + "print(\"D \", lift(Mod(subst(r, y, 3), 2^89 - 1)));\n";
}
struct t_gprow {
  double seconds = 0;
  mpz_class digest;
  bool ok = false;
};
t_gprow gp_row(const t_poly& a, const t_poly& b) {
  t_gprow r;
  char name[] = "/tmp/zelk_resbenchXXXXXX";
  const int fd = mkstemp(name);
  if (fd < 0) return r;
  const std::string s = gpscript(a, b, true);
  const bool written = write(fd, s.data(), s.size()) == (ssize_t)s.size();
  if (close(fd) == 0 && written)
    if (FILE* f = popen(("gp -q -f -s 1G < " + std::string(name)).c_str(), "r")) {
      char line[4096];
      long ms = 0, calls = 0;
      bool have = false;
      while (fgets(line, sizeof line, f)) {
        char v[4000];
        if (sscanf(line, "T %ld %ld", &ms, &calls) == 2) continue;
        if (sscanf(line, "D %3999s", v) == 1) have = r.digest.set_str(v, 10) == 0;
      }
      r.ok = pclose(f) == 0 && calls > 0 && have;
      r.seconds = calls > 0 ? 1e-3 * (double)ms / (double)calls : 0;
    }
  unlink(name);
  return r;
}

t_cctx* start() {
  setenv("HOME", "/tmp", 1);
  zlk_findzelkdir(nullptr);
  t_cctx* ctx = zelk_init(1, 0);
  if (ctx) zelk("_modenum = NUMRATMP$ t__ = x + y$");
  return ctx;
}

int oneside(const char* side, const std::string& rows, int cpu) {
  const bool zelkside = !strcmp(side, "zelk"), gpside = !strcmp(side, "gp");
  t_cctx* ctx = nullptr;
  if (zelkside && !(ctx = start())) return 1;
  if (zelkside && cpu > 0) zlk_set_gcpu(cpu);
  std::mt19937_64 g(2031);
  std::string script;
  bool ok = true;
  for (int d : rows_of(rows)) {
    const t_poly a = draw(g, d), b = draw(g, d);
    t_ycoefs r;
    if (gpside) {
      script += gpscript(a, b, false);
      continue;
    }
    if (zelkside) {
      t_zrow z = zelkrow(ctx, a, b);
      ok = zelk_res(ctx, z, &r) && ok;
    } else {
#ifdef ZELK_HAVE_FLINT
      if (cpu > 0) flint_set_num_threads(cpu);
      t_frow f;
      flintrow(f, a, b);
      ok = flint_res(f, &r) && ok;
      flintfree(f);
#else
      return 2;
#endif
    }
    printf("d%d: degree %zu, D %s\n", d, r.size() - 1, digest(r).get_str().c_str());
  }
  if (gpside) {
    int fd[2];
    if (pipe(fd) || (size_t)fcntl(fd[1], F_GETPIPE_SZ) < script.size())
      if (fcntl(fd[1], F_SETPIPE_SZ, (int)script.size() + 4096) < 0) return 1;
    if (write(fd[1], script.data(), script.size()) != (ssize_t)script.size() || close(fd[1]) || dup2(fd[0], 0) < 0)
      return 1;
    execlp("gp", "gp", "-q", "-f", "-s", "1G", (char*)nullptr);
    return 1;
  }
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const t_bench_args args = bench_args(argc, argv, "d20,d30");
  const int runs = args.runs, cpu = args.cpu;
  const char* side = args.side;
  const std::string rows = args.rows;
  if (strcmp(side, "all")) return oneside(side, rows, cpu);
  t_cctx* ctx = start();
  if (!ctx) return 1;
  const int all = VELTA_getmaxavailablecpu(), saved = zlk_get_gcpu();
  printf("# Res_x of dense bivariate polynomials of total degree d, coefficients in [-100, 100]: zelk (1 worker, %d "
         "workers), FLINT (1 and 4 threads), gp (1 thread), %d runs\n",
         all, runs);
  printf("  %-4s %9s %9s %9s %9s %9s %9s  %-25s  %-25s  %-25s  %-25s %6s %s\n", "row", "first", "zelk", "zelk/all",
         "flint", "flint/4", "gp", "zelk/gp", "all/gp", "zelk/flint", "all/flint4", "load", "check");
  std::mt19937_64 g(2031);
  for (int d : rows_of(rows)) {
    const t_poly a = draw(g, d), b = draw(g, d);
    t_zrow zr = zelkrow(ctx, a, b);
    std::vector<double> tz, tza, tf, tf4, tg;
    double first = 0;
    bool ok = true;
    t_ycoefs rz, rf;
#ifdef ZELK_HAVE_FLINT
    t_frow fr;
    flintrow(fr, a, b);
#endif
    for (int k = 0; k < runs; ++k) {
      zlk_set_gcpu(1);
      if (k == 0) {
        const double t0 = bench_now();
        ok = zelk_res(ctx, zr, nullptr);
        first = bench_now() - t0;
        ok = zelk_res(ctx, zr, &rz) && ok;
      }
      tz.push_back(bench_timeit([&] { zelk_res(ctx, zr, nullptr); }));
      zlk_set_gcpu(all);
      if (k == 0) {
        t_ycoefs r;
        ok = zelk_res(ctx, zr, &r) && r == rz && ok;
      }
      tza.push_back(bench_timeit([&] { zelk_res(ctx, zr, nullptr); }));
      zlk_set_gcpu(1);
#ifdef ZELK_HAVE_FLINT
      flint_set_num_threads(1);
      if (k == 0) ok = flint_res(fr, &rf) && rf == rz && ok;
      tf.push_back(bench_timeit([&] { flint_res(fr, nullptr); }));
      flint_set_num_threads(4);
      tf4.push_back(bench_timeit([&] { flint_res(fr, nullptr); }));
      flint_set_num_threads(1);
#endif
      const t_gprow gp = gp_row(a, b);
      ok = ok && gp.ok && gp.digest == digest(rz);
      tg.push_back(gp.seconds);
    }
#ifdef ZELK_HAVE_FLINT
    flintfree(fr);
#endif
    printf("  d%-3d %9.1f %9.1f %9.1f %9.1f %9.1f %9.1f  %-25s  %-25s  %-25s  %-25s %6.1f %s\n", d, 1e3 * first,
           1e3 * bench_median(tz), 1e3 * bench_median(tza), 1e3 * bench_median(tf), 1e3 * bench_median(tf4),
           1e3 * bench_median(tg), bench_ratios(tz, tg).c_str(), bench_ratios(tza, tg).c_str(),
           bench_ratios(tz, tf).c_str(), bench_ratios(tza, tf4).c_str(), bench_loadavg(),
           ok ? "equal" : "DIFFERENT");
    fflush(stdout);
  }
  zlk_set_gcpu(saved);
  return 0;
}
