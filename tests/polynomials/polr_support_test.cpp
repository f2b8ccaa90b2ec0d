// The series-support queries of the numeric polynomial kinds through the
// started kernel's table: term counts under a monomial truncation, degree
// bounds, the leading term, the per-monomial walks, the extraction by
// exponents, the eps rewrite and fold, cleaning, splitting and the linear
// parts of cos and sin; and what a script sees of them in every
// representation. Start-up is once per process, so each check runs in a
// child whose exit code names the first failed step (90: internal error).
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>
#include "coef/bool_struct.h"
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "coef/foreach.h"
#include "language/interp/arbreid.h"
#include "polynomials/polr_register.h"
#include "polynomials/polr_testing.h"
#include "runtime/objects/objects.h"
#include "series/trunc/trunc.h"
#include "series/values/values.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"

namespace {

t_cctx* ctx() { return t_cctx::getLocalCctx(); }
t_variable* var(const char* n) { return adrvar(ctx(), n, 1); }

// A polynomial of class P over [dmin, dmin + n - 1] from small integers,
// dense, or sparse with the non-zero ones as nodes; in a cell.
template <class P>
coef poly(t_variable* v, int dmin, const std::vector<long>& vals) {
  P p;
  if constexpr (polr_isdense<P>) {
    dense_set(p, v, dmin, vals);
  } else {
    int n = 0, dmax = dmin;
    for (size_t i = 0; i < vals.size(); ++i)
      if (vals[i]) ++n, dmax = dmin + (int)i;
    p.init_set(v, dmax, (uint32_t)n);
    typename P::node_t* last = nullptr;
    for (size_t i = 0; i < vals.size(); ++i)
      if (vals[i]) {
        last = p.insertnext(dmin + (int)i, last);
        setv(last->c, vals[i]);
      }
  }
  return move2coef(p);
}
// The table's record of a cell.
const t_coef_vtable& rec(const coef& c) { return coef_rec(c); }

// ---- term counts, bounds, leading term ----
template <class P>
void check_counts(t_variable* u, t_variable* x, t_variable* z, int code) {
  coef c = poly<P>(x, 2, {1, 0, 0, 0, 0, 1});  // degrees 2 and 7
  const unsigned long long len = polr_isdense<P> ? 6 : 2;
  troncmon* ux = cretrmon(u, 1);
  ux->next = cretrmon(x, 3);
  troncmon* uz = cretrmon(u, 1);
  uz->next = cretrmon(z, 2);
  troncmon* uonly = cretrmon(u, 1);
  struct {
    troncmon* chain;
    unsigned long long count;
    int flag;  // -1: as preset
  } const rows[] = {{nullptr, len, -1}, {ux, 0, 1}, {uz, len, 0}, {uonly, len, -1}};
  for (const auto& row : rows)
    for (bool preset : {false, true}) {
      bool f = preset;
      child_check(rec(c).Pmultrmon_count(&c, row.chain, f) == row.count, code);
      child_check(f == (row.flag < 0 ? preset : row.flag == 1), code + 1);
    }
  annultrmon(ux), annultrmon(uz), annultrmon(uonly);
  annulcoef(&c);
}

template <class P>
void check_bounds(t_variable* x, t_variable* y, int code) {
  coef c = poly<P>(y, -1, {2, 0, 0, 0, 1});  // 2/y + y^3
  int lo = 2147483647, hi = -2147483647 - 1;
  child_check(rec(c).puisminmax(ctx(), &c, y, lo, hi) && lo == -1 && hi == 3, code);
  child_check(!rec(c).puisminmax(ctx(), &c, x, lo, hi) && lo == -1 && hi == 3, code + 1);
  annulcoef(&c);
  // the highest total degree only grows
  coef d = poly<P>(x, 0, {2, 0, 0, 5});
  int m = -2147483647 - 1;
  rec(d).puismaxtotal(ctx(), &d, 4, m);
  child_check(m == 7, code + 2);
  rec(d).puismaxtotal(ctx(), &d, 1, m);
  child_check(m == 7, code + 2);
  coef e = poly<P>(x, -2, {3, 1});
  m = -2147483647 - 1;
  rec(e).puismaxtotal(ctx(), &e, 0, m);
  child_check(m == -1, code + 3);
  // leading term of 2 + 5x^3 over (y, x)
  t_basicvector<t_variable const*> vars(2);
  vars[0] = y, vars[1] = x;
  t_basicvector<int> expo(2);
  expo[0] = expo[1] = 0;
  coef holder = coef_zero();
  const coef* lc = &holder;
  rec(d).leadingterm_setcoefexpo(&d, vars, expo, lc);
  child_check(lc == &holder && expo[0] == 0 && expo[1] == 3 && holder.flag == t_polr_numkindof<P>::value, code + 4);
  coef five = copy2coef(*coef2type<P>(d).getcoefcheck(3));
  child_check(egal_t_coef(holder, five), code + 4);
  annulcoef(&five), annulcoef(&holder), annulcoef(&d), annulcoef(&e);
}

// ---- walks ----
struct t_pair {
  coef a, b;
  int owna, ownb;
};
struct t_record {
  std::vector<t_pair> pairs;
  int fail_at = -1;  // the call that raises a run-time error
};
void record(t_cctx*, coef a, int owna, coef b, int ownb, void* user) {
  auto* r = static_cast<t_record*>(user);
  r->pairs.push_back({copycoef(a), copycoef(b), owna, ownb});
  if (owna) annulcoef(&a);
  if (ownb) annulcoef(&b);
  if ((int)r->pairs.size() - 1 == r->fail_at) zlk_runerror(302);
}
void forget(t_record& r) {
  for (auto& p : r.pairs) annulcoef(&p.a), annulcoef(&p.b);
  r.pairs.clear();
}
coef num(double v) { return doublcoef(v); }
// a - b is zero in the context's arithmetic, whatever kinds the two take.
bool same(const coef& a, const coef& b) {
  coef m = zlk_mulcoef(ctx(), num(-1), 0, b, 1, {.truncate = false});
  coef d = zlk_addcoef(ctx(), a, 1, m, 0);
  const bool z = zlk_iszero(d) || (d.flag == BH_DBL && coef2type<double>(d) == 0.0);
  annulcoef(&d);
  return z;
}
bool pair_is(const t_pair& p, const coef& a, const coef& b, int owna, int ownb) {
  return same(p.a, a) && same(p.b, b) && p.owna == owna && p.ownb == ownb;
}

template <class P>
void check_walks(t_variable* x, t_variable* y, t_variable* z, int code) {
  coef one = copycoef(*ctx()->get1());
  coef c = poly<P>(y, 0, {3, 0, 2});  // 3 + 2y^2
  coef y2 = polr_crecoef<P>((char)P::kind, y, 2);
  coef three = poly<P>(y, 0, {3}), two = poly<P>(y, 0, {2});
  couple* ly = cree_couple_adr(y, nullptr, nullptr, nullptr, nullptr);
  couple* lx = cree_couple_adr(x, nullptr, nullptr, nullptr, nullptr);
  couple* lzy = cree_couple_adr(z, nullptr, nullptr, nullptr, cree_couple_adr(y, nullptr, nullptr, nullptr, nullptr));
  t_record r;
  // over its own variable: one pair per non-zero cell, ascending, the zero
  // cell of y^1 skipped; the match found past the first cell of the list
  for (couple* l : {ly, lzy}) {
    child_check(foreach_cmtaban_root(ctx(), &c, l, record, &r, nullptr) == 1 && r.pairs.size() == 2, code);
    child_check(pair_is(r.pairs[0], three, one, 1, 0) && pair_is(r.pairs[1], two, y2, 1, 0), code + 1);
    forget(r);
  }
  // over another variable: the polynomial itself, lent, with one
  child_check(foreach_cmtaban_root(ctx(), &c, lx, record, &r, nullptr) == 1 && r.pairs.size() == 1, code + 2);
  child_check(pair_is(r.pairs[0], c, one, 0, 0), code + 2);
  forget(r);
  // with a block variable: the terms gathered into one pair, both handed over
  child_check(foreach_cmtaban_root(ctx(), &c, lx, record, &r, x) == 1 && r.pairs.size() == 1, code + 3);
  child_check(pair_is(r.pairs[0], c, one, 1, 1), code + 3);
  forget(r);
  // below the root: the factors multiply into the parts
  coef F = num(5), M = polr_crecoef<P>((char)P::kind, z, 1);
  coef fifteen = poly<P>(y, 0, {15}), ten = poly<P>(y, 0, {10});
  coef zy2 = zlk_mulcoef(ctx(), M, 1, y2, 1, {.truncate = false});
  child_check(foreach_cmtaban(ctx(), &c, ly, record, &r, &F, &M, nullptr) == 1 && r.pairs.size() == 2, code + 4);
  child_check(pair_is(r.pairs[0], fifteen, M, 1, 0) && pair_is(r.pairs[1], ten, zy2, 1, 0), code + 4);
  forget(r);
  coef fivec = zlk_mulcoef(ctx(), F, 1, c, 1, {.truncate = false});
  child_check(foreach_cmtaban(ctx(), &c, lx, record, &r, &F, &M, nullptr) == 1 && r.pairs.size() == 1, code + 5);
  child_check(pair_is(r.pairs[0], fivec, M, 1, 0), code + 5);
  forget(r);
  // an error raised by the first call stops the walk
  coef c3 = poly<P>(y, 0, {1, 2, 3});
  r.fail_at = 0;
  child_check(foreach_cmtaban_root(ctx(), &c3, ly, record, &r, nullptr) == 0 && r.pairs.size() == 1, code + 6);
  zlk_seterrorflag(0);
  forget(r);
  child_check(foreach_cmtaban(ctx(), &c3, ly, record, &r, &F, &M, nullptr) == 0 && r.pairs.size() == 1, code + 6);
  zlk_seterrorflag(0);
  forget(r);
  for (coef* k : {&one, &c, &y2, &three, &two, &F, &M, &fifteen, &ten, &zy2, &fivec, &c3}) annulcoef(k);
  efface_liste_t_couple(ly), efface_liste_t_couple(lx), efface_liste_t_couple(lzy);
}

// A dense interval polynomial with a [0, 0] cell and a quad polynomial: the
// zero cell gives no pair, the quad numbers come out as doubles.
void check_walk_kinds(t_variable* x, int code) {
  t_polrdintdbl p;
  p.init_set(x, 0, 2);
  *p.getcoef(0) = t_dbiasinterval{1, 2};
  *p.getcoef(1) = t_dbiasinterval{0, 0};
  *p.getcoef(2) = t_dbiasinterval{-1, 1};
  coef c = move2coef(p);
  couple* lx = cree_couple_adr(x, nullptr, nullptr, nullptr, nullptr);
  t_record r;
  child_run("_modenum = NUMDBLINT;", code);  // the one of the walk is an interval
  child_check(foreach_cmtaban_root(ctx(), &c, lx, record, &r, nullptr) == 1 && r.pairs.size() == 2, code);
  child_check(r.pairs[0].a.flag == BH_INTDBL && r.pairs[1].a.flag == BH_INTDBL, code);
  forget(r);
  annulcoef(&c);
  child_run("_modenum = NUMDBL;", code);
  coef q = poly<t_polrdquad>(x, 0, {1, 0, 4});
  child_check(foreach_cmtaban_root(ctx(), &q, lx, record, &r, nullptr) == 1 && r.pairs.size() == 2, code + 1);
  child_check(r.pairs[0].a.flag == BH_DBL && r.pairs[1].a.flag == BH_DBL, code + 1);
  forget(r);
  annulcoef(&q);
  efface_liste_t_couple(lx);
}

// ---- extraction by exponents ----
list_varval* request(const std::vector<std::pair<t_variable*, double>>& req) {
  list_varval* l = nullptr;
  for (auto it = req.rbegin(); it != req.rend(); ++it) {
    list_varval* n = cree_varval(it->first, it->second, 0);
    n->next = l;
    l = n;
  }
  return l;
}
template <class P>
void check_coefext(t_variable* z, t_variable* w, int code) {
  coef c = poly<P>(z, 0, {5, 0, 3});  // 5 + 3z^2
  coef five = poly<P>(z, 0, {5}), three = poly<P>(z, 0, {3});
  struct {
    std::vector<std::pair<t_variable*, double>> req;
    const coef* want;  // null: zero
  } const rows[] = {
      {{{z, 2}}, &three},         {{{z, 1}}, nullptr},           {{{z, 7}}, nullptr},
      {{{z, -1}}, nullptr},       {{{z, 2.9}}, &three},          {{{z, -0.5}}, &five},
      {{{z, 2}, {w, 0}}, &three}, {{{z, 2}, {w, 1}}, nullptr},   {{{z, 2}, {w, 0.5}}, nullptr},
      {{{w, 0}}, &c},             {{{w, 1}}, nullptr},           {{{z, NAN}}, nullptr},
  };
  for (const auto& row : rows) {
    list_varval* l = request(row.req);
    coef r = rec(c).cherchecoef_ext(ctx(), &c, l);
    child_check(row.want ? egal_t_coef(r, *row.want) && r.flag == row.want->flag : zlk_iszero(r), code);
    for (list_varval* q = l; q; q = q->next) child_check(q->inuse == 0, code + 1);
    annulcoef(&r);
    delete_listvarval(l);
  }
  // a request met on the path above counts as satisfied
  list_varval* l = request({{z, 2}, {w, 1}});
  l->next->inuse = 1;
  coef r = rec(c).cherchecoef_ext(ctx(), &c, l);
  child_check(egal_t_coef(r, three) && l->next->inuse == 1 && l->inuse == 0, code + 2);
  annulcoef(&r), annulcoef(&c), annulcoef(&five), annulcoef(&three);
  delete_listvarval(l);
}

// ---- eps rewrite and fold ----
// The rewrite of one double against the number path: k and m as transfodbl
// gives them, or the number unchanged.
void check_eps(t_variable* x, t_variable* e, int code) {
  t_cctx* c = ctx();
  t_variable* old = c->getVareps();
  const double oldr = c->getTrcoef();
  c->setVareps(e);
  // the exponents of the number path at t = 0.1: the floor of log|x| / log t
  const std::pair<double, int> expo[] = {{0.005, 2}, {0.5, 0}, {3, -1}, {50, -2}, {10, -2}, {0.07, 1}};
  for (auto [v, k] : expo) {
    double m = 0;
    int got = 0;
    child_check(transfodbl(0.1, v, m, got) && got == k && std::fabs(m) > 0.1 && std::fabs(m) <= 1, code + 5);
  }
  for (double t : {0.1, 0.5, 1.0, 0.0})
    for (double v : {0.005, 0.5, 3.0, 50.0, 10.0, -7e-9, (double)INFINITY, (double)NAN}) {
      c->setTrcoef(t);
      t_polrddbl p;
      p.init_set(x, 1, 1);
      *p.getcoef(1) = v;
      coef a = move2coef(p);
      coef r = coef_rec(a).ajtrcst(c, &a);
      child_check(zlk_iszero(a), code);
      double m = 0;
      int k = 0;
      const bool moved = transfodbl(t, v, m, k) && k != 0;
      // the result is v·x, or m·eps^k·x nested by the context's order
      coef want = moved ? zlk_mulcoef(c, move2coef(init_set1<t_polrddbl>(e, k)), 0,
                                      move2coef(init_set1<t_polrddbl>(x, 1)), 0, {.truncate = false})
                        : move2coef(init_set1<t_polrddbl>(x, 1));
      want = zlk_mulcoef(c, doublcoef(moved ? m : v), 0, want, 0, {.truncate = false});
      if (std::isfinite(v)) {
        child_check(same(r, want), code + 1);
      } else {  // a number that is not finite stays where it is
        const double cell = r.flag == BH_POLRDDBL ? *coef2type<t_polrddbl>(r).getcoefcheck(1) : 0;
        child_check(r.flag == BH_POLRDDBL && (std::isnan(v) ? std::isnan(cell) : cell == v), code + 1);
      }
      // the fold gives the number's value back
      if (moved) {
        coef f = sptrcst(c, r);
        coef back = move2coef(init_set1<t_polrddbl>(x, 1));
        back = zlk_mulcoef(c, doublcoef(transfinvdbl(t, m, k)), 0, back, 0, {.truncate = false});
        child_check(same(f, back), code + 2);
        annulcoef(&f), annulcoef(&back);
      } else {
        annulcoef(&r);
      }
      annulcoef(&want);
    }
  c->setTrcoef(0.1);
  // a polynomial in eps is left to the rewrite and folded to a number
  coef pe = poly<t_polrddbl>(e, -1, {5, 0, 0, 0});
  *coef2type<t_polrddbl>(pe).getcoef(2) = 0.5;
  coef same_e = coef_rec(pe).ajtrcst(c, &pe);
  child_check(same_e.flag == BH_POLRDDBL && zlk_iszero(pe), code + 3);
  coef folded = coef_rec(same_e).sptrcstan(c, &same_e);
  child_check(folded.flag == BH_DBL && std::fabs(coef2type<double>(folded) - 50.005) < 1e-12, code + 3);
  // the exact kinds pass both ways unchanged, the operand moved
  coef g = poly<t_polrdratmp>(x, 0, {1, 2});
  const coef before = g;
  coef h = coef_rec(g).ajtrcst(c, &g);
  child_check(memcmp(&h, &before, sizeof h) == 0 && zlk_iszero(g), code + 4);
  coef h2 = coef_rec(h).sptrcstan(c, &h);
  child_check(memcmp(&h2, &before, sizeof h2) == 0, code + 4);
  annulcoef(&h2), annulcoef(&folded);
  c->setVareps(old);
  c->setTrcoef(oldr);
}

// ---- cleaning ----
// Each row: the cells before and after cleaning at the default threshold
// 1e-15 (empty: the zero kind; one cell at degree 0: the number), dense and
// sparse alike but for the kept inner zero.
template <class P>
void check_clean(t_variable* x, int code) {
  struct {
    int dmin;
    std::vector<double> in;
    int want_dmin;
    std::vector<double> want;  // the dense form's cells
  } const rows[] = {
      {0, {1e-20, 1, 1e-18}, 1, {1}},   {0, {1, 1e-20, 1}, 0, {1, 0, 1}}, {0, {3, 1e-20}, 0, {3}},
      {0, {1e-20, 1e-17}, 0, {}},       {0, {1e-15, 1}, 0, {1e-15, 1}},   {-2, {NAN, 1e-16, 2}, -2, {NAN, 0, 2}},
  };
  for (const auto& row : rows) {
    P p;
    if constexpr (polr_isdense<P>) {
      p.init_set(x, row.dmin, row.dmin + (int)row.in.size() - 1);
      for (size_t i = 0; i < row.in.size(); ++i) *p.getcoef(row.dmin + (int)i) = row.in[i];
    } else {
      p.init_set(x, row.dmin + (int)row.in.size() - 1, (uint32_t)row.in.size());
      typename P::node_t* last = nullptr;
      for (size_t i = 0; i < row.in.size(); ++i) (last = p.insertnext(row.dmin + (int)i, last))->c = row.in[i];
    }
    coef c = move2coef(p);
    coef_rec(c).clean_eps(ctx(), &c);
    std::vector<std::pair<int, double>> got, want;
    for (size_t i = 0; i < row.want.size(); ++i)
      if (polr_isdense<P> || row.want[i] != 0) want.push_back({row.want_dmin + (int)i, row.want[i]});
    if (c.flag == BH_DBL) {
      got.push_back({0, coef2type<double>(c)});
    } else if (c.flag == P::kind) {
      for (auto it = coef2type<P>(c).getiter(); it.end(); it.next()) got.push_back({it.getdegree(), *it.getcoef()});
    } else {
      child_check(c.flag == BH_ZERO, code);
    }
    auto eq = [](const std::vector<std::pair<int, double>>& a, const std::vector<std::pair<int, double>>& b) {
      if (a.size() != b.size()) return false;
      for (size_t i = 0; i < a.size(); ++i)
        if (a[i].first != b[i].first || !(a[i].second == b[i].second || (std::isnan(a[i].second) && std::isnan(b[i].second))))
          return false;
      return true;
    };
    child_check(eq(got, want), code + 1);
    annulcoef(&c);
  }
  // a complex polynomial whose imaginary parts vanish keeps its kind unless a
  // cell goes: (1e-20 + 1e-20 i) + x^2 becomes the double polynomial x^2
  typedef std::conditional_t<polr_isdense<P>, t_polrdzdbl, t_polrszdbl> Z;
  Z z;
  if constexpr (polr_isdense<P>) {
    z.init_set(x, 0, 2);
    *z.getcoef(0) = complexe{1e-20, 1e-20};
    *z.getcoef(1) = complexe{0, 0};
    *z.getcoef(2) = complexe{1, 1e-17};
  } else {
    z.init_set(x, 2, 2);
    (z.insertnext(0, nullptr))->c = complexe{1e-20, 1e-20};
    (z.insertnext(2, z.getrootterm()))->c = complexe{1, 1e-17};
  }
  coef cz = move2coef(z);
  coef_rec(cz).clean_eps(ctx(), &cz);
  child_check(cz.flag == P::kind && coef2type<P>(cz).getdegreemin() == 2 && coef2type<P>(cz).getsafedegreemax() == 2, code + 2);
  annulcoef(&cz);
  // exact numbers never change; an interval below the threshold is zero
  t_polrdratmp q;
  dense_set(q, x, 0, {1, 1});
  mpq_set_ui(*q.getcoef(0), 1, 10);
  mpz_pow_ui(mpq_denref(*q.getcoef(0)), mpq_denref(*q.getcoef(0)), 20);
  coef g = move2coef(q);
  coef_rec(g).clean_eps(ctx(), &g);
  child_check(g.flag == BH_POLRDRATMP && coef2type<t_polrdratmp>(g).getdegreemin() == 0, code + 3);
  annulcoef(&g);
  t_polrdintdbl iv;
  iv.init_set(x, 0, 1);
  *iv.getcoef(0) = t_dbiasinterval{-1e-16, 1e-16};
  *iv.getcoef(1) = t_dbiasinterval{-1e-16, 1};
  coef ci = move2coef(iv);
  coef_rec(ci).clean_eps(ctx(), &ci);
  child_check(ci.flag == BH_POLRDINTDBL && coef2type<t_polrdintdbl>(ci).getdegreemin() == 1 &&
                  coef2type<t_polrdintdbl>(ci).getcoef(1)->inf == -1e-16,
              code + 3);
  annulcoef(&ci);
}

// ---- splitting, and the linear parts of cos and sin ----
template <class P>
void check_split(t_variable* a, t_variable* E, t_variable* x, int code) {
  struct {
    t_variable* v;
    int dmin;
    std::vector<long> in;
    long taken;  // the number returned; -1: the whole polynomial
    int left_min, left_max;  // left_min > left_max: the zero kind
  } const rows[] = {
      {E, -1, {5, 3, 2}, 3, -1, 1}, {E, 0, {3, 1}, 3, 1, 1}, {E, -1, {5, 0, 5}, 0, -1, 1}, {x, 0, {3, 2}, -1, 1, 0},
  };
  for (const auto& row : rows) {
    coef c = poly<P>(row.v, row.dmin, row.in);
    const coef whole = copycoef(c);
    const int kind = c.flag;
    coef r = coef_rec(c).splitser(&c, a, nullptr);
    if (row.taken < 0) {
      child_check(egal_t_coef(r, whole) && zlk_iszero(c), code);
    } else {
      coef want = poly<P>(row.v, 0, {row.taken});
      child_check(row.taken ? egal_t_coef(r, want) : zlk_iszero(r), code + 1);
      child_check(c.flag == kind && coef2type<P>(c).getdegreemin() == row.left_min &&
                      coef2type<P>(c).getsafedegreemax() == row.left_max,
                  code + 2);
      // the dense form keeps the inner zero at degree 0, the sparse one drops it
      if (row.dmin < 0 && row.taken) {
        const auto* z = coef2type<P>(c).getcoefcheck(0);
        child_check(polr_isdense<P> ? z && zlk_iszero(*z) : !z, code + 2);
      }
      annulcoef(&want);
    }
    coef w = whole;
    annulcoef(&w), annulcoef(&r), annulcoef(&c);
  }
  // the degree-0 and degree-1 parts: (degrees, constant?, linear?)
  struct {
    int dmin;
    std::vector<long> in;
    bool d0, d1;
  } const parts[] = {{0, {2, 3}, true, true},     {1, {3}, false, true},   {0, {2, 0, 0, 5}, true, false},
                     {0, {2, 3, 5}, true, false}, {-1, {1, 2, 3}, false, false}, {2, {4, 1}, false, false}};
  for (const auto& row : parts) {
    coef c = poly<P>(x, row.dmin, row.in);
    coef z0 = coef_zero(), z1 = coef_zero();
    coef *p0 = &z0, *p1 = &z1;
    t_variable* v = nullptr;
    coef_rec(c).sincoslin_getdeg01(&c, p0, p1, v);
    child_check(v == x && p0 == &z0 && p1 == &z1 && !zlk_errorflag(), code + 3);
    coef w0 = poly<P>(x, 0, {row.dmin == 0 ? row.in[0] : 0}), w1 = poly<P>(x, 0, {row.in[1 - row.dmin < (int)row.in.size() && 1 - row.dmin >= 0 ? 1 - row.dmin : 0]});
    child_check(row.d0 ? egal_t_coef(z0, w0) : zlk_iszero(z0), code + 4);
    child_check(row.d1 ? egal_t_coef(z1, w1) : zlk_iszero(z1), code + 5);
    annulcoef(&z0), annulcoef(&z1), annulcoef(&w0), annulcoef(&w1), annulcoef(&c);
  }
}

// A product truncated through eps in every representation: the numeric
// leaves, inside series polynomials or at the root, are rewritten by the
// number path's rule, so every mode keeps the same terms.
void check_eps_products(int code) {
  t_variable* old = ctx()->getVareps();
  child_run("T = ({(e, w9), 2})$ usetronc(T)$", code);
  ctx()->setVareps(var("e"));
  const char* text = "p = (0.005*x^2 + 3*x + x*y + 0.02*y^2)*(50*x + 0.5*y + 0.001*x^3); p;";
  child_run("_mode = POLY$", code);
  const std::string want = child_printed(text);
  child_check(want != "error" && want.find("x") != std::string::npos, code + 1);
  for (const char* m : {"_mode = POLP$", "_mode = POLPV$", "_mode = POLYV$"}) {
    child_run(m, code);
    const std::string got = child_printed(text);
    if (got != want) child_fail(code + 2, got + "\n-- POLY gave --\n" + want);
  }
  child_run("_mode = POLY$ usetronc$", code);
  ctx()->setVareps(old);
}

// The highest total degree of a whole series, through the series
// polynomials down to the leaves, in every representation; and the leading
// coefficient of a complex leaf whose top imaginary part is zero.
void check_total_degrees(t_variable* x, t_variable* y, int code) {
  const struct {
    const char* text;
    int want;
  } rows[] = {{"s = x^2*y + 3$", 3}, {"s = x^2/y^5 + 3$", 0}, {"s = 2 + 5*x^3 + x*y^6$", 7}, {"s = 1/x^2 + 1/(x*y)$", -2}};
  for (const char* mode : {"_mode = POLY$", "_mode = POLP$", "_mode = POLPV$", "_mode = POLYV$"}) {
    child_run(mode, code);
    for (const auto& row : rows) {
      child_run(row.text, code);
      const coef* c = adrser(ctx(), "s", 0)->getpcoef();
      int m = -2147483647 - 1;
      coef_rec(*c).puismaxtotal(ctx(), c, 0, m);
      if (m != row.want) child_fail(code + 1, std::string(mode) + " " + row.text + " gave " + std::to_string(m));
    }
  }
  child_run("_mode = POLY$", code);
  // (1 + i) + (4 + 0i) x^2, its kind kept as it is stored
  t_polrdzdbl z;
  z.init_set(x, 0, 2);
  *z.getcoef(0) = complexe{1, 1};
  *z.getcoef(1) = complexe{0, 0};
  *z.getcoef(2) = complexe{4, 0};
  coef c = move2coef(z);
  t_basicvector<t_variable const*> vars(2);
  vars[0] = y, vars[1] = x;
  t_basicvector<int> expo(2);
  expo[0] = expo[1] = 0;
  coef holder = coef_zero();
  const coef* lc = &holder;
  coef_rec(c).leadingterm_setcoefexpo(&c, vars, expo, lc);
  child_check(c.flag == BH_POLRDZDBL && expo[1] == 2 && holder.flag == BH_DBL && coef2type<double>(holder) == 4, code + 2);
  annulcoef(&holder), annulcoef(&c);
}

// The variables in the order the checks rely on.
struct t_vars {
  t_variable *u, *x, *y, *z, *w;
};
t_vars start(const char* home) {
  child_start_kernel(home, true);
  t_vars v{var("u"), var("x"), var("y"), var("z"), var("w")};
  child_check(ctx()->compareOrder(v.u, v.x) < 0 && ctx()->compareOrder(v.x, v.z) < 0, 3);
  return v;
}

TEST(PolrSupportStartupDeathTest, TermCountsDegreeBoundsAndLeadingTerms) {
  expect_child_passes([](const char* home) {
    const t_vars v = start(home);
    check_counts<t_polrddbl>(v.u, v.x, v.z, 10);
    check_counts<t_polrsdbl>(v.u, v.x, v.z, 12);
    check_counts<t_polrdintmp>(v.u, v.x, v.z, 14);
    check_counts<t_polrsratmp>(v.u, v.x, v.z, 16);
    check_bounds<t_polrddbl>(v.x, v.y, 20);
    check_bounds<t_polrsdbl>(v.x, v.y, 25);
    check_bounds<t_polrdintmp>(v.x, v.y, 30);
    check_bounds<t_polrsintmp>(v.x, v.y, 35);
    check_total_degrees(v.x, v.y, 130);
    exit(0);
  });
}

TEST(PolrSupportStartupDeathTest, WalksSkipZeroCellsAndStopAtErrors) {
  expect_child_passes([](const char* home) {
    const t_vars v = start(home);
    check_walks<t_polrddbl>(v.x, v.y, v.z, 40);
    check_walks<t_polrsdbl>(v.x, v.y, v.z, 47);
    check_walks<t_polrdratmp>(v.x, v.y, v.z, 54);
    check_walks<t_polrsintmp>(v.x, v.y, v.z, 61);
    check_walk_kinds(v.x, 68);
    exit(0);
  });
}

TEST(PolrSupportStartupDeathTest, ExtractionByExponents) {
  expect_child_passes([](const char* home) {
    const t_vars v = start(home);
    check_coefext<t_polrddbl>(v.z, v.w, 70);
    check_coefext<t_polrsdbl>(v.z, v.w, 73);
    check_coefext<t_polrdintmp>(v.z, v.w, 76);
    check_coefext<t_polrsratmp>(v.z, v.w, 79);
    exit(0);
  });
}

TEST(PolrSupportStartupDeathTest, EpsRewriteFollowsTheNumberPath) {
  expect_child_passes([](const char* home) {
    const t_vars v = start(home);
    child_run("_mode = POLPV;", 81);  // the leaves stay numeric polynomials
    check_eps(v.x, var("eps"), 82);
    child_run("_mode = POLY;", 81);
    check_eps_products(124);
    exit(0);
  });
}

TEST(PolrSupportStartupDeathTest, CleaningSplittingAndLinearParts) {
  expect_child_passes([](const char* home) {
    const t_vars v = start(home);
    check_clean<t_polrddbl>(v.x, 90);
    check_clean<t_polrsdbl>(v.x, 94);
    // E is the exponential of the angle a
    child_run("E = expi(a, 1, 0)$", 98);
    t_variable* E = var("E");
    child_check(E->getdepang() && E->getdepang()->angle == var("a"), 99);
    check_split<t_polrddbl>(var("a"), E, v.x, 100);
    check_split<t_polrsdbl>(var("a"), E, v.x, 106);
    check_split<t_polrdintmp>(var("a"), E, v.x, 112);
    check_split<t_polrsintmp>(var("a"), E, v.x, 118);
    exit(0);
  });
}

}  // namespace
