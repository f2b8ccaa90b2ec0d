// Determinants by expansion in minors. Every product is untruncated; matrix
// entries are always kept, intermediate minors consumed. Signs cost one
// negation per level: odd positions are summed first and negated once.
#include "algebra/det/detminor.h"
#include <gmp.h>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include "algebra/det/det.h"
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "numeric/matrices/matrices.h"
#include "parallel/zlk_parallel.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "runtime/containers/containers.h"

t_detminor_counts& detminor_counts() {
  static t_detminor_counts counts;
  return counts;
}

namespace {

void count(std::atomic<uint64_t>& c) { c.fetch_add(1, std::memory_order_relaxed); }

// a * b, the whole product on this thread; both kept.
coef mul(t_cctx* cctx, coef* a, coef* b) { return zlk_mulcoef(cctx, *a, 1, *b, 1, t_mulhow{true, false, 0}); }
// x * (-1), x consumed.
coef negate(t_cctx* cctx, coef x) { return zlk_mulcoef(cctx, x, 0, *cctx->getneg1(), 1, t_mulhow{true, false, 0}); }
// dest += a * b; a is consumed unless keep_a, b is kept.
void fma(t_cctx* cctx, coef& dest, coef* a, int keep_a, coef* b, int par = 0) {
  zlk_fmacoef_par(cctx, &dest, *a, keep_a, *b, 1, par);
}

// a00 a11 - a10 a01, formed as (a10 a01) (-1) + a00 a11.
coef det2(t_cctx* cctx, coef* a00, coef* a01, coef* a10, coef* a11) {
  coef t = negate(cctx, mul(cctx, a10, a01));
  fma(cctx, t, a00, 1, a11);
  return t;
}

// Expansion along row 0 with the 2 x 2 minors of rows 1 and 2.
coef det3(t_cctx* cctx, coef* const* a) {
  coef r = det2(cctx, a[5], a[3], a[8], a[6]);
  r = zlk_mulcoef(cctx, r, 0, *a[1], 1, t_mulhow{true, false, 0});
  coef m = det2(cctx, a[4], a[5], a[7], a[8]);
  fma(cctx, r, &m, 0, a[0]);
  m = det2(cctx, a[3], a[4], a[6], a[7]);
  fma(cctx, r, &m, 0, a[2]);
  return r;
}

// dest += (q1 q2 - q4 q3 + q5 q6) q7.
void prod_an(t_cctx* cctx, coef& dest, coef* q1, coef* q2, coef* q3, coef* q4, coef* q5, coef* q6, coef* q7) {
  coef b = det2(cctx, q1, q3, q4, q2);
  fma(cctx, b, q5, 1, q6);
  fma(cctx, dest, &b, 0, q7);
}

// Expansion along row 3; its four 3 x 3 minors share the six 2 x 2 minors of
// rows 0 and 1.
coef det4(t_cctx* cctx, coef* const* a) {
  count(detminor_counts().fixed4);
  auto e = [&](int i, int j) { return a[4 * i + j]; };
  auto m2 = [&](int j, int k) { return det2(cctx, e(0, j), e(0, k), e(1, j), e(1, k)); };
  coef m01 = m2(0, 1), m02 = m2(0, 2), m03 = m2(0, 3), m12 = m2(1, 2), m13 = m2(1, 3), m23 = m2(2, 3);
  coef r = coef_zero();
  // the minor on columns p < q < r, times an entry of row 3
  prod_an(cctx, r, &m01, e(2, 3), &m03, e(2, 1), &m13, e(2, 0), e(3, 2));
  prod_an(cctx, r, &m12, e(2, 3), &m13, e(2, 2), &m23, e(2, 1), e(3, 0));
  annulcoef(&m13);
  r = negate(cctx, r);
  prod_an(cctx, r, &m01, e(2, 2), &m02, e(2, 1), &m12, e(2, 0), e(3, 3));
  annulcoef(&m01), annulcoef(&m12);
  prod_an(cctx, r, &m02, e(2, 3), &m03, e(2, 2), &m23, e(2, 0), e(3, 1));
  annulcoef(&m02), annulcoef(&m03), annulcoef(&m23);
  return r;
}

// The fixed formula of order s (1 to 4) on the entries named by the lists.
coef fixed(t_cctx* cctx, t_basicmatrix<coef*> const& m, int s, int const* rows, int const* cols) {
  coef* a[16];
  for (int i = 0; i < s; ++i)
    for (int j = 0; j < s; ++j) a[s * i + j] = m(rows[i], cols[j]);
  switch (s) {
    case 1: return copycoef(*a[0]);
    case 2: return det2(cctx, a[0], a[1], a[2], a[3]);
    case 3: return det3(cctx, a);
    default: return det4(cctx, a);
  }
}

// The lists of a matrix of order n stack one level per n ints.
struct t_lists {
  explicit t_lists(int n) : rows((size_t)n * (n + 2)), cols((size_t)n * (n + 2)) {}
  std::vector<int> rows, cols;
};

// The minor of size s - 1 left when row position a and column position 0 are
// struck from the s x s minor named by rows and cols; the shorter lists go n
// ints further on.
coef seq_an(t_cctx* cctx, t_basicmatrix<coef*> const& m, int s, int a, int* rows, int* cols);

// Writes the lists of the minor one level further on.
void strike(int n, int s, int a, int const* rows, int const* cols) {
  int* nr = const_cast<int*>(rows) + n;
  int* nc = const_cast<int*>(cols) + n;
  for (int i = 0, k = 0; i < s; ++i)
    if (i != a) nr[k++] = rows[i];
  for (int j = 1; j < s; ++j) nc[j - 1] = cols[j];
}

// The s x s minor named by the lists, by expansion along its first column;
// zero entries skip their minors.
coef firstcolumn(t_cctx* cctx, t_basicmatrix<coef*> const& m, int s, int* rows, int* cols) {
  count(detminor_counts().firstcolumn);
  coef sum = coef_zero();
  for (int parity : {1, 0}) {
    for (int p = parity; p < s; p += 2) {
      coef* e = m(rows[p], cols[0]);
      if (zlk_iszero(*e)) continue;
      coef minor = seq_an(cctx, m, s, p, rows, cols);
      fma(cctx, sum, &minor, 0, e);
    }
    if (parity == 1) sum = negate(cctx, sum);
  }
  return sum;
}

coef seq_an(t_cctx* cctx, t_basicmatrix<coef*> const& m, int s, int a, int* rows, int* cols) {
  const int n = (int)m.getdim1();
  strike(n, s, a, rows, cols);
  if (s - 1 >= 5) return firstcolumn(cctx, m, s - 1, rows + n, cols + n);
  return fixed(cctx, m, s - 1, rows + n, cols + n);
}

// The 2 x 2 minor of rows k < l on columns 0 and 1 with the sign of its
// Laplace term, (-1)^(k + l + 1), folded in by the order of the columns.
coef signed2(t_cctx* cctx, t_basicmatrix<coef*> const& m, int k, int l) {
  const int c0 = (k + l) % 2 ? 0 : 1, c1 = 1 - c0;
  return det2(cctx, m(k, c0), m(k, c1), m(l, c0), m(l, c1));
}

// Rows without k and the columns 1 ... n-1 at level 1 of the lists.
void pairlists(int n, int k, t_lists& L) {
  for (int i = 0, j = 0; i < n; ++i)
    if (i != k) L.rows[n + j++] = i;
  for (int j = 1; j < n; ++j) L.cols[n + j - 1] = j;
}

coef par_an(t_cctx* cctx, t_basicmatrix<coef*> const& m, int s, int a, int const* rows, int const* cols, int depth);

// The minor at position i of the lists, on lists of its own.
class t_matrix_detminor_par : public t_parallelloop<t_matrix_detminor_par, int> {
 public:
  t_matrix_detminor_par(t_cctx& parent, t_basicmatrix<coef*> const& m, int s, int const* rows, int const* cols,
                        coef* minors, int depth)
      : t_parallelloop(parent), m_m(&m), m_s(s), m_rows(rows), m_cols(cols), m_minors(minors), m_depth(depth) {}
  void runcctx(int i, t_cctx& cctx) {
    if (zlk_iszero(*(*m_m)(m_rows[i], m_cols[0]))) return;  // contributes nothing
    const int n = (int)m_m->getdim1();
    t_lists L(n);
    std::copy(m_rows, m_rows + m_s, L.rows.data());
    std::copy(m_cols, m_cols + m_s, L.cols.data());
    m_minors[i] = m_depth < 1 || m_s < 6 ? seq_an(&cctx, *m_m, m_s, i, L.rows.data(), L.cols.data())
                                         : par_an(&cctx, *m_m, m_s, i, L.rows.data(), L.cols.data(), m_depth - 1);
  }

 private:
  t_basicmatrix<coef*> const* m_m;
  int m_s;
  int const* m_rows;
  int const* m_cols;
  coef* m_minors;
  int m_depth;
};

coef par_an(t_cctx* cctx, t_basicmatrix<coef*> const& m, int s, int a, int const* rows, int const* cols, int depth) {
  const int n = (int)m.getdim1(), size = s - 1;
  strike(n, s, a, rows, cols);
  int const* nr = rows + n;
  int const* nc = cols + n;
  if (size < 5) return fixed(cctx, m, size, nr, nc);
  std::vector<coef> minors((size_t)size, coef_zero());
  parallel_loop_for1_largegrain(*cctx, 0, size - 1, t_matrix_detminor_par(*cctx, m, size, nr, nc, minors.data(), depth));
  coef sum = coef_zero();
  for (int parity : {1, 0}) {
    for (int p = parity; p < size; p += 2)
      if (!zlk_iszero(minors[p])) fma(cctx, sum, &minors[p], 0, m(nr[p], nc[0]));
    if (parity == 1) sum = negate(cctx, sum);
  }
  return sum;
}

// The complementary minor of the row pair (i / n, i mod n), k < l.
class t_matrix_detminor_par2 : public t_parallelloop<t_matrix_detminor_par2, int> {
 public:
  t_matrix_detminor_par2(t_cctx& parent, t_basicmatrix<coef*> const& m, t_basicmatrix<coef>& minors, int depth)
      : t_parallelloop(parent), m_m(&m), m_minors(&minors), m_depth(depth) {}
  void runcctx(int i, t_cctx& cctx) {
    const int n = (int)m_m->getdim1(), k = i / n, l = i % n;
    if (k >= l) return;
    t_lists L(n);
    pairlists(n, k, L);
    int* r = L.rows.data() + n;
    int* c = L.cols.data() + n;
    (*m_minors)(k, l - 1) = m_depth < 1 || n < 5 ? seq_an(&cctx, *m_m, n - 1, l - 1, r, c)
                                                 : par_an(&cctx, *m_m, n - 1, l - 1, r, c, m_depth - 1);
  }

 private:
  t_basicmatrix<coef*> const* m_m;
  t_basicmatrix<coef>* m_minors;
  int m_depth;
};

// The byte count of the two minor arrays of order n, exactly.
std::string grissbytes(int n) {
  mpz_t b;
  mpz_init(b);
  mpz_bin_uiui(b, (unsigned long)n, (unsigned long)(n / 2));
  mpz_add_ui(b, b, 1);
  mpz_mul_ui(b, b, 2 * sizeof(coef));
  std::string s(mpz_sizeinbase(b, 10) + 2, '\0');
  mpz_get_str(s.data(), 10, b);
  s.resize(std::strlen(s.c_str()));
  mpz_clear(b);
  return s;
}

void refuse(int n) { zlk_runerror(724, n, grissbytes(n).c_str()); }

// Releases cells first ... last of an array of minors.
class t_detminor_griss_clear_par : public t_parallelloop2<t_detminor_griss_clear_par> {
 public:
  t_detminor_griss_clear_par(t_cctx& parent, coef* cells) : t_parallelloop2(parent), m_cells(cells) {}
  void run_loop_init(t_cctx&) {}
  bool run_loop(int i, t_cctx&) {
    annulcoef(&m_cells[i]);
    return true;
  }
  void run_loop_end(t_cctx&) {}

 private:
  coef* m_cells;
};

// Fills cells of the minors of size s; each copy has its own column set.
class t_detminor_griss_par : public t_parallelloop2<t_detminor_griss_par> {
 public:
  t_detminor_griss_par(t_cctx& parent, t_detminor_griss const* scheme, t_basicmatrix<coef*> const& m,
                       t_basicmatrix<coef> const& neg, coef* dest, coef const* prev, uint32_t r, int s,
                       t_basicmatrix<int> const& p)
      : t_parallelloop2(parent), m_scheme(scheme), m_m(&m), m_neg(&neg), m_dest(dest), m_prev(prev), m_r(r),
        m_s(s), m_p(&p), m_set(nullptr) {}
  void run_loop_init(t_cctx&) { m_set = new bool[m_m->getdim1()]; }
  bool run_loop(int i, t_cctx& cctx) {
    m_scheme->run_line1(&cctx, *m_m, *m_neg, m_dest, m_prev, m_r, m_s, i, m_set, *m_p, 1);
    return true;
  }
  void run_loop_end(t_cctx&) {
    delete[] m_set;
    m_set = nullptr;
  }

 private:
  t_detminor_griss const* m_scheme;
  t_basicmatrix<coef*> const* m_m;
  t_basicmatrix<coef> const* m_neg;
  coef* m_dest;
  coef const* m_prev;
  uint32_t m_r;
  int m_s;
  t_basicmatrix<int> const* m_p;
  bool* m_set;
};

}  // namespace

int triangle_pascal(int n, t_basicmatrix<int>& p) {
  for (int i = 0; i <= n; ++i) {
    p(i, 0) = 1;
    for (int j = 1; j < i; ++j) p(i, j) = p(i - 1, j - 1) + p(i - 1, j);
    p(i, i) = 1;
    if (i >= 1) p(i - 1, i) = 0;
  }
  return p(n, n / 2);
}

int t_detminor_griss::phi_1(bool const* v, int n, t_basicmatrix<int> const& p) const {
  int rank = 0;
  for (int c = 0, t = 0; c < n; ++c)
    if (v[c]) rank += p(c, ++t);
  return rank;
}

void t_detminor_griss::phi_neg1(bool* v, int rank, int n, int s, t_basicmatrix<int> const& p) const {
  for (int c = 0; c < n; ++c) v[c] = false;
  int a = rank + 1, taken = 0;
  for (int b = n - 1; b >= 0 && taken < s; --b) {
    const int t = s - taken;
    if (t == b + 1 || p(b, t) < a) {
      v[b] = true;
      a -= p(b, t);
      ++taken;
    }
  }
}

void t_detminor_griss::run_line1(t_cctx* cctx, t_basicmatrix<coef*> const& m, t_basicmatrix<coef> const& neg,
                                 coef* dest, coef const* prev, uint32_t r, int s, int i, bool* v,
                                 t_basicmatrix<int> const& p, int f) const {
  const int n = (int)m.getdim1();
  coef& d = dest[i];
  phi_neg1(v, i, n, s, p);
  bool plus = true;
  for (int c = 0; c < n; ++c) {
    if (!v[c]) continue;
    v[c] = false;
    const int t = phi_1(v, n, p);
    v[c] = true;
    coef& a = const_cast<coef&>(prev[t]);
    coef& b = plus ? *m(r, c) : const_cast<coef&>(neg(r, c));
    coef_rec(a).fmaccnotr[coef_col(b)][coef_col(d)](cctx, &d, a, 1, b, 1, f);
    plus = !plus;
  }
}

coef t_detminor_griss::run(t_cctx* cctx, t_basicmatrix<coef*> const& m, bool parallel) {
  count(detminor_counts().griss);
  const int n = (int)m.getdim1();
  t_basicmatrix<int> p((uint64_t)n + 1, (uint64_t)n + 1);
  const uint64_t cells = (uint64_t)triangle_pascal(n, p) + 1;
  if (!zlk_fitsinmemory(2 * cells * sizeof(coef))) {
    refuse(n);
    return coef_zero();
  }
  // zeroed: every cell starts as the zero kind
  coef* prev = static_cast<coef*>(zlk_trycalloc(cells, sizeof(coef)));
  coef* cur = prev ? static_cast<coef*>(zlk_trycalloc(cells, sizeof(coef))) : nullptr;
  if (!cur) {
    std::free(prev);
    refuse(n);
    return coef_zero();
  }
  t_basicmatrix<coef> neg((uint64_t)n, (uint64_t)n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) neg(i, j) = mul(cctx, m(i, j), cctx->getneg1());
  uint32_t r = Vgetfirstlig();
  for (int j = 0; j < n; ++j) prev[j] = copycoef(*m(r, j));
  int prevcount = n, curcount = 0;
  for (int s = 2; s <= n; ++s) {
    const int d = p(n, s);
    r = Vgetnextlig(m, prev, d, p, s);
    if (parallel && curcount > 0) {
      parallel_loop_for_fast2(*cctx, 0, curcount - 1, t_detminor_griss_clear_par(*cctx, cur));
    } else {
      for (int i = 0; i < curcount; ++i) annulcoef(&cur[i]);
    }
    curcount = d;
    if (parallel) {
      parallel_loop_for_fast2(*cctx, 0, d - 1, t_detminor_griss_par(*cctx, this, m, neg, cur, prev, r, s, p));
    } else {
      std::unique_ptr<bool[]> v(new bool[n]);
      for (int i = 0; i < d; ++i) run_line1(cctx, m, neg, cur, prev, r, s, i, v.get(), p, 1);
    }
    std::swap(prev, cur);
    std::swap(prevcount, curcount);
  }
  coef det;
  move(det, prev[0]);
  for (int i = 0; i < prevcount; ++i) annulcoef(&prev[i]);
  for (int i = 0; i < curcount; ++i) annulcoef(&cur[i]);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) annulcoef(&neg(i, j));
  std::free(prev);
  std::free(cur);
  return det;
}

int t_detminor_griss_linesort::count_permut() const {
  const int n = (int)m_order.getsize();
  std::vector<uint32_t> o(m_order.getdata(), m_order.getdata() + n);
  int exchanges = 0;
  for (int c = 0; c < n; ++c)
    for (int i = c + 1; i < n; ++i)
      if (o[i] == (uint32_t)(n - 1 - c)) {
        o[i] = o[c];
        o[c] = (uint32_t)(n - 1 - c);
        ++exchanges;
      }
  return exchanges;
}

coef t_detminor_griss_linesort::run_ordered(t_cctx* cctx, t_basicmatrix<coef*> const& m, bool parallel) {
  coef value = t_detminor_griss::run(cctx, m, parallel);
  // each new line is expanded as the first line of its minors: the value is
  // that of the lines stacked last processed first
  if (count_permut() % 2) value = negate(cctx, value);
  return value;
}

coef t_detminor_griss_linesort::run(t_cctx* cctx, t_basicmatrix<coef*> const& m, uint32_t const* weights,
                                    bool parallel) {
  const int n = (int)m_order.getsize();
  std::vector<unsigned> pos((size_t)n);
  qsort_index(n, weights, pos.data());
  for (int i = 0; i < n; ++i) m_order[i] = pos[i] - 1;
  return run_ordered(cctx, m, parallel);
}

uint32_t t_detminor_griss_dynsort::Vgetnextlig(t_basicmatrix<coef*> const& m, coef const* prev, int d,
                                               t_basicmatrix<int> const& p, int s) {
  const int n = (int)m.getdim1();
  if (s < n) {
    bool* v = m_set.getdata();
    uint32_t best = (uint32_t)d;
    int chosen = m_cursor;
    for (int j = m_cursor; j < n; ++j) {
      const uint32_t b = m_order[j];
      uint32_t score = 0;
      for (int rank = 0; rank < d; ++rank) {
        phi_neg1(v, rank, n, s, p);
        for (int c = 0; c < n; ++c) {
          if (!v[c] || zlk_iszero(*m(b, c))) continue;
          v[c] = false;
          const bool live = !zlk_iszero(prev[phi_1(v, n, p)]);
          v[c] = true;
          if (live) {
            ++score;
            break;
          }
        }
      }
      m_scores[j] = score;
      if (score < best) best = score;
    }
    // the first of the best scores, the lightest line among them
    bool found = false;
    for (int j = m_cursor; j < n; ++j)
      if (m_scores[j] == best && (!found || m_weights[m_order[j]] < m_weights[m_order[chosen]])) {
        chosen = j;
        found = true;
      }
    std::swap(m_order[m_cursor], m_order[chosen]);
  }
  return m_order[m_cursor++];
}

coef matrix_detminor_griss(t_cctx* cctx, t_basicmatrix<coef*>& m, bool parallel) {
  const int n = (int)m.getdim1();
  if (n > ZLK_DETMINOR_MAXORDER) {
    refuse(n);
    return coef_zero();
  }
  std::vector<uint32_t> lines((size_t)n, 0), columns((size_t)n, 0);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const uint32_t w = coeffs_count(m(i, j));
      lines[i] += w;
      columns[j] += w;
    }
  int heavyline = 0, heavycolumn = 0;
  for (int i = 1; i < n; ++i) {
    if (lines[i] > lines[heavyline]) heavyline = i;
    if (columns[i] > columns[heavycolumn]) heavycolumn = i;
  }
  // the lighter dimension goes into the lines
  if (columns[heavycolumn] < lines[heavyline]) {
    for (int l = 0; l < n; ++l) {
      for (int k = l + 1; k < n; ++k) std::swap(m(l, k), m(k, l));
      std::swap(lines[l], columns[l]);
    }
  }
  t_detminor_griss_dynsort scheme(n, lines.data());
  return scheme.run(cctx, m, lines.data(), parallel);
}

coef matrix_detminor_seq(t_cctx* cctx, t_basicmatrix<coef*>& m) {
  const int n = (int)m.getdim1();
  t_lists L(n);
  for (int i = 0; i < n; ++i) L.rows[i] = L.cols[i] = i;
  if (n <= 4) return fixed(cctx, m, n, L.rows.data(), L.cols.data());
  if (n == 5) return firstcolumn(cctx, m, n, L.rows.data(), L.cols.data());
  count(detminor_counts().twocolumn);
  coef result = coef_zero();
  for (int k = 0; k < n - 1; ++k) {
    pairlists(n, k, L);
    for (int l = k + 1; l < n; ++l) {
      coef s = signed2(cctx, m, k, l);
      if (zlk_iszero(s)) continue;
      coef minor = seq_an(cctx, m, n - 1, l - 1, L.rows.data() + n, L.cols.data() + n);
      zlk_fmacoef_par(cctx, &result, s, 0, minor, 0, 0);
    }
  }
  return result;
}

coef matrix_detminor_par(t_cctx* cctx, t_basicmatrix<coef*>& m) {
  const int n = (int)m.getdim1();
  if (n < 5) return matrix_detminor_seq(cctx, m);
  count(detminor_counts().twocolumn);
  const int64_t c = zlk_get_gcpu();
  int depth = 0;
  for (int64_t w = n; w < 2 * c && n - depth > 4;) {
    ++depth;
    w *= n - depth;
  }
  t_basicmatrix<coef> minors((uint64_t)n, (uint64_t)n);
  for (uint64_t i = 0; i < minors.getsize(); ++i) minors.getdata()[i] = coef_zero();
  parallel_loop_for1_largegrain(*cctx, 0, n * n - 1, t_matrix_detminor_par2(*cctx, m, minors, depth));
  coef result = coef_zero();
  for (int k = 0; k < n - 1; ++k)
    for (int l = k + 1; l < n; ++l) {
      coef s = signed2(cctx, m, k, l);
      if (zlk_iszero(s)) {
        annulcoef(&minors(k, l - 1));
        continue;
      }
      zlk_fmacoef_par(cctx, &result, s, 0, minors(k, l - 1), 0, 1);
    }
  return result;
}

coef matrix_detminor(t_cctx* cctx, coef** a, int n) {
  if (n < 1) return coef_zero();
  t_basicmatrix<coef*> m((uint64_t)n, (uint64_t)n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) m(i, j) = &a[i + 1][j + 1];
  if (cctx->couldbeparallel()) return matrix_detminor_griss(cctx, m, true);
  if (n >= 5) return matrix_detminor_griss(cctx, m, false);
  return matrix_detminor_seq(cctx, m);
}

void detminor_register() { matrix_detrecipes().minor = matrix_detminor; }
