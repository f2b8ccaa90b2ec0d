/*
 * Selects the kernel that multiplies two blocks from a table keyed by both operand kinds and the
 * result kind, then runs it. The product looks kernels up with the smaller operand kind first, so
 * one registered only under the reverse order is not reached that way. Clearing the table must
 * come before registration. A separate routine widens a pair of exponent bounds for one variable
 * over the blocks of a polynomial.
 */
#include "blocks/core/hmul2bloc.h"
#include <cstring>
#include "blocks/homog/homog.h"
#include "blocks/core/homoginfo.h"
#include "blocks/core/hterme.h"
#include "blocks/core/kindtriple_table.h"
#include "coef/coefvtable.h"
#include "coef/coefvtable_default.h"
#include "runtime/errors/errors.h"

namespace {
// [first kind][second kind][result kind]
t_kindtriple_table<t_HDALmul2bloc_fn> s_HDALmul2bloc_table;
bool kind_ok(int k) { return t_kindtriple_table<t_HDALmul2bloc_fn>::kind_ok(k); }
}  // namespace

void nc_Hmul2bloc_init() { s_HDALmul2bloc_table.clear(); }
void HDALmul2bloc_init() { nc_Hmul2bloc_init(); }

void HDALmul2bloc_register(int k1, int k2, int kd, t_HDALmul2bloc_fn kernel) {
  if (!kind_ok(k1) || !kind_ok(k2) || !kind_ok(kd))
    zlk_iceerror(1112, "HDALmul2bloc_register", k1, k2, kd);
  s_HDALmul2bloc_table.set(k1, k2, kd, kernel);
}

t_HDALmul2bloc_fn HDALmul2bloc_get(int k1, int k2, int kd) { return s_HDALmul2bloc_table.get(k1, k2, kd); }

bool HDALmul2bloc(Hcoef* r, const Hcoef* x, const Hcoef* y, const HMulTable* table) {
  t_HDALmul2bloc_memo memo;
  return HDALmul2bloc(r, x, y, table, memo);
}

bool HDALmul2bloc(Hcoef* r, const Hcoef* x, const Hcoef* y, const HMulTable* table, t_HDALmul2bloc_memo& memo) {
  // Equal kinds keep their order. With x of kind 5 and y of kind 2, a is y, b is x and exchanged
  // is 1, which tells the kernel that the table's rows belong to its second operand.
  const int exchanged = y->kind < x->kind ? 1 : 0;
  const Hcoef* a = exchanged ? y : x;
  const Hcoef* b = exchanged ? x : y;
  // A memo kept across calls saves the lookup while the three kinds stay the same; it does not
  // notice a kernel registered later for them.
  if (a->kind != memo.k1 || b->kind != memo.k2 || r->kind != memo.kd)
    memo = {a->kind, b->kind, r->kind, HDALmul2bloc_get(a->kind, b->kind, r->kind)};
  t_HDALmul2bloc_fn k = memo.fn;
  if (!k) {
    zlk_runerror(473, "HDALmul2bloc");
    return false;
  }
  k(&r->data, r->count, &r->kind, a->data, a->count, a->index, a->compact, b->data, b->count, b->index, b->compact,
    table, exchanged);
  return true;
}

int HMin_Max_Polynome(int* lo, int* hi, const Hpoly* h, const t_variable* v) {
  int pos = -1;
  for (int i = 0; i < h->nvar && pos < 0; ++i)
    if (h->var[i] == v) pos = i;
  // An absent variable and an empty series both give 0 and leave the bounds as they were.
  if (pos < 0 || !h->serie) return 0;
  const Hterme* s = h->serie;
  int seen = 0;
  // bounds may arrive narrowed by other coefficients: only 0 and the highest
  // degree are bounds no later block can pass
  for (int d = s->degmin; d <= s->degmax && (*lo > 0 || *hi < s->degmax); ++d) {
    // Blocks are stored from degmin on: with degmin 2, degree 5 is tab[3].
    const Hcoef& b = s->tab[d - s->degmin];
    if (b.kind == 0) continue;
    // Stopping here keeps whatever widening the lower degrees already made.
    if (!g_homoginfo.Hrequest_tab_exp(d)) return seen;
    const t_homogtabexp_base* t = g_homoginfo.Hgettabexpb(d);
    const int w = t_homogtabexp_base::get_size_storage(t);
    auto fn = coef_kindrec(b.kind).Hcoef_Min_Max_Polynome[b.compact][w];
    if (!Hcell_ready(fn, coefvtable_default_Hcoef_Min_Max_Polynome, "HMin_Max_Polynome")) return seen;
    if (fn(lo, hi, pos, t, &b)) seen = 1;
  }
  return seen;
}
