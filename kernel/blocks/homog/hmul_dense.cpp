#include "blocks/homog/hmul_dense.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <thread>
#include <gmp.h>
#include <type_traits>
#include <vector>
#include "blocks/core/hmul.h"
#include "blocks/core/homoginfo.h"
#include "blocks/core/hterme.h"
#include "blocks/homog/hmul_ranks.h"
#include "blocks/homog/hntt.h"
#include "blocks/homog/intmp_acc.h"
#include "blocks/homog/ratmp_cd.h"
#include "numbers/rows/rows.h"
#include "runtime/records/records.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "series/recpoly/recpoly.h"

bool g_zlk_hmul_dense = true;
std::atomic<long> g_zlk_hmul_dense_count{0};
int g_zlk_hmul_ntt = 0;
std::atomic<long> g_zlk_hmul_ntt_count{0};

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

// ---- the product by transforms modulo word primes, over the workers ----
//
// The packed index of a monomial is its degree's digit times B^m plus its
// key; the keys of degrees i and j add up to the key of their product
// without a carry. So the product of degree n is the sum over i of the
// products of the key polynomials of A's degree i and B's degree n - i: each
// key polynomial transformed once (modulo each prime, at one length that
// holds the longest key of the result), the transforms of each result degree
// multiplied and summed slot by slot, one inverse transform per degree and
// prime, the sums rebuilt from their residues. Each job of the second step
// writes the blocks of its own result degrees alone; the sums are exact, so
// the result is the one-worker product's, whatever the workers.

// Products smaller than this many pairs of numbers are not worth the
// transforms' set-up beside the packed product; of numbers whose sums fit a
// word, not smaller than the second.
constexpr double kNttLeastPairs = 1 << 20, kNttLeastWordPairs = 1 << 23;
// The most bytes of the operands' transforms.
constexpr int64_t kNttMostBytes = int64_t(1) << 28;
// What one number of the result weighs, in products of the transforms
// (measured on a dense product in three variables).
constexpr uint64_t kNttNumberWeight = 100;

// The numbers an operand gives the transforms: GMP integers (numerators
// over a common denominator for rationals) or doubles of integers.
struct t_nttside {
  const Hterme* s = nullptr;
  int lo = 0, hi = -1;
  std::vector<int> blocks;  // the non-empty degrees
  std::vector<int> slot;    // by degree - lo: index in blocks, -1 for none
  int64_t count = 0;        // numbers that are not zero
  int bits = 0;             // of the largest magnitude
  void make(const Hterme* t, int l, int h) {
    s = t, lo = l, hi = h;
    slot.assign((size_t)std::max(0, h - l + 1), -1);
    for (int d = l; d <= h; ++d) {
      const Hcoef& x = t->tab[d - t->degmin];
      if (x.kind == 0 || x.count <= 0) continue;
      int64_t nz = 0;
      if (x.kind == BH_DBL) {
        const double* v = static_cast<const double*>(x.data);
        for (int r = 0; r < x.count; ++r) {
          if (v[r] == 0) continue;
          ++nz;
          bits = std::max(bits, (int)std::ilogb(v[r]) + 1);
        }
      } else {
        // the longest numbers' top limbs: the workers wait while the caller
        // makes this pass, which a call to GMP a number made 2 % of the
        // product on 8 workers
        const __mpz_struct* v = static_cast<const __mpz_struct*>(x.data);
        int most = 0;
        mp_limb_t top = 0;
        for (int r = 0; r < x.count; ++r) {
          const int n = std::abs(v[r]._mp_size);
          if (n == 0) continue;
          ++nz;
          if (n < most) continue;
          if (n > most) most = n, top = 0;
          top |= v[r]._mp_d[n - 1];
        }
        if (most) bits = std::max(bits, (most - 1) * GMP_NUMB_BITS + 64 - __builtin_clzll((unsigned long long)top));
      }
      if (!nz) continue;
      count += nz;
      slot[(size_t)(d - l)] = (int)blocks.size();
      blocks.push_back(d);
    }
  }
  const Hcoef& block(int d) const { return s->tab[d - s->degmin]; }
  bool has(int d) const { return d >= lo && d <= hi && slot[(size_t)(d - lo)] >= 0; }
};

inline void spin_pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

inline uint64_t residue(const Hcoef& x, int r, uint64_t p) {
  if (x.kind == BH_DBL) {
    const int64_t w = (int64_t) static_cast<const double*>(x.data)[r], q = w % (int64_t)p;
    return q < 0 ? (uint64_t)(q + (int64_t)p) : (uint64_t)q;
  }
  return mpz_fdiv_ui(static_cast<const __mpz_struct*>(x.data) + r, p);
}

struct t_nttproduct {
  Hterme* d;
  const t_nttside *A, *B;  // B is A for a square: its transforms made once
  int lo, hi, lg, nprimes;
  int64_t N, Bm1;  // the transforms' length; the weight of the first exponent in a key
  int m = 0;        // the exponents in a key (the variables less one)
  int64_t Bk = 0;   // the base of the keys' digits
  const t_keys* K;
  std::vector<std::shared_ptr<const hntt::t_prime>> primes;
  hntt::t_crt crt;
  const __mpz_struct* den;  // the rationals' common denominator, null for integers
  // by block and prime: N values (each written whole by its job)
  std::unique_ptr<uint64_t[]> fa, fb;

  explicit t_nttproduct(int P) : crt(P) {}
  // log2 of the shortest transform that holds the longest key of degree n
  int lgof(int n) const {
    int l = 1;
    while (l < lg && (int64_t(1) << l) <= (int64_t)n * Bm1) ++l;
    return l;
  }
  uint64_t* trans(bool second, int block, int q) {
    return (second ? fb : fa).get() + ((int64_t)block * nprimes + q) * N;
  }
  const uint64_t* of(const t_nttside& S, int deg, int q) const {
    const uint64_t* f = &S == A ? fa.get() : fb.get();
    return f + ((int64_t)S.slot[(size_t)(deg - S.lo)] * nprimes + q) * N;
  }

  // log2 of the length of job k's transform: as long as the longest result
  // degree its block meets asks
  int lgofjob(int k) const {
    const int na = (int)A->blocks.size(), e = k / nprimes;
    const bool second = e >= na;
    const int deg = (second ? B : A)->blocks[(size_t)(second ? e - na : e)];
    return lgof(std::min(hi, deg + (second ? A : B)->hi));
  }
  // The transform of job k: block k / P of A (then of B), prime k % P.
  void transform(int k) {
    const int na = (int)A->blocks.size();
    const int e = k / nprimes, q = k % nprimes;
    const bool second = e >= na;
    const t_nttside& S = second ? *B : *A;
    const int deg = S.blocks[(size_t)(second ? e - na : e)];
    uint64_t* t = trans(second, second ? e - na : e, q);
    const int l = lgofjob(k);
    std::fill(t, t + (int64_t(1) << l), 0);
    const Hcoef& x = S.block(deg);
    const int64_t* key = K->of[(size_t)deg].data();
    // the prime's tables, made by a job of their own ahead of the transforms
    const int pj = primejob[(size_t)q];
    // (a job that failed may not mark them written: failed is set first)
    for (int spins = 0; pj >= 0 && !ready[(size_t)pj].load(std::memory_order_acquire); ++spins) {
      if (failed.load(std::memory_order_relaxed)) return;
      if (spins < 256) spin_pause();
      else std::this_thread::yield();
    }
    if (failed.load(std::memory_order_relaxed)) return;
    const uint64_t p = primes[(size_t)q]->p;
    for (int r = 0; r < x.count; ++r) t[key[r]] = residue(x, r, p);
    hntt::forward(t, l, *primes[(size_t)q]);
  }

  // out[r] = acc[key of monomial r] for the count monomials of a degree's
  // exponent table (the key as keys_of makes it)
  template <class T>
  void gather(const t_homogtabexp<T>* t, int count, const uint64_t* acc, uint64_t* out) const {
    for (int r = 0; r < count; ++r) {
      const T* row = t->getptr(r);
      int64_t k = 0;
      for (int i = 0; i < m; ++i) k = k * Bk + row[i];
      out[r] = acc[k];
    }
  }

  // The pairs of result degree n.
  uint64_t pairs(int n) const {
    uint64_t c = 0;
    for (int i = std::max(A->lo, n - B->hi); i <= std::min(A->hi, n - B->lo); ++i) c += A->has(i) && B->has(n - i);
    return c;
  }
  // The jobs of the second step, one per result degree with pairs and
  // prime: each writes the residues of its degree modulo its prime, and the
  // last of a degree's jobs to end rebuilds the degree's sums from them, so
  // that no step waits for every degree.
  std::vector<int64_t> resat;  // by degree - lo: where its residues start in res
  std::vector<int> counts;     // by degree - lo: the numbers of its block
  std::vector<int> make;       // by degree - lo: the kind of its block to make, 0 for one made
  // by degree: the residues of its count values modulo each prime, prime by
  // prime (each job writes a run of its own)
  std::unique_ptr<uint64_t[]> res;
  std::unique_ptr<std::atomic<int>[]> primesdone;  // by degree - lo
  std::vector<int> order;  // the second step's jobs, heaviest first: n - lo times nprimes plus q
  // by job of the first step: its transform or table written (or given up,
  // failed set first)
  std::unique_ptr<std::atomic<bool>[]> ready;
  // The first step's jobs past the transforms' (jobs1 of them) make the
  // exponent tables of result degrees that have none yet: light jobs ahead
  // of the transforms, the degrees' jobs reading them.
  // The primes' tables not kept yet are made by jobs after those: the
  // transforms of a prime wait for its own.
  int jobs1 = 0;
  std::vector<int> tabjob;  // by degree - lo: the job of its table, -1 for none
  std::vector<int> tabdeg;  // by table job - jobs1: its degree
  std::vector<int> primejob;  // by prime: the job of its tables, -1 for none
  // a job met an error: the others stop, none waits for a transform any more
  std::atomic<bool> failed{false};

  // The job of the first step that writes the transform of S's degree deg
  // modulo prime q.
  int jobof(const t_nttside& S, int deg, int q) const {
    const int e = S.slot[(size_t)(deg - S.lo)] + (&S == A ? 0 : (int)A->blocks.size());
    return e * nprimes + q;
  }
  // Whether the transforms that degree job k reads are written.
  bool inputs(int k) const {
    const int n = lo + k / nprimes, q = k % nprimes;
    const int t = tabjob[(size_t)(n - lo)];
    if (t >= 0 && !ready[(size_t)t].load(std::memory_order_acquire)) return false;
    for (int i = std::max(A->lo, n - B->hi); i <= std::min(A->hi, n - B->lo); ++i) {
      if (!A->has(i) || !B->has(n - i)) continue;
      if (!ready[(size_t)jobof(*A, i, q)].load(std::memory_order_acquire) ||
          !ready[(size_t)jobof(*B, n - i, q)].load(std::memory_order_acquire))
        return false;
    }
    return true;
  }
  // The jobs of the second step are not bound to the pieces that run them:
  // each piece of the second step takes the heaviest job not yet taken whose
  // transforms are written, so that a transform whose worker waits for a
  // processor holds up the jobs that read it, not every one. -1 when a job
  // failed. There are as many such pieces as jobs, and the jobs of the first
  // step were all taken before any of them (the pieces go in their order),
  // each by a worker that is running it: one is found.
  std::unique_ptr<std::atomic<bool>[]> taken;  // by place in order
  std::atomic<int> untaken{0};  // no job before this place is left
  int take() {
    const int jobs = (int)order.size();
    for (int spins = 0;; ++spins) {
      if (failed.load(std::memory_order_relaxed)) return -1;
      int j = untaken.load(std::memory_order_relaxed);
      while (j < jobs && taken[(size_t)j].load(std::memory_order_relaxed)) ++j;
      untaken.store(j, std::memory_order_relaxed);
      for (; j < jobs; ++j) {
        if (taken[(size_t)j].load(std::memory_order_relaxed) || !inputs(order[(size_t)j])) continue;
        bool no = false;
        if (!taken[(size_t)j].compare_exchange_strong(no, true, std::memory_order_acq_rel)) continue;
        // a job of the first step given up is marked written after the
        // failure: seen now
        return failed.load(std::memory_order_relaxed) ? -1 : order[(size_t)j];
      }
      // (a worker that holds a transform may wait for this processor)
      if (spins < 256) spin_pause();
      else std::this_thread::yield();
    }
  }

  // Job k of the second step: result degree n modulo prime q, the pairs
  // summed in the transforms, then, the degree's last prime done, its sums
  // into d's block.
  void degree(int k, uint64_t* acc, std::vector<const uint64_t*>& xs, std::vector<const uint64_t*>& ys, mpz_t x,
              mpz_t t, mpq_t qt) {
    const int n = lo + k / nprimes, q = k % nprimes;
    const int i0 = std::max(A->lo, n - B->hi), i1 = std::min(A->hi, n - B->lo);
    // the block the pairs reach, checked by the caller; one it left to make
    // is made by the degree's last job
    Hcoef& dn = Hterme_at(d, n);
    const int count = counts[(size_t)(n - lo)];
    uint64_t* rr = res.get() + resat[(size_t)(n - lo)];
    // the shortest transform that holds the degree's longest key: the
    // first values of the operands' longer ones
    const int lgn = lgof(n);
    const int64_t Nn = int64_t(1) << lgn;
    xs.clear(), ys.clear();
    if (A == B) {
      // a square: the pairs (i, n - i) and (n - i, i) side by side, so that
      // each group of four products reads four transforms, not eight (the
      // workers share the caches' bandwidth); the sums are the same modulo
      // the prime whatever their grouping
      for (int i = i0; 2 * i <= n && i <= i1; ++i) {
        const int j = n - i;
        if (!A->has(i) || !A->has(j)) continue;
        xs.push_back(of(*A, i, q));
        ys.push_back(of(*A, j, q));
        if (j == i) continue;
        xs.push_back(ys.back());
        ys.push_back(xs[xs.size() - 2]);
      }
    } else {
      for (int i = i0; i <= i1; ++i) {
        const int j = n - i;
        if (!A->has(i) || !B->has(j)) continue;
        xs.push_back(of(*A, i, q));
        ys.push_back(of(*B, j, q));
      }
    }
    std::fill(acc, acc + Nn, 0);
    const hntt::t_prime& P = *primes[(size_t)q];
    hntt::muladd(acc, xs.data(), ys.data(), (int)xs.size(), Nn, P);
    hntt::inverse(acc, lgn, P);
    uint64_t* mine = rr + (int64_t)q * count;
    // the degree's exponents: its table made before it, by a job of the first step
    const t_homogtabexp_base* tab = g_homoginfo.Hgettabexpb(n);
    if (!tab) {
      failed.store(true, std::memory_order_relaxed);
      return;
    }
    if (tab->get_size_storage() == 1) gather(static_cast<const t_homogtabexp8*>(tab), count, acc, mine);
    else gather(static_cast<const t_homogtabexp16*>(tab), count, acc, mine);
    if (primesdone[(size_t)(n - lo)].fetch_add(1, std::memory_order_acq_rel) + 1 != nprimes) return;
    if (dn.kind == 0) {
      Hcoef_free(&dn);
      dn = Hcoef_cree(count, make[(size_t)(n - lo)], eBHTypeCompact_NO);
    }
    uint64_t v[hntt::kPrimes];
    for (int r = 0; r < count; ++r) {
      bool zero = true;
      for (int e = 0; e < nprimes; ++e) zero &= (v[e] = rr[(int64_t)e * count + r]) == 0;
      if (zero) continue;
      crt.value(v, x);
      if (dn.kind == BH_DBL) {
        static_cast<double*>(dn.data)[r] += mpz_get_d(x);
      } else if (dn.kind == BH_INTMP) {
        __mpz_struct* z = static_cast<__mpz_struct*>(dn.data) + r;
        if (den) ratmp_cd::add_exact(z, x, den, t);
        else mpz_add(z, z, x);
      } else {
        __mpq_struct* z = static_cast<__mpq_struct*>(dn.data) + r;
        if (den) ratmp_cd::add_over(z, x, den, qt);
        else mpz_addmul(mpq_numref(z), mpq_denref(z), x);
      }
    }
  }
};

// The ranges of jobs of both steps, the tables and the transforms first
// (jobs k < J1: order1[k]), then the degrees, each piece of them taking a job
// whose table and transforms are written (take): a degree waits only for
// what it reads, not for every one. A block the system refuses fails the statement
// (error 436) and ends the range, the caller's own included, so that it
// still waits for the helpers; the jobs left then skip their work.
struct t_nttjobs {
  t_nttproduct* P;
  const int* order1;
  int J1;
  struct t_temps {
    mpz_t x, t;
    mpq_t q;
    t_temps() { mpz_init(x), mpz_init(t), mpq_init(q); }
    ~t_temps() { mpz_clear(x), mpz_clear(t), mpq_clear(q); }
  };
  void run(t_cctx*, int k0, int k1) const {
    try {
      std::unique_ptr<uint64_t[]> acc;
      std::vector<const uint64_t*> xs, ys;
      t_temps v;
      for (int k = k0; k < k1; ++k) {
        const bool stop = P->failed.load(std::memory_order_relaxed) || t_cctx::haveError();
        if (stop) P->failed.store(true, std::memory_order_relaxed);
        if (k < J1) {
          const int j = order1[k], t = j - P->jobs1, tabs = (int)P->tabdeg.size();
          if (!stop && t < 0) P->transform(j);
          else if (!stop && t < tabs && !g_homoginfo.Hrequest_tab_exp(P->tabdeg[(size_t)t]))
            P->failed.store(true, std::memory_order_relaxed);
          else if (!stop && t >= tabs)
            P->primes[(size_t)(t - tabs)] = hntt::tables(t - tabs, P->lg);
          P->ready[(size_t)j].store(true, std::memory_order_release);
          continue;
        }
        if (stop) continue;
        const int job = P->take();
        if (job < 0) continue;
        if (!acc) acc.reset(new uint64_t[(size_t)P->N]);
        P->degree(job, acc.get(), xs, ys, v.x, v.t, v.q);
      }
    } catch (const std::bad_alloc& e) {
      P->failed.store(true, std::memory_order_relaxed);
      zlk_runnomemory(e);
    }
  }
};

// The bits of the sums' magnitudes, below 2^(bits + log2 of count), bits
// those of the two largest factors, count the most terms of one sum; the
// primes whose product passes twice them.
int ntt_bits(int bits, int64_t count) {
  int lg = 0;
  while ((int64_t(1) << lg) < count) ++lg;
  return bits + lg;
}
int ntt_primes(int bits, int64_t count) { return (ntt_bits(bits, count) + 2) / 61 + 1; }
// The size rule: numbers past a word (two primes or more) take the
// transforms on every count of workers, FLINT's packed product of their long
// slots being slower; sums of a word stay with the double transform of the
// packed product, which beats these on one worker, unless there are workers
// to share a product in three variables or more (m: the variables less one).
bool ntt_rule(int64_t na, int64_t nb, int bits, int workers, int m) {
  if (g_zlk_hmul_ntt != 0) return g_zlk_hmul_ntt > 0;
  const double pairs = (double)na * (double)nb;
  if (pairs < kNttLeastPairs) return false;
  return ntt_primes(bits, std::min(na, nb)) > 1 || (workers > 1 && m >= 2 && pairs >= kNttLeastWordPairs);
}

// d += a*b over lo..hi by the transforms: 1 done, 0 when they do not take
// the product (nothing done), -1 after an error. na, nb: the operands'
// numbers, zeros included; make as Hdense_fmacc's, the blocks made by the
// jobs (their pages come in on the workers, beside the others' work).
int ntt_fmacc(Hterme* d, const Hterme* a, const Hterme* b, int lo, int hi, const t_layout& L, t_keys& K,
              const t_kinds& kinds, int64_t na, int64_t nb, const int* make) {
  if (L.m < 1 || g_zlk_hmul_ntt < 0) return 0;
  t_cctx* ctx = t_cctx::getLocalCctx();
  const int workers = ctx && ctx->couldbeparallel() ? zlk_polytask_workers() : 1;
  if (g_zlk_hmul_ntt == 0 && (double)na * (double)nb < kNttLeastPairs) return 0;
  // the rationals' numerators over one denominator per operand, unless that
  // makes them many times longer, or their bound says the size rule below
  // declines them
  std::unique_ptr<t_Hnumerators> qa, qb;
  mpz_t den, da, db;
  // GMP's zeros take no limb: the values are set once the guard holds them
  mpz_init(den), mpz_init(da), mpz_init(db);
  struct t_clear {
    mpz_t &x, &y, &z;
    ~t_clear() { mpz_clear(x), mpz_clear(y), mpz_clear(z); }
  } clear{den, da, db};
  mpz_set_ui(den, 1), mpz_set_ui(da, 1), mpz_set_ui(db, 1);
  const Hterme *sa = a, *sb = b;
  if (kinds.rational) {
    size_t bits = 0, numbits[2] = {0, 0};
    for (int side = 0; side < 2; ++side) {
      const Hterme* s = side ? b : a;
      for (int k = 0; k < s->getlen(); ++k) {
        const Hcoef& x = s->tab[k];
        if (x.kind == BH_RATMP) {
          const __mpq_struct* v = static_cast<const __mpq_struct*>(x.data);
          ratmp_cd::lcm_into(side ? db : da, v, x.count);
          for (int r = 0; r < x.count; ++r) {
            const size_t nb = mpz_sizeinbase(mpq_numref(v + r), 2);
            bits = std::max(bits, nb + mpz_sizeinbase(mpq_denref(v + r), 2));
            numbits[side] = std::max(numbits[side], nb);
          }
        } else if (x.kind == BH_INTMP) {
          const __mpz_struct* v = static_cast<const __mpz_struct*>(x.data);
          for (int r = 0; r < x.count; ++r) numbits[side] = std::max(numbits[side], mpz_sizeinbase(v + r, 2));
        }
      }
    }
    const size_t limit = 4 * bits + 128;
    if (mpz_sizeinbase(da, 2) > limit || mpz_sizeinbase(db, 2) > limit) return 0;
    const int most = (int)(numbits[0] + mpz_sizeinbase(da, 2) + numbits[1] + mpz_sizeinbase(db, 2));
    if (!ntt_rule(na, nb, most, workers, L.m)) return 0;
    qa = std::make_unique<t_Hnumerators>(a, da);
    if (b != a) qb = std::make_unique<t_Hnumerators>(b, db);
    sa = qa->s;
    sb = qb ? qb->s : qa->s;
    mpz_mul(den, da, qb ? db : da);
  }
  t_nttside A, B;
  A.make(sa, L.alo, L.ahi);
  if (sb != sa) B.make(sb, L.blo, L.bhi);
  const bool square = sb == sa && L.alo == L.blo && L.ahi == L.bhi;
  if (sb == sa && !square) B.make(sb, L.blo, L.bhi);
  const t_nttside& BB = square ? A : B;
  if (A.blocks.empty() || BB.blocks.empty()) return 0;

  // the longest key of the result: its degree's whole in the first exponent
  const int64_t Bm1 = L.Bm / L.B, most = (int64_t)hi * Bm1;
  int lg = 1;
  while ((int64_t(1) << lg) <= most) ++lg;
  if (lg > hntt::kMostLog) return 0;
  const int P = ntt_primes(A.bits + BB.bits, std::min(A.count, BB.count));
  // doubles: integers whose every sum is exact, as the packed product asks
  int64_t nz;
  if (kinds.dbl && (integer_doubles(a, L.alo, L.ahi, &nz) < 0 || integer_doubles(b, L.blo, L.bhi, &nz) < 0 ||
                    ntt_bits(A.bits + BB.bits, std::min(A.count, BB.count)) > 52))
    return 0;
  if (P > hntt::kPrimes || !ntt_rule(A.count, BB.count, A.bits + BB.bits, workers, L.m)) return 0;
  const int64_t N = int64_t(1) << lg;
  const int64_t nblocks = (int64_t)A.blocks.size() + (square ? 0 : (int64_t)B.blocks.size());
  if (nblocks * P * N * 8 > kNttMostBytes) return 0;
  // every table the jobs read, made here: the operands' keys, the result's
  // exponents (its keys read by the jobs from them)
  for (const t_nttside* S : {(const t_nttside*)&A, &BB})
    for (int deg : S->blocks)
      if (!K.get(deg, L) || K.of[(size_t)deg].size() != (size_t)S->block(deg).count) return -1;
  t_nttproduct T(P);
  const int K2 = hi - lo + 1;
  T.counts.assign((size_t)K2, 0);
  T.make.assign((size_t)K2, 0);
  for (int n = lo; n <= hi; ++n) {
    const Hcoef& dn = Hterme_at(d, n);
    const int k = dn.kind ? dn.kind : make ? make[n - lo] : 0;
    if (k == 0 || (dn.kind && dn.count <= 0)) continue;
    const int size = g_homoginfo.size(n);
    if (size < 0) return -1;
    if (dn.kind && size != dn.count) {
      zlk_runerror(473, "Hdense_fmacc");
      return -1;
    }
    T.counts[(size_t)(n - lo)] = size;
    if (!dn.kind) T.make[(size_t)(n - lo)] = k;
  }
  T.d = d, T.A = &A, T.B = &BB, T.lo = lo, T.hi = hi, T.lg = lg, T.nprimes = P, T.N = N, T.Bm1 = Bm1;
  T.m = L.m, T.Bk = L.B;
  T.K = &K;
  T.den = kinds.rational ? den : nullptr;
  T.primes.resize((size_t)P);
  T.fa.reset(new uint64_t[(size_t)((int64_t)A.blocks.size() * P * N)]);
  if (!square) T.fb.reset(new uint64_t[(size_t)((int64_t)B.blocks.size() * P * N)]);
  // The jobs of both steps are taken one at a time, the heaviest first, so
  // that the last to end is a light one whichever worker is held up. The
  // first step's jobs are weighed by their butterflies: the transforms'
  // lengths differ by the degrees their blocks meet.
  const int jobs = (int)(nblocks * P);
  const auto heaviest_first = [](std::vector<uint64_t>& w, std::vector<int>& order, std::vector<uint64_t>& cum) {
    order.resize(w.size());
    for (size_t k = 0; k < w.size(); ++k) order[k] = (int)k;
    std::stable_sort(order.begin(), order.end(), [&w](int x, int y) { return w[(size_t)x] > w[(size_t)y]; });
    cum.assign(w.size() + 1, 0);
    for (size_t k = 0; k < w.size(); ++k) cum[k + 1] = cum[k] + w[(size_t)order[k]];
  };
  std::vector<uint64_t> weight((size_t)jobs), cum;
  std::vector<int> order;
  for (int k = 0; k < jobs; ++k) {
    const int l = T.lgofjob(k);
    weight[(size_t)k] = (uint64_t)(l + 1) << (l - 1);
  }
  heaviest_first(weight, order, cum);
  // the exponent tables' jobs ahead of the transforms, after the primes'
  // below (a row of a table weighs about a butterfly)
  T.jobs1 = jobs;
  T.tabjob.assign((size_t)K2, -1);
  std::vector<uint64_t> cum1(1, 0);
  for (int n = lo; n <= hi; ++n)
    if (T.counts[(size_t)(n - lo)] > 0 && T.pairs(n) && !g_homoginfo.Hgettabexpb(n)) {
      T.tabjob[(size_t)(n - lo)] = jobs + (int)T.tabdeg.size();
      T.tabdeg.push_back(n);
      cum1.push_back(cum1.back() + (uint64_t)T.counts[(size_t)(n - lo)]);
    }
  const int tabs = (int)T.tabdeg.size();
  // the primes' tables kept made here, the others first of all, each weighed
  // as the heaviest transform (a piece of its own, beside the others')
  std::vector<int> order1;
  T.primejob.assign((size_t)P, -1);
  std::vector<uint64_t> cumq(1, 0);
  for (int q = 0; q < P; ++q) {
    if (hntt::tables_kept(q, lg)) {
      T.primes[(size_t)q] = hntt::tables(q, lg);
      continue;
    }
    T.primejob[(size_t)q] = jobs + tabs + q;
    order1.push_back(jobs + tabs + q);
    cumq.push_back(cumq.back() + (jobs ? weight[(size_t)order[0]] : 1));
  }
  const int ids = jobs + tabs + P;  // the first step's jobs by their number
  for (uint64_t& c : cum1) c += cumq.back();
  cum1.insert(cum1.begin(), cumq.begin(), cumq.end() - 1);
  for (int t = 0; t < tabs; ++t) order1.push_back(jobs + t);
  order1.insert(order1.end(), order.begin(), order.end());
  for (int k = 1; k <= jobs; ++k) cum1.push_back(cum1.back() + weight[(size_t)order[(size_t)k - 1]]);
  const int J1 = (int)order1.size();
  // The second step's jobs weighed by their pairs and inverse transforms,
  // and by the numbers their residues give back: one costs about a hundred
  // products of the transforms (the Chinese remainders and the sum of a
  // rational), which weigh most where the degrees have few pairs; every
  // prime's job of a degree is given its share, not knowing which ends last.
  // The blocks the pairs reach are checked here, before any job writes.
  T.resat.assign((size_t)K2, 0);
  weight.assign((size_t)K2 * P, 0);
  int64_t values = 0;
  const bool dbl = A.block(A.blocks[0]).kind == BH_DBL;
  for (int k = 0; k < K2; ++k) {
    const int n = lo + k;
    const uint64_t pairs = T.pairs(n);
    if (!pairs) continue;
    const Hcoef& dn = Hterme_at(d, n);
    const int kind = dn.kind ? dn.kind : T.make[(size_t)k], count = T.counts[(size_t)k];
    if (count <= 0 || (dn.kind && dn.compact != eBHTypeCompact_NO) ||
        (kind != BH_DBL && kind != BH_INTMP && kind != BH_RATMP) || (kind == BH_DBL) != dbl) {
      zlk_runerror(473, "Hdense_fmacc");
      return -1;
    }
    T.resat[(size_t)k] = values;
    values += (int64_t)count * P;
    const int lgn = T.lgof(n);
    const uint64_t numbers = (uint64_t)count * kNttNumberWeight / (uint64_t)P;
    for (int q = 0; q < P; ++q) weight[(size_t)k * P + q] = ((pairs + (uint64_t)lgn) << lgn) + numbers;
  }
  T.res.reset(new uint64_t[(size_t)std::max<int64_t>(values, 1)]);
  T.primesdone.reset(new std::atomic<int>[(size_t)K2]);
  for (int k = 0; k < K2; ++k) T.primesdone[(size_t)k].store(0, std::memory_order_relaxed);
  heaviest_first(weight, T.order, cum);
  // the degrees without pairs weigh nothing: the last jobs, not run
  int J2 = (int)T.order.size();
  while (J2 > 0 && weight[(size_t)T.order[(size_t)J2 - 1]] == 0) --J2;
  // both steps in one run, the second's weights after the first's
  cum1.resize((size_t)J1 + 1 + (size_t)J2);
  for (int k = 1; k <= J2; ++k) cum1[(size_t)(J1 + k)] = cum1[(size_t)J1] + cum[(size_t)k];
  T.ready.reset(new std::atomic<bool>[(size_t)ids]);
  for (int k = 0; k < ids; ++k) T.ready[(size_t)k].store(false, std::memory_order_relaxed);
  T.order.resize((size_t)J2);
  T.taken.reset(new std::atomic<bool>[(size_t)std::max(J2, 1)]);
  for (int k = 0; k < J2; ++k) T.taken[(size_t)k].store(false, std::memory_order_relaxed);
  // (a butterfly or a product of the transforms takes a nanosecond at the least)
  zlk_run_ranges(ctx, t_nttjobs{&T, order1.data(), J1}, J1 + J2, cum1.data(), J1 + J2, 0,
                 (int64_t)cum1[(size_t)(J1 + J2)]);
  if (t_cctx::haveError() || T.failed.load()) return -1;
  ++g_zlk_hmul_ntt_count;
  return 1;
}
}  // namespace

// The bits of the largest numerator of s in degrees l..h over the least
// common multiple of its denominators, as the pairs read them in words; -1
// past a word.
int numerator_bits(const Hterme* s, int l, int h) {
  struct t_den {
    mpz_t v;
    t_den() { mpz_init_set_ui(v, 1); }
    ~t_den() { mpz_clear(v); }
  } den;
  size_t top = 0;
  for (int d = l; d <= h; ++d) {
    const Hcoef& x = s->tab[d - s->degmin];
    if (x.kind == BH_RATMP) {
      const __mpq_struct* v = static_cast<const __mpq_struct*>(x.data);
      ratmp_cd::lcm_into(den.v, v, x.count);
      for (int r = 0; r < x.count; ++r) top = std::max(top, mpz_sizeinbase(mpq_numref(v + r), 2));
    } else if (x.kind == BH_INTMP) {
      const __mpz_struct* v = static_cast<const __mpz_struct*>(x.data);
      for (int r = 0; r < x.count; ++r) top = std::max(top, mpz_sizeinbase(v + r, 2));
    }
  }
  const size_t bits = top + (mpz_cmp_ui(den.v, 1) != 0 ? mpz_sizeinbase(den.v, 2) : 0);
  return bits > 63 ? -1 : (int)bits;
}

// In three variables or more the pairs of dense blocks of exact numbers go
// by the ranks of their monomials, their sums in words (blocks/homog/hmul_ranks.h):
// a pair there costs a fraction of one of the rows the packed product is
// weighed against, whose spans hold the numbers 20 times apart and more.
// The packed product pays past kRanksSpanWork times as many pairs as the
// spans' cells (a dense product in three variables of degrees 20 and 24,
// fractions and integers, took 0.7 of the packed time by the ranks).
constexpr int64_t kRanksSpanWork = 128;
bool ranks_pay(const Hterme* a, const Hterme* b, const t_layout& L, int hi, int64_t na, int64_t nb, int64_t sa,
               int64_t sb) {
  if (L.m < 2 || !g_zlk_hmul_ranks || !t_hranks::takes(L.m + 1, hi)) return false;
  if ((double)na * (double)nb >= (double)kRanksSpanWork * (double)(sa + sb)) return false;
  const int ba = numerator_bits(a, L.alo, L.ahi), bb = a == b ? ba : numerator_bits(b, L.blo, L.bhi);
  return intmp_acc::fits64(ba, bb, std::min(na, nb));
}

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
  return zlk_kron_pays(na, nb) && zlk_kron_spans_pay(na, sa, nb, sb) && !ranks_pay(a, b, L, hi, na, nb, sa, sb);
}

int Hdense_fmacc(Hterme* d, const Hterme* a, const Hterme* b, int lo, int hi, const int* make) {
  t_layout L;
  if (!L.make(a, b, lo, hi)) return 0;
  t_kinds kinds;
  const int64_t na = numbercount(a, L.alo, L.ahi, &kinds), nb = numbercount(b, L.blo, L.bhi, &kinds);
  if (na < 0 || nb < 0 || kinds.mixed()) return 0;
  const bool rational = kinds.rational, square = a == b;
  t_keys K;
  const int64_t base = (int64_t)(L.alo + L.blo) * L.Bm;
  const int64_t from = std::max<int64_t>(0, (int64_t)lo * L.Bm - base), to = (int64_t)(hi + 1) * L.Bm - 1 - base;
  // over the workers, by the transforms, where they take the product
  if (const int r = ntt_fmacc(d, a, b, lo, hi, L, K, kinds, na, nb, make)) {
    if (r > 0) ++g_zlk_hmul_dense_count;
    return r;
  }
  // the blocks to make, here for the packed product
  for (int n = lo; make && n <= hi; ++n) {
    Hcoef& dn = Hterme_at(d, n);
    if (dn.kind || !make[n - lo]) continue;
    const int size = g_homoginfo.size(n);
    if (size < 0) return -1;
    Hcoef_free(&dn);
    dn = Hcoef_cree(size, make[n - lo], eBHTypeCompact_NO);
  }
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
