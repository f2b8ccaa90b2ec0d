// Parser of one conversion of a user format.
#include "runtime/msgfmt.h"
#include <cctype>
#include <cstdlib>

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
  // "+-" is tested before a lone "+": otherwise "%+-12.3f" would stop at the "-" and return it as
  // the letter. As it is, that piece gives flags 3, width 12, precision 3 and 'F'.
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
    // A written zero, as in "%0f", counts as no width.
    if (width == 0) width = -1;
  }
  if (*e == '.') {
    const char* d = e + 1;
    e = skipdigits(d);
    // A bare point, as in "%.f", gives precision 0, not the absent value -1.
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
  // At the end of the string rest stays on the terminator, so msgfmt_singleconversion can scan it.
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
      if (p[1] != '%') return false;
      // Steps over the second "%" of a pair, so "%g%%" passes while "%g%d" is refused.
      ++p;
    }
  return true;
}
