// The kind-1 record of the coefficient table and the "POLY" representation mode.
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "output/affpolr.h"
#include "runtime/mode.h"
#include "runtime/cctx.h"
#include "series/foreach_cmtab.h"
#include "series/ordoncoef.h"
#include "series/polyarith.h"

void polynome_creedescript(t_cctx*, coef*, list_variable**, list_variable**, int32_t*, int);
void polynome_chgcoef(coef*);
void polynome_chgcoefinv(coef*, t_variable**);
int polynome_saveF(const coef*, FILE*, int, int, int*);
bool polynome_puisminmax(t_cctx*, coef const*, t_variable const*, int&, int&);
void polynome_statcoef(coef const*, t_statcount*, t_statcount*, t_statcount*, t_statcount*);
void poly_leadingterm_setcoefexpo(coef const*, t_basicvector<t_variable const*> const&, t_basicvector<int>&,
                                  coef const*&);
bool poly_pseudo_div_rec(coef*, coef*, coef*, t_basicvector<t_variable const*> const&, t_basicvector<int> const&,
                         t_basicvector<int>&, coef*&, int);

// Representation mode 2: series are sparse recursive polynomials.
class t_modepoly : public t_mode {
 public:
  t_modepoly() : t_mode("POLY", 2, BH_POLY) {}
  ~t_modepoly() override {}
  // Leaf coefficient kind of the mode, whatever the numeric mode.
  virtual int VgetCoefFlag(const t_cctx*) const { return BH_POLY; }
};

t_mode* zlk_modepoly_get() {
  static t_modepoly s_mode;
  return &s_mode;
}

// The coefficients that own storage first, then every node in one pass.
static void poly_deletecoef(coef* c) {
  terme* r = coef2poly(*c).getrootterm();
  for (terme* t = r; t; t = t->next) {
    if (t->c.flag == BH_POLY) poly_deletecoef(&t->c);
    else if (t->c.flag != BH_DBL && t->c.flag != BH_ZERO) annulcoef(&t->c);
  }
  zlk_termnode_free_chain(r);
}

static coef poly_copycoef(coef c) {
  coef r = c;
  polynome& p = coef2poly(r);
  p.copy(coef2poly(c));
  return r;
}

// Numeric terms below this level.
static unsigned int poly_countcoef(const coef* c) {
  unsigned int n = 0;
  for (const terme* t = coef2poly(*c).getrootterm(); t; t = t->next) n += coeffs_count(&t->c);
  return n;
}

// The monomial v^d.
static coef poly_crecoef(char, t_variable* v, int d) {
  coef r = coef_zero();
  r.flag = BH_POLY;
  coef2poly(r) = init_set1<polynome>(v, d);
  return r;
}

void coefpoly_vtable_init() {
  if (t_cctx* ctx = t_cctx::getLocalCctx()) ctx->registerMode(zlk_modepoly_get());
  t_coef_vtable& r = g_zlk_coef_vtable[BH_POLY];
  r.name = "POLYNOME";
  r.add[BH_POLY] = poly_add;
  r.mulnotr[BH_POLY] = Jmulpoly_poly;
  r.multr[BH_POLY] = Jmultrpoly_poly;
  for (int d = 0; d < ZLK_COEF_NKIND; ++d) {
    r.fmaccnotr[BH_POLY][d] = fmaccnotr_polypoly;
    r.fmacctr[BH_POLY][d] = fmacctr_polypoly;
  }
  r.copycoef = poly_copycoef;
  r.deletecoef = poly_deletecoef;
  r.countcoef = poly_countcoef;
  r.aff_fact_coef = polrcoef_aff_fact_coef<polynome>;
  r.sortie_dist = polr_sortie_dist_coef<polynome>;
  r.creedescript = polynome_creedescript;
  r.crecoef = poly_crecoef;
  r.ordvar = polynome_ordvar;
  r.foreach_cmtabanstat = polynome_statcoef;
  r.foreach_cmtaban_root = poly_foreach_cmtaban_root;
  r.foreach_cmtaban = poly_foreach_cmtaban;
  r.puisminmax = polynome_puisminmax;
  r.leadingterm_setcoefexpo = poly_leadingterm_setcoefexpo;
  r.pseudo_div_rec = poly_pseudo_div_rec;
  r.chgcoef = polynome_chgcoef;
  r.chgcoefinv = polynome_chgcoefinv;
  r.saveF = polynome_saveF;
  r.clean_eps = polr_clean_eps_coef;
  r.export_coef = polr_export_coef;
}
