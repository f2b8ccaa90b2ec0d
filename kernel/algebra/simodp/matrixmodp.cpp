// Determinants and Gauss-Jordan elimination modulo a prime, at the three
// residue widths.
#include "algebra/simodp/matrixmodp.h"
#include "runtime/system/system.h"

namespace simodp {

namespace {

// rj[k] := rj[k] - w ri[k] mod p for lo <= k < hi, by Shoup's product with
// ws = floor(w 2^32 / p): w ri[k] - q p then lies in [0, 2p), and p < 2^31
// lets the two corrections be unsigned minima, so the loop vectorises. Any
// form of the residues works: w is an ordinary residue, so internal forms
// stay internal.
// The loop is compiled for the AVX2 units and for any processor, and the one
// run is chosen by what the processor has, as the loader found it: a resolver
// at load would ask the processor itself at every start.
[[gnu::always_inline]] inline void row_submul_loop(unsigned* __restrict rj, const unsigned* __restrict ri, int lo,
                                                   int hi, unsigned w, unsigned ws, unsigned p) {
  for (int k = lo; k < hi; ++k) {
    const unsigned a = ri[k];
    const unsigned q = (unsigned)(((unsigned long long)ws * a) >> 32);
    unsigned r = w * a - q * p;
    r = r < r - p ? r : r - p;
    const unsigned x = rj[k] - r, y = x + p;
    rj[k] = x < y ? x : y;
  }
}
#if defined(__x86_64__)
[[gnu::target("avx2")]] void row_submul_avx2(unsigned* __restrict rj, const unsigned* __restrict ri, int lo, int hi,
                                             unsigned w, unsigned ws, unsigned p) {
  row_submul_loop(rj, ri, lo, hi, w, ws, p);
}
#endif
void row_submul(unsigned* __restrict rj, const unsigned* __restrict ri, int lo, int hi, unsigned w, unsigned ws,
                unsigned p) {
#if defined(__x86_64__)
  if (zlk_cpu_has(t_zlk_cpufeature::avx2)) return row_submul_avx2(rj, ri, lo, hi, w, ws, p);
#endif
  row_submul_loop(rj, ri, lo, hi, w, ws, p);
}

// floor(w 2^32 / p) for w < p < 2^31, from a double estimate off by at most
// one, without a 64-bit division.
inline unsigned shoup_factor(unsigned w, unsigned p, double scale) {
  long long q = (long long)((double)w * scale);
  long long rest = (long long)(((unsigned long long)w << 32) - (unsigned long long)q * p);
  while (rest < 0) --q, rest += p;
  while (rest >= (long long)p) ++q, rest -= p;
  return (unsigned)q;
}

// The elimination below the pivot row i for 32-bit residues below 2^31.
template <class T>
void eliminate_shoup(t_matrixmodpscalar<T>& a, int i, int n, T inv, const t_modscalar1<T>& m) {
  const T* ri = a.get(i);
  const double scale = 4294967296.0 / (double)m.N;
  for (int j = i + 1; j < n; ++j) {
    T* rj = a.get(j);
    if (rj[i] == 0) continue;
    const unsigned w = m.to_ext(modmul(inv, rj[i], m));
    row_submul(rj, ri, i + 1, n, w, shoup_factor(w, m.N, scale), m.N);
  }
}

}  // namespace

template <class T>
T t_matrixmodpscalar<T>::det() {
  const int n = this->m_rows;
  const t_mod m = m_mod;
  T acc = m.one();
  bool negative = false;
  for (int i = 0; i < n; ++i) {
    T d = (*this)(i, i);
    if (d == 0) {
      int j = i + 1;
      while (j < n && (*this)(j, i) == 0) ++j;
      if (j == n) return t_mod::zero();
      swap_lines(i, j);
      d = (*this)(i, i);
      negative = !negative;
    }
    const T inv = m.from_ext(modinv(m.to_ext(d), m));
    if constexpr (sizeof(T) == 4) {
      if (m.N < 0x80000000u) {
        eliminate_shoup(*this, i, n, inv, m);
        acc = modmul(acc, d, m);
        continue;
      }
    }
    const T* ri = get(i);
    for (int j = i + 1; j < n; ++j) {
      T* rj = get(j);
      if (rj[i] == 0) continue;
      const T h = modmul(inv, rj[i], m);
      for (int k = i + 1; k < n; ++k) rj[k] = modsub(rj[k], modmul(h, ri[k], m), m);
    }
    acc = modmul(acc, d, m);
  }
  return negative ? modnegate(acc, m) : acc;
}

template <class T>
bool gaussj(t_matrixmodpscalar<T>& a, t_matrixmodpscalar<T>& b, int& step) {
  const int r = a.getdim1(), c = a.getdim2(), mb = b.getdim2();
  const int s = r < c ? r : c;
  const t_modscalar1<T> m = *a.getmodp();
  step = 0;
  if (s == 0) return true;
  char* mark = zlk_new_array<char>((size_t)c);
  memset(mark, 0, (size_t)c);
  for (int j = 0; j < s; ++j) {
    step = j;
    int q = -1;
    if (!mark[j] && a(j, j) != 0) {
      q = j;
    } else {
      int pk = -1, pl = -1;
      for (int k = 0; k < r && pk < 0; ++k) {
        if (k < s && mark[k]) continue;
        for (int l = 0; l < s; ++l)
          if (!mark[l] && a(k, l) != 0) {
            pk = k;
            pl = l;
            break;
          }
      }
      if (pk < 0) {
        delete[] mark;
        return false;
      }
      q = pl;
      if (pk != pl) {
        for (int l = 0; l < c; ++l) std::swap(a(pk, l), a(pl, l));
        for (int l = 0; l < mb; ++l) std::swap(b(pk, l), b(pl, l));
      }
    }
    mark[q] = 1;
    T* aq = a.get(q);
    T* bq = b.get(q);
    const T inv = m.from_ext(modinv(m.to_ext(aq[q]), m));
    aq[q] = m.one();
    for (int l = 0; l < c; ++l) aq[l] = modmul(aq[l], inv, m);
    for (int l = 0; l < mb; ++l) bq[l] = modmul(bq[l], inv, m);
    for (int t = 0; t < r; ++t) {
      if (t == q) continue;
      T* at = a.get(t);
      T* bt = b.get(t);
      const T f = at[q];
      at[q] = 0;
      if (f == 0) continue;
      for (int l = 0; l < c; ++l) at[l] = modsub(at[l], modmul(aq[l], f, m), m);
      for (int l = 0; l < mb; ++l) bt[l] = modsub(bt[l], modmul(bq[l], f, m), m);
    }
  }
  delete[] mark;
  return true;
}

template class t_matrixmodpscalar<unsigned char>;
template class t_matrixmodpscalar<unsigned short>;
template class t_matrixmodpscalar<unsigned int>;
template bool gaussj(t_matrixmodpscalar<unsigned char>&, t_matrixmodpscalar<unsigned char>&, int&);
template bool gaussj(t_matrixmodpscalar<unsigned short>&, t_matrixmodpscalar<unsigned short>&, int&);
template bool gaussj(t_matrixmodpscalar<unsigned int>&, t_matrixmodpscalar<unsigned int>&, int&);

}  // namespace simodp
