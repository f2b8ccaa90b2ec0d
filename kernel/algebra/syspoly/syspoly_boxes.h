// What the two resultant solvers share to decide a candidate box: the
// coefficient arrays of a polynomial, the root tables of the eliminants, and
// the Krawczyk image of a box through the inverse of the Jacobian at its
// centre. Every value here is exact when the bounds are (the solvers run in
// NUMRATMP), so a box decided is decided for good.
#pragma once
#include <cstdint>
#include <vector>
#include "algebra/syspoly/intcoef2.h"

class t_cctx;
class t_constante;
class t_idcommon;
class t_tableau;
struct couple;

// A polynomial's coefficient and exponent arrays in the listed variables, as
// the interval evaluations read them; owned.
class t_polytables {
 public:
  t_polytables() = default;
  t_polytables(const t_polytables&) = delete;
  t_polytables& operator=(const t_polytables&) = delete;
  t_polytables(t_polytables&& o) noexcept : m_coefs(o.m_coefs), m_exps(o.m_exps) { o.m_coefs = o.m_exps = nullptr; }
  ~t_polytables() { clear(); }
  void clear();
  // false after the arrays' own error (646 for a variable listed twice).
  bool make(t_cctx* ctx, const t_idcommon* value, const couple* vars);
  const t_tableau* coefs() const;
  const t_tableau* exps() const;

 private:
  t_idcommon* m_coefs = nullptr;
  t_idcommon* m_exps = nullptr;
};

// The real roots of one eliminant: the eliminant, the table the root
// isolation gave (2 rows of count columns: index j the lower bound of root
// interval j, count + j its upper bound, in the isolation's order) and the
// count, -1 when the eliminant or its roots could not be had. Owned.
struct t_rootlist {
  t_idcommon* eliminant = nullptr;
  t_idcommon* roots = nullptr;
  int32_t count = -1;

  t_rootlist() = default;
  t_rootlist(const t_rootlist&) = delete;
  t_rootlist& operator=(const t_rootlist&) = delete;
  t_rootlist(t_rootlist&& o) noexcept : eliminant(o.eliminant), roots(o.roots), count(o.count) {
    o.eliminant = o.roots = nullptr;
    o.count = -1;
  }
  ~t_rootlist() { clear(); }
  void clear();
  bool isconstant() const;
  // A constant eliminant other than 0 says that there is no solution; 0 says
  // that the equations share a factor, so the solutions are not isolated.
  bool iszero() const;
  const t_constante* lo(int32_t j) const;
  const t_constante* hi(int32_t j) const;
  // [lo(j), hi(j)] bound to ctx.
  t_intcoef2 interval(t_cctx* ctx, int32_t j) const;
};

// The centre of [lo, hi], exact on exact bounds, as a new coefficient in c;
// false after an error of the arithmetic.
bool syspoly_centre(t_cctx* ctx, const coef& lo, const coef& hi, coef& c);

// The partial derivatives of the equations, row-major (entry i·n + j is
// dE_i/dx_j), as arrays in the variables; false after an error.
bool syspoly_jacobian(t_cctx* ctx, const std::vector<const t_idcommon*>& equations, const couple* vars,
                      std::vector<t_polytables>& jacobian);

// C, the inverse of the Jacobian at the point z as point intervals, row-major.
// A singular Jacobian gets 10^-64 added to its diagonal when shift is set;
// false when it stays singular (or the inverse fails): the box is then left
// undecided, never an error.
bool syspoly_centre_inverse(t_cctx* ctx, const std::vector<t_polytables>& jacobian,
                            const t_basicvector<t_intcoef2>& z, const char* method, bool shift,
                            std::vector<t_intcoef2>& C);

// K_i = z_i - sum_j C[i][j]·F_j + sum_j (I[i][j] - M[i][j])·D_j with
// M = C·JX, every sum started from [0, 0] and taken over j in order.
std::vector<t_intcoef2> syspoly_krawczyk_image(t_cctx* ctx, const std::vector<t_intcoef2>& C,
                                               const std::vector<t_intcoef2>& F,
                                               const std::vector<t_intcoef2>& JX,
                                               const std::vector<t_intcoef2>& D,
                                               const t_basicvector<t_intcoef2>& z);

// lower(b) <= lower(k) and upper(k) <= upper(b).
bool syspoly_inside(const t_intcoef2& k, const t_intcoef2& b);
// One interval ends strictly below the other's start.
bool syspoly_disjoint(const t_intcoef2& k, const t_intcoef2& b);
