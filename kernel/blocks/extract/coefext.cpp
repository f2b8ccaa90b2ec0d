// Extraction of the coefficient of given powers of given variables: the entry
// of a series (coef_ext), the recursive search over every representation
// (cherchecoef_ext) and the number kinds' search entry. The list's matched
// markers say which listed variables the path from the root has fixed; every
// level that sets one clears it before it returns, so a list is as its caller
// built it between searches.
#include <algorithm>
#include "blocks/extract/extract.h"
#include "blocks/fourier/cfextract.h"
#include "blocks/core/coefextract.h"
#include "blocks/cells/hcoef_cherchecoef.h"
#include "blocks/core/hcoef_elemkernels.h"
#include "blocks/cells/hcoef_walk.h"
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "coef/coefvtable_default.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "series/recpoly/recpoly.h"
#include "series/fractions/fractions.h"
#include "series/values/values.h"

namespace {

bool all_matched(const list_varval* l) {
  for (; l; l = l->next)
    if (!l->inuse) return false;
  return true;
}

// Sets a cell's marker for the life of one level of the search.
struct t_marked {
  list_varval* cell;
  explicit t_marked(list_varval* c) : cell(c) { cell->inuse = true; }
  ~t_marked() { cell->inuse = false; }
  t_marked(const t_marked&) = delete;
  t_marked& operator=(const t_marked&) = delete;
};

// The sub-coefficient at a listed variable's power: copied once every listed
// variable is fixed, else searched further.
coef fixed_part(t_cctx* ctx, const coef* c, list_varval* l) {
  return all_matched(l) ? copycoef(*c) : cherchecoef_ext(ctx, c, l);
}

// Rebuilds one term of an unlisted variable v: the search of its coefficient
// times v^d in the polynomial's own form, added to r. The sums so far and the
// term begun go with an unwinding (error 436).
void rebuild_term(t_cctx* ctx, t_coef_owned& r, const coef* a, char kind, t_variable* v, int d, list_varval* l) {
  t_coef_owned e(cherchecoef_ext(ctx, a, l));
  if (zlk_iszero(e.get())) return;
  const coef m = coef_kindrec(kind).crecoef(kind, v, d);
  e.reset(zlk_mulcoef(ctx, e.take(), 0, m, 0, {.par = 0}));
  r.reset(zlk_addcoef(ctx, r.take(), 0, e.take(), 0));
}

coef poly_cherchecoef_ext(t_cctx* ctx, coef const* c, list_varval* l) {
  const polynome& p = coef2poly(*c);
  t_variable* v = p.getvar();
  list_varval* cell = var_in_listvarval(v, l);
  if (!cell) {
    t_coef_owned r(coef_zero());
    for (const terme* t = p.getrootterm(); t; t = t->next) rebuild_term(ctx, r, &t->c, BH_POLY, v, t->deg, l);
    return r.take();
  }
  t_marked mark(cell);
  const int want = cell->getint();
  if (cell->value[0] != want) return coef_zero();
  for (const terme* t = p.getrootterm(); t && t->deg <= want; t = t->next)
    if (t->deg == want) return fixed_part(ctx, &t->c, l);
  return coef_zero();
}

coef polp_cherchecoef_ext(t_cctx* ctx, coef const* c, list_varval* l) {
  const polplein& p = coef2type<polplein>(*c);
  list_varval* cell = var_in_listvarval(p.var, l);
  if (!cell) {
    t_coef_owned r(coef_zero());
    if (p.cells) for (int d : zlk_degrees(p.degreemin, p.degreemax))
      rebuild_term(ctx, r, p.getcoef(d), BH_POLP, p.var, d, l);
    return r.take();
  }
  t_marked mark(cell);
  const int want = cell->getint();
  if (cell->value[0] != want || !p.cells || want < p.degreemin || want > p.degreemax) return coef_zero();
  return fixed_part(ctx, p.getcoef(want), l);
}

// A kind whose values the search cannot read yet: 516 naming the operation and
// the kind, and zero, the session going on.
coef refused(int kind) {
  coefvtable_refused("coef_ext", kind);
  return coef_zero();
}

coef homog_cherchecoef_ext(t_cctx* ctx, coef const* c, list_varval* l) {
  const Hpoly& h = coef2type<Hpoly>(*c);  // a d'Alembert payload begins the same way
  int32_t s = 0;
  list_varval** cells = hcoef_cherchecoef_ext_prep(h.nvar, h.var, &s, l);
  if (!cells) return coef_zero();
  t_coef_owned r(coef_zero());
  try {
    homog_each_block(*c, s, [&](Hcoef& b, const t_homogtabexp_base* t) {
      auto cell = coef_kindrec(b.kind).Hcoef_cherchecoef_ext[b.compact][t->get_size_storage()];
      if (cell == coefvtable_default_Hcoef_cherchecoef_ext) {
        r.reset(refused(b.kind));
        return false;
      }
      const coef e = cell(&b, h.nvar, cells, h.var, t);
      r.reset(zlk_addcoef(ctx, r.take(), 0, e, 0));
      return true;
    });
  } catch (...) {
    free(cells);  // memory refused (error 436): the sum so far goes with r
    throw;
  }
  free(cells);
  return r.take();
}

// N/D: the part of N over the whole of D, which may not hold a listed
// variable, whatever its power (453: that part is zero).
coef fraction_cherchecoef_ext(t_cctx* ctx, coef const* c, list_varval* l) {
  const divisor& f = coef2div(*c);
  if (cdiv_denhasvarval(f, l)) {
    zlk_runerror(ctx, 453);
    return coef_zero();
  }
  t_coef_owned e(cherchecoef_ext(ctx, &cdiv_num(f), l));
  if (zlk_iszero(e.get())) return e.take();
  const coef inverse = cdiv_coef(cdiv_creefromden(cdiv_den(f), 1));
  return zlk_mulcoef(ctx, inverse, 0, e.take(), 0);
}

void poly_cells(t_coef_vtable& r) {
  r.cherchecoef_ext = poly_cherchecoef_ext;
  cherchecoeflien_ext2_cells(r);
}
void polp_cells(t_coef_vtable& r) {
  r.cherchecoef_ext = polp_cherchecoef_ext;
  cherchecoeflien_ext2_cells(r);
}
void homog_cells(t_coef_vtable& r) { r.cherchecoef_ext = homog_cherchecoef_ext; }
void fraction_cells(t_coef_vtable& r) { r.cherchecoef_ext = fraction_cherchecoef_ext; }
void fourier_cells(t_coef_vtable& r) { r.cherchecoef_ext = cf_cherchecoef_ext; }

template <int K>
void blocks_of() {
  hcoef_cherchecoef_ext_cells<t_hcoef_elem<K>>(coef_kindrec(K));
  hcoef_cherchecoeflien_ext_cells(coef_kindrec(K));
}

void number_cells(int a, t_coefnum_nature) {
  t_coef_vtable& r = coef_kindrec(a);
  r.cherchecoef_ext = coefnum_cherchecoef_ext;
  r.cherchecoeflien_ext = cherchecoeflien_ext_coefnum;
  if (a != BH_ZERO) {  // the zero kind keeps its own expansion entries
    r.cherchecoeflien_ext2_ser = coefnum_cherchecoeflien_ext2_ser;
    r.cherchecoeflien_ext2_varser = coefnum_cherchecoeflien_ext2_varser;
  }
  switch (a) {
#define ZLK_COEFEXT_BLOCKS(K, R, Z, E, C) \
  case K: blocks_of<K>(); break;
    ZLK_COEF_NUMBERS(ZLK_COEFEXT_BLOCKS)
#undef ZLK_COEFEXT_BLOCKS
    default: break;  // residues: their blocks are refused by the series search
  }
}

}  // namespace

coef coefnum_cherchecoef_ext(t_cctx*, coef const* c, list_varval* l) {
  for (; l; l = l->next)
    if (!l->inuse && l->value[0] != 0) return coef_zero();
  return copycoef(*c);
}

list_varval** hcoef_cherchecoef_ext_prep(int n, t_variable* const* vars, int32_t* s, list_varval* l) {
  auto** cells = static_cast<list_varval**>(zlk_malloc(sizeof(list_varval*) * (size_t)std::max(n, 1)));
  int64_t sum = 0;
  for (int i = 0; i < n; ++i) {
    cells[i] = var_in_listvarval(vars[i], l);
    if (cells[i]) sum += cells[i]->getint();
  }
  *s = (int32_t)std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX);
  for (const list_varval* c = l; c; c = c->next) {
    if (c->inuse || c->value[0] == 0) continue;
    if (std::find(vars, vars + n, c->variable) == vars + n) {
      free(cells);
      return nullptr;
    }
  }
  return cells;
}

coef cherchecoef_ext(t_cctx* ctx, coef const* c, list_varval* l) { return coef_rec(*c).cherchecoef_ext(ctx, c, l); }

// The search itself; the list stays the caller's.
static coef coef_ext_search(t_cctx* ctx, const t_serie* s, const coef* c, list_varval* l) {
  coef r = coef_zero();
  if (!l)
    r = copycoef(*c);
  else if (verif_listvarval_doublon(l, 0)) {
    if (!ctx->getLink())
      r = cherchecoef_ext(ctx, c, l);
    else {
      const list_varval* dep = l;
      while (dep && !link_checkdep(dep->variable, l)) dep = dep->next;
      if (dep)
        zlk_runerror(395, dep->variable->getName());
      else if (ctx->getMode() == ZLK_MODE_POLH) {
        list_pcoefdeg head{const_cast<coef*>(c), nullptr, 1};
        r = cherchecoeflien_ext(&head, l);
      } else
        r = cherchecoeflien_ext2(ctx, s, l);
    }
  }
  return r;
}

coef coef_ext(t_cctx* ctx, const t_serie* s, list_varval* l) {
  coef r = coef_zero();
  const coef* c = s->getpcoef();
  try {
    r = coef_ext_search(ctx, s, c, l);
  } catch (...) {
    delete_listvarval(l);  // memory refused (error 436): the list is taken
    throw;
  }
  delete_listvarval(l);
  return r;
}

void coefext_register() {
  zlk_serie_setcoefext(coef_ext);
  coef_vtable_register_kindcells({.kind = BH_POLY, .own = poly_cells});
  coef_vtable_register_kindcells({.kind = BH_POLP, .own = polp_cells});
  coef_vtable_register_kindcells({.kind = BH_HOMOG, .own = homog_cells});
  coef_vtable_register_kindcells({.kind = BH_HDAL, .own = homog_cells});
  coef_vtable_register_kindcells({.kind = BH_DIVISOR, .own = fraction_cells});
  coef_vtable_register_kindcells({.kind = BH_FOURIER, .own = fourier_cells});
  coef_vtable_register_kindcells({.kind = ZLK_COEF_NOKIND, .number = number_cells});
}
