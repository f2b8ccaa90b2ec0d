// The product of Fourier blocks holding few numbers for their box, in every
// numeric mode and number kind a block holds (real, complex, mixed, machine
// fractions fallen back to doubles or not): every element has the bits of the
// walk over every pair of elements, zeros included, sequential and parallel,
// and the product equals the series product of the same operands. The
// blocks whose zeros add nothing take the pairs of non-zero elements only.
#include <gmp.h>
#include <gtest/gtest.h>
#include <mpc.h>
#include <mpfr.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <type_traits>

#include "blocks/core/cf.h"
#include "blocks/fourier/cfmul.h"
#include "blocks/fourier/cfmul_leaves.h"
#include "blocks/core/hadd.h"
#include "blocks/core/hcoef_extract.h"
#include "blocks/core/hcoef_storage.h"
#include "blocks/core/hterme.h"
#include "blocks/cf_walk_testing.h"
#include "coef/coefutil.h"
#include "numbers/modes/modes.h"
#include "numbers/common/common.h"
#include "runtime/objects/objects.h"
#include "series/arith/arith.h"
#include "series/values/values.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"

namespace {

t_cctx* ctx() { return t_cctx::getLocalCctx(); }

bool same_fr(const __mpfr_struct* x, const __mpfr_struct* y) {
  if (mpfr_nan_p(x) || mpfr_nan_p(y)) return mpfr_nan_p(x) && mpfr_nan_p(y);
  return mpfr_get_prec(x) == mpfr_get_prec(y) && mpfr_signbit(x) == mpfr_signbit(y) && mpfr_equal_p(x, y);
}
// Two elements of one kind with the same bits (the same value, its zero's
// sign and precision, the same form for a machine fraction).
template <class E>
bool same(const E& x, const E& y) {
  if constexpr (std::is_same_v<E, __mpz_struct[1]>)
    return mpz_cmp(x, y) == 0;
  else if constexpr (std::is_same_v<E, __mpq_struct[1]>)
    return mpq_equal(x, y) != 0;
  else if constexpr (std::is_same_v<E, t_zintmp>)
    return mpz_cmp(x.re, y.re) == 0 && mpz_cmp(x.im, y.im) == 0;
  else if constexpr (std::is_same_v<E, t_zratmp>)
    return mpq_equal(x.re, y.re) && mpq_equal(x.im, y.im);
  else if constexpr (std::is_same_v<E, __mpfr_struct[1]>)
    return same_fr(x, y);
  else if constexpr (std::is_same_v<E, __mpc_struct[1]>)
    return same_fr(mpc_realref(x), mpc_realref(y)) && same_fr(mpc_imagref(x), mpc_imagref(y));
  else if constexpr (std::is_same_v<E, zratovf>) {
    // fallen back: a complex double and the mark, the rest unread
    if (zratovf_iszdbl(x) || zratovf_iszdbl(y))
      return zratovf_iszdbl(x) && zratovf_iszdbl(y) && memcmp(&x, &y, sizeof(complexe)) == 0;
    return memcmp(&x, &y, sizeof x) == 0;
  } else
    return memcmp(&x, &y, sizeof x) == 0;
}

// Whether the elements of two blocks of one kind have the same bits; the
// first that differs in *at.
bool same_block(const Hcoef* x, const Hcoef* y, int* at) {
  bool ok = x->kind == y->kind && x->count == y->count;
  hcoef_forkind(x->kind, [&]<class P>() {
    for (int i = 0; ok && i < x->count; ++i)
      if (!same(hcoef_elem<P>(x->data, i), hcoef_elem<P>(y->data, i))) ok = false, *at = i;
  });
  return ok;
}
// The count of the elements of f that are not (exact or floating) zeros.
int64_t nonzero(const fourcoef& f) {
  int64_t n = 0;
  for (int i = 0; i < f.block->count; ++i) {
    coef c = Hextractcopy(f.block, i);
    n += !zlk_iszero(c);
    annulcoef(&c);
  }
  return n;
}
// Blocks whose zeros add nothing to a product (the sparse product's), when
// neither holds a number that is not finite or a fraction fallen back.
bool sparse_kind(int k) {
  switch (k) {
    case BH_DBL:
    case BH_ZDBL:
    case BH_QUAD:
    case BH_ZQUAD:
    case BH_RAT:
    case BH_ZRAT:
    case BH_INTMP:
    case BH_ZINTMP:
    case BH_RATMP:
    case BH_ZRATMP:
    case BH_FPMP:
      return true;
    default:
      return false;
  }
}
bool fallen(const fourcoef& f) {
  for (int i = 0; i < f.block->count; ++i) {
    if (f.block->kind == BH_RAT && ratovf_isdbl(hcoef_elem<ratovf*>(f.block->data, i))) return true;
    if (f.block->kind == BH_ZRAT && zratovf_iszdbl(hcoef_elem<zratovf*>(f.block->data, i))) return true;
  }
  return false;
}

// A script sum of k terms c*EA^i*EB^j*EC^l inside the box [-2, 2]^3 whose
// products stay inside [-4, 4]^3: numbers whose products and sums are exact
// in every mode (small dyadic fractions, complex ones when asked), or
// fractions of big numerators whose products leave the machine words. The
// terms' exponents differ, so that no two cancel into a sum of 0, which is
// no block.
std::string terms(std::mt19937& g, int k, bool complex, bool big) {
  std::uniform_int_distribution<int> c(-9, 9), s(0, 3), e(-2, 2);
  auto num = [&] {
    int v = c(g);
    if (!v) v = 5;
    std::string t = "(" + std::to_string(v) + ")/" + std::to_string(1 << s(g));
    if (big) t = "(" + std::to_string(v) + "*3037000493/" + std::to_string(2 * s(g) + 3) + ")";
    return t;
  };
  std::string out = "0";
  std::set<std::array<int, 3>> used;
  for (int n = 0; n < k; ++n) {
    std::string x = num();
    if (complex && g() % 2) x = "(" + x + " + i*" + num() + ")";
    std::array<int, 3> at;
    do at = {e(g), e(g), e(g)};
    while (!used.insert(at).second);
    out += " + " + x + "*EA^" + std::to_string(at[0]) + "*EB^" + std::to_string(at[1]) + "*EC^" + std::to_string(at[2]);
  }
  return out;
}

struct t_counts {
  long products = 0, sparse = 0;
};

// a*b through the kernel of the pair, sequential and parallel, against the
// walk of every pair; code names the step in the child's exit.
// few: both hold so few numbers that the pairs of non-zero elements pay.
void check_pair(const fourcoef& a, const fourcoef& b, bool few, const std::string& what, t_counts& n) {
  // the kinds of the kernel: the smaller first, both in the product kind
  // when the pair has none of its own
  const bool swap = b.block->kind < a.block->kind;
  fourcoef p = cf_copy(swap ? b : a), q = cf_copy(swap ? a : b);
  fourcoef want{};
  int kind = -1;
  for (int par = 0; par <= 1; ++par) {
    const long before = g_zlk_cf_sparse_terms.load();
    coef r = cf_mul(ctx(), a, 1, b, 1, par);
    const long formed = g_zlk_cf_sparse_terms.load() - before;
    if (r.flag != BH_FOURIER && r.flag != BH_ZERO) child_fail(30, what + ": product of kind " + std::to_string(r.flag));
    const int k = r.flag == BH_FOURIER ? coef_cf(r).block->kind : -1;
    if (par == 0) {
      // the walk in the pair's product kind, then narrowed as the product's
      // result is (complex to real, fractions to integers)
      const int r0 = Hgetmultype(0, p.block->kind, q.block->kind);
      if (r0 <= 0) child_fail(31, what + ": no product kind");
      if (!cfmul2bloc_get(p.block->kind, q.block->kind, r0)) {
        if (!changtype_coef(p.block, r0) || !changtype_coef(q.block, r0)) child_fail(31, what + ": widening");
      }
      fourvardeg* hull = fvd_copy(p.descr);
      for (uint32_t i = 0; i < hull->count; ++i) {
        hull->lower[i] = std::min(p.descr->lower[i], q.descr->lower[i]);
        hull->upper[i] = std::max(p.descr->upper[i], q.descr->upper[i]);
      }
      want = cf_cree_init(r0, hull);
      if (!cf_test_walk(&want, p, q))
        child_fail(32, what + ": no walk for kinds " + std::to_string(p.block->kind) + ", " +
                           std::to_string(q.block->kind));
      kind = Hcoef_supzero(want.block) ? want.block->kind : -1;
    }
    int at = -1;
    if (k != kind) {
      child_fail(36, what + " par " + std::to_string(par) + ": kind " + std::to_string(k) + ", the walk's " +
                         std::to_string(kind));
    } else if (kind > 0 && !same_block(coef_cf(r).block, want.block, &at)) {
      child_fail(33, what + " par " + std::to_string(par) + ": element " + std::to_string(at) +
                         " differs from the walk of every pair, kind " + std::to_string(kind));
    }
    // the pairs of non-zero elements only, for the kinds whose zeros add
    // nothing
    if (few && kind > 0 && sparse_kind(p.block->kind) && sparse_kind(q.block->kind) && !fallen(p) && !fallen(q)) {
      n.sparse += par == 0;
      if (formed <= 0 || formed > nonzero(p) * nonzero(q))
        child_fail(35, what + " par " + std::to_string(par) + ": " + std::to_string(formed) +
                           " terms formed by the pairs, kind " + std::to_string(kind));
    }
    n.products += par == 0;
    annulcoef(&r);
  }
  cf_delete(want);
  cf_delete(p);
  cf_delete(q);
}

fourcoef block_of(const char* name) {
  const t_serie* s = adrser(ctx(), name, 0);
  if (!s) child_fail(20, std::string(name) + " holds no series");
  const coef& c = s->getcoef();
  if (c.flag != BH_FOURIER) child_fail(20, std::string(name) + " is no Fourier block");
  return coef_cf(c);
}

void compare(const char* home, unsigned seed) {
  child_start_kernel(home, true);
  fprintf(stderr, "seed %u\n", seed);
  std::mt19937 g(seed);
  child_run("v0 = x$", 3);
  // lone blocks through the kernels, not the recursive product, and the
  // parallel forms at any size
  g_zlk_cf_leaves_recursive = false;
  g_zlk_polymul_parpairs = 0;
  t_counts n;
  for (int m = NUMDBL; m < NUMINTMOD; ++m) {
    if (!modenum_isavailable((t_eModeNum)m)) continue;
    const std::string mode = modenum_getname((t_eModeNum)m);
    const bool interval = m == NUMDBLINT || m == NUMQUADINT;
    child_run(("_modenum = " + mode +
               "$ EA = expi(a,1,0)$ EB = expi(b,1,0)$ EC = expi(c,1,0)$ "
               "initcf((EA,-4,4),(EB,-4,4),(EC,-4,4))$")
                  .c_str(),
              4);
    for (int round = 0; round < 6; ++round) {
      // real by real, real by complex, complex by complex; a denser one now and
      // then
      const bool ca = round >= 4, cb = round >= 2;
      const int ka = 1 + (int)(g() % 5), kb = round == 5 ? 60 : 1 + (int)(g() % 5);
      const std::string p = terms(g, ka, ca, false), q = terms(g, kb, cb, false);
      const std::string what = mode + " (" + p + ")*(" + q + ")";
      if (!child_printed("p = " + p + "$ q = " + q + "$ A = convcf(p)$ B = convcf(q)$").empty())
        child_fail(5, what + ": not made");
      check_pair(block_of("A"), block_of("B"), kb < 10, what, n);
      // the series product of the same operands (intervals widen each step
      // their own way: their walk alone)
      if (!interval && child_printed("invcf(A*B) - p*q;") != "0") child_fail(6, what + ": not the series product");
      // numbers past the machine words: machine fractions fall back to
      // doubles, and a fallen-back operand meets the other's zeros as the walk
      // does; GMP numbers leave the word sums of their kernel
      if (m == NUMRAT || m == NUMRATMP) {
        const std::string u = terms(g, ka, ca, true), v = terms(g, kb, cb, true);
        const std::string big = mode + " (" + u + ")*(" + v + ")";
        child_run(("U = convcf(" + u + ")$ W = convcf(" + v + ")$ F = U*W$").c_str(), 7);
        check_pair(block_of("U"), block_of("W"), kb < 10, big, n);
        check_pair(block_of("F"), block_of("B"), m == NUMRATMP && kb < 10, big + " again", n);
      }
    }
  }
  // the quad kinds, which no script mode makes here: double blocks converted
  child_run("_modenum = NUMDBL$ initcf((EA,-4,4),(EB,-4,4),(EC,-4,4))$", 8);
  for (int kind : {BH_QUAD, BH_ZQUAD, BH_INTQUAD, BH_ZINTQUAD}) {
    const bool complex = kind == BH_ZQUAD || kind == BH_ZINTQUAD;
    const std::string p = terms(g, 3, false, false), q = terms(g, 4, complex, false);
    child_run(("A = convcf(" + p + ")$ B = convcf(" + q + ")$").c_str(), 9);
    fourcoef a = cf_copy(block_of("A")), b = cf_copy(block_of("B"));
    if (changtype_coef(a.block, kind) && changtype_coef(b.block, kind))
      check_pair(a, b, true, "kind " + std::to_string(kind) + " (" + p + ")*(" + q + ")", n);
    cf_delete(a);
    cf_delete(b);
  }
  fprintf(stderr, "seed %u: %ld products, %ld by the pairs of non-zero elements\n", seed, n.products, n.sparse);
  child_check(n.sparse > 0, 10);
  exit(0);
}

TEST(CfMulSparseDeathTest, EveryKindAsTheWalkAndTheSeriesProductFixedSeed) {
  expect_child_passes([](const char* home) { compare(home, 6604); });
}
TEST(CfMulSparseDeathTest, EveryKindAsTheWalkAndTheSeriesProductFreshSeed) {
  const unsigned seed = std::random_device{}();
  expect_child_passes([seed](const char* home) { compare(home, seed); });
}

}  // namespace
