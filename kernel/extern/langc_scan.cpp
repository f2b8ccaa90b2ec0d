// The scanner of the C declaration language, over one text held in memory.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include "extern/extern_type.h"
#include "extern/langc.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "langcgrammar.tab.h"

namespace {

struct t_keyword {
  const char* word;
  int token;
};
constexpr t_keyword s_keywords[] = {
    {"auto", AUTO},         {"break", BREAK},     {"case", CASE},         {"char", CHAR},
    {"const", CONST},       {"continue", CONTINUE}, {"default", DEFAULT}, {"do", DO},
    {"double", DOUBLE},     {"else", ELSE},       {"enum", ENUM},         {"extern", EXTERN},
    {"float", FLOAT},       {"for", FOR},         {"goto", GOTO},         {"if", IF},
    {"int", INT},           {"long", LONG},       {"register", REGISTER}, {"return", RETURN},
    {"short", SHORT},       {"signed", SIGNED},   {"sizeof", SIZEOF},     {"static", STATIC},
    {"struct", STRUCT},     {"switch", SWITCH},   {"typedef", TYPEDEF},   {"union", UNION},
    {"unsigned", UNSIGNED}, {"void", VOID},       {"volatile", VOLATILE}, {"while", WHILE},
    {"_Complex", COMPLEX},  {"__float128", FLOAT128},
};

char* copy(const char* from, size_t n) { return zlk_strdup(std::string(from, n).c_str()); }

bool isident(char c) { return isalnum(static_cast<unsigned char>(c)) || c == '_'; }

}  // namespace

int32_t zlk_langc_sizedcode(const char* word) {
  static constexpr struct {
    const char* name;
    int32_t code;
  } sized[] = {{"int8_t", EXTERN_CHAR},     {"uint8_t", EXTERN_UCHAR},   {"int16_t", EXTERN_INT16},
               {"uint16_t", EXTERN_UINT16}, {"int32_t", EXTERN_INT32},   {"uint32_t", EXTERN_UINT32},
               {"int64_t", EXTERN_INT64},   {"uint64_t", EXTERN_UINT64}};
  for (const auto& s : sized)
    if (strcmp(word, s.name) == 0) return s.code;
  return EXTERN_UNKNOWN;
}

namespace {

// An identifier: a built-in kernel type in the kernel dialect, size_t, a
// declared outside type, or a plain identifier.
int check_type(const t_langc_parse* p, const std::string& word) {
  if (p->internal && (word == "t_idcommon" || word == "t_id_elt" || word == "t_cctx")) return BUILTIN;
  if (word == "size_t") return SIZE_T;
  if (zlk_langc_sizedcode(word.c_str()) != EXTERN_UNKNOWN) return SIZED;
  // a type of C this language has no record for: refused by its name
  if (word == "_Bool" || word == "bool") {
    zlk_runerror(964, word.c_str(), "unsigned char");
    return 0;
  }
  if (zlk_extern_type_find(word.c_str())) return TYPE_NAME;
  return IDENTIFIER;
}

// The length of a quoted literal (character or string) from its opening quote,
// escapes included; the text's end closes it.
size_t quoted(const char* s, char quote) {
  size_t n = 1;
  while (s[n] && s[n] != quote) n += s[n] == '\\' && s[n + 1] ? 2 : 1;
  return s[n] ? n + 1 : n;
}

// The length of a number: hexadecimal, octal or decimal integers with their
// suffixes, and floating forms with an exponent or a point.
size_t number(const char* s) {
  size_t n = 0;
  if (s[0] == '0' && (s[1] == 'x' || s[1] == 'X') && isxdigit(static_cast<unsigned char>(s[2]))) {
    n = 2;
    while (isxdigit(static_cast<unsigned char>(s[n]))) ++n;
    while (s[n] && strchr("uUlL", s[n])) ++n;
    return n;
  }
  while (isdigit(static_cast<unsigned char>(s[n]))) ++n;
  bool floating = false;
  if (s[n] == '.') {
    floating = true;
    ++n;
    while (isdigit(static_cast<unsigned char>(s[n]))) ++n;
  }
  if ((s[n] == 'e' || s[n] == 'E') &&
      (isdigit(static_cast<unsigned char>(s[n + 1])) ||
       ((s[n + 1] == '+' || s[n + 1] == '-') && isdigit(static_cast<unsigned char>(s[n + 2]))))) {
    floating = true;
    n += 2;
    while (isdigit(static_cast<unsigned char>(s[n]))) ++n;
  }
  if (floating) {
    if (s[n] && strchr("fFlL", s[n])) ++n;
  } else {
    while (s[n] && strchr("uUlL", s[n])) ++n;
  }
  return n;
}

// The two-character and three-character operators of C the grammar does not use.
constexpr const char* s_operators[] = {">>=", "<<=", "+=", "-=", "*=", "/=", "%=", "&=", "^=", "|=", ">>", "<<",
                                       "++",  "--",  "->", "&&", "||", "<=", ">=", "==", "!="};

}  // namespace

int langclex(LANGCSTYPE* value, t_langc_parse* p) {
  const char* t = p->text;
  for (;;) {
    const char c = t[p->pos];
    if (c == '\0') return 0;
    if (c == '\n') {
      ++p->d->lines;
      ++p->pos;
      continue;
    }
    if (c == '/' && t[p->pos + 1] == '*') {
      // a comment ends at "*/" or with the text
      const char* end = strstr(t + p->pos + 2, "*/");
      const size_t stop = end ? size_t(end - t) + 2 : strlen(t);
      for (size_t k = p->pos; k < stop; ++k)
        if (t[k] == '\n') ++p->d->lines;
      p->pos = stop;
      continue;
    }
    if (c == '\'' || (c == 'L' && t[p->pos + 1] == '\'')) {
      const size_t at = c == 'L' ? 1 : 0;
      const size_t n = at + quoted(t + p->pos + at, '\'');
      value->text = copy(t + p->pos, n);
      p->pos += n;
      return CONSTANT;
    }
    if (c == '"' || (c == 'L' && t[p->pos + 1] == '"')) {
      const size_t at = c == 'L' ? 1 : 0;
      p->pos += at + quoted(t + p->pos + at, '"');
      return STRING_LITERAL;
    }
    if (isalpha(static_cast<unsigned char>(c)) || c == '_') {
      size_t n = 1;
      while (isident(t[p->pos + n])) ++n;
      const std::string word(t + p->pos, n);
      p->pos += n;
      for (const t_keyword& k : s_keywords)
        if (word == k.word) return k.token;
      const int token = check_type(p, word);
      if (token != SIZE_T && token != 0) value->text = copy(word.c_str(), word.size());
      return token;
    }
    if (isdigit(static_cast<unsigned char>(c)) ||
        (c == '.' && isdigit(static_cast<unsigned char>(t[p->pos + 1])))) {
      const size_t n = number(t + p->pos);
      value->text = copy(t + p->pos, n);
      p->pos += n;
      return CONSTANT;
    }
    if (strncmp(t + p->pos, "...", 3) == 0) {
      p->pos += 3;
      // variadic functions are declared by extension libraries only
      if (p->internal) return ELLIPSIS;
      value->text = copy("...", 3);
      return IDENTIFIER;
    }
    for (const char* op : s_operators)
      if (strncmp(t + p->pos, op, strlen(op)) == 0) {
        p->pos += strlen(op);
        return OPERATOR;
      }
    // digraphs of braces and brackets
    if (c == '<' && t[p->pos + 1] == '%') return p->pos += 2, '{';
    if (c == '%' && t[p->pos + 1] == '>') return p->pos += 2, '}';
    if (c == '<' && t[p->pos + 1] == ':') return p->pos += 2, '[';
    if (c == ':' && t[p->pos + 1] == '>') return p->pos += 2, ']';
    ++p->pos;
    if (strchr(";{},:=()[].&!~-+*/%<>^|?", c)) return c;
    // blanks, and any other byte, are skipped
  }
}
