// The plain-text renderer (the base behaviour of every operation), the console
// renderer of the front end, and the start-up factory.
#include "output/render.h"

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
  return n < 0 ? 0 : n;
}

int t_render::Vvar1n(const char* name, int n) {
  int c = put(name);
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

int t_render::Vformat(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  int n = vfprintf(m_out, fmt, ap);
  va_end(ap);
  return n < 0 ? 0 : n;
}

int t_render::Vrender_unsafe(const char* s, int n) { return printf_out("%.*s", n, s); }

int t_renderstdml::mathml() { return puterr("\n\a\b\n"); }
int t_renderstdml::writebeginE() { return mathml() + puterr("<merror><mtext>"); }
int t_renderstdml::writeendE() { return puterr("</mtext></merror>") + mathml(); }

t_render* zlk_render_new(int kind) {
  switch (kind) {
    case 1: return new t_renderstdml;
    case 2: return new t_rendertex;
    case 3: return new t_renderml(1);
    case 4: return new t_renderhtml;
    default: return new t_renderstd;
  }
}
