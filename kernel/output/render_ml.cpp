// The MathML presentation renderer.
#include "output/render.h"

// The same text switches the error presentation on and off, so markers have to come in pairs:
// writebeginE sends one, writeendE the other.
int t_renderml::mathml() { return puterr("\n\a\b\n"); }
int t_renderml::writebeginE() { return mathml() + puterr("<merror><mtext>"); }
int t_renderml::writeendE() { return puterr("</mtext></merror>") + mathml(); }

// An exponent of 1 is left out, while 0 and negative ones are written. Both tests of n must agree,
// or the msup element would be left unbalanced: n = 3 opens it and later adds "<mn>3</mn></msup>".
int t_renderml::Vvar1n(const char* name, int n) {
  int c = 0;
  if (n != 1) c += put("<msup>");
  c += put("<mi>") + render_ml_unsafe(getstdout(), name) + put("</mi>");
  if (n != 1) c += printf_out("<mn>%d</mn></msup>", n);
  return c;
}
int t_renderml::Vvar(const char* name) { return put("<mi>") + render_ml_unsafe(getstdout(), name) + put("</mi>"); }
int t_renderml::Vliteralstring(const char* s) {
  return put("<ms>") + render_ml_unsafe(getstdout(), s) + put("</ms>");
}
int t_renderml::Vvector(const char* name) {
  return put("<strong>") + render_ml_unsafe(getstdout(), name) + put("</strong>");
}
int t_renderml::Vmathvector(const char* name) {
  return put("<mi mathvariant=\"bold\">") + render_ml_unsafe(getstdout(), name) + put("</mi>");
}
int t_renderml::Vname(const char* s) { return render_ml_unsafe(getstdout(), s); }
// Opens a row and a parenthesis that Vfunction_end closes.
int t_renderml::Vfunction_begin(const char* f) { return printf_out("<mrow><mtext>%s</mtext><mo>(</mo>", f); }
// Writes the index alone; the msub element around base and index comes from Vsubscript_begin and
// Vsubscript_end.
int t_renderml::Vsubscript(int i) { return printf_out("<mn>%d</mn>", i); }
// The row groups the three indices into one element, as msub takes exactly two children, a base
// and a subscript.
int t_renderml::Vsubscript(int i, int j, int k) {
  return printf_out("<mrow><mn>%d</mn><mo>,</mo><mn>%d</mn><mo>,</mo><mn>%d</mn></mrow>", i, j, k);
}
int t_renderml::Vsupscript(int n) { return printf_out("<mn>%d</mn>", n); }
int t_renderml::Vsupscript(const char* s) { return put("<mn>") + render_ml_unsafe(getstdout(), s) + put("</mn>"); }
int t_renderml::Vinteger(int v) { return printf_out("<mn>%d</mn>", v); }
int t_renderml::Vinteger_ld(long long v) { return printf_out("<mn>%lld</mn>", v); }
int t_renderml::Vinteger_lu(unsigned long long v) { return printf_out("<mn>%llu</mn>", v); }
// The cast shows the bits as unsigned: with a 32-bit int, -1 prints as 4294967295.
int t_renderml::Vinteger_u(int v) { return printf_out("<mn>%u</mn>", (unsigned)v); }

// Opens the first cell together with the row, just as Vtabular_line_end closes the last cell with
// it. Vtabular_col_end and Vtabular_col_begin are thus needed only between cells.
int t_renderml::Vtabular_line_begin(ealign a) { return put("<mtr>") + Vtabular_col_begin(a); }
int t_renderml::Vtabular_col_begin(ealign a) {
  switch (a) {
    case ealign_left: return put("<mtd columnalign=\"left\">");
    case ealign_right: return put("<mtd columnalign=\"right\">");
    default: return put("<mtd columnalign=\"center\">");
  }
}

int t_renderml::Vrender_unsafe(const char* s) { return render_ml_unsafe(getstdout(), s); }
int t_renderml::Vrender_unsafe(const char* s, int n) { return render_ml_unsafe(getstdout(), s, n); }

// The other two formatting calls end here; ap remains the caller's to end.
int t_renderml::format(const char* fmt, va_list ap) {
  return render_ml_vformat(getstdout(), "t_renderml::format", fmt, ap);
}
int t_renderml::format(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  int n = format(fmt, ap);
  va_end(ap);
  return n;
}
// Repeats the body of format because a variadic call cannot forward its arguments to another one.
int t_renderml::Vformat(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  int n = format(fmt, ap);
  va_end(ap);
  return n;
}
