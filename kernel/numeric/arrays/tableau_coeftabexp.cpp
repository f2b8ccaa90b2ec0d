// Coefficient and exponent arrays: a series as the rows of its monomials in
// listed variables (coefficient array) with one vector of doubles per listed
// variable holding each row's power (exponent array), and back. The walk works
// on a private copy of the value, so the series keeps its value and its order.
#include <climits>
#include <cmath>
#include <vector>
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "coef/coefvtable_default.h"
#include "runtime/objects/objects.h"
#include "language/interp/arbreid.h"
#include "numbers/modes/modes.h"
#include "numeric/arrays/arrays.h"
#include "numeric/arrays/tableau.h"
#include "numeric/arrays/tableau_coeftabexp.h"
#include "numeric/arrays/tableau_literal.h"
#include "numeric/vectors/vecnum.h"
#include "numeric/vectors/vecnum_vtable.h"
#include "numeric/vectors/vecnumdbl.h"
#include "runtime/errors/errors.h"
#include "series/kinds/kinds.h"
#include "series/recpoly/recpoly.h"
#include "series/values/values.h"

namespace {

// The power of x in a monomial of the walk: one term per level of a sparse
// form, one non-zero cell per level of a dense one; 0 where x is absent.
bool exponent(const coef& m, const t_variable* x, int& e) {
  if (m.flag == BH_POLY) {
    const terme* t = coef2poly(m).getrootterm();
    if (!t) return true;
    if (coef2poly(m).getvar() == x) return e = t->deg, true;
    return exponent(t->c, x, e);
  }
  if (m.flag == BH_POLP) {
    const polplein& p = coef2type<polplein>(m);
    if (p.cells) for (int d : zlk_degrees(p.degreemin, p.degreemax))
      if (!zlk_iszero(*p.getcoef(d))) return p.var == x ? (e = d, true) : exponent(*p.getcoef(d), x, e);
    return true;
  }
  // the monomial's own number: 1 of the mode's kind, a residue modulo p too
  if (m.flag == BH_ZERO || coef_rec(m).isrealorcplx(&m) || coef_idflag(m) == IDF_CONSTANTE) return true;
  // a numeric polynomial leaf (the vector modes): one power of its variable,
  // which is x or not
  int lo = INT_MAX, hi = INT_MIN;
  if (coef_rec(m).puisminmax == coefvtable_default_puisminmax) return false;
  if (!coef_rec(m).puisminmax(t_cctx::getLocalCctx(), &m, x, lo, hi)) return true;
  return lo == hi ? (e = lo, true) : false;
}

// A vector of n doubles for an array element.
t_vecnumdbl* zeros(uint32_t n) { return cree_tabnum_reel(nullptr, n, nullptr); }

}  // namespace

int coeffs_tabexp_coef(t_cctx* ctx, coef* c, const couple* vars, t_idcommon*& coefs, t_idcommon*& exps) {
  coefs = exps = nullptr;
  if (const couple* twice = verif_couple_doublon(vars)) {
    zlk_runerror(646, twice->var1->getName());
    return 0;
  }
  const int32_t nv = couple::size(vars);
  std::vector<const couple*> listed;
  for (const couple* l = vars; l; l = l->next)
    if (zlk_serie_coefdependon(*c, l->var1)) listed.push_back(l);
  // the rows and the arrays made of them: the walk's own until they are
  // handed out, also when memory is refused on the way (error 436)
  struct t_held {
    std::vector<t_coefsplit> rows;
    t_tableau *a = nullptr, *b = nullptr;
    ~t_held() {
      coeffs_tab2_free(rows);
      if (a) a->Vdelete();
      if (b) b->Vdelete();
    }
  } held;
  std::vector<t_coefsplit>& rows = held.rows;
  if (listed.empty()) {
    rows.push_back({coef_zero(), coef_zero()});
    rows[0].coefficient = copycoef(*c);
  } else {
    // the walk's rows from its first monomial on
    if (!coeffs_tab2_list(ctx, c, vars, rows)) return 0;
    std::reverse(rows.begin(), rows.end());
  }
  const auto n = (int64_t)rows.size();
  if (n > INT32_MAX) {
    zlk_runerror(375, (long long)n);
    return 0;
  }
  std::vector<std::vector<double>> powers(nv, std::vector<double>(n, 0.0));
  int32_t j = 0;
  for (const couple* l = vars; l; l = l->next, ++j)
    for (int64_t r = 0; r < n && !listed.empty(); ++r) {
      int e = 0;
      if (!exponent(rows[r].monomial, l->var1, e)) {
        zlk_runerror(516, "coef_tabexp", coef_kindword(rows[r].monomial.flag));
        return 0;
      }
      powers[j][r] = e;
    }
  held.a = creeinit_tab((int32_t)n);
  held.b = creeinit_tab(nv);
  for (int32_t r = 0; r < (int32_t)n; ++r) {
    // handed to the element, which releases it if memory is refused
    init_elt_tab_coef(held.a, handcoef(&rows[r].coefficient, 1), held.a->getelt(r));
    annulcoef(&rows[r].monomial);
  }
  for (j = 0; j < nv; ++j) {
    t_vecnumdbl* v = zeros((uint32_t)n);
    for (int64_t r = 0; r < n; ++r) v->get((uint32_t)r) = powers[j][r];
    init_elt_tab_idc(held.b, v, j);
  }
  coefs = held.a;
  exps = held.b;
  held.a = held.b = nullptr;
  return 1;
}

int coeffs_tabexp(t_cctx* ctx, t_serie* s, const couple* vars, t_tableau** coefs, t_tableau** exps) {
  t_idcommon *a = nullptr, *b = nullptr;
  const int r = coeffs_tabexp_coef(ctx, s->getpcoef(), vars, a, b);
  *coefs = static_cast<t_tableau*>(a);
  *exps = static_cast<t_tableau*>(b);
  return r;
}

coef invcoef_tabexp(t_cctx* ctx, t_idcommon* coefs, t_idcommon* exps, const couple* vars) {
  coef sum = coef_zero();
  const int32_t nv = couple::size(vars);
  auto* C = coefs && coefs->getFlag() == IDF_TABLEAU ? static_cast<t_tableau*>(coefs) : nullptr;
  auto* E = exps && exps->getFlag() == IDF_TABLEAU ? static_cast<t_tableau*>(exps) : nullptr;
  if (!C || !E || C->getndim() != 1 || E->getndim() != 1) return zlk_runerror(408), sum;
  const short real = modenum_gettabnumreel(ctx);
  short kind = real;
  int32_t nvec = 0, len = 0;
  if (!tableau_check(E, kind, nvec, len, true) || !tableau_havetabnum(E)) {
    if (!zlk_errorflag()) zlk_runerror(114);
    return sum;
  }
  if (len != C->getSize()) return zlk_runerror(114), sum;
  if (nvec != nv) return zlk_runerror(409, nvec, nv), sum;
  if (kind != real) return zlk_runerror(151), sum;
  // every power is a whole 32-bit number before anything is built
  std::vector<std::vector<int32_t>> powers(nv, std::vector<int32_t>(len));
  for (int32_t j = 0; j < nv; ++j) {
    const auto* v = static_cast<const t_vecnum*>(E->getid(j));
    for (int32_t r = 0; r < len; ++r) {
      int64_t p = 0;
      if (!v->Vgetindex((uint64_t)r, p) || p < INT32_MIN || p > INT32_MAX) return zlk_runerror(114), sum;
      powers[j][r] = (int32_t)p;
    }
  }
  const int k = mode_getcoefflag(ctx);
  auto mono = coef_kindrec(k).crecoef;
  for (int32_t r = 0; r < len; ++r) {
    coef term = valeur_id_tabcopy(ctx, C->getelt(r));
    int32_t j = 0;
    for (const couple* l = vars; l; l = l->next, ++j)
      if (!zlk_iszero(term)) term = zlk_mulcoef(ctx, term, 0, mono((char)k, l->var1, powers[j][r]), 0);
    sum = zlk_addcoef(ctx, sum, 0, term, 0);
  }
  return sum;
}

void tableau_coeftabexp_register() { zlk_idcoef_setcoeftabexp(coeffs_tabexp_coef); }
