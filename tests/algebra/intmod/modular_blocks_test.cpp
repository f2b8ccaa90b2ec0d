// Blocks of residues modulo a prime (kinds 64, 65, 66 after start-up): a
// residue stored into a block, and the block product reducing with the prime of
// the context of the thread that computes it, sequentially and on workers.
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>
#include "algebra/intmod/modtyped.h"
#include "blocks/core/core.h"
#include "coef/coefnum_testing.h"
#include "coef/coef_testing.h"
#include "coef/intmodcoef.h"
#include "blocks/hcoef_kernels_testing.h"
#include "parallel/zlk_parallel.h"
#include "startup/child_start.h"
#include "startup/zlk_startup.h"

namespace {

typedef unsigned short T;

// A block of residues held in an array of the test's own (the residue kinds'
// storage comes with the modular layer).
struct t_resblock {
  std::vector<T> v;
  std::vector<uint32_t> pos;
  Hcoef b;
  t_resblock(int kind, std::vector<T> values, std::vector<uint32_t> positions = {})
      : v(std::move(values)), pos(std::move(positions)) {
    if (!pos.empty()) pos.push_back((uint32_t)v.size());  // the sentinel
    b = Hcoef{v.data(), pos.empty() ? nullptr : pos.data(), (int32_t)v.size(), kind,
              pos.empty() ? eBHTypeCompact_NO : eBHTypeCompact_INDICE};
  }
};

// Every check of the started kernel with p = 13 in the 16-bit setting; the exit
// code names the first that fails.
void check_residue_blocks(const char* home) {
  setenv("HOME", home, 1);
  if (!zelk_init(1, 0)) exit(2);
  t_cctx* ctx = t_cctx::getLocalCctx();
  ctx->getIntModInfo()->setprime<T>(13);
  const t_modscalar1<T> s = zlk_modscalar<T>();
  auto res = [&](int v) { return s.from_ext((T)((v % 13 + 13) % 13)); };
  const int k = t_intmodcoef<T>::s_type;
  if (k != 65) exit(3);
  // the product kernel sits at (k, k, k) only, for each width
  for (int w : {64, 65, 66})
    for (int a = 0; a < ZLK_COEF_NKIND; ++a)
      for (int r = 0; r < ZLK_COEF_NKIND; ++r)
        if ((HDALmul2bloc_get(w, a, r) != nullptr) != (a == w && r == w) ||
            (HDALmul2bloc_get(a, w, r) != nullptr) != (a == w && r == w))
          exit(4);

  // storing a coefficient keeps its residue as it is and empties it
  t_resblock cells(k, {res(1), res(2), res(3)});
  coef c = coef_zero();
  c.flag = (eBHTypeCoef)k;
  coef2type<T>(c) = res(7);
  if (coef_kindrec(k).Hcoef_affectcoef[k](&cells.b, 1, &c) != 0) exit(10);
  if (cells.v[1] != res(7) || cells.v[0] != res(1) || cells.v[2] != res(3) || c.flag != BH_ZERO) exit(11);

  // (y + x)(y + x) over degree-1 blocks (ranks y, x) gives 1, 2, 1; a cell
  // holding 12 plus a product worth 1 wraps to 0
  const t_hcoef_table t(2, 2, 0, [](int r, int col) { return r + col; });
  t_resblock a(k, {res(1), res(1)}), b(k, {res(1), res(1)}, {1, 0});
  t_resblock d(k, {res(0), res(0), res(0)});
  if (!HDALmul2bloc(&d.b, &a.b, &b.b, &t.t)) exit(20);
  for (int i = 0; i < 3; ++i)
    if (s.to_ext(d.v[i]) != (T)(i == 1 ? 2 : 1)) exit(21 + i);
  t_resblock one(k, {res(1)}), wrap(k, {res(12)});
  const t_hcoef_table t1(1, 1, 0, [](int, int) { return 0; });
  if (!HDALmul2bloc(&wrap.b, &one.b, &one.b, &t1.t) || wrap.v[0] != res(0)) exit(25);

  // a bad compaction is internal error 1023, nothing written
  t_resblock bad(k, {res(5)});
  bad.b.compact = (eBHTypeCompact)3;
  const std::vector<T> before = d.v;
  const t_test_ice e = coef_test_ice([&] { HDALmul2bloc(&d.b, &bad.b, &a.b, &t.t); });
  if (e.n != 1023 || e.text.find("BOUCLE-HMUL") == std::string::npos || d.v != before) exit(30);

  // a residue block times a block of another kind: run-time error 473 naming
  // the dispatcher, the result kept, the kernel going on
  t_resblock other(BH_DBL, {});
  double dv[2] = {1, 2};
  other.b.data = dv;
  other.b.count = 2;
  {
    t_test_errors errs;
    if (HDALmul2bloc(&d.b, &a.b, &other.b, &t.t) || !zlk_errorflag()) exit(40);
    const std::string text = errs.get();
    if (text.find("HDALmul2bloc") == std::string::npos || d.v != before) exit(42);
  }

  // many result blocks on 4 workers, each on its own copy of the context,
  // equal the sequential products
  std::mt19937 g(203);
  const int nblocks = 64, n = 12, m = 40;
  std::vector<uint32_t> entries(n * n);
  for (auto& x : entries) x = g() % m;
  const t_hcoef_table big(n, n, 1, [&](int r, int col) { return entries[r * n + col]; });
  std::vector<t_resblock> xs, ys, seq, par;
  std::vector<std::vector<T>> start;
  for (int i = 0; i < nblocks; ++i) {
    std::vector<T> x(n), y(n), z(m);
    for (auto& v : x) v = res((int)(g() % 13));
    for (auto& v : y) v = res((int)(g() % 13));
    for (auto& v : z) v = res((int)(g() % 13));
    xs.emplace_back(k, x);
    ys.emplace_back(k, y);
    seq.emplace_back(k, z);
    par.emplace_back(k, z);
    start.push_back(z);
  }
  for (int i = 0; i < nblocks; ++i)
    if (!HDALmul2bloc(&seq[i].b, &xs[i].b, &ys[i].b, &big.t)) exit(50);
  {
    zlk_set_gcpu(4);
    VELTA_setavailablecpu(4);
    if (!ctx->couldbeparallel()) exit(51);
    bool ok = true;
    parallel_loop_for_range(*ctx, 0, nblocks - 1, [&](int first, int last, t_cctx* c) {
      // a private context carries the parent's prime
      if (c->cgetIntModInfo()->getmodscalar<T>().getN() != 13) ok = false;
      for (int i = first; i <= last; ++i) ok = HDALmul2bloc(&par[i].b, &xs[i].b, &ys[i].b, &big.t) && ok;
    });
    if (!ok) exit(52);
  }
  for (int i = 0; i < nblocks; ++i)
    if (par[i].v != seq[i].v) exit(53);
  // and the products are the start values plus the sums of the products modulo 13
  for (int i = 0; i < nblocks; ++i) {
    std::vector<int> want(m);
    for (int j = 0; j < m; ++j) want[j] = s.to_ext(start[i][j]);
    for (int r = 0; r < n; ++r)
      for (int col = 0; col < n; ++col) want[entries[r * n + col]] += s.to_ext(xs[i].v[r]) * s.to_ext(ys[i].v[col]);
    for (int j = 0; j < m; ++j)
      if (s.to_ext(seq[i].v[j]) != want[j] % 13) exit(54);
  }
  exit(0);
}

TEST(ModularBlocksDeathTest, StoresAndProductsModuloTheContextsPrime) { expect_child_passes(check_residue_blocks); }

}  // namespace
