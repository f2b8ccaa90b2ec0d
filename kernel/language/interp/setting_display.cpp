// A displayed setting word prints its current value.
#include "language/interp/setting_display.h"
#include "numbers/modenum.h"
#include "runtime/cctx.h"
#include "runtime/stnaf.h"
#include "runtime/zlk_hook.h"
#include "runtime/zlk_state.h"

namespace {
t_setting_display_fn s_graph_display = nullptr;
ZLK_HOOKSLOT("tree_display_setting_setgraph", s_graph_display);
}  // namespace

void tree_display_setting_setgraph(t_setting_display_fn fn) { s_graph_display = fn; }

void tree_display_setting(t_cctx* cctx, absrun_enum tag) {
  FILE* f = g_stdout;
  switch (tag) {
    case kr_affc: return zlk_varglobaleint_display(cctx, f, "_affc", cctx->getAffc());
    case kr_affdist: return zlk_varglobaleint_display(cctx, f, "_affdist", cctx->getAffdist());
    case kr_affhomog: return zlk_varglobaleint_display(cctx, f, "_affhomog", cctx->getAffHomog());
    case kr_affvar: return aff_liste(cctx, cctx->getAffVar(), true);
    case kr_assignvar: return zlk_varglobaleint_display(cctx, f, "_assignvar", cctx->getAssignVar());
    case kr_cleaneps: return zlk_varglobaledbl_display(cctx, f, "_cleaneps", cctx->getCleaneps());
    case kr_cleanflag: return zlk_varglobaleint_display(cctx, f, "_cleanflag", cctx->getCleanflag());
    case kr_cleanrateps: return zlk_varglobaledbl_display(cctx, f, "_cleanrateps", cctx->getCleanrateps());
    case kr_comment: return zlk_varglobalebool_display(cctx, f, "_comment", cctx->getCommentDisplay());
    case kr_cpu: return zlk_varglobaleint_display(cctx, f, "_cpu", g_cpu);
    case kr_echo: return zlk_varglobalebool_display(cctx, f, "_echo", cctx->getEcho() != 0);
    case kr_endian: return endian_display(cctx);
    case kr_graph: return zlk_hooked(s_graph_display, "tree_display_setting_setgraph")(cctx);
    case kr_hist: return zlk_varglobalebool_display(cctx, f, "_hist", cctx->is_history_ouvert() != 0);
    case kr_history: return zlk_varglobalestring_display(cctx, f, "_history", cctx->get_chemin_history());
    case kr_homog_compact: return zlk_varglobaleint_display(cctx, f, "_homog_compact", cctx->getHomog_Compact());
    case kr_info: return zlk_varglobalebool_display(cctx, f, "_info", cctx->getInfoDisplay());
    case kr_integnum: return integnumvar_display(cctx);
    case kr_ior: return zlk_varglobaleint_display(cctx, f, "_ior", cctx->getOrder());
    case kr_language: return language_display(cctx);
    case kr_link: return zlk_varglobalebool_display(cctx, f, "_link", cctx->getLink());
    case kr_memhomog: return zlk_varglobalesizet_display(cctx, f, "_memhomog", t_cctx::getHomog_Mem());
    case kr_mode: return mode_display(cctx);
    case kr_modenum: return modenum_display(cctx);
    case kr_modenum_prec: return zlk_varglobaleint_display(cctx, f, "_modenum_prec", cctx->getModenumPrec());
    case kr_naf_dtour:
    case kr_naf_tol: {
      zlk_varglobaledbl_display(cctx, f, tag == kr_naf_dtour ? "_naf_dtour" : "_naf_tol",
                                *naf_dblfield(cctx->getNAF(), tag));
      return;
    }
    case kr_naf_icplx:
    case kr_naf_iprt:
    case kr_naf_isec:
    case kr_naf_iw:
    case kr_naf_nulin:
    case kr_naf_tp: {
      static const char* const words[] = {"_naf_icplx", "_naf_iprt", "_naf_isec", "_naf_iw", "_naf_nulin", nullptr,
                                          "_naf_tp"};
      zlk_varglobaleint_display(cctx, f, words[tag - kr_naf_icplx], *naf_intfield(cctx->getNAF(), tag));
      return;
    }
    case kr_niveau: return zlk_varglobaleint_display(cctx, f, "_niveau", niveau);
    case kr_path: return zlk_varglobalestring_display(cctx, f, "_path", cctx->getPath());
    case kr_readoptions: return zlk_readoptions_display(cctx);
    case kr_readoptions_history: return zlk_readoptions_history_display(cctx);
    case kr_time: return zlk_varglobalebool_display(cctx, f, "_time", cctx->getTimeDisplay());
    case kr_userlibrarypath:
      return zlk_varglobalestring_display(cctx, f, "_userlibrary_path", cctx->getUserLibraryPath());
    default: return;
  }
}
