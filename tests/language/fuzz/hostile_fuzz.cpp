// Hostile scripts over the series, block, numeric-polynomial, array, vector,
// spectral, integration and orbit commands, through the real interpreter. The
// inputs are scripts, one unit a line (a line that starts with a blank goes on
// the unit before it); the mutator works on units: it draws new statements from a
// grammar over the command table below, with huge, negative, zero, NaN and
// infinite arguments, empty series and vectors, truncations active around block
// operations, the numeric mode changed midway and parallel loops around the
// commands, and it replaces the numbers of a unit by hostile ones. Any input must
// end in its values or in numbered run-time errors, within the budget of
// script_session.h; a crash, a sanitizer report, a leak or an internal or fatal
// error is a finding, and the crashing script is the artifact, ready to become a
// seed.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include "runtime/objects/objects.h"
#include "script_session.h"
#include "test_folders.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t max_size);

extern "C" const char* __asan_default_options() {
  return "allow_user_segv_handler=0:handle_abort=1:detect_leaks=1:allocator_may_return_null=1";
}

namespace {

constexpr size_t kMaxInput = 4096;
constexpr size_t kMaxUnits = 14;

// The commands, one template each: %S a series, %V a series variable, %I an
// integer, %N a number, %R a real, %v a numerical vector, %M a matrix, %A an array,
// %T a type word, %W an interpolation method, %E an exponent, %O an order or a
// degree, %C a count from 0 to 3, %D one from 1 to 12, %P a representation, %U a
// numeric mode.
// The first word of a template is the command's word, checked against the
// language's table of words when the program starts.
const char* const kCommands[] = {
    "deriv(%S, %V)", "integ(%S, %V)", "subst(%S, %V, %S)", "subst(%S, %V, %N)", "substvar(%S, (%V, %V))",
    "substpow(%S, %V, %I, %S, %C)", "reverse(%S, %V)", "resultant(%S, %S, %V)", "div(%S, %S, q, r)",
    "puismax(%S, %V)", "puismin(%S, %V)", "coef_ext(%S, (%V, %E))", "coef_ext(%S, (%V, %E), (%V, %E))",
    "coef_num(%S, (%V, %E))", "coef_tab(%S, A, B, %V)", "coef_tabexp(%S, C, E, %V)",
    "coef_tabexp(%S, C, E, %V, %V)", "invcoef_tabexp(C, E, %V)", "invcoef_tabexp(%A, %A, %V, %V)",
    "sereps(%S, %V, %R)", "invsereps(%S, eps, %R)", "ord(%S)", "simplify(substpow, %V, %I, %N)",
    "_Arcsin(%V, %O)", "_Arctan(%V, %O)", "_Cos(%V, %O)", "_Exp(%V, %O)", "_Log(%V, %O)", "_Sin(%V, %O)",
    "_Tan(%V, %O)", "bess(%V, %I, %O)", "bin(%V, %N, %O)", "expi(%V, %N, %N)", "exp(%S)", "sin(%S)",
    "cos(%S)", "sqrt(%S)", "conj(%S)", "real(%S)", "imag(%S)", "angmul(%S, %V, %V)", "coef_ang(%S, (%V, %I))",
    "%S^%E", "%S^%X", "%S/%S", "%S*%S", "%S - %S", "<%S, %S>", "{%S, %S}",
    "evalnum(%S, %T, (%V, %v))", "evalnum(%S, %T, (%V, %v), (%V, %v))", "roots_interval(%S, %T, %N, R)",
    "roots_numeric(%S, %T, %I, r, e, f)", "homogene(s1)", "invhomogene(s1)", "hdal(s1)", "invhdal(s1)",
    "convcf(%S)", "invcf(%S)", "substcf(%S, (%V, %N))", "cfcoef_tabexp(%S, C, E)", "invcfcoef_tabexp(C)",
    "paritehdal(%V, %V)", "CosE(%O)", "SinE(%O)", "Cosv(%O)", "Sinv(%O)", "Expiv(%O)", "RsA(%O)",
    "AsR(%O)", "RsACosv(%O)", "RsASinv(%O)", "RsAExpiv(%O)", "lapcoef(%R, %I, %I)", "lapphi(%R, %I, %I, %R)",
    "hyp2f1(%N, %N, %N, %N)", "fac(%I)", "atan2(%N, %N)", "erf(%N)", "int(%N)", "mod(%N, %N)",
    "size(%v)", "size(%A, %I)", "resize(%v, %O)", "resize(%A, %O, %O)", "sort(%v)", "reversevnum(%v)",
    "transposevnum(%A)", "accum(%v)", "sum(%v)", "prod(%v)", "min(%v)", "max(%v)", "imin(%v)", "imax(%v)",
    "inf(%v, %I)", "sup(%v, %I)", "select(%v > %N, %v)", "vnumtodim(%v)", "dimtovnumR(%A)",
    "dimtovnumC(%A)", "vnumR(%N, %O)", "vnumC(%v)", "histogram(%v, %v)", "integral(%v, %R, %I, R)",
    "interpol(%W, %v, %v, %v)", "interpol(HERMITE, %v, %v, %v, %I)", "det(%M)", "eigenvalues(%M)",
    "eigenvectors(%M, V, L)", "%M*%M", "%M^%I", "1/%M", "%v*%v", "%v/%v", "%v^%E", "log(%v)", "abs(%v)",
    "fft(%v, %v, S, F, %I, %I, %R, %I)", "ifft(%v, %v, Q, %R, %R)",
    "naftab(%v, %v, A, F, %I, %R, %I, %C)", "naftab2(%v, %v, A, F, %I, %R, %I, %C)",
    "freqa(%v, %v, K, FL, %I, %R, D)", "freqareson(%I, %v, K, %I, %R, D)",
    "sertrig(%v, %v, %v, %R, %I)",
    "integnum(%R, %R, %R, %R, %I, %R, REAL, (x, y, %N), (y, -x, %N))",
    "ell_to_xyz(%v, %R, P, V)", "xyz_to_ell(%v, %v, %R, E)", "writes(%v)", "afftab(%A)", "typeof(%S)",
    "random(%I)", "random(%N)",
};

// Statements that prepare the values and the settings the commands meet.
const char* const kSetups[] = {
    "s1 = %S$", "s2 = %S$", "v1 = %v$", "v2 = %v$", "M = %M$", "n = %N$", "dim A[%O:%O]$",
    "dim A[1:%C, 1:%C]$ A[1, 1] = %N$", "dimvar X[1:%O]$", "vnumR W[1:%C]([1:%O])$", "vnumC Z([1:%O])$",
    "vnumR U$ U = %v$", "_mode = %P$", "_modenum = %U$", "_modenum_prec = %O$", "_cpu = %C$",
    "_cleaneps = %R$", "_homog_compact = %C$", "_memhomog = %I$", "_naf_iw = %I$", "_naf_tp = %R$",
    "_naf_icplx = %C$", "_affhomog = %C$", "T = ({x, %O}, {y, %O})$ usetronc(T)$",
    "T = ({x, %O}, {(y, z), %O})$ usetronc(T)$", "P = ({x, %O})$ usetrmon(P)$", "usetronc$", "efftrmon$",
    "inithomogene(%O, %O)$ varhomogene(x, y, z)$", "inithomogene(%D, %O)$ varhomogene(x, y)$",
    "inithdal(%O, %O)$ varhdal(x, y)$", "initcf((x, %O, %O))$", "initcf((x, %O, %O), (y, %O, %O))$",
    "varconj((x, y))$", "canonvar((x, y))$", "fracvar(z)$", "chg_ordre(z, 1)$", "delete(s1)$",
    "_affc = %I$", "_affdist = %I$", "_cleaneps = %N$", "_mode = %P$ s2 = s1*%S$ _mode = %P$",
};

// Block operations with a truncation active and the mode changed between them.
const char* const kScenes[] = {
    "inithomogene(%D, %D)$ varhomogene(x, y)$ T = ({x, %O})$ usetronc(T)$ s1 = %S$ homogene(s1)$ "
    "s1 = s1*s1 - %S$ _modenum = %U$ s1 = deriv(s1, x)$ invhomogene(s1);",
    "inithomogene(%D, %D)$ varhomogene(x, y, z)$ P = ({x, %O})$ usetrmon(P)$ s2 = %S$ homogene(s2)$ "
    "s2 = s2^%E$ efftrmon$ s2 = subst(s2, x, %S)$ invhomogene(s2);",
    "inithdal(%D, %D)$ varhdal(x, y)$ T = ({x, %O}, {y, %O})$ usetronc(T)$ s1 = %S$ hdal(s1)$ "
    "s1 = s1*s1$ _modenum = %U$ s1 = integ(s1, y)$ invhdal(s1);",
    "initcf((x, %O, %O))$ T = ({x, %O})$ usetronc(T)$ s1 = convcf(%S)$ s1 = s1*s1 + exp(s1)$ "
    "_modenum = %U$ s1 = substcf(s1, (x, %N))$ invcf(s1);",
    "_mode = %P$ T = ({x, %O}, {(y, z), %O})$ usetronc(T)$ s1 = %S$ s2 = s1*%S$ _modenum = %U$ "
    "div(s1, s2, q, r)$ reverse(s1, y);",
    "vnumR E0$ E0 = vnumR(%N, %C)$ dim A[1:%C]$ v1 = select(E0 > %N, E0)$ _modenum = %U$ "
    "v2 = v1*%N$ sort(v2); accum(v2); vnumtodim(v2);",
};

const char* const kInts[] = {"0", "1", "-1", "2", "3", "7", "-5", "10", "64", "1000", "65536", "1000000",
                             "2147483647", "-2147483647", "-2147483648", "2147483648", "4294967296",
                             "1e9", "9223372036854775807", "-9223372036854775808", "100000"};
// Sizes past any memory, which the kernel refuses before it works: an exponent,
// an order or a degree is one of them or a small one, never one between that the
// kernel would honestly work on for minutes ((n*z^2 + x)^100000, a square root
// of exact numbers to the order 65536).
// The largest count a macro call is given (its loop's and its exponent's).
constexpr int kMaxCount = 14;
const char* const kHugeSizes[] = {"2147483647", "-2147483647", "-2147483648", "2147483648", "4294967296",
                                  "1e9", "9223372036854775807", "-9223372036854775808"};
const char* const kReals[] = {"0.", "-0.", "0.5", "-1.5", "1e-13", "1e308", "-1e308", "1e-308", "4.9e-324",
                              "(1e308*10)", "(-1e308*10)", "log(-1.0)", "2.5", "6.283185307179586",
                              "2147483648.5", "1e30"};
const char* const kOthers[] = {"1/3", "-2/7", "(1+2*i)", "i", "pi", "Mod(3, 7)", "(2^100)", "(-3)",
                               "(1/0)", "(10^400)"};
const char* const kVars[] = {"x", "y", "z", "w", "x", "y"};
const char* const kModes[] = {
#define ZLK_FUZZ_MODE(NAME, NUMBER, OWNER) #NAME,
    ZLK_MODES(ZLK_FUZZ_MODE)
#undef ZLK_FUZZ_MODE
};
const char* const kNumModes[] = {"NUMDBL", "NUMRAT", "NUMRATMP", "NUMFPMP", "NUMDBLINT", "NUMQUAD"};
const char* const kMethods[] = {"LINEAR", "QUADRATIC", "SPLINE", "HERMITE"};

struct gen {
  std::mt19937 rng;
  explicit gen(unsigned seed) : rng(seed) {}
  unsigned pick(unsigned n) { return std::uniform_int_distribution<unsigned>(0, n - 1)(rng); }
  template <size_t N>
  const char* any(const char* const (&t)[N]) {
    return t[pick(N)];
  }
  bool chance(unsigned in) { return pick(in) == 0; }

  std::string integer() { return chance(4) ? std::to_string(int(pick(20)) - 5) : any(kInts); }
  std::string real() { return chance(3) ? integer() : any(kReals); }
  std::string number() {
    switch (pick(4)) {
      case 0: return integer();
      case 1: return real();
      case 2: return any(kOthers);
      default: return "n";
    }
  }
  std::string size() { return chance(4) ? any(kHugeSizes) : std::to_string(int(pick(20)) - 5); }
  std::string exponent() { return chance(2) ? size() : std::to_string(int(pick(9)) - 3); }
  // an exponent that may also be a fraction, a real or a complex number
  std::string any_exponent() {
    switch (pick(3)) {
      case 0: return exponent();
      case 1: return chance(2) ? any(kReals) : any(kOthers);
      default: return "n";
    }
  }
  std::string series(int depth = 0) {
    std::string v = any(kVars);
    switch (depth > 1 ? pick(4) : pick(14)) {
      case 0: return "0";
      case 1: return number();
      case 2: return v;
      case 3: return chance(2) ? "s1" : "s2";
      case 4: return v + "^" + exponent();
      case 5: return "(1+" + v + ")^" + std::to_string(pick(12));
      case 6: return "(3*" + v + "-1)^" + std::to_string(1 + pick(3));
      case 7: return v + "^" + integer() + " - " + number();
      case 8: return "(" + series(depth + 1) + ")*(" + series(depth + 1) + ")";
      case 9: return series(depth + 1) + " + " + series(depth + 1);
      case 10: return number() + "*" + v + "^" + exponent() + " + " + any(kVars);
      case 11: return "(x+y+z)^" + std::to_string(pick(8));
      case 12: return "(" + series(depth + 1) + ")^" + exponent();
      default: return "x*y^2 + " + real() + "*z - 1";
    }
  }
  std::string vector() {
    switch (pick(12)) {
      case 0: return "vnumR[" + real() + "]";
      case 1: return "vnumR[" + real() + " : " + real() + " : " + real() + "]";
      case 2: return "vnumR(" + real() + ", " + std::to_string(pick(5)) + ")";
      case 3: return "vnumR(" + real() + ", " + integer() + ")";
      case 4: return "vnumC[1 : i : " + number() + "]";
      case 5: return "select(v1 > 1e300, v1)";
      case 6: return "vnumR[0 : 0.5 : 1 : 2 : 3]";
      case 7: return "v2";
      case 8: return "(v1 + " + number() + ")";
      case 9: return "vnumR[log(-1.0) : 1 : (1e308*10)]";
      case 10: return "U";
      default: return "v1";
    }
  }
  std::string matrix() {
    switch (pick(6)) {
      case 0: return "[" + number() + ", " + number() + " : " + number() + ", " + number() + "]";
      case 1: return "[" + number() + "]";
      case 2: return "[log(-1.0), 1 : 1, 2]";
      case 3: return "[1, 2, 3 : 4, 5, 6]";
      case 4: return "A";
      default: return "M";
    }
  }
  std::string array() { return chance(2) ? "A" : (chance(2) ? "C" : "X"); }

  std::string expand(const char* tpl) {
    std::string out;
    for (const char* p = tpl; *p; ++p) {
      if (*p != '%' || !p[1]) {
        out += *p;
        continue;
      }
      switch (*++p) {
        case 'S': out += series(); break;
        case 'V': out += any(kVars); break;
        case 'I': out += integer(); break;
        case 'N': out += number(); break;
        case 'R': out += real(); break;
        case 'E': out += exponent(); break;
        case 'X': out += any_exponent(); break;
        case 'O': out += size(); break;
        case 'C': out += std::to_string(pick(4)); break;
        case 'D': out += std::to_string(1 + pick(12)); break;
        case 'v': out += vector(); break;
        case 'M': out += matrix(); break;
        case 'A': out += array(); break;
        case 'T': out += chance(2) ? "REAL" : "COMPLEX"; break;
        case 'W': out += any(kMethods); break;
        case 'P': out += any(kModes); break;
        case 'U': out += any(kNumModes); break;
        default: out += *p;
      }
    }
    return out;
  }
  std::string command() { return expand(any(kCommands)); }

  // The statements of a scene go on lines of their own, continuing its unit: an
  // error drops the rest of its line only, and the next statements still run.
  std::string scene() {
    std::string out = expand(any(kScenes));
    for (size_t at = out.find("$ "); at != std::string::npos; at = out.find("$ ", at + 3)) out.replace(at, 2, "$\n ");
    return out;
  }

  // One unit: a statement, or a statement inside a loop, a catch block or a
  // parallel loop, or two commands with the numeric mode changed between them.
  std::string unit() {
    switch (pick(12)) {
      case 10: return scene();
      case 11:
        return "macro pm[n] { for m = 1 to 1 {\n  //!zelk omp parallel for\n  for j = 1 to n { private q; q = " +
               command() + "$ _modenum = " + any(kNumModes) + "$ q = " + command() +
               "$ }; }; return n; };\n %pm[" + std::to_string(1 + pick(kMaxCount)) + "];";
      case 0:
      case 1:
      case 2: return expand(any(kSetups));
      case 3: return "r = " + command() + "$";
      case 4: return "try { " + command() + "; } catch { };";
      case 5:
        return "for j = 1 to 2 { q = " + command() + "$ _modenum = " + any(kNumModes) + "$ q = " + command() +
               "$ };";
      case 6:
        return "macro pf[n] { for m = 1 to 1 {\n  //!zelk omp parallel for\n  for j = 1 to n { private q; q = " +
               command() + "$ }; }; return n; };\n %pf[" + std::to_string(1 + pick(kMaxCount)) + "];";
      case 7: return "_cpu = " + std::to_string(1 + pick(3)) + "$ " + command() + ";";
      default: return command() + ";";
    }
  }
};

std::vector<std::string> units_of(const std::string& text) {
  std::vector<std::string> units;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!units.empty() && !line.empty() && (line[0] == ' ' || line[0] == '\t'))
      units.back() += "\n" + line;
    else
      units.push_back(line);
  }
  return units;
}

std::string text_of(const std::vector<std::string>& units) {
  std::string text;
  for (const std::string& u : units) text += u + "\n";
  return text;
}

bool is_word_char(char c) { return isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The arguments that size the work, by the command's word, as the language's
// table of words marks them (sizes=), each by its place among the call's
// arguments (a word's argument "-1": every number of a statement the word
// starts, the bounds of a declaration); every order, degree or exponent the
// templates above draw (%O, %E) is among them. A word's other spellings in the
// table (also=) size the same arguments. Each has the bound the kernel refuses
// past (error 1609), or none where only memory bounds it.
struct sized_args {
  std::map<std::string, std::set<int>> args;
  std::map<std::string, std::map<int, double>> bounds;
  std::map<std::string, std::string> spelling;  // other spelling -> word
  const std::string& word_of(const std::string& word) const {
    auto w = spelling.find(word);
    return w == spelling.end() ? word : w->second;
  }
  bool sizes(const std::string& word, int arg) const {
    auto a = args.find(word_of(word));
    return a != args.end() && (a->second.count(arg) || a->second.count(-1));
  }
  // the bound of the argument, infinite where it has none
  double bound(const std::string& word, int arg) const {
    double b = HUGE_VAL;
    auto w = bounds.find(word_of(word));
    if (w == bounds.end()) return b;
    for (int place : {arg, -1})
      if (auto at = w->second.find(place); at != w->second.end()) b = std::min(b, at->second);
    return b;
  }
};

// The word that ends just before at in text, or "".
std::string word_before(const std::string& text, size_t at) {
  size_t k = at;
  while (k > 0 && is_word_char(text[k - 1])) --k;
  return text.substr(k, at - k);
}

void add_template(sized_args& t, const std::string& tpl) {
  struct call {
    std::string word;
    int arg;
  };
  std::vector<call> calls;
  std::string statement;  // the word that starts the statement being read
  bool at_start = true, assigned = false;
  for (size_t i = 0; i < tpl.size(); ++i) {
    const char c = tpl[i];
    if (at_start && is_word_char(c)) {
      size_t j = i;
      while (j < tpl.size() && is_word_char(tpl[j])) ++j;
      statement = tpl.substr(i, j - i);
      at_start = false;
    }
    if (c == '$' || c == ';') statement.clear(), at_start = true, assigned = false;
    if (c == '=') assigned = true;
    if (c == '(') calls.push_back({word_before(tpl, i), 0});
    if (c == ')' && !calls.empty()) calls.pop_back();
    if (c == ',' && !calls.empty()) ++calls.back().arg;
    if (c == '%' && i + 1 < tpl.size() && (tpl[i + 1] == 'O' || tpl[i + 1] == 'E')) {
      bool in_call = false;
      for (const call& k : calls)
        if (!k.word.empty()) t.args[k.word].insert(k.arg), in_call = true;
      // a declaration's bounds, a setting's value; not an assigned value
      if (!in_call && !statement.empty() && (!assigned || statement[0] == '_')) t.args[statement].insert(-1);
    }
  }
}

// The sizes as the table of words marks them (sizes=0:64,1:9:own,all:memory
// on a word's row: places with their bounds), with the words' other spellings.
sized_args table_sizes() {
  sized_args t;
  std::ifstream in(test_source_dir() + "/kernel/language/frontend/words.txt");
  if (!in) zelk_fuzz::found("cannot read the table of words", "words.txt");
  for (std::string line; std::getline(in, line);) {
    std::istringstream f(line);
    std::string kind, word, field;
    if (!(f >> kind >> word) || kind != "word") continue;
    while (f >> field) {
      std::string value;
      if (field.rfind("also=", 0) == 0) {
        std::istringstream also(field.substr(5));
        for (std::string other; std::getline(also, other, ',');) t.spelling[other] = word;
      } else if (field.rfind("sizes=", 0) == 0) {
        std::istringstream places(field.substr(6));
        for (std::string p; std::getline(places, p, ',');) {
          const size_t colon = p.find(':'), own = p.find(':', colon + 1);
          const std::string place = p.substr(0, colon);
          const std::string bound = colon == std::string::npos ? "" : p.substr(colon + 1, own - colon - 1);
          const int at = place == "all" ? -1 : std::stoi(place);
          t.args[word].insert(at);
          if (!bound.empty() && bound != "memory") t.bounds[word][at] = std::stod(bound);
        }
      }
    }
  }
  return t;
}

const sized_args& sized() {
  static const sized_args table = table_sizes();
  return table;
}

// The numbers of a unit (digits with their point and exponent): where each
// starts, its length, and whether it sizes the work (an argument that the
// table above says sizes it, an exponent of anything but a number, an order in
// a truncation's braces), and whether it counts the work (an argument of a
// macro call, which the macros use as the count of a loop and as an exponent:
// honest work, however large the count, so only small counts stay within the
// time limit), with the smallest bound of the arguments it sizes.
struct number_span {
  size_t at, len;
  bool sizes, counts;
  double bound;
};
std::vector<number_span> numbers_of(const std::string& u) {
  const sized_args& table = sized();
  std::vector<number_span> spans;
  struct call {
    std::string word;
    int arg;
  };
  std::vector<call> calls;
  std::string statement;
  bool at_start = true;
  std::vector<bool> braces;  // each open one: whether it holds a truncation's order
  int orders = 0;
  std::vector<bool> brackets;  // each open one: whether it holds a macro call's arguments
  int macroargs = 0;
  for (size_t i = 0; i < u.size();) {
    if (at_start && is_word_char(u[i]) && !isdigit(static_cast<unsigned char>(u[i]))) {
      size_t j = i;
      while (j < u.size() && is_word_char(u[j])) ++j;
      statement = u.substr(i, j - i);
      at_start = false;
    }
    if (u[i] == '$' || u[i] == ';' || u[i] == '{' || u[i] == '}') statement.clear(), at_start = true;
    if (u[i] == '(') calls.push_back({word_before(u, i), 0});
    if (u[i] == ')' && !calls.empty()) calls.pop_back();
    if (u[i] == ',' && !calls.empty()) ++calls.back().arg;
    if (u[i] == '[') {
      size_t k = i;
      while (k > 0 && is_word_char(u[k - 1])) --k;
      brackets.push_back(k < i && k > 0 && u[k - 1] == '%');
      macroargs += brackets.back();
    } else if (u[i] == ']' && !brackets.empty()) {
      macroargs -= brackets.back();
      brackets.pop_back();
    }
    if (u[i] == '{') {
      size_t k = i;
      while (k > 0 && u[k - 1] == ' ') --k;
      braces.push_back(k > 0 && (u[k - 1] == '(' || u[k - 1] == ','));
      orders += braces.back();
    } else if (u[i] == '}' && !braces.empty()) {
      orders -= braces.back();
      braces.pop_back();
    }
    if (isdigit(static_cast<unsigned char>(u[i])) && (i == 0 || !is_word_char(u[i - 1]))) {
      size_t j = i;
      while (j < u.size() && (isalnum(static_cast<unsigned char>(u[j])) || u[j] == '.')) ++j;
      size_t k = i;
      while (k > 0 && (u[k - 1] == '-' || u[k - 1] == '(' || u[k - 1] == ' ')) --k;
      const bool power = k > 1 && u[k - 1] == '^' && !isdigit(static_cast<unsigned char>(u[k - 2]));
      bool argument = table.sizes(statement, -1);
      double bound = argument ? table.bound(statement, -1) : HUGE_VAL;
      for (const call& c : calls)
        if (!c.word.empty() && table.sizes(c.word, c.arg)) argument = true, bound = std::min(bound, table.bound(c.word, c.arg));
      spans.push_back({i, j - i, argument || orders > 0 || power, macroargs > 0, bound});
      i = j;
    } else {
      ++i;
    }
  }
  return spans;
}

// A number of the unit replaced by a hostile one; one that sizes the work by a
// size, or by one just past its bound.
std::string renumber(gen& g, const std::string& u) {
  std::vector<number_span> spans = numbers_of(u);
  if (spans.empty()) return u;
  const number_span n = spans[g.pick(spans.size())];
  const bool past = n.sizes && std::isfinite(n.bound) && g.chance(3);
  const std::string by = n.counts  ? std::to_string(g.pick(kMaxCount + 1))
                         : past    ? std::to_string((long long)n.bound + 1 + g.pick(3))
                         : n.sizes ? g.exponent()
                         : g.chance(2) ? g.integer()
                                       : g.real();
  return u.substr(0, n.at) + by + u.substr(n.at + n.len);
}

// The unit with every size between the small ones and those past its bound, or
// past any memory where it has none (however libFuzzer's own mutations made
// it), drawn again: the honest work of a statement stays within the time limit,
// and a size past its bound is refused before any work.
std::string tame(gen& g, std::string u) {
  std::vector<number_span> spans = numbers_of(u);
  for (auto n = spans.rbegin(); n != spans.rend(); ++n) {
    const double v = std::fabs(strtod(u.substr(n->at, n->len).c_str(), nullptr));
    if (n->counts && v > kMaxCount)
      u.replace(n->at, n->len, std::to_string(g.pick(kMaxCount + 1)));
    else if (n->sizes && v > 14 && v < 1e9 && v <= n->bound)
      u.replace(n->at, n->len, g.size());
  }
  return u;
}

// Words whose statements read or write files, start programs, open sockets, load
// libraries or wait for the console, and prefixes of such words.
const char* const kOutsideWords[] = {
    "include", "read", "readappend", "readbin", "write", "writebin", "ecriture", "lecture", "rest_env",
    "gnuplot", "grace", "plot", "maple", "mathematica", "pause", "exit", "quit", "_path", "integnumfcn",
    "help", "naf", "iternum", "system", "shell", "_graph"};
const char* const kOutsidePrefixes[] = {"file_", "sauve", "save", "load", "scscp", "extern_", "_hist"};

bool reaches_outside(const std::string& text) {
  static const std::set<std::string> words(std::begin(kOutsideWords), std::end(kOutsideWords));
  for (size_t i = 0; i < text.size();) {
    if (!is_word_char(text[i])) {
      // the shell escape: a '!' that neither starts "!=" nor marks a comment "//!"
      if (text[i] == '!' && (i + 1 >= text.size() || text[i + 1] != '=') &&
          !(i >= 2 && text[i - 1] == '/' && text[i - 2] == '/'))
        return true;
      if (text[i] == '?') return true;
      ++i;
      continue;
    }
    size_t j = i;
    while (j < text.size() && is_word_char(text[j])) ++j;
    std::string w = text.substr(i, j - i);
    if (words.count(w)) return true;
    for (const char* p : kOutsidePrefixes)
      if (w.rfind(p, 0) == 0) return true;
    i = j;
  }
  return false;
}

// The command table follows the language: every word it starts with is a word
// of the table the scanner is made from.
void check_table() {
  const std::string words_path = test_source_dir() + "/kernel/language/frontend/words.txt";
  const char* words_file = words_path.c_str();
  std::ifstream in(words_file);
  if (!in) zelk_fuzz::found("cannot read the table of words", words_file);
  std::set<std::string> words;
  for (std::string line; std::getline(in, line);) {
    std::istringstream f(line);
    std::string kind, word;
    if (f >> kind >> word && kind == "word") words.insert(word);
  }
  auto first_word = [](const char* tpl) {
    std::string w;
    if (isdigit(static_cast<unsigned char>(*tpl))) return w;
    for (const char* p = tpl; is_word_char(*p); ++p) w += *p;
    return w;
  };
  for (const char* t : kCommands) {
    std::string w = first_word(t);
    if (!w.empty() && !words.count(w)) zelk_fuzz::found("a command of the table is no word of the language", t);
  }
  // every order or exponent a template draws as an argument of a word is an
  // argument the table of words marks as a size
  sized_args drawn;
  for (const char* tpl : kCommands) add_template(drawn, tpl);
  for (const char* tpl : kSetups) add_template(drawn, tpl);
  for (const char* tpl : kScenes) add_template(drawn, tpl);
  for (const auto& [word, places] : drawn.args)
    if (words.count(word))
      for (int p : places)
        if (!sized().sizes(word, p))
          zelk_fuzz::found("a template draws a size the table of words does not mark (sizes=)",
                           (word + " " + std::to_string(p)).c_str());
  // every order the templates draw is found as a size in the statements they
  // make, whatever their other arguments expand to
  gen g(1);
  for (const auto& table : {std::vector<const char*>(std::begin(kCommands), std::end(kCommands)),
                            std::vector<const char*>(std::begin(kSetups), std::end(kSetups)),
                            std::vector<const char*>(std::begin(kScenes), std::end(kScenes))})
    for (const char* t : table)
      for (int draw = 0; draw < 20; ++draw) {
        std::string tpl = t;
        for (size_t at = tpl.find("%O"); at != std::string::npos; at = tpl.find("%O", at)) tpl.replace(at, 2, "777777");
        const std::string u = g.expand(tpl.c_str());
        for (const number_span& n : numbers_of(u))
          if (u.compare(n.at, n.len, "777777") == 0 && !n.sizes)
            zelk_fuzz::found("an order of a template is not a size of its statement", u.c_str());
      }
}

void start() {
  check_table();
  zelk_fuzz::start_session("hostile_fuzz");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool once = (start(), true);
  (void)once;
  return zelk_fuzz::run_input(data, size, kMaxInput, reaches_outside);
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t max_size, unsigned seed) {
  gen g(seed);
  std::vector<std::string> units = units_of(std::string(reinterpret_cast<const char*>(data), size));
  if (units.empty()) {
    // a new script starts in a representation and a numeric mode of its own
    if (g.chance(2)) units.push_back(g.expand("_mode = %P$"));
    if (g.chance(2)) units.push_back(g.expand("_modenum = %U$"));
    for (unsigned n = 2 + g.pick(6); n > 0; --n) units.push_back(g.unit());
  } else {
    size_t at = g.pick(units.size());
    switch (g.pick(8)) {
      case 0:
      case 1:
        if (units.size() < kMaxUnits) {
          units.insert(units.begin() + g.pick(units.size() + 1), g.unit());
          break;
        }
        [[fallthrough]];
      case 2: units[at] = g.unit(); break;
      case 3:
        if (units.size() > 1) units.erase(units.begin() + at);
        break;
      case 4:
      case 5: units[at] = renumber(g, units[at]); break;
      case 6:
        if (units.size() < kMaxUnits) units.insert(units.begin() + g.pick(units.size() + 1), units[at]);
        break;
      default: {
        // the bytes of one unit, by libFuzzer's own mutations
        std::string u = units[at];
        u.resize(u.size() + 64);
        u.resize(LLVMFuzzerMutate(reinterpret_cast<uint8_t*>(u.data()), units[at].size(), u.size()));
        units[at] = u;
      }
    }
  }
  for (std::string& u : units) u = tame(g, u);
  std::string text = text_of(units);
  if (text.size() > max_size) text.resize(max_size);
  memcpy(data, text.data(), text.size());
  return text.size();
}

extern "C" size_t LLVMFuzzerCustomCrossOver(const uint8_t* data1, size_t size1, const uint8_t* data2,
                                            size_t size2, uint8_t* out, size_t max_out_size, unsigned seed) {
  gen g(seed);
  std::vector<std::string> a = units_of(std::string(reinterpret_cast<const char*>(data1), size1));
  std::vector<std::string> b = units_of(std::string(reinterpret_cast<const char*>(data2), size2));
  std::vector<std::string> units(a.begin(), a.begin() + g.pick(a.size() + 1));
  if (!b.empty()) units.insert(units.end(), b.begin() + g.pick(b.size()), b.end());
  if (units.size() > kMaxUnits) units.resize(kMaxUnits);
  for (std::string& u : units) u = tame(g, u);
  std::string text = text_of(units);
  if (text.size() > max_out_size) text.resize(max_out_size);
  memcpy(out, text.data(), text.size());
  return text.size();
}
