// The renderers of the output languages other than plain text (the interface
// and the plain-text renderer are the runtime's), the start-up factory and the
// number writers of the markup languages.
#pragma once
#include <cstdarg>
#include <cstdio>
#include "runtime/renderers/renderers.h"

// Plain text for the graphical front end: error messages are framed in MathML
// between two marker lines that switch its error presentation on and off.
class t_renderstdml : public t_renderstd {
 public:
  int writebeginE() override;
  int writeendE() override;
  int writebegintext() override { return put("<mtext>"); }
  int writenewline() override { return put("<mspace linebreak=\"newline\"/>"); }
  int writeendtext() override { return puterr("</mtext>"); }
  // The marker "\n\a\b\n" on the error stream.
  int mathml();
};

// TeX.
class t_rendertex : public t_render {
 public:
  t_rendertex() : t_render(2) {}
  int writebeginE() override { return puterr("error "); }
  int writenewline() override { return put("\n\n"); }
  int Vsigne_plus() override { return put("+"); }
  int Vsigne_mul() override { return 0; }
  int Vespacesigne_extprod() override { return put(" \\wedge "); }
  int Vespacesigne_matprod() override { return 0; }
  int Vespacesigne_scalarprod() override { return put("\\bullet"); }
  int Vmathparenthese_begin() override { return put("\\left("); }
  int Vmathparenthese_end() override { return put("\\right)"); }
  int Vcrochet_begin() override { return put("\\left["); }
  int Vcrochet_end() override { return put("\\right]"); }
  int Vaccolade_begin() override { return put("\\{"); }
  int Vaccolade_end() override { return put("\\}"); }
  int Vmathaccolade_begin() override { return put("\\left\\{"); }
  int Vmathaccolade_end() override { return put("\\right\\}"); }
  int Vfrac_begin() override { return put("\\frac{"); }
  int Vfrac_sep() override { return put("}{"); }
  int Vfrac_end() override { return put("}"); }
  int Vvar1n(const char* name, int n) override;
  int Vvar(const char* name) override;
  int Vliteralstring(const char* s) override;
  int Vvector(const char* name) override;
  int Vmathvector(const char* name) override;
  int Vname(const char* s) override;
  int Vfunction_begin(const char* f) override;
  int Vfunction_end() override { return put("\\right)"); }
  int Vsubscript(int i) override;
  int Vsupscript(int n) override;
  int Vsupscript(const char* s) override;
  int Vmath_begin() override { return put("$$"); }
  int Vmath_end() override { return put("$$"); }
  int Vmathtabular_begin(int ncol, const char* spec) override;
  int Vmathtabular_end() override { return put("\\end{array}\n"); }
  int Vtabular_col_begin(ealign a) override { return put("&"); }
  int Vtabular_line_end() override { return put("\\\\\n"); }
  int Vline_break() override { return put("\n\n"); }

 protected:
  explicit t_rendertex(int kind) : t_render(kind) {}
};

// HTML: text escaped for markup, mathematics as TeX between "$$". The
// mathematics is the TeX renderer's; text, brackets and frames are markup's.
class t_renderhtml : public t_rendertex {
 public:
  t_renderhtml() : t_rendertex(4) {}
  int writebeginE() override { return puterr("<merror><mtext>"); }
  int writeendE() override { return puterr("</mtext></merror>"); }
  int writenewline() override { return put("<br />"); }
  int Vconsoletext_begin() override { return put("<pre>"); }
  int Vconsoletext_end() override { return put("</pre>"); }
  // Brackets in text stay plain characters.
  int Vcrochet_begin() override { return t_render::Vcrochet_begin(); }
  int Vcrochet_end() override { return t_render::Vcrochet_end(); }
  int Vaccolade_begin() override { return t_render::Vaccolade_begin(); }
  int Vaccolade_end() override { return t_render::Vaccolade_end(); }
  // A name in mathematics is TeX; elsewhere it is escaped for markup.
  int Vmathvar(const char* name) override { return t_rendertex::Vvar(name); }
  int Vvar(const char* name) override;
  int Vliteralstring(const char* s) override;
  int Vvector(const char* name) override;
  int Vname(const char* s) override;
  using t_rendertex::Vsupscript;
  int Vsupscript(const char* s) override;
  int Vline_break() override { return put("<br />\n"); }
  int Vformat(const char* fmt, ...) override;
  int Vrender_unsafe(const char* s) override;
  int Vrender_unsafe(const char* s, int n) override;

  int format(const char* fmt, ...);
  int format(const char* fmt, va_list ap);
};

// MathML presentation markup.
class t_renderml : public t_render {
 public:
  explicit t_renderml(int kind) : t_render(kind) {}
  int writebeginE() override;
  int writeendE() override;
  int writebegintext() override { return put("<mtext>"); }
  int writenewline() override { return put("<mspace linebreak=\"newline\"/>"); }
  int writeendtext() override { return put("</mtext>"); }
  int Vconsoletext_begin() override { return put("<pre>"); }
  int Vconsoletext_end() override { return put("</pre>"); }
  int Vsigne_plus() override { return put("<mo>+</mo>"); }
  int Vsigne_mul() override { return 0; }
  int Vsigne_virgule() override { return put("<mo>,</mo>"); }
  int Vespacesigne_plus() override { return put("<mo>+</mo>"); }
  int Vespacesigne_moins() override { return put("<mo>-</mo>"); }
  int Vespacesigne_eq() override { return put("<mo>=</mo>"); }
  int Vespacesigne_extprod() override { return put("<mo>&wedge;</mo>"); }
  int Vespacesigne_matprod() override { return 0; }
  int Vespacesigne_scalarprod() override { return put("<mo>&bullet;</mo>"); }
  int Vsigne_3dots() override { return put("<mtext> ... </mtext>"); }
  int Vparenthese_begin() override { return put("<mrow><mo>(</mo>"); }
  int Vparenthese_end() override { return put("<mo>)</mo></mrow>"); }
  int Vmathparenthese_begin() override { return put("<mrow><mo>(</mo>"); }
  int Vmathparenthese_end() override { return put("<mo>)</mo></mrow>"); }
  int Vparenthesemultiline_begin() override { return put("<mo>(</mo>"); }
  int Vparenthesemultiline_end() override { return put("<mo>)</mo>"); }
  int Vcrochet_begin() override { return put("<mrow><mo>[</mo>"); }
  int Vcrochet_end() override { return put("<mo>]</mo></mrow>"); }
  int Vmathaccolade_begin() override { return put("<mrow><mo>{</mo>"); }
  int Vmathaccolade_end() override { return put("<mo>}</mo></mrow>"); }
  int Vfrac_begin() override { return put("<mfrac><mrow>"); }
  int Vfrac_sep() override { return put("</mrow><mrow>"); }
  int Vfrac_end() override { return put("</mrow></mfrac>"); }
  int Vvar1n(const char* name, int n) override;
  int Vvar(const char* name) override;
  int Vliteralstring(const char* s) override;
  int Vvector(const char* name) override;
  int Vmathvector(const char* name) override;
  int Vname(const char* s) override;
  int Vfunction_begin(const char* f) override;
  int Vfunction_end() override { return put("<mo>)</mo></mrow>"); }
  int Vsubscript_begin() override { return put("<msub>"); }
  int Vsubscript_end() override { return put("</msub>"); }
  int Vsubscript(int i) override;
  int Vsubscript(int i, int j, int k) override;
  int Vsupscript_begin() override { return put("<msup>"); }
  int Vsupscript_end() override { return put("</msup>"); }
  int Vsupscript(int n) override;
  int Vsupscript(const char* s) override;
  int Vinteger(int v) override;
  int Vinteger_ld(long long v) override;
  int Vinteger_lu(unsigned long long v) override;
  int Vinteger_u(int v) override;
  int Vmath_begin() override { return put("<math>\n"); }
  int Vmath_end() override { return put("</math>\n"); }
  int Vmathtabular_begin(int ncol, const char* spec) override { return put("<mtable>"); }
  int Vmathtabular_end() override { return put("</mtable>"); }
  int Vtabular_line_begin(ealign a) override;
  int Vtabular_col_begin(ealign a) override;
  int Vtabular_col_end() override { return put("</mtd>"); }
  int Vtabular_line_end() override { return put("</mtd></mtr>\n"); }
  int Vline_break() override { return put("<br />\n"); }
  int Vformat(const char* fmt, ...) override;
  int Vrender_unsafe(const char* s) override;
  int Vrender_unsafe(const char* s, int n) override;

  int format(const char* fmt, ...);
  int format(const char* fmt, va_list ap);
  // The marker "\n\a\b\n" on the error stream.
  int mathml();
};

// A new renderer for a start-up setting: 1 console text framed for the front
// end, 2 TeX, 3 MathML, 4 HTML, anything else plain text.
t_render* zlk_render_new(int kind);

// The markup-formatted write shared by the MathML and HTML renderers; `who`
// names the caller in the internal error of a malformed conversion.
int render_ml_vformat(FILE* f, const char* who, const char* fmt, va_list ap);

struct complexe;
struct zquad;
int display_mlfile(const double& x, FILE* f);
int display_mlfile(const complexe& z, FILE* f);
int display_mlfile(const zquad& z, FILE* f);
