// Stand-ins for the settings printers and the number printers until the settings
// layer and the printing layer land: plain "\t<word> = <value>" lines.
#include <cinttypes>
#include <cstdlib>
#include "coef/coefvtable.h"
#include "language/setting_display.h"
#include "runtime/zlk_placeholder.h"

ZLK_PLACEHOLDER int niveau = 0;

ZLK_PLACEHOLDER void zlk_varglobaleint_display(t_cctx*, FILE* f, const char* word, int32_t value) {
  fprintf(f, "\t%s = %d\n", word, value);
}
// The %g format keeps six significant digits, so 0.123456789 prints as 0.123457.
ZLK_PLACEHOLDER void zlk_varglobaledbl_display(t_cctx*, FILE* f, const char* word, double value) {
  fprintf(f, "\t%s = %g\n", word, value);
}
ZLK_PLACEHOLDER void zlk_varglobalebool_display(t_cctx*, FILE* f, const char* word, bool value) {
  fprintf(f, "\t%s = %s\n", word, value ? "on" : "off");
}
ZLK_PLACEHOLDER void zlk_varglobalestring_display(t_cctx*, FILE* f, const char* word, const char* value) {
  fprintf(f, "\t%s = %s\n", word, value ? value : "");
}
ZLK_PLACEHOLDER void zlk_varglobalesizet_display(t_cctx*, FILE* f, const char* word, unsigned long long value) {
  fprintf(f, "\t%s = %llu\n", word, value);
}
ZLK_PLACEHOLDER void endian_display(t_cctx*) {}
ZLK_PLACEHOLDER void integnumvar_display(t_cctx*) {}
ZLK_PLACEHOLDER void language_display(t_cctx*) {}
ZLK_PLACEHOLDER void mode_display(t_cctx*) {}
ZLK_PLACEHOLDER void modenum_display(t_cctx*) {}
ZLK_PLACEHOLDER void zlk_readoptions_display(t_cctx*) {}
ZLK_PLACEHOLDER void zlk_readoptions_history_display(t_cctx*) {}
ZLK_PLACEHOLDER void zlk_plot_display(const t_cctx*) {}
ZLK_PLACEHOLDER void aff_liste(const t_cctx*, const liste*, bool) {}
// Returning false without writing the output means that the caller's variable keeps its earlier
// value.
ZLK_PLACEHOLDER bool naf_getint(t_cctx*, absrun_enum, int32_t&) { return false; }
ZLK_PLACEHOLDER bool naf_getdbl(t_cctx*, absrun_enum, double&) { return false; }

// The precision is at least 1, since fprintf would take a negative one as absent and print six
// digits. For 3.14159, format 3 prints 3.14 and format 0 prints 3. Only the real part is written,
// and the result is fprintf's character count.
ZLK_PLACEHOLDER int affval(int format, FILE* f, int, double re, double) {
  return fprintf(f, "%.*g", format > 0 ? format : 1, re);
}
ZLK_PLACEHOLDER void aff_coef(t_cctx*, FILE* f, const coef& c) {
  if (zlk_iszero(c)) {
    fputs("0", f);
    return;
  }
  // The cast keeps a flag stored in a signed char from becoming a negative index. The text
  // returned by the table entry is owned here and freed after printing; a null text prints
  // nothing.
  if (char* s = g_zlk_coef_vtable[(unsigned char)c.flag].coef2str(&c)) {
    fputs(s, f);
    free(s);
  }
}
