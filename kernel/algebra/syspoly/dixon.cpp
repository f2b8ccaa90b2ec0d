// The Dixon eliminant and the maximal minor that stands in for a determinant
// that vanishes identically.
#include "algebra/syspoly/dixon.h"
#include <cstdio>
#include <deque>
#include <string>
#include <utility>
#include "numeric/arrays/arrays.h"
#include "parallel/zlk_parallel.h"
#include "numeric/vectors/vectors.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "series/values/values.h"

namespace zlk {

t_dim2Dobjectrw::t_dim2Dobjectrw(const t_dim2Dobjectrw& o)
    : m_ctx(o.m_ctx), m_rows(o.m_rows), m_cols(o.m_cols), m_cells(o.m_cells) {}

// The new matrix has m_rows columns, so cell (i, j) lands at j * m_rows + i: in a 2 x 3 matrix,
// cell (0, 2) goes from index 2 to index 4. The cells are moved, not copied, and the two sizes are
// exchanged last because operator() needs the old m_cols throughout the loop.
void t_dim2Dobjectrw::transpose() {
  std::vector<t_idobjectrw> t(m_cells.size());
  for (int i = 0; i < m_rows; ++i)
    for (int j = 0; j < m_cols; ++j) t[(size_t)j * (size_t)m_rows + (size_t)i] = std::move((*this)(i, j));
  m_cells = std::move(t);
  std::swap(m_rows, m_cols);
}

void t_dim2Dobjectrw::swaprows(int i, int j) {
  if (i == j) return;
  for (int l = 0; l < m_cols; ++l) (*this)(i, l).swap((*this)(j, l));
}

void t_dim2Dobjectrw::swapcols(int i, int j) {
  if (i == j) return;
  for (int l = 0; l < m_rows; ++l) (*this)(l, i).swap((*this)(l, j));
}

t_idobjectrw t_dim2Dobjectrw::det(const char* method, const std::vector<int>& rowlist,
                                  const std::vector<int>& collist) const {
  std::vector<int> r = rowlist, c = collist;
  if (r.empty())
    for (int i = 0; i < m_rows; ++i) r.push_back(i);
  if (c.empty())
    for (int j = 0; j < m_cols; ++j) c.push_back(j);
  // The order comes from the row list alone. The column list must hold at least as many entries,
  // and those past n are ignored.
  const int n = (int)r.size();
  t_tableau* a = creeinit_tab2D(1, n, 1, n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const t_idobjectrw& e = (*this)(r[i], c[j]);
      // An empty cell enters the table as the constant 0. Otherwise a temporary made from the cell
      // gives up its pointer, so the table gets one of its own and this const matrix keeps its
      // cells.
      init_elt_tab_idc(a, e.getid() ? t_idobjectrw(e).moveid() : new t_constante(nullptr, 0), i * n + j);
    }
  return t_idobjectrw(m_ctx, a->Vdet(m_ctx, 1, method));
}

}  // namespace zlk

using zlk::t_dim2Dobjectrw;
using zlk::t_idobjectrw;

namespace {

// A default-built cell holds no object and counts as zero. The pointer is tested first, so zero_p
// is not reached on an empty value.
bool iszero(const t_idobjectrw& v) { return !v.getid() || v.zero_p(); }

const char* method_for(int order) { return order > 5 ? "interpol_modular" : "minor"; }

// The pairs (v_j, w_j) of the first k eliminated variables.
couple* pairs_upto(const std::vector<t_variable*>& v, const std::vector<t_variable*>& w, size_t k) {
  couple* l = nullptr;
  // Each pair goes in front of the list, so counting down leaves them in the order v[0], v[1] and
  // so on. The test before the decrement lets the unsigned index stop at 0, and k = 0 gives a null
  // list.
  for (size_t j = k; j-- > 0;) l = cree_couple_adr(v[j], nullptr, w[j], nullptr, l);
  return l;
}

t_idobjectrw subst(const t_idobjectrw& e, const std::vector<t_variable*>& v, const std::vector<t_variable*>& w,
                   size_t k) {
  if (k == 0) return t_idobjectrw(e);
  couple* l = pairs_upto(v, w, k);
  t_idobjectrw r = zlk::substvar(e, l);
  efface_liste_t_couple(l);
  return r;
}

couple* listof(const std::vector<t_variable*>& v) {
  couple* l = nullptr;
  for (size_t j = v.size(); j-- > 0;) l = cree_couple_adr(v[j], nullptr, nullptr, nullptr, l);
  return l;
}

// The coefficient table and exponent table of e in the listed variables; false
// after an error.
bool tabexp(const t_idobjectrw& e, const std::vector<t_variable*>& vars, t_idobjectrw& coefs, t_idobjectrw& exps) {
  couple* l = listof(vars);
  t_idcommon *c = nullptr, *x = nullptr;
  const bool ok = e.unprotectid()->Vcoef_tabexp(e.getcctx(), l, c, x) && c && x;
  efface_liste_t_couple(l);
  // Both pointers are wrapped even when the call failed, so a table produced without its partner
  // still has an owner.
  coefs = t_idobjectrw(e.getcctx(), c);
  exps = t_idobjectrw(e.getcctx(), x);
  return ok && !zlk_errorflag();
}

// The Dixon polynomial's coefficient matrix: row k the w-monomial k, column l
// the v-monomial l.
bool coefficient_matrix(const t_idobjectrw& delta, const std::vector<t_variable*>& v, const std::vector<t_variable*>& w,
                        t_dim2Dobjectrw*& M) {
  t_cctx* ctx = delta.getcctx();
  t_idobjectrw wc, we, vc, ve;
  if (!tabexp(delta, w, wc, we) || !tabexp(delta, v, vc, ve)) return false;
  const t_tableau* A = static_cast<const t_tableau*>(wc.getid());
  const t_tableau* E = static_cast<const t_tableau*>(ve.getid());
  const int R = A->getSize();
  const int C = static_cast<const t_tableau*>(vc.getid())->getSize();
  // M is allocated only once both tables are there. After a false return it is either untouched or
  // partly filled, so the caller starts from null and deletes it in either case.
  M = new t_dim2Dobjectrw(ctx, R, C);
  for (int k = 0; k < R && !zlk_errorflag(); ++k) {
    const zlk::t_idobjectro Ak(ctx, A->getid(k));
    for (int l = 0; l < C && !zlk_errorflag(); ++l) {
      list_varval* at = nullptr;
      list_varval** tail = &at;
      // Column l stands for one monomial in v: entry l of the j-th exponent vector is the power of
      // v[j]. With two variables and exponents 2 and 1, the list asks for the coefficient of
      // v[0]^2 * v[1]. Appending through tail keeps the order of v.
      for (size_t j = 0; j < v.size(); ++j) {
        int64_t d = 0;
        static_cast<const t_vecnum*>(E->getid((int32_t)j))->Vgetindex((uint64_t)l, d);
        *tail = cree_varval(v[j], (double)d, 0.0);
        tail = &(*tail)->next;
      }
      (*M)(k, l) = zlk::coef_ext(Ak, at);
    }
  }
  return !zlk_errorflag();
}

// Numeric copy of the symbolic matrix at the sample point of the variables.
t_dim2Dobjectrw at_sample(const t_dim2Dobjectrw& S, const couple* variables) {
  t_dim2Dobjectrw N(S.getcctx(), S.rows(), S.cols());
  for (int i = 0; i < S.rows() && !zlk_errorflag(); ++i)
    for (int j = 0; j < S.cols() && !zlk_errorflag(); ++j) {
      list_varcoef* point = nullptr;
      list_varcoef** tail = &point;
      int k = 0;
      // The variables get consecutive integers in list order, the first 10001001, the second
      // 10001002. S and M in gausselim_det_submatrix_v2 are therefore evaluated at the same point.
      for (const couple* c = variables; c; c = c->next, ++k) {
        *tail = cree_varcoef(c->var1, 10001001 + k);
        tail = &(*tail)->next;
      }
      N(i, j) = zlk::coef_num(S(i, j), point);
    }
  return N;
}

}  // namespace

int find_potentialsubmatrix(t_dim2Dobjectrw& N, t_basicvector<int>& rowperm, t_basicvector<int>& colperm) {
  const int r = N.rows();
  t_cctx* ctx = N.getcctx();
  // Only the first r columns of N take part, so N needs at least r columns and both permutations
  // at least r entries. Any entry of colperm past r is left unset.
  for (int k = 0; k < r; ++k) rowperm[k] = colperm[k] = k;
  t_idobjectrw prev(ctx, 1);
  int result = -1;
  for (int k = 0; k < r && result == -1 && !zlk_errorflag(); ++k) {
    int fr = -1, fc = -1;
    for (int p = k; p < r && fr < 0; ++p)
      for (int q = k; q < r; ++q)
        if (!iszero(N(p, q))) {
          fr = p, fc = q;
          break;
        }
    if (fr < 0) {
      // Nothing non-zero is left after k pivots, so the rank is k. For the rows (2, 1) and (4, 2),
      // the first step leaves 2*2 - 4*1 = 0 and the result is 1.
      result = k;
      break;
    }
    if (fr != k) {
      for (int q = 0; q < r; ++q) N(k, q).swap(N(fr, q));
      // rowperm[k] is the original index of the row now at k. The first k entries of the two
      // permutations thus name a block of order k that is non-singular.
      std::swap(rowperm[k], rowperm[fr]);
    }
    if (fc != k) {
      for (int p = 0; p < r; ++p) N(p, k).swap(N(p, fc));
      std::swap(colperm[k], colperm[fc]);
    }
    for (int p = k + 1; p < r; ++p)
      for (int q = k + 1; q < r; ++q) {
        // The division by the previous pivot is exact and keeps each entry a minor of the starting
        // matrix. For rows (2,1,1), (1,3,2), (1,0,4), step 0 leaves (5,3) and (-1,7); step 1 gives
        // (7*5 + 1*3) / 2 = 19, the determinant. Column k is not cleared under the pivot, since
        // later steps read only from k + 1 on.
        t_idobjectrw x = N(p, q) * N(k, k) - N(p, k) * N(k, q);
        x.div_exact_eq(prev);
        N(p, q) = std::move(x);
      }
    prev = N(k, k).readonly2();
  }
  if (result == -1 && !zlk_errorflag()) {
    FILE* out = zlk_getstdout();
    fputs("mmatrice pas singuliere!!!\n", out);
    fflush(out);
  }
  return result;
}

int permutelinecolumn_maximize_lowertriangle(t_dim2Dobjectrw& M) {
  const int r = M.rows(), c = M.cols();
  // The mask of each cell starts at 2. At 0 the cell is out: it can't be scored as a pivot and
  // isn't counted as a zero.
  std::vector<int> A((size_t)(r + 1) * (size_t)(c + 1), 2);
  std::vector<int> S1((size_t)(r + 1) * (size_t)(c + 1)), S2(S1.size());
  auto at = [c](std::vector<int>& v, int i, int j) -> int& { return v[(size_t)i * (size_t)(c + 1) + (size_t)j]; };
  auto zero = [&M](int i, int j) { return iszero(M(i, j)); };
  int sign = 1;
  // The last pivot has nothing below or beside it to arrange, so one step fewer than the shorter
  // side is enough.
  const int steps = (r < c ? r : c) - 1;
  for (int j = 0; j < steps && !zlk_errorflag(); ++j) {
    // scores: the zeros, not masked, in the pivot's column and row
    for (int k = j; k < r; ++k)
      for (int q = j; q < c; ++q) at(S1, k, q) = at(S2, k, q) = 0;
    for (int k = j; k < r; ++k) {
      // A row may supply the pivot only if it is zero in all columns already settled. Other rows
      // keep the score 0.
      bool leftzero = true;
      for (int q = 0; q < j && leftzero; ++q) leftzero = zero(k, q);
      if (!leftzero) continue;
      for (int q = j; q < c; ++q) {
        if (zero(k, q) || at(A, k, q) == 0) continue;
        int s = 0;
        for (int p = j; p < r; ++p)
          if (p != k && zero(p, q) && at(A, p, q) != 0) ++s;
        for (int q2 = j; q2 < c; ++q2)
          if (q2 != q && zero(k, q2) && at(A, k, q2) != 0) ++s;
        at(S1, k, q) = s;
      }
    }
    for (int k = j; k < r; ++k)
      for (int q = j; q < c; ++q) {
        if (at(S1, k, q) == 0) continue;
        int s = 0;
        for (int p = j; p < r; ++p)
          if (p != k && zero(p, q) && at(A, p, q) != 0) ++s;
        // S1 already counted the column's zeros, so adding S2 weighs them twice: three zeros in
        // the column and one in the row score 4 + 3 = 7. Zeros below a pivot save the update of
        // whole rows.
        at(S2, k, q) = s;
      }
    int best = -1, pk = -1, pq = -1;
    for (int k = j; k < r; ++k)
      for (int q = j; q < c; ++q) {
        const int total = at(S1, k, q) + at(S2, k, q);
        // On equal scores the cell of smaller Vsize wins. The first cell always beats the starting
        // -1, so pk and pq are set before M(pk, pq) is read.
        if (total > best || (total == best && M(k, q).getid() && M(pk, pq).getid() &&
                             M(k, q).getid()->Vsize(0, 1) < M(pk, pq).getid()->Vsize(0, 1))) {
          best = total, pk = k, pq = q;
        }
      }
    // A best score of 0 means no candidate has a zero to keep, and the remaining block stays as it
    // is.
    if (best <= 0 || zero(pk, pq)) break;
    // the new orders of the active rows and columns
    std::vector<int> rows{pk}, cols{pq};
    // Rows that are zero in the pivot's column come right after the pivot, and those that are not
    // sink to the bottom.
    for (int k = j; k < r; ++k)
      if (k != pk && zero(k, pq)) rows.push_back(k);
    const size_t firstnonzero = rows.size();
    for (int k = j; k < r; ++k)
      if (k != pk && !zero(k, pq)) rows.push_back(k);
    for (size_t g = firstnonzero; g < rows.size(); ++g)
      for (int q = j; q <= r && q <= c; ++q) at(A, rows[g], q) = 0;
    // Columns that are non-zero in the pivot's row follow the pivot, and the zero ones go last.
    // The mask is lowered no further than 1, so this step by itself takes no cell out.
    for (int q = j; q < c; ++q)
      if (q != pq && !zero(pk, q)) {
        cols.push_back(q);
        for (int k = j; k < r; ++k)
          if (at(A, k, q) > 1) --at(A, k, q);
      }
    for (int q = j; q < c; ++q)
      if (q != pq && zero(pk, q)) cols.push_back(q);
    // The parity of the inversions is the sign of a permutation: the order 2, 0, 1 has two, so it
    // is even. Row and column inversions add up because both exchanges act on the same
    // determinant.
    long inversions = 0;
    for (size_t a = 0; a < rows.size(); ++a)
      for (size_t b = a + 1; b < rows.size(); ++b)
        if (rows[b] < rows[a]) ++inversions;
    for (size_t a = 0; a < cols.size(); ++a)
      for (size_t b = a + 1; b < cols.size(); ++b)
        if (cols[b] < cols[a]) ++inversions;
    if (inversions % 2) sign = -sign;
    // No inversion means both orders are unchanged, so there is nothing to move; the mask was
    // already updated in A itself.
    if (inversions == 0) continue;
    // rows j.. then columns j.. follow the new orders, in M and in the mask
    t_dim2Dobjectrw moved(M.getcctx(), r, c);
    std::vector<int> mask(A);
    for (int i = 0; i < r; ++i)
      for (int q = 0; q < c; ++q) {
        const int si = i < j ? i : rows[(size_t)(i - j)];
        const int sq = q < j ? q : cols[(size_t)(q - j)];
        // The cells go through a second matrix because moving within M would overwrite cells not
        // yet read. Both orders are permutations, so each cell is taken once. Rows above j keep
        // their place but follow the column order too.
        moved(i, q) = std::move(M(si, sq));
        at(mask, i, q) = at(A, si, sq);
      }
    for (int i = 0; i < r; ++i)
      for (int q = 0; q < c; ++q) M(i, q) = std::move(moved(i, q));
    A = std::move(mask);
  }
  return sign;
}

t_idobjectrw gausselim_det_submatrix_uppertriangle(t_dim2Dobjectrw& M) {
  t_cctx* ctx = M.getcctx();
  // With at least as many columns as rows, each row can find a pivot and the last one stands at (r
  // - 1, r - 1). M must have at least one row.
  if (M.cols() < M.rows()) M.transpose();
  const int r = M.rows(), c = M.cols();
  t_idobjectrw prev(ctx, 1);
  for (int k = 0; k < r && !zlk_errorflag(); ++k) {
    // A non-zero diagonal entry is taken as it stands, which preserves the order set by
    // permutelinecolumn_maximize_lowertriangle. The exchanges below can flip the sign of later
    // pivots; the roots of the result don't depend on it.
    if (iszero(M(k, k))) {
      int fr = -1, fc = -1;
      for (int p = k; p < r && fr < 0; ++p)
        for (int q = k; q < c; ++q)
          if (!iszero(M(p, q))) {
            fr = p, fc = q;
            break;
          }
      // no pivot left: the last one, or zero when there was none
      if (fr < 0) return k == 0 ? t_idobjectrw(ctx, 0) : t_idobjectrw(M(k - 1, k - 1));
      M.swaprows(k, fr);
      M.swapcols(k, fc);
    }
    // the rows below the pivot, one task each: a task writes its own row and
    // reads the pivot's row, the pivot and prev, which no task changes; it
    // computes in its own context and hands the values back to M's
    auto update_row = [&M, &prev, k, c](int p, t_cctx* tc) -> bool {
      if (zlk_errorflag()) return false;
      const zlk::t_idobjectro pivot(tc, M(k, k).getid()), previous(tc, prev.getid());
      const t_idobjectrw a = -zlk::t_idobjectro(tc, M(p, k).getid());
      const bool azero = iszero(a);
      for (int s = k + 1; s < c; ++s) {
        // A cell is skipped only when both products vanish, as it then stays zero. A row that is
        // zero in the pivot's column must still be multiplied by the pivot and divided by prev, or
        // later divisions would not be exact: with pivot 5 and prev 1, a 3 becomes 15.
        if ((azero || iszero(M(k, s))) && iszero(M(p, s))) continue;
        t_idobjectrw x = zlk::t_idobjectro(tc, M(p, s).getid()) * pivot;
        x += zlk::t_idobjectro(tc, M(k, s).getid()) * a;
        x.div_exact_eq(previous);
        M(p, s) = t_idobjectrw(M.getcctx(), x.moveid());
      }
      return true;
    };
    if (k + 1 < r) parallel_loop_for_fast3(*ctx, k + 1, r - 1, update_row);
    // prev may change only after the row tasks, since they all divide by the old pivot.
    prev = M(k, k).readonly2();
  }
  return t_idobjectrw(M(r - 1, r - 1));
}

t_idobjectrw gausselim_det_submatrix_v2(t_dim2Dobjectrw& M, const couple* variables) {
  if (M.cols() < M.rows()) M.transpose();
  const int r = M.rows(), c = M.cols();
  // S copies the leading square block, so that its determinant at the sample point can be tested
  // without touching M.
  t_dim2Dobjectrw S(M.getcctx(), r, r);
  for (int i = 0; i < r; ++i)
    for (int j = 0; j < r; ++j) S(i, j) = M(i, j).readonly2();
  t_dim2Dobjectrw Sn = at_sample(S, variables);
  t_dim2Dobjectrw Mn = at_sample(M, variables);
  if (zlk_errorflag()) return t_idobjectrw();
  if (iszero(Sn.det(nullptr))) {
    t_basicvector<int> rowperm((uint64_t)r), colperm((uint64_t)c);
    const int rho = find_potentialsubmatrix(Mn, rowperm, colperm);
    // The minor of order r - 1 is tried only for a square M that lost exactly one rank at the
    // sample point. The search ran on Mn, so its permutations still index the rows and columns of
    // M. With rowperm 2, 0, 1, 3 the minor takes rows 2, 0 and 1.
    if (rho == r - 1 && r == c && r > 1) {
      std::vector<int> rows, cols;
      for (int k = 0; k < r - 1; ++k) rows.push_back(rowperm[k]), cols.push_back(colperm[k]);
      t_idobjectrw e = M.det("interpol_modular", rows, cols);
      if (!iszero(e)) return e;
    }
  }
  // From here on M is rearranged and overwritten, so the attempt at a minor has to come first.
  const int s = permutelinecolumn_maximize_lowertriangle(M);
  t_idobjectrw e = gausselim_det_submatrix_uppertriangle(M);
  return s < 0 ? -e : std::move(e);
}

void zlk_tableau_roots_num_nvariate_real_var(int i, t_cctx& ctx, const t_tableau* system, const couple* variables,
                                             double eps, t_idcommon*& roots, t_idcommon*& eliminant, int32_t& count) {
  // Setting the outputs first lets every early return report an error as count -1.
  roots = eliminant = nullptr;
  count = -1;
  t_idobjectrw e;
  {
    // the work runs on a private copy of the context, where the companion
    // variables live and die
    t_parallelcctx scope(&ctx);
    t_cctx* sc = &scope.get();
    std::vector<t_variable*> v, w;
    int k = 0;
    for (const couple* c = variables; c; c = c->next, ++k)
      if (k != i) v.push_back(c->var1);
    const size_t m = v.size();
    char prefix[32];
    snprintf(prefix, sizeof prefix, "Xb%d_", i);
    // a variable keeps the address of its name: the names live as long as it
    std::deque<std::string> names;
    for (size_t j = 0; j < m; ++j) {
      // A deque doesn't relocate its elements on push_back, so the pointers from c_str() stay
      // valid; a growing vector could move short strings along with their characters. For i = 2
      // the names are Xb2_0, Xb2_1 and so on.
      names.push_back(prefix + std::to_string(j));
      w.push_back(cree_var(names.back().c_str()));
    }
    {
      // the Dixon matrix: column c from equation c
      t_dim2Dobjectrw D(sc, (int)m + 1, (int)m + 1);
      for (size_t c = 0; c <= m && !zlk_errorflag(); ++c) {
        const t_idobjectrw E(sc, zlk::t_idobjectro(sc, system->getid((int32_t)c)));
        for (size_t r = 0; r < m && !zlk_errorflag(); ++r) {
          // f has the first r variables replaced by their companions and g one more. For variables
          // x, y and companions X, Y the rows are E(x,y) - E(X,y), E(X,y) - E(X,Y) and E(X,Y).
          t_idobjectrw f = subst(E, v, w, r);
          couple* one = cree_couple_adr(v[r], nullptr, w[r], nullptr, nullptr);
          t_idobjectrw g = zlk::substvar(f, one);
          efface_liste_t_couple(one);
          D((int)r, (int)c) = std::move(f) - std::move(g);
        }
        D((int)m, (int)c) = subst(E, v, w, m);
      }
      // delta, D and M live in this inner block, so they are gone before the companion variables
      // are deleted; only e outlives it.
      t_idobjectrw delta;
      if (!zlk_errorflag()) delta = D.det(method_for((int)m + 1));
      for (size_t j = 0; j < m && !zlk_errorflag(); ++j) {
        const t_idobjectrw vj(sc, zlk::t_idobjectro(sc, v[j])), wj(sc, zlk::t_idobjectro(sc, w[j]));
        // Row j is a difference that vanishes when v[j] equals w[j], so the determinant is
        // divisible by v[j] - w[j]. For x^2 + y the first row holds x^2 - X^2, which leaves x + X.
        delta.div_exact_eq(vj.readonly2() - wj.readonly2());
      }
      if (!zlk_errorflag() && iszero(delta)) {
        zlk_runerror(sc, 670);
        e = t_idobjectrw(sc, new t_constante(nullptr, 0));
      } else if (!zlk_errorflag()) {
        t_dim2Dobjectrw* M = nullptr;
        if (coefficient_matrix(delta, v, w, M)) {
          // A matrix that isn't square is first tried on its leading block of order f, the shorter
          // side.
          const int R = M->rows(), C = M->cols(), f = R < C ? R : C;
          std::vector<int> lead;
          for (int j = 0; j < f; ++j) lead.push_back(j);
          e = R == C ? M->det(method_for(f)) : M->det(method_for(f), lead, lead);
          // This is the last use of M, as the call may transpose and permute it.
          if (!zlk_errorflag() && iszero(e)) e = gausselim_det_submatrix_v2(*M, variables);
        }
        delete M;
      }
    }
    // nothing may keep a companion variable once it is gone
    for (t_variable* x : w) delete_var(x);
  }
  eliminant = e.getid() ? e.moveid() : nullptr;
  // After an error the caller may still receive an eliminant, together with count -1.
  if (zlk_errorflag() || !eliminant) return;
  if (eliminant->getFlag() == IDF_CONSTANTE) {
    // a non-zero constant: no common root
    count = 0;
    return;
  }
  // The number of roots comes back as an object, which is deleted on both paths. count is set only
  // on success, so a failed isolation leaves it at -1.
  t_idcommon* n = eliminant->Vroots_interval(&ctx, true, roots, eps);
  if (zlk_errorflag() || !n) {
    if (n) n->Vdelete();
    return;
  }
  count = n->Vgetinteger();
  n->Vdelete();
}
