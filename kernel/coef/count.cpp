/*
 * Counts a coefficient's terms by kind: a series sums its blocks, a divisor counts only its
 * numerator, and kinds without a case answer through their table record.
 */
#include "coef/coef_reptypes.h"
#include "coef/coefvtable.h"
#include "coef/coefutil.h"
#include "runtime/objects/objects.h"
#include "coef/coef_startup.h"

uint32_t coeffs_count(const coef* c) {
  switch (c->flag) {
    case BH_ZERO: return 0;
    case BH_HOMOG: return coeffs_count_Han(coef2type<Hpoly>(*c).serie);
    case BH_HDAL: return coeffs_count_Han(coef2type<HDALcoef>(*c).serie);
    case BH_DIVISOR: return coeffs_count(&coef2type<divisor>(*c).numden[0]);
    case BH_FOURIER: return coeffs_count_BHan(coef2type<fourcoef>(*c).block);
    default: return coef_rec(*c).countcoef(c);
  }
}

uint64_t coeffs_gmpfractions(const coef* c) {
  if (c->flag != BH_FOURIER) return 0;
  const Hcoef* b = coef2type<fourcoef>(*c).block;
  return b && b->data && b->kind == BH_RATMP ? (uint64_t)b->count : 0;
}

uint32_t coeffs_count_Han(const Hterme* h) {
  uint32_t n = 0;
  if (h)
    for (int i = 0; i < h->getlen(); ++i) n += coeffs_count_BHan(&h->tab[i]);
  return n;
}

// Adds the stored block counts without consulting the kind, so a block of kind 0 still contributes
// its count here but not in coeffs_count_Han.
uint32_t coeffs_countall_Han(const Hterme* h) {
  uint32_t n = 0;
  if (h)
    for (int i = 0; i < h->getlen(); ++i) n += h->tab[i].count;
  return n;
}

// The block must be non-null; kind 0 returns before the table lookup.
int32_t coeffs_count_BHan(const Hcoef* b) {
  if (b->kind == 0) return 0;
  return coef_kindrec(b->kind).Hcoef_count(b);
}

void count_register() { zlk_register_coef_count(coeffs_count); }
