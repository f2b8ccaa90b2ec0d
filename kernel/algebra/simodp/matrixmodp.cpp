// Determinants and Gauss-Jordan elimination modulo a prime, at the three
// residue widths.
#include "algebra/simodp/matrixmodp.h"

namespace simodp {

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
