// The kind-1 record of the coefficient table and the "POLY" representation mode.
#include "coef/coef_cctxsettings.h"
#include "coef/clean.h"
#include "coef/coefarithm.h"
#include "coef/coefcree.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "runtime/objects/objects.h"
#include "series/kinds/foreach_cmtab.h"
#include "series/trunc/epsrewrite.h"
#include "series/scriptops/idcoef_multrmon.h"
#include "series/products/polpmultrmon.h"
#include "series/division/polydiv.h"
#include "series/subst/polsubst.h"
#include "series/recpoly/ordoncoef.h"
#include "series/arith/polparith.h"
#include "series/arith/polyarith.h"
#include "series/recpoly/polytask.h"
#include "numbers/modes/modes.h"
#include "numbers/common/common.h"
#include <algorithm>
#include <atomic>
#include <type_traits>
#include <utility>
#include <vector>

// Representation mode 2: series are sparse recursive polynomials.
class t_modepoly : public t_mode {
 public:
  t_modepoly() : t_mode(ZLK_MODE_POLY, BH_POLY) {}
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
std::atomic<uint64_t> g_zlk_polyfree_judged{0};

// The nodes of lists whose coefficients are freed, linked into one chain
// through their next words and given back to the slab about a thousand at
// a time: most lists of a large product's result hold a few terms, and a call
// for each cost a sixth of the freeing; a chain of a whole large series
// would be walked again once out of the caches.
struct t_nodechain {
  static constexpr size_t kNodes = 1024;  // 48 KB of nodes, in the second cache
  terme* head = nullptr;
  terme** tail = &head;  // the next word of the last list's last node (null)
  size_t nodes = 0;
  // A whole list of n nodes, first to last, walked already.
  void add(terme* first, terme* last, size_t n) {
    *tail = first;
    tail = &last->next;
    if ((nodes += n) >= kNodes) give(true);
  }
  // more as for zlk_termnode_free_chain.
  void give(bool more) {
    if (head) zlk_termnode_free_chain(head, more);
    head = nullptr, tail = &head, nodes = 0;
  }
  // The series' top list last, with every node still held: the slab's run
  // of other threads' nodes closed.
  void close(terme* top) {
    *tail = top;
    zlk_termnode_free_chain(head);
    head = nullptr, tail = &head, nodes = 0;
  }
};

// Nodes are mostly cut one after the other in the order the lists link them:
// asking for the memory some sixty nodes ahead keeps the walk from waiting on
// every load of a next pointer (a wrong guess costs nothing).
static constexpr int kPrefetchAhead = 3072;

// The coefficients of the terms [first, end) that own storage, and the lists
// below them, whose nodes join below once walked (a list's next words are read
// before the list is linked to the next one); the last term walked, and in
// *walked how many. The cells of GMP integers and fractions, most leaves of
// exact series, are freed here, not through the table, their blocks handed back a chain at a time: their
// nodes go next, so their kind bytes are left as they are. One object of
// chains serves a whole tree: a list of a few terms would not pay for
// handing back chains of its own.
static terme* delete_coefs(terme* first, const terme* end, t_gmpmem_chains& chains, t_nodechain& below,
                           size_t* walked = nullptr) {
  terme* last = nullptr;
  size_t n = 0;
  for (terme* t = first; t != end; t = t->next) {
    __builtin_prefetch(reinterpret_cast<const char*>(t) + kPrefetchAhead);
    last = t, ++n;
    if (t->c.flag == BH_POLY) {
      if (terme* r = coef2poly(t->c).getrootterm()) {
        size_t m = 0;
        terme* l = delete_coefs(r, nullptr, chains, below, &m);
        below.add(r, l, m);
      }
    } else if (t->c.flag == BH_INTMP) {
      t_intmpcell p = coef_ptr<t_intmpcell>(t->c);
      clear(p, chains);
    } else if (t->c.flag == BH_RATMP) {
      t_ratmpcell p = coef_ptr<t_ratmpcell>(t->c);
      clear(p, chains);
    } else if (t->c.flag != BH_DBL && t->c.flag != BH_ZERO) {
      annulcoef(&t->c);
    }
  }
  if (walked) *walked = n;
  return last;
}

namespace {
// At most how many nodes lie below a term of the second level, read from
// the degrees of its list and of the first list below that (a list of
// degree d holds at most d + 1 terms of degrees 0 .. d), without walking
// them: a walk of the lower levels waits on a node at a time, as long as a
// third of the free itself.
uint64_t nodes_below(const terme* u) {
  if (u->c.flag != BH_POLY) return 0;
  auto terms = [](const polynome& p) { return (uint64_t)std::clamp<int64_t>((int64_t)p.getdegreemax() + 1, 1, 1024); };
  const polynome& p = coef2poly(u->c);
  const terme* v = p.getrootterm();
  return terms(p) * (1 + (v && v->c.flag == BH_POLY ? terms(coef2poly(v->c)) : 0));
}

// A run of terms of one list whose coefficients a job frees, of about a
// sixty-fourth of the nodes of the least series freed by the workers.
struct t_freerun {
  terme* first;
  const terme* end;
};

// A series of many nodes is freed by the workers where more than one takes
// jobs: one thread alone walks millions of nodes for tens of milliseconds. The
// jobs share runs of terms of the second level (of the first, for a series of
// one level), weighed by the nodes below them, so that no heavy coefficient of
// the first level holds up the end; the lists of the first two levels go
// afterwards. A series whose descriptor counted its numbers (known, else 0)
// is judged by them: each node has a number below it, so a series of few
// numbers on few levels is freed at once, without walking it to count. Fewer
// numbers than half the threshold are freed here whatever the levels: the
// lists of a product's series hold many terms each, its nodes are few more
// than its numbers, and one thread frees them faster than the judge's walks
// and runs cost (the 10,626 numbers of f*(f+1), f = (1+x+y+z+t)^10, on 4
// levels, went through the runs' cut and the grain's measure, all on the
// caller).
bool delete_parallel(terme* r, uint64_t known) {
  if (!r) return false;
  const int workers = zlk_polytask_workers();
  if (workers < 2) return false;
  if (known) {
    if (2 * known < g_zlk_polyfree_parnodes) return false;
    // the levels down the first term of each list that has a list below it
    // among its first few: a list's first terms are bare numbers at times
    // (the least power of an angle's exponential in a Poisson product), and
    // the levels counted down the first terms alone judged the 27,461
    // fractions of f*(f+1), f = (1+x/3+y/5+(X+1/X)/2+(Y+1/Y)/7)^10 cut to
    // the angles within 6, a series of one level, freed on the caller in
    // thrice the workers' time (a long list of numbers is not walked)
    constexpr int kLevelLook = 64;
    uint64_t levels = 1;
    int look = 0;
    for (const terme* t = r; t && look < kLevelLook;) {
      if (t->c.flag != BH_POLY) {
        t = t->next, ++look;
        continue;
      }
      if (!(t = coef2poly(t->c).getrootterm())) break;
      ++levels, look = 0;
    }
    if (known * levels < g_zlk_polyfree_parnodes) return false;
  }
  t_cctx* ctx = t_cctx::getLocalCctx();
  if (!ctx) return false;
  g_zlk_polyfree_judged.fetch_add(1, std::memory_order_relaxed);
  bool deep = false;
  for (const terme* t = r; t && !deep; t = t->next) deep = t->c.flag == BH_POLY;
  // the nodes the jobs would share, counted only up to the threshold: the
  // many small series a computation frees go to the caller at once, without
  // runs cut and thrown away for each
  uint64_t nodes = 0;
  const uint64_t least = g_zlk_polyfree_parnodes;
  for (const terme* t = r; t && nodes < least; t = t->next) {
    if (!deep) ++nodes;
    else if (t->c.flag == BH_POLY)
      for (const terme* u = coef2poly(t->c).getrootterm(); u && nodes < least; u = u->next) nodes += 1 + nodes_below(u);
  }
  if (nodes < least) return false;
  std::vector<t_freerun> runs;
  std::vector<uint64_t> cum(1, 0);
  const uint64_t runnodes = std::max<uint64_t>(1, g_zlk_polyfree_parnodes / 64);
  auto cut = [&](terme* first) {
    uint64_t w = 0;
    for (terme *a = first, *u = first; u; u = u->next) {
      w += 1 + (deep ? nodes_below(u) : 0);
      if (w >= runnodes || !u->next) {
        runs.push_back({a, u->next});
        cum.push_back(cum.back() + w);
        a = u->next, w = 0;
      }
    }
  };
  if (!deep) cut(r);
  for (terme* t = r; deep && t; t = t->next)
    if (t->c.flag == BH_POLY) cut(coef2poly(t->c).getrootterm());
  if (cum.back() < g_zlk_polyfree_parnodes || runs.size() < 2) return false;
  struct t_body {
    const t_freerun* runs;
    void run(t_cctx*, int k0, int k1) const {
      t_gmpmem_chains chains;
      t_nodechain below;
      for (int k = k0; k < k1; ++k) delete_coefs(runs[k].first, runs[k].end, chains, below);
      below.give(true);
    }
  } body{runs.data()};
  const int K = (int)runs.size();
  const int R = std::min(K, 8 * workers);
  zlk_run_ranges(ctx, body, K, cum.data(), R, R * kPolyProbeShare);
  {
    t_gmpmem_chains chains;
    t_nodechain none;  // (a number has no list below it)
    for (terme* t = r; deep && t; t = t->next) {
      if (t->c.flag == BH_POLY) zlk_termnode_free_chain(coef2poly(t->c).getrootterm(), true);
      else delete_coefs(t, t->next, chains, none);
    }
  }
  // the caller's frees of those lists counted now: their blocks may be empty
  zlk_termslab_settle();
  g_zlk_polyfree_parallel.fetch_add(1, std::memory_order_relaxed);
  return true;
}
}  // namespace

// Only a whole series is judged for the workers: its parts are freed where
// they are reached.
static void poly_deletecoef(coef* c) {
  terme* r = coef2poly(*c).getrootterm();
  t_gmpmem_chains chains;
  t_nodechain nodes;
  if (r && !delete_parallel(r, coef2poly(*c).gettotalterm())) {
    delete_coefs(r, nullptr, chains, nodes);
    nodes.close(r);
  } else {
    zlk_termnode_free_chain(r);
  }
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
  try {
    for (const terme* t = p.getrootterm(); t; t = t->next) {
      t_coef_owned v(modenum_convertcopy((t_eModeNum)M, t->c));
      terme* n = terme_allocate(v.get(), t->deg);
      v.take();
      n->next = nullptr;
      *link = n;
      link = &n->next;
    }
  } catch (...) {
    // memory refused (error 436): the terms made so far go
    q.resettotalterm();
    annulcoef(&r);
    throw;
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
  r.clean_rat = [](t_cctx* ctx, coef* c) { polynome_clean(ctx, *c, clean_coef_rat); };
  r.clean_rateps = [](t_cctx* ctx, coef* c) { polynome_clean(ctx, *c, clean_coef_rateps); };
  r.export_coef = polr_export_coef;
  r.real = pol_real_coef;
  r.imag = pol_imag_coef;
  r.cmpeq[BH_POLY] = [](coef const* a, coef const* b) { return egal_t_polynome(coef2poly(*a), coef2poly(*b)); };
  poly_setconvertmodenum(r, std::make_integer_sequence<int, std::extent_v<decltype(t_coef_vtable::convertmodenum)>>{});
}
