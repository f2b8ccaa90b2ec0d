// Complex conjugation of homogeneous block series: every number conjugated
// and moved to the monomial whose exponents are exchanged between conjugate
// partners. A partner outside the series' variables, or an angular variable
// without one, leaves no block form: the series is conjugated as a dense
// recursive polynomial, which is announced.
#include "blocks/homog/hconj.h"
#include <cstdio>
#include <vector>
#include "blocks/core/blocks.h"
#include "blocks/core/hadd.h"
#include "blocks/cells/hcoef_conjkernels.h"
#include "blocks/core/hcoef_extract.h"
#include "blocks/core/hdal_state.h"
#include "blocks/homog/homog_expand.h"
#include "blocks/core/homoginfo.h"
#include "blocks/core/hterme.h"
#include "coef/coefarithm.h"
#include "coef/coefcree.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "coef/coefvtable_default.h"
#include "parallel/zlk_parallel.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"

namespace {
// The task of one degree: its block conjugated in place. Tasks touch distinct
// blocks and only read the tables and the pairing.
struct t_hcoef_conj_par : t_parallelloop<t_hcoef_conj_par, int> {
  t_hcoef_conj_par(t_cctx& c, Hterme* s, int nvar, const int* perm)
      : t_parallelloop<t_hcoef_conj_par, int>(c), m_s(s), m_nvar(nvar), m_perm(perm) {}
  void runcctx(int d, t_cctx&) {
    Hcoef& b = m_s->tab[d - m_s->degmin];
    const t_homogtabexp_base* t = g_homoginfo.Hgettabexpb(d);
    hcoef_conj(&b, &b, d, m_nvar, t, t, m_perm);
  }
  Hterme* m_s;
  int m_nvar;
  const int* m_perm;
};
}  // namespace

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
  // a kind without conjugation is refused before anything changes
  const Hterme* in = h.serie;
  for (int d = in ? in->degmin : 0; in && d <= in->degmax; ++d) {
    const Hcoef& b = in->tab[d - in->degmin];
    if (b.kind != BH_ZERO && !hcoef_conj_ready(b.kind)) {
      dropcoef(a, keep);
      return coef_zero();
    }
  }
  bool pairs = false;
  for (int k = 0; k < h.nvar; ++k) pairs |= perm[(size_t)k] != k;
  coef r = takecoef(a, keep);
  Hterme* s = coef_hpoly(r).serie;
  if (!s) return r;
  if (!pairs) {
    // the numbers are the whole conjugation; real numbers are their own
    for (int d = s->degmin; d <= s->degmax; ++d) {
      Hcoef& b = s->tab[d - s->degmin];
      if (b.kind != BH_ZERO && gc_BHCplx[b.kind] == b.kind) coef_kindrec(b.kind).Hcoef_conj_coef(&b);
    }
    return r;
  }
  // the tables first: the tasks only read them
  for (int d = s->degmin; d <= s->degmax; ++d)
    if (s->tab[d - s->degmin].kind != BH_ZERO && !g_homoginfo.Hrequest_tab_exp(d)) {
      annulcoef(&r);
      return coef_zero();
    }
  parallel_loop_for1_largegrain(*ctx, s->degmin, s->degmax, t_hcoef_conj_par(*ctx, s, h.nvar, perm.data()));
  return r;
}

namespace {
coef hdal_todense_conj(t_cctx* ctx, coef* a, int keep) {
  fputs("La serie d'Alembert a ete convertie en polynome plein.\n", zlk_getstdout());
  coef p = HDAL2plein(coef2type<HDALcoef>(*a));
  dropcoef(a, keep);
  return zlk_errorflag() ? (annulcoef(&p), coef_zero()) : donne_conjugue(ctx, p, 0);
}
}  // namespace

coef HDALconjugue(t_cctx* ctx, coef* a, int keep) {
  const HDALcoef& h = coef2type<HDALcoef>(*a);
  for (int k = 0; k < h.nvar; ++k)
    if (h.var[k]->gettype() == t_variable::ekind_angular) return hdal_todense_conj(ctx, a, keep);
  // the variables are the declared pairs (z, zb): exchanging their exponents
  // negates the alternating sum; the parity stays when both partners have the
  // same parity flag
  const int n = h.nvar, alt = h.altsum;
  const Hterme* S = h.serie;
  std::vector<uint8_t> e((size_t)n);
  // f(degree, source block, position, exchanged exponents, their parity) over
  // the non-zero elements; false after a run-time error
  auto each = [&](auto f) {
    for (int d = S->degmin; d <= S->degmax; ++d) {
      const Hcoef& src = S->tab[d - S->degmin];
      if (!src.data) continue;
      const t_homogtabexp8* from = HDALrequest_tab_exp(d, alt, h.parity);
      auto zero = coef_kindrec(src.kind).Hcoef_cmp_egal0_indice;
      if (!from) return zlk_runerror(ctx, 441), false;
      if (!Hcell_ready(zero, coefvtable_default_Hcoef_cmp_egal0_indice, "HDALconjugue")) return false;
      for (int i = 0; i < src.count; ++i) {
        if (zero(&src, i)) continue;
        const int r = src.compact == eBHTypeCompact_NO            ? i
                      : src.compact == eBHTypeCompact_SHORTINDICE ? functor_eBHTypeCompact_SHORTINDICE::get(&src, i)
                                                                  : functor_eBHTypeCompact_INDICE::get(&src, i);
        int p = 0;
        for (int k = 0; k < n; ++k) {
          e[(size_t)(k ^ 1)] = (uint8_t)from->get(r, k);
          if (HDALparity(k ^ 1)) p += from->get(r, k);
        }
        if (!f(d, src, i, p & 1)) return false;
      }
    }
    return true;
  };
  int par = -1;
  bool oneclass = true;
  if (!each([&](int, const Hcoef&, int, int p) {
        oneclass = oneclass && (par < 0 || p == par);
        par = p;
        return true;
      })) {
    dropcoef(a, keep);
    return coef_zero();
  }
  // partners of different parity flags: the conjugate spans several classes
  if (!oneclass) return hdal_todense_conj(ctx, a, keep);
  Hterme* R = Hterme_create(S->degmin, S->degmax);
  const bool ok = each([&](int d, const Hcoef& src, int i, int) {
    const t_homogtabexp8* to = HDALrequest_tab_exp(d, -alt, par);
    if (!to) return zlk_runerror(ctx, 441), false;
    Hcoef& dst = Hterme_at(R, d);
    if (!dst.data) dst = Hcoef_cree(to->count(), src.kind, eBHTypeCompact_NO);
    int pos = 0;
    coef x = donne_conjugue(ctx, Hextractcopy(&src, i), 0);
    const bool put = !zlk_errorflag() && Hbloc_affectcoef(&dst, to->locate_fast(e.data(), pos, n), &x);
    annulcoef(&x);
    return put;
  });
  for (int d = S->degmin; ok && d <= S->degmax; ++d)
    if (S->tab[d - S->degmin].compact != eBHTypeCompact_NO && Hterme_at(R, d).data)
      Hcompact_compress(ctx, &Hterme_at(R, d));
  if (!ok) {
    hfree_terme(R);
    dropcoef(a, keep);
    return coef_zero();
  }
  coef r = coef_zero();
  if ((R = Hterme_supzero(R))) {
    r.flag = BH_HDAL;
    coef2type<HDALcoef>(r) = HDALcoef{Hvar_copy(h.var, n), R, n, (signed char)par, (signed char)-alt};
  }
  dropcoef(a, keep);
  return r;
}

namespace {
// f1·x + f2·conj(x). The two are of one d'Alembert class only when the
// alternating sum is 0; otherwise both leave the d'Alembert blocks as invhdal
// takes them out (kind 5 in POLH, recursive polynomials in POLY and POLP).
coef hdal_part(t_cctx* ctx, coef* x, int keep, coef f1, coef f2) {
  const bool sameclass = coef2type<HDALcoef>(*x).altsum == 0;
  coef c = HDALconjugue(ctx, x, 1);
  coef s = takecoef(x, keep);
  if (!zlk_errorflag() && (!sameclass || c.flag != BH_HDAL)) {
    HDALinv(&s);
    if (!zlk_errorflag()) HDALinv(&c);
  }
  if (zlk_errorflag()) {
    for (coef* v : {&s, &c, &f1, &f2}) annulcoef(v);
    return coef_zero();
  }
  return zlk_addcoef(zlk_mulcoef(s, 0, f1, 0), 0, zlk_mulcoef(c, 0, f2, 0), 0);
}
}  // namespace

coef HDAL_real_coef(t_cctx* ctx, coef* x, int keep) {
  return hdal_part(ctx, x, keep, coef_creenumden_init(1, 2), coef_creenumden_init(1, 2));
}
coef HDAL_imag_coef(t_cctx* ctx, coef* x, int keep) {
  return hdal_part(ctx, x, keep, coef_creenumdencplx_init(0, 1, -1, 2), coef_creenumdencplx_init(0, 1, 1, 2));
}
