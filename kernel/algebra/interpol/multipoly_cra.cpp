// The images are walked into one table of residues by monomial (a monomial
// absent from an image keeps residue 0 for its prime), and the polynomial is
// built back one variable at a time from the table's sorted terms.
#include "algebra/interpol/multipoly_cra.h"
#include <algorithm>
#include <map>
#include "algebra/simodp/modscalar1.h"
#include "algebra/simodp/primeprod.h"
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "coef/coefvalue.h"
#include "coef/intmodcoef.h"
#include "numbers/mp/mp.h"
#include "series/recpoly/recpoly.h"

// Named, for the builds that join the folder's sources into one unit.
namespace multipoly_cra {

// One term of an image: the exponent of each variable of the list.
typedef std::vector<int> t_exps;
typedef std::map<t_exps, std::vector<unsigned>> t_table;

struct t_walk {
  const std::vector<t_variable*>& vars;
  t_table& table;
  int i;      // the image's column
  int count;  // the number of images
  unsigned p;
  t_modscalar1<unsigned int> mod;
  t_exps e;

  // the ordinary residue of a number of the image; false for another number
  bool residue(const coef& c, unsigned& r) const {
    if (c.flag == BH_INTMP) {
      const __mpz_struct* z = intmpof(c);
      if (mpz_sgn(z) < 0 || !mpz_fits_uint_p(z)) return false;
      r = (unsigned)mpz_get_ui(z);
      return r < p;
    }
    if (t_intmodcoef<unsigned int>::getFlag() >= 0 && (int)c.flag == t_intmodcoef<unsigned int>::getFlag()) {
      r = mod.to_ext(t_intmodcoef<unsigned int>::coef2type(c));
      return true;
    }
    return false;
  }
  // the position of v in the list, -1 outside it
  int at(const t_variable* v) const {
    const auto it = std::find(vars.begin(), vars.end(), v);
    return it == vars.end() ? -1 : (int)(it - vars.begin());
  }
  bool term(const coef& c, int v, int d) {
    const int keep = e[(size_t)v];
    e[(size_t)v] = keep + d;
    const bool ok = walk(c);
    e[(size_t)v] = keep;
    return ok;
  }
  bool walk(const coef& c) {
    if (c.flag == BH_ZERO) return true;
    if (c.flag == BH_POLP) {
      const polplein& P = coef2polp(c);
      const int v = at(P.var);
      if (v < 0) return false;
      if (P.cells) for (int d : zlk_degrees(P.degreemin, P.degreemax))
        if (!term(*P.getcoef(d), v, d)) return false;
      return true;
    }
    if (c.flag == BH_POLY) {
      const polynome& P = coef2poly(c);
      const int v = at(P.getvar());
      if (v < 0) return false;
      for (const terme* t = P.getrootterm(); t; t = t->next)
        if (!term(t->c, v, t->deg)) return false;
      return true;
    }
    unsigned r = 0;
    if (!residue(c, r)) return false;
    if (r == 0) return true;
    auto& row = table.try_emplace(e, (size_t)count, 0u).first->second;
    row[(size_t)i] = r;
    return true;
  }
};

// The polynomial of the terms [b, e) (sorted, equal in the variables before
// level), whose coefficients come from the residues by signed remaindering.
typedef t_table::const_iterator t_term;
coef rebuild_terms(t_cctx* ctx, const std::vector<t_variable*>& vars, size_t level, t_term b, t_term e,
                   const unsigned* primes, int c, __mpz_struct* x) {
  if (level == vars.size()) {
    simodp::simodp_primes_cra_signed<unsigned int>(x, c, primes, b->second.data());
    return copy2coef(x);
  }
  // the sum so far: memory refused on the way (error 436) releases it
  t_coef_owned res(coef_zero());
  while (b != e) {
    t_term g = b;
    const int d = b->first[level];
    while (g != e && g->first[level] == d) ++g;
    coef sub = rebuild_terms(ctx, vars, level + 1, b, g, primes, c, x);
    if (!zlk_iszero(sub)) zlk_fscalbacoef_par(ctx, &res.get(), sub, 0, vars[level], d, 0);
    else annulcoef(&sub);
    b = g;
  }
  return res.take();
}

}  // namespace multipoly_cra

bool rebuild_multipoly_using_cra(t_cctx* ctx, int c, const unsigned* primes, const coef* images,
                                 const std::vector<t_variable*>& vars, coef& result) {
  using multipoly_cra::t_exps;
  result = coef_zero();
  multipoly_cra::t_table table;
  for (int i = 0; i < c; ++i) {
    multipoly_cra::t_walk w{vars, table, i, c, primes[i], {}, t_exps(vars.size(), 0)};
    w.mod.setN(primes[i]);
    if (!w.walk(images[i])) return false;
  }
  t_ztmp x;
  result = multipoly_cra::rebuild_terms(ctx, vars, 0, table.begin(), table.end(), primes, c, x.v);
  return true;
}
