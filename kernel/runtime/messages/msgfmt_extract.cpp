// Parser of one conversion of a user format.
#include "runtime/messages/msgfmt.h"
#include <cctype>
#include <cstdlib>
#include <cstring>
#include "runtime/errors/zlk_error.h"
#include "runtime/system/zlk_os.h"

static const char* skipdigits(const char* p) {
  while (isdigit((unsigned char)*p)) ++p;
  return p;
}

int msgfmt_extractfmt(const char* p, int& flags, int& width, int& precision, char& letter,
                      const char*& rest) {
  flags = 0;
  width = -1;
  precision = -1;
  const char* s = p + 1;
  // The pair is tested before the lone "+". Only this order counts: "%-+5d" gives flags 2, letter
  // '+' and rest "5d".
  if (s[0] == '+' && s[1] == '-') {
    flags = 3;
    s += 2;
  } else if (s[0] == '+') {
    flags = 1;
    s += 1;
  } else if (s[0] == '-') {
    flags = 2;
    s += 1;
  }
  const char* e = skipdigits(s);
  if (e != s) {
    // read as a floating number so that a huge width cannot overflow an int
    double w = strtod(s, nullptr);
    width = w >= 2147483647.0 ? 2147483647 : (int)w;
    // A zero width counts as absent: "%0d" gives -1, while "%05d" gives 5 and loses its zero.
    if (width == 0) width = -1;
  }
  if (*e == '.') {
    const char* d = e + 1;
    e = skipdigits(d);
    // A point without digits means precision 0, so "%.f" differs from "%f", which keeps -1.
    double pr = (e != d) ? strtod(d, nullptr) : 0.0;
    precision = pr >= 2147483647.0 ? 2147483647 : (int)pr;
  }
  char c = *e;
  switch (c) {
    case 'e': case 'E': letter = 'E'; break;
    case 'f': case 'F': letter = 'F'; break;
    case 'g': case 'G': letter = 'G'; break;
    default: letter = c;
  }
  // At the null byte rest stays on it, so a caller scanning on from rest stops at once.
  rest = c ? e + 1 : e;
  return 1;
}

bool msgfmt_singleconversion(const char* piece, char& letter, const char*& rest) {
  if (piece[0] != '%') {
    letter = '?';
    rest = piece;
    return false;
  }
  int flags, width, precision;
  msgfmt_extractfmt(piece, flags, width, precision, letter, rest);
  for (const char* p = rest; *p; ++p)
    if (*p == '%') {
      // A lone "%" at the end fails too, since p[1] is then the null byte.
      if (p[1] != '%') return false;
      ++p;
    }
  return true;
}

namespace {

// The piece text of [begin, end) with its backslash escapes replaced.
char* unescape_piece(const char* begin, const char* end) {
  const size_t n = (size_t)(end - begin);
  // Escapes only shorten the text, so its raw length plus the null byte is enough.
  char* t = static_cast<char*>(zlk_malloc(n + 1, "SYSCHECKMALLOCSIZE"));
  size_t k = 0;
  for (const char* p = begin; p < end; ++p) {
    if (*p != '\\') {
      t[k++] = *p;
      continue;
    }
    if (p + 1 == end) break;  // a trailing backslash is dropped
    switch (p[1]) {
      case 'n': t[k++] = '\n'; ++p; break;
      case 'r': t[k++] = '\r'; ++p; break;
      case 't': t[k++] = '\t'; ++p; break;
      case '\\': t[k++] = '\\'; ++p; break;
      // An unknown escape keeps its backslash; p is not moved on, so the next turn copies the
      // character after it.
      default: t[k++] = '\\';
    }
  }
  t[k] = '\0';
  return t;
}

filenum_write_format* new_piece(const char* begin, const char* end) {
  auto* f = static_cast<filenum_write_format*>(zlk_malloc(sizeof(filenum_write_format), "SYSCHECKMALLOC"));
  f->str = unescape_piece(begin, end);
  f->next = nullptr;
  return f;
}

}  // namespace

// "a%d%%b%f" gives "a", "%d%%b" and "%f". Cuts are made on the raw text, before escapes are
// replaced: in "a\%d" the backslash ends the first piece and is dropped, leaving "a" and "%d".
filenum_write_format* filenum_extract_format(const char* format) {
  if (!format) format = "";
  filenum_write_format* head = nullptr;
  // Points at the link to fill next, so the first piece needs no special case.
  filenum_write_format** tail = &head;
  const char* start = format;
  for (const char* p = format; *p; ++p) {
    if (*p != '%') continue;
    if (p[1] == '%') {
      ++p;
      continue;
    }
    *tail = new_piece(start, p);
    tail = &(*tail)->next;
    start = p;
  }
  *tail = new_piece(start, start + strlen(start));
  return head;
}

void filenum_write_format_free(filenum_write_format* list) {
  while (list) {
    // The link is read before its node is freed.
    filenum_write_format* next = list->next;
    free(list->str);
    free(list);
    list = next;
  }
}
