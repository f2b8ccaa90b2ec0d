/*
 * Multiplies integer or rational polynomials by packing them into big integers, and adds a window
 * of the product's coefficients to the caller's cells. The constructor of t_mpz_kron picks the
 * slot width, packs and multiplies; next() then peels off one signed digit per call, in ascending
 * degree, passing a borrow on to the following call. With FLINT compiled in, t_flintprod replaces
 * that path for integers, and for rationals whose common denominator fits one word. The rational
 * entry first scales its operands to integers in t_scaled, then divides the denominator back in
 * cell by cell.
 */
#include "numbers/mp_kron.h"
#include <algorithm>
#include <cstring>
#include <numeric>
#ifdef ZELK_HAVE_FLINT
#include <flint/fmpz.h>
#include <flint/fmpz_poly.h>
#endif

namespace {

// Longest magnitude in bits, 0 when the entries are null or zero. The sign test matters because
// mpz_sizeinbase gives 1 for zero.
size_t maxbits(const __mpz_struct* const* x, int64_t n) {
  size_t b = 0;
  for (int64_t i = 0; i < n; ++i)
    if (x[i] && mpz_sgn(x[i])) b = std::max(b, mpz_sizeinbase(x[i], 2));
  return b;
}

// Adds the magnitude of v, shifted to bit `bit`, into w (the slots do not
// overlap, so the words are or-ed in).
inline void put(mp_limb_t* w, const __mpz_struct* v, size_t bit) {
  const size_t at = bit / 64, sh = bit % 64;
  const size_t m = mpz_size(v);
  const mp_limb_t* l = mpz_limbs_read(v);
  // A zero shift is handled apart because l[k] >> (64 - sh) would then shift by 64, which is
  // undefined. Otherwise a limb straddles two words: bit 130 gives at = 2 and sh = 2.
  if (!sh) {
    for (size_t k = 0; k < m; ++k) w[at + k] |= l[k];
    return;
  }
  for (size_t k = 0; k < m; ++k) {
    w[at + k] |= l[k] << sh;
    w[at + k + 1] |= l[k] >> (64 - sh);
  }
}

// x(2^s): the positive numbers packed straight into r, the negative ones
// apart and subtracted once.
void pack(__mpz_struct* r, const __mpz_struct* const* x, int64_t n, size_t s) {
  // put can write one word past the value's last limb, hence the spare words. With n = 3 and s =
  // 70 there are 210 / 64 + 2 = 5 words; the last slot starts at bit 140, and a two-limb value
  // there touches words 2 to 4.
  const size_t nlimbs = (size_t)n * s / 64 + 2;
  mp_limb_t* w = mpz_limbs_write(r, (mp_size_t)nlimbs);
  // mpz_limbs_write leaves the words unspecified, and put ors into them.
  std::fill(w, w + nlimbs, 0);
  std::vector<mp_limb_t> neg;
  for (int64_t i = 0; i < n; ++i) {
    if (!x[i] || !mpz_sgn(x[i])) continue;
    if (mpz_sgn(x[i]) > 0) {
      put(w, x[i], (size_t)i * s);
    } else {
      if (neg.empty()) neg.assign(nlimbs, 0);
      put(neg.data(), x[i], (size_t)i * s);
    }
  }
  mpz_limbs_finish(r, (mp_size_t)nlimbs);
  if (!neg.empty()) {
    mpz_t q;
    mpz_roinit_n(q, neg.data(), (mp_size_t)nlimbs);
    mpz_sub(r, r, q);
  }
}

}  // namespace

t_mpz_kron::t_mpz_kron(const __mpz_struct* const* x, int64_t nx, const __mpz_struct* const* y, int64_t ny) {
  mpz_init(p_);
  n_ = nx > 0 && ny > 0 ? nx + ny - 1 : 0;
  const size_t bx = maxbits(x, nx), by = x == y && nx == ny ? bx : maxbits(y, ny);
  if (!n_ || !bx || !by) {
    s_ = 1;  // a zero product: every digit is 0
  } else {
    // lg is log2 of the shorter length rounded up, since a coefficient sums at most min(nx, ny)
    // products. Lengths 5 and 8 with 10-bit numbers give lg = 3 and s_ = 25: sums stay below 2^23,
    // inside the signed half-range 2^24.
    unsigned lg = 0;
    while ((int64_t(1) << lg) < std::min(nx, ny)) ++lg;
    s_ = bx + by + lg + 2;
    pack(p_, x, nx, s_);
    if (x == y && nx == ny) {
      mpz_mul(p_, p_, p_);
    } else {
      mpz_t q;
      mpz_init(q);
      pack(q, y, ny, s_);
      mpz_mul(p_, p_, q);
      mpz_clear(q);
    }
    // next() cuts its digits from a magnitude; the sign kept here is put back on them there.
    negative_ = mpz_sgn(p_) < 0;
    mpz_abs(p_, p_);
  }
  buf_.assign((s_ + 63) / 64 + 3, 0);
}

t_mpz_kron::~t_mpz_kron() { mpz_clear(p_); }

const __mpz_struct* t_mpz_kron::next() {
  // A field with its top bit set stands for field - 2^s and lends 1 to the next. With s = 4,
  // coefficients -2 and 3 pack to 46 = 0x2E: 14 reads as -2 with a carry, then 2 + 1 = 3.
  const size_t w = (s_ + 63) / 64;  // words of one digit
  const size_t bit = (size_t)k_++ * s_, at = bit / 64, sh = bit % 64;
  const size_t cnt = (sh + s_ + 63) / 64;  // words holding the field
  const size_t pl = mpz_size(p_);
  mp_limb_t* raw = buf_.data();
  std::fill(buf_.begin(), buf_.end(), 0);
  if (at < pl) {
    const size_t have = std::min(cnt, pl - at);
    memcpy(raw, mpz_limbs_read(p_) + at, have * sizeof(mp_limb_t));
    if (sh) mpn_rshift(raw, raw, (mp_size_t)cnt, (unsigned)sh);
  }
  // the field's s bits, then the borrow that the digit below lent
  for (size_t i = w; i < buf_.size(); ++i) raw[i] = 0;
  if (s_ % 64) raw[w - 1] &= (mp_limb_t(1) << (s_ % 64)) - 1;
  if (carry_) mpn_add_1(raw, raw, (mp_size_t)(w + 1), 1);
  const size_t hb = s_ - 1;
  // The second test catches a field of all ones that the carry turned into exactly 2^s: the digit
  // is then 0 and the carry goes on.
  const bool high = ((raw[hb / 64] >> (hb % 64)) & 1) || ((raw[s_ / 64] >> (s_ % 64)) & 1);
  carry_ = high;
  mp_size_t sz = (mp_size_t)(w + 1);
  bool neg = false;
  if (high) {
    // the digit is the field less 2^s: its magnitude is -field mod 2^s
    mpn_neg(raw, raw, sz);
    raw[w] = 0;
    if (s_ % 64) raw[w - 1] &= (mp_limb_t(1) << (s_ % 64)) - 1;
    neg = true;
  }
  if (neg != negative_) sz = -sz;
  // mpz_roinit_n drops high zero limbs, so a zero digit has sign 0. The view aliases buf_ and must
  // not be cleared.
  mpz_roinit_n(&view_, raw, sz);
  return &view_;
}

#ifdef ZELK_HAVE_FLINT
namespace {

// The product by FLINT's polynomial product, whose packing and transforms
// are faster than one GMP product of the packed integers: the degrees below
// `len` of x*y (its square when x and y are one array).
class t_flintprod {
 public:
  t_flintprod(const __mpz_struct* const* x, int64_t nx, const __mpz_struct* const* y, int64_t ny, int64_t len) {
    fmpz_poly_init(p_);
    fmpz_poly_init(x_);
    load(x_, x, nx);
    const bool square = x == y && nx == ny;
    if (!square) {
      fmpz_poly_init(y_);
      own_y_ = true;
      load(y_, y, ny);
    }
    const fmpz_poly_struct* yy = square ? x_ : y_;
    // p_ is still the zero polynomial here, so size() is 0 and the callers' loops do not run.
    if (fmpz_poly_is_zero(x_) || fmpz_poly_is_zero(yy)) return;
    if (len < nx + ny - 1) fmpz_poly_mullow(p_, x_, yy, (slong)len);
    else if (square) fmpz_poly_sqr(p_, x_);
    else fmpz_poly_mul(p_, x_, yy);
  }
  ~t_flintprod() {
    fmpz_poly_clear(p_);
    fmpz_poly_clear(x_);
    if (own_y_) fmpz_poly_clear(y_);
  }
  t_flintprod(const t_flintprod&) = delete;
  t_flintprod& operator=(const t_flintprod&) = delete;
  // May be below nx + ny - 1, because zero leading coefficients are stripped.
  int64_t size() const { return fmpz_poly_length(p_); }
  const fmpz* coeff(int64_t d) const { return p_->coeffs + d; }

 private:
  static void load(fmpz_poly_struct* p, const __mpz_struct* const* v, int64_t n) {
    fmpz_poly_fit_length(p, (slong)n);
    for (int64_t i = 0; i < n; ++i)
      if (v[i]) fmpz_set_mpz(p->coeffs + i, v[i]);
      else fmpz_zero(p->coeffs + i);
    // Zero entries at the top must go, as FLINT expects a nonzero leading coefficient.
    _fmpz_poly_set_length(p, (slong)n);
    _fmpz_poly_normalise(p);
  }
  fmpz_poly_t p_, x_, y_;
  bool own_y_ = false;
};

}  // namespace
#endif

void zlk_mpz_kron_addmul(__mpz_struct* const* r, int64_t a, int64_t b, const __mpz_struct* const* x, int64_t nx,
                         const __mpz_struct* const* y, int64_t ny) {
  // Entries above index b cannot reach a degree <= b. The cut can also make two lengths of one
  // array equal, which then counts as a square.
  nx = std::min(nx, b + 1);
  ny = std::min(ny, b + 1);
  if (nx <= 0 || ny <= 0 || b < a) return;
#ifdef ZELK_HAVE_FLINT
  {
    t_flintprod p(x, nx, y, ny, b + 1);
    const int64_t hi = std::min(b, p.size() - 1);
    mpz_t t;
    mpz_init(t);
    for (int64_t d = a; d <= hi; ++d) {
      const fmpz* c = p.coeff(d);
      if (fmpz_is_zero(c)) continue;
      __mpz_struct* cell = r[d - a];
      if (fmpz_fits_si(c)) {
        // Negating after the cast to unsigned gives the magnitude even of the most negative slong.
        const slong v = fmpz_get_si(c);
        if (!mpz_sgn(cell)) mpz_set_si(cell, v);
        else if (v > 0) mpz_add_ui(cell, cell, (unsigned long)v);
        else mpz_sub_ui(cell, cell, -(unsigned long)v);
      } else if (!mpz_sgn(cell)) {
        fmpz_get_mpz(cell, c);
      } else {
        fmpz_get_mpz(t, c);
        mpz_add(cell, cell, t);
      }
    }
    mpz_clear(t);
    return;
  }
#endif
  t_mpz_kron k(x, nx, y, ny);
  const int64_t hi = std::min(b, k.size() - 1);
  // Digits below a are read and dropped, since each one passes its borrow to the next.
  for (int64_t d = 0; d <= hi; ++d) {
    const __mpz_struct* v = k.next();
    if (d >= a && mpz_sgn(v)) mpz_add(r[d - a], r[d - a], v);
  }
}

namespace {

// An operand's numerators over the common denominator of its numbers.
struct t_scaled {
  std::vector<__mpz_struct> num;
  std::vector<const __mpz_struct*> ptr;
  mpz_t den;
  t_scaled() { mpz_init_set_ui(den, 1); }
  ~t_scaled() {
    for (auto& v : num) mpz_clear(&v);
    mpz_clear(den);
  }
  t_scaled(const t_scaled&) = delete;
  t_scaled& operator=(const t_scaled&) = delete;
  bool make(const __mpq_struct* const* x, int64_t n) {
    size_t bits = 0;
    for (int64_t i = 0; i < n; ++i)
      if (x[i] && mpq_sgn(x[i]))
        bits = std::max(bits, mpz_sizeinbase(mpq_numref(x[i]), 2) + mpz_sizeinbase(mpq_denref(x[i]), 2));
    // The denominator is tested after each lcm, so its growth stops early: a longest number of 60
    // bits, numerator plus denominator, sets the limit at 368 bits.
    const size_t limit = 4 * bits + 128;
    for (int64_t i = 0; i < n; ++i) {
      if (!x[i] || !mpq_sgn(x[i])) continue;
      mpz_lcm(den, den, mpq_denref(x[i]));
      if (mpz_sizeinbase(den, 2) > limit) return false;
    }
    // Sized once, so the addresses stored in ptr stay good.
    num.resize((size_t)n);
    ptr.assign((size_t)n, nullptr);
    mpz_t t;
    mpz_init(t);
    for (int64_t i = 0; i < n; ++i) {
      // Skipped entries are initialised too, because the destructor clears the whole of num.
      mpz_init(&num[i]);
      if (!x[i] || !mpq_sgn(x[i])) continue;
      mpz_divexact(t, den, mpq_denref(x[i]));
      mpz_mul(&num[i], mpq_numref(x[i]), t);
      ptr[i] = &num[i];
    }
    mpz_clear(t);
    return true;
  }
};

}  // namespace

bool zlk_mpq_kron_addmul(__mpq_struct* const* r, int64_t a, int64_t b, const __mpq_struct* const* x, int64_t nx,
                         const __mpq_struct* const* y, int64_t ny) {
  nx = std::min(nx, b + 1);
  ny = std::min(ny, b + 1);
  if (nx <= 0 || ny <= 0 || b < a) return true;
  const bool square = x == y && nx == ny;
  t_scaled X, Y;
  if (!X.make(x, nx) || (!square && !Y.make(y, ny))) return false;
  const t_scaled& YY = square ? X : Y;
  mpq_t t;
  mpq_init(t);
  mpz_t den;
  mpz_init(den);
  mpz_mul(den, X.den, YY.den);
#ifdef ZELK_HAVE_FLINT
  if (mpz_fits_ulong_p(den)) {
    // sums of one word reduced by a word gcd, straight into the cells
    const unsigned long dw = mpz_get_ui(den);
    t_flintprod p(X.ptr.data(), nx, YY.ptr.data(), ny, b + 1);
    const int64_t hi = std::min(b, p.size() - 1);
    for (int64_t d = a; d <= hi; ++d) {
      const fmpz* c = p.coeff(d);
      if (fmpz_is_zero(c)) continue;
      if (fmpz_fits_si(c)) {
        const slong v = fmpz_get_si(c);
        // With v = -6 and dw = 4, g is 2 and t becomes -3/2, already in the lowest terms that
        // mpq_add expects.
        const unsigned long mag = v < 0 ? -(unsigned long)v : (unsigned long)v, g = std::gcd(mag, dw);
        mpz_set_ui(mpq_numref(t), mag / g);
        if (v < 0) mpz_neg(mpq_numref(t), mpq_numref(t));
        mpz_set_ui(mpq_denref(t), dw / g);
      } else {
        fmpz_get_mpz(mpq_numref(t), c);
        const unsigned long g = mpz_gcd_ui(nullptr, mpq_numref(t), dw);
        mpz_divexact_ui(mpq_numref(t), mpq_numref(t), g);
        mpz_set_ui(mpq_denref(t), dw / g);
      }
      // An empty cell takes t's storage by swap; both parts of t are rewritten for the next
      // coefficient.
      if (mpq_sgn(r[d - a])) mpq_add(r[d - a], r[d - a], t);
      else mpq_swap(r[d - a], t);
    }
    mpz_clear(den);
    mpq_clear(t);
    return true;
  }
#endif
  t_mpz_kron k(X.ptr.data(), nx, YY.ptr.data(), ny);
  const int64_t hi = std::min(b, k.size() - 1);
  for (int64_t d = 0; d <= hi; ++d) {
    const __mpz_struct* v = k.next();
    if (d < a || !mpz_sgn(v)) continue;
    mpz_set(mpq_numref(t), v);
    mpz_set(mpq_denref(t), den);
    mpq_canonicalize(t);
    if (mpq_sgn(r[d - a])) mpq_add(r[d - a], r[d - a], t);
    else mpq_swap(r[d - a], t);
  }
  mpz_clear(den);
  mpq_clear(t);
  return true;
}
