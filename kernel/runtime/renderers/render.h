// The renderer interface the context holds: how each output language spells
// the typographic elements of a display (signs, brackets, fractions, variables,
// scripts, numbers, tables). Printers never write markup themselves; they call
// these operations on the context's renderer. Every operation returns the
// number of characters it wrote. The base class writes plain text; the other
// languages' renderers live with the printers.
//
// The virtual operations keep a fixed order in every class: front ends and
// extension libraries built against this layout call them by slot.
#pragma once
#include <cstdarg>
#include <cstdint>
#include <cstdio>

class t_render {
 public:
  // Column alignment of a table cell.
  enum ealign : int32_t { ealign_left = 0, ealign_right = 1, ealign_center = 2 };

  explicit t_render(int kind = 0) : m_kind(kind) {}
  virtual ~t_render() {}

  // 0 plain text (also console text for the front end), 1 MathML, 2 TeX, 4 HTML.
  int getkind() const { return m_kind; }
  void setstream(FILE* out, FILE* err) {
    m_out = out;
    m_err = err;
  }
  FILE* getstdout() const { return m_out; }
  FILE* getstderr() const { return m_err; }

  // Error frame and text blocks (error frame on the error stream).
  virtual int writebeginE() { return 0; }
  virtual int writeendE() { return 0; }
  virtual int writebegintext() { return 0; }
  virtual int writenewline() { return put("\n"); }
  virtual int writeendtext() { return 0; }
  virtual int Vconsoletext_begin() { return 0; }
  virtual int Vconsoletext_end() { return 0; }

  // Signs.
  virtual int Vsigne_plus() { return put("+"); }
  virtual int Vsigne_mul() { return put("*"); }
  virtual int Vsigne_virgule() { return put(","); }
  virtual int Vespacesigne_virgule() { return put(", "); }
  virtual int Vespacesigne_plus() { return put(" + "); }
  virtual int Vespacesigne_moins() { return put(" - "); }
  virtual int Vespacesigne_phantom() { return put("   "); }
  virtual int Vespacesigne_eq() { return put(" = "); }
  virtual int Vespacesigne_extprod() { return put(" & "); }
  virtual int Vespacesigne_matprod() { return put(" &* "); }
  virtual int Vespacesigne_scalarprod() { return put(" . "); }
  virtual int Vsigne_3dots() { return put(" ... "); }

  // Brackets and fractions.
  virtual int Vparenthese_begin() { return put("("); }
  virtual int Vparenthese_end() { return put(")"); }
  virtual int Vmathparenthese_begin() { return put("("); }
  virtual int Vmathparenthese_end() { return put(")"); }
  virtual int Vparenthesemultiline_begin() { return put("("); }
  virtual int Vparenthesemultiline_end() { return put(")"); }
  virtual int Vcrochet_begin() { return put("["); }
  virtual int Vcrochet_end() { return put("]"); }
  virtual int Vaccolade_begin() { return put("{"); }
  virtual int Vaccolade_end() { return put("}"); }
  virtual int Vmathaccolade_begin() { return put("{"); }
  virtual int Vmathaccolade_end() { return put("}"); }
  virtual int Vfrac_begin() { return 0; }
  virtual int Vfrac_sep() { return put("/"); }
  virtual int Vfrac_end() { return 0; }

  // Names.
  virtual int Vvar1n(const char* name, int n);
  virtual int Vmathvar(const char* name) { return Vvar(name); }
  virtual int Vvar(const char* name) { return put(name); }
  virtual int Vliteralstring(const char* s);
  virtual int Vvector(const char* name) { return put(name); }
  virtual int Vmathvector(const char* name) { return Vvector(name); }
  virtual int Vname(const char* s) { return put(s); }
  virtual int Vfunction_begin(const char* f);
  virtual int Vfunction_end() { return put(")"); }

  // Sub- and superscripts.
  virtual int Vsubscript_begin() { return 0; }
  virtual int Vsubscript_end() { return 0; }
  virtual int Vsubscript(int i);
  virtual int Vsubscript(int i, int j, int k);
  virtual int Vsupscript_begin() { return 0; }
  virtual int Vsupscript_end() { return 0; }
  virtual int Vsupscript(int n);
  virtual int Vsupscript(const char* s);

  // Integers.
  virtual int Vinteger(int v);
  virtual int Vinteger_ld(long long v);
  virtual int Vinteger_lu(unsigned long long v);
  virtual int Vinteger_u(int v);

  // Mathematics and tables.
  virtual int Vmath_begin() { return 0; }
  virtual int Vmath_end() { return 0; }
  virtual int Vmathtabular_begin(int ncol, const char* spec) { return 0; }
  virtual int Vmathtabular_end() { return 0; }
  virtual int Vtabular_line_begin(ealign a) { return 0; }
  virtual int Vtabular_col_begin(ealign a) { return 0; }
  virtual int Vtabular_col_end() { return 0; }
  virtual int Vtabular_line_end() { return put("\n"); }
  virtual int Vline_break() { return put("\n"); }

  // Formatted and raw text.
  virtual int Vformat(const char* fmt, ...);
  virtual int Vrender_unsafe(const char* s) { return put(s); }
  virtual int Vrender_unsafe(const char* s, int n);

 protected:
  // Writes s on the output stream; returns its length.
  int put(const char* s);
  // Writes s on the error stream; returns its length.
  int puterr(const char* s);
  int printf_out(const char* fmt, ...) __attribute__((format(printf, 2, 3)));

 private:
  int32_t m_kind;
  FILE* m_out = nullptr;
  FILE* m_err = nullptr;
};

// Plain text.
class t_renderstd : public t_render {
 public:
  t_renderstd() : t_render(0) {}
  int Vsigne_plus() override { return put("+"); }
  int Vmathparenthese_begin() override { return put("("); }
  int Vmathparenthese_end() override { return put(")"); }
};

// Escapes of text written into markup, and the small markup writers used
// outside the renderers. tex(s): the TeX specials made literal. ml(s): "<", ">"
// and "&" as character references, a newline as a line break element. The n
// forms stop after n characters or at the end of the text.
int render_tex_unsafe(FILE* f, const char* s);
int render_ml_unsafe(FILE* f, const char* s);
int render_ml_unsafe(FILE* f, const char* s, int n);
int render_tex_tabular_begin(FILE* f, int ncol);
int render_tex_tabular_end(FILE* f);
int render_ml_tabular_begin(FILE* f, int ncol);
int render_ml_tabular_end(FILE* f);
int render_ml_para_begin(FILE* f);
int render_ml_para_end(FILE* f);

