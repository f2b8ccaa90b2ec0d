// Number printers: the context access they share and their instances on the
// double and complex double types.
#include "numbers/text/affnum.h"
#include <cctype>
#include <cmath>
#include <cstring>
#include "numbers/text/dblcoef_text.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"

// A null context means the local one. The two accessors below go through here, so printers can
// pass their cctx on unchecked.
static t_cctx* ctxof(t_cctx* cctx) { return cctx ? cctx : t_cctx::getLocalCctx(); }

t_render* affnum_getrender(t_cctx* cctx, FILE* f) { return zlk_cctx_getrender(ctxof(cctx), f); }
int affnum_getaffc(t_cctx* cctx) { return ctxof(cctx)->getAffc(); }
// Declared [[noreturn]], so zlk_iceerror must not come back: the complex printers have no return
// after this call.
void affnum_badrender(const char* printer, int kind) { zlk_iceerror(1017, printer, kind); }

// Returns the characters really written, which printers add to their count: "- 2.5" counts 5
// unchanged and 4 without its blank.
int affnum_detail::writebuf(FILE* f, const char* buf, int layout) {
  if (layout == afflayout_formatted || layout == afflayout_columns || layout == afflayout_signed) {
    fputs(buf, f);
    return (int)strlen(buf);
  }
  int n = 0;
  // The cast matters: isspace is undefined for a negative char other than EOF.
  for (const char* p = buf; *p; ++p)
    if (!isspace((unsigned char)*p)) {
      putc(*p, f);
      ++n;
    }
  return n;
}

int t_affnum_ops<double>::std(int affc, FILE* f, double x) { return sortie_fact_std(affc, f, x); }
// fabs also clears the sign of -0.0, which ge0 accepts as non-negative, so no stray minus follows
// the separator.
int t_affnum_ops<double>::std_abs(int affc, FILE* f, double x) { return sortie_fact_std(affc, f, fabs(x)); }
int t_affnum_ops<double>::stdbuf(int affc, char* buf, size_t size, double x) {
  return sortie_fact_std(affc, buf, size, x);
}
// The result may exceed size - 1; sortie_fact_reel_buffer clamps it before padding.
int t_affnum_ops<double>::stdbuf_abs(int affc, char* buf, size_t size, double x) {
  return sortie_fact_std(affc, buf, size, fabs(x));
}
// Returns 0 because markup is not counted; the printers ignore this result.
int t_affnum_ops<double>::tex(int affc, FILE* f, double x) {
  sortie_fact_tex(affc, f, x);
  return 0;
}
int t_affnum_ops<double>::tex_abs(int affc, FILE* f, double x) { return tex(affc, f, fabs(x)); }
int t_affnum_ops<double>::ml(int affc, FILE* f, double x) { return sortie_fact_ml(affc, f, x); }
int t_affnum_ops<double>::ml_abs(int affc, FILE* f, double x) { return sortie_fact_ml(affc, f, fabs(x)); }

// The header undefines its own copy, so the list is defined again for these instantiations, which
// must match its extern template lines.
#define ZLK_AFFNUM_PARAMS bool, bool, bool, int, bool&
template int sortie_fact_reel_file<double>(t_cctx*, FILE*, const double&, ZLK_AFFNUM_PARAMS);
template int sortie_fact_reel_buffer<double>(t_cctx*, FILE*, const double&, ZLK_AFFNUM_PARAMS);
template int sortie_fact_reel_buffer_coef<double>(t_cctx*, FILE*, const coef*, ZLK_AFFNUM_PARAMS);
template int sortie_fact_cplx_file<complexe, double>(t_cctx*, FILE*, const complexe&, ZLK_AFFNUM_PARAMS);
template int sortie_fact_cplx_buffer<complexe, double>(t_cctx*, FILE*, const complexe&, ZLK_AFFNUM_PARAMS);
template int sortie_fact_cplx_buffer_coef<complexe, double>(t_cctx*, FILE*, const coef*, ZLK_AFFNUM_PARAMS);
