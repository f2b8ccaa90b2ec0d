#include "numbers/rows/mp_kron.h"
#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <new>
#include <optional>
#include <numeric>
#include <type_traits>
#include "coef/coefnum_pairarith.h"
#include "numbers/rows/dbl_fftmul.h"
#include "numbers/libs/flintcache.h"
#include "numbers/libs/flintlib.h"
#include "parallel/zlk_parallel.h"
#include "runtime/system/system.h"
#ifdef ZELK_HAVE_FLINT
#include <flint/fmpz.h>
#include <flint/fmpz_poly.h>
#endif

namespace {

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
  const size_t nlimbs = (size_t)n * s / 64 + 2;
  mp_limb_t* w = mpz_limbs_write(r, (mp_size_t)nlimbs);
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
  mpz_t q;
  mpz_init(q);
  // The packings are the object's until it is made: memory refused (error
  // 436) on the way releases them. The product into p_ may leave it holding
  // its old limbs with the count of the new ones, which is put back first.
  coefnum_detail::t_unwound<__mpz_struct (*)[1]> product;
  try {
    n_ = nx > 0 && ny > 0 ? nx + ny - 1 : 0;
    const size_t bx = maxbits(x, nx), by = x == y && nx == ny ? bx : maxbits(y, ny);
    if (!n_ || !bx || !by) {
      s_ = 1;  // a zero product: every digit is 0
    } else {
      unsigned lg = 0;
      while ((int64_t(1) << lg) < std::min(nx, ny)) ++lg;
      s_ = bx + by + lg + 2;
      pack(p_, x, nx, s_);
      const bool square = x == y && nx == ny;
      if (!square) pack(q, y, ny, s_);
      __mpz_struct(*into)[1] = &p_;
      product.note(into);
      mpz_mul(p_, p_, square ? p_ : q);
      product = {};
      negative_ = mpz_sgn(p_) < 0;
      mpz_abs(p_, p_);
    }
    buf_.assign((s_ + 63) / 64 + 3, 0);
  } catch (...) {
    product.restore();
    mpz_clear(q);
    mpz_clear(p_);
    throw;
  }
  mpz_clear(q);
}

t_mpz_kron::~t_mpz_kron() { mpz_clear(p_); }

const __mpz_struct* t_mpz_kron::next() {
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
  mpz_roinit_n(&view_, raw, sz);
  return &view_;
}

namespace mp_kron_detail {

// v as a word of at most 62 bits, 0 for a null entry; false for a larger one.
inline bool wordof(const __mpz_struct* v, int64_t& w) {
  if (!v || !mpz_sgn(v)) {
    w = 0;
    return true;
  }
  if (mpz_size(v) > 1) return false;
  const mp_limb_t l = mpz_getlimbn(v, 0);
  if (l >> 62) return false;
  w = mpz_sgn(v) < 0 ? -(int64_t)l : (int64_t)l;
  return true;
}
// The numbers of an operand: an array of pointers (null for zero), or the
// cells of an array read in place.
template <class T>
struct t_ptrs {
  const T* const* p;
  const T* operator[](int64_t i) const { return p[i]; }
};
template <class T>
struct t_cells {
  const T* c;
  const T* operator[](int64_t i) const { return c + i; }
};
// v resized to n entries that the caller writes every one of; a first long
// one faulted in at once.
template <class T>
void fresh(std::vector<T>& v, int64_t n) {
  if (v.capacity() < (size_t)n) {
    v.clear();
    v.reserve((size_t)n);
    zlk_advise_populate(v.data(), (size_t)n * sizeof(T));
  }
  v.resize((size_t)n);
}
template <class AT>
bool wordsof(AT v, int64_t n, std::vector<int64_t>& w) {
  fresh(w, n);
  for (int64_t i = 0; i < n; ++i)
    if (!wordof(v[i], w[(size_t)i])) return false;
  return true;
}

// z = v.
void set128(__mpz_struct* z, __int128 v) {
  const unsigned __int128 m = v < 0 ? -(unsigned __int128)v : (unsigned __int128)v;
  const mp_limb_t l[2] = {(mp_limb_t)m, (mp_limb_t)(m >> 64)};
  mpz_t t;
  mpz_roinit_n(t, l, l[1] ? 2 : l[0] ? 1 : 0);
  if (v < 0) mpz_neg(z, t);
  else mpz_set(z, t);
}
inline bool fits64(__int128 v) { return v == (__int128)(int64_t)v; }

// Arrays of words and sums kept by each thread between products, so that a
// repeated product maps no fresh pages; one in use (a product inside a
// caller's sink) gives way to arrays of the call's own.
template <class T>
class t_scratch {
 public:
  explicit t_scratch(std::vector<T>& kept, bool& busy) : kept_(kept), busy_(busy), mine_(!busy) { busy_ = true; }
  ~t_scratch() {
    if (!mine_) return;
    // past 2^18 entries (the transform's own kept length) the memory goes back
    if (kept_.capacity() > (size_t(1) << 18)) std::vector<T>().swap(kept_);
    busy_ = false;
  }
  t_scratch(const t_scratch&) = delete;
  t_scratch& operator=(const t_scratch&) = delete;
  std::vector<T>& get() { return mine_ ? kept_ : own_; }

 private:
  std::vector<T>& kept_;
  bool& busy_;
  const bool mine_;
  std::vector<T> own_;
};
thread_local std::vector<int64_t> tl_words[2];
thread_local bool tl_wordsbusy[2] = {false, false};

// What FLINT's product takes more than the transform's, a cell of the
// product, its first product in the process included (its blocks faulted in):
// the transform's first product, plans and FFTW's loading included, is the
// faster from about 8,000 cells on (measured from 1,000 to 200,000).
inline constexpr int64_t kFftSavesNs = 70;
inline constexpr int64_t kFlintLoadNs = 1500000;
// Whether words take the transform rather than FLINT's product, which is
// slower on every length the transform takes (at 500 by 500 cells of 10 bits
// too) but has no first cost of its own once the process holds FLINT: the
// transform's first product of a length makes its plans (and before the
// process's first, loads FFTW and sets up its planner), 0.6 ms of a first
// product of 10^4 by 10^4 cells that takes 0.3 ms later on. The transform is
// taken once its length is planned; when the time it saves this product
// pays for what its first product costs more than FLINT's (FLINT's loading,
// 1.5 ms, while the process does not hold it); or on the second product of
// its length: a length asked for once is never planned. The sums are the
// same on either road.
bool fft_over_flint(int64_t nx, int64_t ny) {
  if (g_zlk_kron_fft != eKronFft::rule) return g_zlk_kron_fft == eKronFft::always;
  const int64_t first = zlk_dbl_fft_firstcost(nx, ny);
  // whether FLINT is mapped is asked of the loader only when it decides
  if (first <= kFftSavesNs * (nx + ny - 1)) return true;
  const int64_t more = first - (zlk_flint_mapped() ? 0 : kFlintLoadNs);
  return more <= kFftSavesNs * (nx + ny - 1) || zlk_dbl_fft_askedbefore(nx, ny);
}
// How a product of words chooses: by the rule above, or as a caller already
// chose by it.
enum class eFft { ask, no, yes };
// The transform for words: by the rule, when FLINT can take them instead.
bool fft_for_words(int64_t nx, int64_t ny, eFft fft) {
  if (fft != eFft::ask) return fft == eFft::yes;
#ifdef ZELK_HAVE_FLINT
  return fft_over_flint(nx, ny) || !zlk_flint_ready();
#else
  return true;
#endif
}

// The exact sums of degree a to len - 1 by the transform, the zero ones left
// out, when it takes the operands: words of at most 62 bits, long enough.
template <class PUT>
bool byfft(int64_t a, int64_t len, const int64_t* x, int64_t nx, const int64_t* y, int64_t ny, PUT& put) {
  if (std::min(nx, ny) < kDblFftIntMinLen || !zlk_dbl_fft_available()) return false;
  struct t_put final : t_dbl_fftint_sink {
    PUT& put;
    int64_t a;
    t_put(PUT& p, int64_t a) : put(p), a(a) {}
    void sum(int64_t k, __int128 v) override {
      if (k >= a && v) put(k - a, v);
    }
  } to(put, a);
  return zlk_dbl_fft_intmul(to, len, x, nx, y, ny);
}

#ifdef ZELK_HAVE_FLINT
// The product by FLINT's polynomial product, whose packing and transforms
// are faster than one GMP product of the packed integers: the degrees below
// `len` of x*y (its square when x and y are one array).
class t_flintprod {
 public:
  template <class V>
  t_flintprod(const V* x, int64_t nx, const V* y, int64_t ny, int64_t len) {
    fmpz_poly_init(p_);
    fmpz_poly_init(x_);
    const bool square = x == y && nx == ny;
    if (!square) {
      fmpz_poly_init(y_);
      own_y_ = true;
    }
    // memory running out here leaves no destructor to run: the copies go
    try {
      load(x_, x, nx);
      if (!square) load(y_, y, ny);
      const fmpz_poly_struct* yy = square ? x_ : y_;
      if (fmpz_poly_is_zero(x_) || fmpz_poly_is_zero(yy)) return;
      // FLINT frees its temporaries only when the call returns: a refusal
      // inside it is served from the blocks set aside, and reported after
      t_flintcall call;
      if (len < nx + ny - 1) fmpz_poly_mullow(p_, x_, yy, (slong)len);
      else if (square) fmpz_poly_sqr(p_, x_);
      else fmpz_poly_mul(p_, x_, yy);
      call.done();
    } catch (...) {
      release();
      throw;
    }
  }
  ~t_flintprod() { release(); }
  t_flintprod(const t_flintprod&) = delete;
  t_flintprod& operator=(const t_flintprod&) = delete;
  int64_t size() const { return fmpz_poly_length(p_); }
  const fmpz* coeff(int64_t d) const { return p_->coeffs + d; }

 private:
  void release() {
    fmpz_poly_clear(p_);
    fmpz_poly_clear(x_);
    if (own_y_) fmpz_poly_clear(y_);
  }
  static void set(fmpz* c, const __mpz_struct* v) {
    if (v) fmpz_set_mpz(c, v);
    else fmpz_zero(c);
  }
  static void set(fmpz* c, int64_t v) { fmpz_set_si(c, (slong)v); }
  template <class V>
  static void load(fmpz_poly_struct* p, const V* v, int64_t n) {
    fmpz_poly_fit_length(p, (slong)n);
    for (int64_t i = 0; i < n; ++i) set(p->coeffs + i, v[i]);
    _fmpz_poly_set_length(p, (slong)n);
    _fmpz_poly_normalise(p);
  }
  fmpz_poly_t p_, x_, y_;
  bool own_y_ = false;
};
#endif

// The integer sums of degree a to b of x*y, each handed to put(k, word) or
// put(k, mpz) (k from a), the zero ones left out. Words, when the operands
// are, go through the transform where it pays (fft_for_words), else FLINT;
// numbers through FLINT or one GMP product.
template <class PUT>
void products(int64_t a, int64_t b, const __mpz_struct* const* x, int64_t nx, const __mpz_struct* const* y,
              int64_t ny, const int64_t* wx, const int64_t* wy, PUT&& put, eFft fft = eFft::ask) {
  const int64_t len = std::min(b + 1, nx + ny - 1);
  if (wx && wy && std::min(nx, ny) >= kDblFftIntMinLen && fft_for_words(nx, ny, fft) &&
      byfft(a, len, wx, nx, wy, ny, put))
    return;
#ifdef ZELK_HAVE_FLINT
  if (zlk_flint_ready()) {
    std::optional<t_flintprod> p;
    if (wx && wy) p.emplace(wx, nx, wy, ny, b + 1);
    else p.emplace(x, nx, y, ny, b + 1);
    const int64_t hi = std::min(b, p->size() - 1);
    mpz_t t;
    mpz_init(t);
    for (int64_t d = a; d <= hi; ++d) {
      const fmpz* c = p->coeff(d);
      if (fmpz_is_zero(c)) continue;
      if (fmpz_fits_si(c)) {
        put(d - a, (__int128)fmpz_get_si(c));
      } else {
        fmpz_get_mpz(t, c);
        put(d - a, (const __mpz_struct*)t);
      }
    }
    mpz_clear(t);
    return;
  }
#endif
  // words alone: numbers made of them for the GMP product
  std::vector<__mpz_struct> zx, zy;
  std::vector<const __mpz_struct*> ptx, pty;
  auto numbers = [](const int64_t* w, int64_t n, std::vector<__mpz_struct>& z, std::vector<const __mpz_struct*>& p) {
    z.resize((size_t)n);
    p.resize((size_t)n);
    for (int64_t i = 0; i < n; ++i) mpz_init_set_si(&z[(size_t)i], (long)w[i]), p[(size_t)i] = &z[(size_t)i];
  };
  struct t_release {
    std::vector<__mpz_struct>& a;
    std::vector<__mpz_struct>& b;
    ~t_release() {
      for (auto* v : {&a, &b})
        for (auto& z : *v) mpz_clear(&z);
    }
  } release{zx, zy};
  if (!x) {
    const bool square = wx == wy && nx == ny;
    numbers(wx, nx, zx, ptx);
    if (!square) numbers(wy, ny, zy, pty);
    x = ptx.data();
    y = square ? x : pty.data();
  }
  t_mpz_kron k(x, nx, y, ny);
  const int64_t hi = std::min(b, k.size() - 1);
  for (int64_t d = 0; d <= hi; ++d) {
    const __mpz_struct* v = k.next();
    if (d >= a && mpz_sgn(v)) put(d - a, v);
  }
}

}  // namespace mp_kron_detail

namespace mp_kron_detail {

// The sums of x*y handed to out as words or numbers; x and y (pointer
// arrays, null when the words are given) serve when wx and wy do not.
void hand(int64_t a, int64_t b, const __mpz_struct* const* x, int64_t nx, const __mpz_struct* const* y, int64_t ny,
          const int64_t* wx, const int64_t* wy, t_mpz_kronsink& out, eFft fft = eFft::ask) {
  mpz_t t;
  mpz_init(t);
  products(
      a, b, x, nx, y, ny, wx, wy,
      [&](int64_t k, auto v) {
        if constexpr (std::is_same_v<decltype(v), __int128>) {
          if (fits64(v)) return out.word(k, (int64_t)v);
          set128(t, v);
          out.big(k, t);
        } else {
          if (mpz_fits_slong_p(v)) out.word(k, mpz_get_si(v));
          else out.big(k, v);
        }
      },
      fft);
  mpz_clear(t);
}

// The same from operands of either form: their words when every number is
// one, else pointer arrays (made for cells).
template <class AT>
void each(int64_t a, int64_t b, AT x, int64_t nx, AT y, int64_t ny, bool square, t_mpz_kronsink& out) {
  t_scratch<int64_t> sx(tl_words[0], tl_wordsbusy[0]), sy(tl_words[1], tl_wordsbusy[1]);
  std::vector<int64_t>&wx = sx.get(), &wy = sy.get();
  if (std::min(nx, ny) >= kDblFftIntMinLen && wordsof(x, nx, wx) && (square || wordsof(y, ny, wy)))
    return hand(a, b, nullptr, nx, nullptr, ny, wx.data(), square ? wx.data() : wy.data(), out);
  if constexpr (std::is_same_v<AT, t_ptrs<__mpz_struct>>) {
    hand(a, b, x.p, nx, y.p, ny, nullptr, nullptr, out);
  } else {
    std::vector<const __mpz_struct*> px((size_t)nx), py(square ? 0 : (size_t)ny);
    for (int64_t i = 0; i < nx; ++i) px[(size_t)i] = x[i];
    for (int64_t i = 0; i < (int64_t)py.size(); ++i) py[(size_t)i] = y[i];
    hand(a, b, px.data(), nx, square ? px.data() : py.data(), ny, nullptr, nullptr, out);
  }
}

// r[k - a] += v, r[k - a] the cell at(k).
template <class AT>
struct t_mpzadd final : t_mpz_kronsink {
  AT r;
  explicit t_mpzadd(AT r) : r(r) {}
  void word(int64_t k, int64_t v) override {
    __mpz_struct* cell = r(k);
    if (!mpz_sgn(cell)) mpz_set_si(cell, (long)v);
    else if (v > 0) mpz_add_ui(cell, cell, (unsigned long)v);
    else mpz_sub_ui(cell, cell, -(unsigned long)v);
  }
  void big(int64_t k, const __mpz_struct* v) override {
    __mpz_struct* cell = r(k);
    mpz_add(cell, cell, v);
  }
};

}  // namespace mp_kron_detail

void zlk_mpz_kron_each(int64_t a, int64_t b, const __mpz_struct* const* x, int64_t nx, const __mpz_struct* const* y,
                       int64_t ny, t_mpz_kronsink& out) {
  using namespace mp_kron_detail;
  nx = std::min(nx, b + 1);
  ny = std::min(ny, b + 1);
  if (nx <= 0 || ny <= 0 || b < a) return;
  each(a, b, t_ptrs<__mpz_struct>{x}, nx, t_ptrs<__mpz_struct>{y}, ny, x == y && nx == ny, out);
}

bool zlk_kron_words_flintfirst(int64_t nx, int64_t ny) {
#ifdef ZELK_HAVE_FLINT
  using namespace mp_kron_detail;
  return std::min(nx, ny) >= kDblFftIntMinLen && !fft_over_flint(nx, ny) && zlk_flint_ready();
#else
  return false;
#endif
}

void zlk_kron_words_byflint(int64_t a, int64_t b, const int64_t* x, int64_t nx, const int64_t* y, int64_t ny,
                            t_mpz_kronsink& out) {
  using namespace mp_kron_detail;
  nx = std::min(nx, b + 1);
  ny = std::min(ny, b + 1);
  if (nx > 0 && ny > 0 && b >= a) hand(a, b, nullptr, nx, nullptr, ny, x, y, out, eFft::no);
}

void zlk_mpz_kron_addmul(__mpz_struct* const* r, int64_t a, int64_t b, const __mpz_struct* const* x, int64_t nx,
                         const __mpz_struct* const* y, int64_t ny) {
  auto at = [r](int64_t k) { return r[k]; };
  mp_kron_detail::t_mpzadd<decltype(at)> add(at);
  zlk_mpz_kron_each(a, b, x, nx, y, ny, add);
}

void zlk_mpz_kron_addmul(__mpz_struct* r, int64_t a, int64_t b, const __mpz_struct* x, int64_t nx,
                         const __mpz_struct* y, int64_t ny) {
  using namespace mp_kron_detail;
  nx = std::min(nx, b + 1);
  ny = std::min(ny, b + 1);
  if (nx <= 0 || ny <= 0 || b < a) return;
  auto at = [r](int64_t k) { return r + k; };
  t_mpzadd<decltype(at)> add(at);
  each(a, b, t_cells<__mpz_struct>{x}, nx, t_cells<__mpz_struct>{y}, ny, x == y && nx == ny, add);
}

namespace mp_kron_detail {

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
    const size_t limit = 4 * bits + 128;
    for (int64_t i = 0; i < n; ++i) {
      if (!x[i] || !mpq_sgn(x[i])) continue;
      mpz_lcm(den, den, mpq_denref(x[i]));
      if (mpz_sizeinbase(den, 2) > limit) return false;
    }
    num.resize((size_t)n);
    ptr.assign((size_t)n, nullptr);
    mpz_t t;
    mpz_init(t);
    for (int64_t i = 0; i < n; ++i) {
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

// The same in machine words: a common denominator below 2^31 and numerators
// over it of at most 62 bits; false otherwise. One pass reads the numbers
// (numerators kept, denominators noted), a second scales the numerators; the
// few denominators that recur are looked up, not divided by, in a small
// cache.
struct t_wscaled {
  std::vector<int64_t>& num;
  std::vector<uint32_t> dens;
  uint64_t den = 1;
  explicit t_wscaled(std::vector<int64_t>& n) : num(n) {}
  template <class AT>
  bool make(AT x, int64_t n) {
    constexpr int kCache = 64;
    uint64_t key[kCache] = {}, val[kCache];
    den = 1;
    fresh(num, n);
    fresh(dens, n);
    for (int64_t i = 0; i < n; ++i) {
      dens[(size_t)i] = 1;
      if (!x[i] || !mpq_sgn(x[i])) {
        num[(size_t)i] = 0;
        continue;
      }
      const __mpz_struct* d = mpq_denref(x[i]);
      if (mpz_size(d) > 1 || !wordof(mpq_numref(x[i]), num[(size_t)i])) return false;
      const uint64_t v = mpz_getlimbn(d, 0);
      if (v > (uint64_t(1) << 31)) return false;
      dens[(size_t)i] = (uint32_t)v;
      if (key[v % kCache] == v) continue;  // known to divide den, which only grows
      if (den % v) {
        const unsigned __int128 l = (unsigned __int128)(den / std::gcd(den, v)) * v;
        if (l > (uint64_t(1) << 31)) return false;
        den = (uint64_t)l;
      }
      key[v % kCache] = v;
    }
    if (den == 1) return true;
    std::fill(key, key + kCache, 0);
    for (int64_t i = 0; i < n; ++i) {
      const uint64_t d = dens[(size_t)i];
      uint64_t& k = key[d % kCache];
      if (k != d) k = d, val[d % kCache] = den / d;
      const __int128 v = (__int128)num[(size_t)i] * (__int128)val[d % kCache];
      if (v >= ((__int128)1 << 62) || v <= -((__int128)1 << 62)) return false;
      num[(size_t)i] = (int64_t)v;
    }
    return true;
  }
};

inline uint64_t bgcd(uint64_t u, uint64_t v) {
  if (!u || !v) return u | v;
  const int s = __builtin_ctzll(u | v);
  u >>= __builtin_ctzll(u);
  do {
    v >>= __builtin_ctzll(v);
    if (u > v) std::swap(u, v);
    v -= u;
  } while (v);
  return u << s;
}

// Sums over one denominator D brought to lowest terms: c/D = q/e with
// g = gcd(c, D), q = c/g, e = D/g. When D is small beside the number of sums,
// a table gives for each residue of D its gcd with D (each divisor marks its
// multiples, the larger ones last), and the division by g, exact, is a shift
// and a product by the inverse of g's odd part; c mod D by a product with a
// reciprocal of D. Otherwise a binary gcd and plain divisions.
class t_reduce {
 public:
  t_reduce(uint64_t D, int64_t sums) : D_(D), recip_(~uint64_t(0) / D) {
    if (D > (uint64_t(1) << 16) || (int64_t)D > sums) return;
    index_.assign((size_t)D, 0);
    for (uint64_t d = 1; d <= D; ++d) {
      if (D % d) continue;
      const uint16_t at = (uint16_t)div_.size();
      div_.push_back({d, D / d, inverse(d >> __builtin_ctzll(d)), __builtin_ctzll(d)});
      for (uint64_t r = d; r < D; r += d) index_[(size_t)r] = at;
      index_[0] = at;  // a multiple of D: gcd D, the last divisor
    }
  }
  // c/D in lowest terms, c non-zero: q and e, false when q is not a word.
  bool operator()(__int128 c, int64_t& q, uint64_t& e, __int128& wide) const {
    const unsigned __int128 m = c < 0 ? -(unsigned __int128)c : (unsigned __int128)c;
    if (!(m >> 63) && !index_.empty()) {
      const uint64_t w = (uint64_t)m;
      uint64_t hi = (uint64_t)(((unsigned __int128)w * recip_) >> 64), r = w - hi * D_;
      while (r >= D_) r -= D_;
      const t_div& d = div_[index_[(size_t)r]];
      const uint64_t qq = (w >> d.shift) * d.inv;
      q = c < 0 ? -(int64_t)qq : (int64_t)qq;
      e = d.cof;
      return true;
    }
    const uint64_t r = m >> 64 ? (uint64_t)(m % D_) : (uint64_t)m % D_;
    const uint64_t g = bgcd(r, D_);
    wide = g == 1 ? c : c / (__int128)g;
    e = D_ / g;
    if (!fits64(wide)) return false;
    q = (int64_t)wide;
    return true;
  }

 private:
  struct t_div {
    uint64_t d, cof, inv;
    int shift;
  };
  // the inverse of an odd v modulo 2^64, by Newton's steps
  static uint64_t inverse(uint64_t v) {
    uint64_t x = v;  // right to 3 bits
    for (int i = 0; i < 5; ++i) x *= 2 - v * x;
    return x;
  }
  uint64_t D_, recip_;
  std::vector<uint16_t> index_;
  std::vector<t_div> div_;
};

}  // namespace mp_kron_detail

namespace mp_kron_detail {

// The sums from the numerators over one common denominator per operand, as
// GMP numbers; false when those would be too long.
bool qnumbers(int64_t a, int64_t b, const __mpq_struct* const* x, int64_t nx, const __mpq_struct* const* y,
              int64_t ny, bool square, t_mpq_kronsink& out, __mpq_struct* t) {
  t_scaled X, Y;
  if (!X.make(x, nx) || (!square && !Y.make(y, ny))) return false;
  const t_scaled& YY = square ? X : Y;
  mpz_t den;
  mpz_init(den);
  mpz_mul(den, X.den, YY.den);
  products(a, b, X.ptr.data(), nx, YY.ptr.data(), ny, nullptr, nullptr, [&](int64_t k, auto v) {
    if constexpr (std::is_same_v<decltype(v), __int128>) set128(mpq_numref(t), v);
    else mpz_set(mpq_numref(t), v);
    mpz_set(mpq_denref(t), den);
    mpq_canonicalize(t);
    out.big(k, t);
  });
  mpz_clear(den);
  return true;
}

// The sum v of degree k, over the denominator reduce knows, handed to out in
// lowest terms (t a temporary of the caller's).
inline void handq(t_mpq_kronsink& out, const t_reduce& reduce, __mpq_struct* t, int64_t k, __int128 v) {
  int64_t q;
  uint64_t e;
  __int128 wide;
  if (reduce(v, q, e, wide)) return out.word(k, q, e);
  set128(mpq_numref(t), wide);
  mpz_set_ui(mpq_denref(t), e);
  out.big(k, t);
}

template <class AT>
bool qeach(int64_t a, int64_t b, AT x, int64_t nx, AT y, int64_t ny, bool square, t_mpq_kronsink& out,
           eFft fft = eFft::ask) {
  mpq_t t;
  mpq_init(t);
  struct t_clear {
    __mpq_struct* t;
    ~t_clear() { mpq_clear(t); }
  } clear{t};
  {
    // numerators and denominators of machine words: the sums reduced by a
    // word gcd against the one denominator
    t_scratch<int64_t> sx(tl_words[0], tl_wordsbusy[0]), sy(tl_words[1], tl_wordsbusy[1]);
    t_wscaled X(sx.get()), Y(sy.get());
    if (X.make(x, nx) && (square || Y.make(y, ny))) {
      const t_wscaled& YY = square ? X : Y;
      const uint64_t D = X.den * YY.den;
      const t_reduce reduce(D, std::min(b + 1, nx + ny - 1) - a);
      products(
          a, b, nullptr, nx, nullptr, ny, X.num.data(), YY.num.data(),
          [&](int64_t k, auto v) {
            if constexpr (std::is_same_v<decltype(v), __int128>) {
              handq(out, reduce, t, k, v);
            } else {
              mpz_set(mpq_numref(t), v);
              mpz_set_ui(mpq_denref(t), D);
              mpq_canonicalize(t);
              out.big(k, t);
            }
          },
          fft);
      return true;
    }
  }
  if constexpr (std::is_same_v<AT, t_ptrs<__mpq_struct>>) {
    return qnumbers(a, b, x.p, nx, y.p, ny, square, out, t);
  } else {
    std::vector<const __mpq_struct*> px((size_t)nx), py(square ? 0 : (size_t)ny);
    for (int64_t i = 0; i < nx; ++i) px[(size_t)i] = x[i];
    for (int64_t i = 0; i < (int64_t)py.size(); ++i) py[(size_t)i] = y[i];
    return qnumbers(a, b, px.data(), nx, square ? px.data() : py.data(), ny, square, out, t);
  }
}

// The sums of degree a to len - 1 of numerators over one denominator,
// reduced and handed range by range: range i of n to parts[i].
struct t_qranges {
  const t_dbl_fftint_sums* sums = nullptr;
  const t_reduce& reduce;
  t_mpq_kronsink* const* parts;
  int64_t a, len;
  int n;
  std::atomic<bool> failed{false};
  void hand(int i) const {
    const int64_t cnt = len - a, from = a + cnt * i / n, to = a + cnt * (i + 1) / n;
    struct t_q {
      mpq_t t;
      t_q() { mpq_init(t); }
      ~t_q() { mpq_clear(t); }
    } q;
    for (int64_t k = from; k < to; ++k)
      if (const __int128 v = (*sums)(k)) handq(*parts[i], reduce, q.t, k - a, v);
  }
};
struct t_qranges_par : t_parallelloop<t_qranges_par, int> {
  t_qranges* r;
  t_qranges_par(t_cctx& c, t_qranges* r) : t_parallelloop<t_qranges_par, int>(c), r(r) {}
  void runcctx(int i, t_cctx&) {
    if (r->failed.load(std::memory_order_relaxed)) return;
    // a refusal must not leave a worker: it is thrown again after the join
    try {
      r->hand(i);
    } catch (const std::bad_alloc&) {
      r->failed.store(true);
    }
  }
};

// The sums by the transform, read where it leaves them and handed out in
// ranges over the workers; false, with nothing handed, when the operands or
// the transform do not allow it or no workers may help.
template <class AT>
bool qsplit(int64_t a, int64_t b, AT x, int64_t nx, AT y, int64_t ny, bool square, t_mpq_kronsink* const* parts,
            int n, eFft& fft) {
  t_cctx* ctx = t_cctx::getLocalCctx();
  const int64_t len = std::min(b + 1, nx + ny - 1);
  if (n < 2 || !ctx || !ctx->couldbeparallel() || len <= a || std::min(nx, ny) < kDblFftIntMinLen ||
      !zlk_dbl_fft_available())
    return false;
  fft = fft_for_words(nx, ny, eFft::ask) ? eFft::yes : eFft::no;
  if (fft == eFft::no) return false;
  t_scratch<int64_t> sx(tl_words[0], tl_wordsbusy[0]), sy(tl_words[1], tl_wordsbusy[1]);
  t_wscaled X(sx.get()), Y(sy.get());
  // both operands scaled side by side; what a worker meets is thrown here
  bool made[2] = {false, square};
  std::exception_ptr failed[2];
  parallel_loop_for_fast3(*ctx, 0, square ? 0 : 1, [&](int i, t_cctx*) {
    try {
      made[i] = i ? Y.make(y, ny) : X.make(x, nx);
    } catch (...) {
      failed[i] = std::current_exception();
    }
    return true;
  });
  for (const std::exception_ptr& e : failed)
    if (e) std::rethrow_exception(e);
  if (!made[0] || !made[1]) return false;
  const t_wscaled& YY = square ? X : Y;
  const t_reduce reduce(X.den * YY.den, len - a);
  struct t_hand final : t_dbl_fftint_reader {
    t_cctx& ctx;
    t_qranges r;
    t_hand(t_cctx& c, const t_reduce& reduce, t_mpq_kronsink* const* parts, int64_t a, int64_t len, int n)
        : ctx(c), r{nullptr, reduce, parts, a, len, n} {}
    void read(const t_dbl_fftint_sums& s) override {
      r.sums = &s;
      parallel_loop_for1_largegrain(ctx, 0, r.n - 1, t_qranges_par(ctx, &r));
    }
  } hand(*ctx, reduce, parts, a, len, n);
  if (!zlk_dbl_fft_intmul(hand, len, X.num.data(), nx, YY.num.data(), ny, true)) return false;
  if (hand.r.failed.load()) throw std::bad_alloc();
  g_zlk_kron_split_count.fetch_add(1, std::memory_order_relaxed);
  return true;
}

// r[k - a] += v, r[k - a] the cell at(k).
template <class AT>
struct t_mpqadd final : t_mpq_kronsink {
  AT r;
  mpq_t t;
  explicit t_mpqadd(AT r) : r(r) { mpq_init(t); }
  ~t_mpqadd() { mpq_clear(t); }
  void word(int64_t k, int64_t num, uint64_t den) override {
    __mpq_struct* cell = r(k);
    if (!mpq_sgn(cell)) {
      mpz_set_si(mpq_numref(cell), (long)num);
      mpz_set_ui(mpq_denref(cell), (unsigned long)den);
      return;
    }
    mpz_set_si(mpq_numref(t), (long)num);
    mpz_set_ui(mpq_denref(t), (unsigned long)den);
    mpq_add(cell, cell, t);
  }
  void big(int64_t k, const __mpq_struct* v) override {
    __mpq_struct* cell = r(k);
    if (!mpq_sgn(cell)) mpq_set(cell, v);
    else mpq_add(cell, cell, v);
  }
};

}  // namespace mp_kron_detail

bool zlk_mpq_kron_each(int64_t a, int64_t b, const __mpq_struct* const* x, int64_t nx, const __mpq_struct* const* y,
                       int64_t ny, t_mpq_kronsink& out) {
  using namespace mp_kron_detail;
  nx = std::min(nx, b + 1);
  ny = std::min(ny, b + 1);
  if (nx <= 0 || ny <= 0 || b < a) return true;
  return qeach(a, b, t_ptrs<__mpq_struct>{x}, nx, t_ptrs<__mpq_struct>{y}, ny, x == y && nx == ny, out);
}

bool zlk_mpq_kron_each(int64_t a, int64_t b, const __mpq_struct* const* x, int64_t nx, const __mpq_struct* const* y,
                       int64_t ny, t_mpq_kronsink* const* parts, int n) {
  using namespace mp_kron_detail;
  nx = std::min(nx, b + 1);
  ny = std::min(ny, b + 1);
  if (nx <= 0 || ny <= 0 || b < a) return true;
  const bool square = x == y && nx == ny;
  eFft fft = eFft::ask;
  if (qsplit(a, b, t_ptrs<__mpq_struct>{x}, nx, t_ptrs<__mpq_struct>{y}, ny, square, parts, n, fft)) return true;
  return qeach(a, b, t_ptrs<__mpq_struct>{x}, nx, t_ptrs<__mpq_struct>{y}, ny, square, *parts[0], fft);
}

// ranges of a few thousand sums: each a grain of work, enough of them for
// the workers to share evenly
int64_t g_zlk_kron_partsleast = 1 << 14, g_zlk_kron_partsrange = 1 << 12;
eKronFft g_zlk_kron_fft = eKronFft::rule;
std::atomic<uint64_t> g_zlk_kron_split_count{0};

int zlk_kron_parts(int64_t sums) {
  if (sums < g_zlk_kron_partsleast || zlk_get_gcpu() < 2) return 1;
  return (int)std::clamp<int64_t>(sums / std::max<int64_t>(1, g_zlk_kron_partsrange), 2, 64);
}

bool zlk_mpq_kron_addmul(__mpq_struct* const* r, int64_t a, int64_t b, const __mpq_struct* const* x, int64_t nx,
                         const __mpq_struct* const* y, int64_t ny) {
  auto at = [r](int64_t k) { return r[k]; };
  mp_kron_detail::t_mpqadd<decltype(at)> add(at);
  return zlk_mpq_kron_each(a, b, x, nx, y, ny, add);
}

bool zlk_mpq_kron_addmul(__mpq_struct* r, int64_t a, int64_t b, const __mpq_struct* x, int64_t nx,
                         const __mpq_struct* y, int64_t ny) {
  using namespace mp_kron_detail;
  nx = std::min(nx, b + 1);
  ny = std::min(ny, b + 1);
  if (nx <= 0 || ny <= 0 || b < a) return true;
  auto at = [r](int64_t k) { return r + k; };
  t_mpqadd<decltype(at)> add(at);
  return qeach(a, b, t_cells<__mpq_struct>{x}, nx, t_cells<__mpq_struct>{y}, ny, x == y && nx == ny, add);
}
