// The kind-4 record of the coefficient table and the "POLP" representation mode.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>
#include "coef/clean.h"
#include "coef/coef_cctxsettings.h"
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "coef/foreach.h"
#include "numbers/modes/modes.h"
#include "runtime/objects/objects.h"
#include "series/recpoly/descript.h"
#include "series/trunc/epsrewrite.h"
#include "series/kinds/foreach_cmtab.h"
#include "series/scriptops/idcoef_multrmon.h"
#include "series/division/polydiv.h"
#include "series/subst/polsubst.h"
#include "series/recpoly/ordoncoef.h"
#include "series/arith/polparith.h"
#include "series/arith/polyarith.h"
#include "series/recpoly/polytask.h"
#include "series/division/polpdiv.h"
#include "series/products/polpmultrmon.h"
#include "series/recpoly/polynome.h"
#include "series/kinds/kinds.h"
#include "series/recpoly/exponents.h"

// Representation mode 3: series are dense recursive polynomials.
class t_modepolp : public t_mode {
 public:
  t_modepolp() : t_mode(ZLK_MODE_POLP, BH_POLP) {}
  ~t_modepolp() override {}
  int VgetCoefFlag(const t_cctx*) const override { return BH_POLP; }
};

t_mode* zlk_modepolp_get() {
  static t_modepolp s_mode;
  return &s_mode;
}

std::atomic<uint64_t> g_zlk_polpfree_parallel{0};

namespace {

coef polp_copycoef(coef c) {
  const polplein& s = coef2polp(c);
  coef r;
  polplein_set(&r, s.degreemin, s.degreemax, s.var, polplein_newcells(s.degreemin, s.degreemax));
  polplein& p = coef2polp(r);
  try {
    for (int i = 0, n = s.getlen(); i < n; ++i)
      if (!zlk_iszero(s.cells[i])) p.cells[i] = copycoef(s.cells[i]);
  } catch (...) {
    // memory refused (error 436): the cells copied so far go with the array
    effpolp(p);
    throw;
  }
  p.totalterm = s.totalterm;
  return r;
}

// The GMP fractions of the block leaves below c added to *n; false at a leaf
// of another kind met before any block: a series of numbers is told at its
// first leaf, without a walk.
bool block_numbers(const coef& c, uint64_t* n) {
  if (c.flag == BH_ZERO) return true;
  if (c.flag != BH_POLP) {
    if (c.flag == BH_FOURIER) *n += coeffs_gmpfractions(&c);
    return *n != 0;
  }
  const polplein& q = coef2polp(c);
  for (int i = 0, len = q.getlen(); i < len; ++i)
    if (!block_numbers(q.cells[i], n)) return false;
  return true;
}

// Set while a thread frees cells of a series for the workers: the series
// below them go on that thread.
__attribute__((tls_model("initial-exec"))) thread_local bool tl_freeing = false;

// A dense series whose leaves are blocks of many GMP fractions is freed by the
// workers where more than one takes jobs, its top cells weighed by their
// fractions, as a block series of many numbers is: one thread alone gives
// back every fraction of the blocks, their zeros too, one at a time while the
// others wait (2 ms of the 10 ms of the product of Fourier blocks of 388,000
// fractions on 8 workers). false: nothing freed.
bool free_parallel(polplein& p) {
  const int len = p.getlen();
  if (len < 2) return false;
  // a series of numbers is told at its first leaf, before anything is asked
  // or made (every series below it is asked again as it goes)
  uint64_t all = 0;
  for (int i = 0; i < len && !all; ++i)
    if (!block_numbers(p.cells[i], &all)) return false;
  if (!all || tl_freeing || zlk_polytask_workers() < 2) return false;
  std::vector<uint64_t> cum;
  try {
    cum.assign((size_t)len + 1, 0);
  } catch (const std::bad_alloc&) {
    return false;  // the caller frees them alone
  }
  all = 0;
  for (int i = 0; i < len; ++i) {
    if (!block_numbers(p.cells[i], &all)) return false;
    cum[(size_t)i + 1] = all + (uint64_t)i + 1;
  }
  // a fraction of a block goes in a part of a node's time, no list walked:
  // the 57,000 fractions of such a product over [-12,12]^2 took longer on
  // 8 workers than here
  if (all < 4 * g_zlk_polyfree_parnodes) return false;
  t_cctx* ctx = t_cctx::getLocalCctx();
  if (!ctx) return false;
  struct t_body {
    polplein* p;
    void run(t_cctx*, int k0, int k1) const {
      tl_freeing = true;
      for (int k = k0; k < k1; ++k) annulcoef(&p->cells[k]);
      tl_freeing = false;
    }
  } body{&p};
  const int R = std::min(len, 8 * zlk_polytask_workers());
  try {
    zlk_run_ranges(ctx, body, len, cum.data(), R, R * kPolyProbeShare);
  } catch (const std::bad_alloc&) {
    // the pieces' table refused: the cells left (a freed one is zero) go here
    body.run(ctx, 0, len);
  }
  free(p.cells);
  p.cells = nullptr;
  g_zlk_polpfree_parallel.fetch_add(1, std::memory_order_relaxed);
  return true;
}

void polp_deletecoef(coef* c) {
  polplein& p = coef2polp(*c);
  if (p.cells && !free_parallel(p)) effpolp(p);
}

// Marks every number kind that occurs in the cells.
static void polp_getring(const coef* c, bool* flags) {
  const polplein& p = coef2polp(*c);
  for (int i = 0; i < p.getlen(); ++i)
    if (!zlk_iszero(p.cells[i])) coef_rec(p.cells[i]).getring(&p.cells[i], flags);
}

// Whether a cell holds a complex number, at any depth.
static int polp_containcplx(const coef* c) {
  const polplein& p = coef2polp(*c);
  for (int i = 0; i < p.getlen(); ++i)
    if (!zlk_iszero(p.cells[i]) && coef_rec(p.cells[i]).containcplx(&p.cells[i])) return 1;
  return 0;
}

unsigned int polp_countcoef(const coef* c) {
  const polplein& p = coef2polp(*c);
  unsigned int n = 0;
  for (int i = 0, k = p.getlen(); i < k; ++i)
    if (!zlk_iszero(p.cells[i])) n += coeffs_count(&p.cells[i]);
  return n;
}

// v^0 is the context's 1, never a lone degree-0 cell.
coef polp_crecoef(char, t_variable* v, int d) {
  return d == 0 ? copycoef(coef_cctx_get1(nullptr)) : polplein_monomial(v, d);
}

void polp_creedescript(t_cctx* ctx, coef* c, list_variable** p, list_variable** q, int32_t* count, int) {
  polplein& P = coef2polp(*c);
  const int32_t start = *count;
  list_variable* node = descript_walk_insertvar(*ctx, p, P.var);
  for (int i = 0, n = P.getlen(); i < n; ++i)
    if (!zlk_iszero(P.cells[i])) coef_rec(P.cells[i]).creedescript(ctx, &P.cells[i], &node->next, q, count, 0);
  P.totalterm = (uint32_t)(*count - start);
}

// The variable's own level gives its stored range; below, a non-zero cell
// without the variable holds it with the power 0.
bool polp_puisminmax(t_cctx* ctx, coef const* c, t_variable const* x, int& lo, int& hi) {
  const polplein& p = coef2polp(*c);
  if (p.var == x) {
    lo = std::min(lo, p.degreemin);
    hi = std::max(hi, p.degreemax);
    return true;
  }
  bool found = false;
  for (int d : zlk_degrees(p.degreemin, p.degreemax)) {
    const coef& a = *p.getcoef(d);
    if (zlk_iszero(a)) continue;
    if (coef_rec(a).puisminmax(ctx, &a, x, lo, hi)) {
      found = true;
    } else {
      lo = std::min(lo, 0);
      hi = std::max(hi, 0);
    }
  }
  return found;
}

void polp_statcoef(coef const* c, t_statcount* n1, t_statcount* n2, t_statcount* n3, t_statcount* bytes) {
  const polplein& p = coef2polp(*c);
  *bytes += (t_statcount)(sizeof(coef) * (size_t)p.getlen());
  for (int i = 0, n = p.getlen(); i < n; ++i)
    if (!zlk_iszero(p.cells[i])) statcoef(p.cells[i], n1, n2, n3, bytes);
}

void polp_chgcoef(coef* c) {
  const int64_t i = coef2polp(*c).var->getrelativeindex();
  memcpy(&coef2polp(*c).var, &i, 8);
}
void polp_chgcoefinv(coef* c, t_variable** table) {
  int64_t i;
  memcpy(&i, &coef2polp(*c).var, 8);
  coef2polp(*c).var = table[i];
}

// Formatted series files hold the same lines for both forms.
int polp_saveF(const coef* c, FILE* f, int first, int n, int* exps) {
  coef s = polplein_tosparse(*c);
  const int r = coef_rec(s).saveF(&s, f, first, n, exps);
  annulcoef(&s);
  return r;
}

void polp_clean_eps(t_cctx* ctx, coef* c) {
  polplein& p = coef2polp(*c);
  for (int i = 0, n = p.getlen(); i < n; ++i)
    if (!zlk_iszero(p.cells[i])) clean_coef_eps(ctx, &p.cells[i]);
  *c = supzero(*c);
}

// The rational cleanings, the clean_rat and clean_rateps cells: every
// coefficient by the rule, then the zeros dropped.
void polp_clean(t_cctx* ctx, coef& c, coef (*rule)(t_cctx*, coef)) {
  polplein& p = coef2polp(c);
  for (int i = 0, n = p.getlen(); i < n; ++i)
    if (!zlk_iszero(p.cells[i])) p.cells[i] = rule(ctx, p.cells[i]);
  c = supzero(c);
}
void polp_clean_rat(t_cctx* ctx, coef* c) { polp_clean(ctx, *c, clean_coef_rat); }
void polp_clean_rateps(t_cctx* ctx, coef* c) { polp_clean(ctx, *c, clean_coef_rateps); }
int polp_export_coef(t_cctx* ctx, coef const* c, void* user, t_output_info* info, t_export_emit emit, int first) {
  const polplein& p = coef2polp(*c);
  return export_level(ctx, p.var, user, info, emit, first, [&](auto f) {
    for (int d : zlk_degrees(p.degreemin, p.degreemax))
      if (!zlk_iszero(*p.getcoef(d))) f(d, *p.getcoef(d));
  });
}

// Rebuilt in the calling thread's context order (the private context of ordoncoef).
coef polp_ord(coef* c) {
  t_cctx* x = t_cctx::getLocalCctx();
  polplein& p = coef2polp(*c);
  // the sum so far, and the cells not yet taken (each taken one is left
  // zero), go when memory is refused (error 436)
  t_coef_owned r(coef_zero());
  try {
    for (int d : zlk_degrees(p.degreemin, p.degreemax)) {
      coef a = ordonneran(x, handcoef(p.getcoef(d), 1));
      if (zlk_iszero(a)) continue;
      if (d != 0) {
        t_coef_owned held(a);
        coef m = monomial_of_mode(x, p.var, d);
        a = zlk_mulcoef(m, 0, held.take(), 0, {.par = 0});
      }
      coef sum = r.take();  // the sum takes both, and releases them if refused
      zlk_inccoef_seq(x, &sum, &a);
      r.reset(sum);
    }
  } catch (...) {
    annulcoef(c);
    throw;
  }
  free(p.cells);
  coef_setzero(*c);
  return r.take();
}

// Reorder of the variables ranked from first to last; levels outside keep their shape.
coef polp_ordvar(t_cctx* x, coef* c, int keep, int first, int last, bool parallel) {
  polplein& p = coef2polp(*c);
  t_variable* v = p.var;
  if (x->compareOrder(v->getcctxindex(), last) > 0) return takecoef(c, keep);
  auto sub = [&](coef* a) { return coef_rec(*a).ordvar(x, a, keep, first, last, parallel); };
  if (x->compareOrder(v->getcctxindex(), first) < 0) {
    coef r = takecoef(c, keep);
    polplein& q = coef2polp(r);
    for (int i = 0, n = q.getlen(); i < n; ++i) {
      if (zlk_iszero(q.cells[i])) continue;
      coef a = q.cells[i];
      q.cells[i] = sub(&a);
      if (keep) annulcoef(&a);
    }
    return polplein_supzero(r, 0);
  }
  coef r = coef_zero();
  for (int d : zlk_degrees(p.degreemin, p.degreemax)) {
    if (zlk_iszero(*p.getcoef(d))) continue;
    coef a = sub(p.getcoef(d));
    if (zlk_iszero(a)) continue;
    coef m = monomial_of_mode(x, v, d);
    zlk_fmacoef_par(x, &r, a, 0, m, 0, parallel);
  }
  if (!keep) {
    free(p.cells);
    coef_setzero(*c);
  }
  return r;
}

// Every cell to the numeric mode of the calling thread's context.
void polp_convertmodenum(coef* c) {
  polplein& p = coef2polp(*c);
  for (int i = 0, n = p.getlen(); i < n; ++i)
    if (!zlk_iszero(p.cells[i])) modenum_convert(&p.cells[i]);
  *c = polplein_supzero(*c, 0);
}
coef polp_convertmodenumcopy(coef c) {
  const polplein& s = coef2polp(c);
  coef r;
  polplein_allocate(&r, s.degreemin, s.degreemax, s.var);
  polplein& p = coef2polp(r);
  for (int i = 0, n = s.getlen(); i < n; ++i)
    if (!zlk_iszero(s.cells[i])) p.cells[i] = modenum_convertcopy(s.cells[i]);
  return supzero(r);
}

// A sparse and a dense operand meet when a value of one form is accumulated
// into the other: both are brought to the form of the context's mode.
void tomode(t_cctx* ctx, coef* c, int keep, coef& out) {
  out = *c;
  if (coef_cctx_getMode(ctx) == ZLK_MODE_POLP) creutoplein(&out, keep);
  else pleintocreu(&out, keep);
  if (!keep) coef_setzero(*c);
}
coef add_mixed(t_cctx* ctx, coef* a, int ka, coef* b, int kb, int par) {
  coef x, y;
  tomode(ctx, a, ka, x);
  tomode(ctx, b, kb, y);
  return coef_rec(x).add[(unsigned char)y.flag](ctx, &x, 0, &y, 0, par);
}
coef mul_mixed(t_cctx* ctx, coef* a, int ka, coef* b, int kb, int par) {
  coef x, y;
  tomode(ctx, a, ka, x);
  tomode(ctx, b, kb, y);
  return coef_rec(x).mulnotr[(unsigned char)y.flag](ctx, &x, 0, &y, 0, par);
}
coef multr_mixed(t_cctx* ctx, coef* a, int ka, coef* b, int kb, const t_troncworkstack* W, int par) {
  coef x, y;
  tomode(ctx, a, ka, x);
  tomode(ctx, b, kb, y);
  return coef_rec(x).multr[(unsigned char)y.flag](ctx, &x, 0, &y, 0, W, par);
}

}  // namespace

namespace {
decltype(t_coef_vtable::aff_fact_coef) s_aff_fact_coef = nullptr;
decltype(t_coef_vtable::sortie_dist) s_sortie_dist = nullptr;

// A number kind meets dense polynomials in both directions: sums, products,
// truncated products and multiply-accumulates into any destination kind, and a
// dense polynomial divided by the number.
void coefnum_polpcells(int a, t_coefnum_nature) {
  if (a == 0) return;  // the zero kind has cells of its own
  coef_vtable_meetnumber(a, BH_POLP,
                         {.add = {Paddconspolp, Paddpolpcons},
                          .mulnotr = {Pmulconspolp, Pmulpolpcons},
                          .multr = {Pmultrconspolp, Pmultrpolpcons},
                          .division = {.kindfirst = polplein_div_cons},
                          .fmaccnotr = {fmacc_conspolp, fmacc_polpcons},
                          .fmacctr = {fmacctr_conspolp, fmacctr_polpcons}});
}
}  // namespace

void coefpolp_setprinters(decltype(t_coef_vtable::aff_fact_coef) aff_fact_coef,
                          decltype(t_coef_vtable::sortie_dist) sortie_dist) {
  s_aff_fact_coef = aff_fact_coef;
  s_sortie_dist = sortie_dist;
}

void coefpolp_vtable_init() {
  if (t_cctx* ctx = t_cctx::getLocalCctx()) ctx->registerMode(zlk_modepolp_get());
  t_coef_vtable& r = g_zlk_coef_vtable[BH_POLP];
  r.name = "POLPLEIN";
  r.add[BH_POLP] = Paddpolppolp;
  r.mulnotr[BH_POLP] = Pmulpolppolp;
  r.multr[BH_POLP] = Pmultrpolppolp;
  r.multrmon[BH_POLP] = Mmultrcoef_polp_polp;
  for (int k = 0; k < ZLK_COEF_NKIND; ++k) {
    r.division_euclid[k] = polp_division_euclid;
    r.division_exact[k] = polp_division_exact;
  }
  r.division_euclid[BH_POLP] = polp_division_euclid_polp;
  r.division_exact[BH_POLP] = polp_division_exact_polp;
  r.fmacctrmon.setrow(BH_POLP, fmacctrmon_polppolp);
  r.fmaccnotr.setrow(BH_POLP, fmaccnotr_polppolp);
  r.fmacctr.setrow(BH_POLP, fmacctr_polppolp);
  for (int m = 0; m < 8; ++m) {
    r.convertmodenum[m] = polp_convertmodenum;
    r.convertmodenumcopy[m] = polp_convertmodenumcopy;
  }
  for (auto [p, q] : {std::pair{BH_POLP, BH_POLY}, std::pair{BH_POLY, BH_POLP}}) {
    g_zlk_coef_vtable[p].add[q] = add_mixed;
    g_zlk_coef_vtable[p].mulnotr[q] = mul_mixed;
    g_zlk_coef_vtable[p].multr[q] = multr_mixed;
  }
  r.copycoef = polp_copycoef;
  r.deletecoef = polp_deletecoef;
  r.countcoef = polp_countcoef;
  if (s_aff_fact_coef) r.aff_fact_coef = s_aff_fact_coef;
  if (s_sortie_dist) r.sortie_dist = s_sortie_dist;
  r.crecoef = polp_crecoef;
  // a power of a d'Alembert block variable is a dense recursive polynomial
  g_zlk_coef_vtable[BH_HDAL].crecoef = polp_crecoef;
  r.creedescript = polp_creedescript;
  r.ord = polp_ord;
  r.ordvar = polp_ordvar;
  r.Pmultrmon_count = polr_Pmultrmon_count_polp;
  r.getring = polp_getring;
  r.containcplx = polp_containcplx;
  r.ajtrcstan = polp_ajtrcstan_coef;
  r.reverse = polplein_reverse;
  r.conj = polplein_conj;
  r.der_partielle_rec = polp_der_partielle_rec_coef;
  r.real = pol_real_coef;
  r.imag = pol_imag_coef;
  r.leadingterm_setcoefexpo = polr_leadingterm_setcoefexpo;
  r.pseudo_div_rec = polr_pseudo_div_rec;
  r.substser = polr_substser;
  r.substser_same = polr_substser_same;
  r.substvar = polr_substvar;
  r.substpowser = polr_substpowser;
  r.puisminmax = polp_puisminmax;
  r.foreach_cmtabanstat = polp_statcoef;
  r.foreach_cmtaban_root = polr_foreach_cmtaban_root;
  r.foreach_cmtaban = polr_foreach_cmtaban;
  r.chgcoef = polp_chgcoef;
  r.chgcoefinv = polp_chgcoefinv;
  r.saveF = polp_saveF;
  r.clean_eps = polp_clean_eps;
  r.clean_rat = polp_clean_rat;
  r.clean_rateps = polp_clean_rateps;
  r.export_coef = polp_export_coef;
}

void polpvtable_register() {
  coef_vtable_register_kindcells({.kind = BH_POLP, .number = coefnum_polpcells});
}
