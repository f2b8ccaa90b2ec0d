// The plain-text behaviour of every renderer operation, and the escapes and
// small markup writers of text written into markup.
#include "runtime/renderers/render.h"
#include <cstdint>
#include <cstring>

// Needs a stream given by setstream, since m_out starts null. The result counts bytes, so an
// accented letter in UTF-8 adds more than one.
int t_render::put(const char* s) {
  int n = 0;
  for (; s[n]; ++n) putc(s[n], m_out);
  return n;
}

int t_render::puterr(const char* s) {
  int n = 0;
  for (; s[n]; ++n) putc(s[n], m_err);
  return n;
}

int t_render::printf_out(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  int n = vfprintf(m_out, fmt, ap);
  va_end(ap);
  // vfprintf returns a negative value on an output error; turning it into 0 keeps callers' running
  // sums of widths from shrinking.
  return n < 0 ? 0 : n;
}

int t_render::Vvar1n(const char* name, int n) {
  int c = put(name);
  // Only the exponent 1 is left out: ("x", 1) writes x and returns 1, ("x", 3) writes x**3 and
  // returns 4, ("x", 0) writes x**0.
  if (n != 1) c += printf_out("**%d", n);
  return c;
}

int t_render::Vliteralstring(const char* s) { return put("\"") + put(s) + put("\""); }
int t_render::Vfunction_begin(const char* f) { return printf_out("%s(", f); }
int t_render::Vsubscript(int i) { return printf_out("_%d", i); }
int t_render::Vsubscript(int i, int j, int k) { return printf_out("_{%d,%d,%d}", i, j, k); }
int t_render::Vsupscript(int n) { return printf_out("**%d", n); }
int t_render::Vsupscript(const char* s) { return printf_out("**%s", s); }
int t_render::Vinteger(int v) { return printf_out("%d", v); }
int t_render::Vinteger_ld(long long v) { return printf_out("%lld", v); }
int t_render::Vinteger_lu(unsigned long long v) { return printf_out("%llu", v); }
int t_render::Vinteger_u(int v) { return printf_out("%u", (unsigned)v); }

// Repeats the body of printf_out because a variadic function cannot hand its "..." on to another
// one.
int t_render::Vformat(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  int n = vfprintf(m_out, fmt, ap);
  va_end(ap);
  return n < 0 ? 0 : n;
}

// The precision stops the output at n bytes or at the terminator, whichever comes first. A
// negative n counts as no precision and writes the whole string, unlike render_ml_unsafe, which
// then writes nothing.
int t_render::Vrender_unsafe(const char* s, int n) { return printf_out("%.*s", n, s); }


namespace {

int fput(FILE* f, const char* s) {
  int n = (int)strlen(s);
  fwrite(s, 1, n, f);
  return n;
}

// TeX specials spelt so that they read the same in text and in mathematics.
const char* texescape(char c) {
  switch (c) {
    case '_': return "\\_";
    case '#': return "\\#";
    case '$': return "\\$";
    case '%': return "\\%";
    case '&': return "\\&";
    case '{': return "\\{";
    case '}': return "\\}";
    case '\\': return "\\ensuremath{\\backslash}";
    case '^': return "\\ensuremath{\\hat{}}";
    case '~': return "\\ensuremath{\\sim}";
    // Null tells escaped() to write the character unchanged.
    default: return nullptr;
  }
}

const char* mlescape(char c) {
  switch (c) {
    case '<': return "&#60;";
    case '>': return "&#62;";
    case '&': return "&amp;";
    case '\n': return "<br />";
    default: return nullptr;
  }
}

// Returns the bytes written, markup included, not the bytes read: "a<b" through mlescape gives
// a&#60;b and 7. Testing i < n before s[i] lets a caller pass a slice that has no terminator.
int escaped(FILE* f, const char* s, size_t n, const char* (*esc)(char)) {
  int c = 0;
  for (size_t i = 0; i < n && s[i]; ++i) {
    if (const char* e = esc(s[i])) {
      c += fput(f, e);
    } else {
      putc(s[i], f);
      ++c;
    }
  }
  return c;
}

}  // namespace

// SIZE_MAX leaves the terminator as the only stop.
int render_tex_unsafe(FILE* f, const char* s) { return escaped(f, s, SIZE_MAX, texescape); }
int render_ml_unsafe(FILE* f, const char* s) { return escaped(f, s, SIZE_MAX, mlescape); }
// The sign is tested before the cast, because -1 as a size_t would be SIZE_MAX and lift the limit.
int render_ml_unsafe(FILE* f, const char* s, int n) { return n <= 0 ? 0 : escaped(f, s, (size_t)n, mlescape); }

int render_tex_tabular_begin(FILE* f, int ncol) {
  int c = fput(f, "\\begin{tabular}{");
  // One left-aligned column each: ncol 3 gives {lll}.
  for (int i = 0; i < ncol; ++i) c += fput(f, "l");
  return c + fput(f, "}\n");
}
int render_tex_tabular_end(FILE* f) { return fput(f, "\\end{tabular}\n\n"); }
int render_ml_tabular_begin(FILE* f, int) { return fput(f, "<table style=\"border: 0px\">\n"); }
int render_ml_tabular_end(FILE* f) { return fput(f, "</table>\n\n"); }
int render_ml_para_begin(FILE* f) { return fput(f, "<p>\n"); }
int render_ml_para_end(FILE* f) { return fput(f, "</p>\n\n"); }
