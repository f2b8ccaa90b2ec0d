// Complex conjugation of a coefficient of any kind: sparse recursive
// polynomials here, the other kinds through their table entry.
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "runtime/objects/objects.h"
#include "series/recpoly/polynome.h"
#include "series/kinds/kinds.h"

namespace {
coef conjugate(t_cctx* cctx, coef c, int copy);

void conj_poly(t_cctx* cctx, coef& c) {
  polynome& p = coef2poly(c);
  t_variable* x = p.getvar();
  const bool swap = x->getconj() || x->gettype() != t_variable::ekind_angular;
  if (swap) p.setvar(donne_conjugue_variable(x));
  terme* reversed = nullptr;
  for (terme* t = p.getrootterm(); t;) {
    terme* next = t->next;
    t->c = conjugate(cctx, t->c, 0);
    if (!swap) {
      // negated degrees run the other way: relink so that they ascend again
      t->deg = -t->deg;
      t->next = reversed;
      reversed = t;
    }
    t = next;
  }
  if (!swap) {
    p.setrootterm(reversed);
    c = zlk_coef_reorder(nullptr, c);
  }
}

coef conjugate(t_cctx* cctx, coef c, int copy) {
  switch (c.flag) {
    case BH_ZERO:
    case BH_DBL: return c;
    case BH_POLY: {
      coef r = copy ? copycoef(c) : c;
      conj_poly(cctx, r);
      return r;
    }
    default: return coef_rec(c).conj(cctx, &c, copy);
  }
}

}  // namespace

void conjugate_register() { zlk_register_coef_conjugate(conjugate); }
