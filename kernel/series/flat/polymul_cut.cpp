// Truncated products of exact recursive polynomials through the untruncated
// kernels.
//
// The truncated kernel keeps a pair only when its degrees stay within every
// budget, so its result is the whole product cut: with exact numbers the same
// bits whichever way the sums are formed. The whole product in the flat
// kernels costs far less a pair than the recursive truncated kernel, and
// under a truncation leaves out the pairs of blocks past a budget, the pairs
// of entries past the budget of one group where that spares half of them,
// and never makes a term the truncation drops. For large products the terms
// of an operand that meet no term of the other within the budgets go first,
// then one operand may be split into bands of degree in one group of the
// truncation, each band multiplied by the terms of the other that its least
// degree leaves room for. The bands are chosen by the pairs they make against
// a fixed cost a band.
//
// Rounded numbers would give each band's sums their own rounding: doubles take
// the whole product's flat kernel on the whole operands instead, which leaves
// out the pairs past the budgets. A kept term's products are all within the
// budgets, so its sum is made of the same products in the same order as in the
// whole product: the truncated product is the whole one cut, bit for bit, on
// any workers. (The sparse truncated kernel sums the last variable's products apart
// first, and so differs from it by rounding.) So do the leaves of numeric
// polynomials, through the flat product of such leaves.
//
// A variable in several groups (a total degree and a bound of one of its
// variables) the kernels take in one group alone: the budgets of the others
// grow by what its negative degrees could give back, so that no kept term is
// lost, and the product is cut by the truncation itself after. A bound of that
// variable alone the kernels of numeric leaves keep to beside its group, so
// that their product needs no cut after for it.
#include "series/flat/polymul_cut.h"
#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>
#include "coef/coefkind.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/flat/polymul_flatcore.h"
#include "series/flat/polymul_flatexact.h"
#include "series/arith/polyarith.h"
#include "series/trunc/troncwork.h"

bool g_zlk_polymul_cut = true;
uint64_t g_zlk_polymul_cutpairs = 4096;
uint64_t g_zlk_polymul_cutband = UINT64_MAX;
uint64_t g_zlk_polymul_cutplan = uint64_t(1) << 20;

namespace {

using zlk_flat::flat_isnode;
using zlk_flat::flat_node;
using zlk_flat::flat_terms;
using zlk_flat::flat_var;

constexpr int kMaxGroups = t_zlk_flatcut::kMaxGroups;
// Most bands, and the distinct degrees the choice looks at.
constexpr int kMaxDegrees = 64;
// A pair of the truncated kernel against one of the flat kernels.
constexpr uint64_t kTruncPairCost = 32;
// The copy of a useful term of an operand against a pair of the flat kernels
// ((1+x/3+y/5+z/2+w/7)^12 times its successor in fractions on 8 workers:
// copies of 3,640 terms that spare 440,000 pairs, under w to 6, cost the
// product a tenth; those that spare 1.5 million, under a total degree 12 and
// w to 3, spare it a quarter).
constexpr uint64_t kCopyCost = 32;

// The groups of the truncation as the flat kernels take them: the group of
// each variable (-1 for none) and their budgets.
struct t_groups {
  const t_basicvector<int>* flags;
  int ng;
  int64_t budget[kMaxGroups];
  // bounds of single variables their groups left (as t_zlk_flatcut's)
  int ncap = 0;
  int capvar[kMaxGroups];
  int64_t cap[kMaxGroups];
  int of(const t_variable* v) const { return (*flags)[v->getcctxindex()]; }
};

// The groups of the truncation itself, a variable in several of them at times
// (a total degree and a bound of one of its variables): those of v (or of
// the variable of flag f) in g, their count returned.
int groupsof(const t_troncwork* w, const t_variable* v, int* g, int f = -1) {
  if (v) f = (*w->getflagtrvector())[v->getcctxindex()];
  if (f < 0) return 0;
  if (w->getcomplexity() != etronccomplex_complex) {
    g[0] = w->getcomplexity() == etronccomplex_single ? 0 : f;
    return 1;
  }
  const int* pos = w->getpos();
  for (int i = 1; i <= pos[f]; ++i) g[i - 1] = pos[f + i];
  return pos[f];
}

// The leaves of an operand in walk order, with the degree of each in every
// group.
struct t_leaves {
  int ng = 0;
  size_t n = 0;
  std::vector<int64_t> deg;
  const int64_t* at(size_t i) const { return deg.data() + i * (size_t)ng; }
};

// The pairs of useful leaves of X (ux) and Y (uy) whose degrees in group g
// add up to at most B.
uint64_t keptpairs(const t_leaves& X, const std::vector<char>& ux, const t_leaves& Y, const std::vector<char>& uy,
                   int g, int64_t B) {
  std::vector<int64_t> yd;
  for (size_t j = 0; j < Y.n; ++j)
    if (uy[j]) yd.push_back(Y.at(j)[g]);
  if (yd.empty()) return 0;
  const auto [lo, hi] = std::minmax_element(yd.begin(), yd.end());
  const int64_t base = *lo, top = *hi;
  const uint64_t span = (uint64_t)(top - base) + 1, ny = yd.size();
  uint64_t k = 0;
  if (span <= 2 * ny + 64) {
    // below[d]: Y's useful leaves of degree below base + d
    std::vector<uint64_t> below(span + 1, 0);
    for (int64_t d : yd) ++below[d - base + 1];
    for (uint64_t d = 1; d <= span; ++d) below[d] += below[d - 1];
    for (size_t i = 0; i < X.n; ++i)
      if (ux[i]) {
        const int64_t t = B - X.at(i)[g];
        k += t < base ? 0 : t >= top ? ny : below[t - base + 1];
      }
    return k;
  }
  std::sort(yd.begin(), yd.end());
  for (size_t i = 0; i < X.n; ++i)
    if (ux[i]) k += (uint64_t)(std::upper_bound(yd.begin(), yd.end(), B - X.at(i)[g]) - yd.begin());
  return k;
}

// The numbers of an operand by their sum in one group: n[d - base]; wide
// when the sums spread over too many values to count (then not counted).
struct t_sums {
  static constexpr uint64_t kMost = uint64_t(1) << 16;
  int64_t base = 0;
  std::vector<uint64_t> n;
  bool wide = false;
  void add(int64_t d, uint64_t k = 1) {
    if (const uint64_t at = (uint64_t)(d - base); at < n.size()) {
      n[at] += k;
      return;
    }
    grow(d, k);
  }
  // one number at each sum of [d, d + k): the range made once, not at each
  void addrun(int64_t d, uint64_t k) {
    if (!k) return;
    add(d + (int64_t)k - 1);
    if (--k) add(d);
    if (wide) return;
    for (uint64_t* at = n.data() + (d - base) + 1, *end = at + k - 1; at < end; ++at) ++*at;
  }
  void grow(int64_t d, uint64_t k) {
    if (wide) return;
    if (n.empty()) base = d;
    if (d < base) {
      if ((uint64_t)(base - d) + n.size() > kMost) return widen();
      n.insert(n.begin(), (size_t)(base - d), 0);
      base = d;
    } else if ((uint64_t)(d - base) >= n.size()) {
      if ((uint64_t)(d - base) >= kMost) return widen();
      n.resize((size_t)(d - base) + 1, 0);
    }
    n[(size_t)(d - base)] += k;
  }
  void widen() {
    wide = true;
    n.clear();
  }
};

// What loosen() reads of an operand, in one walk: the least degree of every
// truncated variable (at most 0, by its index), the greatest sum in every
// group of the degrees of its variables down to any of them (as the
// truncation tells them at every variable; at least 0), and its numbers by
// their sum in every group. A leaf of another form (a numeric polynomial)
// gives its degrees in the truncated variables, each of its degrees in the
// first of them taken for a number.
struct t_opdegs {
  int ng = 0;
  // the groups of every variable, by its index
  const std::vector<std::vector<int>>* groups = nullptr;
  const std::vector<const t_variable*>* tv = nullptr;
  std::vector<int64_t> least;
  int64_t most[kMaxGroups] = {0};
  t_sums at[kMaxGroups];
  int64_t s[kMaxGroups] = {0};  // the sums above the node walked

  void number() {
    for (int g = 0; g < ng; ++g) at[g].add(s[g]);
  }

  // false for a leaf that is no number nor numeric polynomial
  bool walk(t_cctx* ctx, const coef& c) {
    if (!flat_isnode(c)) {
      if (coefkind_isnumber(c.flag)) {
        number();
        return true;
      }
      return coefkind_isnumpoly(c.flag) && leaf(ctx, c);
    }
    const int i = flat_var(c)->getcctxindex();
    const std::vector<int>& gs = (*groups)[i];
    if (gs.empty())
      return flat_terms(c, [&](int, const coef& x) { return walk(ctx, x); });
    int64_t& low = least[i];
    return flat_terms(c, [&](int d, const coef& x) {
      low = std::min<int64_t>(low, d);
      for (int g : gs) most[g] = std::max(most[g], s[g] += d);
      const bool ok = walk(ctx, x);
      for (int g : gs) s[g] -= d;
      return ok;
    });
  }
  // A numeric polynomial is of one variable: the truncated variable the last
  // leaf was of is asked first, and no other once one answers; its degrees
  // are counted as one run a group.
  bool leaf(t_cctx* ctx, const coef& c) {
    auto of = [&](const t_variable* u) {
      int lo = 0, hi = 0;
      if (!u || !coef_rec(c).puisminmax(ctx, &c, u, lo, hi)) return false;
      const std::vector<int>& gs = (*groups)[u->getcctxindex()];
      int64_t& low = least[u->getcctxindex()];
      low = std::min<int64_t>(low, lo);
      for (int g : gs) most[g] = std::max(most[g], s[g] + hi);
      for (int g = 0; g < ng; ++g) {
        if (std::find(gs.begin(), gs.end(), g) == gs.end()) {
          at[g].add(s[g], (uint64_t)(hi - lo) + 1);
          continue;
        }
        at[g].addrun(s[g] + lo, (uint64_t)(hi - lo) + 1);
      }
      return true;
    };
    if (lastvar < tv->size() && of((*tv)[lastvar])) return true;
    for (size_t k = 0; k < tv->size(); ++k)
      if (k != lastvar && of((*tv)[k])) {
        lastvar = k;
        return true;
      }
    number();
    return true;
  }
  size_t lastvar = SIZE_MAX;  // the truncated variable of the last leaf, by index
};

// The groups of w, some variable in several of them, as the flat kernels take
// them for the product of a and b, one a variable, in G (its flags in own);
// false, doing nothing, for a leaf of a or b that is no number nor numeric
// polynomial. A group that can drop no term of the product (its sums in a and
// in b add up to at most its budget) goes, and so do its variables that no
// other group holds, unless the dense form's least degree of one drops terms.
// A variable in several groups that can drop terms stays in the one that
// keeps the fewest pairs of numbers (of least budget among equals), whose
// pairs past it the kernels then leave out: the others go without it, their
// budgets grown by what its least degrees in a and b could give back, so that
// every term the truncation keeps is kept. A group of that variable alone (a
// bound of it beside a total degree) goes too, its budget a cap of the
// variable in G, which the kernels of numeric leaves keep to. more: whether
// some more terms are kept, a group of several variables that can drop terms
// having lost one, so that the truncation itself must cut the product (the
// caps too where they are not kept to). (w has at most kMaxGroups groups.)
bool loosen(t_cctx* ctx, const t_troncwork* w, const coef& a, const coef& b, t_basicvector<int>& own, t_groups& G,
            bool& more) {
  const t_basicvector<int>& flags = *w->getflagtrvector();
  const uint64_t nvar = flags.getsize();
  // the truncated variables
  std::vector<const t_variable*> tv(nvar, nullptr);
  for (uint64_t i = 0; i < nvar; ++i)
    if (flags[i] >= 0 && i < (uint64_t)ctx->getVariableCount()) tv[i] = ctx->getVariable((int32_t)i);
  const int ngroups = (int)w->getsizeniv();
  const int* niv = w->getniv();
  std::vector<std::vector<int>> groups(nvar);
  for (uint64_t i = 0; i < nvar; ++i)
    if (flags[i] >= 0) {
      int g[kMaxGroups];
      groups[i].assign(g, g + groupsof(w, nullptr, g, flags[i]));
    }
  t_opdegs A, B;
  for (t_opdegs* D : {&A, &B}) D->ng = ngroups, D->groups = &groups, D->tv = &tv, D->least.assign(nvar, 0);
  if (!A.walk(ctx, a) || !B.walk(ctx, b)) return false;
  auto drops = [&](int g) { return A.most[g] + B.most[g] > niv[g]; };
  // the groups that drop terms, those that keep fewest pairs first (the pairs
  // of numbers counted by the sums of their groups, as the flat kernels count
  // them, where the sums span few values)
  std::vector<uint64_t> keeps(ngroups, UINT64_MAX);
  std::vector<int> rank(ngroups);
  for (int g = 0; g < ngroups; ++g) rank[g] = g;
  if (std::none_of(A.at, A.at + ngroups, [](const t_sums& x) { return x.wide; }) &&
      std::none_of(B.at, B.at + ngroups, [](const t_sums& x) { return x.wide; })) {
    t_zlk_flatcut cut{&flags, ngroups, {}};
    zlk_flat::t_cutcounts CA, CB;
    for (auto [D, C] : {std::pair{&A, &CA}, std::pair{&B, &CB}}) {
      C->ng = ngroups;
      C->at[0] = 0;
      for (int g = 0; g < ngroups; ++g) {
        C->lo[g] = D->at[g].base;
        C->at[g + 1] = C->at[g] + D->at[g].n.size();
        C->n.insert(C->n.end(), D->at[g].n.begin(), D->at[g].n.end());
      }
    }
    uint64_t na = 0, nb = 0, k[kMaxGroups];
    for (uint64_t x : A.at[0].n) na += x;
    for (uint64_t x : B.at[0].n) nb += x;
    std::copy(niv, niv + ngroups, cut.budget);
    zlk_flat::flat_cutfew(cut, CA, CB, na, nb, 1, k);
    for (int g = 0; g < ngroups; ++g)
      if (drops(g)) keeps[g] = k[g];
  }
  std::sort(rank.begin(), rank.end(), [&](int x, int y) {
    return keeps[x] != keeps[y] ? keeps[x] < keeps[y] : niv[x] != niv[y] ? niv[x] < niv[y] : x < y;
  });
  std::vector<int> pos(ngroups);
  for (int k = 0; k < ngroups; ++k) pos[rank[k]] = k;
  std::vector<int64_t> extra(ngroups, 0);
  std::vector<int> kept(nvar, -1), renum(ngroups, -1), members(ngroups, 0);
  for (const std::vector<int>& gs : groups)
    for (int g : gs) ++members[g];
  more = false;
  G.ncap = 0;
  for (uint64_t i = 0; i < nvar; ++i) {
    if (!tv[i]) continue;
    int g[kMaxGroups] = {0};
    const int n = groupsof(w, tv[i], g);
    const int64_t least = A.least[i] + B.least[i];
    int best = -1;
    for (int k = 0; k < n; ++k)
      if (drops(g[k]) && (best < 0 || pos[g[k]] < pos[best])) best = g[k];
    // in no group that drops terms: in none, unless its least degree in the
    // dense form drops some
    if (best < 0) {
      if (least >= tv[i]->gettrdegmin()) continue;
      best = g[0];
      for (int k = 1; k < n; ++k)
        if (niv[g[k]] < niv[best]) best = g[k];
    }
    kept[i] = best;
    for (int k = 0; k < n; ++k) {
      if (g[k] == best || !drops(g[k])) continue;
      if (members[g[k]] == 1) {
        // the variable's own bound: one cap a variable, the least of them
        int at = 0;
        while (at < G.ncap && G.capvar[at] != (int)i) ++at;
        if (at == G.ncap) G.capvar[G.ncap] = (int)i, G.cap[G.ncap++] = niv[g[k]];
        else G.cap[at] = std::min<int64_t>(G.cap[at], niv[g[k]]);
        continue;
      }
      extra[g[k]] -= least;
      more = true;
    }
  }
  G.ng = 0;
  for (int g = 0; g < ngroups; ++g)
    if (std::find(kept.begin(), kept.end(), g) != kept.end()) {
      renum[g] = G.ng;
      G.budget[G.ng++] = (int64_t)niv[g] + extra[g];
    }
  own.resize(nvar);
  for (uint64_t i = 0; i < nvar; ++i) own[i] = kept[i] < 0 ? -1 : renum[kept[i]];
  G.flags = &own;
  return true;
}

// Whether v shares its group of G with another variable.
bool sharesgroup(const t_groups& G, const t_variable* v) {
  const int g = G.of(v);
  if (g < 0) return false;
  int n = 0;
  for (uint64_t i = 0; i < G.flags->getsize(); ++i) n += (*G.flags)[i] == g;
  return n > 1;
}

// Walks c: false for a number that is no GMP integer or fraction.
bool walk(const coef& c, const t_groups& G, int64_t* s, t_leaves& L) {
  if (!flat_isnode(c)) {
    if (c.flag != BH_INTMP && c.flag != BH_RATMP) return false;
    L.deg.insert(L.deg.end(), s, s + G.ng);
    ++L.n;
    return true;
  }
  const int g = G.of(flat_var(c));
  return flat_terms(c, [&](int d, const coef& x) {
    if (g >= 0) s[g] += d;
    const bool ok = walk(x, G, s, L);
    if (g >= 0) s[g] -= d;
    return ok;
  });
}

// The numbers of c.
uint64_t leafcount(const coef& c) {
  if (!flat_isnode(c)) return 1;
  uint64_t n = 0;
  flat_terms(c, [&](int, const coef& x) {
    n += leafcount(x);
    return true;
  });
  return n;
}

// The first number of c.
const coef& firstleaf(const coef& c) {
  const coef* x = &c;
  while (flat_isnode(*x)) {
    const coef* y = nullptr;
    flat_terms(*x, [&](int, const coef& t) {
      y = &t;
      return false;
    });
    if (!y) break;
    x = y;
  }
  return *x;
}

// The leaves of c that keep(k) takes (k: a leaf's rank in walk order), as a
// value of its own in normal form, zero when none; at the top (top) a node
// even when only its degree 0 is left, so that the flat kernels take it with
// operands of the same main variable (normal() makes it a normal form).
template <class K>
coef select(const coef& c, size_t& k, const K& keep, bool top) {
  if (!flat_isnode(c)) return keep(k++) ? copycoef(c) : coef_zero();
  std::vector<std::pair<int, coef>> t;
  flat_terms(c, [&](int d, const coef& x) {
    coef y = select(x, k, keep, false);
    if (!zlk_iszero(y)) t.push_back({d, y});
    return true;
  });
  if (t.empty()) return coef_zero();
  if (!top && t.size() == 1 && t[0].first == 0) return t[0].second;
  return flat_node(flat_var(c), c.flag == BH_POLP, t.begin(), t.end());
}

// c, a node that select() made, in normal form: its lone degree 0 taken out.
void normal(coef& c) {
  coef* only = nullptr;
  if (c.flag == BH_POLY) {
    terme* t = coef2poly(c).getrootterm();
    if (t && !t->next && t->deg == 0) only = &t->c;
  } else if (c.flag == BH_POLP) {
    polplein& p = coef2polp(c);
    if (p.degreemin == 0 && p.degreemax == 0) only = p.getcoef(0);
  }
  if (!only) return;
  coef x;
  move(x, *only);
  annulcoef(&c);
  c = x;
}

// c less the terms the truncated kernel drops, in place: a term of degree d
// in a variable goes when d passes what is left of the budget of one of its
// groups, bud, which the degrees above it spent (and in the dense form, below
// the variable's least degree); a node that lost terms is brought to normal
// form as the kernel's are.
void cut(coef& c, const t_troncwork* w, int64_t* bud) {
  if (!flat_isnode(c)) return;
  int gs[kMaxGroups];
  const int ng = groupsof(w, flat_var(c), gs);
  bool dropped = false;
  // false: d is past a budget, and so is every later degree
  auto term = [&](int d, coef& x) {
    for (int k = 0; k < ng; ++k)
      if (d > bud[gs[k]]) return false;
    for (int k = 0; k < ng; ++k) bud[gs[k]] -= d;
    cut(x, w, bud);
    for (int k = 0; k < ng; ++k) bud[gs[k]] += d;
    dropped |= zlk_iszero(x);
    return true;
  };
  if (c.flag == BH_POLY) {
    for (terme* t = coef2poly(c).getrootterm(); t; t = t->next)
      if (!term(t->deg, t->c)) {
        for (; t; t = t->next) annulcoef(&t->c);
        dropped = true;
        break;
      }
    if (dropped) supzero_poly(c);
    return;
  }
  polplein& p = coef2polp(c);
  const int lo = ng ? std::max(p.degreemin, (int)p.var->gettrdegmin()) : p.degreemin;
  bool past = false;
  for (int d : zlk_degrees(p.degreemin, p.degreemax)) {
    coef& x = *p.getcoef(d);
    if (zlk_iszero(x)) continue;
    past = past || (d >= lo && !term(d, x));
    if (d < lo || past) {
      annulcoef(&x);
      dropped = true;
    }
  }
  if (dropped) c = supzero(c);
}

// c cut by the truncation of w.
void cutby(coef& c, const t_troncwork* w) {
  std::vector<int64_t> bud(w->getniv(), w->getniv() + w->getsizeniv());
  cut(c, w, bud.data());
}

// One side split in bands by its degree in group g.
struct t_plan {
  int g = -1;
  bool swap = false;               // the bands are b's
  std::vector<int64_t> lo, hi;     // each band's degrees
  uint64_t cost = UINT64_MAX;
};

// Degrees in increasing order: counted where they span little more than their
// number (every product runs the plan, the small ones too).
void sortdegrees(std::vector<int64_t>& d) {
  if (d.empty()) return;
  const auto [lo, hi] = std::minmax_element(d.begin(), d.end());
  const int64_t base = *lo;
  const uint64_t span = (uint64_t)(*hi - base) + 1;
  if (span > 2 * d.size() + 64) return std::sort(d.begin(), d.end());
  std::vector<uint32_t> n(span, 0);
  for (int64_t x : d) ++n[x - base];
  size_t k = 0;
  for (uint64_t v = 0; v < span; ++v)
    for (uint32_t c = n[v]; c; --c) d[k++] = base + (int64_t)v;
}

// The bands of X (useful leaves ux) against Y (uy) in group g minimising the
// pairs plus the cost a band, when they cost less than best.
void plan(const t_leaves& X, const std::vector<char>& ux, const t_leaves& Y, const std::vector<char>& uy, int g,
          int64_t B, uint64_t band, t_plan& best) {
  std::vector<int64_t> xd, yd;
  for (size_t i = 0; i < X.n; ++i)
    if (ux[i]) xd.push_back(X.at(i)[g]);
  for (size_t j = 0; j < Y.n; ++j)
    if (uy[j]) yd.push_back(Y.at(j)[g]);
  sortdegrees(xd);
  sortdegrees(yd);
  // Y's terms a band from degree d meets
  auto room = [&](int64_t d) { return (uint64_t)(std::upper_bound(yd.begin(), yd.end(), B - d) - yd.begin()); };
  // distinct degrees, merged into steps of about xd/kMaxDegrees leaves, each
  // from its least degree
  std::vector<int64_t> deg;
  std::vector<uint64_t> cum(1, 0);
  const uint64_t step = (xd.size() + kMaxDegrees - 1) / kMaxDegrees;
  uint64_t k = 0;
  for (size_t i = 0; i < xd.size();) {
    size_t j = i + 1;
    while (j < xd.size() && xd[j] == xd[i]) ++j;
    k += (j - i) * room(xd[i]);
    if (!deg.empty() && cum.back() - cum[cum.size() - 2] < step) {
      cum.back() += j - i;
    } else {
      deg.push_back(xd[i]);
      cum.push_back(cum.back() + (j - i));
    }
    i = j;
  }
  // two bands or more make at least the pairs within g's budget
  if (k + 2 * band >= best.cost) return;
  const int n = (int)deg.size();
  std::vector<uint64_t> cost(n + 1, UINT64_MAX), rooms(n);
  std::vector<int> from(n + 1, 0);
  for (int i = 0; i < n; ++i) rooms[i] = room(deg[i]);
  cost[0] = 0;
  for (int j = 1; j <= n; ++j)
    for (int i = 0; i < j; ++i) {
      const uint64_t c = cost[i] + (cum[j] - cum[i]) * rooms[i] + band;
      if (c < cost[j]) cost[j] = c, from[j] = i;
    }
  if (cost[n] >= best.cost) return;
  best.cost = cost[n];
  best.g = g;
  best.lo.clear(), best.hi.clear();
  for (int j = n; j > 0; j = from[j]) {
    best.lo.push_back(deg[from[j]]);
    best.hi.push_back(j < n ? deg[j] - 1 : INT64_MAX);
  }
}

// The copies and the sum the bands make, freed when a block refused on the way
// (error 436) unwinds past them.
struct t_held {
  coef x = coef_zero(), y = coef_zero(), sum = coef_zero();
  static void drop(coef& c) {
    if (!zlk_iszero(c)) annulcoef(&c);
  }
  ~t_held() { drop(x), drop(y), drop(sum); }
};

void addto(t_cctx* ctx, coef& sum, coef& r, int par) {
  if (zlk_iszero(r)) return;
  if (zlk_iszero(sum)) {
    sum = r;
    return;
  }
  sum = coef_rec(sum).add[coef_col(r)](ctx, &sum, 0, &r, 0, par);
}

}  // namespace

bool zlk_polymul_cut(t_cctx* ctx, coef* out, coef& a, int keep_a, coef& b, int keep_b, int par) {
  if (!g_zlk_polymul_cut || !g_zlk_polymul_flat || a.flag != b.flag || !flat_isnode(a) || flat_var(a) != flat_var(b))
    return false;
  const t_troncwork* w = ctx->getTroncwork();
  if (!w || w->getsizeniv() > (uint64_t)kMaxGroups) return false;
  // a variable in several groups: the kernels cut by looser groups, the
  // truncation cuts the rest
  bool loose = false;
  t_basicvector<int> own;
  t_groups G;
  if (w->getcomplexity() == etronccomplex_complex) {
    if (!loosen(ctx, w, a, b, own, G, loose)) return false;
  } else {
    G.flags = w->getflagtrvector();
    G.ng = (int)w->getsizeniv();
    for (int g = 0; g < G.ng; ++g) G.budget[g] = w->getniv()[g];
  }
  t_zlk_flatcut C{G.flags, G.ng, {}};
  std::copy(G.budget, G.budget + G.ng, C.budget);
  // the caps the kernels of numeric leaves keep to; the others' products are
  // cut by the truncation after
  t_zlk_flatcut CL = C;
  CL.ncap = G.ncap;
  std::copy(G.capvar, G.capvar + G.ncap, CL.capvar);
  std::copy(G.cap, G.cap + G.ncap, CL.cap);
  const bool recut = loose || G.ncap > 0;
  // the product made: the operands not kept consumed, the truncation's cut
  // where the kernels did not make it, nothing kept after an error
  auto done = [&](coef& r, bool cutdone) {
    dropcoefs(&a, keep_a, &b, keep_b);
    *out = coef_zero();
    if (zlk_errorflag()) {
      t_held::drop(r);
      return true;
    }
    if (!cutdone) cutby(r, w);
    ++g_zlk_polymul_paths.cut;
    *out = r;
    return true;
  };
  // leaves of numeric polynomials (the modes POLYV and POLPV), with numbers
  // among them at times: read and made by the whole product's flat kernels;
  // the loose groups' cut that they leave is the product by one's, which
  // reaches into the leaves (a variable's own bound beside its group they
  // keep to: (1+x/3+y/5+z/2+w/7)^12 times its successor in doubles under a
  // total degree 12 and w to 3 made a quarter of its terms for that product
  // to drop, a fifth of its time on 8 workers)
  auto leaves = [&]() {
    coef r;
    if (!g_zlk_numleaves_mul || !g_zlk_numleaves_mul(ctx, &r, a, b, par != 0, &CL)) return false;
    if (loose && !zlk_errorflag()) r = zlk_tronc_keep(ctx, r);
    if (CL.ncap) ++g_zlk_polymul_paths.capped;
    return done(r, true);
  };
  // doubles: the whole product's kernel with the pairs past the budgets left
  // out, every kept sum made as the whole product makes it, the terms past
  // them never made
  const int kind = firstleaf(a).flag;
  if (kind == BH_DBL) {
    coef r;
    if (!zlk_polymul_flat_dbl(ctx, &r, a, b, par != 0, &C)) return leaves();
    return done(r, !recut);
  }
  if (kind != BH_INTMP && kind != BH_RATMP) return leaves();
  const uint64_t na0 = leafcount(a), nb0 = leafcount(b), pairs = na0 * nb0;
  if (pairs < g_zlk_polymul_cutpairs) return false;
  // a main variable alone in its group: the flat kernel leaves out the
  // degrees past its budget
  const t_variable* mainvar = flat_var(a);
  const int gm = G.of(mainvar);
  const int64_t maxdeg = gm >= 0 && !sharesgroup(G, mainvar) ? G.budget[gm] : INT64_MAX;
  // a small product in one band, unplanned
  if (pairs < g_zlk_polymul_cutplan) {
    coef r;
    if (!zlk_polymul_flat_exact(ctx, &r, a, b, par != 0, nullptr, nullptr, nullptr, maxdeg, 0, &C)) return leaves();
    return done(r, !recut);
  }
  t_leaves A, B;
  A.ng = B.ng = G.ng;
  A.deg.reserve(na0 * (uint64_t)G.ng), B.deg.reserve(nb0 * (uint64_t)G.ng);
  int64_t s[kMaxGroups] = {0};
  if (!walk(a, G, s, A) || !walk(b, G, s, B)) return leaves();
  // the least degree of every group in each operand, and the leaves that meet
  // a leaf of the other within every budget
  int64_t mina[kMaxGroups], minb[kMaxGroups];
  for (int g = 0; g < G.ng; ++g) mina[g] = minb[g] = INT64_MAX;
  for (size_t i = 0; i < A.n; ++i)
    for (int g = 0; g < G.ng; ++g) mina[g] = std::min(mina[g], A.at(i)[g]);
  for (size_t j = 0; j < B.n; ++j)
    for (int g = 0; g < G.ng; ++g) minb[g] = std::min(minb[g], B.at(j)[g]);
  auto useful = [&](const t_leaves& X, const int64_t* other, std::vector<char>& u) {
    u.assign(X.n, 1);
    size_t n = 0;
    for (size_t i = 0; i < X.n; ++i) {
      for (int g = 0; g < G.ng && u[i]; ++g) u[i] = X.at(i)[g] + other[g] <= G.budget[g];
      n += u[i];
    }
    return n;
  };
  std::vector<char> ua, ub;
  const uint64_t na = useful(A, minb, ua), nb = useful(B, mina, ub);
  if (!na || !nb) {
    dropcoefs(&a, keep_a, &b, keep_b);
    *out = coef_zero();
    return true;
  }
  // the bands: one band of the whole useful operands, or the cheapest split
  // a band's cost beside its pairs: its copies, and a result to build and add
  // that may be nearly as large as the whole one's
  const uint64_t band = g_zlk_polymul_cutband != UINT64_MAX
                            ? g_zlk_polymul_cutband
                            : std::max<uint64_t>(8 * (na + nb) + 2048, na * nb / 4);
  // the pairs the truncation keeps at most; one band of the flat kernel
  // makes no more of them where that spares half of its pairs
  uint64_t kept = na * nb, kg[kMaxGroups];
  for (int g = 0; g < G.ng; ++g) kept = std::min(kept, kg[g] = keptpairs(A, ua, B, ub, g, G.budget[g]));
  t_plan P;
  P.cost = (2 * kept <= na * nb ? kept : na * nb) + band;
  P.lo.assign(1, INT64_MIN), P.hi.assign(1, INT64_MAX);
  for (int g = 0; g < G.ng; ++g) {
    // two bands or more make at least the pairs within g's budget
    if (kg[g] + 2 * band >= P.cost) continue;
    t_plan Q;
    Q.cost = P.cost;
    plan(A, ua, B, ub, g, G.budget[g], band, Q);
    if (Q.g >= 0) P = Q;
    t_plan R;
    R.cost = P.cost;
    plan(B, ub, A, ua, g, G.budget[g], band, R);
    if (R.g >= 0) P = R, P.swap = true;
  }
  // (one band's result is the whole product's, made either way)
  if (P.cost - band >= kTruncPairCost * kept) return false;
  const coef& X = P.swap ? b : a;
  const coef& Y = P.swap ? a : b;
  const t_leaves& LX = P.swap ? B : A;
  const t_leaves& LY = P.swap ? A : B;
  const std::vector<char>& ux = P.swap ? ub : ua;
  const std::vector<char>& uy = P.swap ? ua : ub;
  const int g = P.g;
  const bool whole = g < 0 || P.lo.size() == 1;
  // one band: the operands read where they are, their useless terms too,
  // where the copies of the useful ones would cost more than the pairs they
  // spare, shared by the workers
  const uint64_t workers = par ? (uint64_t)std::max(1, zlk_polytask_workers()) : 1;
  const bool all = whole && na0 * nb0 - na * nb < kCopyCost * (na0 + nb0) * workers;
  auto inx = [&](size_t i, size_t k) {
    return all || (ux[i] && (whole || (LX.at(i)[g] >= P.lo[k] && LX.at(i)[g] <= P.hi[k])));
  };
  auto iny = [&](size_t j, size_t k) { return all || (uy[j] && (whole || LY.at(j)[g] <= G.budget[g] - P.lo[k])); };
  // the bands' sizes; those with most pairs first: the flat kernel refusing
  // the first leaves the product to the truncated one
  const size_t nband = P.lo.size();
  std::vector<uint64_t> cx(nband, 0), cy(nband, 0);
  std::vector<size_t> order(nband);
  for (size_t k = 0; k < nband; ++k) {
    order[k] = k;
    for (size_t i = 0; i < LX.n; ++i) cx[k] += inx(i, k);
    for (size_t j = 0; j < LY.n; ++j) cy[k] += iny(j, k);
  }
  std::sort(order.begin(), order.end(), [&](size_t p, size_t q) { return cx[p] * cy[p] > cx[q] * cy[q]; });
  bool first = true;
  // whether every band was made cut by the flat kernel
  bool madecut = true;
  t_held h;
  for (size_t k : order) {
    if (zlk_errorflag()) break;
    if (!cx[k] || !cy[k]) continue;
    const bool fullx = cx[k] == LX.n, fully = cy[k] == LY.n;
    size_t kx = 0, ky = 0;
    // a whole operand is read where it is, a band is a copy of its own
    coef xs = fullx ? X : coef_zero(), ys = fully ? Y : coef_zero();
    if (!fullx) h.x = select(X, kx, [&](size_t i) { return inx(i, k); }, true);
    if (!fully) h.y = select(Y, ky, [&](size_t j) { return iny(j, k); }, true);
    coef& x = fullx ? xs : h.x;
    coef& y = fully ? ys : h.y;
    coef r;
    // bands whose main variables differ: through the products by a coefficient
    const bool same = x.flag == y.flag && flat_isnode(x) && flat_var(x) == flat_var(y);
    // each band runs as jobs where the whole product would: a band's pairs
    // alone undercount its work, the sums of its terms reduced one by one
    const bool flat = same && zlk_polymul_flat_exact(ctx, &r, x, y, par != 0, nullptr, nullptr, nullptr, maxdeg,
                                                     (uint64_t)A.n * B.n, &C);
    if (!flat && same && first) return false;
    first = first && !same;
    if (!flat) {
      madecut = false;
      if (!fullx) normal(x);
      if (!fully) normal(y);
      r = coef_rec(x).mulnotr[coef_col(y)](ctx, &x, fullx ? 1 : 0, &y, fully ? 1 : 0, par);
      // the copies went with the product
      if (!fullx) h.x = coef_zero();
      if (!fully) h.y = coef_zero();
    }
    h.drop(h.x), h.drop(h.y);
    addto(ctx, h.sum, r, par);
  }
  dropcoefs(&a, keep_a, &b, keep_b);
  *out = coef_zero();
  if (zlk_errorflag()) return true;
  ++g_zlk_polymul_paths.cut;
  move(*out, h.sum);
  // the products by a coefficient make the terms past a budget
  if (!madecut || recut) cutby(*out, w);
  return true;
}
