// Product-address tables: built once per pair of degrees, under the pair's
// lock, then handed to the cache.
#include <algorithm>
#include <cassert>
#include <vector>
#include "blocks/core/homoginfo.h"
#include "blocks/core/htabmulcache.h"
#include "coef/coefvtable.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "runtime/containers/containers.h"

HMulTable* t_homoginfo::Hgettabmul(int d1, int d2, int& swap) {
  swap = d1 > d2 ? 1 : 0;
  const int i = swap ? d2 : d1, j = swap ? d1 : d2;
  HMulTable* t = gettabmul(i, j);
  if (!t) {
    zlk_runerror(219, i + j);
    return nullptr;
  }
  if (HMulTable_cache(t)) return t;
  st_zlk_threadal_slot* slot = zlk_threadarraylock(m_tabmul_locks, i, j);
  if (!slot) return HMulTable_cache(t) ? t : nullptr;  // built by the thread that held the pair
  bool built = true;
  // memory refused (error 436) while the pair is built leaves it unbuilt and
  // unlocked: the next product of these degrees builds it again
  try {
    if (!HMulTable_cache(t)) {
      const int nrows = size(i), ncols = size(j);
      HMulTable v{};
      if (nrows < 0 || ncols < 0)
        built = false;
      else
        v = cretab_adr((uint64_t)nrows, (uint64_t)ncols, i, j);
      if (built && v.rows) {
        try {
          HMulTable_findruns(&v);
        } catch (...) {
          free(v.rows[0]);
          free(v.rows);
          throw;
        }
        t->runs = v.runs;
        t->nruns = v.nruns;
        t->rows = v.rows;
        t->len = v.len;
        t->nrows = v.nrows;
        t->ncols = v.ncols;
        t->width = v.width;
        Htabmulcache_add(t);
      } else {
        built = false;
      }
    }
  } catch (...) {
    if (!HMulTable_cache(t) && t->rows) {
      // made but never handed to the cache
      free(t->rows[0]);
      free(t->rows);
      free(t->runs);
      t->rows = nullptr;
      t->runs = nullptr;
      t->nruns = 0;
      t->len = 0;
    }
    zlk_threadarrayunlock(m_tabmul_locks, slot);
    throw;
  }
  zlk_threadarrayunlock(m_tabmul_locks, slot);
  return built ? t : nullptr;
}

namespace {
template <class W>
void findruns(HMulTable* t) {
  const uint64_t nc = t->ncols;
  if (nc < 2 || t->nrows == 0 || nc > UINT32_MAX) return;
  // the boundaries still joined: column c continues column c - 1's run
  std::vector<uint32_t> joined;
  for (uint32_t c = 1; c < nc; ++c) joined.push_back(c);
  const W* const* rows = reinterpret_cast<const W* const*>(t->rows);
  for (uint64_t r = 0; r < t->nrows && !joined.empty(); ++r) {
    const W* row = rows[r];
    size_t kept = 0;
    for (uint32_t c : joined)
      if (row[c] == row[c - 1] + 1) joined[kept++] = c;
    joined.resize(kept);
  }
  const uint64_t nruns = nc - joined.size();
  uint32_t* runs = static_cast<uint32_t*>(zlk_malloc((nruns + 1) * sizeof(uint32_t), "HMulTable_findruns"));
  uint64_t k = 0;
  size_t q = 0;
  for (uint32_t c = 0; c < nc; ++c) {
    if (q < joined.size() && joined[q] == c) {
      ++q;
      continue;
    }
    runs[k++] = c;
  }
  runs[k] = (uint32_t)nc;
  t->runs = runs;
  t->nruns = (uint32_t)nruns;
}
}  // namespace

void HMulTable_findruns(HMulTable* t) {
  if (!t->rows) return;
  if (t->width == 0) findruns<uint16_t>(t);
  else findruns<uint32_t>(t);
}

HMulTable* Hgettabmul(int d1, int d2, void*, int* swap) { return g_homoginfo.Hgettabmul(d1, d2, *swap); }

HMulTable t_homoginfo::cretab_adr(uint64_t nrows, uint64_t ncols, int i, int j) {
  HMulTable v{};
  if (!Hrequest_tab_exp(i + j) || !Hrequest_tab_exp(i) || !Hrequest_tab_exp(j)) return v;
  const int N = size(i + j);
  zlk_runinfoid(0, 109, i, j);
  v.width = N > 65534 ? 1 : 0;
  const size_t esize = v.width ? 4 : 2;
  v.len = nrows * ncols * esize;
  v.nrows = nrows;
  v.ncols = ncols;
  // a table that cannot be had leaves the pair unbuilt and the product fails
  v.rows = v.width ? reinterpret_cast<void**>(homog_tablerows<uint32_t>(nrows, ncols))
                   : reinterpret_cast<void**>(homog_tablerows<uint16_t>(nrows, ncols));
  if (!v.rows) return HMulTable{};
  const t_homogtabexp_base *a = Hgettabexpb(i), *b = Hgettabexpb(j), *c = Hgettabexpb(i + j);
  const int wa = t_homogtabexp_base::get_size_storage(a), wb = t_homogtabexp_base::get_size_storage(b),
            wc = t_homogtabexp_base::get_size_storage(c);
  const t_coef_vtable& z = coef_kindrec(BH_ZERO);
  t_cretab_adr builder = v.width ? z.Hcoef_cretab_adr32[wa][wb][wc] : z.Hcoef_cretab_adr16[wa][wb][wc];
  if (!builder) zlk_iceerror(1014, "cretab_adr", wa * 25 + wb * 5 + wc);
  try {
    builder(nullptr, v.rows, (int)nrows, (int)ncols, a, b, c);
  } catch (...) {
    free(v.rows[0]);
    free(v.rows);
    throw;
  }
  return v;
}

namespace {
constexpr uint64_t kCheckedEntries = 1u << 12;

// The rank of an exponent vector in the table of its degree, without a
// search: the vectors before w in the table's order are, for each k, those
// that agree with w before coordinate k and hold less than w[k] there; with
// r the degree left at k and m = n - k - 1 coordinates after it, they number
// C(r + m, m) - C(r - w[k] + m, m). binom[m][r] holds C(r + m, m).
struct t_ranks {
  int n;
  std::vector<std::vector<int64_t>> binom;
  t_ranks(int nvar, int degree) : n(nvar), binom((size_t)std::max(nvar, 1)) {
    for (int m = 0; m < nvar; ++m) {
      binom[(size_t)m].assign((size_t)degree + 1, 1);
      if (m > 0)
        for (int r = 1; r <= degree; ++r)
          binom[(size_t)m][(size_t)r] = binom[(size_t)m][(size_t)r - 1] + binom[(size_t)m - 1][(size_t)r];
    }
  }
  template <class T>
  int rank(const T* w, int degree) const {
    int64_t k = 0;
    int left = degree;
    for (int c = 0; c + 1 < n; ++c) {
      const std::vector<int64_t>& b = binom[(size_t)(n - c - 1)];
      k += b[(size_t)left] - b[(size_t)(left - w[c])];
      left -= w[c];
    }
    return (int)k;
  }
};
}  // namespace

// A column that differs from the one before only in the last two exponents,
// (.., p, q) after (.., p - 1, q + 1), gives a sum that follows the previous
// sum directly in the result's order (its successor with the same leading
// exponents): its rank is the previous one plus 1. With two variables every
// column but the first is such a column. The other ranks are counted (the
// vectors before the sum in the table's order), not searched for.
template <class E, class TA, class TB, class TC>
void t_homoginfo::cretab_adr(E** rows, uint64_t nrows, uint64_t ncols, const t_homogtabexp<TA>* a,
                             const t_homogtabexp<TB>* b, const t_homogtabexp<TC>* c) {
  const int n = m_nvar;
  t_stackvector<TC, 32> v(n);
  std::vector<char> follows(ncols, 0);
  for (uint64_t col = 1; col < ncols; ++col) {
    const TB *p = b->getptr((int)col - 1), *q = b->getptr((int)col);
    bool same = true;
    for (int k = 0; k + 2 < n && same; ++k) same = p[k] == q[k];
    follows[col] = same;
  }
  int degree = 0;
  if (nrows && ncols) {
    const TA* ra = a->getptr(0);
    const TB* rb = b->getptr(0);
    for (int k = 0; k < n; ++k) degree += ra[k] + rb[k];
  }
  const t_ranks ranks(n, degree);
  for (uint64_t r = 0; r < nrows; ++r) {
    const TA* ra = a->getptr((int)r);
    int rank = -1;
    for (uint64_t col = 0; col < ncols; ++col) {
      if (follows[col]) {
        ++rank;
      } else {
        const TB* rb = b->getptr((int)col);
        for (int k = 0; k < n; ++k) v[k] = (TC)(ra[k] + rb[k]);
        rank = ranks.rank(&v[0], degree);
      }
      // checked builds search for every entry of a small table; a large one
      // would make them quadratic
      assert(nrows * ncols > kCheckedEntries || [&] {
        const TB* rb = b->getptr((int)col);
        for (int k = 0; k < n; ++k) v[k] = (TC)(ra[k] + rb[k]);
        int from = 0;
        return c->locate_fast(&v[0], from, n);
      }() == rank);
      rows[r][col] = (E)rank;
    }
  }
}

namespace {
template <class E, class TA, class TB, class TC>
void tmpl_cretab_adr(t_cctx*, void** rows, int nrows, int ncols, t_homogtabexp_base const* a,
                     t_homogtabexp_base const* b, t_homogtabexp_base const* c) {
  g_homoginfo.cretab_adr<E, TA, TB, TC>(reinterpret_cast<E**>(rows), (uint64_t)nrows, (uint64_t)ncols,
                                        static_cast<const t_homogtabexp<TA>*>(a),
                                        static_cast<const t_homogtabexp<TB>*>(b),
                                        static_cast<const t_homogtabexp<TC>*>(c));
}

template <class E>
void fill_grid(t_cretab_adr (&g)[5][5][5]) {
  // the sum of two 8-bit degrees may need 16-bit exponents; a 16-bit operand
  // always gives a 16-bit sum
  g[1][1][1] = tmpl_cretab_adr<E, uint8_t, uint8_t, uint8_t>;
  g[1][1][2] = tmpl_cretab_adr<E, uint8_t, uint8_t, uint16_t>;
  g[1][2][2] = tmpl_cretab_adr<E, uint8_t, uint16_t, uint16_t>;
  g[2][1][2] = tmpl_cretab_adr<E, uint16_t, uint8_t, uint16_t>;
  g[2][2][2] = tmpl_cretab_adr<E, uint16_t, uint16_t, uint16_t>;
}

void zero_grids(t_coef_vtable& z) {
  fill_grid<uint16_t>(z.Hcoef_cretab_adr16);
  fill_grid<uint32_t>(z.Hcoef_cretab_adr32);
}
}  // namespace

void homog_cretab_adr_register() { coef_vtable_register_kindcells({.kind = BH_ZERO, .own = zero_grids}); }
