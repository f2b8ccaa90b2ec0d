// Conversion of recursive values to homogeneous blocks: every number of the
// tree is placed at the rank of its exponent vector in the block of its total
// degree. The tree is walked in ascending lexicographic order of the exponent
// vectors, so the search in each degree's exponent table resumes where the
// previous one stopped.
#include <cstdlib>
#include <vector>
#include "blocks/hadd.h"
#include "blocks/hcoef_modenum.h"
#include "blocks/hcoef_storage.h"
#include "blocks/hcoef_walk.h"
#include "blocks/homoginfo.h"
#include "blocks/hterme.h"
#include "blocks/homog_expand.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "coef/coefvtable_default.h"
#include "numbers/intmpcoef.h"
#include "numbers/ratmpcoef.h"
#include "blocks/blocks_startup.h"
#include "series/descript.h"
#include "runtime/cctx.h"
#include "runtime/zlk_error.h"
#include "series/polplein.h"
#include "series/polynome.h"
#include "series/exponents.h"

namespace {

constexpr int kMaxDenseExponent = 65535;

struct t_homogsave {
  t_variable* const* vars;
  int nvar;
  int degmax;
  std::vector<Hcoef> blocks;     // one per degree, empty until used
  std::vector<uint32_t> exps;    // exponents met on the way down
  std::vector<int> start;        // per degree: the rank found last
  int highest = 0;
  bool failed = false;
  // the tree's numbers are moved into the blocks, not copied: the caller
  // drops the tree, whatever the outcome
  bool take = false;

  ~t_homogsave() {
    for (Hcoef& b : blocks) Hcoef_free(&b);
  }

  // The coordinate of x among the homogeneous variables from s on; -1 when it
  // is not one of them.
  int coordinate(const t_variable* x, int s) const {
    for (int k = s; k < nvar; ++k)
      if (vars[k] == x) return k;
    return -1;
  }

  void number(coef& c, int s) {
    for (int k = s; k < nvar; ++k) exps[k] = 0;
    int64_t d = 0;
    for (int k = 0; k < nvar; ++k) d += exps[k];
    if (d > degmax) {
      zlk_runerror(320, degmax);
      failed = true;
      return;
    }
    if (zlk_iszero(c)) return;
    const int n = g_homoginfo.size((int)d);
    if (n < 0 || !g_homoginfo.Hrequest_tab_exp((int)d)) {
      failed = true;
      return;
    }
    const t_homogtabexp_base* t = g_homoginfo.Hgettabexpb((int)d);
    int& pos = start[d];
    int rank = t->Vlocate(exps.data(), pos, nvar);
    if (rank < 0) {
      // a tree out of the table's order: search from the start
      pos = 0;
      rank = t->Vlocate(exps.data(), pos, nvar);
    }
    if (rank < 0) zlk_iceerror(1011, "saveHcoef_cmn", (int)d);
    Hcoef& b = blocks[d];
    if (b.kind == 0) {
      if (!HDALkind_ready(c.flag, "homogene")) {
        failed = true;
        return;
      }
      b = Hcoef_cree(n, c.flag, eBHTypeCompact_NO);
    }
    if (take && place(b, rank, c)) {
      if (d > highest) highest = (int)d;
      return;
    }
    // the elements are zeros: adding the number stores it, the block taking
    // the kind that holds both when they differ
    if (!Haddbloccst(&b, rank, &c)) {
      failed = true;
      return;
    }
    if (d > highest) highest = (int)d;
  }

  // The GMP number c swapped into the zero element rank of b, where b's
  // kind holds it without conversion; c is left zero. false otherwise.
  static bool place(Hcoef& b, int rank, coef& c) {
    if (b.compact != eBHTypeCompact_NO) return false;
    if (c.flag == BH_INTMP && b.kind == BH_INTMP) {
      mpz_swap(&static_cast<__mpz_struct*>(b.data)[rank], intmpof(c));
    } else if (c.flag == BH_RATMP && b.kind == BH_RATMP) {
      mpq_swap(&static_cast<__mpq_struct*>(b.data)[rank], ratmpof(c));
    } else if (c.flag == BH_INTMP && b.kind == BH_RATMP) {
      // a zero fraction's denominator is already 1
      mpz_swap(mpq_numref(&static_cast<__mpq_struct*>(b.data)[rank]), intmpof(c));
    } else {
      return false;
    }
    annulcoef(&c);
    return true;
  }

  void walk(coef& c, int s) {
    if (failed) return;
    switch (c.flag) {
      case BH_ZERO:
      case BH_HOMOG:
      case BH_HDAL: return;
      case BH_POLY: {
        polynome& p = coef2poly(c);
        const int k = coordinate(p.getvar(), s);
        if (k < 0) return;
        for (int i = s; i < k; ++i) exps[i] = 0;
        terme* t = p.getrootterm();
        if (t && t->deg < 0) return fail(220);
        // an exponent past any declared degree reaches the degree check
        // instead of being dropped
        for (; t && !failed; t = t->next) {
          exps[k] = (uint32_t)t->deg;
          walk(t->c, k + 1);
        }
        return;
      }
      case BH_POLP: {
        polplein& p = coef2polp(c);
        const int k = coordinate(p.getvar(), s);
        if (k < 0) return;
        for (int i = s; i < k; ++i) exps[i] = 0;
        if (p.getdegreemin() < 0) return fail(220);
        if (p.getdegreemax() > kMaxDenseExponent) {
          zlk_runerror(358, kMaxDenseExponent);
          failed = true;
          return;
        }
        for (auto it = p.getiter(); it.end() && !failed; it.next()) {
          exps[k] = (uint32_t)it.getdegree();
          walk(*p.getcoef(it.getdegree()), k + 1);
        }
        return;
      }
      default: number(c, s);
    }
  }

  void fail(int n) {
    zlk_runerror(n);
    failed = true;
  }
};

}  // namespace

// The dense or sparse polynomial c over homogeneous variables as a block series
// (kind 5); c is unchanged after an error or when it holds no number.
static void pltohomogene(coef* c, t_variable** vars, int n, bool take) {
  t_homogsave w{vars, n, (int)g_homoginfo.degmax(), {}, {}, {}};
  w.take = take;
  w.blocks.assign((size_t)w.degmax + 1, Hcoef{});
  w.exps.assign((size_t)(n > 0 ? n : 1), 0);
  w.start.assign((size_t)w.degmax + 1, 0);
  w.walk(*c, 0);
  if (w.failed || zlk_errorflag()) return;
  int lowest = 0;
  while (lowest <= w.highest && w.blocks[lowest].kind == 0) ++lowest;
  if (lowest > w.highest) return;
  Hterme* s = Hterme_create(lowest, w.highest);
  t_cctx* ctx = t_cctx::getLocalCctx();
  for (int d = lowest; d <= w.highest; ++d) {
    Hcoef& b = w.blocks[d];
    if (b.kind != 0 && ctx && ctx->getHomog_Compact()) Hcompact_compress(ctx, &b);
    Hterme_at(s, d) = b;
    b = Hcoef{};
  }
  annulcoef(c);
  // only non-zero numbers were placed: every block in use holds one
  *c = Hpoly_coef(Hpoly{Hvar_copy(vars, n), s, n});
}

void changcoef_homog(coef* c, t_variable** vars, int n, bool take) {
  switch (c->flag) {
    case BH_POLY: {
      polynome& p = coef2poly(*c);
      for (int k = 0; k < n; ++k)
        if (vars[k] == p.getvar()) return pltohomogene(c, vars, n, take);
      for (terme* t = p.getrootterm(); t && !zlk_errorflag(); t = t->next) changcoef_homog(&t->c, vars, n, take);
      return;
    }
    case BH_POLP: {
      polplein& p = coef2polp(*c);
      for (int k = 0; k < n; ++k)
        if (vars[k] == p.getvar()) return pltohomogene(c, vars, n, take);
      for (int d : zlk_degrees(p.getdegreemin(), p.getdegreemax(), zlk_degrees::until_error))
        changcoef_homog(p.getcoef(d), vars, n, take);
      return;
    }
    default: return;
  }
}

void Hcoef_creedescriptcoef(t_cctx* ctx, coef* c, list_variable** p, list_variable** q, int32_t* count, int) {
  const Hpoly& h = coef_hpoly(*c);
  list_variable** at = p;
  list_variable** hat = q;
  for (int k = 0; k < h.nvar; ++k) {
    at = &descript_insertvar(*ctx, at, h.var[k])->next;
    hat = &descript_insertvar(*ctx, hat, h.var[k])->next;
  }
  if (!h.serie) return;
  for (int i = 0; i < h.serie->getlen(); ++i) {
    const Hcoef& b = h.serie->tab[i];
    if (b.kind == 0) continue;
    auto zero = coef_kindrec(b.kind).Hcoef_cmp_egal0_indice;
    for (int j = 0; j < b.count; ++j)
      if (!zero || zero == coefvtable_default_Hcoef_cmp_egal0_indice || !zero(&b, j)) ++*count;
  }
}

namespace {
// Homogeneous variables come last in every order, in their declared order: a
// block value is always in order.
coef homog_ord(coef* c) { return *c; }
void homog_cells(t_coef_vtable& r) {
  r.creedescript = Hcoef_creedescriptcoef;
  blocks_modenum_cells(r);
  r.export_coef = homog_export_coef;
  r.saveF = homog_saveF;
  r.ord = homog_ord;
  homog_expand_cells(r);
}
void hdal_cells(t_coef_vtable& r) {
  blocks_modenum_cells(r);
  r.export_coef = homog_export_coef;
  r.saveF = homog_saveF;
}
}  // namespace

void homog_convert_register() {
  coef_vtable_register_kindcells({BH_HOMOG, homog_cells, nullptr, nullptr});
  // d'Alembert series follow numeric-mode changes and walk their terms as
  // kind 5 does
  coef_vtable_register_kindcells({BH_HDAL, hdal_cells, nullptr, nullptr});
}
