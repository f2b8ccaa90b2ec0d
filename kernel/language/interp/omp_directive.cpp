// Reading directive comments: "!zelk omp parallel for" and
// "!zelk omp parallel for distribute".
#include "language/interp/omp_directive.h"
#include <cstdlib>
#include <cstring>
#include "language/frontend/treeabs.h"
#include "language/frontend/treesharedcode.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"

namespace {

// The scanner's buffer, between langomplexinit and langomplexend.
const char* s_text = nullptr;
size_t s_pos = 0;

struct t_keyword {
  const char* word;
  int code;
};
constexpr t_keyword s_keywords[] = {
    {"omp", LANGOMP_OMP},         {"schedule", LANGOMP_SCHEDULE}, {"parallel", LANGOMP_PARALLEL},
    {"for", LANGOMP_FOR},         {"distribute", LANGOMP_DISTRIBUTE}, {"sections", LANGOMP_SECTIONS},
    {"section", LANGOMP_SECTION}, {"private", LANGOMP_PRIVATE},   {"static", LANGOMP_STATIC},
    {"dynamic", LANGOMP_DYNAMIC}, {"default", LANGOMP_DEFAULT},   {"end", LANGOMP_ENDKW},
};

bool is_alnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

}  // namespace

void langomplexinit(const char* text) {
  s_text = text;
  s_pos = 0;
}

void langomplexend() {
  s_text = nullptr;
  s_pos = 0;
}

int langomplex(t_langomp_yy* value, int* line) {
  if (!s_text) return LANGOMP_END;
  for (;;) {
    const char c = s_text[s_pos];
    if (c == '\0') return LANGOMP_END;
    if (c == ' ' || c == '\t' || c == '\v' || c == '\f') {
      ++s_pos;
      continue;
    }
    if (c == '\n') {
      ++s_pos;
      if (line) ++*line;
      continue;
    }
    break;
  }
  const char c = s_text[s_pos];
  if (!is_alnum(c)) {
    ++s_pos;
    return c == '(' || c == ')' || c == ',' ? int(c) : LANGOMP_OTHER;
  }
  // Longest match: a letter-digit run is one word, a keyword only when it is
  // the whole run.
  size_t n = 0;
  while (is_alnum(s_text[s_pos + n])) ++n;
  const char* word = s_text + s_pos;
  s_pos += n;
  for (const t_keyword& k : s_keywords)
    if (strlen(k.word) == n && strncmp(k.word, word, n) == 0) return k.code;
  if (value) {
    free(value->token.identifier);
    value->token.identifier = static_cast<char*>(zlk_malloc(n + 1, "SYSCHECKMALLOCSIZE"));
    memcpy(value->token.identifier, word, n);
    value->token.identifier[n] = '\0';
  }
  return LANGOMP_IDENT;
}

// The grammar has two sentences: omp parallel for, and omp parallel for
// distribute, each followed by the end of the text. The first token that fits
// neither ends the parse in error.
int langompparse(t_langomp_parse* parse) {
  t_langomp_yy value;
  static constexpr int expected[] = {LANGOMP_OMP, LANGOMP_PARALLEL, LANGOMP_FOR};
  for (int want : expected)
    if (langomplex(&value, &parse->line) != want) return 1;
  int kind = elangomp_parallel_for;
  int t = langomplex(&value, &parse->line);
  if (t == LANGOMP_DISTRIBUTE) {
    kind = elangomp_parallel_for_distribute;
    t = langomplex(&value, &parse->line);
  }
  if (t != LANGOMP_END) return 1;
  value.token.directive = kind;
  parse->result = value;
  return 0;
}

bool zlk_omp_analyse_commentaire(treeabs* comment, const treesharedcode& code, t_langomp_yy& out) {
  if (!comment || !code.text) return false;
  const int first = comment->loc.tl_first_offset, last = comment->loc.tl_last_offset;
  if (first < 0 || last < first + 1 || last >= code.length) return false;
  const char* s = code.text + first;
  const size_t n = size_t(last - first + 1);
  size_t begin = 2, end = n;  // after the opening "//" or "/*"
  if (n >= 4 && s[n - 2] == '*' && s[n - 1] == '/') {
    end = n - 2;
  } else {
    // A line comment ends with its line break, unless it ends the text.
    while (end > begin && (s[end - 1] == '\n' || s[end - 1] == '\r')) --end;
  }
  if (end < begin) return false;
  const size_t len = end - begin;
  char* text = static_cast<char*>(zlk_malloc(len + 1, "SYSCHECKMALLOCSIZE"));
  memcpy(text, s + begin, len);
  text[len] = '\0';
  bool ok = false;
  if (strncmp(text, "!zelk omp", 9) == 0) {
    langomplexinit(text + 5);
    t_langomp_parse parse;
    const int r = langompparse(&parse);
    langomplexend();
    if (r == 0) {
      out = parse.result;
      ok = true;
    } else {
      zlk_runwarning(30, text);
    }
  }
  free(text);
  return ok;
}
