// The markup-aware formatted write of the MathML and HTML renderers, and their
// number writers.
#include <sys/types.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include "coef/coef_numtypes.h"
#include "output/render.h"
#include "runtime/errors/errors.h"

namespace {

// One printf conversion: its text (from "%" to the conversion letter), and the
// values of its "*" width and precision.
struct t_conv {
  // Holds its own copy because the conversion sits inside a longer format, while fprintf needs a
  // text that ends after the conversion letter.
  std::string spec;
  // Filled in argument order, width before precision; entries from nstars up are not set.
  int stars[2];
  int nstars = 0;
};

// T has to be the type that the length modifier in spec names, since fprintf reads the value back
// by that text. With "%*d", a star value of 6 and v = 42, it writes four spaces and "42" and
// returns 6.
template <class T>
int emit(FILE* f, const t_conv& c, T v) {
  int n;
  switch (c.nstars) {
    case 0: n = fprintf(f, c.spec.c_str(), v); break;
    case 1: n = fprintf(f, c.spec.c_str(), c.stars[0], v); break;
    default: n = fprintf(f, c.spec.c_str(), c.stars[0], c.stars[1], v); break;
  }
  // A failed write counts as nothing, so the caller's running total never goes down.
  return n < 0 ? 0 : n;
}

// A string conversion is laid out first (width, precision), then escaped.
int emitstring(FILE* f, const t_conv& c, const char* s) {
  // Passing null to "%s" is undefined, so a readable text replaces it before the layout.
  if (!s) s = "(null)";
  int n;
  switch (c.nstars) {
    // The first pass only measures. Width and precision therefore count the characters of s
    // itself, not those of its escaped form: "%3s" with "<" gives two spaces and one "<", and a
    // precision cannot cut an entity in half.
    case 0: n = snprintf(nullptr, 0, c.spec.c_str(), s); break;
    case 1: n = snprintf(nullptr, 0, c.spec.c_str(), c.stars[0], s); break;
    default: n = snprintf(nullptr, 0, c.spec.c_str(), c.stars[0], c.stars[1], s); break;
  }
  if (n <= 0) return 0;
  // The extra byte takes the terminating zero that snprintf writes.
  std::string buf((size_t)n + 1, '\0');
  switch (c.nstars) {
    case 0: snprintf(buf.data(), buf.size(), c.spec.c_str(), s); break;
    case 1: snprintf(buf.data(), buf.size(), c.spec.c_str(), c.stars[0], s); break;
    default: snprintf(buf.data(), buf.size(), c.spec.c_str(), c.stars[0], c.stars[1], s); break;
  }
  return render_ml_unsafe(f, buf.c_str());
}

}  // namespace

// Walks fmt once, copying literal characters and handing one conversion at a time to emit or
// emitstring. Markup in fmt itself goes out as it stands, while "%s" arguments are escaped.
// Returns the sum of the counts the writers report.
int render_ml_vformat(FILE* f, const char* who, const char* fmt, va_list ap) {
  va_list args;
  // Reading from a copy leaves the caller's ap where it was; the caller still ends its own list.
  va_copy(args, ap);
  int count = 0;
  const char* p = fmt;
  while (*p) {
    if (*p == '\n') {
      static const char br[] = "<br />\n";
      fputs(br, f);
      // sizeof includes the terminating zero, so 8 - 1 = 7 characters are counted.
      count += (int)sizeof br - 1;
      ++p;
      continue;
    }
    if (*p != '%') {
      putc(*p++, f);
      ++count;
      continue;
    }
    // Tested before the parsing below, whose list of conversion letters has no "%".
    if (p[1] == '%') {
      putc('%', f);
      ++count;
      p += 2;
      continue;
    }
    t_conv c;
    // The test for the end of the text comes first because strchr also finds the terminating zero
    // and would let q run past it.
    const char* q = p + 1;
    while (*q && strchr("-+ #0'", *q)) ++q;
    // Star values are fetched here, before the value itself, because va_arg must follow the order
    // of the arguments.
    if (*q == '*') {
      c.stars[c.nstars++] = va_arg(args, int);
      ++q;
    } else {
      while (*q >= '0' && *q <= '9') ++q;
    }
    if (*q == '.') {
      ++q;
      if (*q == '*') {
        c.stars[c.nstars++] = va_arg(args, int);
        ++q;
      } else {
        while (*q >= '0' && *q <= '9') ++q;
      }
    }
    // length modifier: 0 none, 1 hh, 2 h, 3 l, 4 ll, 5 L, 6 j, 7 z, 8 t
    int len = 0;
    // The doubled letters are tried first; otherwise the second "h" or "l" would be taken for the
    // conversion letter.
    if (q[0] == 'h' && q[1] == 'h') len = 1, q += 2;
    else if (q[0] == 'h') len = 2, ++q;
    else if (q[0] == 'l' && q[1] == 'l') len = 4, q += 2;
    else if (q[0] == 'l') len = 3, ++q;
    else if (q[0] == 'L') len = 5, ++q;
    else if (q[0] == 'j') len = 6, ++q;
    else if (q[0] == 'z') len = 7, ++q;
    else if (q[0] == 't') len = 8, ++q;
    const char conv = *q;
    // A format that ends inside a conversion, such as "%5", gives a zero conv, which strchr alone
    // would accept.
    if (!conv || !strchr("diouxXcsfFeEgGaApn", conv)) {
      va_end(args);
      zlk_iceerror(1017, who, (int)(unsigned char)conv);
    }
    c.spec.assign(p, q + 1);
    p = q + 1;
    switch (conv) {
      case 'd':
      case 'i':
        // hh and h fall through to int, as such arguments are promoted when passed; the modifier
        // kept in spec makes fprintf narrow the value again.
        if (len == 3) count += emit(f, c, va_arg(args, long));
        else if (len == 4) count += emit(f, c, va_arg(args, long long));
        else if (len == 6) count += emit(f, c, va_arg(args, intmax_t));
        else if (len == 7) count += emit(f, c, va_arg(args, ssize_t));
        else if (len == 8) count += emit(f, c, va_arg(args, ptrdiff_t));
        else count += emit(f, c, va_arg(args, int));
        break;
      case 'o':
      case 'u':
      case 'x':
      case 'X':
        if (len == 3) count += emit(f, c, va_arg(args, unsigned long));
        else if (len == 4) count += emit(f, c, va_arg(args, unsigned long long));
        else if (len == 6) count += emit(f, c, va_arg(args, uintmax_t));
        else if (len == 7) count += emit(f, c, va_arg(args, size_t));
        else if (len == 8) count += emit(f, c, va_arg(args, ptrdiff_t));
        else count += emit(f, c, va_arg(args, unsigned));
        break;
      case 'c':
        count += emit(f, c, va_arg(args, int));
        break;
      case 's':
        count += emitstring(f, c, va_arg(args, const char*));
        break;
      case 'p':
        count += emit(f, c, va_arg(args, void*));
        break;
      // Taking the argument keeps the conversions after it reading their own values.
      case 'n':
        // never stores through an argument: the pointer is taken and ignored
        (void)va_arg(args, void*);
        break;
      // Only the floating-point letters are left here; a float argument arrives as a double.
      default:
        if (len == 5) count += emit(f, c, va_arg(args, long double));
        else count += emit(f, c, va_arg(args, double));
        break;
    }
  }
  va_end(args);
  return count;
}

int display_mlfile(const double& x, FILE* f) {
  fprintf(f, "<mn> %.*g </mn>", 15, x);
  return 1;
}

// The sign becomes the operator and the magnitude follows it: 1 - 2i writes 1, then "-", then 2.
int display_mlfile(const complexe& z, FILE* f) {
  fprintf(f, "<mrow><mn> %.*g </mn><mo> %c </mo><mrow><mn> %.*g </mn><mi> &ImaginaryI; </mi></mrow>", 15, z.re,
          z.im < 0 ? '-' : '+', 15, z.im < 0 ? -z.im : z.im);
  // The format closes only the inner row; this closes the outer one.
  fputs("</mrow>", f);
  return 1;
}

// Same layout as for complexe, with 16 significant digits instead of 15.
int display_mlfile(const zquad& z, FILE* f) {
  fprintf(f, "<mrow><mn> %.*g </mn><mo> %c </mo><mrow><mn> %.*g </mn><mi> &ImaginaryI; </mi></mrow>", 16, z.re,
          z.im < 0 ? '-' : '+', 16, z.im < 0 ? -z.im : z.im);
  fputs("</mrow>", f);
  return 1;
}
