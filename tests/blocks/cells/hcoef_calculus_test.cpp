// Derivation and integration of one block in a homogeneous variable, through
// the cells the registration stores: random blocks of every number kind,
// dense and compacted (positions in any order), against the same operation
// done monomial by monomial on the exponent rows; the width pairs at degrees
// 254, 255 and beyond; the cases where exactness or storage matter; and which
// cells every kind holds after the kernel's own start-up.
#include <gtest/gtest.h>
#include <algorithm>
#include <complex>
#include <map>
#include <memory>
#include <random>
#include "blocks/cells/hcoef_calculus.h"
#include "coef/coefvtable_default.h"
#include "blocks/hcoef_kernels_testing.h"
#include "blocks/homog_testing.h"
#include "startup/child_start.h"
#include "startup/zlk_startup.h"
#include "coef/coefarithm.h"
#include "coef/coefcree.h"
#include "coef/coefutil.h"
#include "language/interp/arbreid.h"
#include "language/interp/parse_entry.h"
#include "runtime/objects/objects.h"
#include "series/values/values.h"

namespace {

typedef std::complex<double> cd;
typedef std::map<std::vector<unsigned>, cd> t_mono;

// Each kind's element cells, then its calculus cells.
void calc_cells(int k) {
  hcoef_elemkernels_numbercells(k);
  hcoef_calculus_numbercells(k);
}

cd val(const Hcoef& b, int i) {
  const complexe c = hcoef_test_get(b, i);
  return {c.re, c.im};
}
// The monomials of a block of degree d (dense or compacted), zeros left out.
t_mono monomials(const Hcoef& b, int d) {
  t_mono m;
  for (int i = 0; b.data && i < (int)b.count; ++i)
    if (val(b, i) != cd(0, 0)) m[homog_test_row(d, b.compact ? hcoef_test_pos(b, i) : i)] += val(b, i);
  return m;
}
int widthcode(int d) { return hcoef_test_width(d); }
const t_homogtabexp_base* table(int d) { return hcoef_test_table(d); }

// A dense block of degree d of kind k, a third of its elements zero, each
// value a multiple of `unit` (complex kinds: both parts).
Hcoef random_block(std::mt19937& g, int k, int d, int unit) {
  std::vector<t_hcoef_testval> v;
  for (int i = 0; i < g_homoginfo.size(d); ++i) {
    const bool zero = g() % 3 == 0;
    v.push_back({zero ? 0 : unit * ((int)(g() % 9) - 4), zero || !hcoef_test_iscplx(k) ? 0 : unit * ((int)(g() % 7) - 3)});
  }
  return hcoef_test_block(k, v);
}
// The block's elements stored with compaction c at its ranks taken in a random
// order (zeros kept, as a compacted block may hold them).
Hcoef shuffled_compact(std::mt19937& g, const Hcoef& dense, int c) {
  std::vector<int> ranks(dense.count);
  for (int i = 0; i < (int)dense.count; ++i) ranks[i] = i;
  std::shuffle(ranks.begin(), ranks.end(), g);
  ranks.resize(1 + g() % dense.count);
  Hcoef b = Hcoef_cree((int)ranks.size(), dense.kind, c);
  for (size_t i = 0; i < ranks.size(); ++i) {
    coef_kindrec(b.kind).Hcoef_copydata(&b, (int)i, &dense, ranks[i], 1);
    c == 1 ? functor_eBHTypeCompact_SHORTINDICE::set(&b, (int)i, ranks[i])
           : functor_eBHTypeCompact_INDICE::set(&b, (int)i, ranks[i]);
  }
  return b;
}

// The derivative and the integral, monomial by monomial.
t_mono derived(const t_mono& m, int var) {
  t_mono r;
  for (const auto& [row, v] : m)
    if (row[var]) {
      std::vector<unsigned> e = row;
      const double k = e[var]--;
      r[e] = v * k;
    }
  return r;
}
t_mono integrated(const t_mono& m, int var) {
  t_mono r;
  for (const auto& [row, v] : m) {
    std::vector<unsigned> e = row;
    const double k = ++e[var];
    r[e] = v / k;
  }
  return r;
}

// Positions strictly ascending and the sentinel after them.
void expect_sorted(const Hcoef& b, int sentinel, const std::string& what) {
  for (int i = 1; i < (int)b.count; ++i) EXPECT_LT(hcoef_test_pos(b, i - 1), hcoef_test_pos(b, i)) << what;
  EXPECT_EQ(hcoef_test_pos(b, b.count), sentinel) << what;
}

// Every kind, degree and variable: the dense kernel into a fresh block, each
// compacted kernel in place on a part of the same block, against the monomials.
TEST(HcoefCalculus, DerivativesOfEveryKindMatchTheMonomials) {
  t_hcoef_kernel_cells cells{calc_cells};
  t_homog_state st(3, 6);
  std::mt19937 g(16101);
  for (int k : hcoef_test_kinds())
    for (int d : {1, 2, 5})
      for (int var = 0; var < 3; ++var) {
        const std::string what = std::to_string(k) + " d" + std::to_string(d) + " v" + std::to_string(var);
        const auto *ts = table(d), *td = table(d - 1);
        const int n = g_homoginfo.size(d - 1);
        const t_coef_vtable& r = coef_kindrec(k);
        Hcoef src = random_block(g, k, d, 1);
        Hcoef dst = Hcoef_cree(n, k, 0);
        r.Hcoef_deriv[0][widthcode(d - 1)][widthcode(d)](&dst, td, &src, ts, n, var, 3);
        EXPECT_EQ(monomials(dst, d - 1), derived(monomials(src, d), var)) << what;
        EXPECT_EQ((int)dst.count, n);
        for (int c : {1, 2}) {
          Hcoef b = shuffled_compact(g, src, c);
          int kept = 0;
          for (int i = 0; i < (int)b.count; ++i) kept += homog_test_row(d, hcoef_test_pos(b, i))[var] != 0;
          const t_mono want = derived(monomials(b, d), var);
          r.Hcoef_deriv[c][widthcode(d - 1)][widthcode(d)](&b, td, &b, ts, n, var, 3);
          EXPECT_EQ((int)b.count, kept) << what;  // stored zeros stay
          if (kept) {
            EXPECT_EQ(b.kind, k);
            EXPECT_EQ(b.compact, c);
            expect_sorted(b, n, what);
          } else {
            EXPECT_EQ(b.kind, BH_ZERO) << what;
            EXPECT_EQ(b.data, nullptr);
          }
          EXPECT_EQ(monomials(b, d - 1), want) << what << " c" << c;
          Hcoef_free(&b);
        }
        Hcoef_free(&src);
        Hcoef_free(&dst);
      }
}

// Integrals: values that every new exponent divides exactly, so that each kind
// (intervals included) gives its quotient as a point; GMP integers and Gaussian
// integers come out as GMP rationals.
TEST(HcoefCalculus, IntegralsOfEveryKindMatchTheMonomials) {
  t_hcoef_kernel_cells cells{calc_cells};
  t_homog_state st(3, 6);
  std::mt19937 g(16102);
  for (int k : hcoef_test_kinds())
    for (int d : {0, 2, 5})
      for (int var = 0; var < 3; ++var) {
        const std::string what = std::to_string(k) + " d" + std::to_string(d) + " v" + std::to_string(var);
        const auto *ts = table(d), *td = table(d + 1);
        const int result = k == BH_INTMP ? BH_RATMP : k == BH_ZINTMP ? BH_ZRATMP : k;
        Hcoef src = random_block(g, k, d, 420);
        for (int c : {0, 1, 2}) {
          Hcoef s = c ? shuffled_compact(g, src, c) : Hcoef_copy(src);
          Hcoef dst = Hcoef_cree(g_homoginfo.size(d + 1), k, 0);
          coef_kindrec(k).Hcoef_integ[c][widthcode(d + 1)][widthcode(d)](&dst, td, &s, ts, var, 3);
          EXPECT_EQ(dst.kind, result) << what;
          EXPECT_EQ(monomials(dst, d + 1), integrated(monomials(s, d), var)) << what << " c" << c;
          Hcoef_free(&s);
          Hcoef_free(&dst);
        }
        Hcoef_free(&src);
      }
}

// Degree 254 integrates into 16-bit exponents, degree 255 derives into 8-bit
// ones; beyond, both tables are 16-bit, with 32-bit positions.
TEST(HcoefCalculus, WidthPairsAroundDegree255) {
  t_hcoef_kernel_cells cells{calc_cells};
  t_homog_state st(2, 302);
  struct t_case {
    int kind, deg, var, compact;
    bool integ;
  };
  const t_case cases[] = {{BH_DBL, 255, 0, 0, false},   {BH_RATMP, 255, 0, 2, false}, {BH_ZFPMP, 255, 1, 1, false},
                          {BH_DBL, 254, 0, 0, true},    {BH_RATMP, 254, 0, 1, true},  {BH_ZDBL, 254, 1, 2, true},
                          {BH_INTMP, 300, 1, 2, false}, {BH_INTMP, 300, 0, 2, true},  {BH_RAT, 301, 0, 0, true}};
  for (const t_case& t : cases) {
    const int to = t.integ ? t.deg + 1 : t.deg - 1;
    const std::string what = std::to_string(t.kind) + " d" + std::to_string(t.deg);
    const auto *ts = table(t.deg), *td = table(to);
    const int n = g_homoginfo.size(to);
    // x·y^(d-1) and x^d, valued so that every quotient is a whole number
    const std::vector<int> ranks = {1, t.deg};
    std::vector<t_hcoef_testval> vals;
    for (int p : ranks) {
      const int e = t.integ ? (int)homog_test_row(t.deg, p)[t.var] + 1 : 1;
      vals.push_back({3 * e, hcoef_test_iscplx(t.kind) ? -e : 0});
    }
    Hcoef src = hcoef_test_block(t.kind, vals, t.compact, ranks, t.deg + 1);
    if (!t.compact) {
      Hcoef_free(&src);
      src = Hcoef_cree(t.deg + 1, t.kind, 0);
      for (int i = 0; i < 2; ++i) hcoef_test_put(src, ranks[i], vals[i].re, vals[i].im);
    }
    const t_mono m = monomials(src, t.deg);
    const t_coef_vtable& r = coef_kindrec(t.kind);
    const int wd = widthcode(to), ws = widthcode(t.deg);
    if (t.integ) {
      Hcoef dst = Hcoef_cree(n, t.kind, 0);
      r.Hcoef_integ[t.compact][wd][ws](&dst, td, &src, ts, t.var, 2);
      EXPECT_EQ(monomials(dst, to), integrated(m, t.var)) << what;
      Hcoef_free(&dst);
    } else if (t.compact) {
      r.Hcoef_deriv[t.compact][wd][ws](&src, td, &src, ts, n, t.var, 2);
      EXPECT_EQ(monomials(src, to), derived(m, t.var)) << what;
    } else {
      Hcoef dst = Hcoef_cree(n, t.kind, 0);
      r.Hcoef_deriv[0][wd][ws](&dst, td, &src, ts, n, t.var, 2);
      EXPECT_EQ(monomials(dst, to), derived(m, t.var)) << what;
      Hcoef_free(&dst);
    }
    Hcoef_free(&src);
  }
}

// Two variables: rank r of degree d is x^r·y^(d-r).
struct t_two {
  t_hcoef_kernel_cells cells{calc_cells};
  t_homog_state st{2, 4};
  // The dense derivative (by x) of src of degree d, or its integral.
  Hcoef deriv(Hcoef& src, int d) {
    Hcoef dst = Hcoef_cree(d, src.kind, 0);
    coef_kindrec(src.kind).Hcoef_deriv[0][1][1](&dst, table(d - 1), &src, table(d), d, 0, 2);
    return dst;
  }
  Hcoef integ(Hcoef& src, int d) {
    Hcoef dst = Hcoef_cree(d + 2, src.kind, 0);
    coef_kindrec(src.kind).Hcoef_integ[src.compact][1][1](&dst, table(d + 1), &src, table(d), 0, 2);
    return dst;
  }
};

// Machine rationals stay exact where they fit and fall back element by element;
// intervals widen outward; GMP integers integrate into rationals.
TEST(HcoefCalculus, ExactFormsAndIntervalBounds) {
  t_two t;
  // 3/4·x^2·y and 2^62·x^3: 3/2·x·y exact, 3·2^62·x^2 in double form
  Hcoef q = Hcoef_cree(4, BH_RAT, 0);
  static_cast<ratovf*>(q.data)[2] = {3, 4};
  static_cast<ratovf*>(q.data)[3] = {INT64_C(1) << 62, 1};
  Hcoef dq = t.deriv(q, 3);
  const ratovf* r = static_cast<const ratovf*>(dq.data);
  EXPECT_EQ(r[1].num, 3);
  EXPECT_EQ(r[1].den, 2);
  ASSERT_TRUE(ratovf_isdbl(r[2]));
  EXPECT_EQ(ratovf_getdbl(r[2]), 3 * 4611686018427387904.0);
  // integrals: a double form divides as a double, 2^62 by 4 stays exact
  ratovf_setdbl(static_cast<ratovf*>(q.data)[2], 1.0);
  Hcoef iq = t.integ(q, 3);
  const ratovf* ir = static_cast<const ratovf*>(iq.data);
  ASSERT_TRUE(ratovf_isdbl(ir[3]));
  EXPECT_EQ(ratovf_getdbl(ir[3]), 1.0 / 3);
  EXPECT_EQ(ir[4].num, INT64_C(1) << 60);
  EXPECT_EQ(ir[4].den, 1);

  // complex machine rationals: each part divided alone (2^62/2 stays exact, where
  // the complex quotient would form 2^63); a part leaving 64 bits takes both
  // parts to the complex double form
  Hcoef z = Hcoef_cree(2, BH_ZRAT, 0);
  static_cast<zratovf*>(z.data)[1] = {{INT64_C(1) << 62, 1}, {1, 1}};  // x
  Hcoef dz = t.integ(z, 1);
  const zratovf& zq = static_cast<const zratovf*>(dz.data)[2];  // x^2
  ASSERT_FALSE(zratovf_iszdbl(zq));
  EXPECT_EQ(zq.re.num, INT64_C(1) << 61);
  EXPECT_EQ(zq.re.den, 1);
  EXPECT_EQ(zq.im.num, 1);
  EXPECT_EQ(zq.im.den, 2);
  Hcoef z2 = Hcoef_cree(3, BH_ZRAT, 0);
  static_cast<zratovf*>(z2.data)[2] = {{INT64_C(1) << 62, 3}, {1, 1}};  // x^2
  Hcoef dz2 = t.deriv(z2, 2);
  ASSERT_TRUE(zratovf_iszdbl(static_cast<const zratovf*>(dz2.data)[1]));
  EXPECT_EQ(zratovf_getzdbl(static_cast<const zratovf*>(dz2.data)[1]).im, 2.0);

  // [1,2]·x^3 gives [3,6]·x^2; [1,2]·x·y^2 integrates into [1/2,1]·x^2·y^2
  Hcoef v = Hcoef_cree(4, BH_INTDBL, 0);
  static_cast<t_dbiasinterval*>(v.data)[3] = {1, 2};
  Hcoef dv = t.deriv(v, 3);
  EXPECT_EQ(static_cast<const t_dbiasinterval*>(dv.data)[2].inf, 3);
  EXPECT_EQ(static_cast<const t_dbiasinterval*>(dv.data)[2].sup, 6);
  Hcoef w = Hcoef_cree(4, BH_INTDBL, 0);
  static_cast<t_dbiasinterval*>(w.data)[1] = {1, 2};
  Hcoef iw = t.integ(w, 3);
  EXPECT_EQ(static_cast<const t_dbiasinterval*>(iw.data)[2].inf, 0.5);
  EXPECT_EQ(static_cast<const t_dbiasinterval*>(iw.data)[2].sup, 1);

  // 3·x^2 in GMP integers: x^3 with the rational 1
  Hcoef g = Hcoef_cree(3, BH_INTMP, 0);
  mpz_set_si(hcoef_elem<__mpz_struct (*)[1]>(g.data, 2), 3);
  Hcoef ig = t.integ(g, 2);
  EXPECT_EQ(ig.kind, BH_RATMP);
  EXPECT_EQ(mpq_cmp_si(hcoef_elem<__mpq_struct (*)[1]>(ig.data, 3), 1, 1), 0);
  for (Hcoef* b : {&q, &dq, &iq, &z, &dz, &z2, &dz2, &v, &dv, &w, &iw, &g, &ig}) Hcoef_free(b);
}

// A compacted block keeps only the monomials holding the variable: a degree-1
// block keeps the coefficient of x at rank 0 (sentinel 1); one without x is
// freed.
TEST(HcoefCalculus, CompactedBlocksLoseTheMonomialsWithoutTheVariable) {
  t_two t;
  for (int c : {1, 2}) {
    Hcoef b = hcoef_test_block(BH_DBL, {{5, 0}, {7, 0}}, c, {0, 1}, 2);  // 5y + 7x
    coef_kindrec(BH_DBL).Hcoef_deriv[c][1][1](&b, table(0), &b, table(1), 1, 0, 2);
    ASSERT_EQ((int)b.count, 1);
    EXPECT_EQ(val(b, 0), cd(7, 0));
    EXPECT_EQ(hcoef_test_pos(b, 0), 0);
    EXPECT_EQ(hcoef_test_pos(b, 1), 1);
    Hcoef_free(&b);
    Hcoef y = hcoef_test_block(BH_ZFPMP, {{5, 1}}, c, {0}, 3);  // (5+i)·y^2
    coef_kindrec(BH_ZFPMP).Hcoef_deriv[c][1][1](&y, table(1), &y, table(2), 2, 0, 2);
    EXPECT_EQ(y.kind, BH_ZERO);
    EXPECT_EQ(y.data, nullptr);
    EXPECT_EQ(y.index, nullptr);
  }
}

// After the kernel's own start-up every number kind holds its nine derivation
// and nine integration cells, the width pairs that cannot occur keep their
// defaults, and the modular kinds hold none.
void check_cells_after_startup(const char* home) {
  setenv("HOME", home, 1);
  if (!zelk_init(1, 0)) exit(2);
  int code = 10;
  for (int k : hcoef_test_kinds()) {
    const t_coef_vtable& r = coef_kindrec(k);
    ++code;
    for (int c = 0; c < 3; ++c) {
      for (auto [wd, ws] : {std::pair{1, 1}, {1, 2}, {2, 2}})
        if (r.Hcoef_deriv[c][wd][ws] == coefvtable_default_Hcoef_deriv) exit(code);
      for (auto [wd, ws] : {std::pair{1, 1}, {2, 1}, {2, 2}})
        if (r.Hcoef_integ[c][wd][ws] == coefvtable_default_Hcoef_integ) exit(code + 100);
      if (r.Hcoef_deriv[c][2][1] != coefvtable_default_Hcoef_deriv) exit(code + 50);
      if (r.Hcoef_integ[c][1][2] != coefvtable_default_Hcoef_integ) exit(code + 150);
    }
  }
  for (int k = 0; k < ZLK_COEF_NKIND; ++k) {
    if (std::count(hcoef_test_kinds().begin(), hcoef_test_kinds().end(), k)) continue;
    for (int c = 0; c < 3; ++c)
      if (coef_kindrec(k).Hcoef_integ[c][1][1] != coefvtable_default_Hcoef_integ ||
          coef_kindrec(k).Hcoef_deriv[c][1][1] != coefvtable_default_Hcoef_deriv)
        exit(200);
  }
  exit(0);
}
TEST(HcoefCalculusDeathTest, EveryNumberKindHoldsItsCellsAfterStartUp) {
  expect_child_passes(check_cells_after_startup);
}


// The integral of a block series in a variable that is none of its block
// variables never reaches a kernel (whose exponent rows have no place for
// it): the series is multiplied by the variable outside the blocks, for
// homogeneous and d'Alembert blocks alike, the operand left to the caller.
void check_integral_outside_the_blocks(const char* home) {
  setenv("HOME", home, 1);
  if (!zelk_init(1, 0)) exit(2);
  t_cctx* ctx = t_cctx::getLocalCctx();
  auto run = [](const char* text, int code) {
    zlk_seterrorflag(0);
    zelk(text);
    if (zlk_errorflag()) exit(code);
  };
  auto value = [&](const char* name) { return copycoef(adrser(ctx, name, 0)->getcoef()); };
  run("_info off$ _mode = POLP$ u = z + zb$ varconj((z, zb))$ inithdal(2, 6)$ varhdal(z, zb)$"
      "s = 2*z*zb + zb^3$ st = s*t$ w = 3*z*zb + z^2*zb^2$ wt = w*t$"
      "homogene(s)$ homogene(st)$ hdal(w)$ hdal(wt)$",
      3);
  int code = 10;
  for (auto [name, times] : {std::pair{"s", "st"}, {"w", "wt"}}) {
    coef c = value(name);
    const int kind = c.flag;
    if (kind != BH_HOMOG && kind != BH_HDAL) exit(++code);
    coef r = coef_kindrec(kind).integcoef_explivar(&c, adrvar(ctx, "t", 0), 0);
    if (zlk_errorflag() || !zlk_iszero(c)) exit(++code);
    coef d = zlk_addcoef(ctx, r, 0, zlk_mulcoef(ctx, value(times), 0, coef_creenum_init(-1), 0), 0);
    if (zlk_errorflag() || !zlk_iszero(d)) exit(++code);
    annulcoef(&d);
    code += 10;
  }
  exit(0);
}
TEST(HcoefCalculusDeathTest, IntegralOutsideTheBlocksMultipliesByTheVariable) {
  expect_child_passes(check_integral_outside_the_blocks);
}
}  // namespace
