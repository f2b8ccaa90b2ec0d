// The Dixon eliminant of a square polynomial system: for one kept variable, a
// polynomial in it alone whose real roots hold that coordinate of every
// solution, with its real roots isolated. The Cayley-Dixon determinant in a
// second copy of the eliminated variables is divided out exactly, then the
// determinant of the Dixon polynomial's coefficient matrix is taken; when it
// vanishes identically, a maximal non-singular minor stands in for it.
#pragma once
#include <cstdint>
#include <vector>
#include "runtime/containers/containers.h"
#include "series/values/values.h"

class t_cctx;
class t_idcommon;
class t_tableau;
struct couple;

namespace zlk {

// A rows x cols matrix of owning values, row-major.
class t_dim2Dobjectrw {
 public:
  t_dim2Dobjectrw(t_cctx* ctx, int rows, int cols)
      : m_ctx(ctx), m_rows(rows), m_cols(cols), m_cells((size_t)rows * (size_t)cols) {}
  t_dim2Dobjectrw(const t_dim2Dobjectrw& o);
  t_dim2Dobjectrw& operator=(const t_dim2Dobjectrw&) = delete;
  int rows() const { return m_rows; }
  int cols() const { return m_cols; }
  t_cctx* getcctx() const { return m_ctx; }
  t_idobjectrw& operator()(int i, int j) { return m_cells[(size_t)i * (size_t)m_cols + (size_t)j]; }
  const t_idobjectrw& operator()(int i, int j) const { return m_cells[(size_t)i * (size_t)m_cols + (size_t)j]; }
  void transpose();
  void swaprows(int i, int j);
  void swapcols(int i, int j);
  // The determinant of the block of the listed rows and columns (all when
  // empty) by the method; empty after an error.
  t_idobjectrw det(const char* method, const std::vector<int>& rowlist = {},
                   const std::vector<int>& collist = {}) const;

 private:
  t_cctx* m_ctx;
  int m_rows, m_cols;
  std::vector<t_idobjectrw> m_cells;
};

}  // namespace zlk

// The eliminant in variable i (0-based in the list) of the system and its real
// root intervals (width eps, 0: the machine epsilon): count is their number,
// roots the isolation's table (none when there is no root), or -1 after an
// error (670 when the Dixon polynomial vanishes: the equations share a
// factor). A non-zero constant eliminant has no root (count 0). roots and
// eliminant are the caller's.
void zlk_tableau_roots_num_nvariate_real_var(int i, t_cctx& ctx, const t_tableau* system, const couple* variables,
                                             double eps, t_idcommon*& roots, t_idcommon*& eliminant, int32_t& count);
// A non-zero maximal minor of M (polynomials in the listed variables), or the
// last pivot of a fraction-free elimination after a permutation that keeps
// zeros. M may be transposed and permuted.
zlk::t_idobjectrw gausselim_det_submatrix_v2(zlk::t_dim2Dobjectrw& M, const couple* variables);
// The rank of the leading square block of the numeric N (as many columns as
// rows) when it is singular, found by fraction-free elimination with full
// pivoting (the exchanges recorded in the permutations); -1 for a full rank,
// after printing "mmatrice pas singuliere!!!" on the standard output.
int find_potentialsubmatrix(zlk::t_dim2Dobjectrw& N, t_basicvector<int>& rowperm, t_basicvector<int>& colperm);
// Reorders M in place so that the pivots keep the most zeros below and beside
// them; the sign (+1 or -1) of the permutation applied.
int permutelinecolumn_maximize_lowertriangle(zlk::t_dim2Dobjectrw& M);
// Fraction-free elimination of M in place; the last non-zero pivot (zero when
// M is zero).
zlk::t_idobjectrw gausselim_det_submatrix_uppertriangle(zlk::t_dim2Dobjectrw& M);
