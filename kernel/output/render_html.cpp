// The HTML renderer: text escaped for markup, mathematics as TeX (inherited).
#include "output/render.h"

int t_renderhtml::Vvar(const char* name) { return render_ml_unsafe(getstdout(), name); }
// The quotes are already entities, so they go through put; only s needs escaping.
int t_renderhtml::Vliteralstring(const char* s) {
  return put("&quot;") + render_ml_unsafe(getstdout(), s) + put("&quot;");
}
int t_renderhtml::Vvector(const char* name) {
  return put("<strong>") + render_ml_unsafe(getstdout(), name) + put("</strong>");
}
int t_renderhtml::Vname(const char* s) { return render_ml_unsafe(getstdout(), s); }
// The braces are TeX, like the rest of the mathematics, but the text is escaped for the markup
// around it.
int t_renderhtml::Vsupscript(const char* s) { return put("^{") + render_ml_unsafe(getstdout(), s) + put("}"); }
int t_renderhtml::Vrender_unsafe(const char* s) { return render_ml_unsafe(getstdout(), s); }
int t_renderhtml::Vrender_unsafe(const char* s, int n) { return render_ml_unsafe(getstdout(), s, n); }

int t_renderhtml::format(const char* fmt, va_list ap) {
  return render_ml_vformat(getstdout(), "t_renderml::format", fmt, ap);
}
// The va_list overload is the better match for ap, so this does not call itself.
int t_renderhtml::format(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  int n = format(fmt, ap);
  va_end(ap);
  return n;
}
// Starts its own list because "..." arguments can only be passed on as a va_list.
int t_renderhtml::Vformat(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  int n = format(fmt, ap);
  va_end(ap);
  return n;
}
