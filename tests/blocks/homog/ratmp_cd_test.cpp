// Block products of GMP rationals over a common denominator, and of GMP
// integers summed in doubles, against the per-term kernels they replace:
// Fourier blocks through the registered kernel beside the element-step
// template (each product term reduced), sequential and parallel; block
// series of homogeneous and d'Alembert variables against the recursive
// product of the same series on one worker and on four. The numbers mix
// denominators, zeros, signs and numerators past a machine word.
#include <gtest/gtest.h>
#include <gmp.h>
#include <random>
#include <string>
#include <type_traits>
#include <vector>
#include "blocks/core/cf.h"
#include "blocks/fourier/cfmul.h"
#include "blocks/fourier/cfmul_kernel.h"
#include "blocks/core/hcoef_storage.h"
#include "coef/coefutil.h"
#include "language/interp/arbreid.h"
#include "runtime/objects/objects.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"
#include "blocks/block_random_testing.h"
#include "blocks/cf_testing.h"

namespace {

t_cctx* ctx() { return t_cctx::getLocalCctx(); }
t_variable* var(const char* n) { return adrvar(ctx(), n, 0); }
typedef __mpq_struct (*t_q)[1];
typedef __mpz_struct (*t_z)[1];

// A block of kind BH_RATMP or BH_INTMP over the box: each element zero with
// probability 1/4, else a numerator of up to nbits bits over a denominator
// drawn from dens (1 for integers).
fourcoef random_block(std::mt19937& g, const std::vector<t_variable*>& v, const std::vector<std::pair<int, int>>& box,
                      int kind, int nbits, const std::vector<const char*>& dens) {
  fourcoef f = cf_cree_init(kind, cf_test_descr(v, box));
  mpz_t n, d;
  mpz_init(n);
  mpz_init(d);
  for (int i = 0; i < f.block->count; ++i) {
    if (g() % 4 == 0) continue;
    mpz_set_ui(n, 0);
    for (int b = 0; b < nbits; b += 32) mpz_mul_2exp(n, n, 32), mpz_add_ui(n, n, g());
    mpz_fdiv_r_2exp(n, n, (mp_bitcnt_t)nbits);
    if (g() % 2) mpz_neg(n, n);
    if (kind == BH_INTMP) {
      mpz_set(hcoef_elem<t_z>(f.block->data, i), n);
    } else {
      mpz_set_str(d, dens[g() % dens.size()], 10);
      __mpq_struct* q = hcoef_elem<t_q>(f.block->data, i);
      mpz_set(mpq_numref(q), n);
      mpz_set(mpq_denref(q), d);
      mpq_canonicalize(q);
    }
  }
  mpz_clear(n);
  mpz_clear(d);
  return f;
}

// Whether two blocks of the same box hold equal elements, each reduced.
bool same_elements(const fourcoef& a, const fourcoef& b) {
  if (a.block->kind != b.block->kind || a.block->count != b.block->count) return false;
  for (int i = 0; i < a.block->count; ++i) {
    if (a.block->kind == BH_INTMP) {
      if (mpz_cmp(hcoef_elem<t_z>(a.block->data, i), hcoef_elem<t_z>(b.block->data, i)) != 0) return false;
      continue;
    }
    const __mpq_struct *x = hcoef_elem<t_q>(a.block->data, i), *y = hcoef_elem<t_q>(b.block->data, i);
    if (!mpq_equal(x, y) || mpz_sgn(mpq_denref(x)) <= 0) return false;
    mpz_t g;
    mpz_init(g);
    mpz_gcd(g, mpq_numref(x), mpq_denref(x));
    const bool reduced = mpz_cmp_ui(g, 1) == 0 || mpq_sgn(x) == 0;
    mpz_clear(g);
    if (!reduced) return false;
  }
  return true;
}

fourvardeg* hull(const fourcoef& a, const fourcoef& b) {
  fourvardeg* h = fvd_copy(a.descr);
  for (uint32_t i = 0; i < h->count; ++i) {
    h->lower[i] = std::min(a.descr->lower[i], b.descr->lower[i]);
    h->upper[i] = std::max(a.descr->upper[i], b.descr->upper[i]);
  }
  return h;
}

// The registered kernel (sequentially and in parallel, into an empty result
// and into one that already holds a product) against the element-step
// template of the same kinds, whose every product term is reduced.
template <class P1, class P2, class PR>
void fourier_case(t_cctx* c, const fourcoef& a, const fourcoef& b, int code) {
  const int kr = std::is_same_v<PR, t_q> ? BH_RATMP : BH_INTMP;
  fourcoef want = cf_cree_init(kr, hull(a, b)), want2 = cf_cree_init(kr, hull(a, b));
  zlk_cf_mul2bloc<P1, P2, PR>(c, &want, a, b, false);
  zlk_cf_mul2bloc<P1, P2, PR>(c, &want2, a, b, false);
  zlk_cf_mul2bloc<P1, P2, PR>(c, &want2, a, b, false);
  const t_cfmul2bloc_fn kernel = cfmul2bloc_get(a.block->kind, b.block->kind, kr);
  child_check(kernel != nullptr, code);
  for (bool par : {false, true}) {
    fourcoef got = cf_cree_init(kr, hull(a, b)), twice = cf_cree_init(kr, hull(a, b));
    kernel(c, &got, a, b, par);
    kernel(c, &twice, a, b, par);
    kernel(c, &twice, a, b, par);
    child_check(same_elements(got, want), code + (par ? 1 : 0));
    child_check(same_elements(twice, want2), code + 2);
    cf_delete(got);
    cf_delete(twice);
  }
  cf_delete(want);
  cf_delete(want2);
}

void fourier_kernels(const char* home) {
  child_start_kernel(home, true);
  child_run((child_workers_setting(4) + " v0 = x + y + z$").c_str(), 3);
  child_check(ctx()->couldbeparallel(), 4);
  t_variable *x = var("x"), *y = var("y"), *z = var("z");
  std::mt19937 g(14001);
  typedef std::vector<std::pair<int, int>> B;
  struct {
    std::vector<t_variable*> v;
    B a, b;
  } const shapes[] = {
      {{x}, {{-3, 4}}, {{0, 9}}},
      {{x, y}, {{-2, 2}, {-3, 3}}, {{-1, 3}, {-2, 2}}},
      // b's y range outside a's: some elements of a reach nothing
      {{x, y, z}, {{0, 2}, {-3, 3}, {0, 2}}, {{-1, 2}, {4, 6}, {-1, 1}}},
  };
  const std::vector<const char*> small = {"1", "2", "3", "6", "35"};
  const std::vector<const char*> large = {"1", "7", "18446744073709551629", "340282366920938463463374607431768211507"};
  struct {
    int ka, kb, abits, bbits;
    const std::vector<const char*>* dens;
  } const kinds[] = {
      // integers: sums in doubles, in words, in 128 bits, in GMP
      {BH_INTMP, BH_INTMP, 20, 20, nullptr},
      {BH_INTMP, BH_INTMP, 26, 24, nullptr},
      {BH_INTMP, BH_INTMP, 30, 29, nullptr},
      {BH_INTMP, BH_INTMP, 60, 60, nullptr},
      {BH_INTMP, BH_INTMP, 90, 40, nullptr},
      // rationals by rationals and by integers, small and large denominators
      {BH_RATMP, BH_RATMP, 8, 8, &small},
      {BH_RATMP, BH_RATMP, 40, 40, &small},
      {BH_RATMP, BH_RATMP, 8, 70, &large},
      {BH_RATMP, BH_INTMP, 8, 8, &small},
      {BH_INTMP, BH_RATMP, 30, 8, &large},
  };
  int code = 10;
  for (const auto& s : shapes)
    for (const auto& k : kinds) {
      const std::vector<const char*> none = {"1"};
      const auto& da = k.ka == BH_RATMP ? *k.dens : none;
      const auto& db = k.kb == BH_RATMP ? *k.dens : none;
      const fourcoef a = random_block(g, s.v, s.a, k.ka, k.abits, da);
      const fourcoef b = random_block(g, s.v, s.b, k.kb, k.bbits, db);
      if (k.ka == BH_RATMP && k.kb == BH_RATMP) {
        fourier_case<t_q, t_q, t_q>(ctx(), a, b, code);
        // the square: one block for both operands
        fourier_case<t_q, t_q, t_q>(ctx(), a, a, code + 3);
      } else if (k.ka == BH_RATMP) {
        fourier_case<t_q, t_z, t_q>(ctx(), a, b, code);
      } else if (k.kb == BH_RATMP) {
        fourier_case<t_z, t_q, t_q>(ctx(), a, b, code);
      } else {
        fourier_case<t_z, t_z, t_z>(ctx(), a, b, code);
        fourier_case<t_z, t_z, t_z>(ctx(), a, a, code + 3);
      }
      cf_delete(a);
      cf_delete(b);
      code += 6;
    }
  exit(0);
}
TEST(RatmpCommonDenominatorDeathTest, FourierKernelsMatchThePerTermKernels) { expect_parallel_child_passes(fourier_kernels); }

// The fused product d += a*b of blocks (the cell a series under outer
// variables adds its pairs through) against the product added to d: into
// d's block when d's box is the operands' hull, else through the sum of
// blocks; a sum that cancels is the zero coefficient; an operand that is
// also d, or both operands one coefficient, sequential and parallel.
void fused_products(const char* home) {
  child_start_kernel(home, true);
  child_run((child_workers_setting(4) + " v0 = x + y$").c_str(), 3);
  t_variable *x = var("x"), *y = var("y");
  std::mt19937 g(14013);
  typedef std::vector<std::pair<int, int>> B;
  const B ba = {{-2, 2}, {-3, 3}}, bb = {{-1, 3}, {-2, 2}}, hullbox = {{-2, 3}, {-3, 3}}, wide = {{-4, 4}, {-3, 5}};
  const std::vector<const char*> dens = {"1", "2", "3", "35", "18446744073709551629"};
  const std::vector<const char*> one = {"1"};
  enum t_form { HULL, WIDER, CANCELS, SQUARE, ALIASED };
  struct {
    int ka, kb, kd;
    t_form form;
  } const cases[] = {
      {BH_INTMP, BH_INTMP, BH_INTMP, HULL},    {BH_RATMP, BH_RATMP, BH_RATMP, HULL},
      {BH_RATMP, BH_INTMP, BH_RATMP, HULL},    {BH_INTMP, BH_RATMP, BH_RATMP, HULL},
      {BH_INTMP, BH_INTMP, BH_INTMP, WIDER},   {BH_RATMP, BH_RATMP, BH_RATMP, WIDER},
      {BH_INTMP, BH_INTMP, BH_INTMP, CANCELS}, {BH_RATMP, BH_RATMP, BH_RATMP, CANCELS},
      {BH_RATMP, BH_RATMP, BH_RATMP, SQUARE},  {BH_INTMP, BH_INTMP, BH_INTMP, SQUARE},
      {BH_INTMP, BH_INTMP, BH_INTMP, ALIASED}, {BH_RATMP, BH_RATMP, BH_RATMP, ALIASED},
      // a destination of integers meets a rational product: the sum of blocks
      {BH_RATMP, BH_RATMP, BH_INTMP, HULL},
  };
  auto fused = coef_kindrec(BH_FOURIER).fmaccnotr[BH_FOURIER][BH_FOURIER];
  int code = 10;
  for (const auto& k : cases)
    for (int par = 0; par <= 1; ++par, code += 2) {
      for (int bits : {20, 90}) {
        const fourcoef a = random_block(g, {x, y}, ba, k.ka, bits, k.ka == BH_RATMP ? dens : one);
        const fourcoef b = k.form == SQUARE ? a : random_block(g, {x, y}, bb, k.kb, 30, k.kb == BH_RATMP ? dens : one);
        const B& box = k.form == WIDER ? wide : k.form == SQUARE ? ba : hullbox;
        coef ca = cf_coef(a), cb = cf_coef(b);
        coef d;
        if (k.form == CANCELS) {
          // d = -a*b, made by the product
          coef p = cf_mul(ctx(), a, 1, b, 1, 0), m = coef_kindrec(BH_INTMP).int2coef(-1);
          d = coef_rec(p).mulnotr[m.flag](ctx(), &p, 0, &m, 0, 0);
        } else if (k.form == ALIASED) {
          d = copycoef(ca);
        } else {
          d = cf_coef(random_block(g, {x, y}, box, k.kd, 40, k.kd == BH_RATMP ? dens : one));
        }
        // the product added to a copy of d
        coef want = copycoef(d);
        coef* da = k.form == ALIASED ? &d : &ca;
        {
          coef p = cf_mul(ctx(), coef_cf(*da), 1, b, 1, 0);
          want = g_zlk_coef_vtable[want.flag].add[p.flag](ctx(), &want, 0, &p, 0, 0);
        }
        fused(ctx(), &d, *da, 1, k.form == SQUARE ? *da : cb, 1, par);
        if (k.form == CANCELS) {
          child_check(d.flag == BH_ZERO && want.flag == BH_ZERO, code);
        } else {
          child_check(d.flag == BH_FOURIER && want.flag == BH_FOURIER, code);
          child_check(fvd_cmp(coef_cf(d).descr, coef_cf(want).descr) == 1, code + 1);
          child_check(same_elements(coef_cf(d), coef_cf(want)), code + 1);
        }
        annulcoef(&d);
        annulcoef(&want);
        cf_delete(a);
        if (k.form != SQUARE) cf_delete(b);
      }
    }
  // operands not kept are taken over (the leak checker sees any left)
  for (int par = 0; par <= 1; ++par) {
    coef ca = cf_coef(random_block(g, {x, y}, ba, BH_RATMP, 20, dens));
    coef cb = cf_coef(random_block(g, {x, y}, bb, BH_RATMP, 20, dens));
    coef d = cf_coef(random_block(g, {x, y}, hullbox, BH_RATMP, 20, dens));
    coef want = copycoef(d);
    {
      coef p = cf_mul(ctx(), coef_cf(ca), 1, coef_cf(cb), 1, 0);
      want = g_zlk_coef_vtable[want.flag].add[p.flag](ctx(), &want, 0, &p, 0, 0);
    }
    fused(ctx(), &d, ca, 0, cb, 0, par);
    child_check(ca.flag == BH_ZERO && cb.flag == BH_ZERO, 900 + par);
    child_check(d.flag == BH_FOURIER && same_elements(coef_cf(d), coef_cf(want)), 902 + par);
    annulcoef(&d);
    annulcoef(&want);
  }
  exit(0);
}
TEST(RatmpCommonDenominatorDeathTest, FusedBlockProductsEqualTheProductAdded) { expect_child_passes(fused_products); }

// A random series text over the names, its coefficients rationals over
// denominators of the table (a term in four an integer).
std::string rational_series(std::mt19937& g, size_t blocks, size_t outer, int dmax, int count,
                            const std::vector<std::string>& names, const char* scale) {
  const char* const dens[] = {"1", "2", "3", "5", "12", "(2^64 + 13)"};
  std::string s = "0";
  for (const block_random::t_term& t : block_random::terms_of(g, blocks, outer, dmax, -2, 2, count)) {
    s += " + (" + std::to_string(t.c) + ")*(" + scale + ")/" + dens[g() % 6];
    for (size_t k = 0; k < names.size(); ++k)
      if (t.e[k]) s += "*" + names[k] + "^(" + std::to_string(t.e[k]) + ")";
  }
  return s;
}

void homogeneous(const char* home, int nvar) {
  child_start_kernel(home, true);
  const std::vector<std::string> all = {"a", "b", "c", "u"};
  std::vector<std::string> names(all.begin(), all.begin() + nvar);
  std::string vars = names[0];
  for (int k = 1; k < nvar; ++k) vars += ", " + names[(size_t)k];
  names.push_back("u");
  child_run(("_info off$ _mode = POLP$ _modenum = NUMRATMP$ inithomogene(" + std::to_string(nvar) +
             ", 24)$ varhomogene(" + vars + ")$")
                .c_str(),
            2);
  std::mt19937 g(14100 + nvar);
  // numerators of one digit and past a machine word
  const char* const scales[] = {"1", "2^70 + 1"};
  int code = 10;
  for (int workers : {1, 4})
    for (int compact = 0; compact <= 1; ++compact)
      for (int outer = 0; outer <= 1; ++outer)
        for (const char* scale : scales) {
          const std::vector<std::string> n(names.begin(), names.begin() + nvar + outer);
          const std::string s = rational_series(g, (size_t)nvar, (size_t)outer, 6, 30, n, scale);
          const std::string t = rational_series(g, (size_t)nvar, (size_t)outer, 5, 20, n, "1");
          const std::string setup = "_cpu = " + std::to_string(child_workers(workers)) + "$ _homog_compact = " +
                                    std::to_string(compact) + "$ s = " + s + "$ t = " + t +
                                    "$ hs = s$ ht = t$ homogene(hs)$ homogene(ht)$ q = s*t$ homogene(q)$"
                                    " sq = s*s$ homogene(sq)$";
          child_run(setup.c_str(), code);
          const std::string diff = child_printed("hs*ht - q;");
          if (diff != "0") child_fail(code, setup + " gives " + diff);
          if (child_printed("hs*hs - sq;") != "0") child_fail(code + 100, setup + " (square)");
          ++code;
        }
  exit(0);
}
TEST(RatmpCommonDenominatorDeathTest, TwoHomogeneousVariables) {
  expect_child_passes([](const char* home) { homogeneous(home, 2); });
}
TEST(RatmpCommonDenominatorDeathTest, ThreeHomogeneousVariables) {
  expect_child_passes([](const char* home) { homogeneous(home, 3); });
}

// d'Alembert blocks of one class with rational coefficients.
void dalembert(const char* home) {
  child_start_kernel(home, true);
  const std::vector<std::string> names = {"z1", "z1b", "w", "wb", "x"};
  child_run("_info off$ _mode = POLP$ _modenum = NUMRATMP$ u = z1 + z1b + w + wb$ varconj((z1, z1b))$"
            " varconj((w, wb))$ inithdal(4, 20)$ varhdal(z1, z1b, w, wb)$ paritehdal(w)$",
            2);
  std::mt19937 g(14127);
  const char* const dens[] = {"1", "3", "4", "(2^64 + 13)"};
  auto series = [&](size_t count) {
    std::string s = "0";
    for (const block_random::t_term& t : block_random::dalembert_terms(g, count)) {
      s += " + (" + std::to_string(t.c) + ")/" + dens[g() % 4];
      for (size_t k = 0; k < names.size(); ++k)
        if (t.e[k]) s += "*" + names[k] + "^(" + std::to_string(t.e[k]) + ")";
    }
    return s;
  };
  int code = 10;
  for (int workers : {1, 4}) {
    const std::string setup = "_cpu = " + std::to_string(child_workers(workers)) + "$ s = " + series(30) + "$ t = " + series(20) +
                              "$ hs = s$ ht = t$ hdal(hs)$ hdal(ht)$ p = hs*ht$ invhdal(p)$";
    child_run(setup.c_str(), code);
    const std::string diff = child_printed("p - s*t;");
    if (diff != "0") child_fail(code, setup + " gives " + diff);
    ++code;
  }
  exit(0);
}
TEST(RatmpCommonDenominatorDeathTest, DalembertBlocks) { expect_child_passes(dalembert); }

}  // namespace
