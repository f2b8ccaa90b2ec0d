// The block-product kernels of Fourier blocks: one template per combination
// of element types (the element pointer types of blocks/core/hcoef_storage.h),
// whose element step is the fminc overload of the three types. The result box
// is given (the hull of the operands' boxes): a product term outside it is
// never formed. A kernel adds into the zero-filled result block and never
// allocates one.
//
// Over two or more variables the sequential loop nest and the parallel form
// (one task per result degree of the first variable) add the contributions to
// any result element in increasing element index of the first operand, so
// both give bit-identical results.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <type_traits>
#include <vector>
#include "blocks/core/cf.h"
#include "blocks/fourier/cfmul.h"
#include "blocks/core/hcoef_storage.h"
#include "coef/dbl_ops.h"
#include "numbers/mp/mp.h"
#include "numbers/common/common.h"
#include "numbers/machine/machine.h"
#include "numbers/complex/complex.h"
#include "parallel/zlk_parallel.h"
#include "runtime/objects/objects.h"
#include "series/arith/arith.h"

// r[k] = r[k] + x * b[k] for k < n: a product then a sum, never fused, so
// the numbers are those of the element step; four at a time where the
// processor has AVX2.
void cf_axpy_run(double* r, double x, const double* b, int64_t n);
// A product of double blocks over two variables: the operands' and the
// result's elements and boxes (lower and upper bounds per variable); skip:
// zero elements of a add nothing.
struct t_cf_dbl2 {
  const double *a, *b;
  double* r;
  int64_t la[2], ua[2], lb[2], ub[2], lr[2], ur[2];
  bool skip;
};
// Every product term inside the result's box added in, a's elements in
// increasing index for each result element as the element walk adds them;
// one: only those of the result's degree d in the first variable.
void cf_dbl2_rows(const t_cf_dbl2& p, bool one, int64_t d);

// A product of blocks of machine words into 128-bit sums over two variables
// (the numerators of GMP blocks whose sums pass 53 bits): the operands' and
// the result's elements and boxes.
struct t_cf_w2 {
  const int64_t *a, *b;
  __int128* r;
  int64_t la[2], ua[2], lb[2], ub[2], lr[2], ur[2];
};
// Every product term inside the result's box added in, or (one) those of the
// result's degree d in the first variable. Each element of a result row is
// one sum kept in registers over the pairs of rows that reach it, added to
// the result once: the sums are exact, so their order is free.
void cf_w2_rows(const t_cf_w2& p, bool one, int64_t d);

namespace cfmul_detail {

// n work entries on the stack (the heap past 32 variables).
template <class T>
struct t_work {
  T small[32];
  std::vector<T> big;
  T* p;
  explicit t_work(int n) : p(small) {
    if (n > 32) big.resize(n), p = big.data();
  }
  operator T*() { return p; }
};

template <class P>
using elem = std::remove_pointer_t<P>;

// Elements of a whose products add nothing are skipped: an exact zero adds
// nothing to whatever exact number it meets (a machine fraction only while
// neither it nor the number met has fallen back to a double). A floating
// zero (double, quad, complex, MPFR) times a finite number is a zero, and
// adding a zero leaves every element of a result that started at +0 as it
// is (a sum of round-to-nearest additions that starts at +0 is never -0):
// it is skipped when every element of b is finite, "finite" being "not
// fallen back" for the machine fractions. Two kinds multiply every element:
// the intervals, whose lower bounds are summed rounding down (+0 plus the
// -0 of a zero product is -0), and MPC numbers, whose real part is summed
// in two fused steps (a zero times a negative real part makes it -0): a zero
// product skipped would change the sign of a zero bound or part.
template <class E>
inline bool zero(const E&) {
  return false;
}
inline bool zero(const double& x) { return x == 0; }
inline bool zero(const complexe& x) { return x.re == 0 && x.im == 0; }
inline bool zero(const zquad& x) { return x.re == 0 && x.im == 0; }
inline bool zero(const int64_t& x) { return x == 0; }
inline bool zero(const ratovf& x) { return ratovf_israt(x) && x.num == 0; }
inline bool zero(const zratovf& x) { return !zratovf_iszdbl(x) && x.re.num == 0 && x.im.num == 0; }
inline bool zero(const __mpz_struct (&x)[1]) { return mpz_sgn(x) == 0; }
inline bool zero(const __mpq_struct (&x)[1]) { return mpq_sgn(x) == 0; }
inline bool zero(const __mpfr_struct (&x)[1]) { return mpfr_zero_p(x) != 0; }
inline bool zero(const t_zintmp& x) { return mpz_sgn(x.re) == 0 && mpz_sgn(x.im) == 0; }
inline bool zero(const t_zratmp& x) { return mpq_sgn(x.re) == 0 && mpq_sgn(x.im) == 0; }
template <class E>
inline bool finite(const E&) {
  return true;
}
inline bool finite(const double& x) { return std::isfinite(x); }
inline bool finite(const complexe& x) { return std::isfinite(x.re) && std::isfinite(x.im); }
inline bool finite(const zquad& x) { return std::isfinite(x.re) && std::isfinite(x.im); }
inline bool finite(const ratovf& x) { return ratovf_israt(x); }
inline bool finite(const zratovf& x) { return !zratovf_iszdbl(x); }
inline bool finite(const __mpfr_struct (&x)[1]) { return mpfr_number_p(x) != 0; }
inline bool finite(const __mpc_struct (&x)[1]) {
  return mpfr_number_p(mpc_realref(x)) != 0 && mpfr_number_p(mpc_imagref(x)) != 0;
}
// Whether the zero elements of a may be skipped against b.
template <class P1, class P2>
inline bool skips_zeros(const fourcoef& b) {
  const P2 B = static_cast<P2>(b.block->data);
  for (int i = 0; i < b.block->count; ++i)
    if (!finite(B[i])) return false;
  return true;
}

// The valid range of the second operand in variable v for exponent x of the
// first: [max(lb, lr - x), min(ub, ur - x)], empty when lo > hi.
inline void brange(const fourvardeg* b, const fourvardeg* r, int v, int64_t x, int64_t& lo, int64_t& hi) {
  lo = std::max<int64_t>(b->lower[v], (int64_t)r->lower[v] - x);
  hi = std::min<int64_t>(b->upper[v], (int64_t)r->upper[v] - x);
}

// Adds A[ia] times every run of b inside [jlo, jhi] (variables 1.. n - 1 as
// the odometer walks them, variable 0 fixed at jlo[0] == jhi[0] or walking
// too) into r; eA is the exponent vector of A[ia].
template <class P1, class P2, class PR>
inline void runs(const fourcoef& a, int ia, const int32_t* eA, const fourcoef& b, fourcoef* r, const int64_t* jlo,
                 const int64_t* jhi, int32_t* eB, int32_t* eR) {
  const int n = (int)r->descr->count;
  const elem<P1>& x = hcoef_elem<P1>(a.block->data, ia);
  const P2 B = static_cast<P2>(b.block->data);
  const PR R = static_cast<PR>(r->block->data);
  const int64_t run = jhi[n - 1] - jlo[n - 1] + 1;
  for (int v = 0; v < n; ++v) {
    eB[v] = (int32_t)jlo[v];
    eR[v] = eA[v] + eB[v];
  }
  for (;;) {
    const int ib = fvd_indice(b.descr, eB), ir = fvd_indice(r->descr, eR);
    if constexpr (std::is_same_v<P1, double*> && std::is_same_v<P2, double*> && std::is_same_v<PR, double*>)
      cf_axpy_run(R + ir, x, B + ib, run);
    else
      for (int64_t k = 0; k < run; ++k) fminc(R[ir + k], x, B[ib + k]);
    if (n < 2) return;
    int v = n - 2;
    ++eB[v];
    while (v > 0 && eB[v] > jhi[v]) {
      eB[v] = (int32_t)jlo[v];
      eR[v] = eA[v] + eB[v];
      --v;
      ++eB[v];
    }
    eR[v] = eA[v] + eB[v];
    if (eB[0] > jhi[0]) return;
  }
}

// Whether A's element at eA reaches the result box; the ranges filled.
inline bool contributes(const fourvardeg* b, const fourvardeg* r, const int32_t* eA, int first, int64_t* jlo,
                        int64_t* jhi) {
  for (int v = first; v < (int)r->count; ++v) {
    brange(b, r, v, eA[v], jlo[v], jhi[v]);
    if (jlo[v] > jhi[v]) return false;
  }
  return true;
}

}  // namespace cfmul_detail

namespace cfmul_detail {
template <class P1, class P2, class PR>
constexpr bool all_doubles = std::is_same_v<P1, double*> && std::is_same_v<P2, double*> && std::is_same_v<PR, double*>;
template <class P1, class P2, class PR>
constexpr bool words_128 =
    std::is_same_v<P1, int64_t*> && std::is_same_v<P2, int64_t*> && std::is_same_v<PR, __int128*>;
inline t_cf_w2 w2(const fourcoef* res, const fourcoef& a, const fourcoef& b) {
  t_cf_w2 p{static_cast<const int64_t*>(a.block->data), static_cast<const int64_t*>(b.block->data),
            static_cast<__int128*>(res->block->data), {}, {}, {}, {}, {}, {}};
  for (int v = 0; v < 2; ++v) {
    p.la[v] = a.descr->lower[v], p.ua[v] = a.descr->upper[v];
    p.lb[v] = b.descr->lower[v], p.ub[v] = b.descr->upper[v];
    p.lr[v] = res->descr->lower[v], p.ur[v] = res->descr->upper[v];
  }
  return p;
}
inline t_cf_dbl2 dbl2(const fourcoef* res, const fourcoef& a, const fourcoef& b, bool skip) {
  t_cf_dbl2 p{static_cast<const double*>(a.block->data), static_cast<const double*>(b.block->data),
              static_cast<double*>(res->block->data), {}, {}, {}, {}, {}, {}, skip};
  for (int v = 0; v < 2; ++v) {
    p.la[v] = a.descr->lower[v], p.ua[v] = a.descr->upper[v];
    p.lb[v] = b.descr->lower[v], p.ub[v] = b.descr->upper[v];
    p.lr[v] = res->descr->lower[v], p.ur[v] = res->descr->upper[v];
  }
  return p;
}
}  // namespace cfmul_detail

template <class P1, class P2, class PR>
void zlk_cf_mul2bloc_multivar_seq(t_cctx*, fourcoef* res, const fourcoef a, const fourcoef b) {
  using namespace cfmul_detail;
  const bool skip = skips_zeros<P1, P2>(b);
  if constexpr (all_doubles<P1, P2, PR>) {
    if (res->descr->count == 2) return cf_dbl2_rows(dbl2(res, a, b, skip), false, 0);
  }
  if constexpr (words_128<P1, P2, PR>) {
    if (res->descr->count == 2) return cf_w2_rows(w2(res, a, b), false, 0);
  }
  const int n = (int)res->descr->count;
  int32_t* eA = fvd_initexpo(a.descr);
  t_work<int64_t> jlo(n), jhi(n);
  t_work<int32_t> eB(n), eR(n);
  for (int i = 0; i < a.block->count; ++i) {
    if (!(skip && zero(hcoef_elem<P1>(a.block->data, i))) && contributes(b.descr, res->descr, eA, 0, jlo, jhi))
      runs<P1, P2, PR>(a, i, eA, b, res, jlo, jhi, eB, eR);
    fvd_incexpo(a.descr, eA, (uint32_t)(n - 1));
  }
  free(eA);
}

// One task per result degree d of the first variable: it writes only the
// result elements of that degree.
template <class P1, class P2, class PR>
class t_f_mul2bloc_multivar_par : public t_parallelloop<t_f_mul2bloc_multivar_par<P1, P2, PR>, int> {
 public:
  t_f_mul2bloc_multivar_par(t_cctx* ctx, fourcoef* res, const fourcoef& a, fourcoef& b)
      : t_parallelloop<t_f_mul2bloc_multivar_par<P1, P2, PR>, int>(*ctx),
        m_res(res),
        m_a(&a),
        m_b(&b),
        m_skip(cfmul_detail::skips_zeros<P1, P2>(b)) {}
  void runcctx(int d, t_cctx&) {
    using namespace cfmul_detail;
    const fourvardeg *A = m_a->descr, *B = m_b->descr, *R = m_res->descr;
    const int n = (int)R->count;
    if constexpr (all_doubles<P1, P2, PR>) {
      if (n == 2) return cf_dbl2_rows(dbl2(m_res, *m_a, *m_b, m_skip), true, d);
    }
    if constexpr (words_128<P1, P2, PR>) {
      if (n == 2) return cf_w2_rows(w2(m_res, *m_a, *m_b), true, d);
    }
    t_work<int32_t> eA(n), eB(n), eR(n);
    t_work<int64_t> jlo(n), jhi(n);
    for (int32_t i = A->lower[0];; ++i) {
      // b's degree in the first variable is d - i
      const int64_t j0 = (int64_t)d - i;
      if (j0 >= B->lower[0] && j0 <= B->upper[0]) {
        eA[0] = i;
        for (int v = 1; v < n; ++v) eA[v] = A->lower[v];
        jlo[0] = jhi[0] = j0;
        int ia = fvd_indice(A, eA);
        do {
          if (!(m_skip && zero(hcoef_elem<P1>(m_a->block->data, ia))) && contributes(B, R, eA, 1, jlo, jhi))
            runs<P1, P2, PR>(*m_a, ia, eA, *m_b, m_res, jlo, jhi, eB, eR);
          fvd_incexpo(A, eA, (uint32_t)(n - 1));
          ++ia;
        } while (eA[0] == i);
      }
      if (i == A->upper[0]) break;
    }
  }

 private:
  fourcoef* m_res;
  const fourcoef* m_a;
  fourcoef* m_b;
  bool m_skip;
};

template <class P1, class P2, class PR>
void zlk_cf_mul2bloc_multivar_par(t_cctx* ctx, fourcoef* res, const fourcoef a, fourcoef b) {
  parallel_loop_for1_largegrain(*ctx, res->descr->lower[0], res->descr->upper[0],
                                t_f_mul2bloc_multivar_par<P1, P2, PR>(ctx, res, a, b));
}

namespace cfmul_detail {
// Element types whose zeros the pair walk leaves out: every kind's but the
// intervals' and MPC's (see zero above), the floating and machine fraction
// ones when every element of both blocks is finite, and the machine words
// of the GMP integers' kernel.
template <class E>
constexpr bool sparse_elem =
    std::is_same_v<E, int64_t> || std::is_same_v<E, __mpz_struct[1]> || std::is_same_v<E, __mpq_struct[1]> || std::is_same_v<E, t_zintmp> ||
    std::is_same_v<E, t_zratmp> || std::is_same_v<E, double> || std::is_same_v<E, complexe> ||
    std::is_same_v<E, zquad> || std::is_same_v<E, ratovf> || std::is_same_v<E, zratovf> ||
    std::is_same_v<E, __mpfr_struct[1]>;
// Elements whose product is a few machine instructions: a pair of the walk
// below costs many of them.
template <class E>
constexpr bool machine_elem = std::is_same_v<E, int64_t> || std::is_same_v<E, double> || std::is_same_v<E, complexe> || std::is_same_v<E, zquad>;

// The non-zero elements of a block: their indices in increasing order, their
// exponents, and per degree of the first variable where they start.
struct t_nonzero {
  std::vector<int> at;
  std::vector<int32_t> e;    // n per element
  std::vector<size_t> rows;  // by first degree - lower[0]: [rows[k], rows[k + 1]) in at
};
// The count of non-zero elements of a block, -1 when one is not finite.
template <class P>
int64_t count_nonzero(const fourcoef& f) {
  int64_t n = 0;
  for (int i = 0; i < f.block->count; ++i) {
    const elem<P>& x = hcoef_elem<P>(f.block->data, i);
    if (!finite(x)) return -1;
    n += !zero(x);
  }
  return n;
}
template <class P>
void nonzero_of(const fourcoef& f, int64_t count, t_nonzero& out) {
  const int n = (int)f.descr->count;
  out.at.reserve((size_t)count);
  out.e.reserve((size_t)count * (size_t)n);
  out.rows.assign((size_t)(f.descr->upper[0] - f.descr->lower[0]) + 2, 0);
  int32_t* e = fvd_initexpo(f.descr);
  for (int i = 0; i < f.block->count; ++i) {
    if (!zero(hcoef_elem<P>(f.block->data, i))) {
      out.at.push_back(i);
      out.e.insert(out.e.end(), e, e + n);
      ++out.rows[(size_t)(e[0] - f.descr->lower[0]) + 1];
    }
    fvd_incexpo(f.descr, e, (uint32_t)(n - 1));
  }
  free(e);
  for (size_t k = 1; k < out.rows.size(); ++k) out.rows[k] += out.rows[k - 1];
}

// The product of blocks holding few numbers for their boxes, pair of
// non-zero elements by pair: each result element receives its terms in
// increasing index of a's elements, as the element walk adds them, so the
// sequential and the parallel form (one task per result degree of the first
// variable) give the element walk's numbers bit for bit.
template <class P1, class P2, class PR>
struct t_sparse_product {
  const fourcoef &a, &b;
  fourcoef* res;
  t_nonzero A, B;
  // the terms of a's non-zero element k with b's from index b0 to b1;
  // how many fell inside the result's box
  int64_t terms(size_t k, size_t b0, size_t b1, int32_t* eR) const {
    const fourvardeg* R = res->descr;
    const int n = (int)R->count;
    const elem<P1>& x = hcoef_elem<P1>(a.block->data, A.at[k]);
    const P2 Bv = static_cast<P2>(b.block->data);
    const PR Rv = static_cast<PR>(res->block->data);
    const int32_t* eA = A.e.data() + k * (size_t)n;
    int64_t formed = 0;
    for (size_t j = b0; j < b1; ++j) {
      const int32_t* eB = B.e.data() + j * (size_t)n;
      bool in = true;
      for (int v = 0; v < n && in; ++v) {
        eR[v] = eA[v] + eB[v];
        in = eR[v] >= R->lower[v] && eR[v] <= R->upper[v];
      }
      if (!in) continue;
      fminc(Rv[fvd_indice(R, eR)], x, Bv[B.at[j]]);
      ++formed;
    }
    return formed;
  }
  int64_t all() const {
    t_work<int32_t> eR((int)res->descr->count);
    int64_t formed = 0;
    for (size_t k = 0; k < A.at.size(); ++k) formed += terms(k, 0, B.at.size(), eR);
    return formed;
  }
  // the terms of result degree d in the first variable
  int64_t row(int64_t d) const {
    const int n = (int)res->descr->count;
    t_work<int32_t> eR(n);
    int64_t formed = 0;
    for (size_t k = 0; k < A.at.size(); ++k) {
      const int64_t j = d - A.e[k * (size_t)n] - b.descr->lower[0];
      if (j < 0 || j + 1 >= (int64_t)B.rows.size()) continue;
      formed += terms(k, B.rows[(size_t)j], B.rows[(size_t)j + 1], eR);
    }
    return formed;
  }
};

template <class P1, class P2, class PR>
class t_f_sparse_par : public t_parallelloop<t_f_sparse_par<P1, P2, PR>, int> {
 public:
  t_f_sparse_par(t_cctx* ctx, const t_sparse_product<P1, P2, PR>* p)
      : t_parallelloop<t_f_sparse_par<P1, P2, PR>, int>(*ctx), m_p(p) {}
  void runcctx(int d, t_cctx&) { g_zlk_cf_sparse_terms += m_p->row(d); }

 private:
  const t_sparse_product<P1, P2, PR>* m_p;
};

// res += a*b pair of non-zero elements by pair, when the pairs are far
// fewer than the products the element walk forms; false with nothing done
// otherwise.
template <class P1, class P2, class PR>
bool sparse_mul2bloc(t_cctx* ctx, fourcoef* res, const fourcoef& a, const fourcoef& b, bool par) {
  if constexpr (!sparse_elem<elem<P1>> || !sparse_elem<elem<P2>>) {
    return false;
  } else {
    const int64_t ta = count_nonzero<P1>(a);
    if (ta < 0) return false;
    const int64_t tb = count_nonzero<P2>(b);
    if (tb < 0) return false;
    // the element walk skips a's zeros and multiplies b's whole box; a
    // pair costs more than one product of its runs, most with machine numbers
    const int64_t walk = ta * (int64_t)b.block->count;
    const int64_t cost = machine_elem<elem<P1>> && machine_elem<elem<P2>> ? 16 : 2;
    if (ta == 0 || tb == 0 || cost * ta * tb > walk) return ta == 0 || tb == 0;
    t_sparse_product<P1, P2, PR> p{a, b, res, {}, {}};
    nonzero_of<P1>(a, ta, p.A);
    nonzero_of<P2>(b, tb, p.B);
    if (par && (double)ta * (double)tb > (double)g_zlk_polymul_parpairs && res->descr->lower[0] < res->descr->upper[0])
      parallel_loop_for1_largegrain(*ctx, res->descr->lower[0], res->descr->upper[0], t_f_sparse_par<P1, P2, PR>(ctx, &p));
    else
      g_zlk_cf_sparse_terms += p.all();
    return true;
  }
}
}  // namespace cfmul_detail

template <class P1, class P2, class PR>
void zlk_cf_mul2bloc(t_cctx* ctx, fourcoef* res, const fourcoef& a, const fourcoef& b, bool par) {
  if (cfmul_detail::sparse_mul2bloc<P1, P2, PR>(ctx, res, a, b, par)) return;
  if (res->descr->count >= 2) {
    if (par)
      zlk_cf_mul2bloc_multivar_par<P1, P2, PR>(ctx, res, a, b);
    else
      zlk_cf_mul2bloc_multivar_seq<P1, P2, PR>(ctx, res, a, b);
    return;
  }
  const fourvardeg *da = a.descr, *db = b.descr, *dr = res->descr;
  const P1 A = static_cast<P1>(a.block->data);
  const P2 B = static_cast<P2>(b.block->data);
  const PR R = static_cast<PR>(res->block->data);
  const bool skip = cfmul_detail::skips_zeros<P1, P2>(b);
  for (int64_t i = da->lower[0]; i <= da->upper[0]; ++i) {
    const int64_t jlo = std::max<int64_t>(db->lower[0], dr->lower[0] - i);
    const int64_t jhi = std::min<int64_t>(db->upper[0], dr->upper[0] - i);
    const auto& x = A[i - da->lower[0]];
    if (skip && cfmul_detail::zero(x)) continue;
    if constexpr (std::is_same_v<P1, double*> && std::is_same_v<P2, double*> && std::is_same_v<PR, double*>) {
      if (jhi >= jlo) cf_axpy_run(R + (jlo + i - dr->lower[0]), x, B + (jlo - db->lower[0]), jhi - jlo + 1);
    } else {
      for (int64_t j = jlo, ib = jlo - db->lower[0], ir = jlo + i - dr->lower[0]; j <= jhi; ++j, ++ib, ++ir)
        fminc(R[ir], x, B[ib]);
    }
  }
}
