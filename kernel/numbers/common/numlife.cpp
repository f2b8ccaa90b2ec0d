#include "numbers/common/numlife.h"
#include <algorithm>

void zlk_mpq_initset(__mpq_struct* d, const __mpq_struct* s) {
  mpq_init(d);
  try {
    mpq_set(d, s);
  } catch (...) {
    mpq_clear(d);  // GMP leaves the parts it could not grow as they were
    throw;
  }
}

void zlk_mpq_initset(__mpq_struct* d, const __mpz_struct* s) {
  mpq_init(d);
  try {
    mpq_set_z(d, s);
  } catch (...) {
    mpq_clear(d);
    throw;
  }
}

namespace {

// Whether GMP's zero fraction can be made in place (GMP 6.2 on: a numerator
// without a limb, a denominator of one limb, both from the kernel's memory
// functions); num receives the zero's numerator.
bool zero_fraction_inplace(__mpz_struct& num) {
  mpq_t zero;
  mpq_init(zero);
  num = *mpq_numref(zero);
  const bool yes = zlk_gmpmem_installed() && num._mp_alloc == 0 && mpq_denref(zero)->_mp_alloc == 1;
  mpq_clear(zero);
  return yes;
}

}  // namespace

void zlk_mpq_zeros(__mpq_struct* v, size_t n) {
  __mpz_struct num;
  const bool batch = zero_fraction_inplace(num);
  size_t i = 0;
  try {
    if (!batch) {
      for (; i < n; ++i) mpq_init(&v[i]);
      return;
    }
    constexpr size_t kBatch = 256;
    void* limbs[kBatch];
    while (i < n) {
      const size_t k = std::min(kBatch, n - i);
      zlk_smallblock_alloc_many(sizeof(mp_limb_t), limbs, k);
      for (size_t j = 0; j < k; ++j, ++i) {
        mp_limb_t* one = static_cast<mp_limb_t*>(limbs[j]);
        *one = 1;
        *mpq_numref(&v[i]) = num;
        __mpz_struct* den = mpq_denref(&v[i]);
        den->_mp_alloc = 1;
        den->_mp_size = 1;
        den->_mp_d = one;
      }
    }
  } catch (...) {
    // memory refused (error 436): the zeros made go
    while (i > 0) mpq_clear(&v[--i]);
    throw;
  }
}

bool zlk_mpq_rezeros(__mpq_struct* v, size_t n) {
  __mpz_struct num;
  if (!zero_fraction_inplace(num)) return false;
  t_gmpmem_chains chains;
  for (size_t i = 0; i < n; ++i) {
    __mpz_struct* den = mpq_denref(&v[i]);
    __mpz_struct* z = mpq_numref(&v[i]);
    // a zero whose numerator never took a block, most of a block's
    // elements: left as it is, neither its denominator's limb read (a live
    // fraction is canonical: over 1) nor a store
    if (z->_mp_alloc == 0 && z->_mp_size == 0 && !intmp_isinvalid(z) && den->_mp_alloc == 1 && den->_mp_size == 1)
      continue;
    // the zeros made before it stay live zeros
    if (intmp_isinvalid(den) || den->_mp_alloc < 1 || zlk_mpz_ownlimb(den)) return false;
    if (z->_mp_alloc <= 2 && !intmp_isinvalid(z) && !zlk_mpz_ownlimb(z)) {
      // a numerator of a word or two keeps its block for the value written
      // there next
      z->_mp_size = 0;
    } else {
      clear_limbs(z, chains);
      *z = num;
    }
    den->_mp_d[0] = 1;
    den->_mp_size = 1;
  }
  return true;
}

bool zlk_mpz_rezeros(__mpz_struct* v, size_t n) {
  mpz_t zero;
  mpz_init(zero);
  if (zero->_mp_alloc != 0 || !zlk_gmpmem_installed()) {
    mpz_clear(zero);
    return false;
  }
  t_gmpmem_chains chains;
  for (size_t i = 0; i < n; ++i) {
    __mpz_struct* z = &v[i];
    // (GMP's zero, most of a block's elements, left as it is: no store)
    if (z->_mp_alloc == 0 && !intmp_isinvalid(z)) continue;
    if (!intmp_isinvalid(z) && z->_mp_alloc <= 2 && !zlk_mpz_ownlimb(z)) {
      z->_mp_size = 0;
    } else {
      clear_limbs(z, chains);
      *z = *zero;
    }
  }
  return true;
}

void zlk_mpz_clears(__mpz_struct* v, size_t n) {
  if (!zlk_gmpmem_installed()) {
    for (size_t i = 0; i < n; ++i) clear(&v[i]);
    return;
  }
  t_gmpmem_chains chains;
  for (size_t i = 0; i < n; ++i) clear_limbs(&v[i], chains);
}

void zlk_mpq_clears(__mpq_struct* v, size_t n) {
  if (!zlk_gmpmem_installed()) {
    for (size_t i = 0; i < n; ++i) clear(&v[i]);
    return;
  }
  t_gmpmem_chains chains;
  for (size_t i = 0; i < n; ++i) {
    clear_limbs(mpq_numref(&v[i]), chains);
    clear_limbs(mpq_denref(&v[i]), chains);
  }
}
