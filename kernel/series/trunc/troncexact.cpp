// The truncation's own rule where the kernels' way of weighing degrees level
// by level is not exact: a negative budget, which drops terms that lack the
// group's variables, or negative powers of truncated variables, whose degrees
// found below a level give budget back (see troncwork.h).
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>
#include "coef/coefarithm.h"
#include "coef/coefkind.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "runtime/objects/objects.h"
#include "runtime/containers/containers.h"
#include "series/recpoly/exponents.h"
#include "series/recpoly/polplein.h"
#include "series/recpoly/polynome.h"
#include "series/trunc/troncwork.h"

namespace {

bool isnode(const coef& c) { return c.flag == BH_POLY || c.flag == BH_POLP; }
t_variable* nodevar(const coef& c) { return c.flag == BH_POLY ? coef2poly(c).getvar() : coef2polp(c).var; }

// The truncated variables of ctx and the groups of each, by context index.
struct t_truncvars {
  std::vector<const t_variable*> vars;
  std::vector<std::vector<int>> groups;
  t_truncvars(t_cctx* ctx, const t_troncwork* w) {
    const t_basicvector<int>& flags = *w->getflagtrvector();
    const uint64_t n = flags.getsize();
    groups.resize(n);
    std::vector<int> g(w->getsizeniv());
    for (uint64_t i = 0; i < n; ++i) {
      if (flags[i] < 0) continue;
      groups[i].assign(g.data(), g.data() + w->groupsof((int)i, g.data()));
      if (i < (uint64_t)ctx->getVariableCount()) vars.push_back(ctx->getVariable((int32_t)i));
    }
  }
  const std::vector<int>& of(const t_variable* v) const {
    static const std::vector<int> none;
    const uint64_t i = (uint64_t)v->getcctxindex();
    return i < groups.size() ? groups[i] : none;
  }
};

// The least degree, at most 0, of every truncated variable in c, by its
// context index, lowered into least.
void leastdegrees(t_cctx* ctx, const t_truncvars& T, const coef& c, std::vector<int64_t>& least) {
  if (isnode(c)) {
    const t_variable* v = nodevar(c);
    int64_t* low = T.of(v).empty() ? nullptr : &least[(size_t)v->getcctxindex()];
    auto term = [&](int d, const coef& x) {
      if (low) *low = std::min<int64_t>(*low, d);
      leastdegrees(ctx, T, x, least);
    };
    if (c.flag == BH_POLY) {
      for (const terme* t = coef2poly(c).getrootterm(); t; t = t->next) term(t->deg, t->c);
    } else {
      const polplein& p = coef2polp(c);
      for (int d : zlk_degrees(p.degreemin, p.degreemax))
        if (const coef& x = *const_cast<polplein&>(p).getcoef(d); !zlk_iszero(x)) term(d, x);
    }
    return;
  }
  if (c.flag == BH_ZERO || coefkind_isnumber(c.flag)) return;
  for (const t_variable* u : T.vars) {
    int lo = 0, hi = 0;
    if (coef_rec(c).puisminmax(ctx, &c, u, lo, hi)) {
      int64_t& low = least[(size_t)u->getcctxindex()];
      low = std::min<int64_t>(low, lo);
    }
  }
}

// The truncated variables whose negative powers make a group grow (of a
// group of several variables, or any where chained), listed once for a walk
// of the operands: a leaf asks only for them, not for every variable.
struct t_lowering {
  t_cctx* ctx;
  const t_troncwork* w;
  bool chained;
  std::vector<const t_variable*> vars;
  t_lowering(t_cctx* c, const t_troncwork* tw, bool ch) : ctx(c), w(tw), chained(ch) {
    const t_basicvector<int>& flags = *w->getflagtrvector();
    const uint64_t n = std::min<uint64_t>(flags.getsize(), (uint64_t)ctx->getVariableCount());
    for (uint64_t i = 0; i < n; ++i) {
      if (flags[i] < 0) continue;
      const t_variable* u = ctx->getVariable((int32_t)i);
      if (chained || w->sharesgroup(u)) vars.push_back(u);
    }
  }
  // Whether c has a negative power of one of them: read first, without
  // allocating, so that the products that need no growing (nearly all) pay
  // only this walk, and none when no variable can grow a group.
  bool in(const coef& c) const {
    if (isnode(c)) {
      const t_variable* v = nodevar(c);
      const int lo = c.flag == BH_POLY ? coef2poly(c).getrootterm()->deg : coef2polp(c).degreemin;
      if (lo < 0 && ctx->isTruncatedVariable(v) && (chained || w->sharesgroup(v))) return true;
      if (c.flag == BH_POLY) {
        for (const terme* t = coef2poly(c).getrootterm(); t; t = t->next)
          if (in(t->c)) return true;
        return false;
      }
      const polplein& p = coef2polp(c);
      for (int d : zlk_degrees(p.degreemin, p.degreemax))
        if (const coef& x = *const_cast<polplein&>(p).getcoef(d); !zlk_iszero(x) && in(x)) return true;
      return false;
    }
    if (c.flag == BH_ZERO || coefkind_isnumber(c.flag)) return false;
    for (const t_variable* u : vars) {
      int lo = 0, hi = 0;
      if (coef_rec(c).puisminmax(ctx, &c, u, lo, hi) && lo < 0) return true;
    }
    return false;
  }
};

// Cuts a value by the rule, the budgets left by the degrees above a term in
// left.
struct t_exactcut {
  t_cctx* ctx;
  const t_troncwork* w;
  const t_truncvars& T;
  std::vector<int64_t> left;

  bool past() const {
    return std::any_of(left.begin(), left.end(), [](int64_t b) { return b < 0; });
  }

  void item(coef& x) {
    if (isnode(x)) node(x);
    else if (coefkind_isnumber(x.flag)) {
      if (past()) annulcoef(&x);
    } else if (x.flag != BH_ZERO) {
      leaf(x);
    }
  }

  void node(coef& c) {
    const std::vector<int>& gs = T.of(nodevar(c));
    bool dropped = false;
    auto term = [&](int d, coef& x) {
      for (int g : gs) left[(size_t)g] -= d;
      item(x);
      for (int g : gs) left[(size_t)g] += d;
      dropped |= zlk_iszero(x);
    };
    if (c.flag == BH_POLY) {
      for (terme* t = coef2poly(c).getrootterm(); t; t = t->next) term(t->deg, t->c);
      if (dropped) supzero_poly(c);
      return;
    }
    polplein& p = coef2polp(c);
    for (int d : zlk_degrees(p.degreemin, p.degreemax))
      if (coef& x = *p.getcoef(d); !zlk_iszero(x)) term(d, x);
    if (dropped) c = supzero(c);
  }

  // A leaf of another kind (a numeric polynomial, a block): kept whole when
  // its greatest degrees fit, dropped when its least do not, else cut by its
  // kind's own truncation with the budgets left.
  void leaf(coef& x) {
    const size_t ng = left.size();
    std::vector<int64_t> lo(ng, 0), hi(ng, 0);
    for (const t_variable* u : T.vars) {
      int a = 0, b = 0;
      if (!coef_rec(x).puisminmax(ctx, &x, u, a, b)) continue;
      for (int g : T.of(u)) lo[(size_t)g] += a, hi[(size_t)g] += b;
    }
    bool fits = true;
    for (size_t g = 0; g < ng; ++g) {
      if (lo[g] > left[g]) {
        annulcoef(&x);
        return;
      }
      fits = fits && hi[g] <= left[g];
    }
    if (fits) return;
    t_troncwork at(w, left.data(), false);
    int* buf = static_cast<int*>(__builtin_alloca_with_align(at.getworksize() + 16, 128));
    t_troncworkstack ws(&at, buf);
    coef one = *ctx->get1();
    x = coef_rec(x).multr[coef_col(one)](ctx, &x, 0, &one, 1, &ws, 0);
  }
};

}  // namespace

namespace {

// The grown budgets for a product of the factors ops, each taken times[k]
// times (a power takes its base n times), into budgets. A group grows when
// its budget is negative, or when one of its variables has negative powers
// and the group holds others (whose degrees met above it those powers give
// back); chained: products whose results are cut before they are multiplied
// again, where a negative power of the group's lone variable gives back the
// degrees of the terms such a cut has dropped.
bool loosen(t_cctx* ctx, std::initializer_list<std::pair<const coef*, uint64_t>> ops, bool chained,
            std::vector<int64_t>& budgets) {
  const t_troncwork* w = ctx->getTroncwork();
  if (!w || w->isloose()) return false;
  // a product of numbers, or by zero, has nothing to cut
  auto bare = [](const coef* c) { return c->flag == BH_ZERO || coefkind_isnumber(c->flag); };
  if (std::all_of(ops.begin(), ops.end(), [&](const auto& o) { return bare(o.first); })) return false;
  if (std::any_of(ops.begin(), ops.end(), [](const auto& o) { return o.first->flag == BH_ZERO; })) return false;
  const int ng = (int)w->getsizeniv();
  const int* niv = w->getniv();
  if (std::none_of(niv, niv + ng, [](int x) { return x < 0; })) {
    const t_lowering scan(ctx, w, chained);
    // (a node's variable among them is among the listed ones)
    if (scan.vars.empty() || std::none_of(ops.begin(), ops.end(), [&](const auto& o) { return scan.in(*o.first); }))
      return false;
  }
  const t_truncvars T(ctx, w);
  budgets.resize((size_t)ng);
  std::vector<int> members(ng, 0);
  for (const std::vector<int>& gs : T.groups)
    for (int g : gs) ++members[(size_t)g];
  std::vector<int64_t> back(ng, 0);
  for (const auto& [c, times] : ops) {
    std::vector<int64_t> least(T.groups.size(), 0);
    leastdegrees(ctx, T, *c, least);
    for (size_t i = 0; i < least.size(); ++i)
      if (least[i] < 0)
        for (int g : T.groups[i]) {
          // saturates: a budget past the int range keeps every term
          int64_t d;
          if (__builtin_mul_overflow(least[i], (int64_t)std::min<uint64_t>(times, INT64_MAX), &d) ||
              __builtin_add_overflow(back[(size_t)g], d, &back[(size_t)g]))
            back[(size_t)g] = INT64_MIN / 2;
        }
  }
  bool grow = false;
  for (int g = 0; g < ng; ++g) {
    const bool grows = niv[g] < 0 || (back[(size_t)g] < 0 && (chained || members[(size_t)g] > 1));
    budgets[g] = grows ? std::max<int64_t>((int64_t)niv[g] - back[(size_t)g], 0) : niv[g];
    grow = grow || grows;
  }
  return grow;
}

}  // namespace

bool zlk_tronc_loosen(t_cctx* ctx, const coef& a, const coef& b, std::vector<int64_t>& budgets) {
  return loosen(ctx, {{&a, 1}, {&b, 1}}, false, budgets);
}

void zlk_tronc_cutexact(t_cctx* ctx, const t_troncwork* w, coef& c) {
  if (!w || c.flag == BH_ZERO) return;
  const t_truncvars T(ctx, w);
  t_exactcut cut{ctx, w, T, std::vector<int64_t>(w->getniv(), w->getniv() + w->getsizeniv())};
  cut.item(c);
}

t_troncloose::t_troncloose(t_cctx* ctx, const coef& a, const coef& b) : m_ctx(ctx) {
  const t_troncwork* w = ctx->getTroncwork();
  if (!w) return;
  std::vector<int64_t> budgets;
  if (zlk_tronc_loosen(ctx, a, b, budgets)) own(budgets.data());
}

t_troncloose::t_troncloose(t_cctx* ctx, const coef& base, unsigned n) : m_ctx(ctx) {
  const t_troncwork* w = ctx->getTroncwork();
  if (!w || n < 2) return;
  std::vector<int64_t> budgets;
  if (loosen(ctx, {{&base, n}}, true, budgets)) own(budgets.data());
}

t_troncloose::t_troncloose(t_cctx* ctx, const coef& a, const coef& b, t_quotient) : m_ctx(ctx) {
  const t_troncwork* w = ctx->getTroncwork();
  if (!w || w->isloose()) return;
  // the quotient's terms are a's times those of 1/b, which has no negative
  // power where b has none: a's least degrees bound the quotient's
  const t_truncvars T(ctx, w);
  std::vector<int64_t> least(T.groups.size(), 0);
  leastdegrees(ctx, T, b, least);
  if (std::any_of(least.begin(), least.end(), [](int64_t d) { return d < 0; })) return;
  std::vector<int64_t> budgets;
  // b counted for none of the quotient's negative powers, but as a series:
  // a number's quotient by it is a series the truncation cuts
  if (loosen(ctx, {{&a, 1}, {&b, 0}}, false, budgets)) own(budgets.data());
}

t_troncloose::t_troncloose(t_cctx* ctx, const coef& base, double alpha, t_power) : m_ctx(ctx) {
  const t_troncwork* w = ctx->getTroncwork();
  if (!w || !std::isfinite(alpha)) return;
  const double a = std::ceil(std::fabs(alpha));
  const uint64_t n = a < 1 ? 1 : a >= 1e18 ? UINT64_MAX : (uint64_t)a;
  std::vector<int64_t> budgets;
  if (loosen(ctx, {{&base, n}}, true, budgets)) own(budgets.data());
}

// The grown record is made before the context is pushed, so that a refused
// allocation (error 436) leaves the thread's current context as it was.
void t_troncloose::own(const int64_t* budgets) {
  std::unique_ptr<t_troncwork> w(new t_troncwork(m_ctx->getTroncwork(), budgets, true));
  std::unique_ptr<t_cctx> c(new t_cctx);
  c->pushandcopyLocalCctx(m_ctx);
  c->setTroncwork(w.release());
  m_own = c.release();
}

t_troncloose::~t_troncloose() {
  if (!m_own) return;
  m_own->popLocalCctx();
  delete m_own;
}

void t_troncloose::cut(coef& c) const { zlk_tronc_cutexact(m_ctx, m_ctx->getTroncwork(), c); }
