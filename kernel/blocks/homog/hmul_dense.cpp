#include "blocks/homog/hmul_dense.h"
#include <algorithm>
#include <cmath>
#include <gmp.h>
#include <type_traits>
#include <vector>
#include "blocks/core/homoginfo.h"
#include "blocks/core/hterme.h"
#include "numbers/rows/rows.h"
#include "runtime/records/records.h"
#include "runtime/errors/errors.h"

bool g_zlk_hmul_dense = true;
std::atomic<long> g_zlk_hmul_dense_count{0};

namespace {
// Past this many slots an operand's packed array (a pointer a slot) is not
// made, whatever the numbers it holds.
constexpr int64_t kMostSlots = int64_t(1) << 25;

// The packing of one product: B, B^m, and the degrees of each operand that
// reach the kept result degrees.
struct t_layout {
  int m = 0;
  int64_t B = 0, Bm = 1;
  int alo = 0, ahi = -1, blo = 0, bhi = -1;
  bool make(const Hterme* a, const Hterme* b, int lo, int hi) {
    const int nvar = g_homoginfo.nvar();
    if (nvar < 1 || lo > hi || hi < 0) return false;
    m = nvar - 1;
    B = (int64_t)hi + 1;
    Bm = 1;
    for (int i = 0; i < m; ++i) {
      if (Bm > kMostSlots / B) return false;
      Bm *= B;
    }
    alo = std::max(a->degmin, lo - b->degmax), ahi = std::min(a->degmax, hi - b->degmin);
    blo = std::max(b->degmin, lo - a->degmax), bhi = std::min(b->degmax, hi - a->degmin);
    return alo <= ahi && blo <= bhi;
  }
  int64_t span(int l, int h) const { return (int64_t)(h - l + 1) * Bm; }
};

// The kinds of numbers a packed product takes: exact ones (GMP integers,
// some rationals) or doubles, not both.
struct t_kinds {
  bool rational = false, dbl = false, exact = false;
  bool mixed() const { return dbl && exact; }
};
// The numbers of s in degrees l..h, or -1 when a block there is not dense
// GMP integers, rationals or doubles; the kinds met noted in *k.
int64_t numbercount(const Hterme* s, int l, int h, t_kinds* k) {
  int64_t n = 0;
  for (int d = l; d <= h; ++d) {
    const Hcoef& x = s->tab[d - s->degmin];
    if (x.kind == 0 || x.count <= 0) continue;
    if ((x.kind != BH_INTMP && x.kind != BH_RATMP && x.kind != BH_DBL) || x.compact != eBHTypeCompact_NO ||
        x.count != g_homoginfo.Hcompute_size(d))
      return -1;
    if (x.kind == BH_RATMP) k->rational = true;
    if (x.kind == BH_DBL) k->dbl = true;
    else k->exact = true;
    n += x.count;
  }
  return n;
}

// The keys (without the degree's digit) of the monomials of a degree by rank.
template <class T>
void keys_of(const t_homogtabexp<T>* t, int count, int m, int64_t B, int64_t* out) {
  for (int r = 0; r < count; ++r) {
    const T* row = t->getptr(r);
    int64_t k = 0;
    for (int i = 0; i < m; ++i) k = k * B + row[i];
    out[r] = k;
  }
}
// The keys of each degree met; false after a run-time error.
struct t_keys {
  std::vector<std::vector<int64_t>> of;  // by degree, made on first use
  bool get(int d, const t_layout& L) {
    if ((size_t)d < of.size() && !of[(size_t)d].empty()) return true;
    if (!g_homoginfo.Hrequest_tab_exp(d)) return false;
    const int count = g_homoginfo.size(d);
    const t_homogtabexp_base* t = g_homoginfo.Hgettabexpb(d);
    if (count < 0 || !t) return false;
    if ((size_t)d >= of.size()) of.resize((size_t)d + 1);
    std::vector<int64_t>& k = of[(size_t)d];
    k.resize((size_t)count);
    if (t->get_size_storage() == 1) keys_of(static_cast<const t_homogtabexp8*>(t), count, L.m, L.B, k.data());
    else keys_of(static_cast<const t_homogtabexp16*>(t), count, L.m, L.B, k.data());
    return true;
  }
};

// The GMP integers of the integer blocks of an operand of rationals, as
// rationals (cleared with the record).
struct t_asq {
  std::vector<__mpq_struct> q;
  ~t_asq() {
    for (__mpq_struct& x : q) mpq_clear(&x);
  }
};

// One operand packed: the slot of each of its numbers, null for zero.
template <class N>
bool pack(const Hterme* s, int l, int h, const t_layout& L, t_keys& K, std::vector<const N*>& out, t_asq* asq) {
  out.assign((size_t)L.span(l, h), nullptr);
  if (asq) {
    size_t n = 0;
    for (int d = l; d <= h; ++d)
      if (s->tab[d - s->degmin].kind == BH_INTMP) n += (size_t)s->tab[d - s->degmin].count;
    asq->q.resize(n);
    for (__mpq_struct& x : asq->q) mpq_init(&x);
  }
  size_t next = 0;
  for (int d = l; d <= h; ++d) {
    const Hcoef& x = s->tab[d - s->degmin];
    if (x.kind == 0 || x.count <= 0) continue;
    if (!K.get(d, L) || K.of[(size_t)d].size() != (size_t)x.count) return false;
    const int64_t* key = K.of[(size_t)d].data();
    const N** row = out.data() + (int64_t)(d - l) * L.Bm;
    for (int r = 0; r < x.count; ++r) {
      const N* v;
      if constexpr (std::is_same_v<N, __mpz_struct>) {
        v = static_cast<const __mpz_struct*>(x.data) + r;
        if (mpz_sgn(v) == 0) continue;
      } else if (x.kind == BH_RATMP) {
        v = static_cast<const __mpq_struct*>(x.data) + r;
        if (mpq_sgn(v) == 0) continue;
      } else {
        const __mpz_struct* z = static_cast<const __mpz_struct*>(x.data) + r;
        if (mpz_sgn(z) == 0) continue;
        __mpq_struct* q = &asq->q[next++];
        mpq_set_z(q, z);
        v = q;
      }
      row[key[r]] = v;
    }
  }
  return true;
}

// The largest magnitude of the doubles of s in degrees l..h, -1 when one is
// not an integer below 2^52 (the transform's cells are then bounded, not
// exact: the cells it cannot bound are summed over the packed gaps too);
// *nonzero the count of the others.
double integer_doubles(const Hterme* s, int l, int h, int64_t* nonzero) {
  double m = 0;
  *nonzero = 0;
  for (int d = l; d <= h; ++d) {
    const Hcoef& x = s->tab[d - s->degmin];
    if (x.kind != BH_DBL || x.count <= 0) continue;
    const double* v = static_cast<const double*>(x.data);
    for (int r = 0; r < x.count; ++r) {
      const double a = std::fabs(v[r]);
      if (!(a < 0x1p52) || a != std::floor(a)) return -1;
      m = std::max(m, a);
      *nonzero += a != 0;
    }
  }
  return m;
}

// One operand of doubles packed, zeros in the gaps.
bool pack_doubles(const Hterme* s, int l, int h, const t_layout& L, t_keys& K, std::vector<double>& out) {
  out.assign((size_t)L.span(l, h), 0.0);
  for (int d = l; d <= h; ++d) {
    const Hcoef& x = s->tab[d - s->degmin];
    if (x.kind == 0 || x.count <= 0) continue;
    if (!K.get(d, L) || K.of[(size_t)d].size() != (size_t)x.count) return false;
    const int64_t* key = K.of[(size_t)d].data();
    double* row = out.data() + (int64_t)(d - l) * L.Bm;
    const double* v = static_cast<const double*>(x.data);
    for (int r = 0; r < x.count; ++r) row[key[r]] = v[r];
  }
  return true;
}

// Where the sums land: the packed index of each, found by the degree's
// digit and a cursor along the degree's ranks (the sums come in ascending
// order, and so do the keys of a degree).
struct t_unpack {
  Hterme* d;
  const t_layout& L;
  t_keys& K;
  int lo;
  int64_t first;  // the packed index of the first sum asked for
  std::vector<int> cursor;
  bool bad = false;
  t_unpack(Hterme* dd, const t_layout& l, t_keys& k, int lo_, int hi_, int64_t f)
      : d(dd), L(l), K(k), lo(lo_), first(f), cursor((size_t)(hi_ - lo_ + 1), 0) {}
  // The element of sum k; null, the unpacking marked bad, when it is none
  // (not to happen).
  Hcoef* at(int64_t k, int* pos) {
    Hcoef* b = find(k, pos);
    if (!b) bad = true;
    return b;
  }
  Hcoef* find(int64_t k, int* pos) {
    const int64_t idx = first + k;
    const int n = (int)(idx / L.Bm);
    const int64_t key = idx % L.Bm;
    Hcoef& b = Hterme_at(d, n);
    if (n < lo || b.kind == 0 || !K.get(n, L)) return nullptr;
    const std::vector<int64_t>& keys = K.of[(size_t)n];
    int& c = cursor[(size_t)(n - lo)];
    while (c < (int)keys.size() && keys[(size_t)c] < key) ++c;
    if (c >= (int)keys.size() || keys[(size_t)c] != key || c >= b.count) return nullptr;
    *pos = c;
    return &b;
  }
};

struct t_zsink final : t_mpz_kronsink {
  t_unpack& U;
  mpz_t t;
  explicit t_zsink(t_unpack& u) : U(u) { mpz_init(t); }
  ~t_zsink() { mpz_clear(t); }
  void word(int64_t k, int64_t v) override {
    mpz_set_si(t, (long)v);
    big(k, t);
  }
  // an integer sum added to an integer or (in lowest terms) to a fraction:
  // (p + s*q)/q stays in lowest terms
  void big(int64_t k, const __mpz_struct* v) override {
    int pos;
    Hcoef* b = U.at(k, &pos);
    if (!b) return;
    if (b->kind == BH_INTMP) {
      mpz_add(static_cast<__mpz_struct*>(b->data) + pos, static_cast<__mpz_struct*>(b->data) + pos, v);
    } else {
      __mpq_struct* r = static_cast<__mpq_struct*>(b->data) + pos;
      mpz_addmul(mpq_numref(r), mpq_denref(r), v);
    }
  }
};

struct t_qsink final : t_mpq_kronsink {
  t_unpack& U;
  mpq_t t;
  explicit t_qsink(t_unpack& u) : U(u) { mpq_init(t); }
  ~t_qsink() { mpq_clear(t); }
  void word(int64_t k, int64_t num, uint64_t den) override {
    mpz_set_si(mpq_numref(t), (long)num);
    mpz_set_ui(mpq_denref(t), (unsigned long)den);
    big(k, t);
  }
  void big(int64_t k, const __mpq_struct* v) override {
    int pos;
    Hcoef* b = U.at(k, &pos);
    if (!b) return;
    if (b->kind == BH_INTMP) {
      // the pairs of an integer block are integers: so is their sum
      if (mpz_cmp_ui(mpq_denref(v), 1) != 0) {
        U.bad = true;
        return;
      }
      __mpz_struct* r = static_cast<__mpz_struct*>(b->data) + pos;
      mpz_add(r, r, mpq_numref(v));
    } else {
      __mpq_struct* r = static_cast<__mpq_struct*>(b->data) + pos;
      if (mpq_sgn(r) == 0) mpq_set(r, v);
      else mpq_add(r, r, v);
    }
  }
};
}  // namespace

bool Hdense_pays(const Hterme* a, const Hterme* b, int lo, int hi) {
  t_layout L;
  if (!L.make(a, b, lo, hi)) return false;
  t_kinds k;
  const int64_t na = numbercount(a, L.alo, L.ahi, &k), nb = numbercount(b, L.blo, L.bhi, &k);
  if (na <= 0 || nb <= 0 || k.mixed()) return false;
  if (k.dbl) {
    // integers whose every sum is exact in doubles: the transform gives the
    // pairs' own sums, bit for bit; the transform's work grows with the
    // spans, whatever their zeros: the rule counts the numbers that are not
    if (!zlk_dbl_fft_available()) return false;
    int64_t za = 0, zb = 0;
    const double ma = integer_doubles(a, L.alo, L.ahi, &za), mb = integer_doubles(b, L.blo, L.bhi, &zb);
    if (ma < 0 || mb < 0 || ma * mb * (double)std::min(na, nb) >= 0x1p51) return false;
    const int64_t sa = L.span(L.alo, L.ahi), sb = L.span(L.blo, L.bhi);
    return sa <= kMostSlots && sb <= kMostSlots && zlk_kron_pays(za, zb) && zlk_kron_spans_pay(za, sa, zb, sb);
  }
  const int64_t sa = L.span(L.alo, L.ahi), sb = L.span(L.blo, L.bhi);
  if (sa > kMostSlots || sb > kMostSlots) return false;
  return zlk_kron_pays(na, nb) && zlk_kron_spans_pay(na, sa, nb, sb);
}

int Hdense_fmacc(Hterme* d, const Hterme* a, const Hterme* b, int lo, int hi) {
  t_layout L;
  if (!L.make(a, b, lo, hi)) return 0;
  t_kinds kinds;
  if (numbercount(a, L.alo, L.ahi, &kinds) < 0 || numbercount(b, L.blo, L.bhi, &kinds) < 0 || kinds.mixed()) return 0;
  const bool rational = kinds.rational, square = a == b;
  t_keys K;
  const int64_t base = (int64_t)(L.alo + L.blo) * L.Bm;
  const int64_t from = std::max<int64_t>(0, (int64_t)lo * L.Bm - base), to = (int64_t)(hi + 1) * L.Bm - 1 - base;
  t_unpack U(d, L, K, lo, hi, base + from);
  bool done = true;
  if (kinds.dbl) {
    std::vector<double> x, y;
    if (!pack_doubles(a, L.alo, L.ahi, L, K, x) || (!square && !pack_doubles(b, L.blo, L.bhi, L, K, y))) return -1;
    const std::vector<double>& Y = square ? x : y;
    const int64_t top = std::min<int64_t>(to, (int64_t)(x.size() + Y.size()) - 2);
    std::vector<double> r((size_t)std::max<int64_t>(0, top - from + 1), 0.0);
    // the transform within the rows' error bound, or the pairs
    if (r.empty() || !zlk_dbl_fftband(r.data(), from, top, x.data(), (int64_t)x.size(), Y.data(), (int64_t)Y.size()))
      return 0;
    for (size_t k = 0; k < r.size() && !U.bad; ++k) {
      if (r[k] == 0) continue;
      int pos;
      Hcoef* c = U.at((int64_t)k, &pos);
      if (c && c->kind == BH_DBL) static_cast<double*>(c->data)[pos] += r[k];
      else U.bad = true;
    }
  } else if (!rational) {
    std::vector<const __mpz_struct*> x, y;
    if (!pack(a, L.alo, L.ahi, L, K, x, nullptr) || (!square && !pack(b, L.blo, L.bhi, L, K, y, nullptr)))
      return -1;
    const std::vector<const __mpz_struct*>& Y = square ? x : y;
    t_zsink sink(U);
    zlk_mpz_kron_each(from, to, x.data(), (int64_t)x.size(), Y.data(), (int64_t)Y.size(), sink);
  } else {
    std::vector<const __mpq_struct*> x, y;
    t_asq qa, qb;
    if (!pack(a, L.alo, L.ahi, L, K, x, &qa) || (!square && !pack(b, L.blo, L.bhi, L, K, y, &qb))) return -1;
    const std::vector<const __mpq_struct*>& Y = square ? x : y;
    t_qsink sink(U);
    done = zlk_mpq_kron_each(from, to, x.data(), (int64_t)x.size(), Y.data(), (int64_t)Y.size(), sink);
  }
  if (U.bad) {
    zlk_runerror(473, "Hdense_fmacc");
    return -1;
  }
  if (!done) return 0;
  ++g_zlk_hmul_dense_count;
  return 1;
}
