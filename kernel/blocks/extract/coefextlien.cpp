// Extraction through a product of coefficients raised to powers, where a
// variable linked to a series that is not requested stands for that series:
// every term of every factor is visited, each requested power is lowered by
// the degree taken on the way down and raised again on the way up, and only a
// number at the end of the product tests that nothing is left to find.
#include <cstdio>
#include <vector>
#include "blocks/core/coefextract.h"
#include "blocks/core/coefextract_terms.h"
#include "blocks/cells/hcoef_cherchecoef.h"
#include "blocks/cells/hcoef_walk.h"
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "coef/coefvtable_default.h"
#include "runtime/objects/objects.h"
#include "runtime/containers/containers.h"
#include "series/powers/powers.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "series/fractions/fractions.h"
#include "series/recpoly/recpoly.h"
#include "series/values/values.h"

namespace {

// A part found zero adds nothing, and no power of a linked series is made for it.
bool nothing(const coef& c) { return c.flag == BH_ZERO || (c.flag == BH_DBL && coef2type<double>(c) == 0.0); }

coef refused(int kind) {
  coefvtable_refused("coef_ext", kind);
  return coef_zero();
}

coef poly_walk(t_cctx* ctx, const coef& c, list_pcoefdeg* rest, list_varval* l) {
  t_variable* x = c.flag == BH_POLY ? coef2poly(c).getvar() : coef2type<polplein>(c).var;
  list_varval* R = var_in_listvarval(x, l);
  coef sum = coef_zero();
  list_pcoefdeg A{nullptr, rest, 1};
  // after each part: a run-time error stops the walk with nothing
  auto add = [&](coef part) {
    if (zlk_errorflag()) {
      annulcoef(&part);
      annulcoef(&sum);
      return false;
    }
    sum = zlk_addcoef(ctx, sum, 0, part, 0);
    return true;
  };
  if (x->gettype() == t_variable::ekind_linked && !R) {
    const int lowest = c.flag == BH_POLY ? coef2poly(c).getdegreemin() : coef2type<polplein>(c).degreemin;
    if (lowest < 0) {
      zlk_runerror(397, x->getName());
      return sum;
    }
    coef* S = x->getlinkserie()->getpcoef();
    list_pcoefdeg L{S, &A, 0};
    const bool pending = link_checkdep(x, l) == 1;
    polr_each_term(c, [&](coef* a, int k) {
      A.coefficient = a;
      if (pending) {
        L.degree = k;
        return add(cherchecoeflien_ext(k == 0 ? &A : &L, l));
      }
      coef part = cherchecoeflien_ext(&A, l);
      if (nothing(part) || k == 0) return add(part);
      return add(zlk_mulcoef(ctx, part, 0, exponentiation(copycoef(*S), doublcoef(k)), 0, {.par = 0}));
    });
    return sum;
  }
  auto mono = coef_kindrec(c.flag).crecoef;
  polr_each_term(c, [&](coef* a, int k) {
    A.coefficient = a;
    if (R) {
      R->value[0] -= k;
      coef part = cherchecoeflien_ext(&A, l);
      R->value[0] += k;
      return add(part);
    }
    coef part = cherchecoeflien_ext(&A, l);
    if (!nothing(part)) part = zlk_mulcoef(ctx, part, 0, mono(c.flag, x, k), 0, {.par = 0});
    return add(part);
  });
  return sum;
}

coef block_walk(t_cctx* ctx, const coef& c, list_pcoefdeg* rest, list_varval* l) {
  const Hpoly& h = coef2type<Hpoly>(c);  // a d'Alembert payload begins the same way
  const int n = h.nvar;
  const size_t m = (size_t)(n > 0 ? n : 1);
  list_pcoefdeg head{nullptr, rest, 1};
  auto** links = static_cast<list_pcoefdeg**>(zlk_malloc(sizeof(list_pcoefdeg*) * m));
  auto* dep = static_cast<int*>(zlk_malloc(sizeof(int) * m));
  auto** req = static_cast<list_varval**>(zlk_malloc(sizeof(list_varval*) * m));
  for (int i = 0; i < n; ++i) {
    t_variable* v = h.var[i];
    links[i] = nullptr;
    dep[i] = 0;
    if (v->gettype() == t_variable::ekind_linked) {
      links[i] = listecoef_cree(v->getlinkserie()->getpcoef(), 0, nullptr);
      dep[i] = link_checkdep(v, l);
    }
    req[i] = var_in_listvarval(v, l);
  }
  coef sum = coef_zero();
  homog_each_block(c, INT32_MIN, [&](Hcoef& b, const t_homogtabexp_base* t) {
    auto cell = coef_kindrec(b.kind).Hcoef_cherchecoeflien_ext[b.compact][t->get_size_storage()];
    if (cell == coefvtable_default_Hcoef_cherchecoeflien_ext) {
      annulcoef(&sum);
      sum = refused(b.kind);
      return false;
    }
    sum = zlk_addcoef(ctx, sum, 0, cell(&b, n, h.var, &head, links, dep, req, l, t), 0);
    return true;
  });
  for (int i = 0; i < n; ++i) free(links[i]);
  free(links);
  free(dep);
  free(req);
  return sum;
}

// N/D in a product: 1/D times the part of N with the rest of the product; a D
// holding a listed variable gives 453 and zero.
coef cdiv_cherchecoeflien_ext(const coef& c, list_pcoefdeg* rest, list_varval* l) {
  const divisor& f = coef2div(c);
  if (cdiv_denhasvarval(f, l)) {
    zlk_runerror(453);
    return coef_zero();
  }
  list_pcoefdeg n{&cdiv_num(f), rest, 1};
  coef part = cherchecoeflien_ext(&n, l);
  if (zlk_iszero(part)) return part;
  return zlk_mulcoef(cdiv_coef(cdiv_creefromden(cdiv_den(f), 1)), 0, part, 0);
}

// Fourier blocks do not take part in a linked search.
coef cf_cherchecoeflien_ext() {
  zlk_runerror(473, "cf_cherchecoeflien_ext");
  return coef_zero();
}

}  // namespace

coef cherchecoeflien_ext(list_pcoefdeg* factors, list_varval* l) {
  if (!factors) {
    fputs("cherchecoeflien_ext - entree avec un parametre NULL -erreur\n", stdout);
    return coef_zero();
  }
  if (factors->degree == 0) return cherchecoeflien_ext(factors->next, l);
  t_cctx* ctx = t_cctx::getLocalCctx();
  list_pcoefdeg* rest = factors->next;
  list_pcoefdeg* made = nullptr;
  if (factors->degree > 1) rest = made = listecoef_cree(factors->coefficient, factors->degree - 1, factors->next);
  const coef& c = *factors->coefficient;
  coef r = coef_zero();
  switch (c.flag) {
    case BH_ZERO: break;
    case BH_POLY:
    case BH_POLP: r = poly_walk(ctx, c, rest, l); break;
    case BH_HOMOG:
    case BH_HDAL: r = block_walk(ctx, c, rest, l); break;
    case BH_DIVISOR: r = cdiv_cherchecoeflien_ext(c, rest, l); break;
    case BH_FOURIER: r = cf_cherchecoeflien_ext(); break;
    default: {
      auto cell = coef_rec(c).cherchecoeflien_ext;
      r = cell == coefvtable_default_cherchecoeflien_ext ? refused(c.flag) : cell(&c, rest, l);
    }
  }
  free(made);
  return r;
}

coef cherchecoeflien_ext_coefnum(coef const* c, list_pcoefdeg* rest, list_varval* l) {
  if (rest) return zlk_mulcoef(*c, 1, cherchecoeflien_ext(rest, l), 0, {.par = 0});
  for (; l; l = l->next)
    if (l->value[0] != 0.0) return coef_zero();
  return copycoef(*c);
}

// ---- expansion of linked series outside the block mode ----
//
// Two walks share the work arrays: the series pass consumes the requested
// degrees and records the pending power of each linked variable it meets; at
// each number it expands the pending powers one factor of a linked series at
// a time through the linked-series pass, which consumes requested degrees
// only inside the window the factors still pending can complete.
namespace {

typedef t_basicvector<int> t_ints;
typedef t_basicmatrix<int> t_degs;
typedef t_basicvector<t_variable const*> t_links;

int request_index(const list_varval* l, const t_variable* x) {
  for (int k = 0; l; l = l->next, ++k)
    if (l->variable == x) return k;
  return -1;
}

// Whether x comes after every requested variable (and after the last linked
// one when links is given): then nothing below x can be consumed or expanded.
bool after_all(const t_cctx* ctx, const t_variable* x, const list_varval* l, const t_links* links) {
  for (; l; l = l->next)
    if (ctx->compareOrder(x, l->variable) <= 0) return false;
  return !links || links->getsize() == 0 || ctx->compareOrder(x, (*links)[links->getsize() - 1]) > 0;
}

// A kind without an entry of either pass (blocks, fractions, Fourier blocks,
// numeric polynomials) is refused, the session going on.
template <auto SLOT>
coef pass(t_cctx* ctx, const coef& c, const list_varval* l, t_ints& powers, const t_degs& dmin, const t_degs& dmax,
          const t_links& links, t_ints& pending) {
  auto cell = coef_rec(c).*SLOT;
  if (cell == coefvtable_default_cherchecoeflien_ext2_ser) return refused(c.flag);
  return cell(ctx, c, l, powers, dmin, dmax, links, pending);
}
constexpr auto SER = &t_coef_vtable::cherchecoeflien_ext2_ser;
constexpr auto VARSER = &t_coef_vtable::cherchecoeflien_ext2_varser;

const coef* lookup(const coef& c, int d) {
  if (c.flag == BH_POLY) return coef2poly(c).getcoefcheck(d);
  const polplein& p = coef2type<polplein>(c);
  return p.cells && d >= p.degreemin && d <= p.degreemax ? p.getcoef(d) : nullptr;
}
t_variable* var_of(const coef& c) { return c.flag == BH_POLY ? coef2poly(c).getvar() : coef2type<polplein>(c).var; }
int lowest(const coef& c) {
  return c.flag == BH_POLY ? coef2poly(c).getdegreemin() : coef2type<polplein>(c).degreemin;
}

// The parts t of a walk times x^e added to r; zero parts are dropped first.
void add_times(t_cctx* ctx, coef& r, coef t, const t_variable* x, int e) {
  if (zlk_iszero(t)) return;
  zlk_fscalbacoef_par(ctx, &r, t, 0, x, e, 0);
}

// The terms of c whose degree e lies in [lo, hi], each searched further with
// the power of request k lowered by e, summed.
template <class F>
coef consume(t_cctx* ctx, const coef& c, t_ints& powers, int k, int64_t lo, int64_t hi, F down) {
  coef r = coef_zero();
  polr_each_term(c, [&](coef* a, int e) {
    if (e > hi) return false;
    if (e < lo) return true;
    powers[k] -= e;
    coef t = down(*a);
    powers[k] += e;
    zlk_inccoef_seq(ctx, &r, &t);
    return true;
  });
  return r;
}

coef polyrec_cherchecoeflien_ext2_ser(t_cctx* ctx, coef const& c, list_varval const* l, t_ints& powers,
                                      t_degs const& dmin, t_degs const& dmax, t_links const& links, t_ints& pending) {
  t_variable* x = var_of(c);
  const int k = request_index(l, x);
  coef r = coef_zero();
  auto down = [&](const coef& a) { return pass<SER>(ctx, a, l, powers, dmin, dmax, links, pending); };
  if (k >= 0) {
    const list_varval* cell = l;
    for (int i = 0; i < k; ++i) cell = cell->next;
    if (cell->inuse) {  // no linked series holds it: one degree to look up
      const int p = powers[k];
      if (const coef* a = lookup(c, p)) {
        powers[k] = 0;
        r = down(*a);
        powers[k] = p;
      }
      return r;
    }
    return consume(ctx, c, powers, k, INT64_MIN, INT64_MAX, down);
  }
  if (x->gettype() == t_variable::ekind_linked) {
    // a linked series is expanded one factor per pending power: a negative
    // power would never end
    if (lowest(c) < 0) {
      zlk_runerror(397, x->getName());
      return r;
    }
    uint64_t i = 0;
    while (i < links.getsize() && links[i] != x) ++i;
    polr_each_term(c, [&](coef* a, int e) {
      pending[i] = e;
      coef t = down(*a);
      zlk_inccoef_seq(ctx, &r, &t);
      return true;
    });
    pending[i] = 0;
    return r;
  }
  if (after_all(ctx, x, l, &links)) return coefnum_cherchecoeflien_ext2_ser(ctx, c, l, powers, dmin, dmax, links, pending);
  polr_each_term(c, [&](coef* a, int e) {
    add_times(ctx, r, down(*a), x, e);
    return true;
  });
  return r;
}

coef polyrec_cherchecoeflien_ext2_varser(t_cctx* ctx, coef const& c, list_varval const* l, t_ints& powers,
                                         t_degs const& dmin, t_degs const& dmax, t_links const& links,
                                         t_ints& pending) {
  t_variable* x = var_of(c);
  const int k = request_index(l, x);
  coef r = coef_zero();
  auto down = [&](const coef& a) { return pass<VARSER>(ctx, a, l, powers, dmin, dmax, links, pending); };
  if (k >= 0) {
    // the degrees of x the factors still pending can complete, in 64 bits
    int64_t smin = 0, smax = 0;
    for (uint64_t i = 0; i < links.getsize(); ++i) {
      smin += (int64_t)dmin(i, k) * pending[i];
      smax += (int64_t)dmax(i, k) * pending[i];
    }
    const int64_t lo = powers[k] - smax, hi = powers[k] - smin;
    return consume(ctx, c, powers, k, lo, hi, down);
  }
  if (after_all(ctx, x, l, nullptr)) return coefnum_cherchecoeflien_ext2_varser(ctx, c, l, powers, dmin, dmax, links, pending);
  polr_each_term(c, [&](coef* a, int e) {
    add_times(ctx, r, down(*a), x, e);
    return true;
  });
  return r;
}

}  // namespace

void cherchecoeflien_ext2_cells(t_coef_vtable& r) {
  r.cherchecoeflien_ext2_ser = polyrec_cherchecoeflien_ext2_ser;
  r.cherchecoeflien_ext2_varser = polyrec_cherchecoeflien_ext2_varser;
}

coef coefnum_cherchecoeflien_ext2_ser(t_cctx* ctx, coef const& c, list_varval const* l, t_ints& powers,
                                      t_degs const& dmin, t_degs const& dmax, t_links const& links, t_ints& pending) {
  int k = 0;
  for (const list_varval* cell = l; cell; cell = cell->next, ++k)
    if (cell->inuse && powers[k] != 0) return coef_zero();
  return coefnum_cherchecoeflien_ext2_varser(ctx, c, l, powers, dmin, dmax, links, pending);
}

coef coefnum_cherchecoeflien_ext2_varser(t_cctx* ctx, coef const& c, list_varval const* l, t_ints& powers,
                                         t_degs const& dmin, t_degs const& dmax, t_links const& links,
                                         t_ints& pending) {
  uint64_t i = 0;
  while (i < pending.getsize() && pending[i] == 0) ++i;
  if (i == pending.getsize()) {
    for (uint64_t k = 0; k < powers.getsize(); ++k)
      if (powers[k] != 0) return coef_zero();
    return copycoef(c);
  }
  --pending[i];
  const coef& s = links[i]->getlinkserie()->getcoef();
  coef r = pass<VARSER>(ctx, s, l, powers, dmin, dmax, links, pending);
  ++pending[i];
  if (zlk_iszero(r)) return r;
  return zlk_mulcoef(ctx, r, 0, c, 1);
}

coef cherchecoeflien_ext2(t_cctx* ctx, const t_serie* s, list_varval* l) {
  const int n = listvarval_getsize(l);
  std::vector<t_variable const*> concerned;
  for (const list_variable* v = s->getdescripteur()->getlistvar_const(); v; v = v->next)
    if (v->variable->gettype() == t_variable::ekind_linked && !var_in_listvarval(v->variable, l))
      concerned.push_back(v->variable);
  const int m = (int)concerned.size();
  if (m == 0) return cherchecoef_ext(ctx, s->getpcoef(), l);
  t_ints powers(n), pending(m);
  t_degs dmin(m, n), dmax(m, n);
  t_links links(m);
  int k = 0;
  for (list_varval* c = l; c; c = c->next, ++k) {
    powers[k] = c->getint();
    c->inuse = true;
  }
  for (int i = 0; i < m; ++i) {
    links[i] = concerned[i];
    pending[i] = 0;
    const coef* S = concerned[i]->getlinkserie()->getpcoef();
    auto range = coef_rec(*S).puisminmax;
    k = 0;
    for (list_varval* c = l; c; c = c->next, ++k) {
      int lo = INT32_MAX, hi = INT32_MIN;
      if (range == coefvtable_default_puisminmax) {
        if (S->flag != BH_ZERO && !coef_rec(*S).isrealorcplx(S)) return refused(S->flag);
      } else
        range(ctx, S, c->variable, lo, hi);
      if (lo > hi) lo = hi = 0;
      dmin(i, k) = lo;
      dmax(i, k) = hi;
      if (lo != 0 || hi != 0) c->inuse = false;
    }
  }
  return pass<SER>(ctx, s->getcoef(), l, powers, dmin, dmax, links, pending);
}
