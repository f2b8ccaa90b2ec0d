// The kind-1 record of the coefficient table and the "POLY" representation mode.
#include "coef/coef_cctxsettings.h"
#include "coef/coefarithm.h"
#include "coef/coefcree.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "runtime/mode.h"
#include "runtime/cctx.h"
#include "runtime/couple.h"
#include "series/foreach_cmtab.h"
#include "series/epsrewrite.h"
#include "series/idcoef_multrmon.h"
#include "series/polpmultrmon.h"
#include "series/polydiv.h"
#include "series/polsubst.h"
#include "series/ordoncoef.h"
#include "series/polparith.h"
#include "series/polyarith.h"
#include "series/polytask.h"
#include "numbers/modenum_convert.h"
#include "numbers/numlife.h"
#include <algorithm>
#include <atomic>
#include <type_traits>
#include <utility>

// Representation mode 2: series are sparse recursive polynomials.
class t_modepoly : public t_mode {
 public:
  t_modepoly() : t_mode("POLY", ZLK_MODE_POLY, BH_POLY) {}
  ~t_modepoly() override {}
  // Leaf coefficient kind of the mode, whatever the numeric mode.
  int VgetCoefFlag(const t_cctx*) const override { return BH_POLY; }
};

t_mode* zlk_modepoly_get() {
  static t_modepoly s_mode;
  return &s_mode;
}

uint64_t g_zlk_polyfree_parnodes = ZLK_POLYFREE_PARNODES;
std::atomic<uint64_t> g_zlk_polyfree_parallel{0};

static void delete_tree(coef* c);

// Nodes are mostly cut one after the other in the order the lists link them:
// asking for the memory some sixty nodes ahead keeps the walk from waiting on
// every load of a next pointer (a wrong guess costs nothing).
static constexpr int kPrefetchAhead = 3072;

// The coefficients of the terms [first, end) that own storage. The cells of
// GMP integers, most leaves of exact series, are freed here, not through the
// table: their nodes go next, so their kind bytes are left as they are.
static void delete_coefs(terme* first, const terme* end) {
  for (terme* t = first; t != end; t = t->next) {
    __builtin_prefetch(reinterpret_cast<const char*>(t) + kPrefetchAhead);
    if (t->c.flag == BH_POLY) {
      delete_tree(&t->c);
    } else if (t->c.flag == BH_INTMP) {
      t_intmpcell p = coef_ptr<t_intmpcell>(t->c);
      clear(p);
    } else if (t->c.flag != BH_DBL && t->c.flag != BH_ZERO) {
      annulcoef(&t->c);
    }
  }
}

// The coefficients that own storage first, then every node in one pass.
static void delete_tree(coef* c) {
  terme* r = coef2poly(*c).getrootterm();
  delete_coefs(r, nullptr);
  zlk_termnode_free_chain(r);
}

namespace {
struct t_freejob : public t_polytask<t_freejob> {
  terme* first;
  const terme* end;
  explicit t_freejob(t_cctx* parent) : t_polytask<t_freejob>(parent) {}
  void runcctx(t_cctx*) { delete_coefs(first, end); }
};

// Nodes of the list r and of the lists below it down to depth levels, counted
// up to limit.
uint64_t count_nodes(const terme* r, int levels, uint64_t limit) {
  uint64_t n = 0;
  for (const terme* t = r; t && n < limit; t = t->next) {
    ++n;
    if (levels > 1 && t->c.flag == BH_POLY) n += count_nodes(coef2poly(t->c).getrootterm(), levels - 1, limit - n);
  }
  return n;
}

// A series of many nodes is freed by the workers, each a run of its leading
// terms, where more than one takes jobs: one thread alone walks millions of
// nodes for tens of milliseconds. The size is judged from the nodes of the
// first three levels; the runs hold about equal numbers of first- and
// second-level nodes.
bool delete_parallel(terme* r) {
  if (!r || !r->next) return false;
  t_cctx* ctx = t_cctx::getLocalCctx();
  if (!ctx) return false;
  const int workers = zlk_polytask_workers();
  if (workers < 2) return false;
  if (count_nodes(r, 3, g_zlk_polyfree_parnodes) < g_zlk_polyfree_parnodes) return false;
  const uint64_t n = count_nodes(r, 2, UINT64_MAX);
  const uint64_t run = std::max<uint64_t>(1, n / (8 * (uint64_t)workers));
  t_polygroup group(true);
  terme* first = r;
  uint64_t k = 0;
  for (terme* t = r; t; t = t->next) {
    ++k;
    if (t->c.flag == BH_POLY)
      for (const terme* u = coef2poly(t->c).getrootterm(); u; u = u->next) ++k;
    if (k >= run || !t->next) {
      t_freejob job(ctx);
      job.first = first;
      job.end = t->next;
      group.add(job);
      first = t->next;
      k = 0;
    }
  }
  group.finish();
  g_zlk_polyfree_parallel.fetch_add(1, std::memory_order_relaxed);
  return true;
}
}  // namespace

// Only a whole series is judged for the workers: its parts are freed where
// they are reached.
static void poly_deletecoef(coef* c) {
  terme* r = coef2poly(*c).getrootterm();
  if (!delete_parallel(r)) delete_coefs(r, nullptr);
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

// The monomial v^d; v^0 is the context's 1, never a lone degree-0 term.
static coef poly_crecoef(char, t_variable* v, int d) {
  if (d == 0) return copycoef(coef_cctx_get1(nullptr));
  coef r = coef_zero();
  r.flag = BH_POLY;
  coef2poly(r) = init_set1<polynome>(v, d);
  return r;
}

// Marks every number kind that occurs in the terms.
static void poly_getring(const coef* c, bool* flags) {
  for (const terme* t = coef2poly(*c).getrootterm(); t; t = t->next) coef_rec(t->c).getring(&t->c, flags);
}

// Whether a term holds a complex number, at any depth.
static int poly_containcplx(const coef* c) {
  for (const terme* t = coef2poly(*c).getrootterm(); t; t = t->next)
    if (coef_rec(t->c).containcplx(&t->c)) return 1;
  return 0;
}

// A sparse polynomial takes a numeric mode term by term; the terms keep their
// degrees and the polynomial its bounds.
template <int M>
void poly_convertmodenum(coef* c) {
  for (terme* t = coef2poly(*c).getrootterm(); t; t = t->next) modenum_convert((t_eModeNum)M, &t->c);
}
template <int M>
coef poly_convertmodenumcopy(coef c) {
  const polynome& p = coef2poly(c);
  coef r = c;
  polynome& q = coef2poly(r);
  terme** link = q.getprootterm();
  *link = nullptr;
  for (const terme* t = p.getrootterm(); t; t = t->next) {
    terme* n = terme_allocate(modenum_convertcopy((t_eModeNum)M, t->c), t->deg);
    n->next = nullptr;
    *link = n;
    link = &n->next;
  }
  q.setdegreemax(p.getdegreemax());
  q.resettotalterm();
  return r;
}
template <int... M>
void poly_setconvertmodenum(t_coef_vtable& r, std::integer_sequence<int, M...>) {
  ((r.convertmodenum[M] = poly_convertmodenum<M>, r.convertmodenumcopy[M] = poly_convertmodenumcopy<M>), ...);
}

namespace {
decltype(t_coef_vtable::aff_fact_coef) s_aff_fact_coef = nullptr;
decltype(t_coef_vtable::sortie_dist) s_sortie_dist = nullptr;
}  // namespace

void coefpoly_setprinters(decltype(t_coef_vtable::aff_fact_coef) aff_fact_coef,
                          decltype(t_coef_vtable::sortie_dist) sortie_dist) {
  s_aff_fact_coef = aff_fact_coef;
  s_sortie_dist = sortie_dist;
}

void coefpoly_vtable_init() {
  if (t_cctx* ctx = t_cctx::getLocalCctx()) ctx->registerMode(zlk_modepoly_get());
  t_coef_vtable& r = g_zlk_coef_vtable[BH_POLY];
  r.name = "POLYNOME";
  r.add[BH_POLY] = poly_add;
  r.mulnotr[BH_POLY] = Jmulpoly_poly;
  r.multr[BH_POLY] = Jmultrpoly_poly;
  r.fmaccnotr.setrow(BH_POLY, fmaccnotr_polypoly);
  r.fmacctr.setrow(BH_POLY, fmacctr_polypoly);
  r.copycoef = poly_copycoef;
  r.deletecoef = poly_deletecoef;
  r.countcoef = poly_countcoef;
  if (s_aff_fact_coef) r.aff_fact_coef = s_aff_fact_coef;
  if (s_sortie_dist) r.sortie_dist = s_sortie_dist;
  r.creedescript = polynome_creedescript;
  r.crecoef = poly_crecoef;
  r.ordvar = polynome_ordvar;
  r.Pmultrmon_count = polr_Pmultrmon_count_poly;
  r.multrmon[BH_POLY] = Mmultrcoef_poly_poly;
  r.getring = poly_getring;
  r.containcplx = poly_containcplx;
  r.ajtrcstan = poly_ajtrcstan_coef;
  r.der_partielle_rec = poly_der_partielle_rec_coef;
  r.reverse = polynome_reverse;
  r.substser = polr_substser;
  r.substser_same = polr_substser_same;
  r.substvar = polr_substvar;
  r.substpowser = polr_substpowser;
  for (int k = 0; k < ZLK_COEF_NKIND; ++k) r.division_exact[k] = poly_division_exact;
  r.division_exact[BH_POLY] = poly_division_exact_poly;
  r.division_exact[BH_POLP] = poly_division_exact_poly;
  r.division_euclid[BH_POLY] = poly_division_euclid;
  r.division_euclid[BH_INTMP] = poly_division_euclid;
  r.foreach_cmtabanstat = polynome_statcoef;
  r.foreach_cmtaban_root = polr_foreach_cmtaban_root;
  r.foreach_cmtaban = polr_foreach_cmtaban;
  r.puisminmax = polynome_puisminmax;
  r.leadingterm_setcoefexpo = polr_leadingterm_setcoefexpo;
  r.pseudo_div_rec = polr_pseudo_div_rec;
  r.chgcoef = polynome_chgcoef;
  r.chgcoefinv = polynome_chgcoefinv;
  r.saveF = polynome_saveF;
  r.clean_eps = polr_clean_eps_coef;
  r.export_coef = polr_export_coef;
  r.real = pol_real_coef;
  r.imag = pol_imag_coef;
  r.cmpeq[BH_POLY] = [](coef const* a, coef const* b) { return egal_t_polynome(coef2poly(*a), coef2poly(*b)); };
  poly_setconvertmodenum(r, std::make_integer_sequence<int, std::extent_v<decltype(t_coef_vtable::convertmodenum)>>{});
}
