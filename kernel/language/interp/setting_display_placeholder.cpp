// Stand-ins for the settings printers and the number printers until the settings
// layer and the printing layer land: the plain-text forms only.
#include <cinttypes>
#include <cstdlib>
#include "coef/coefvtable.h"
#include "language/interp/setting_display.h"
#include "runtime/cctx.h"
#include "runtime/mode.h"
#include "runtime/zlk_error.h"
#include "runtime/zlk_language.h"
#include "runtime/zlk_state.h"
#include "runtime/zlk_placeholder.h"

ZLK_PLACEHOLDER int niveau = 0;

ZLK_PLACEHOLDER void zlk_varglobaleint_display(t_cctx*, FILE* f, const char* word, int32_t value) {
  fprintf(f, "\t%s = %d\n", word, value);
}
ZLK_PLACEHOLDER void zlk_varglobaledbl_display(t_cctx*, FILE* f, const char* word, double value) {
  fprintf(f, "\t%s = %.15g\n", word, value);
}
ZLK_PLACEHOLDER void zlk_varglobalebool_display(t_cctx*, FILE* f, const char* word, bool value) {
  fprintf(f, "\t%s %s\n", word, value ? "on" : "off");
}
ZLK_PLACEHOLDER void zlk_varglobalestring_display(t_cctx*, FILE* f, const char* word, const char* value) {
  fprintf(f, "\t%s = \"%s\"\n", word, value ? value : "");
}
ZLK_PLACEHOLDER void zlk_varglobalesizet_display(t_cctx*, FILE* f, const char* word, unsigned long long value) {
  fprintf(f, "\t%s = %llu\n", word, value);
}
ZLK_PLACEHOLDER void endian_display(t_cctx* cctx) {
  const int e = cctx->getEndian();
  if (e != 1 && e != 2) zlk_iceerror(1009, "endian_display", e);
  fprintf(g_stdout, "\t\t_endian    =    %s\n", e == 1 ? "little" : "big");
}
ZLK_PLACEHOLDER void integnumvar_display(t_cctx* cctx) {
  static const char* const names[] = {"DOPRI8", "ODEX1", "ADAMS"};
  const int k = cctx->getIntegNum();
  fprintf(g_stdout, "\t\t_integnum  =    %s\n", k >= 0 && k < 3 ? names[k] : "");
}
ZLK_PLACEHOLDER void language_display(t_cctx*) {
  fprintf(g_stdout, "\t\t_language  =    %s\n", g_szLanguage ? g_szLanguage : "");
}
ZLK_PLACEHOLDER void mode_display(t_cctx* cctx) {
  const t_mode* m = cctx->isValidMode(cctx->getMode()) ? cctx->getpMode() : nullptr;
  fprintf(g_stdout, "\t\t_mode      =    %s\n", m ? m->getName() : "");
}
ZLK_PLACEHOLDER void zlk_readoptions_display(t_cctx* cctx) {
  static const char* const names[] = {"skipbrokenlines", "skipemptylines"};
  const int32_t bits = cctx->getReadOptions();
  fputs("\t\t_read      =    ( ", g_stdout);
  for (int k = 0; k < 2; ++k) {
    if (!(bits & (1 << k))) continue;
    fprintf(g_stdout, "\"%s\"", names[k]);
    if (bits >> (k + 1) & 1) fputs(", ", g_stdout);
  }
  fputs(" )\n", g_stdout);
}
ZLK_PLACEHOLDER void zlk_readoptions_history_display(t_cctx* cctx) {
  const char* name = cctx->getReadOptionsHistory();
  fprintf(g_stdout, "\t\t_read_history = \"%s\"\n", name ? name : "");
}
ZLK_PLACEHOLDER void zlk_plot_display(const t_cctx*) {}

