// Coefficient bounds and prime selection for resultants of integer
// polynomials. Each entry of the Sylvester matrix is a polynomial in the
// other variables whose 1-norm is at most the largest 1-norm N of an
// x-coefficient, and the 1-norm of a product is at most the product of the
// 1-norms: every coefficient of the resultant is at most
// (dA + dB)! N(A)^dB N(B)^dA, and twice that separates the signs.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <vector>
#include "algebra/simodp/bipolympz_resultant.h"
#include "algebra/simodp/primeprod.h"
#include "numbers/mp/mp.h"

namespace simodp {

namespace {
// the 32-bit table's product has about 300,001 bits, the 64-bit one's 610,000
constexpr double table_bits = 620000;
}  // namespace

bool resultant_bound(__mpz_struct* bound, int da, int db, const __mpz_struct* norma, const __mpz_struct* normb) {
  if (da < 0 || db < 0) return false;
  const double n = (double)da + db;
  // log2 n! >= n log2(n / e)
  if (n > 8 && n * (std::log2(n) - 1.4427) > table_bits) return false;
  const double ba = (double)mpz_sizeinbase(norma, 2), bb = (double)mpz_sizeinbase(normb, 2);
  if ((ba - 1) * db + (bb - 1) * da > table_bits) return false;
  t_ztmp t;  // refused (error 436), it leaves nothing behind
  mpz_fac_ui(bound, (unsigned long)(da + db));
  mpz_pow_ui(t.v, norma, (unsigned long)db);
  mpz_mul(bound, bound, t.v);
  mpz_pow_ui(t.v, normb, (unsigned long)da);
  mpz_mul(bound, bound, t.v);
  mpz_mul_2exp(bound, bound, 1);
  return true;
}

void resultant_xnorm(__mpz_struct* norm, const __mpz_struct* c, const int* x, int n) {
  std::vector<int> order((size_t)(n > 0 ? n : 0));
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [x](int i, int j) { return x[i] < x[j]; });
  t_ztmp sum;
  mpz_set_ui(norm, 0);
  for (size_t k = 0; k < order.size(); ++k) {
    if (k > 0 && x[order[k]] != x[order[k - 1]]) mpz_set_ui(sum.v, 0);
    if (mpz_sgn(c + order[k]) < 0)
      mpz_sub(sum.v, sum.v, c + order[k]);
    else
      mpz_add(sum.v, sum.v, c + order[k]);
    if (mpz_cmp(sum.v, norm) > 0) mpz_set(norm, sum.v);
  }
}

namespace {

void absolute_sum(__mpz_struct* s, const __mpz_struct* c, int n) {
  mpz_set_ui(s, 0);
  for (int i = 0; i < n; ++i)
    if (mpz_sgn(c + i) < 0)
      mpz_sub(s, s, c + i);
    else
      mpz_add(s, s, c + i);
}

template <class T>
const T* table();
template <>
const unsigned int* table<unsigned int>() {
  return s_prime32();
}
template <>
const unsigned long long* table<unsigned long long>() {
  return s_prime64();
}

template <class T>
int primes_for(const __mpz_struct* na, int da, const __mpz_struct* nb, int db, T*& primes) {
  primes = nullptr;
  mpz_t bound;
  mpz_init(bound);
  int n = -1;
  if (resultant_bound(bound, da, db, na, nb)) n = simodp_getprimes_prod(primes, bound, table<T>(), simodp_nprime);
  mpz_clear(bound);
  return n;
}

}  // namespace

template <class T>
int polympz_resultant_computebound_T(const __mpz_struct* ca, int da, int na, const __mpz_struct* cb, int db,
                                     int nb, T*& primes) {
  mpz_t a, b;
  mpz_inits(a, b, nullptr);
  absolute_sum(a, ca, na);
  absolute_sum(b, cb, nb);
  const int n = primes_for(a, da, b, db, primes);
  mpz_clears(a, b, nullptr);
  return n;
}
template int polympz_resultant_computebound_T(const __mpz_struct*, int, int, const __mpz_struct*, int, int,
                                              unsigned int*&);
template int polympz_resultant_computebound_T(const __mpz_struct*, int, int, const __mpz_struct*, int, int,
                                              unsigned long long*&);

int polympz_resultant_computebound(const __mpz_struct* ca, int da, int na, const __mpz_struct* cb, int db, int nb,
                                   unsigned int*& primes) {
  return polympz_resultant_computebound_T(ca, da, na, cb, db, nb, primes);
}
int polympz_resultant_computebound(const __mpz_struct* ca, int da, int na, const __mpz_struct* cb, int db, int nb,
                                   unsigned long long*& primes) {
  return polympz_resultant_computebound_T(ca, da, na, cb, db, nb, primes);
}

void multipolympz_degmax(const int* e, int n, int& m) {
  m = 0;
  for (int i = 0; i < n; ++i)
    if (e[i] > m) m = e[i];
}

void multipolympz_resultant_computebound(const int* const* expa, const int* sizea, const int* const* expb,
                                         const int* sizeb, int v, int*& counts) {
  counts = zlk_new_array<int>((size_t)v);
  int a0, b0;
  multipolympz_degmax(expa[0], sizea[0], a0);
  multipolympz_degmax(expb[0], sizeb[0], b0);
  counts[0] = 0;
  for (int i = 1; i < v; ++i) {
    int ai, bi;
    multipolympz_degmax(expa[i], sizea[i], ai);
    multipolympz_degmax(expb[i], sizeb[i], bi);
    const long long c = (long long)ai * b0 + (long long)a0 * bi + 1;
    counts[i] = c > INT32_MAX ? INT32_MAX : (int)c;
  }
}

int multipolympz_resultant_computeprimes(const __mpz_struct* ca, int na, const int* const* expa, const int* sizea,
                                         const __mpz_struct* cb, int nb, const int* const* expb, const int* sizeb,
                                         int v, unsigned int*& primes, int*& counts) {
  primes = nullptr;
  multipolympz_resultant_computebound(expa, sizea, expb, sizeb, v, counts);
  int da, db;
  multipolympz_degmax(expa[0], sizea[0], da);
  multipolympz_degmax(expb[0], sizeb[0], db);
  mpz_t a, b;
  mpz_inits(a, b, nullptr);
  // the x-exponent of every term, when the tables carry it; else the sum of
  // all coefficients, larger and still a bound
  if (v >= 2 && sizea[v] == na)
    resultant_xnorm(a, ca, expa[v], na);
  else
    absolute_sum(a, ca, na);
  if (v >= 2 && sizeb[v] == nb)
    resultant_xnorm(b, cb, expb[v], nb);
  else
    absolute_sum(b, cb, nb);
  const int n = primes_for(a, da, b, db, primes);
  mpz_clears(a, b, nullptr);
  return n;
}

}  // namespace simodp
