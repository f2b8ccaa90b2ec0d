// The pieces of the box decisions that the two resultant solvers share.
#include "algebra/syspoly/syspoly_boxes.h"
#include "algebra/syspoly/syspoly.h"
#include "coef/bool_struct.h"
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "numeric/matrices/matrices.h"
#include "numeric/arrays/arrays.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/containers/containers.h"
#include "series/values/values.h"

// Turns polynomials, root tables and box bounds into what a decision on a box needs. A solver has
// make and syspoly_jacobian build the arrays once, then for each box takes the centre, inverts the
// Jacobian there, forms the Krawczyk image and compares it with the box through syspoly_inside and
// syspoly_disjoint. Steps that can fail return false, and many of them also consult the error
// flag, which is shared state, so an error raised earlier makes them fail too. Owned objects are
// raw pointers released with Vdelete.
void t_polytables::clear() {
  if (m_coefs) m_coefs->Vdelete();
  if (m_exps) m_exps->Vdelete();
  m_coefs = m_exps = nullptr;
}

bool t_polytables::make(t_cctx* ctx, const t_idcommon* value, const couple* vars) {
  clear();
  // the arrays are built from the value, which stays as it is
  const bool ok = const_cast<t_idcommon*>(value)->Vcoef_tabexp(ctx, vars, m_coefs, m_exps);
  // Success needs both arrays to be real tables; on any failure both pointers go back to null, so
  // a half-built pair is never kept.
  if (ok && !zlk_errorflag() && coefs() && exps()) return true;
  clear();
  return false;
}

// dynamic_cast of a null pointer gives null, so both accessors may be called before make.
const t_tableau* t_polytables::coefs() const { return dynamic_cast<const t_tableau*>(m_coefs); }
const t_tableau* t_polytables::exps() const { return dynamic_cast<const t_tableau*>(m_exps); }

void t_rootlist::clear() {
  if (eliminant) eliminant->Vdelete();
  if (roots) roots->Vdelete();
  eliminant = roots = nullptr;
  // -1 marks the list as not computed, which differs from 0, a computed eliminant without real
  // roots.
  count = -1;
}

bool t_rootlist::isconstant() const { return eliminant && eliminant->getFlag() == IDF_CONSTANTE; }
bool t_rootlist::iszero() const {
  return isconstant() && egal_t_coef(static_cast<const t_constante*>(eliminant)->getcoef(), coef_zero()) != 0;
}

// Needs filled roots and 0 <= j < count, neither checked. With count 3, interval 1 has its lower
// bound at index 1 and its upper bound at 4.
const t_constante* t_rootlist::lo(int32_t j) const {
  return static_cast<const t_constante*>(static_cast<const t_tableau*>(roots)->getid(j));
}
const t_constante* t_rootlist::hi(int32_t j) const {
  return static_cast<const t_constante*>(static_cast<const t_tableau*>(roots)->getid(count + j));
}
t_intcoef2 t_rootlist::interval(t_cctx* ctx, int32_t j) const {
  return t_intcoef2(ctx, lo(j)->getcoef(), hi(j)->getcoef());
}

bool syspoly_centre(t_cctx* ctx, const coef& lo, const coef& hi, coef& c) {
  const t_constante a(nullptr, copycoef(lo)), b(nullptr, copycoef(hi));
  t_idcommon *centre = nullptr, *half = nullptr;
  zlk_tableau_get_center_width2(ctx, &a, &b, centre, half);
  if (half) half->Vdelete();
  const auto* k = dynamic_cast<const t_idcoef*>(centre);
  // k points into centre, so the coefficient is copied before centre is released. On failure c
  // keeps its old value.
  if (k) c = copycoef(k->getcoef());
  if (centre) centre->Vdelete();
  return k != nullptr;
}

// The row-major layout holds only if vars lists as many variables as there are equations. With
// three, dE_2/dx_1 (from 0) is entry 2·3 + 1 = 7. After false the vector may hold part of the
// entries.
bool syspoly_jacobian(t_cctx* ctx, const std::vector<const t_idcommon*>& equations, const couple* vars,
                      std::vector<t_polytables>& jacobian) {
  jacobian.clear();
  jacobian.reserve(equations.size() * equations.size());
  for (const t_idcommon* e : equations) {
    for (const couple* v = vars; v; v = v->next) {
      zlk::t_idobjectrw d(ctx, const_cast<t_idcommon*>(e)->Vderiv(ctx, v->var1, 0));
      if (zlk_errorflag() || !d.getid()) return false;
      jacobian.emplace_back();
      if (!jacobian.back().make(ctx, d.getid(), vars)) return false;
    }
  }
  return true;
}

namespace {

bool det_is_zero(t_cctx* ctx, t_tableau* m, const char* method) {
  coef d = matrix_det(ctx, m, 0, method);
  const bool zero = matrix_coef_exactzero(d) || egal_t_coef(d, coef_zero()) != 0;
  annulcoef(&d);
  return zero;
}

}  // namespace

bool syspoly_centre_inverse(t_cctx* ctx, const std::vector<t_polytables>& jacobian,
                            const t_basicvector<t_intcoef2>& z, const char* method, bool shift,
                            std::vector<t_intcoef2>& C) {
  const auto n = (int32_t)z.getsize();
  t_tableau* jc = creeinit_tab2D(1, n, 1, n);
  if (!jc) return false;
  for (int32_t i = 0; i < n * n; ++i) {
    // z consists of point intervals, so the lower bound serves as the entry. C need not be the
    // exact inverse: the Krawczyk image stays an enclosure for any C, which is also why the
    // diagonal may be shifted.
    t_intcoef2 v = zlk_interval_coef_num(z, jacobian[(size_t)i].coefs(), jacobian[(size_t)i].exps());
    init_elt_tab_idc(jc, new t_constante(nullptr, copycoef(v.getinf())), i);
  }
  bool singular = zlk_errorflag() || det_is_zero(ctx, jc, method);
  if (singular && shift && !zlk_errorflag()) {
    const zlk::t_idobjectrw tiny = zlk::t_idobjectrw(ctx, 10).pow_si(-64);
    for (int32_t i = 0; i < n && tiny.getid(); ++i) {
      // Diagonal entries are n + 1 apart: 0, 4, 8 for n = 3.
      const zlk::t_idobjectro d(ctx, jc->getid((n + 1) * i));
      init_elt_tab_idc(jc, (d + tiny.readonly2()).moveid(), (n + 1) * i);
    }
    // The shift can itself cancel an entry: diag(0, -10^-64) becomes diag(10^-64, 0), still
    // singular, so the determinant is taken again.
    singular = zlk_errorflag() || !tiny.getid() || det_is_zero(ctx, jc, method);
  }
  t_tableau* inv = singular ? nullptr : matrix_inverse(ctx, jc, 0);
  jc->Vdelete();
  if (!inv) return false;
  bool ok = !zlk_errorflag() && inv->getSize() == n * n;
  // Cleared only once an inverse exists and possibly filled in part, so C means something only
  // after true.
  C.clear();
  for (int32_t i = 0; ok && i < n * n; ++i) {
    const auto* e = dynamic_cast<const t_idcoef*>(inv->getid(i));
    if (!e) ok = false;
    else C.emplace_back(ctx, e->getcoef(), e->getcoef());
  }
  inv->Vdelete();
  return ok;
}

// For x² - 2 on [1, 2]: z = 1.5, C = 1/3, F = 0.25, JX = [2, 4], D = [-0.5, 0.5]. Then C·F = 1/12,
// 1 - M = [-1/3, 1/3] and K = 17/12 ± 1/6 = [1.25, 1.5833...], which lies in the box and holds the
// root 1.4142...
std::vector<t_intcoef2> syspoly_krawczyk_image(t_cctx* ctx, const std::vector<t_intcoef2>& C,
                                               const std::vector<t_intcoef2>& F,
                                               const std::vector<t_intcoef2>& JX,
                                               const std::vector<t_intcoef2>& D,
                                               const t_basicvector<t_intcoef2>& z) {
  const size_t n = F.size();
  const coef one = *ctx->get1();
  std::vector<t_intcoef2> K;
  K.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    t_intcoef2 cf(ctx), rest(ctx);
    for (size_t j = 0; j < n; ++j) cf += C[i * n + j] * F[j];
    for (size_t j = 0; j < n; ++j) {
      t_intcoef2 m(ctx);
      for (size_t l = 0; l < n; ++l) m += C[i * n + l] * JX[l * n + j];
      t_intcoef2 id = i == j ? t_intcoef2(ctx, one, one) : t_intcoef2(ctx);
      rest += (id - m) * D[j];
    }
    t_intcoef2 k = z[i] - cf;
    k += rest;
    K.push_back(std::move(k));
  }
  return K;
}

// Equal bounds count as inside.
bool syspoly_inside(const t_intcoef2& k, const t_intcoef2& b) {
  return inf_egal_coef(b.getinf(), k.getinf()) && inf_egal_coef(k.getsup(), b.getsup());
}

// Strict on purpose of the proof: a root in the box also lies in its image, so only a real gap
// refutes it. [1, 2] and [2, 3] share 2 and are not disjoint; [1, 3] and [2, 4] are neither inside
// nor disjoint.
bool syspoly_disjoint(const t_intcoef2& k, const t_intcoef2& b) {
  return inf_coef(k.getsup(), b.getinf()) || inf_coef(b.getsup(), k.getinf());
}
