// Random series for the evaluation tests: terms with small integer
// coefficients over named variables, the first ones homogeneous (a bounded
// total degree), and the script text that builds them.
#pragma once
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace block_random {
struct t_term {
  int c;
  std::vector<int> e;  // one exponent per variable of the case
};

inline std::string text(const std::vector<t_term>& terms, const std::vector<std::string>& names) {
  std::string s = "0";
  for (const t_term& t : terms) {
    s += " + (" + std::to_string(t.c) + ")";
    for (size_t k = 0; k < names.size(); ++k)
      if (t.e[k]) s += "*" + names[k] + "^(" + std::to_string(t.e[k]) + ")";
  }
  return s;
}
// A random case over the names: `blocks` homogeneous ones first, with total
// degree at most dmax in them, then outer ones with exponents lo..hi.
inline std::vector<t_term> terms_of(std::mt19937& g, size_t blocks, size_t outer, int dmax, int lo, int hi, int count) {
  std::vector<t_term> out;
  std::uniform_int_distribution<int> c(-9, 9), o(lo, hi);
  for (int i = 0; i < count; ++i) {
    t_term t{c(g), std::vector<int>(blocks + outer, 0)};
    if (t.c == 0) t.c = 1;
    int left = (int)(g() % (unsigned)(dmax + 1));
    for (size_t k = 0; k < blocks && left > 0; ++k) {
      const int e = k + 1 == blocks ? left : (int)(g() % (unsigned)(left + 1));
      t.e[k] = e;
      left -= e;
    }
    for (size_t k = blocks; k < blocks + outer; ++k) t.e[k] = o(g);
    out.push_back(t);
  }
  return out;
}
// count terms over four d'Alembert variables (z, zb, w, wb: w the parity
// variable) and one outer variable, all of the class of alternating sum -1,
// odd in w, total degree at most 9, outer exponents -1..2.
inline std::vector<t_term> dalembert_terms(std::mt19937& g, size_t count) {
  std::vector<t_term> terms;
  std::uniform_int_distribution<int> c(-9, 9), e(0, 2), x(-1, 2);
  while (terms.size() < count) {
    const int q = e(g), s = e(g), r = 2 * e(g) + 1, p = q + s - r + 1;
    if (p >= 0 && p + q + r + s <= 9) terms.push_back({c(g) | 1, {p, q, r, s, x(g)}});
  }
  return terms;
}

// The sum of the terms as a balanced tree of sums: read left to right, a
// long sum would copy its partial sums once per term.
inline std::string balanced(const std::vector<std::string>& t, size_t lo, size_t hi) {
  if (hi - lo == 1) return t[lo];
  const size_t mid = lo + (hi - lo) / 2;
  return "(" + balanced(t, lo, mid) + " + " + balanced(t, mid, hi) + ")";
}
inline std::string balanced(const std::vector<std::string>& t) { return t.empty() ? "0" : balanced(t, 0, t.size()); }
// Calls visit(e, degree) on every exponent vector of nvar variables of total
// degree at most dmax, the first variable's exponent varying slowest.
inline void each_monomial(int nvar, int dmax, const std::function<void(const std::vector<int>&, int)>& visit) {
  std::vector<int> e((size_t)nvar, 0);
  std::function<void(int, int, int)> walk = [&](int i, int left, int deg) {
    if (i == nvar) {
      visit(e, deg);
      return;
    }
    for (int v = 0; v <= left; ++v) {
      e[(size_t)i] = v;
      walk(i + 1, left - v, deg + v);
    }
    e[(size_t)i] = 0;
  };
  walk(0, dmax, 0);
}

// The number kinds of the random block products, each as the text of one
// coefficient: sums within 53 bits, past them within 64, past 64 within 128,
// numbers of two words (sums of three), numbers past two words (the pairs in
// GMP integers), fractions, fractions whose numerators over their common
// denominator pass a word, and doubles whose sums round, so that their order
// decides the last bits.
struct t_numberkind {
  const char* name;
  bool exact;
  std::function<std::string(std::mt19937&)> number;
};
inline std::string digit(std::mt19937& g) { return std::to_string((int)(g() % 19) - 9); }
inline const std::vector<t_numberkind>& number_kinds() {
  static const std::vector<t_numberkind> kinds = {
      {"small integers", true, digit},
      {"integers of 2^20", true, [](std::mt19937& g) { return "(" + digit(g) + "*2^20 + " + std::to_string(g() % 4096) + ")"; }},
      {"integers of 2^40", true, [](std::mt19937& g) { return "(" + digit(g) + "*2^40 + " + std::to_string(g() % 65536) + ")"; }},
      {"integers of 2^70", true, [](std::mt19937& g) { return "(" + digit(g) + "*2^70 + " + std::to_string(g() % 65536) + ")"; }},
      {"integers of 2^130", true, [](std::mt19937& g) { return "(" + digit(g) + "*2^130 + " + std::to_string(g() % 65536) + ")"; }},
      {"fractions", true, [](std::mt19937& g) { return "(" + digit(g) + "/" + std::to_string(1 + g() % 7) + ")"; }},
      {"fractions over 3^40", true,
       [](std::mt19937& g) {
         // integers among them: their numerators over the common denominator pass a word
         const std::string d = digit(g);
         return g() % 2 ? d : "(" + d + "/3^" + std::to_string(20 + g() % 21) + ")";
       }},
      {"doubles", false, [](std::mt19937& g) { return "(" + digit(g) + "/" + std::to_string(1 + g() % 7) + " + 1/3)"; }},
  };
  return kinds;
}
inline const t_numberkind& number_kind(const std::string& name) {
  for (const t_numberkind& k : number_kinds())
    if (name == k.name) return k;
  return number_kinds().front();
}

}  // namespace block_random
