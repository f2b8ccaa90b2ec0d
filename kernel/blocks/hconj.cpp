// Complex conjugation of homogeneous block series: every number conjugated
// and moved to the monomial whose exponents are exchanged between conjugate
// partners. A partner outside the series' variables, or an angular variable
// without one, leaves no block form: the series is conjugated as a dense
// recursive polynomial, which is announced.
#include "blocks/hconj.h"
#include <cstdio>
#include <vector>
#include "blocks/blocks.h"
#include "blocks/hcoef_extract.h"
#include "blocks/homog_expand.h"
#include "blocks/hremap.h"
#include "blocks/hterme.h"
#include "coef/coefutil.h"
#include "runtime/couple.h"
#include "runtime/variable.h"
#include "runtime/zlk_error.h"
#include "runtime/zlk_state.h"

coef Hconjugue(t_cctx* ctx, coef* a, int keep) {
  const Hpoly& h = coef_hpoly(*a);
  std::vector<int> perm((size_t)h.nvar);
  bool dense = false;
  for (int k = 0; k < h.nvar && !dense; ++k) {
    const t_variable* partner = h.var[k]->getconj();
    int j = -1;
    for (int i = 0; partner && i < h.nvar; ++i)
      if (h.var[i] == partner) j = i;
    // an angular variable without a partner changes its definition: no block
    // of these variables holds its conjugate
    if ((partner && j < 0) || (!partner && h.var[k]->gettype() == t_variable::ekind_angular)) dense = true;
    perm[(size_t)k] = partner ? j : k;
  }
  if (dense) {
    fputs("La serie homogene a ete convertie en polynome plein.\n", zlk_getstdout());
    coef x = takecoef(a, keep);
    coef p = homogenetoplein(x);
    annulcoef(&x);
    return zlk_errorflag() ? (annulcoef(&p), coef_zero()) : donne_conjugue(ctx, p, 0);
  }
  coef r = Hpoly_remap(
      h,
      [&](uint32_t* e, int&) {
        std::vector<uint32_t> f(e, e + h.nvar);
        for (int k = 0; k < h.nvar; ++k) e[perm[(size_t)k]] = f[(size_t)k];
        return true;
      },
      [&](Hcoef& dest, int pos, const Hcoef& src, int i) {
        coef x = donne_conjugue(ctx, Hextractcopy(&src, i), 0);
        return !zlk_errorflag() && Hbloc_affectcoef(&dest, pos, &x);
      });
  dropcoef(a, keep);
  return r;
}
