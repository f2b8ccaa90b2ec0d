// Series coefficients modulo p to and from dense multivariate polynomials
// modulo p. Towards the polynomial the nodes are written in the scratch form
// (a block per node, appended as the walk goes) and laid out at the end.
#include "algebra/gcd/gcd_mgcd_convert.h"
#include "coef/intmodcoef.h"
#include "numeric/arrays/arrays.h"
#include "runtime/objects/objects.h"
#include "series/recpoly/recpoly.h"
#include "series/values/values.h"

using mfpoly::t_mfdnode;
typedef t_intmodcoef<unsigned int> t_mfdresidue;

namespace {

const t_idcommon* variable_at(const t_tabvar& vars, int k) { return vars.getid(k); }

}  // namespace

void polrcoef_convert_to_mfdpolymodp(const coef& c, const t_tabvar& vars, const t_modscalar1<unsigned int>& modp,
                                     std::vector<t_mfdnode>& N, std::vector<unsigned int>& R, int k, int op,
                                     uint64_t t) {
  const int n = (int)vars.getSize();
  if (c.flag == BH_ZERO) {
    if (k == n)
      R[t] = 0;
    else
      N[t].set_zero();
    return;
  }
  if ((int)c.flag == op) {
    const polplein& p = coef2polp(c);
    // every variable is one of the array's, nested in its order: past the end
    // no variable is left to match
    if (k >= n) zlk_iceerror(1000, "polrcoef_convert_to_mfdpolymodp", "variable outside the array");
    if (static_cast<const t_idcommon*>(p.getvar()) != variable_at(vars, k)) {
      // constant in the missing variable
      N[t] = t_mfdnode(0, 0, N.size());
      N.emplace_back();
      polrcoef_convert_to_mfdpolymodp(c, vars, modp, N, R, k + 1, op, N.size() - 1);
      return;
    }
    const int lo = p.getdegreemin(), hi = p.getdegreemax();
    const uint64_t len = (uint64_t)(hi - lo + 1);
    if (k < n - 1) {
      const uint64_t s = N.size();
      N[t] = t_mfdnode(lo, hi, s);
      N.resize(s + len);
      for (int d = lo; d <= hi; ++d)
        polrcoef_convert_to_mfdpolymodp(*p.getcoef(d), vars, modp, N, R, k + 1, op, s + (uint64_t)(d - lo));
    } else {
      const uint64_t s = R.size();
      N[t] = t_mfdnode(lo, hi, s);
      R.resize(s + len);
      for (int d = lo; d <= hi; ++d)
        polrcoef_convert_to_mfdpolymodp(*p.getcoef(d), vars, modp, N, R, n, op, s + (uint64_t)(d - lo));
    }
    return;
  }
  unsigned int r;
  t_mfdresidue::coef2data(r, c);
  if (k == n) {
    R[t] = r;
    return;
  }
  // a residue above the last variable: a chain of constant nodes down to it
  for (; k < n - 1; ++k) {
    N[t] = t_mfdnode(0, 0, N.size());
    N.emplace_back();
    t = N.size() - 1;
  }
  N[t] = t_mfdnode(0, 0, R.size());
  R.push_back(r);
}

// The outermost coefficient need not be a polynomial: zero and a residue
// convert too, as the zero polynomial and a constant chain.
simodp::t_mfdpolymodp polrcoef_convert_to_mfdpolymodp(const coef& c, const t_tabvar& vars,
                                                      const t_modscalar1<unsigned int>& modp) {
  const int n = (int)vars.getSize();
  std::vector<t_mfdnode> N(1);
  std::vector<unsigned int> R;
  polrcoef_convert_to_mfdpolymodp(c, vars, modp, N, R, 0, BH_POLP, 0);
  return simodp::t_mfdpolymodp::canonicalize(n, modp, N, R);
}

coef mfdpolymodp_convert_to_polrcoef(const simodp::t_mfdpolymodp& P, const t_tabvar& vars, int k, uint64_t i) {
  const t_mfdnode& x = P.nodes[i];
  if (x.is_zero_poly()) return coef_zero();
  coef c;
  t_variable* v = static_cast<t_variable*>(const_cast<t_idcommon*>(variable_at(vars, k)));
  polplein_allocate(&c, x.degmin, x.degmax, v);
  polplein& p = coef2polp(c);
  try {
    for (int d = x.degmin; d <= x.degmax; ++d) {
      const uint64_t o = x.get_offset_degree(d);
      *p.getcoef(d) = k + 1 == P.nvar ? t_mfdresidue::copy2coef(P.get_coeff(o))
                                      : mfdpolymodp_convert_to_polrcoef(P, vars, k + 1, o);
    }
  } catch (...) {
    annulcoef(&c);  // memory refused (error 436): the cells made so far go
    throw;
  }
  // The cells are in normal form already; zero cells at the ends (left by an
  // operation that does not trim) go, as the dense kind never holds them.
  return supzero(c);
}

coef mfdpolymodp_convert_to_polrcoef(const simodp::t_mfdpolymodp& P, const t_tabvar& vars) {
  if (P.nvar == 0) return t_mfdresidue::copy2coef(P.get_coeff(0));
  return mfdpolymodp_convert_to_polrcoef(P, vars, 0, 0);
}

t_tabvar* gcd_mgcd_tabvar(const std::vector<t_variable*>& V) {
  auto* t = static_cast<t_tabvar*>(t_tabvar::Create(nullptr));
  try {
    t->setdims(1, cree_dim_tab(1, (int32_t)V.size(), 1, nullptr));
    t->init();
  } catch (...) {
    t->Vdelete();  // memory refused (error 436): an array with no elements
    throw;
  }
  list_elt_tab* e = t->getelts();
  for (t_variable* v : V) {
    e->data = v;
    e = e->next;
  }
  return t;
}

std::vector<t_variable*> gcd_mgcd_mergedvars(t_cctx* ctx, const t_serie* a, const t_serie* b) {
  std::vector<t_variable*> V;
  const list_variable* la = a->getdescripteur()->getlistvar_const();
  const list_variable* lb = b->getdescripteur()->getlistvar_const();
  while (la || lb) {
    const int o = !la ? 1 : !lb ? -1 : ctx->compareOrder(la->variable, lb->variable);
    if (o <= 0) {
      V.push_back(la->variable);
      if (o == 0) lb = lb->next;
      la = la->next;
    } else {
      V.push_back(lb->variable);
      lb = lb->next;
    }
  }
  return V;
}
