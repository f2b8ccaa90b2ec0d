// Display of Fourier blocks: factorized (nested parentheses, one level per
// outer variable), distributed (each element a leaf with its powers), the
// monomial of a one-monomial block, and the cosine display, which walks the
// block variable by variable as a dense series polynomial is walked.
#include "blocks/fourier/affcf.h"
#include <algorithm>
#include <cstdlib>
#include <vector>
#include "blocks/core/cf.h"
#include "blocks/core/hcoef_extract.h"
#include "blocks/fourier/fourier.h"
#include "coef/coef_reptypes.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "output/affcos.h"
#include "output/affcos_walk.h"
#include "output/affiche.h"
#include "runtime/objects/objects.h"
#include "runtime/renderers/renderers.h"
#include "runtime/errors/errors.h"

namespace {

// A double element is also compared by value, so a cell that holds 0.0 or -0.0 is skipped by the
// printers below.
bool iszeroelement(const coef& e) { return zlk_iszero(e) || (e.flag == BH_DBL && coef2type<double>(e) == 0.0); }

// The exponent vector of the block's lower corner, freed on leaving.
struct t_expo {
  // Working state, not a constant: the printers advance it as an odometer in step with the element
  // position.
  int32_t* e;
  explicit t_expo(const fourvardeg* d) : e(fvd_initexpo(d)) {}
  ~t_expo() { free(e); }
  // A copy would hold the same array, and both destructors would free it.
  t_expo(const t_expo&) = delete;
  t_expo& operator=(const t_expo&) = delete;
};

// A missing block counts as empty, so the printing loops do nothing.
uint32_t positions(const fourcoef& f) { return f.block ? (uint32_t)f.block->count : 0; }

}  // namespace

// Elements are read in storage order, last variable fastest. C[k] counts the non-zero elements met
// in the current group of variable k, T those printed so far, and E.e[k] is the group's degree.
// With x and y both over 0..1 and elements 1, 2, 3, 4, the display has the shape 1+2*y+(3+4*y)*x:
// the group of degree 0 in x gets no parentheses.
int cf_sortie_fact(t_cctx* ctx, FILE* file, const fourcoef& f, bool, bool first, bool inproduct, int layout,
                   bool& numberwritten) {
  t_render* R = zlk_cctx_getrender(ctx, file);
  const fourvardeg* d = f.descr;
  const int n = (int)d->count;
  const int in = n - 1;
  t_expo E(d);
  std::vector<int> C(n, 0);
  int T = 0;
  if (inproduct) {
    if (!first) R->Vespacesigne_plus();
    R->Vmathparenthese_begin();
  }
  // Ends the group of variable k and moves to its next degree. The test repeats the opening
  // condition, non-zero degree and at least one element, so parentheses balance; the power must be
  // written before the degree is incremented.
  auto close = [&](int k) {
    if (C[k] > 0 && E.e[k] != 0) {
      R->Vmathparenthese_end();
      R->Vsigne_mul();
      R->Vvar1n(affvar_displayname(d->var[k]), E.e[k]);
    }
    C[k] = 0;
    ++E.e[k];
  };
  const uint32_t count = positions(f);
  uint32_t p = 0;
  while (p < count) {
    C[in] = 0;
    for (int deg = d->lower[in]; deg <= d->upper[in] && p < count; ++deg, ++p) {
      const coef e = Hextract(f.block, (int)p);
      if (iszeroelement(e)) continue;
      // s tells whether a plus is due before the next opening parenthesis. Going from the outer
      // variable inwards, it falls to 0 after a parenthesis opens, so directly nested ones open
      // without a sign, and returns to 1 where a group already holds an element.
      int s = T != 0;
      for (int k = 0; k < in; ++k) {
        if (++C[k] > 1) s = 1;
        if (E.e[k] != 0 && C[k] == 1) {
          if (s) R->Vespacesigne_plus();
          R->Vmathparenthese_begin();
          s = 0;
        }
      }
      // The element printer gets a copy of the flag, so its changes reach neither the next element
      // nor the caller.
      bool nw = numberwritten;
      // The element counts as first when nothing precedes it in its run and no sign is due, that
      // is at the start or just after a parenthesis.
      coef_rec(e).aff_fact_coef(ctx, file, &e, true, C[in] == 0 && s == 0, true, layout, nw);
      ++C[in];
      if (deg != 0) {
        R->Vsigne_mul();
        R->Vvar1n(affvar_displayname(d->var[in]), deg);
      }
      ++T;
    }
    // Inner groups close before outer ones. A degree past its upper bound goes back to the lower
    // one and the carry closes the next variable outwards; variable 0 is not reset, as the element
    // count ends the walk.
    if (n >= 2) {
      int k = n - 2;
      close(k);
      while (k != 0 && E.e[k] > d->upper[k]) {
        E.e[k] = d->lower[k];
        --k;
        close(k);
      }
    }
  }
  if (inproduct) R->Vmathparenthese_end();
  numberwritten = true;
  return 0;
}

int cf_sortie_dist(t_cctx* ctx, FILE* file, fourcoef f, list_sortie* head, list_sortie* tail, int first) {
  const fourvardeg* d = f.descr;
  const int n = (int)d->count;
  // The cells live in this vector and are relinked for every position; cells[i] belongs to
  // variable i.
  std::vector<list_sortie> cells(n);
  t_expo E(d);
  const uint32_t count = positions(f);
  // The exponents advance in the loop header so that the continue for a zero element keeps them in
  // step with p.
  for (uint32_t p = 0; p < count; ++p, fvd_incexpo(d, E.e, n - 1)) {
    list_sortie* first_linked = nullptr;
    list_sortie* last = tail;
    // Cuts off the cells of the previous element, which would otherwise remain linked when this
    // one has only zero exponents.
    if (tail) tail->next = nullptr;
    for (int i = 0; i < n; ++i) {
      if (E.e[i] == 0) continue;
      cells[i] = list_sortie{d->var[i], nullptr, E.e[i]};
      if (last) last->next = &cells[i];
      if (!first_linked) first_linked = &cells[i];
      last = &cells[i];
    }
    const coef e = Hextract(f.block, (int)p);
    if (iszeroelement(e)) continue;
    // Without pending powers the list begins at the block's own first cell, or is null for the
    // constant element.
    sortie_dist(ctx, file, e, head ? head : first_linked, last, first);
    first = 0;
  }
  // The caller's list must not keep a pointer into cells, which is destroyed on return.
  if (tail) tail->next = nullptr;
  return 0;
}

// Returns the number of characters written, 0 when all elements are zero or the non-zero one sits
// at degree 0 everywhere.
int cf_sortie_dist_semidist(FILE* file, fourcoef f) {
  const fourvardeg* d = f.descr;
  t_expo E(d);
  const uint32_t count = positions(f);
  int n = 0;
  for (uint32_t p = 0; p < count; ++p, fvd_incexpo(d, E.e, d->count - 1)) {
    if (iszeroelement(Hextract(f.block, (int)p))) continue;
    for (uint32_t i = 0; i < d->count; ++i)
      if (E.e[i] != 0) n += fprintf(file, "*") + affvar(file, d->var[i], E.e[i]);
    break;
  }
  return n;
}

// ------------------------------------------------------------ cosine display

using namespace affcos_detail;

namespace {

// The walk of one block: its descriptor, elements and strides.
struct t_cfwalk {
  t_cctx* ctx;
  FILE* file;
  // Held by reference: the coefficient must outlive the walk.
  const fourcoef& f;
  // Distance in the block between two neighbouring degrees of a variable, 1 for the last one.
  std::vector<int> stride;
  // The caller's marker, handed to both leaf printers so that the whole display shares one state.
  int* first;

  t_cfwalk(t_cctx* c, FILE* fl, const fourcoef& fc, int* fi) : ctx(c), file(fl), f(fc), first(fi) {
    const fourvardeg* d = f.descr;
    stride.assign(d->count, 1);
    // Widths 3, 5 and 2 give strides 10, 2 and 1.
    for (int j = (int)d->count - 2; j >= 0; --j) stride[j] = stride[j + 1] * (d->upper[j + 1] - d->lower[j + 1] + 1);
  }
  bool last(int depth) const { return depth + 1 == (int)f.descr->count; }
  coef element(int offset) const { return Hextract(f.block, offset); }
  int lo(int depth) const { return f.descr->lower[depth]; }
  int hi(int depth) const { return f.descr->upper[depth]; }
  // The offset is where the sub-block starts, with this variable at its lower bound. Lower bound
  // -2, stride 5 and offset 10 put degree 1 at 10 + 3*5 = 25.
  int at(int depth, int offset, int d) const { return offset + (d - lo(depth)) * stride[depth]; }

  void single(int depth, int offset, list_sortie* pending, list_sortie* tail, list_double_sortie* angle,
              const coef& phase);
  // Walks two sub-blocks of the same shape together; p1 belongs to l1 and p2 to l2.
  void dual(int depth, int offA, int offB, list_sortie* pending, list_sortie* tail, list_double_sortie* l1,
            list_double_sortie* l2, const coef& p1, const coef& p2);
  // Degree d of the variable at depth under the lists: the element or the
  // sub-block.
  void one(int depth, int offset, int d, list_sortie* pending, list_sortie* tail, list_double_sortie* angle,
           const coef& phase) {
    // After an error the recursion stops descending, while the callers still release their
    // temporaries and restore the angle lists.
    if (zlk_errorflag()) return;
    if (last(depth)) {
      coef e = element(offset + d - lo(depth));
      printcoef_bycos(ctx, file, &e, pending, tail, angle, phase, first);
    } else {
      single(depth + 1, at(depth, offset, d), pending, tail, angle, phase);
    }
  }
  // A's degree da with B's degree db: the elements go to the paired walk, with
  // A (at offB) on the side of l2.
  void two(int depth, int offA, int offB, int da, int db, list_sortie* pending, list_sortie* tail,
           list_double_sortie* l1, list_double_sortie* l2, const coef& p1, const coef& p2) {
    if (zlk_errorflag()) return;
    if (last(depth)) {
      coef a = element(offB + da - lo(depth)), b = element(offA + db - lo(depth));
      printcoef_bycosdual(ctx, file, &a, &b, pending, tail, l1, l2, p1, p2, first);
    } else {
      dual(depth + 1, at(depth, offA, db), at(depth, offB, da), pending, tail, l1, l2, p1, p2);
    }
  }
};

// An ordinary variable: its power joins the pending list; each(d, pending,
// tail) for every degree of its range.
template <class Each>
void ordinary_walk(t_variable* v, int L, int H, list_sortie* pending, list_sortie* tail, Each each) {
  // One node serves the whole range, its exponent rewritten for each degree. At degree 0 the list
  // is passed without it; the node becomes the tail just when there was none.
  list_sortie* node = s_list_sortie_add(v, 0, pending);
  for (int d = L; d <= H; ++d) {
    node->exponent = d;
    each(d, d != 0 ? node : pending, (d == 0 || tail) ? tail : node);
  }
  s_list_sortie_delete(node, 0);
}

// Without an angle dependency the variable is printed as a power. Otherwise its degree goes into
// the coefficient of the angle node and into the phase, and degrees -k and k are handed down
// together.
void t_cfwalk::single(int depth, int offset, list_sortie* pending, list_sortie* tail, list_double_sortie* angle,
                      const coef& phase) {
  t_variable* v = f.descr->var[depth];
  const int L = lo(depth), H = hi(depth);
  const t_vardepang* dep = v->getdepang();
  if (!dep) {
    ordinary_walk(v, L, H, pending, tail,
                  [&](int d, list_sortie* P, list_sortie* Q) { one(depth, offset, d, P, Q, angle, phase); });
    return;
  }
  t_affcos_angle A(ctx, dep, angle);
  auto alone = [&](int from, int to) {
    for (int d = from; d <= to; ++d) {
      // Stepped from the saved coefficient, not from the previous degree, so the order of degrees
      // does not matter.
      A.node->coefficient = affcos_step(ctx, A.saved, d, A.m);
      coef p = affcos_step(ctx, phase, d, A.phi);
      one(depth, offset, d, pending, tail, angle, p);
      annulcoef(&A.node->coefficient);
      annulcoef(&p);
    }
  };
  // K is the largest degree present with both signs. For -3..2 it is 2: -3 goes alone, then the
  // pairs (-2,2) and (-1,1), then 0, and the last range 3..2 is empty. A range on one side of zero
  // gives K <= 0 and no pairs.
  const int K = std::min(H, -L);
  if (K > 0) {
    alone(L, -K - 1);
    list_double_sortie* cnode = nullptr;
    // The two degrees of a pair need different angle coefficients at the same time, hence a second
    // list; cnode is its counterpart of A.node.
    list_double_sortie* copy = s_list_double_sortie_copy(angle, A.node, &cnode);
    annulcoef(&cnode->coefficient);
    for (int i = -K; i <= -1; ++i) {
      A.node->coefficient = affcos_step(ctx, A.saved, -i, A.m);
      cnode->coefficient = affcos_step(ctx, A.saved, i, A.m);
      coef p1 = affcos_step(ctx, phase, -i, A.phi), p2 = affcos_step(ctx, phase, i, A.phi);
      two(depth, offset, offset, i, -i, pending, tail, angle, copy, p1, p2);
      annulcoef(&A.node->coefficient);
      annulcoef(&cnode->coefficient);
      annulcoef(&p1);
      annulcoef(&p2);
    }
    s_list_double_sortie_delete(copy, 1);
    alone(0, 0);
    alone(K + 1, H);
  } else {
    alone(L, H);
  }
  // The caller's angle list gets its own coefficient back; the temporaries were released after
  // each use.
  A.node->coefficient = A.saved;
}

// Continues a pair opened by an outer variable. An ordinary variable takes the same degree on both
// sides, because they share one pending power list; an angle variable takes opposite degrees where
// both exist.
void t_cfwalk::dual(int depth, int offA, int offB, list_sortie* pending, list_sortie* tail, list_double_sortie* l1,
                    list_double_sortie* l2, const coef& p1, const coef& p2) {
  t_variable* v = f.descr->var[depth];
  const int L = lo(depth), H = hi(depth);
  const t_vardepang* dep = v->getdepang();
  if (!dep) {
    ordinary_walk(v, L, H, pending, tail,
                  [&](int d, list_sortie* P, list_sortie* Q) { two(depth, offA, offB, d, d, P, Q, l1, l2, p1, p2); });
    return;
  }
  t_affcos_angle N1(ctx, dep, l1);
  t_affcos_angle N2(ctx, dep, l2);
  // degree da on the side of l2 (offB), db on the side of l1 (offA)
  auto step = [&](int da, int db) {
    N1.node->coefficient = affcos_step(ctx, N1.saved, db, N1.m);
    // The step and phase of N1 serve both sides; N2 supplies its node and saved coefficient.
    N2.node->coefficient = affcos_step(ctx, N2.saved, da, N1.m);
    coef q1 = affcos_step(ctx, p1, db, N1.phi), q2 = affcos_step(ctx, p2, da, N1.phi);
    two(depth, offA, offB, da, db, pending, tail, l1, l2, q1, q2);
    annulcoef(&N1.node->coefficient);
    annulcoef(&N2.node->coefficient);
    annulcoef(&q1);
    annulcoef(&q2);
  };
  const int K = std::min(H, -L);
  // The range misses 0 here. With 1..3, K is -1 and the last loop below would start at degree 0,
  // outside the box.
  if (K < 0) {
    for (int d = L; d <= H; ++d) step(d, d);
  } else {
    for (int d = L; d <= -K - 1; ++d) step(d, d);
    // Both signs of i are needed, unlike in single: the sides are different sub-blocks, so (-1,1)
    // and (1,-1) are distinct pairs.
    for (int i = -K; i <= K; ++i) step(i, -i);
    for (int d = K + 1; d <= H; ++d) step(d, d);
  }
  N1.node->coefficient = N1.saved;
  N2.node->coefficient = N2.saved;
}

}  // namespace

void cfprintcoef_bycos(t_cctx* ctx, FILE* file, coef* c, list_sortie* pending, list_sortie* tail,
                       list_double_sortie* angle, coef phase, int* first) {
  const fourcoef& f = coef_cf(*c);
  // The walk reads variable 0 at once, so a descriptor without variables must stop here.
  if (!f.descr || !f.block || f.descr->count == 0) return;
  t_cfwalk w(ctx, file, f, first);
  w.single(0, 0, pending, tail, angle, phase);
}

// --------------------------------------------------------------- registration

namespace {
int fact_entry(t_cctx* ctx, FILE* file, const coef* c, bool printone, bool first, bool inproduct, int layout,
               bool& numberwritten) {
  return cf_sortie_fact(ctx, file, coef_cf(*c), printone, first, inproduct, layout, numberwritten);
}
int dist_entry(t_cctx* ctx, FILE* file, const coef* c, list_sortie* head, list_sortie* tail, int first) {
  cf_sortie_dist(ctx, file, coef_cf(*c), head, tail, first);
  return 0;
}
int semidist_entry(t_cctx*, FILE* file, const coef* c) { return cf_sortie_dist_semidist(file, coef_cf(*c)); }
void own(t_coef_vtable& r) {
  r.aff_fact_coef = fact_entry;
  r.sortie_dist = dist_entry;
  r.print_bycos = cfprintcoef_bycos;
}
}  // namespace

// The monomial printer is set through its own hook, the other three through cells of the kind's
// table.
void affcf_register() {
  coef_vtable_register_kindcells({.kind = BH_FOURIER, .own = own});
  affiche_setsemidist_monomial(BH_FOURIER, semidist_entry);
}
