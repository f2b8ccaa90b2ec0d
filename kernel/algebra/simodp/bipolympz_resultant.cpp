// The integer resultant of two bivariate polynomials by primes and points,
// and the modular resultant by evaluation and Newton interpolation that it
// and the multivariate resultant of the series layer run per prime.
#include "algebra/simodp/bipolympz_resultant.h"
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <vector>
#include "algebra/simodp/primeprod.h"
#include "numbers/mp/mp.h"

namespace simodp {

namespace {

typedef t_modscalar1<unsigned int> t_mod;
typedef t_upolymodp<unsigned int> t_poly;

// null when the block cannot be had
unsigned int* residues(size_t n) { return static_cast<unsigned int*>(zlk_trycalloc(n, sizeof(unsigned int))); }

struct t_bipolymodp_work {
  int n, da, db, m;
  unsigned int* points = nullptr;
  unsigned int* values = nullptr;
  unsigned int* powers = nullptr;
  unsigned int* basis = nullptr;
  t_poly a, b;

  ~t_bipolymodp_work() {
    free(points);
    free(values);
    free(powers);
    free(basis);
  }
};

// r(x) = the sum of the terms src[i] y^ye[i] x^xe[i] at the point whose
// powers are given; false for a non-zero term beyond the degree of r or past
// the powers. Zero residues are skipped.
bool substitute(t_poly& r, const t_poly& src, const int* xe, const int* ye, const unsigned int* powers, int m) {
  const t_mod mod = src.getmodp();
  r.setmodp(mod);
  const int d = r.getdegree();
  for (int i = 0; i <= d; ++i) r.set(i, 0);
  for (int i = 0; i <= src.getdegree(); ++i) {
    const unsigned int c = src.get(i);
    if (c == 0) continue;
    if (xe[i] < 0 || xe[i] > d || ye[i] < 0 || ye[i] > m) return false;
    r.set(xe[i], modadd(r.get(xe[i]), modmul(c, powers[ye[i]], mod), mod));
  }
  return true;
}

// The evaluation at every point, the powers of a point by power(dst, point).
template <class Powers>
int evaluate_interpolate(unsigned int* out, int n, const t_poly& a, const int* xa, const int* ya, const t_poly& b,
                         const int* xb, const int* yb, int m, void* work, Powers power) {
  t_bipolymodp_work* w = static_cast<t_bipolymodp_work*>(work);
  if (!w || n < 1 || n > w->n || m < 0 || m > w->m) return 0;
  const t_mod mod = a.getmodp();
  const unsigned long long p = mod.getN();
  if ((unsigned long long)n + 2 >= p) return 0;
  const int da = w->da, db = w->db;
  w->a.setdegree(da);
  w->b.setdegree(db);
  unsigned long long spare = (unsigned long long)n + 2;
  for (int k = 0; k < n; ++k) {
    w->points[k] = (unsigned int)(k + 2);
    for (;;) {
      power(w->powers, w->points[k], m);
      if (!substitute(w->a, a, xa, ya, w->powers, m) || !substitute(w->b, b, xb, yb, w->powers, m)) return 0;
      if (w->a.get(da) != 0 && w->b.get(db) != 0) break;
      // a leading coefficient in x vanishes at this point
      if (spare >= p) return 0;
      w->points[k] = (unsigned int)spare++;
    }
    w->values[k] = w->a.resultant(w->b);
  }
  bipolymodp_resultant_computecoef(out, n, w->basis, w->values, w->points, mod);
  return 1;
}

}  // namespace

void* bipolymodp_resultant_allocate(int n, int da, int db, int m) {
  if (n < 1 || da < 0 || db < 0 || m < 0) return nullptr;
  t_bipolymodp_work* w = zlk_new<t_bipolymodp_work>();
  w->n = n;
  w->da = da;
  w->db = db;
  w->m = m;
  w->points = residues((size_t)n);
  w->values = residues((size_t)n);
  w->powers = residues((size_t)m + 1);
  w->basis = residues((size_t)n + 1);
  if (!w->points || !w->values || !w->powers || !w->basis) {
    delete w;
    return nullptr;
  }
  try {
    w->a.init(da);
    w->b.init(db);
  } catch (...) {
    delete w;  // memory refused (error 436)
    throw;
  }
  return w;
}

void* bipolymodp_resultant_duplicate(const void* work) {
  const t_bipolymodp_work* w = static_cast<const t_bipolymodp_work*>(work);
  return w ? bipolymodp_resultant_allocate(w->n, w->da, w->db, w->m) : nullptr;
}

void bipolymodp_resultant_free(void* work) { delete static_cast<t_bipolymodp_work*>(work); }

int bipolymodp_resultant(unsigned int* out, int n, const t_poly& a, const int* xa, const int* ya, int,
                         const t_poly& b, const int* xb, const int* yb, int, int m, void* work) {
  const t_mod mod = a.getmodp();
  return evaluate_interpolate(out, n, a, xa, ya, b, xb, yb, m, work,
                              [&](unsigned int* dst, unsigned int point, int k) { precompute_modpow(dst, point, k, mod); });
}

int bipolymodp_resultant(unsigned int* out, int n, const t_poly& a, const int* xa, const int* ya, const t_poly& b,
                         const int* xb, const int* yb, int m, void* work,
                         const t_precomputepoint<unsigned int, t_mod>& table) {
  const t_mod mod = a.getmodp();
  return evaluate_interpolate(out, n, a, xa, ya, b, xb, yb, m, work,
                              [&](unsigned int* dst, unsigned int point, int k) { table.getpow(dst, point, k, mod); });
}

template <class T>
void bipolymodp_resultant_computecoef(T* out, int n, T* basis, const T* values, const T* points,
                                      t_modscalar1<T> mod) {
  for (int t = 0; t <= n; ++t) out[t] = 0;
  basis[0] = mod.one();
  int i = 0, j = 0, a = 0;
  for (int k = 0; k < n; ++k) {
    const T xk = mod.from_ext(points[k]);
    T c = modsub(values[k], upoly_eval(out, a, xk, mod), mod);
    // the interpolant already fits: the point joins the basis later
    if (c == 0) continue;
    for (; i < k; ++i, ++j) {
      // basis = basis (x - x_i)
      const T xi = mod.from_ext(points[i]);
      basis[j + 1] = basis[j];
      for (int t = j; t >= 1; --t) basis[t] = modsub(basis[t - 1], modmul(xi, basis[t], mod), mod);
      basis[0] = modnegate(modmul(xi, basis[0], mod), mod);
    }
    const T bv = upoly_eval(basis, j, xk, mod);
    c = modmul(c, mod.from_ext(modinv(mod.to_ext(bv), mod)), mod);
    for (int t = 0; t <= j; ++t) out[t] = modadd(out[t], modmul(c, basis[t], mod), mod);
    a = std::max(a, j);
  }
}
template void bipolymodp_resultant_computecoef(unsigned int*, int, unsigned int*, const unsigned int*,
                                               const unsigned int*, t_modscalar1<unsigned int>);

void bipolympz_degmax(const int* x, const int* y, int n, int& dx, int& dy) {
  dx = dy = 0;
  for (int i = 0; i < n; ++i) {
    dx = std::max(dx, x[i]);
    dy = std::max(dy, y[i]);
  }
}

int bipolympz_resultant(__mpz_struct*& out, int& deg, const __mpz_struct* ca, const int* xa, const int* ya, int na,
                        const __mpz_struct* cb, const int* xb, const int* yb, int nb, const t_bipolympz_loop& loop) {
  return bipolympz_resultant_cpu(out, deg, ca, xa, ya, na, cb, xb, yb, nb, loop);
}

namespace {

// the degrees over the terms with a non-zero coefficient; false for none
bool degrees(const __mpz_struct* c, const int* x, const int* y, int n, int& dx, int& dy) {
  dx = dy = 0;
  bool any = false;
  for (int i = 0; i < n; ++i) {
    if (mpz_sgn(c + i) == 0) continue;
    any = true;
    dx = std::max(dx, x[i]);
    dy = std::max(dy, y[i]);
  }
  return any;
}

// Whether the whole coefficient of x^d vanishes modulo the prime: the
// degree in x would drop and every point would be unlucky.
bool leading_vanishes(const t_poly& r, const int* x, int d) {
  for (int i = 0; i <= r.getdegree(); ++i)
    if (x[i] == d && r.get(i) != 0) return false;
  return true;
}

__mpz_struct* new_integers(int n) {
  __mpz_struct* r = static_cast<__mpz_struct*>(zlk_trycalloc((size_t)n, sizeof(__mpz_struct)));
  if (r)
    for (int i = 0; i < n; ++i) mpz_init(r + i);
  return r;
}

}  // namespace

int bipolympz_resultant_cpu(__mpz_struct*& out, int& deg, const __mpz_struct* ca, const int* xa, const int* ya,
                            int na, const __mpz_struct* cb, const int* xb, const int* yb, int nb,
                            const t_bipolympz_loop& loop) {
  out = nullptr;
  deg = -1;
  int dxa, dya, dxb, dyb;
  const bool anya = degrees(ca, xa, ya, na, dxa, dya), anyb = degrees(cb, xb, yb, nb, dxb, dyb);
  if (!anya || !anyb) {
    // a zero operand: the resultant 0
    out = new_integers(1);
    if (!out) return 0;
    deg = 0;
    return 1;
  }
  // the degree of the resultant in y, and its points
  const long long dl = (long long)dxa * dyb + (long long)dya * dxb;
  if (dl >= (1LL << 30)) return 0;
  const int d = (int)dl, n = d + 1, m = std::max(dya, dyb);
  // the primes and the table of residues, released at every end, memory
  // refused on the way too (error 436)
  struct t_held {
    unsigned int* primes = nullptr;
    unsigned int* table = nullptr;
    ~t_held() {
      free(table);
      delete[] primes;
    }
  } held;
  unsigned int*& primes = held.primes;
  int np = -1;
  {
    t_ztmp na_, nb_, bound;
    resultant_xnorm(na_.v, ca, xa, na);
    resultant_xnorm(nb_.v, cb, xb, nb);
    if (resultant_bound(bound.v, dxa, dxb, na_.v, nb_.v)) np = simodp_getprimes_prod(primes, bound.v);
  }
  if (np < 0) return 0;
  if (np == 0) {
    // a bound of 1 or less: the resultant is 0
    out = new_integers(1);
    if (!out) return 0;
    deg = 0;
    return 1;
  }
  // residues: row j holds coefficient j modulo every prime
  held.table = residues((size_t)n * (size_t)np);
  unsigned int* table = held.table;
  std::atomic<bool> failed(!table);
  // an unlucky prime takes the next one of the table not yet taken
  std::atomic<int> next(np);
  const auto prime = [&](int k) {
    if (failed.load()) return;
    // the prime's own blocks, released however it ends
    struct t_work {
      unsigned int* res = nullptr;
      void* work = nullptr;
      ~t_work() {
        bipolymodp_resultant_free(work);
        free(res);
      }
    } w;
    w.res = residues((size_t)n + 1);
    w.work = bipolymodp_resultant_allocate(n, dxa, dxb, m);
    unsigned int* res = w.res;
    void* work = w.work;
    t_poly pa(na - 1), pb(nb - 1);
    bool ok = res && work;
    while (ok) {
      upolympz_convert_modp(pa, ca, 0, na - 1, primes[k]);
      upolympz_convert_modp(pb, cb, 0, nb - 1, primes[k]);
      if (!leading_vanishes(pa, xa, dxa) && !leading_vanishes(pb, xb, dxb)) break;
      simodp_getprimes_ith(primes[k], next.fetch_add(1));
      ok = primes[k] != 0;
    }
    ok = ok && bipolymodp_resultant(res, n, pa, xa, ya, dxa, pb, xb, yb, dxb, m, work);
    if (ok) {
      const t_mod mod = pa.getmodp();
      for (int j = 0; j < n; ++j) table[(size_t)j * np + k] = mod.to_ext(res[j]);
    } else {
      failed.store(true);
    }
  };
  if (!failed.load()) {
    if (loop) loop(np, prime);
    else
      for (int k = 0; k < np && !failed.load(); ++k) prime(k);
  }
  if (!failed.load()) out = new_integers(n);
  if (!out) return 0;
  try {
    for (int j = 0; j < n; ++j) simodp_primes_cra_signed(out + j, np, primes, table + (size_t)j * np);
  } catch (...) {
    // memory refused (error 436): no resultant
    for (int j = 0; j < n; ++j) mpz_clear(out + j);
    free(out);
    out = nullptr;
    throw;
  }
  int top = n - 1;
  while (top > 0 && mpz_sgn(out + top) == 0) --top;
  for (int j = top + 1; j < n; ++j) mpz_clear(out + j);
  deg = top;
  return 1;
}

}  // namespace simodp
