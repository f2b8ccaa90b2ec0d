// Sums of an exact product over one common denominator, reduced: the
// denominator of a product of series of fractions is the product of their
// common denominators, often of small primes only (3, 5, 7, ...); then each
// sum is reduced by dividing out those primes a word's worth at a time, with
// the remaining denominator taken from a table of prime powers, instead of a
// greatest common divisor of two large numbers per term. Other denominators
// take the divisor.
#pragma once
#include <gmp.h>
#include <algorithm>
#include <vector>
#include "coef/coefvalue.h"
#include "runtime/coef.h"

class t_fracreduce {
 public:
  // The denominator d^e (e >= 1).
  t_fracreduce(const __mpz_struct* d, unsigned long e) {
    mpz_init(m_den);
    mpz_pow_ui(m_den, d, e);
    mpz_init(m_rest);
    mpz_init(m_work);
    mpq_init(m_q);
    // the primes of d below 2^16, by trial division
    mpz_t r;
    mpz_init_set(r, d);
    for (unsigned long p = 2; p < 65536 && mpz_cmp_ui(r, 1) > 0; p += p == 2 ? 1 : 2) {
      unsigned long v = 0;
      while (mpz_divisible_ui_p(r, p)) mpz_divexact_ui(r, r, p), ++v;
      if (!v) continue;
      t_prime q;
      q.p = p;
      q.e = v * e;
      q.k = 1;
      q.pk = p;
      while (q.pk <= ~0UL / p) q.pk *= p, ++q.k;
      q.inv = p;  // p odd: its inverse modulo 2^64, by Newton's steps
      for (int i = 0; i < 5; ++i) q.inv *= 2 - p * q.inv;
      q.most = ~0UL / p;
      m_primes.push_back(std::move(q));
    }
    m_small = mpz_cmp_ui(r, 1) == 0 && m_primes.size() <= 4 && e <= 4096;
    mpz_clear(r);
    if (m_small)
      for (t_prime& q : m_primes) {
        q.pow.resize(q.e + 1);
        for (unsigned long j = 0; j <= q.e; ++j) {
          mpz_init(&q.pow[j]);
          mpz_ui_pow_ui(&q.pow[j], q.p, j);
        }
      }
  }
  ~t_fracreduce() {
    for (t_prime& q : m_primes)
      for (auto& x : q.pow) mpz_clear(&x);
    mpz_clear(m_den), mpz_clear(m_rest), mpz_clear(m_work);
    mpq_clear(m_q);
  }
  // A copy of its own (take() works in its members): one per thread.
  t_fracreduce(const t_fracreduce& o) : m_primes(o.m_primes), m_small(o.m_small) {
    for (size_t i = 0; i < m_primes.size(); ++i)
      for (size_t j = 0; j < m_primes[i].pow.size(); ++j) mpz_init_set(&m_primes[i].pow[j], &o.m_primes[i].pow[j]);
    mpz_init_set(m_den, o.m_den);
    mpz_init(m_rest);
    mpz_init(m_work);
    mpq_init(m_q);
  }
  t_fracreduce& operator=(const t_fracreduce&) = delete;

  // The number n / d^e in normal form (n is not zero).
  coef take(const __mpz_struct* n) {
    if (!m_small) {
      mpz_set(mpq_numref(m_q), n);
      mpz_set(mpq_denref(m_q), m_den);
      mpq_canonicalize(m_q);
      return copy2coef(m_q);
    }
    mpz_set(m_work, n);
    mpz_set_ui(m_rest, 1);
    for (t_prime& q : m_primes) {
      // the remainder by p^k tells how many more p divide, in a word
      unsigned long v = 0;
      while (v < q.e) {
        unsigned long r = mpz_fdiv_ui(m_work, q.pk), t = 0, pt = 1;
        if (r == 0) {
          t = std::min(q.k, q.e - v);
        } else if (q.p == 2) {
          t = std::min((unsigned long)__builtin_ctzl(r), q.e - v);
        } else {
          // r divides by p when r / p, as r times p's inverse, stays below 2^64 / p
          while (v + t < q.e && r * q.inv <= q.most) r *= q.inv, ++t;
        }
        for (unsigned long j = 0; j < t; ++j) pt *= q.p;
        if (t) mpz_divexact_ui(m_work, m_work, pt);
        v += t;
        if (t < q.k) break;
      }
      if (v < q.e) mpz_mul(m_rest, m_rest, &q.pow[q.e - v]);
    }
    mpz_swap(mpq_numref(m_q), m_work);
    mpz_swap(mpq_denref(m_q), m_rest);
    coef c = copy2coef(m_q);
    mpz_swap(mpq_numref(m_q), m_work);
    mpz_swap(mpq_denref(m_q), m_rest);
    return c;
  }

 private:
  struct t_prime {
    unsigned long p, e;   // the prime and its exponent in the denominator
    unsigned long k, pk;  // the greatest power p^k that fits a word
    unsigned long inv, most;  // (p odd) its inverse modulo 2^64 and the quotients' bound
    std::vector<__mpz_struct> pow;  // p^0 .. p^e
  };
  std::vector<t_prime> m_primes;
  bool m_small;
  mpz_t m_den, m_rest, m_work;
  mpq_t m_q;
};
