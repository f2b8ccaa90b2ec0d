// Exact powers of GMP rationals and complex rationals, and the MPFR interval
// power.
#include "numbers/mp/mp_pow.h"
#include "numbers/mp/intmpcoef.h"
#include "numbers/mp/mp_tmp.h"
#include "runtime/errors/errors.h"

// The exponent climbs by two per pass from x^2 or x^3: for n = 5, r starts as s·x = x^3 and the
// single pass at i = 3 makes x^5. r must already be initialised, as its precision sets that of the
// temporaries.
void zlk_pow_ui(t_intfpmp& r, t_intfpmp x, unsigned n) {
  if (n == 0) {
    assign(r, 1);
    return;
  }
  if (n == 1) {
    assign(r, x);
    return;
  }
  t_intfpmp s, t;
  const mpfr_prec_t p = mpfr_get_prec(r.inf);
  mpfr_init2(s.inf, p), mpfr_init2(s.sup, p), mpfr_init2(t.inf, p), mpfr_init2(t.sup, p);
  // With the bounds made non-negative, squaring each one keeps their order and gives the tight
  // square: [-2, 3] becomes [0, 3], then [0, 9], where the plain product x·x would reach down to
  // -6.
  zlk_abs(s, x);
  mpfr_mul(s.inf, s.inf, s.inf, MPFR_RNDD);
  mpfr_mul(s.sup, s.sup, s.sup, MPFR_RNDU);
  if (n & 1)
    mul(r, s, x);
  else
    assign(r, s);
  for (unsigned i = 3; i < n; i += 2) {
    assign(t, r);
    mul(r, t, s);
  }
  clear(s);
  clear(t);
}

void pow_si(__mpq_struct* r, const __mpq_struct* x, int n) {
  if (n >= 0) {
    zlk_pow_ui(r, x, n);
    return;
  }
  if (mpq_sgn(x) == 0) {
    zlk_runerror(302);
    return;
  }
  // Negated as unsigned, since INT_MIN has no positive int: it gives 2147483648.
  const unsigned m = 0u - (unsigned)n;
  t_qtmp t;  // released when memory is refused (error 436)
  mpq_inv(t.q, x);  // keeps the denominator positive
  // Powers of coprime terms stay coprime, so nothing needs reducing: (-2/3)^-3 inverts to -3/2 and
  // gives -27/8.
  mpz_pow_ui(mpq_numref(r), mpq_numref(t.q), m);
  mpz_pow_ui(mpq_denref(r), mpq_denref(t.q), m);
}

void zlk_pow_si(t_zratmp& r, const t_zratmp& x, int n) {
  if (n < 0 && mpq_sgn(x.re) == 0 && mpq_sgn(x.im) == 0) return zlk_runerror(302);
  t_zratmp t;
  allocate(t);
  try {
    if (n < 0) div(t, 1, x);
    else assign(t, x);
    zlk_pow_ui(t, n < 0 ? 0u - (unsigned)n : (unsigned)n);
    assign(r, t);
  } catch (...) {
    clear(t);  // memory refused (error 436)
    throw;
  }
  clear(t);
}

namespace {
// A long exponent whose power of a base of bits bits can be made; its size is
// taken unsigned, as LONG_MIN has no positive long.
bool exponent_fits(double bits, const __mpz_struct* e) {
  if (!mpz_fits_slong_p(e)) {
    zlk_runerror(707, (long long)ZLK_INTMP_MAXPOWBITS);
    return false;
  }
  const long n = mpz_get_si(e);
  return zlk_intmp_powfits(bits, n < 0 ? 0ull - (unsigned long long)n : (unsigned long long)n);
}
}  // namespace

bool zlk_pow(__mpq_struct* r, const __mpq_struct* x, const __mpz_struct* e) {
  if (mpz_sgn(e) < 0 && mpq_sgn(x) == 0) {
    zlk_runerror(302);
    return false;
  }
  // Passing this check also means the exponent fits a long, so mpz_get_si below reads it whole.
  if (!exponent_fits(zlk_mpq_log2bits(x), e)) return false;
  const long n = mpz_get_si(e);
  t_qtmp t;  // released when memory is refused (error 436)
  // Copied even for a positive exponent, so r may be x, as pow_integer_base relies on.
  n < 0 ? mpq_inv(t.q, x) : mpq_set(t.q, x);
  const unsigned long m = n < 0 ? 0ul - (unsigned long)n : (unsigned long)n;
  mpz_pow_ui(mpq_numref(r), mpq_numref(t.q), m);
  mpz_pow_ui(mpq_denref(r), mpq_denref(t.q), m);
  return true;
}

int ratmp_rootpow(__mpq_struct* r, const __mpq_struct* x, const __mpq_struct* e) {
  // Settled first, so that a base of 1 accepts exponents whose terms would be refused further
  // down.
  if (mpq_cmp_ui(x, 1, 1) == 0) {
    mpq_set_ui(r, 1, 1);
    return 1;
  }
  const __mpz_struct* q = mpq_denref(e);
  const bool negative = mpq_sgn(x) < 0;
  if (!mpz_fits_ulong_p(q) || (negative && mpz_even_p(q))) return 0;
  // the roots made aside: a refusal (error 436) leaves nothing
  t_qtmp t;
  // The root is taken of |x| and the sign put back after: (-8/27)^(2/3) takes 2 and 3 as cube
  // roots, becomes -2/3, then 4/9. As x is in lowest terms, it has an exact root only when both
  // its terms do.
  mpz_abs(mpq_numref(t.q), mpq_numref(x));
  const bool exact = mpz_root(mpq_numref(t.q), mpq_numref(t.q), mpz_get_ui(q)) &&
                     mpz_root(mpq_denref(t.q), mpq_denref(x), mpz_get_ui(q));
  int res = 0;
  if (exact) {
    if (negative) mpz_neg(mpq_numref(t.q), mpq_numref(t.q));
    res = zlk_pow(r, t.q, mpq_numref(e)) ? 1 : -1;
  }
  return res;
}

namespace {
// An integer base is raised as a rational one; r is left alone on failure.
template <class E>
bool pow_integer_base(__mpq_struct* r, const __mpz_struct* x, const E* e) {
  t_qtmp t(x);
  const bool ok = zlk_pow(t.q, t.q, e);
  // Swapped in only on success, which hands over the limbs without copying them.
  if (ok) mpq_swap(r, t.q);
  return ok;
}
}  // namespace

bool zlk_pow(__mpq_struct* r, const __mpz_struct* x, const __mpz_struct* e) { return pow_integer_base(r, x, e); }

bool zlk_pow(__mpq_struct* r, const __mpq_struct* x, const __mpq_struct* e) {
  switch (ratmp_rootpow(r, x, e)) {
    case 1:
      return true;
    case 0:
      zlk_runerror(711);
      return false;
    // The error was already raised inside ratmp_rootpow, so no second one is reported.
    default:
      return false;
  }
}

bool zlk_pow(__mpq_struct* r, const __mpz_struct* x, const __mpq_struct* e) { return pow_integer_base(r, x, e); }

bool zlk_pow(t_zratmp& r, const t_zratmp& x, const __mpz_struct* e) {
  if (mpz_sgn(e) < 0 && zlk_iszero(x)) {
    zlk_runerror(302);
    return false;
  }
  if (!exponent_fits(zlk_mpq_log2bits(x.re, x.im), e)) return false;
  const long n = mpz_get_si(e);
  t_zratmp b, p;
  allocate(b);
  allocate(p);
  if (n < 0) {
    t_zratmp one;
    allocate(one);
    assign(one, 1);
    div(b, one, x);
    clear(one);
  } else {
    assign(b, x);
  }
  // p is kept apart from b because the squaring template writes its result while still reading the
  // base. (1+i)^-2 has b = (1-i)/2 and gives -i/2.
  pow_ui_generic(p, b, n < 0 ? 0ul - (unsigned long)n : (unsigned long)n);
  assign(r, p);
  clear(b);
  clear(p);
  return true;
}

// Raised as a rational because a negative exponent can leave the integers: (2i)^-1 is -i/2.
bool zlk_pow(t_zratmp& r, const t_zintmp& x, const __mpz_struct* e) {
  t_zratmp t;
  allocate(t);
  assign(t, x);
  const bool ok = zlk_pow(r, t, e);
  clear(t);
  return ok;
}
