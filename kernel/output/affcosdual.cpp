// The paired walk of the cosine display: the coefficients A of x^-k and B of
// x^k are walked together, so that every two numeric leaves whose angles are
// opposite meet and are written as one cosine and one sine term.
#include <algorithm>
#include <vector>
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "output/affcos.h"
#include "output/affcos_walk.h"
#include "output/affiche.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/hooks/hooks.h"

using namespace affcos_detail;

namespace {

t_affcos_numpoly s_numpoly[ZLK_COEF_NKIND] = {};
ZLK_HOOKSLOT("affcos_setnumpoly", s_numpoly[BH_POLRDDBL]);

bool isnumber(const coef& c) { return coef_rec(c).isrealorcplx(&c); }

// Each side alone: A under (l2, p2), then B under (l1, p1).
void sides(t_cctx* ctx, FILE* f, coef* A, coef* B, list_sortie* pending, list_sortie* tail,
           list_double_sortie* l1, list_double_sortie* l2, const coef& p1, const coef& p2, int* first) {
  printcoef_bycos(ctx, f, A, pending, tail, l2, p2, first);
  if (!zlk_errorflag()) printcoef_bycos(ctx, f, B, pending, tail, l1, p1, first);
}

// Two numbers: a = A exp(i p2) and b = B exp(i p1) written together.
void numbers(t_cctx* ctx, FILE* f, const coef& A, const coef& B, list_sortie* pending, list_double_sortie* l1,
             list_double_sortie* l2, const coef& p1, const coef& p2, int* first) {
  coef a = affcos_rotate(ctx, A, p2), b = affcos_rotate(ctx, B, p1);
  s_print_prepare_2_exp(ctx, f, a, b, pending, l2, l1, first);
  annulcoef(&a);
  annulcoef(&b);
}

// Both polynomials in one ordinary variable: the degrees of both in one
// ascending merge, the common ones walked together.
void dual_ordinary(t_cctx* ctx, FILE* f, const t_affcos_terms& TA, const t_affcos_terms& TB, list_sortie* pending,
                   list_sortie* tail, list_double_sortie* l1, list_double_sortie* l2, const coef& p1, const coef& p2,
                   int* first) {
  std::vector<int> degrees;
  for (const auto& t : TA.items) degrees.push_back(t.degree);
  for (const auto& t : TB.items) degrees.push_back(t.degree);
  std::sort(degrees.begin(), degrees.end());
  degrees.erase(std::unique(degrees.begin(), degrees.end()), degrees.end());
  list_sortie* node = s_list_sortie_add(TA.var, 0, pending);
  list_sortie* ntail = pending ? tail : node;
  for (int d : degrees) {
    if (zlk_errorflag()) break;
    list_sortie* P = node;
    list_sortie* Q = ntail;
    if (d == 0) {
      P = node->next;
      Q = P ? tail : nullptr;
    } else {
      node->exponent = d;
    }
    coef *a = TA.find(d), *b = TB.find(d);
    if (a && b) printcoef_bycosdual(ctx, f, a, b, P, Q, l1, l2, p1, p2, first);
    else if (a) printcoef_bycos(ctx, f, a, P, Q, l2, p2, first);
    else printcoef_bycos(ctx, f, b, P, Q, l1, p1, first);
  }
  s_list_sortie_delete(node, 0);
}

// Both polynomials in one exponential variable: A's degree c meets B's degree
// -c across the cross range, B's degree c within the common range.
void dual_exponential(t_cctx* ctx, FILE* f, const t_affcos_terms& TA, const t_affcos_terms& TB,
                      const t_vardepang* dep, list_sortie* pending, list_sortie* tail, list_double_sortie* l1,
                      list_double_sortie* l2, const coef& p1, const coef& p2, int* first) {
  t_affcos_angle N1(ctx, dep, l1);
  t_affcos_angle N2(ctx, dep, l2);
  const coef& m = N1.m;
  const coef& phi = N1.phi;
  const int La = TA.low(), Na = TA.high(), Lb = TB.low(), Nb = TB.high();
  const int lo = std::max(La, -Nb), hi = std::min(Na, -Lb);
  const int clo = std::max(La, Lb), chi = std::min(Na, Nb);
  std::vector<bool> bdone(TB.items.size(), false);
  auto mark = [&](int d) {
    for (size_t i = 0; i < TB.items.size(); ++i)
      if (TB.items[i].degree == d) bdone[i] = true;
  };
  auto aloneA = [&](int c) {
    coef* a = TA.find(c);
    if (!a || zlk_errorflag()) return;
    N2.node->coefficient = affcos_step(ctx, N2.saved, c, m);
    coef p = affcos_step(ctx, p2, c, phi);
    printcoef_bycos(ctx, f, a, pending, tail, l2, p, first);
    annulcoef(&N2.node->coefficient);
    annulcoef(&p);
  };
  auto aloneB = [&](int c) {
    coef* b = TB.find(c);
    if (!b || zlk_errorflag()) return;
    mark(c);
    N1.node->coefficient = affcos_step(ctx, N1.saved, c, m);
    coef p = affcos_step(ctx, p1, c, phi);
    printcoef_bycos(ctx, f, b, pending, tail, l1, p, first);
    annulcoef(&N1.node->coefficient);
    annulcoef(&p);
  };
  auto pair = [&](int c, int d) {
    coef *a = TA.find(c), *b = TB.find(d);
    if (!a) return aloneB(d);
    if (!b) return aloneA(c);
    if (zlk_errorflag()) return;
    mark(d);
    N2.node->coefficient = affcos_step(ctx, N2.saved, c, m);
    N1.node->coefficient = affcos_step(ctx, N1.saved, d, m);
    coef q1 = affcos_step(ctx, p1, d, phi), q2 = affcos_step(ctx, p2, c, phi);
    printcoef_bycosdual(ctx, f, a, b, pending, tail, l1, l2, q1, q2, first);
    annulcoef(&N1.node->coefficient);
    annulcoef(&N2.node->coefficient);
    annulcoef(&q1);
    annulcoef(&q2);
  };
  for (int c = std::min(La, Lb); c <= std::max(Na, Nb); ++c) {
    const bool inA = c >= La && c <= Na, cross = c >= lo && c <= hi, mcross = -c >= lo && -c <= hi;
    if (inA && cross) pair(c, -c);
    else if (inA && c >= clo && c <= chi && !mcross && TB.find(c)) pair(c, c);
    else if (inA) aloneA(c);
    else if (c >= Lb && c <= Nb && !mcross) aloneB(c);
  }
  // a term of B whose partner degree lies outside A's range is still written
  for (size_t i = 0; i < TB.items.size(); ++i)
    if (!bdone[i]) aloneB(TB.items[i].degree);
  N1.node->coefficient = N1.saved;
  N2.node->coefficient = N2.saved;
}

}  // namespace

void affcos_setnumpoly(int kind, t_affcos_numpoly f) { s_numpoly[(unsigned char)kind] = f; }

void printcoef_bycosdual(t_cctx* ctx, FILE* f, coef* A, coef* B, list_sortie* pending, list_sortie* tail,
                         list_double_sortie* l1, list_double_sortie* l2, coef p1, coef p2, int* first) {
  if (zlk_errorflag()) return;
  if (A->flag != B->flag) {
    // a complex value with no imaginary part is stored as a double
    const bool dblcplx = (A->flag == BH_DBL && B->flag == BH_ZDBL) || (A->flag == BH_ZDBL && B->flag == BH_DBL);
    if (dblcplx) numbers(ctx, f, *A, *B, pending, l1, l2, p1, p2, first);
    else sides(ctx, f, A, B, pending, tail, l1, l2, p1, p2, first);
    return;
  }
  switch (A->flag) {
    case BH_ZERO: return;
    case BH_POLY:
    case BH_POLP: {
      const t_affcos_terms TA(A), TB(B);
      if (TA.items.empty() || TB.items.empty() || TA.var != TB.var) {
        sides(ctx, f, A, B, pending, tail, l1, l2, p1, p2, first);
        return;
      }
      if (const t_vardepang* dep = TA.var->getdepang())
        dual_exponential(ctx, f, TA, TB, dep, pending, tail, l1, l2, p1, p2, first);
      else
        dual_ordinary(ctx, f, TA, TB, pending, tail, l1, l2, p1, p2, first);
      return;
    }
    default: break;
  }
  if (isnumber(*A)) {
    numbers(ctx, f, *A, *B, pending, l1, l2, p1, p2, first);
  } else if (t_affcos_numpoly conv = s_numpoly[(unsigned char)A->flag]) {
    // two numeric polynomials of one kind: walked as the series polynomials
    // holding the same terms
    coef a = conv(*A), b = conv(*B);
    printcoef_bycosdual(ctx, f, &a, &b, pending, tail, l1, l2, p1, p2, first);
    annulcoef(&a);
    annulcoef(&b);
  } else {
    sides(ctx, f, A, B, pending, tail, l1, l2, p1, p2, first);
  }
}
