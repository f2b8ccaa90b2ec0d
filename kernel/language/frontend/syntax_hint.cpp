#include "language/frontend/syntax_hint.h"
#include <cctype>
#include <cstring>
#include <vector>
#include "runtime/errors/errors.h"
#include "runtime/messages/messages.h"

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
constexpr int ZLK_HINT_TWO_EQUALS = 1502;
constexpr int ZLK_HINT_WORD_ASSIGNED = 1503;
constexpr int ZLK_HINT_NO_VALUE = 1504;
constexpr int ZLK_HINT_BLOCK_END = 1572;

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

std::string format_text(const char* text, const std::string& a = "", const std::string& b = "",
                        const std::string& c = "", const std::string& d = "", const std::string& e = "") {
  char buf[2048];
  snprintf(buf, sizeof buf, text, a.c_str(), b.c_str(), c.c_str(), d.c_str(), e.c_str());
  char out[2400];
  snprintf(out, sizeof out, zlk_getmsgerror(ZLK_HINT_JOIN), zlk_getmsgerror(ZLK_ERR_SYNTAX), buf);
  return out;
}
std::string format(int n, const std::string& a = "", const std::string& b = "", const std::string& c = "",
                   const std::string& d = "", const std::string& e = "") {
  return format_text(zlk_getmsgerror(n), a, b, c, d, e);
}

// The table of other systems' words and forms.
struct t_other_row {
  bool form;
  const char* zelk;
  const char* key;  // the names of a word row, the key of a form row
  const char* en;
  const char* fr;
};
const t_other_row k_other_rows[] = {
#define ZLK_OTHER_WORD(zelk, names, en, fr) {false, zelk, names, en, fr},
#define ZLK_OTHER_FORM(zelk, key, typed, en, fr) {true, zelk, key, en, fr},
#include "language/frontend/other_systems.inc"
#undef ZLK_OTHER_WORD
#undef ZLK_OTHER_FORM
};
const char* row_text(const t_other_row& r) { return g_szLanguage && strcmp(g_szLanguage, "fr") == 0 ? r.fr : r.en; }
// Whether name is one of the space-separated names.
bool among(const char* names, const char* name) {
  const size_t len = strlen(name);
  for (const char* p = names; *p;) {
    const char* e = strchr(p, ' ');
    const size_t n = e ? size_t(e - p) : strlen(p);
    if (n == len && strncmp(p, name, n) == 0) return true;
    if (!e) break;
    p = e + 1;
  }
  return false;
}
// The hint of the form row key.
std::string other_form(const char* key, const std::string& a = "", const std::string& b = "",
                       const std::string& c = "", const std::string& d = "", const std::string& e = "") {
  for (const t_other_row& r : k_other_rows)
    if (r.form && strcmp(r.key, key) == 0) return format_text(row_text(r), a, b, c, d, e);
  return "";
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

// The text before offset at, back over blanks: the last character, or 0.
char before(const char* text, int at) {
  while (at > 0 && isspace(static_cast<unsigned char>(text[at - 1]))) --at;
  return at > 0 ? text[at - 1] : 0;
}

// The habits of other systems that the statement so far shows, or empty.
std::string other_habit(const t_statement& s, const std::string& token, const char* text, int at) {
  const size_t n = s.toks.size();
  // f(x) := ... defines a function elsewhere.
  if (token.rfind(":", 0) == 0 && n >= 3 && s.toks[0].kind == k_name && s.is(1, "(") && s.is(n - 1, ")"))
  {
    const std::string params(text + s.toks[2].start, text + s.toks[n - 1].start);
    return other_form("definition", s.word(0), params, s.word(0), params, s.word(0));
  }
  // for k : 1 thru 3 do, for j thru 3 do
  if (n >= 2 && s.is(0, "for") && s.toks[1].kind == k_name && (token == "thru" || (n == 2 && token == ":")))
    return other_form("thru", s.word(1));
  // for j in range(3):
  if (n == 2 && s.is(0, "for") && s.toks[1].kind == k_name && token == "in") return other_form("in_range", s.word(1));
  // a : 3 assigns elsewhere.
  if (((token == ":" && n == 1) || (n == 2 && s.is(1, ":"))) && s.toks[0].kind == k_name)
    return other_form("colon", s.word(0), s.word(0));
  // %pi, %i, %e: constants of other systems.
  if (n > 0 && s.is(n - 1, "%") && (token == "pi" || imaginary(token)))
    return other_form("constant", token, token == "pi" ? "pi" : "I");
  // 7 % 2: the remainder elsewhere (a name after % calls a procedure).
  if ((token == "%" && n >= 1 && ends_operand(s, n - 1)) ||
      (n >= 2 && s.is(n - 1, "%") && ends_operand(s, n - 2) && !token.empty() && !id_start(token[0])))
    return other_form("percent");
  // m += 1, m -= 1, m *= 2, m /= 2
  if (token == "=" && n == 2 && s.toks[0].kind == k_name &&
      (s.is(1, "+") || s.is(1, "-") || s.is(1, "*") || s.is(1, "/")))
    return other_form("compound", s.word(0), s.word(0));
  // m++, m--
  if (n == 3 && s.toks[0].kind == k_name && ((s.is(1, "+") && s.is(2, "+")) || (s.is(1, "-") && s.is(2, "-"))))
    return other_form("increment", s.word(0), s.word(0));
  // import math, from math import sqrt
  if (n >= 1 && (s.is(0, "import") || s.is(0, "from")) && s.toks[0].kind == k_name)
    return other_form("import");
  // while k < 3: and if 2 > 1: (the condition without its parentheses)
  if (n == 1 && s.is(0, "while") && token != "(") return other_form("while");
  if (n == 1 && s.is(0, "if") && token != "(") return other_form("if");
  // def f(x):
  if (n == 1 && s.is(0, "def") && !token.empty() && id_start(token[0])) return other_form("def", token, token);
  // a = b = 3
  if (token == "=" && n >= 3 && s.toks[0].kind == k_name && s.is(1, "=") && s.toks[2].kind == k_name)
    return format(ZLK_HINT_TWO_EQUALS, s.word(2), s.word(0), s.word(2));
  // The imaginary unit as a name: assigned, declared, a parameter.
  if ((token == "=" && n == 1 && imaginary(s.word(0))) ||
      (imaginary(token) && n >= 1 &&
       (s.is(n - 1, "dim") || s.is(n - 1, "dimvar") || s.is(n - 1, "vnumR") || s.is(n - 1, "vnumC") ||
        ((s.is(0, "macro") || s.is(0, "MACRO")) && (s.is(n - 1, "[") || s.is(n - 1, ","))))))
    return format(ZLK_HINT_IMAGINARY_NAME, imaginary(token) ? token : s.word(0));
  // if (...) then { ... } b = 2: the block's } without the ; that ends its statement
  if (n == 0 && before(text, at) == '}' && !token.empty() && (id_start(token[0]) || token[0] == '%') &&
      token != "else" && token != "catch" && token != "fi")
    return format(ZLK_HINT_BLOCK_END);
  return "";
}

}  // namespace

void tree_syntax_setcallforms(t_syntax_callforms calls) { s_callforms = calls; }

const char* tree_other_system_word(const char* name) {
  if (!name) return nullptr;
  for (const t_other_row& r : k_other_rows)
    if (!r.form && among(r.key, name)) return row_text(r);
  return nullptr;
}

std::string tree_other_system_form(const char* key, const char* a, const char* b) {
  for (const t_other_row& r : k_other_rows)
    if (r.form && strcmp(r.key, key) == 0) {
      char buf[2048];
      snprintf(buf, sizeof buf, row_text(r), a ? a : "", b ? b : "");
      return buf;
    }
  return "";
}

std::string tree_syntax_hint(const treesharedcode* code, const t_tree_loc& loc) {
  if (!code || !code->text || loc.tl_first_offset < 0 || loc.tl_first_offset > code->length) return "";
  const int at = loc.tl_first_offset;
  t_statement s{code->text, statement_tokens(code->text, at)};
  const int last = loc.tl_last_offset >= at && loc.tl_last_offset < code->length ? loc.tl_last_offset + 1 : at;
  const std::string token(code->text + at, code->text + last);
  const size_t n = s.toks.size();

  if (std::string h = other_habit(s, token, code->text, at); !h.empty()) return h;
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
