// The TeX renderer.
#include "output/render.h"

// The exponent 1 is left out. The braces keep longer exponents whole: without them "^12" would
// raise only the 1.
int t_rendertex::Vvar1n(const char* name, int n) {
  int c = render_tex_unsafe(getstdout(), name);
  if (n != 1) c += printf_out("^{%d}", n);
  return c;
}
int t_rendertex::Vvar(const char* name) { return render_tex_unsafe(getstdout(), name); }
int t_rendertex::Vliteralstring(const char* s) {
  return put("\\textrm{\"") + render_tex_unsafe(getstdout(), s) + put("\"}");
}
int t_rendertex::Vvector(const char* name) { return put("\\bf{") + render_tex_unsafe(getstdout(), name) + put("}"); }
int t_rendertex::Vmathvector(const char* name) {
  return put("\\mathbf{") + render_tex_unsafe(getstdout(), name) + put("}");
}
int t_rendertex::Vname(const char* s) { return render_tex_unsafe(getstdout(), s); }
// f is used as a TeX command name, so "sin" gives "\sin\left("; Vfunction_end must follow, as TeX
// requires a \right for each \left.
int t_rendertex::Vfunction_begin(const char* f) { return printf_out("\\%s\\left(", f); }
int t_rendertex::Vsubscript(int i) { return printf_out("_{%d}", i); }
int t_rendertex::Vsupscript(int n) { return printf_out("^{%d}", n); }
int t_rendertex::Vsupscript(const char* s) { return put("^{") + render_tex_unsafe(getstdout(), s) + put("}"); }
// The column count is ignored: spec alone sets the columns, "lcr" giving three.
int t_rendertex::Vmathtabular_begin(int, const char* spec) { return printf_out("\\begin{array}{%s}\n", spec); }
