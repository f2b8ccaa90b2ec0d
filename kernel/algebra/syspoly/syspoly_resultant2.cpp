// Two equations P = Q = 0 in x, y: Res_x(P, Q) gives the candidate values of
// y and Res_y(P, Q) those of x; every pair of their real root intervals is a
// candidate box. A box is refuted when P or Q keeps one sign on it, proved
// when P and Q change sign across opposite edges (Miranda) or when one
// Krawczyk step maps it into itself. Boxes still undecided get one more
// chance: a form t = y + x/k that keeps the candidates' t-ranges apart, and
// the roots of the eliminant in t, tell which candidates hold a solution.
#include <atomic>
#include <cmath>
#include <cstdint>
#include <vector>
#include "algebra/syspoly/syspoly_boxes.h"
#include "algebra/syspoly/syspoly_resultant2.h"
#include "coef/bool_struct.h"
#include "coef/coef_cctxsettings.h"
#include "coef/coefarithm.h"
#include "coef/coefcree.h"
#include "coef/coefutil.h"
#include "coef/division.h"
#include "numbers/machine/machine.h"
#include "numeric/arrays/arrays.h"
#include "parallel/zlk_parallel.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "runtime/containers/containers.h"
#include "series/values/values.h"

namespace {

// Eliminates x (i = 0: the roots are values of y) or y (i = 1: values of x)
// and isolates the eliminant's real roots. A constant eliminant is kept
// unisolated for the caller's error 647.
void zlk_tableau_roots_num_bivariate_real_var(int i, t_cctx* ctx, const t_idcommon* P, const t_idcommon* Q,
                                              const couple* vars, double eps, t_rootlist& r) {
  r.clear();
  t_variable* v = i == 1 ? vars->next->var1 : vars->var1;
  r.eliminant =
      zlk_id_resultant(ctx, const_cast<t_idcommon*>(P), 0, const_cast<t_idcommon*>(Q), 0, v, nullptr);
  if (zlk_errorflag() || !r.eliminant) return;
  if (r.isconstant()) {
    r.count = 0;
    return;
  }
  t_idcommon* n = r.eliminant->Vroots_interval(ctx, true, r.roots, eps);
  if (n && !zlk_errorflag()) r.count = n->Vgetinteger();
  if (n) n->Vdelete();
}

t_intcoef2 point(t_cctx* ctx, const coef& c) { return t_intcoef2(ctx, c, c); }

// The sign test: 0 when P or Q keeps a sign on the box, 1 when P changes sign
// between the left and right edges and Q between the bottom and top ones (or
// the other way round), 2 otherwise; boxes of zero width in a side are
// judged on what is left of their edges.
int zlk_tableau_roots_checksolution(const t_intcoef2& X, const t_intcoef2& Y, const t_polytables& P,
                                    const t_polytables& Q) {
  t_cctx* c = X.getcctx();
  const t_intcoef2 FP = zlk_interval_coef_num(X, Y, P.coefs(), P.exps());
  const t_intcoef2 FQ = zlk_interval_coef_num(X, Y, Q.coefs(), Q.exps());
  if (!FP.contain0() || !FQ.contain0()) return 0;
  const t_intcoef2 Xl = point(c, X.getinf()), Xh = point(c, X.getsup());
  const t_intcoef2 Yl = point(c, Y.getinf()), Yh = point(c, Y.getsup());
  auto on = [](const t_intcoef2& A, const t_intcoef2& B, const t_polytables& t) {
    return zlk_interval_coef_num2(A, B, t.coefs(), t.exps());
  };
  const t_intcoef2 Pl = on(Xl, Y, P), Ph = on(Xh, Y, P), Pb = on(X, Yl, P), Pt = on(X, Yh, P);
  const t_intcoef2 Ql = on(Xl, Y, Q), Qh = on(Xh, Y, Q), Qb = on(X, Yl, Q), Qt = on(X, Yh, Q);
  const bool p1 = (Pl * Ph).cmple0(), p2 = (Qb * Qt).cmple0(), p3 = (Pb * Pt).cmple0(), p4 = (Ql * Qh).cmple0();
  int s = (p1 && p2) || (p3 && p4) ? 1 : 2;
  if (X.iswidth0() && Y.iswidth0()) {
    if (FP.zlk_iszero() && FQ.zlk_iszero()) s = 1;
  } else if (X.iswidth0()) {
    if ((Qb.zlk_iszero() && Qt.zlk_iszero() && p3) || (Pb.zlk_iszero() && Pt.zlk_iszero() && p2)) s = 1;
  } else if (Y.iswidth0()) {
    if ((Ql.zlk_iszero() && Qh.zlk_iszero() && p1) || (Pl.zlk_iszero() && Ph.zlk_iszero() && p4)) s = 1;
  }
  return s;
}

// One Krawczyk step on a box the sign test left undecided: 1 when the image
// lies in the box, 0 when it misses a side, 2 otherwise (and when the
// Jacobian at the centre is singular). J holds dP/dx, dP/dy, dQ/dx, dQ/dy.
int zlk_tableau_roots_intervalkrawczyk(const t_intcoef2& X, const t_intcoef2& Y, const t_polytables& P, const t_polytables& Q,
                                       const std::vector<t_polytables>& J) {
  t_cctx* c = X.getcctx();
  coef cx = coef_zero(), cy = coef_zero();
  if (!syspoly_centre(c, X.getinf(), X.getsup(), cx) || !syspoly_centre(c, Y.getinf(), Y.getsup(), cy)) {
    annulcoef(&cx);
    return 2;
  }
  t_basicvector<t_intcoef2> z(2);
  z[0] = point(c, cx);
  z[1] = point(c, cy);
  annulcoef(&cx);
  annulcoef(&cy);
  std::vector<t_intcoef2> C;
  if (!syspoly_centre_inverse(c, J, z, "interpol", false, C)) return 2;
  std::vector<t_intcoef2> F, JX, D;
  F.push_back(zlk_interval_coef_num(z[0], z[1], P.coefs(), P.exps()));
  F.push_back(zlk_interval_coef_num(z[0], z[1], Q.coefs(), Q.exps()));
  for (const t_polytables& t : J) JX.push_back(zlk_interval_coef_num2(X, Y, t.coefs(), t.exps()));
  D.push_back(X - z[0]);
  D.push_back(Y - z[1]);
  const std::vector<t_intcoef2> K = syspoly_krawczyk_image(c, C, F, JX, D, z);
  if ((syspoly_inside(K[0], X) || X.iswidth0()) && (syspoly_inside(K[1], Y) || Y.iswidth0())) return 1;
  if (syspoly_disjoint(K[0], X) || syspoly_disjoint(K[1], Y)) return 0;
  return 2;
}

// The candidates (boxes not refuted) and their t-ranges under t = y + x/k.
struct t_separation {
  std::vector<int32_t> boxes;  // storage positions in the status matrix, row-major
  std::vector<coef> lo, hi;
  int32_t k = 0;
  ~t_separation() { clearranges(); }
  void clearranges() {
    for (coef& c : lo) annulcoef(&c);
    for (coef& c : hi) annulcoef(&c);
    lo.clear();
    hi.clear();
  }
};

coef abscoef(t_cctx* ctx, const coef& c) {
  if (sup_egal_coef(c, coef_zero())) return copycoef(c);
  return zlk_mulcoef(ctx, c, 1, coef_cctx_getneg1(ctx), 1);
}

// Looks for k in k0 .. k0 + 9 that keeps the candidates' t-ranges pairwise
// apart, k0 from the widest x bound and the widest gap between consecutive y
// intervals. With no gap (one y interval, or none positive) no k is chosen.
bool zlk_tableau_roots_RUR_separe(t_cctx* ctx, const t_rootlist& ry, const t_rootlist& rx,
                                  const std::vector<int32_t>& status, t_separation& sep) {
  const int32_t nx = rx.count, ny = ry.count;
  for (int32_t m = 0; m < (int32_t)status.size(); ++m)
    if (status[(size_t)m] != 0) sep.boxes.push_back(m);
  coef A = coef_zero(), G = coef_zero();
  for (const int32_t m : sep.boxes) {
    coef a = abscoef(ctx, rx.hi(m % nx)->getcoef());
    if (inf_coef(A, a)) std::swap(A, a);
    annulcoef(&a);
  }
  for (int32_t b = 1; b < ny; ++b) {
    coef g = zlk_addcoef(ctx, ry.lo(b)->getcoef(), 1,
                         zlk_mulcoef(ctx, ry.hi(b - 1)->getcoef(), 1, coef_cctx_getneg1(ctx), 1), 0);
    if (inf_coef(G, g)) std::swap(G, g);
    annulcoef(&g);
  }
  const bool gap = sup_coef(G, coef_zero()) != 0;
  double q = 0;
  if (gap) {
    coef halfg = division(ctx, G, 1, coef_creenum_init(2), 0);
    coef r = division(ctx, A, 1, halfg, 0);
    q = coef2dbl(r);
    annulcoef(&r);
  }
  annulcoef(&A);
  annulcoef(&G);
  // k is an integer of the form's coefficient: a quotient out of range
  // leaves the boxes undecided, as a missing gap does
  if (!gap || zlk_errorflag() || !std::isfinite(q) || q + 1.0 >= (double)(INT32_MAX - 10)) return false;
  const auto k0 = (int32_t)std::trunc(q + 1.0);
  const size_t N = sep.boxes.size();
  for (int32_t k = k0; k < k0 + 10; ++k) {
    sep.clearranges();
    coef kc = coef_creenum_init(k);
    for (const int32_t m : sep.boxes) {
      const int32_t a = m % nx, b = m / nx;
      sep.lo.push_back(zlk_addcoef(ctx, division(ctx, rx.lo(a)->getcoef(), 1, kc, 1), 0, ry.lo(b)->getcoef(), 1));
      sep.hi.push_back(zlk_addcoef(ctx, division(ctx, rx.hi(a)->getcoef(), 1, kc, 1), 0, ry.hi(b)->getcoef(), 1));
    }
    annulcoef(&kc);
    bool apart = !zlk_errorflag();
    for (size_t m = 0; apart && m < N; ++m)
      for (size_t l = m + 1; apart && l < N; ++l)
        apart = inf_coef(sep.hi[m], sep.lo[l]) || inf_coef(sep.hi[l], sep.lo[m]);
    if (apart) {
      sep.k = k;
      return true;
    }
  }
  sep.clearranges();
  return false;
}

// The undecided boxes against the roots of the eliminant in t = y + x/k:
// a candidate whose t-range meets a root interval of t is taken as a solution.
void zlk_tableau_roots_RUR(t_cctx* ctx, const t_rootlist& ry, const t_rootlist& rx, std::vector<int32_t>& status,
                           const t_idcommon* P, const t_idcommon* Q, const couple* vars, double eps) {
  t_separation sep;
  if (!zlk_tableau_roots_RUR_separe(ctx, ry, rx, status, sep)) return;
  t_variable* x = vars->var1;
  t_variable* y = vars->next->var1;
  const zlk::t_idobjectrw xv(ctx, x->Vgetandcopyvalue(ctx)), yv(ctx, y->Vgetandcopyvalue(ctx));
  const zlk::t_idobjectrw kk(ctx, sep.k);
  const zlk::t_idobjectrw w = zlk::t_idobjectro(ctx, yv.getid()) - xv.readonly2() / kk.readonly2();
  if (zlk_errorflag() || !w.getid()) return;
  const zlk::t_idobjectrw P2(ctx, const_cast<t_idcommon*>(P)->Vsubst(ctx, y, w.getid()));
  const zlk::t_idobjectrw Q2(ctx, const_cast<t_idcommon*>(Q)->Vsubst(ctx, y, w.getid()));
  if (zlk_errorflag() || !P2.getid() || !Q2.getid()) return;
  t_rootlist rt;
  zlk_tableau_roots_num_bivariate_real_var(0, ctx, P2.getid(), Q2.getid(), vars, eps / 2, rt);
  if (rt.count <= 0 || rt.isconstant()) return;
  for (size_t m = 0; m < sep.boxes.size(); ++m)
    for (int32_t j = 0; j < rt.count; ++j)
      if (inf_egal_coef(sep.lo[m], rt.hi(j)->getcoef()) && inf_egal_coef(rt.lo(j)->getcoef(), sep.hi[m])) {
        status[(size_t)sep.boxes[m]] = 1;
        break;
      }
}

}  // namespace

int solver_syspoly_2Q_resultant::solve(t_cctx* ctx, double eps, const t_tableau* system, const couple* variables,
                                       answer_syspoly& answer) {
  const t_idcommon* P = system->getid(0);
  const t_idcommon* Q = system->getid(1);
  t_rootlist elim[2];
  parallel_loop_for_fast3(*ctx, 0, 1, [&](int i, t_cctx* c) {
    zlk_tableau_roots_num_bivariate_real_var(i, c, P, Q, variables, eps, elim[i]);
    return true;
  });
  return syspoly_bivariate_boxes(ctx, eps, system, variables, elim[0], elim[1], answer);
}

int syspoly_bivariate_boxes(t_cctx* ctx, double eps, const t_tableau* system, const couple* variables,
                            const t_rootlist& ry, const t_rootlist& rx, answer_syspoly& answer) {
  const t_idcommon* P = system->getid(0);
  const t_idcommon* Q = system->getid(1);
  const t_rootlist* elim[2] = {&ry, &rx};
  if (zlk_errorflag() || ry.count == -1 || rx.count == -1) return -1;
  for (const t_rootlist* e : elim)
    if (e->count == 0 && !e->iszero()) {
      answer.Vinit(0);
      return 0;
    }
  if (ry.iszero() || rx.iszero()) {
    zlk_runerror(ctx, 647);
    return -1;
  }
  t_polytables tp, tq;
  {
    t_polytables t0, t1;  // the eliminants' arrays only tell that they can be had
    if (!tp.make(ctx, P, variables) || !tq.make(ctx, Q, variables) || !t0.make(ctx, ry.eliminant, variables) ||
        !t1.make(ctx, rx.eliminant, variables))
      return -1;
  }
  const int32_t nx = rx.count, ny = ry.count;
  const int64_t boxes = (int64_t)nx * ny;
  if (boxes > INT32_MAX) {
    zlk_runerror(ctx, 942, (long long)boxes);
    return -1;
  }
  if (!zlk_requestok(zlk_requestbytes((uint64_t)boxes, sizeof(int32_t)))) return -1;
  std::vector<t_polytables> J;
  if (!syspoly_jacobian(ctx, {P, Q}, variables, J)) return -1;
  std::vector<int32_t> status((size_t)boxes, 2);
  std::atomic<int32_t> undecided{0};
  parallel_loop_for_fast3(*ctx, 0, (int)boxes - 1, [&](int m, t_cctx* c) {
    const int32_t b = m / nx, a = m % nx;
    const t_intcoef2 X = rx.interval(c, a), Y = ry.interval(c, b);
    int s = zlk_tableau_roots_checksolution(X, Y, tp, tq);
    if (s == 2) s = zlk_tableau_roots_intervalkrawczyk(X, Y, tp, tq, J);
    status[(size_t)m] = s;
    if (s == 2) undecided.fetch_add(1, std::memory_order_relaxed);
    return true;
  });
  if (zlk_errorflag()) return -1;
  if (undecided.load() != 0) zlk_tableau_roots_RUR(ctx, ry, rx, status, P, Q, variables, eps);
  if (zlk_errorflag()) return -1;
  int32_t n = 0;
  for (const int32_t s : status) {
    if (s == 2) {
      zlk_runerror(ctx, 648);
      return 0;
    }
    n += s == 1;
  }
  answer.Vinit(n);
  if (n == 0) return 0;
  int root = 0;
  for (int32_t m = 0; m < (int32_t)boxes; ++m)
    if (status[(size_t)m] == 1) {
      const int32_t b = m / nx, a = m % nx;
      answer.Vaddroot(ctx, root++, rx.lo(a), rx.hi(a), ry.lo(b), ry.hi(b));
    }
  answer.Vfinish();
  return n;
}
