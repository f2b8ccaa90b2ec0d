// A displayed setting word prints its current value.
#include "language/interp/setting_display.h"
#include "language/interp/setting_tags.h"
#include "numbers/modes/modes.h"
#include "runtime/objects/objects.h"
#include "runtime/records/records.h"
#include "runtime/hooks/hooks.h"
#include "runtime/system/system.h"

namespace {
// Null until tree_display_setting_setgraph stores a printer; of the settings displayed below, only
// setting_graph goes through it.
t_setting_display_fn s_graph_display = nullptr;
ZLK_HOOKSLOT("tree_display_setting_setgraph", s_graph_display);
}  // namespace

void tree_display_setting_setgraph(t_setting_display_fn fn) { s_graph_display = fn; }

// Each row of the included table expands to a case that returns at once, and the cases written by
// hand cover other settings. A setting present in both would be a duplicate case label and would
// not compile.
void tree_display_setting(t_cctx* cctx, t_setting setting) {
  FILE* f = g_stdout;
  switch (setting) {
    // The settings the table of words shows by their form; the others below.
#define ZLK_SETTING_DISPLAY(setting, form, word, get) \
  case setting: return zlk_varglobale##form##_display(cctx, f, word, get);
#include "words_rows.inc"
    case setting_affvar: return aff_liste(cctx, cctx->getAffVar(), true);
    case setting_endian: return endian_display(cctx);
    // The string is the name given to ZLK_HOOKSLOT above; keep the two the same.
    case setting_graph: return zlk_hooked(s_graph_display, "tree_display_setting_setgraph")(cctx);
    case setting_integnum: return integnumvar_display(cctx);
    case setting_language: return language_display(cctx);
    case setting_mode: return mode_display(cctx);
    case setting_modenum: return modenum_display(cctx);
    case setting_readoptions: return zlk_readoptions_display(cctx);
    case setting_readoptions_history: return zlk_readoptions_history_display(cctx);
    // A value without a case, such as setting_count, prints nothing and raises no error.
    default: return;
  }
}
