// Linear polynomial systems: n equations of total degree at most 1 in m listed
// variables, solved in the ring of their coefficients: residues modulo a
// prime, GMP rationals or Gaussian GMP rationals by Gauss-Jordan elimination,
// anything else in doubles by LAPACK's LU solver.
//
// After an elimination an equation whose row of coefficients became zero and
// whose right-hand side did not is inconsistent: the system has no solution.
// Every such row is tested, those past the elimination's steps included, so
// that an overdetermined system is never reported solved by its first m
// equations alone.
#include <gmp.h>
#include <cstdlib>
#include <vector>
#include "algebra/polintmod/polintmod.h"
#include "algebra/simodp/matrixmodp.h"
#include "algebra/syspoly/syspoly.h"
#include "algebra/syspoly/syspoly_answers.h"
#include "coef/coefvalue.h"
#include "coef/intmodcoef.h"
#include "numbers/functions/functions.h"
#include "numbers/mp/mp.h"
#include "numeric/matrices/matrices.h"
#include "numeric/arrays/arrays.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/values/values.h"

namespace {

// Reads each equation c·x + d = 0 as a row c of A and a right-hand side -d, solves A x = B, and
// hands back roots, radii and flags. The last function is the entry: it turns away systems with
// more unknowns than equations, then picks a solver from the first equation and the table's ring.
// The solvers return 1 with a solution, whose radii and flags are zeros, or -1 with the three
// outputs null. The exact ones also return 0, with all three outputs set to zero by this helper,
// when the equations contradict each other. Below, n counts equations and m variables.
void allzero(t_idcommon*& roots, t_idcommon*& radii, t_idcommon*& flags) {
  roots = syspoly_detail::zero(), radii = syspoly_detail::zero(), flags = syspoly_detail::zero();
}

// The exponents of the monomial var (0-based in the list; -1: the constant
// term) over the listed variables.
list_varval* monomial(const couple* vars, int var) {
  // With x, y, z listed, var = 1 gives the exponents 0, 1, 0. No k equals -1, so that value gives
  // 0, 0, 0. Appending through tail keeps the order of the list.
  list_varval* head = nullptr;
  list_varval** tail = &head;
  int k = 0;
  for (const couple* c = vars; c; c = c->next, ++k) {
    *tail = cree_varval(c->var1, k == var ? 1.0 : 0.0, 0.0);
    tail = &(*tail)->next;
  }
  return head;
}

// The coefficient of the monomial in equation e, a new value.
t_idcommon* coefficient(t_cctx* ctx, const t_idcommon* e, const couple* vars, int var) {
  return const_cast<t_idcommon*>(e)->Vcoef_ext(ctx, monomial(vars, var), 0);
}

// ---- exact rings ----

bool iszero(const __mpq_struct& x) { return mpq_sgn(&x) == 0; }
// The overloads from here to tocoef give the templates below one set of operations for both number
// types; a new type would need all that they call.
bool iszero(const t_zratmp& x) { return zlk_iszero(x); }
// The matrix stores bare __mpq_struct entries while the conversion takes GMP's one-element array
// form, hence the cast.
void setfrom(__mpq_struct& x, const coef& c) { coef2data(reinterpret_cast<__mpq_struct(&)[1]>(x), c); }
void setfrom(t_zratmp& x, const coef& c) { coef2data(x, c); }
void neg(__mpq_struct& x) { mpq_neg(&x, &x); }
void neg(t_zratmp& x) { mpq_neg(x.re, x.re), mpq_neg(x.im, x.im); }
void setone(__mpq_struct& x) { mpq_set_ui(&x, 1, 1); }
void setone(t_zratmp& x) { mpq_set_ui(x.re, 1, 1), mpq_set_ui(x.im, 0, 1); }
void setzero(__mpq_struct& x) { mpq_set_ui(&x, 0, 1); }
void setzero(t_zratmp& x) { mpq_set_ui(x.re, 0, 1), mpq_set_ui(x.im, 0, 1); }
void multo(__mpq_struct& x, const __mpq_struct& f, __mpq_struct&) { mpq_mul(&x, &x, &f); }
// The imaginary part of the product still needs the old real part of x, so the product is built in
// tmp and swapped in. tmp then holds the old x and stays allocated for the next call.
void multo(t_zratmp& x, const t_zratmp& f, t_zratmp& tmp) {
  mul(tmp, x, f);
  swap(tmp, x);
}
// x must not be zero, as GMP treats that as a division by zero; gaussj tests the pivot first.
void inverse(__mpq_struct& r, const __mpq_struct& x) { mpq_inv(&r, &x); }
void inverse(t_zratmp& r, const t_zratmp& x) {
  t_zratmp one;
  allocate(one);
  setone(one);
  div(r, one, x);
  clear(one);
}
// x -= t * y
void submul(__mpq_struct& x, const __mpq_struct& t, const __mpq_struct& y, __mpq_struct& tmp) {
  mpq_mul(&tmp, &t, &y);
  mpq_sub(&x, &x, &tmp);
}
void submul(t_zratmp& x, const t_zratmp& t, const t_zratmp& y, t_zratmp& tmp) {
  mul(tmp, t, y);
  sub(x, x, tmp);
}
coef tocoef(const __mpq_struct& x) { return copy2coef(reinterpret_cast<const __mpq_struct(&)[1]>(x)); }
coef tocoef(const t_zratmp& x) { return copy2coef(&x); }

// Goes by the matrix's own column count, so the same call serves a and the narrower b.
template <class T>
void swaprows(t_matrixtype<T>& m, int i, int j) {
  for (uint64_t l = 0; l < m.getdim2(); ++l) matrix_det_detail::swapentries(m(i, l), m(j, l));
}

// Whether some row of a is zero while b's is not.
template <class A, class B, class Z>
bool inconsistent(int rows, int cols, const A& a, const B& b, Z&& iszero_at) {
  // Only meaningful on reduced rows. x = 1 and x = 2 show no zero row as given; after elimination
  // the second reads 0 = 1 and is caught.
  for (int r = 0; r < rows; ++r) {
    bool zerorow = true;
    for (int l = 0; l < cols && zerorow; ++l) zerorow = iszero_at(a, r, l);
    if (zerorow && !iszero_at(b, r, 0)) return true;
  }
  return false;
}

template <class T>
bool zero_at(const t_matrixtype<T>& m, int r, int l) {
  return iszero(m(r, l));
}

// Counts nonzero rows, which is the rank only after gaussj: each pivot row then has a 1 where the
// other rows have 0, and rows without a pivot are zero. On the raw rows of x + y and 2x + 2y it
// would give 2 instead of 1.
template <class T>
int rank_of(const t_matrixtype<T>& a) {
  int rank = 0;
  for (uint64_t r = 0; r < a.getdim1(); ++r)
    for (uint64_t l = 0; l < a.getdim2(); ++l)
      if (!iszero(a(r, l))) {
        ++rank;
        break;
      }
  return rank;
}

}  // namespace

// Gauss-Jordan elimination solving a x = b in place (a square): true when
// every step found a pivot, a then the identity and b the solution in the
// order of the variables; step is the step reached.
template <class T>
bool gaussj(t_matrixtype<T>& a, t_matrixtype<T>& b, int& step) {
  const int n = (int)a.getdim1(), p = (int)b.getdim2();
  // used[c] = 1 says that column c has its pivot and that this pivot sits in row c, so one array
  // tracks both rows and columns.
  std::vector<int> used((size_t)n, 0);
  matrix_det_detail::t_num<T> inv, tmp, t;  // live scratch numbers
  step = 0;
  for (int j = 0; j < n; ++j) {
    step = j;
    int pr = -1, pc = -1;
    // The arithmetic is exact, so any nonzero pivot will do and its size does not matter. The
    // diagonal is tried first because it needs no swap.
    if (used[j] == 0 && !iszero(a(j, j))) {
      pr = pc = j;
    } else {
      // Otherwise the first nonzero entry in an unused row and an unused column is taken, wherever
      // it is.
      for (int k = 0; k < n && pr < 0; ++k) {
        if (used[k] == 1) continue;
        for (int l = 0; l < n; ++l) {
          if (used[l] == 0) {
            if (!iszero(a(k, l))) {
              pr = k, pc = l;
              break;
            }
          } else if (used[l] > 1) {
            return false;
          }
        }
      }
      // No pivot left: the unused rows are zero in every column, as the used columns were cleared
      // earlier. step equals the number of pivots found, the rank, and a and b stay reduced for
      // the callers' tests.
      if (pr < 0) return false;
    }
    ++used[pc];
    // The swap moves the pivot onto the diagonal, so b(c) ends as the value of variable c. For y =
    // 3, x = 2 the first pivot is in row 0, column 1; swapping the rows gives the identity and b =
    // (2, 3).
    if (pr != pc) {
      swaprows(a, pr, pc);
      swaprows(b, pr, pc);
    }
    const int c = pc;
    if (iszero(a(c, c))) return false;
    // Taken before the pivot is overwritten with 1 on the next line; the rest of the row and b are
    // then scaled by it.
    inverse(inv.v, a(c, c));
    setone(a(c, c));
    for (int l = 0; l < n; ++l)
      if (l != c) multo(a(c, l), inv.v, tmp.v);
    for (int l = 0; l < p; ++l) multo(b(c, l), inv.v, tmp.v);
    // Clears column c above and below the pivot, so no back substitution follows. 2x + y = 5, x -
    // y = 1: the first pivot gives rows 1, 1/2 | 5/2 and 0, -3/2 | -3/2; the second gives y = 1,
    // then x = 5/2 - 1/2 = 2.
    for (int r = 0; r < n; ++r) {
      if (r == c || iszero(a(r, c))) continue;
      // The factor is copied because its entry is zeroed next, while the updates of the row still
      // need it.
      matrix_det_detail::setto(t.v, a(r, c));
      setzero(a(r, c));
      for (int l = 0; l < n; ++l)
        if (l != c) submul(a(r, l), t.v, a(c, l), tmp.v);
      for (int l = 0; l < p; ++l) submul(b(r, l), t.v, b(c, l), tmp.v);
    }
  }
  step = n;
  return true;
}

// The template body is here, so other sources can link only against these two instantiations.
template bool gaussj(t_matrixtype<__mpq_struct>&, t_matrixtype<__mpq_struct>&, int&);
template bool gaussj(t_matrixtype<t_zratmp>&, t_matrixtype<t_zratmp>&, int&);

template <class T>
int zlk_tableau_roots_num_linear_exact_nvariate_real(t_cctx* ctx, const t_tableau* system, int, t_idcommon*& roots,
                                                     t_idcommon*& radii, t_idcommon*& flags, const couple* vars) {
  static const char* const self = "zlk_tableau_roots_num_linear_exact_nvariate_real";
  roots = radii = flags = nullptr;
  const int n = system->getSize(), m = couple::size(vars);
  // A is square because gaussj needs it so. With n > m the columns m .. n-1 are not written below,
  // and the elimination counts on their being zero.
  t_matrixtype<T> A((uint64_t)n, (uint64_t)n), B((uint64_t)n, 1);
  for (int i = 0; i < n; ++i) {
    const t_idcommon* e = system->getid(i);
    for (int l = 0; l <= m; ++l) {
      t_idcommon* c = coefficient(ctx, e, vars, l < m ? l : -1);
      if (!c) return -1;
      // The cast on the next line needs a constant; a coefficient that still holds some other
      // variable is not one.
      if (c->getFlag() != IDF_CONSTANTE) zlk_iceerror(1010, self, (int)c->getFlag());
      // v refers into c, so c is released only after the value has been converted.
      const coef& v = static_cast<t_constante*>(c)->getcoef();
      if (l < m) {
        setfrom(A(i, l), v);
      } else {
        setfrom(B(i, 0), v);
        // The constant term changes sides: 2x - 6 = 0 stores 2 in A and 6 in B.
        neg(B(i, 0));
      }
      c->Vdelete();
    }
  }
  int step = 0;
  const bool ok = gaussj(A, B, step);
  // Tested before the rank, so that x + y = 1, x + y = 2 is reported as having no solution and not
  // as undetermined, though its rank 1 is below 2.
  if (inconsistent(n, n, A, B, zero_at<T>)) {
    allzero(roots, radii, flags);
    return 0;
  }
  // fewer variables than equations: the rank may still reach them all
  if (!ok && rank_of(A) < m) {
    zlk_runerror(ctx, 647);
    return -1;
  }
  t_tableau* z = creeinit_tab(m);
  // Pivots sit on the diagonal, so rows 0 .. m-1 of B hold the variables in list order.
  for (int k = 0; k < m; ++k) syspoly_detail::put(z, k, new t_constante(nullptr, tocoef(B(k, 0))));
  roots = z, radii = syspoly_detail::zeros(m), flags = syspoly_detail::zeros(m);
  return 1;
}

template int zlk_tableau_roots_num_linear_exact_nvariate_real<__mpq_struct>(t_cctx*, const t_tableau*, int,
                                                                            t_idcommon*&, t_idcommon*&, t_idcommon*&,
                                                                            const couple*);
template int zlk_tableau_roots_num_linear_exact_nvariate_real<t_zratmp>(t_cctx*, const t_tableau*, int, t_idcommon*&,
                                                                        t_idcommon*&, t_idcommon*&, const couple*);

namespace {

// ---- modulo a prime ----

template <class W>
int finitefield(t_cctx* ctx, const t_tableau* system, t_idcommon*& roots, t_idcommon*& radii, t_idcommon*& flags,
                const couple* vars) {
  static const char* const self = "zlk_tableau_roots_num_linear_finitefield_nvariate_real";
  typedef t_modscalar1<W> M;
  typedef t_idpolintmod<M> P;
  roots = radii = flags = nullptr;
  // The modulus is read from the first equation alone and used for the whole system.
  const M modp = P::cast_const(system->getid(0))->getmodp();
  t_idpolintmod_switchcctx<M> scope(modp, ctx);
  t_cctx* mctx = scope.getcctx();
  const int n = system->getSize(), m = couple::size(vars);
  // Unlike in the rational solver, A has just m columns, so a full elimination here means rank m
  // even when n > m.
  simodp::t_matrixmodpscalar<W> A(n, m, modp), B(n, 1, modp);
  // [A | B] with a row of zeros below, whose rank tells a rank-deficient
  // system without solution from one with infinitely many
  simodp::t_matrixmodpscalar<W> AB(n + 1, m + 1, modp), none(n + 1, 1, modp);
  for (int l = 0; l <= m; ++l) AB.set(n, l, 0);
  for (int i = 0; i <= n; ++i) none.set(i, 0, 0);
  for (int i = 0; i < n; ++i) {
    const t_idcommon* e = system->getid(i);
    for (int l = 0; l <= m; ++l) {
      t_idcommon* c = coefficient(mctx, e, vars, l < m ? l : -1);
      if (!c) return -1;
      if (!P::issametype(c)) zlk_iceerror(1010, self, (int)c->getFlag());
      // A residue may hold no coefficient object; r then stays 0.
      const t_idcoef* held = P::cast_const(c)->getid_const();
      W r = 0;
      if (l < m) {
        if (held) t_intmodcoef<W>::coef2data(r, held->getcoef());
        A.set(i, l, r);
      } else {
        if (held) {
          // The right-hand side is minus the constant term as a residue: modulo 7, x + 3 = 0 has
          // the right-hand side 4.
          t_idcommon* negated = const_cast<t_idcoef*>(held)->Vneg(mctx, 0);
          if (negated) t_intmodcoef<W>::coef2data(r, static_cast<t_idcoef*>(negated)->getcoef());
          if (negated) negated->Vdelete();
        }
        B.set(i, 0, r);
      }
      // AB needs its own copy, since the elimination overwrites A and B.
      AB.set(i, l, r);
      c->Vdelete();
    }
  }
  int step = 0;
  const bool ok = simodp::gaussj(A, B, step);
  bool inconsistent = false;
  if (ok) {
    // rows m .. n-1 hold the residuals of the equations the elimination did not use
    for (int k = m; k < n && !inconsistent; ++k) inconsistent = B(k, 0) != 0;
  } else {
    // the elimination stops at the rank
    int augmented = 0;
    if (!simodp::gaussj(AB, none, augmented))
      inconsistent = augmented > step;
    else
      inconsistent = true;
  }
  if (inconsistent) {
    allzero(roots, radii, flags);
    return 0;
  }
  if (!ok) {
    zlk_runerror(mctx, 647);
    return -1;
  }
  t_tableau* z = creeinit_tab(m);
  for (int k = 0; k < m; ++k) {
    t_idcoef* v = new t_constante(nullptr, t_intmodcoef<W>::copy2coef(B(k, 0)));
    // Each root is wrapped with the modulus, so it comes back as a residue of the same kind as the
    // equations.
    syspoly_detail::put(z, k, new P(v, modp));
  }
  roots = z, radii = syspoly_detail::zeros(m), flags = syspoly_detail::zeros(m);
  return 1;
}

}  // namespace

int zlk_tableau_roots_num_linear_finitefield_nvariate_real_selector(t_cctx* ctx, const t_tableau* system, int,
                                                                    t_idcommon*& roots, t_idcommon*& radii,
                                                                    t_idcommon*& flags, const couple* vars) {
  roots = radii = flags = nullptr;
  const t_idcommon* first = system->getid(0);
  // The storage width of the first equation fixes the word type for all the matrices; any other
  // type ends in -1 with no error raised here.
  if (t_idpolintmod8::issametype(first)) return finitefield<unsigned char>(ctx, system, roots, radii, flags, vars);
  if (t_idpolintmod16::issametype(first)) return finitefield<unsigned short>(ctx, system, roots, radii, flags, vars);
  if (t_idpolintmod32::issametype(first)) return finitefield<unsigned int>(ctx, system, roots, radii, flags, vars);
  return -1;
}

// ---- in doubles ----

int zlk_tableau_roots_num_linear_approx_nvariate_real(t_cctx* ctx, const t_tableau* system, int, t_idcommon*& roots,
                                                      t_idcommon*& radii, t_idcommon*& flags, const couple* vars) {
  roots = radii = flags = nullptr;
  const int n = system->getSize(), m = couple::size(vars);
  // [A | B] in one array: column n is the right-hand side
  t_tableau* AB = creeinit_tab2D(1, n, 1, n + 1);
  for (int i = 0; i < n && !zlk_errorflag(); ++i) {
    const t_idcommon* e = system->getid(i);
    for (int j = 0; j < n; ++j)
      syspoly_detail::put(AB, i * (n + 1) + j, j < m ? coefficient(ctx, e, vars, j) : syspoly_detail::zero());
    t_idcommon* c = coefficient(ctx, e, vars, -1);
    syspoly_detail::put(AB, i * (n + 1) + n, c ? c->Vneg(ctx, 1) : syspoly_detail::zero());
  }
  void* buf = nullptr;
  int rows = 0, cols = 0;
  short kind = 0;
  const bool read = !zlk_errorflag() && dim2matrixlapack(ctx, AB, &buf, &rows, &cols, &kind);
  AB->Vdelete();
  if (!read) return -1;
  // Any kind other than the three real ones is read as complex, which decides both the LAPACK
  // routine and how the buffer is cast.
  const bool cplx = !(kind == IDF_VECDBL || kind == IDF_VECQUAD || kind == IDF_VECFPMP);
  const t_lapacklib* lapack = zlk_lapacklib();
  int info = 0;
  if (lapack) {
    const int one = 1;
    std::vector<int> pivots((size_t)n);
    int* ipiv = pivots.data();
    if (cplx) {
      complexe* a = static_cast<complexe*>(buf);
      // LAPACK stores by columns, so the right-hand side follows the n·n matrix entries: for n =
      // 3, entries 0 to 8 are the matrix and 9 to 11 the right-hand side. The call overwrites the
      // matrix with its LU factors and the right-hand side with the solution.
      lapack->zgesv(&n, &one, a, &n, ipiv, a + (size_t)n * (size_t)n, &n, &info);
    } else {
      double* a = static_cast<double*>(buf);
      lapack->dgesv(&n, &one, a, &n, ipiv, a + (size_t)n * (size_t)n, &n, &info);
    }
    // A negative info names a bad argument, hence an internal error; a positive one means an
    // exactly zero pivot, a singular matrix.
    if (info < 0) zlk_iceerror(1050, "zlk_tableau_roots_num_linear_approx_nvariate_real", info);
    if (info > 0) zlk_runerror(ctx, 305);
  }
  t_tableau* x = nullptr;
  // Without a LAPACK library x stays null and the result is -1.
  if (lapack && info == 0) {
    // The solution is read from where the right-hand side was, and before the buffer is freed.
    x = cplx ? matrixlapackzdbl2dim(static_cast<complexe*>(buf) + (size_t)n * (size_t)n, n, 1, 2)
             : matrixlapackdbl2dim(static_cast<double*>(buf) + (size_t)n * (size_t)n, n, 1, 2);
  }
  std::free(buf);
  if (!x) return -1;
  roots = x, radii = syspoly_detail::zeros(n), flags = syspoly_detail::zeros(n);
  return 1;
}

int zlk_tableau_roots_num_linear_nvariate_real(t_cctx* ctx, const t_tableau* system, int count, t_idcommon*& roots,
                                               t_idcommon*& radii, t_idcommon*& flags, const couple* vars) {
  roots = radii = flags = nullptr;
  // the exact solvers' matrices have a row per equation: more unknowns than
  // equations leave the solution undetermined
  if (couple::size(vars) > system->getSize()) {
    // Checked first, so the solvers below can count on n >= m when they index columns by variable.
    // Two equations in three variables stop here even if they contradict each other.
    zlk_runerror(ctx, 650, vars->var1->getName(), "roots_num");
    return -1;
  }
  const t_idcommon* first = system->getid(0);
  if (zlk_id_ispolintmod(first))
    return zlk_tableau_roots_num_linear_finitefield_nvariate_real_selector(ctx, system, count, roots, radii, flags,
                                                                           vars);
  if (system->isringQ())
    return zlk_tableau_roots_num_linear_exact_nvariate_real<__mpq_struct>(ctx, system, count, roots, radii, flags,
                                                                          vars);
  if (system->isringQI())
    return zlk_tableau_roots_num_linear_exact_nvariate_real<t_zratmp>(ctx, system, count, roots, radii, flags, vars);
  return zlk_tableau_roots_num_linear_approx_nvariate_real(ctx, system, count, roots, radii, flags, vars);
}
