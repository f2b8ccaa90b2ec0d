// The size bound of a power of series whose leaves are numeric polynomials
// (POLYV, POLPV) as the leaves' kinds read it, where the terms lie, against
// the bound read through the kinds' term walk: the same terms, bits and bytes
// to the last bit, untruncated and under truncations of the leaves' variable
// and of another (the terms of degree 0 there weigh apart). And the powers
// themselves against those made in POLY (or POLP) and read in the leaf mode,
// on one worker and on several. Random series of doubles, integers and
// fractions with negative exponents and number leaves; a fresh seed each run,
// printed.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "numbers/mp/mp.h"
#include "polynomials/polr_leafseries_testing.h"
#include "runtime/objects/objects.h"
#include "series/powers/powers.h"
#include "series/recpoly/recpoly.h"
#include "series/trunc/trunc.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"

namespace {

coef power(const coef& x, unsigned n) {
  coef base = copycoef(x), e = intmp_ll2coef(n);
  return coef_rec(e).exponentiation(&base, &e);
}

void bounds_and_powers(const char* home) {
  t_cctx* ctx = child_started_cctx(home);
  const unsigned seed = polr_seed_of();
  fprintf(stderr, "seed %u\n", seed);
  t_variable x("x"), y("y"), z("z"), t("t");
  t_variable* const vars[4] = {&x, &y, &z, &t};
  struct t_shape {
    const char* what;
    unsigned vars;
    int terms, dmax;
  };
  const t_shape shapes[] = {
      {"one leaf", 8, 300, 400},
      {"one leaf, few terms", 8, 3, 6},
      {"leaves under two variables", 1 | 2 | 8, 40, 5},
      {"leaves in different variables", 1 | 2 | 4, 30, 4},
  };
  // truncations: none, of the leaves' variable t, of x (below the highest
  // power: the bound then weighs the terms of degree 0 apart)
  auto* trt = static_cast<troncature*>(malloc(sizeof(troncature)));
  cretronc_adr(trt, 3, &t);
  auto* trx = static_cast<troncature*>(malloc(sizeof(troncature)));
  cretronc_adr(trx, 3, &x);
  troncature* const truncations[] = {nullptr, trt, trx};
  std::mt19937 g(seed);
  int code = 10;
  const int modes[][2] = {{ZLK_MODE_POLYV, ZLK_MODE_POLY}, {ZLK_MODE_POLPV, ZLK_MODE_POLP}};
  for (const auto& mode : modes)
    for (t_numbers nums : {kDoubles, kIntegers, kFractions})
      for (const t_shape& s : shapes)
        for (int lo : {0, -2}) {
          const std::string what = polr_case_name(mode[0], nums, s.what, lo, seed);
          const unsigned sd = (unsigned)g();
          ctx->setModenum(nums == kDoubles ? NUMDBL : NUMRATMP);
          auto make = [&](int m) {
            ctx->setMode(m);
            std::mt19937 h(sd);
            return polr_random_series(ctx, h, vars, s.vars, s.terms, nums, {lo, s.dmax, 999, 5});
          };
          coef p = make(mode[1]);
          coef a = make(mode[0]);
          for (troncature* tr : truncations)
            for (unsigned n : {2u, 3u, 7u}) {
              ctx->setTronc(tr);
              const t_power_leafreader_fn reader = zlk_power_setleafreader(nullptr);
              const t_power_sizebound walked = zlk_power_sizebound(ctx, a, n);
              zlk_power_setleafreader(reader);
              const t_power_sizebound read = zlk_power_sizebound(ctx, a, n);
              ctx->setTronc(nullptr);
              if (!reader) child_fail(code, what + ": no reader of the leaves registered");
              const std::string at = what + ", power " + std::to_string(n) + (tr ? ", truncated" : "");
              if (read.terms != walked.terms || read.numeratorbits != walked.numeratorbits ||
                  read.denominatorbits != walked.denominatorbits || read.bytes != walked.bytes)
                child_fail(code + 1, at + ": the bound read by the leaves' kind is not the walked one (" +
                                         std::to_string(read.bytes) + " against " + std::to_string(walked.bytes) +
                                         ")");
              if (s.terms >= 30 && walked.bytes <= 0) child_fail(code + 1, at + ": nothing bounded");
            }
          // squares and cubes against the numbers' mode, read in the leaf mode
          for (unsigned n : {2u, 3u}) {
            ctx->setMode(mode[1]);
            coef want = power(p, n);
            ctx->setMode(mode[0]);
            want = ordoncoef_leaves(ctx, want);
            coef seen = coef_zero();
            for (int workers : {1, 4}) {
              child_run(child_workers_setting(workers).c_str(), code + 2);
              coef r = power(a, n);
              const std::string at = what + ", power " + std::to_string(n) + ", " + std::to_string(workers) + " workers";
              coef c = ordoncoef_leaves(ctx, copycoef(r));
              if (!polr_same_series(c, r, true)) child_fail(code + 3, at + ": not in the mode's form");
              if (!polr_same_series(c, want, nums != kDoubles)) child_fail(code + 3, at + ": not the power of the numbers' mode");
              annulcoef(&c);
              if (workers == 1) seen = r;
              else {
                if (!polr_same_series(seen, r)) child_fail(code + 4, at + ": 1 and 4 workers differ");
                annulcoef(&seen), annulcoef(&r);
              }
            }
            annulcoef(&want);
          }
          annulcoef(&a), annulcoef(&p);
          code += 5;
          if (code > 250) code = 10;
        }
  annultronc(trt), annultronc(trx);
  exit(0);
}

TEST(PolrPowerBoundDeathTest, LeafReaderGivesTheWalkedBoundAndPowersEqualThePolyOnes) {
  expect_child_passes(bounds_and_powers);
}

}  // namespace
