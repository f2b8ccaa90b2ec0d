// The truncation's own rule read on the terms of a product, apart from any
// kernel, and the random truncations that check it: shared by the tests of
// truncated products in every representation.
#pragma once
#include <gmp.h>
#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>
#include <random>
#include <string>
#include <utility>
#include <vector>
#include <mpfr.h>
#include "coef/coefkind.h"
#include "numbers/mpfr/mpfr.h"
#include "numbers/mp/mp.h"
#include "runtime/objects/objects.h"
#include "series/recpoly/polplein.h"
#include "series/recpoly/polynome.h"
#include "series/flat/polymul_flatcore.h"
#include "startup/child_start.h"
#include "startup/child_values.h"

namespace trunc_rule {

// Whether a and b are the same value in the same form: kinds, variables,
// degrees, dense bounds and numbers alike.
inline bool same(const coef& a, const coef& b, std::string& why) {
  if (a.flag != b.flag) return why = "kinds " + std::to_string(a.flag) + " " + std::to_string(b.flag), false;
  switch (a.flag) {
    case BH_ZERO: return true;
    case BH_INTMP: return mpz_cmp(intmpof(a), intmpof(b)) == 0 || (why = "integers", false);
    case BH_RATMP: return mpq_equal(ratmpof(a), ratmpof(b)) || (why = "fractions", false);
    case BH_DBL: return memcmp(a.data, b.data, sizeof(double)) == 0 || (why = "doubles", false);
    case BH_ZDBL:
    case BH_INTDBL: return memcmp(a.data, b.data, 2 * sizeof(double)) == 0 || (why = "pairs of doubles", false);
    case BH_FPMP:
      return (mpfr_get_prec(fpmpof(a)) == mpfr_get_prec(fpmpof(b)) && mpfr_equal_p(fpmpof(a), fpmpof(b)) &&
              mpfr_signbit(fpmpof(a)) == mpfr_signbit(fpmpof(b))) ||
             (why = "MPFR numbers", false);
    case BH_POLY: {
      const polynome &p = coef2poly(a), &q = coef2poly(b);
      if (p.getvar() != q.getvar()) return why = "variables", false;
      const terme *s = p.getrootterm(), *t = q.getrootterm();
      for (; s && t; s = s->next, t = t->next)
        if (s->deg != t->deg || !same(s->c, t->c, why)) return why += " at degree " + std::to_string(s->deg), false;
      return (!s && !t) || (why = "lengths", false);
    }
    case BH_POLP: {
      const polplein &p = coef2polp(a), &q = coef2polp(b);
      if (p.var != q.var || p.degreemin != q.degreemin || p.degreemax != q.degreemax) return why = "dense bounds", false;
      for (int d = p.degreemin; d <= p.degreemax; ++d)
        if (!same(const_cast<polplein&>(p).getcoef(d)[0], const_cast<polplein&>(q).getcoef(d)[0], why))
          return why += " at dense degree " + std::to_string(d), false;
      return true;
    }
    default: return why = "kind " + std::to_string(a.flag) + " not compared", false;
  }
}

// A group of a truncation: its variables' context indexes and its budget.
struct t_group {
  std::vector<int> vars;
  int budget;
};

// The groups of a truncation written as the scripts write it, ({x, 3},
// {(x, y), 4}), its variables looked up in the child's context.
inline std::vector<t_group> groupsof(const std::string& tronc) {
  std::vector<t_group> out;
  t_cctx* ctx = t_cctx::getLocalCctx();
  for (size_t at = tronc.find('{'); at != std::string::npos; at = tronc.find('{', at + 1)) {
    const size_t comma = tronc.rfind(',', tronc.find('}', at));
    t_group g{{}, std::stoi(tronc.substr(comma + 1))};
    std::string names = tronc.substr(at + 1, comma - at - 1);
    for (char& c : names)
      if (c == '(' || c == ')' || c == ',') c = ' ';
    size_t k = 0;
    while ((k = names.find_first_not_of(' ', k)) != std::string::npos) {
      const size_t e = names.find(' ', k);
      const std::string name = names.substr(k, e == std::string::npos ? std::string::npos : e - k);
      t_arbreid* node = recherche_symbole(ctx, name.c_str());
      t_variable* v = node ? dynamic_cast<t_variable*>(node->getData()) : nullptr;
      child_check(v != nullptr, 4);
      g.vars.push_back(v->getcctxindex());
      k = e;
    }
    out.push_back(g);
  }
  return out;
}

// The numbers of c by their monomials: the degree of every variable met, in
// the slot it took when first met (slots shared by the series compared);
// false for a leaf that is no number or more variables than slots. Flat keys
// in one sorted vector: the check runs on every product of the test, and a
// map keyed by vectors spent most of its time allocating.
constexpr int kSlots = 8;
using t_monomial = std::array<int, kSlots>;
struct t_monomials {
  std::vector<int> vars;  // the context index of each slot taken
  std::vector<std::pair<t_monomial, const coef*>> W, C;
  int slot(int index) {
    for (size_t s = 0; s < vars.size(); ++s)
      if (vars[s] == index) return (int)s;
    if (vars.size() == kSlots) return -1;
    vars.push_back(index);
    return (int)vars.size() - 1;
  }
};
inline bool monomials(const coef& c, t_monomial& m, t_monomials& slots, std::vector<std::pair<t_monomial, const coef*>>& out) {
  if (c.flag == BH_ZERO) return true;
  if (!zlk_flat::flat_isnode(c)) {
    if (!coefkind_isnumber(c.flag)) return false;
    out.push_back({m, &c});
    return true;
  }
  const int s = slots.slot(zlk_flat::flat_var(c)->getcctxindex());
  if (s < 0) return false;
  return zlk_flat::flat_terms(c, [&](int d, const coef& x) {
    m[s] += d;
    const bool ok = monomials(x, m, slots, out);
    m[s] -= d;
    return ok;
  });
}

// Whether cut holds exactly the terms of whole whose degree in the variables
// of every group, 0 for those a term lacks, is at most the group's budget,
// with the same numbers bit for bit where bits is set (a number alone is kept
// whole: a product of numbers is never cut). The rule is read here on the
// whole product's terms, apart from any kernel. (An interval's product by 1
// may widen it by the road it takes: intervals and MPFR numbers are compared
// by their terms kept alone.)
inline bool rulecut(const coef& whole, const coef& cut, const std::vector<t_group>& groups, bool bits, std::string& why) {
  t_monomials M;
  t_monomial m{};
  if (!monomials(whole, m, M, M.W) || !monomials(cut, m, M, M.C))
    return why = "a leaf that is no number, or too many variables", false;
  // Keys ordered by their bytes and each group's slots found once: in the
  // unoptimised checked build the arrays' own comparisons, element by element,
  // and a search of a group's variables for every term were a third of the
  // truncated products' tests. Any order that equal keys share finds them.
  auto same_key = [](const t_monomial& a, const t_monomial& b) { return memcmp(a.data(), b.data(), sizeof a) == 0; };
  auto bykey = [](const auto& a, const auto& b) { return memcmp(a.first.data(), b.first.data(), sizeof a.first) < 0; };
  std::sort(M.C.begin(), M.C.end(), bykey);
  for (size_t k = 1; k < M.C.size(); ++k)
    if (same_key(M.C[k - 1].first, M.C[k].first)) return why = "a monomial twice in the cut product", false;
  const bool number = !zlk_flat::flat_isnode(whole);
  // ingroup[g * kSlots + s]: whether the variable of slot s is in group g
  std::vector<char> ingroup(groups.size() * kSlots, 0);
  for (size_t g = 0; g < groups.size(); ++g)
    for (size_t s = 0; s < M.vars.size(); ++s)
      ingroup[g * kSlots + s] =
          std::find(groups[g].vars.begin(), groups[g].vars.end(), M.vars[s]) != groups[g].vars.end();
  const char* const in = ingroup.data();
  const size_t nslots = M.vars.size();
  size_t kept = 0;
  for (const auto& [k, x] : M.W) {
    bool keep = true;
    const int* const degree = k.data();
    for (size_t g = 0; g < groups.size(); ++g) {
      int64_t d = 0;
      for (size_t s = 0; s < nslots; ++s)
        if (in[g * kSlots + s]) d += degree[s];
      keep = keep && d <= groups[g].budget;
    }
    const auto at = std::lower_bound(M.C.begin(), M.C.end(), std::make_pair(k, (const coef*)nullptr), bykey);
    const bool found = at != M.C.end() && same_key(at->first, k);
    if ((keep || number) != found) return why = keep ? "a kept term lost" : "a term past a budget kept", false;
    if (bits && found && !same(*x, *at->second, why)) return why += " in a kept term", false;
    kept += found;
  }
  return M.C.size() == kept || (why = "terms the whole product lacks", false);
}

// A random truncation of 1 to 3 groups over the variables v (nv of them) and,
// with angle, the angle X: bounds of one variable or total degrees of a set
// of them, a variable in several groups now and then, the budgets from -3
// (below the least degrees of the rounds with negative powers) to past the
// greatest of the product, top.
inline std::string random_tronc(std::mt19937& g, const char* const* v, int nv, bool angle, int top) {
  std::string s;
  const int groups = 1 + (int)(g() % 3);
  unsigned singles = 0;  // the variables bounded alone, which a truncation names once
  for (int k = 0; k < groups; ++k) {
    // a set of the variables, X among them with the angle
    const int n = nv + (angle ? 1 : 0);
    std::string set;
    int count = 0;
    const unsigned mask = 1 + (unsigned)(g() % ((1u << n) - 1));
    for (int i = 0; i < n; ++i)
      if (mask >> i & 1) set += std::string(count++ ? ", " : "") + (i < nv ? v[i] : "X");
    const int budget = (int)(g() % (unsigned)(top + 7)) - 3;
    if (count == 1 && (singles & mask)) continue;
    if (count == 1) singles |= mask;
    s += std::string(s.empty() ? "" : ", ") + "{" + (count > 1 ? "(" + set + ")" : set) + ", " +
         std::to_string(budget) + "}";
  }
  return "(" + s + ")";
}

// The value of the script expression expr made in the block representation
// (the mode POLH) under the truncation T, brought back to the recursive form
// by the statements back on hb_.
inline coef in_blocks(const std::string& expr, const char* back, int code) {
  child_run(("_mode = POLH$ usetronc(T)$ hb_ = " + expr + "$ usetronc$ _mode = POLP$").c_str(), code);
  coef v = child_value("hb_");
  // a number has no blocks to expand
  if (v.flag == BH_ZERO || coefkind_isnumber(v.flag)) return v;
  annulcoef(&v);
  child_run(("_mode = POLH$ " + std::string(back) + " _mode = POLP$").c_str(), code);
  return child_value("hb_");
}

// A road of the block products and the whole product whose cut it must be.
struct t_blockroad {
  const char* expr;
  const coef& whole;
};
// Each road's value in blocks against the rule read on its whole product
// (code 6 when one breaks it, said after what: the round's seed, operands...).
inline void check_blockroads(std::initializer_list<t_blockroad> roads, const char* back,
                             const std::vector<t_group>& groups, const std::string& what) {
  for (const t_blockroad& r : roads) {
    coef got = in_blocks(r.expr, back, 5);
    std::string why;
    if (!rulecut(r.whole, got, groups, true, why)) {
      printf("%s: %s: %s\n", what.c_str(), r.expr, why.c_str());
      child_check(false, 6);
    }
    annulcoef(&got);
  }
}

}  // namespace trunc_rule
