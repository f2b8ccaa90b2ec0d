// The factorization entry of dense integer polynomials and the factorization
// of a coefficient: the arrays of factors and multiplicities (content last),
// a series polynomial in one variable converted first, doubles refused with
// 135, the pipelined lifting on the workers against the sequential one, and
// random polynomials judged by GP. Run in a child: start-up is once per
// process.
#include <gtest/gtest.h>
#include <gmpxx.h>
#include <algorithm>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>
#include "algebra/simodp/gp_testing.h"
#include "algebra/factor/upoldintmp.h"
#include "algebra/factor/upoldintmp_factorize.h"
#include "algebra/factor/upoldintmp_testing.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "numeric/arrays/arrays.h"
#include "polynomials/polr_bridge.h"
#include "polynomials/polr_convert.h"
#include "runtime/capture.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "series/values/values.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"
#include "startup/zlk_startup.h"

namespace {

typedef std::vector<mpz_class> t_big;  // from degree 0 up

void setcell(__mpz_struct* c, long v) { mpz_set_si(c, v); }
void setcell(__mpz_struct* c, const mpz_class& v) { mpz_set(c, v.get_mpz_t()); }
void setcell(double& c, long v) { c = (double)v; }
// c from degree lo up
template <class P, class C>
coef dense(t_variable* x, const std::vector<C>& c, int lo = 0) {
  P p;
  p.init_set0(x, lo, lo + (int)c.size() - 1);
  for (size_t i = 0; i < c.size(); ++i) setcell(*p.getcoef(lo + (int)i), c[i]);
  return move2coef(p);
}

// An element of an answer array as text: a polynomial of kind 27 as
// "lo:c_lo ...", a number as its integer value.
std::string element(t_idcommon* id) {
  auto* v = dynamic_cast<t_idcoef*>(id);
  if (!v) return "?";
  const coef& c = v->getcoef();
  if (c.flag == BH_POLRDINTMP) {
    t_upoldintmp u;
    u = coef2type<t_polrdintmp>(c);
    return text(u);
  }
  return std::to_string(coef_rec(c).coef2ll(&c));
}
// The two arrays as "factor^multiplicity" in their order; "null" when none.
std::vector<std::string> answer(t_idcommon* f, t_idcommon* m) {
  if (!f || !m) return {"null"};
  auto* tf = dynamic_cast<t_tableau*>(f);
  auto* tm = dynamic_cast<t_tableau*>(m);
  if (!tf || !tm || tf->getSize() != tm->getSize()) return {"bad arrays"};
  std::vector<std::string> r;
  for (int32_t k = 0; k < tf->getSize(); ++k)
    r.push_back(element(tf->getelt(k)->data) + "^" + element(tm->getelt(k)->data));
  return r;
}
// The factorization through the entry of kind 27.
template <class C>
std::vector<std::string> factor27(t_cctx* ctx, t_variable* x, const std::vector<C>& f, int lo = 0) {
  coef p = dense<t_polrdintmp>(x, f, lo);
  t_idcommon *a = nullptr, *b = nullptr;
  zlk_seterrorflag(0);
  if (p.flag == BH_POLRDINTMP) {
    coef_rec(p).factorize(ctx, &p, a, b);
  } else {
    // a constant is a number, not a polynomial of kind 27: the factorization itself
    t_upoldintmp u(0);
    setcell(u.get_coef_ref(0), f[0]);
    u.factorize(a, b, x);
  }
  std::vector<std::string> r = answer(a, b);
  if (zlk_errorflag()) r.push_back("error");
  zlk_seterrorflag(0);
  delete a;
  delete b;
  annulcoef(&p);
  return r;
}
// the content last, the factors before it in any order
bool same(std::vector<std::string> got, std::vector<std::string> want, bool content) {
  if (got.size() != want.size()) return false;
  if (content && got.back() != want.back()) return false;
  const ptrdiff_t n = (ptrdiff_t)got.size() - (content ? 1 : 0);
  std::sort(got.begin(), got.begin() + n);
  std::sort(want.begin(), want.begin() + n);
  return got == want;
}
std::string joined(const std::vector<std::string>& v) {
  std::string s;
  for (const auto& x : v) s += x + "  ";
  return s;
}

void tables(t_cctx* ctx, t_variable* x) {
  struct {
    std::vector<long> f;
    std::vector<std::string> want;
    bool content;
    int lo = 0;  // the degree of f's first coefficient
  } cases[] = {
      {{-6, 0, 6}, {"0:-1 1^1", "0:1 1^1", "6^1"}, true},
      {{1, 0, -1}, {"0:-1 1^1", "0:1 1^1", "-1^1"}, true},
      {{0, 0, 1, 1}, {"1:1^2", "0:1 1^1"}, false},
      // a line splits its content off as every other degree does
      {{4, 2}, {"0:2 1^1", "2^1"}, true},
      {{-4, -6}, {"0:2 3^1", "-2^1"}, true},
      {{3, 5}, {"0:3 5^1"}, false},
      {{6}, {"6^1"}, false},
      {{1, 0, 0, 0, 1}, {"0:1 0 0 0 1^1"}, false},
      {{576, 0, -960, 0, 352, 0, -40, 0, 1}, {"0:576 0 -960 0 352 0 -40 0 1^1"}, false},
      // 12 (x - 1)^3 (x + 2)^2 (x^2 + 1)
      {{-48, 96, -60, 36, 0, -48, 12, 12}, {"0:-1 1^3", "0:2 1^2", "0:1 0 1^1", "12^1"}, true},
      // Laurent polynomials: x goes with a negative multiplicity, the rest
      // is factored from degree 0 (x^2 + 2 + x^-2, (6x + 1/x)^3 ...)
      {{1, 0, 2, 0, 1}, {"0:1 0 1^2", "1:1^-2"}, false, -2},
      {{1, 0, 18, 0, 108, 0, 216}, {"0:1 0 6^3", "1:1^-3"}, false, -3},
      {{-6, 0, 6}, {"0:-1 1^1", "0:1 1^1", "1:1^-1", "6^1"}, true, -1},
      {{2, 4}, {"0:1 2^1", "1:1^-1", "2^1"}, true, -1},
      {{1}, {"1:1^-2"}, false, -2},
      {{5}, {"1:1^-1", "5^1"}, true, -1},
  };
  int code = 20;
  for (const auto& c : cases) {
    const std::vector<std::string> got = factor27(ctx, x, c.f, c.lo);
    if (!same(got, c.want, c.content)) child_fail(code, "got " + joined(got) + " want " + joined(c.want));
    ++code;
  }
}

// A series polynomial in one variable goes through the same entry; doubles
// are refused (135) and give no array.
void entries(t_cctx* ctx, t_variable* x) {
  coef p = dense<t_polrdintmp>(x, std::vector<long>{-1, 0, 1});
  coef sp = coef_zero();
  polr_convert_to_coef(sp, coef2type<t_polrdintmp>(p));
  t_idcommon *a = nullptr, *b = nullptr;
  zlk_seterrorflag(0);
  polrdimm_factorize(ctx, &sp, a, b);
  child_check(!zlk_errorflag() && a && b, 40);
  auto* ta = dynamic_cast<t_tableau*>(a);
  child_check(ta && ta->getSize() == 2, 41);
  delete a;
  delete b;
  coef d = dense<t_polrddbl>(x, std::vector<long>{-1, 0, 1});
  a = b = reinterpret_cast<t_idcommon*>(1);
  std::string s = capture_stderr([&] { coef_rec(d).factorize(ctx, &d, a, b); });
  child_check(!s.empty() && !a && !b, 42);
  zlk_seterrorflag(0);
  annulcoef(&p), annulcoef(&sp), annulcoef(&d);
}

// On the workers: the pipelined lifting gives the leaves of the sequential one.
void parallel_lifting(t_cctx* ctx) {
  // with a single worker (one processor online) both lifts run on the caller
  if (VELTA_getmaxavailablecpu() > 1) {
    child_run_workers(49);
    child_check(ctx->couldbeparallel(), 50);
  }
  std::mt19937_64 rng(17);
  const uint16_t p = 7919;
  for (int r : {3, 7, 16}) {
    std::vector<t_upoldmodpl> v;
    t_upoldintmp f = poly(std::vector<long>{1});
    for (int k = 0; k < r; ++k) {
      // x - a_k with distinct a_k, times a random shift: distinct roots mod p
      const long a = 3 * k + 1 + (long)(rng() % 2) * 1000;
      f = f * poly(std::vector<long>{-a, 1});
      v.emplace_back(p, 1, poly(std::vector<long>{-a, 1}), false);
    }
    std::vector<std::string> got[2];
    for (int mg = 0; mg < 2; ++mg) {
      std::vector<t_upoldmodpl> nodes, bezout;
      factor_tree_build(v, nodes, bezout);
      const t_intmodpl u(p, 1, t_intmp2(1));
      nodes[0] = t_upoldmodpl(p, 1, f, false);
      if (mg) lift_tree_mg(nodes, bezout, f, 16, u);
      else lift_tree_shoup(nodes, bezout, f, 16, u);
      for (int k = 0; k < r; ++k) got[mg].push_back(text(nodes[(size_t)(2 * r - 2 - k)]));
    }
    if (got[0] != got[1]) child_fail(51, "r = " + std::to_string(r) + ": " + joined(got[0]) + " / " + joined(got[1]));
  }
}

// ---- against GP ----
t_big times(const t_big& a, const t_big& b) {
  t_big r(a.size() + b.size() - 1, 0);
  for (size_t i = 0; i < a.size(); ++i)
    for (size_t j = 0; j < b.size(); ++j) r[i + j] += a[i] * b[j];
  return r;
}
std::string gp_of(const std::vector<std::string>& c) {
  std::string s = "Polrev([";
  for (size_t i = 0; i < c.size(); ++i) s += (i ? "," : "") + c[i];
  return s + "])";
}
// "lo:c ..." or an integer, as a GP polynomial
std::string gp_of_text(const std::string& t) {
  const size_t colon = t.find(':');
  if (colon == std::string::npos) return t;
  const int lo = std::stoi(t.substr(0, colon));
  std::vector<std::string> c((size_t)lo, "0");
  std::istringstream in(t.substr(colon + 1));
  for (std::string w; in >> w;) c.push_back(w);
  return gp_of(c);
}

// 24 polynomials, half from a fixed seed, half from a seed drawn now:
// cyclotomic x^n - 1, Swinnerton-Dyer polynomials times a random factor,
// random dense polynomials of degree 60 to 120, and products of random
// factors with multiplicities and a signed content. GP checks that the
// factors multiply back to f, that each non-constant factor is irreducible,
// and that the primitive factors and multiplicities are those of factor(f).
void against_gp(t_cctx* ctx, t_variable* x) {
  if (!gp_available()) {
    fprintf(stderr, "gp (PARI/GP) is not installed: the comparison with GP is skipped\n");
    return;
  }
  const uint64_t drawn = std::random_device{}();
  std::ostringstream script;
  std::vector<std::string> inputs;
  int count = 0;
  for (uint64_t seed : {(uint64_t)20261230, drawn}) {
    std::mt19937_64 rng(seed);
    auto randpoly = [&](int d, long c) {
      t_big v((size_t)d + 1);
      for (auto& y : v) y = (long)(rng() % (2 * (unsigned long)c + 1)) - c;
      if (v.back() == 0) v.back() = 1;
      return v;
    };
    const std::vector<t_big> sd = {
        {-2, 0, 1}, {1, 0, -10, 0, 1}, {576, 0, -960, 0, 352, 0, -40, 0, 1}};
    for (int k = 0; k < 12; ++k) {
      t_big f;
      switch (k % 4) {
        case 0: {
          const int n = 1 + (int)(rng() % 81);
          f.assign((size_t)n + 1, 0);
          f[0] = -1, f[(size_t)n] = 1;
          break;
        }
        case 1:
          f = times(sd[(size_t)(k / 4) % 3], randpoly(1 + (int)(rng() % 6), 50));
          break;
        case 2:
          f = randpoly(60 + (int)(rng() % 61), 10000);
          break;
        default: {
          long content = 1 + (long)(rng() % 12);
          if (rng() % 2) content = -content;
          f = {content};
          const int nf = 1 + (int)(rng() % 4);
          for (int j = 0; j < nf; ++j) {
            const t_big g = randpoly(1 + (int)(rng() % 12), 100);
            const int e = 1 + (int)(rng() % 3);
            for (int i = 0; i < e; ++i) f = times(f, g);
          }
        }
      }
      std::vector<std::string> fc;
      for (const mpz_class& c : f) fc.push_back(c.get_str());
      const std::vector<std::string> got = factor27(ctx, x, f);
      inputs.push_back(gp_of(fc) + " (seed " + std::to_string(seed) + ")");
      script << "f=" << gp_of(fc) << "; F=[";
      std::string mults;
      for (size_t i = 0; i < got.size(); ++i) {
        const size_t caret = got[i].rfind('^');
        script << (i ? "," : "") << gp_of_text(got[i].substr(0, caret));
        mults += (i ? "," : "") + (caret == std::string::npos ? std::string("0") : got[i].substr(caret + 1));
      }
      script << "]; E=[" << mults << "]; P=prod(i=1,#F,F[i]^E[i]); "
             << "N=[i|i<-[1..#F],poldegree(F[i])>0]; "
             << "G=vecsort(vector(#N,j,[Vecrev(F[N[j]]),E[N[j]]])); "
             << "M=factor(f); K=[j|j<-[1..#M~],poldegree(M[j,1])>0]; "
             << "H=vecsort(vector(#K,j,[Vecrev(M[K[j],1]),M[K[j],2]])); "
             << "print(P==f && #select(i->!polisirreducible(F[i]),N)==0 && G==H);\n";
      ++count;
    }
  }
  std::vector<std::string> lines;
  if (!gp_lines(script.str(), (size_t)count, lines)) child_fail(60, "gp did not answer for every polynomial");
  for (int k = 0; k < count; ++k)
    if (lines[(size_t)k] != "1") child_fail(61, "GP disagrees on " + inputs[(size_t)k]);
}

// (x + 1)^512, whose working space is some 16 times its 20 kB, under
// budgets below and above that: refused by size (375) with no arrays, then
// (x + 1) with multiplicity 512.
void budget(t_variable* x) {
  t_upoldintmp f(512);
  for (int i = 0; i <= 512; ++i) mpz_bin_uiui(f.get_coef_ref(i), 512, (unsigned long)i);
  const struct {
    unsigned long long bytes;  // 0 the machine's
    std::vector<std::string> want;
  } cases[] = {{100000, {"null", "error"}}, {0, {"0:1 1^512"}}};
  int code = 70;
  for (const auto& c : cases) {
    zlk_setmemorylimit(c.bytes);
    zlk_seterrorflag(0);
    t_idcommon *a = nullptr, *b = nullptr;
    f.factorize(a, b, x);
    zlk_setmemorylimit(0);
    std::vector<std::string> got = answer(a, b);
    if (zlk_errorflag()) got.push_back("error");
    zlk_seterrorflag(0);
    delete a;
    delete b;
    if (got != c.want) child_fail(code, "budget " + std::to_string(c.bytes) + ": " + joined(got));
    ++code;
  }
}

// The factorization gives its factors in one order, by degree and then by the
// coefficients from the top, whatever route found them: on random products
// with repeated factors and a content, the factors of the square-free part
// that the passes find, each with its multiplicity, in that order.
void orders(t_variable* x) {
  std::mt19937_64 rng(77);
  auto key = [](const t_upoldintmp& g) {
    std::vector<std::string> c = {std::to_string(g.getdegree())};
    for (int i = g.getdegree(); i >= 0; --i) c.push_back(i < g.getdegreemin() ? "0" : mpz_text(g.get_coef(i)));
    return c;
  };
  auto before = [](const auto& a, const auto& b) {
    if (a.first[0] != b.first[0]) return std::stoi(a.first[0]) < std::stoi(b.first[0]);
    for (size_t i = 1; i < a.first.size(); ++i)
      if (a.first[i] != b.first[i]) return mpz_class(a.first[i]) < mpz_class(b.first[i]);
    return false;
  };
  typedef std::vector<std::pair<std::vector<std::string>, std::string>> t_list;
  for (int k = 0; k < 40; ++k) {
    t_upoldintmp f(0);
    mpz_set_ui(f.get_coef_ref(0), 1 + (unsigned long)(rng() % 6));
    for (int j = 1 + (int)(rng() % 4); j > 0; --j) {
      const int d = 1 + (int)(rng() % 6);
      t_upoldintmp g(d);
      for (int i = 0; i <= d; ++i) mpz_set_si(g.get_coef_ref(i), (long)(rng() % 61) - 30);
      if (!mpz_sgn(g.get_coef(d))) mpz_set_ui(g.get_coef_ref(d), 1);
      for (int e = 1 + (int)(rng() % 3); e > 0; --e) f = f * g;
    }
    if (f.getdegree() < 2) continue;
    // the passes' factors of the primitive square-free part, each with its
    // multiplicity in f
    t_upoldintmp S = f.primitive().square_free().primitive();
    if (mpz_sgn(S.get_leadingcoef()) < 0) S.negate();
    t_list want, got;
    for (const t_upoldintmp& g : S.factorize_squarefree()) {
      int e = 0;
      for (t_upoldintmp q = f, q2, rem;; q = q2) {
        t_upoldintmp::div_euclid(q, g, q2, rem);
        if (!rem.zero_p()) break;
        ++e;
      }
      want.emplace_back(key(g), std::to_string(e));
    }
    std::sort(want.begin(), want.end(), before);
    zlk_seterrorflag(0);
    t_idcommon *a = nullptr, *b = nullptr;
    f.factorize(a, b, x);
    auto* ta = dynamic_cast<t_tableau*>(a);
    auto* tb = dynamic_cast<t_tableau*>(b);
    if (!ta || !tb) child_fail(80, "no arrays for " + text(f));
    for (int32_t i = 0; i < ta->getSize(); ++i) {
      const coef& c = static_cast<const t_idcoef*>(ta->getelt(i)->data)->getcoef();
      const coef& m = static_cast<const t_idcoef*>(tb->getelt(i)->data)->getcoef();
      if (c.flag != BH_POLRDINTMP) continue;  // the content
      t_upoldintmp g;
      g = coef2type<t_polrdintmp>(c);
      got.emplace_back(key(g), std::to_string(coef_rec(m).coef2ll(&m)));
    }
    delete a;
    delete b;
    if (got != want) child_fail(81, "the factors of " + text(f) + " in another order or with others");
  }
}

void factorize(const char* home) {
  child_start_kernel(home, false);
  t_cctx* ctx = t_cctx::getLocalCctx();
  t_variable x("x");
  child_run("_modenum=NUMRATMP;", 11);
  tables(ctx, &x);
  budget(&x);
  entries(ctx, &x);
  parallel_lifting(ctx);
  against_gp(ctx, &x);
  orders(&x);
  exit(0);
}

}  // namespace

TEST(PolrFactorizeDeathTest, EntriesTablesParallelLiftingAndGp) { expect_child_passes(factorize); }
