// Products of series whose leaves are numeric polynomials (POLYV, POLPV) as
// one flat product over the whole series, against the same product leaf pair
// by leaf pair and against the product made in POLY (or POLP) and read in the
// leaf mode, node for node and leaf kind for leaf kind, on one worker and on
// several. Random series of doubles (whole numbers, so that every order of
// the sums gives the same double), integers and fractions, with negative
// exponents, number leaves, leaves that cancel and operands over different
// variables; a fresh seed each run, printed.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include "coef/bool_struct.h"
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "numbers/mp/mp.h"
#include "polynomials/polr_flatmul.h"
#include "polynomials/polr_leafseries_testing.h"
#include "runtime/objects/objects.h"
#include "series/recpoly/recpoly.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"

namespace {

bool same(const coef& a, const coef& b, bool by_value = false) { return polr_same_series(a, b, by_value); }

struct t_shape {
  const char* what;
  unsigned vars;  // bit k: variable k appears (the last, t, is the leaves')
  unsigned other;
  int terms;
  int whole;  // the flat product takes it (1) or not (0); -1: too few pairs, maybe
};

void products(const char* home) {
  t_cctx* ctx = child_started_cctx(home);
  const unsigned seed = polr_seed_of();
  fprintf(stderr, "seed %u\n", seed);
  t_variable x("x"), y("y"), z("z"), t("t");
  t_variable* const vars[4] = {&x, &y, &z, &t};
  const t_shape shapes[] = {
      {"four variables", 15, 15, 40, 1},
      {"different outer variables", 1 | 2 | 8, 1 | 4 | 8, 40, 1},
      {"one outer variable", 1 | 8, 1 | 8, 30, -1},
      // the leaves in z, in y where z is not, and in y: those of the last
      // variable read, the others as nodes
      {"leaves in different variables", 1 | 2 | 4, 1 | 2, 60, 1},
  };
  std::mt19937 g(seed);
  int code = 10;
  const int modes[][2] = {{ZLK_MODE_POLYV, ZLK_MODE_POLY}, {ZLK_MODE_POLPV, ZLK_MODE_POLP}};
  for (const auto& mode : modes)
    for (t_numbers nums : {kDoubles, kIntegers, kFractions})
      for (const t_shape& s : shapes)
        for (int lo : {0, -2}) {
          const std::string what = polr_case_name(mode[0], nums, s.what, lo, seed);
          const unsigned sa = (unsigned)g(), sb = (unsigned)g();
          ctx->setModenum(nums == kDoubles ? NUMDBL : NUMRATMP);
          auto make = [&](int m, unsigned sd, unsigned mask, int terms) {
            ctx->setMode(m);
            std::mt19937 h(sd);
            return polr_random_series(ctx, h, vars, mask, terms, nums, {lo, 4, 9, 4});
          };
          // the POLY product, read in the leaf mode
          coef pa = make(mode[1], sa, s.vars, s.terms), pb = make(mode[1], sb, s.other, s.terms);
          coef want = zlk_mulcoef(ctx, pa, 1, pb, 1, {.par = 0});
          ctx->setMode(mode[0]);
          want = ordoncoef_leaves(ctx, want);
          coef a = make(mode[0], sa, s.vars, s.terms), b = make(mode[0], sb, s.other, s.terms);
          // a leaf of a times a leaf of b that cancels: (a + u)(a - u) = a^2 - u^2
          coef u = zlk_mulcoef(ctx, copycoef(b), 0, coef_kindrec(mode_getcoefflag(ctx)).crecoef(
                                                        (char)mode_getcoefflag(ctx), vars[0], 1), 0, {.par = 0});
          coef ap = copycoef(a), am = copycoef(a);
          coef um = zlk_mulcoef(ctx, copycoef(u), 0, nums == kDoubles ? doublcoef(-1) : intmp_ll2coef(-1), 0, {.par = 0});
          zlk_inccoef_seq(ctx, &ap, &u);
          zlk_inccoef_seq(ctx, &am, &um);
          const coef ops[][2] = {{a, b}, {ap, am}, {a, a}};
          coef seen[3] = {coef_zero(), coef_zero(), coef_zero()};
          for (int workers : {1, 4}) {
            child_run(child_workers_setting(workers).c_str(), code);
            for (int p = 0; p < 3; ++p) {
              g_zlk_polr_flatmul = false;
              coef r0 = zlk_mulcoef(ctx, ops[p][0], 1, ops[p][1], 1, {.par = workers > 1});
              g_zlk_polr_flatmul = true;
              const long before = g_zlk_polr_flatmul_count.load();
              coef r1 = zlk_mulcoef(ctx, ops[p][0], 1, ops[p][1], 1, {.par = workers > 1});
              const bool taken = g_zlk_polr_flatmul_count.load() > before;
              // (negative degrees: whichever road the series' form allows)
              if (p == 0 && lo == 0 && s.whole >= 0 && taken != (s.whole == 1))
                child_fail(code + 1, what + ": flat product taken " + (taken ? "1" : "0"));
              // both products in the mode's form, where the leaves' sums cancel too
              coef c0 = ordoncoef_leaves(ctx, copycoef(r0)), c1 = ordoncoef_leaves(ctx, copycoef(r1));
              if (!same(c0, r0, true))
                child_fail(code + 2, what + ": product " + std::to_string(p) + " pair by pair not in the mode's form");
              if (!same(c1, r1, !taken)) child_fail(code + 2, what + ": product " + std::to_string(p) + " not in the mode's form");
              if (!same(r0, r1, true)) child_fail(code + 2, what + ": product " + std::to_string(p) + " pair by pair otherwise");
              annulcoef(&c0);
              if (p == 0 && !same(c1, want)) child_fail(code + 3, what + ": not the product of the numbers' mode");
              annulcoef(&c1);
              if (workers == 1) seen[p] = r1;
              else {
                if (!same(seen[p], r1)) child_fail(code + 4, what + ": 1 and 4 workers differ");
                annulcoef(&seen[p]);
                annulcoef(&r1);
              }
              annulcoef(&r0);
            }
          }
          for (coef* c : {&a, &b, &ap, &am, &want, &pa, &pb}) annulcoef(c);
          code += 5;
          if (code > 250) code = 10;
        }
  exit(0);
}

TEST(PolrFlatProductDeathTest, WholeSeriesProductEqualsThePairwiseOneAndThePolyOne) {
  expect_child_passes(products);
}

}  // namespace
