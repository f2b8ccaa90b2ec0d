// The Fourier-block products of GMP rationals (and of GMP rationals by GMP
// integers) over a common denominator per block: the numerators multiplied by
// the kernel of GMP integers, each result element reduced once
// (blocks/homog/ratmp_cd.h).
#include <gmp.h>
#include "blocks/core/cf.h"
#include "blocks/fourier/cfmul.h"
#include "blocks/core/hcoef_storage.h"
#include "blocks/homog/ratmp_cd.h"

namespace {

// The numerators of a block of kind BH_RATMP or BH_INTMP.
void numerators(const fourcoef& f, ratmp_cd::t_numerators& n) {
  const int count = f.block->count;
  n.size(count);
  if (f.block->kind == BH_RATMP) {
    const __mpq_struct* v = static_cast<const __mpq_struct*>(f.block->data);
    ratmp_cd::lcm_into(n.den, v, count);
    ratmp_cd::scale(n.num.data(), v, count, n.den);
  } else {
    const __mpz_struct* v = static_cast<const __mpz_struct*>(f.block->data);
    for (int i = 0; i < count; ++i) mpz_set(&n.num[(size_t)i], &v[i]);
  }
}

}  // namespace

void cf_mul2bloc_ratmp(t_cctx* ctx, fourcoef* res, const fourcoef& a, const fourcoef& b, bool par) {
  using ratmp_cd::t_numerators;
  t_numerators na, nb;
  numerators(a, na);
  const bool square = a.block == b.block;
  if (!square) numerators(b, nb);
  const t_numerators& mb = square ? na : nb;
  // the operands' numerators as blocks of GMP integers over their boxes
  Hcoef ha = *a.block, hb = *b.block;
  ha.kind = hb.kind = BH_INTMP;
  ha.data = na.num.data();
  hb.data = const_cast<__mpz_struct*>(mb.num.data());
  const fourcoef ia{a.descr, &ha}, ib{b.descr, &hb};
  const int nr = res->block->count;
  t_numerators sums;
  sums.size(nr);
  Hcoef hs = *res->block;
  hs.kind = BH_INTMP;
  hs.data = sums.num.data();
  fourcoef is{res->descr, &hs};
  cf_mul2bloc_intmp(ctx, &is, ia, ib, par);
  mpz_mul(sums.den, na.den, mb.den);
  __mpq_struct* r = static_cast<__mpq_struct*>(res->block->data);
  mpq_t t;
  mpq_init(t);
  for (int e = 0; e < nr; ++e) ratmp_cd::add_over(&r[e], &sums.num[(size_t)e], sums.den, t);
  mpq_clear(t);
}
