#include "language/frontend/syntax_hint.h"
#include <cctype>
#include <cstring>
#include <vector>
#include "runtime/sharedcode.h"
#include "runtime/zlk_error.h"

namespace {

// The hints of a syntax error, in the error catalogue.
constexpr int ZLK_ERR_SYNTAX = 291;
constexpr int ZLK_HINT_IMAGINARY_LOOP = 1484;
constexpr int ZLK_HINT_MISSING_END = 1485;
constexpr int ZLK_HINT_COMPARISON = 1486;
constexpr int ZLK_HINT_ARRAY_LITERAL = 1487;
constexpr int ZLK_HINT_SETTING = 1488;
constexpr int ZLK_HINT_CALL = 1489;
constexpr int ZLK_HINT_JOIN = 1491;  // "syntax error" and the hint
constexpr int ZLK_HINT_IMAGINARY_NAME = 1496;
constexpr int ZLK_HINT_OTHER_CONSTANT = 1498;
constexpr int ZLK_HINT_DEFINITION = 1499;
constexpr int ZLK_HINT_COLON = 1500;
constexpr int ZLK_HINT_THRU = 1501;
constexpr int ZLK_HINT_TWO_EQUALS = 1502;
constexpr int ZLK_HINT_WORD_ASSIGNED = 1503;
constexpr int ZLK_HINT_NO_VALUE = 1504;

t_syntax_callforms s_callforms = nullptr;

enum t_kind { k_name, k_number, k_string, k_punct };

struct t_token {
  t_kind kind;
  int start, end;  // offsets in the text, end excluded
  int line;        // line breaks before the token
};

bool id_start(char c) { return isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool id_char(char c) { return isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The tokens of the statement that the offset end is in, from its start: a
// statement starts after a ; or $ outside parentheses and brackets, or after a
// brace.
std::vector<t_token> statement_tokens(const char* text, int end) {
  std::vector<t_token> toks;
  int depth = 0, line = 0;
  for (int k = 0; k < end;) {
    const char c = text[k];
    if (c == '\n') {
      ++line;
      ++k;
    } else if (isspace(static_cast<unsigned char>(c))) {
      ++k;
    } else if (c == '/' && k + 1 < end && text[k + 1] == '*') {
      for (k += 2; k < end && !(text[k - 1] == '*' && text[k] == '/'); ++k)
        if (text[k] == '\n') ++line;
      ++k;
    } else if (c == '/' && k + 1 < end && text[k + 1] == '/') {
      while (k < end && text[k] != '\n') ++k;
    } else if (c == '"') {
      const int s = k++;
      for (; k < end && text[k] != '"'; ++k) {
        if (text[k] == '\\' && k + 1 < end) ++k;
        if (text[k] == '\n') ++line;
      }
      toks.push_back({k_string, s, ++k, line});
    } else if (id_start(c)) {
      const int s = k;
      while (k < end && id_char(text[k])) ++k;
      toks.push_back({k_name, s, k, line});
    } else if (isdigit(static_cast<unsigned char>(c)) || (c == '.' && k + 1 < end && isdigit(text[k + 1]))) {
      const int s = k;
      while (k < end && (isalnum(static_cast<unsigned char>(text[k])) || text[k] == '.')) ++k;
      toks.push_back({k_number, s, k, line});
    } else if ((c == ';' || c == '$') && depth <= 0) {
      toks.clear();
      depth = 0;
      ++k;
    } else if (c == '{' || c == '}') {
      toks.clear();
      depth = 0;
      ++k;
    } else {
      static const char* const pairs[] = {"==", "!=", "<=", ">=", "&&", "||", "**"};
      int n = 1;
      for (const char* p : pairs)
        if (k + 1 < end && c == p[0] && text[k + 1] == p[1]) n = 2;
      if (c == '(' || c == '[') ++depth;
      if (c == ')' || c == ']') --depth;
      toks.push_back({k_punct, k, k + n, line});
      k += n;
    }
  }
  return toks;
}

struct t_statement {
  const char* text;
  std::vector<t_token> toks;
  std::string word(size_t k) const { return std::string(text + toks[k].start, text + toks[k].end); }
  bool is(size_t k, const char* s) const {
    return k < toks.size() && size_t(toks[k].end - toks[k].start) == strlen(s) &&
           strncmp(text + toks[k].start, s, strlen(s)) == 0;
  }
};

// Whether a token can end an operand, and the next one start one: two operands
// on two lines with nothing between them.
bool ends_operand(const t_statement& s, size_t k) {
  const t_kind kind = s.toks[k].kind;
  return kind == k_name || kind == k_number || kind == k_string || s.is(k, ")") || s.is(k, "]");
}

std::string format(int n, const std::string& a = "", const std::string& b = "", const std::string& c = "",
                   const std::string& d = "", const std::string& e = "") {
  char buf[2048];
  snprintf(buf, sizeof buf, zlk_getmsgerror(n), a.c_str(), b.c_str(), c.c_str(), d.c_str(), e.c_str());
  char out[2400];
  snprintf(out, sizeof out, zlk_getmsgerror(ZLK_HINT_JOIN), zlk_getmsgerror(ZLK_ERR_SYNTAX), buf);
  return out;
}

// The word whose parentheses the error is in, innermost first, or -1.
int open_call(const t_statement& s) {
  std::vector<int> open;
  for (size_t k = 0; k < s.toks.size(); ++k) {
    if (s.is(k, "(") || s.is(k, "[")) open.push_back(s.is(k, "(") && k > 0 && s.toks[k - 1].kind == k_name ? int(k) - 1 : -1);
    if ((s.is(k, ")") || s.is(k, "]")) && !open.empty()) open.pop_back();
  }
  for (auto p = open.rbegin(); p != open.rend(); ++p)
    if (*p >= 0 && s_callforms && !s_callforms(s.word(size_t(*p)).c_str(), false).empty()) return *p;
  return -1;
}

bool imaginary(const std::string& w) { return w == "i" || w == "I"; }

// The habits of other systems that the statement so far shows, or empty.
std::string other_habit(const t_statement& s, const std::string& token, const char* text) {
  const size_t n = s.toks.size();
  // f(x) := ... defines a function elsewhere.
  if (token.rfind(":", 0) == 0 && n >= 3 && s.toks[0].kind == k_name && s.is(1, "(") && s.is(n - 1, ")"))
  {
    const std::string params(text + s.toks[2].start, text + s.toks[n - 1].start);
    return format(ZLK_HINT_DEFINITION, s.word(0), params, s.word(0), params, s.word(0));
  }
  // a : 3 assigns elsewhere.
  if (((token == ":" && n == 1) || (n == 2 && s.is(1, ":"))) && s.toks[0].kind == k_name)
    return format(ZLK_HINT_COLON, s.word(0), s.word(0));
  // %pi, %i, %e: constants of other systems.
  if (n > 0 && s.is(n - 1, "%") && (token == "pi" || imaginary(token)))
    return format(ZLK_HINT_OTHER_CONSTANT, token, token == "pi" ? "pi" : "I");
  // for j thru 3 do ...
  if (token == "thru" && n >= 2 && s.is(0, "for")) return format(ZLK_HINT_THRU, s.word(1));
  // a = b = 3
  if (token == "=" && n >= 3 && s.toks[0].kind == k_name && s.is(1, "=") && s.toks[2].kind == k_name)
    return format(ZLK_HINT_TWO_EQUALS, s.word(2), s.word(0), s.word(2));
  // The imaginary unit as a name: assigned, declared, a parameter.
  if ((token == "=" && n == 1 && imaginary(s.word(0))) ||
      (imaginary(token) && n >= 1 &&
       (s.is(n - 1, "dim") || s.is(n - 1, "dimvar") || s.is(n - 1, "vnumR") || s.is(n - 1, "vnumC") ||
        ((s.is(0, "macro") || s.is(0, "MACRO")) && (s.is(n - 1, "[") || s.is(n - 1, ","))))))
    return format(ZLK_HINT_IMAGINARY_NAME, imaginary(token) ? token : s.word(0));
  return "";
}

}  // namespace

void tree_syntax_setcallforms(t_syntax_callforms calls) { s_callforms = calls; }

const char* tree_other_system_word(const char* name) {
  struct t_word {
    const char* names[8];
    const char* form;
  };
  static const t_word words[] = {
      {{"factor", "Factor", "factorint", "ifactor", "factorise"},
       "the factorization is coef_factor(f, F, E), the factors of f into the array F and their multiplicities "
       "into E"},
      {{"subs", "substitute", "Subs", "ev", "replace", "ReplaceAll", "psubst"},
       "the substitution is subst(p, x, v)"},
      {{"diff", "D", "derivative", "differentiate", "derive", "Derivative"}, "the derivative is deriv(p, x)"},
      {{"solve", "Solve", "fsolve", "nsolve", "NSolve", "polroots", "nroots", "allroots"},
       "the roots of a polynomial are roots_numeric(p, COMPLEX, 0, Z, E, F) (or REAL), those of a system of "
       "equations S roots_numeric(S, REAL, 0, Z, E, F, x, y)"},
      {{"taylor", "series", "Series", "Taylor", "taylor_series"},
       "a series keeps the degrees a truncation gives, as T5 = ({x, 5})$ usetronc(T5)$ exp(x); or _Exp(x, 5), "
       "_Sin(x, 5), _Log(x, 5)"},
      {{"coeff", "coefficient", "Coefficient", "polcoeff", "coef", "CoefficientList"},
       "the coefficient of x^k is coef_ext(p, (x, k))"},
      {{"degree", "deg", "hipow", "poldegree", "Exponent", "degree_list"}, "the degree in x is puismax(p, x)"},
      {{"lopow", "ldegree", "valuation"}, "the lowest power of x is puismin(p, x)"},
  };
  if (!name) return nullptr;
  for (const t_word& w : words)
    for (const char* n : w.names)
      if (n && strcmp(n, name) == 0) return w.form;
  return nullptr;
}

std::string tree_syntax_hint(const treesharedcode* code, const t_tree_loc& loc) {
  if (!code || !code->text || loc.tl_first_offset < 0 || loc.tl_first_offset > code->length) return "";
  const int at = loc.tl_first_offset;
  t_statement s{code->text, statement_tokens(code->text, at)};
  const int last = loc.tl_last_offset >= at && loc.tl_last_offset < code->length ? loc.tl_last_offset + 1 : at;
  const std::string token(code->text + at, code->text + last);
  const size_t n = s.toks.size();

  if (std::string h = other_habit(s, token, code->text); !h.empty()) return h;
  // for i = ... and sum i = ...: i and I are the imaginary unit.
  if (n > 0 && (s.is(n - 1, "for") || s.is(n - 1, "sum")) && (token == "i" || token == "I"))
    return format(ZLK_HINT_IMAGINARY_LOOP, token);
  // Two operands on two lines: the first line lacks its end.
  if (n > 0 && ends_operand(s, n - 1) && at < code->length) {
    int breaks = 0;
    for (int k = s.toks[n - 1].end; k < at; ++k) breaks += code->text[k] == '\n';
    const char c = code->text[at];
    if (breaks > 0 && (id_start(c) || isdigit(static_cast<unsigned char>(c)) || c == '"' || c == '%'))
      return format(ZLK_HINT_MISSING_END);
  }
  // name == value as a statement.
  if (n == 1 && s.toks[0].kind == k_name && token == "==") return format(ZLK_HINT_COMPARISON, s.word(0), s.word(0));
  // [ ... ] where a value is expected, not after =.
  if (token == "[" && n > 0 && (s.is(n - 1, "(") || s.is(n - 1, ",") || s.toks[n - 1].kind == k_punct) &&
      !s.is(n - 1, "=") && !s.is(n - 1, ")") && !s.is(n - 1, "]"))
    return format(ZLK_HINT_ARRAY_LITERAL);
  if (!s_callforms) return "";
  // A quit followed by what is no status (the scanner refuses it at the word).
  if (token == "quit" || token == "exit") {
    const std::string calls = s_callforms(token.c_str(), false);
    if (!calls.empty()) return format(ZLK_HINT_SETTING, token, calls);
  }
  // A setting given a value it does not take.
  if (n >= 1 && s.toks[0].kind == k_name && code->text[s.toks[0].start] == '_' && (n == 1 || s.is(1, "="))) {
    const std::string calls = s_callforms(s.word(0).c_str(), true);
    if (!calls.empty()) return format(ZLK_HINT_SETTING, s.word(0), calls);
  }
  // A word of the language assigned, as pi = 3.
  if (token == "=" && n == 1 && s.toks[0].kind == k_name) {
    const std::string calls = s_callforms(s.word(0).c_str(), false);
    if (!calls.empty()) return format(ZLK_HINT_WORD_ASSIGNED, s.word(0), calls);
  }
  // A statement where a value is wanted, as t0 = time_s or h = homogene(a).
  if (n >= 2 && s.is(n - 1, "=") && !token.empty() && id_start(token[0])) {
    const std::string calls = s_callforms(token.c_str(), false);
    if (!calls.empty()) return format(ZLK_HINT_NO_VALUE, token, calls);
  }
  // A word called with arguments it does not take.
  const int word = open_call(s);
  if (word >= 0) return format(ZLK_HINT_CALL, s.word(size_t(word)), s_callforms(s.word(size_t(word)).c_str(), false));
  return "";
}
