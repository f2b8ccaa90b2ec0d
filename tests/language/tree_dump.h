// Test-only dump of syntax trees as S-expressions: kind names without their "et_"
// prefix, children in parentheses.
#pragma once
#include <cstdint>
#include <string>
#include "language/frontend/tree_object.h"
#include "language/frontend/tree_stmt.h"
#include "language/frontend/treeabs.h"

inline const char* tree_kind_name(int32_t kind) {
  static const char* const names[] = {
      "cmd", "lpara_cmd_int", "liste_parametre", "unsupported", "bilan", "bilan_mem", "chg_ordre",
      "ord", "private", "public", "affcanon", "resetcanon", "canonvar", "pause", "sleep", "delete",
      "usetrmon", "usetronc", "efftrmon", "usetronc_2", "extern_lib", "extern_type",
      "externfunc_display", "extern_function", "external_execute", "gsl1_3", "gsl1_4", "gsl1_5",
      "gsl1_6", "gsl1_7", "gsl1_8", "gsl1_9", "gsl1_10", "gsl1_11", "make_link", "kill_link",
      "link_kill", "loadidentificateur", "loadidentificateurF", "saveidentificateur",
      "saveidentificateurF", "load_filename", "loadf_filename", "export_fortranfile_id",
      "export_cfile_id", "export_texfile_id", "export_mlfile_id", "expi", "add", "sub", "mul",
      "matrixmul", "div", "pow", "extmul", "dotmul", "liemul", "div_euclid", "crochet", "crochet_2",
      "neg", "deriv", "integ", "puismin", "puismax", "multrmon", "multrmon2", "crevar",
      "crevarlist", "det", "eigenvalues", "eigenvectors", "str", "strformat", "xyz_to_ell",
      "ell_to_xyz", "angmul", "evalnum", "varconj", "coef_ext", "coef_ang", "coef_tab",
      "coef_tabexp", "invcoef_tabexp", "coef_num", "cfcoef_tabexp", "invcfcoef_tabexp",
      "roots_interval", "roots_numeric", "sertrig", "sertrig2", "sereps", "invsereps", "resultant",
      "reverse", "subst", "substvar", "substpow", "macro_declare", "macro_execute",
      "macro_execute_struct", "return", "sumforfma_return", "affmac", "affmacstruct", "effmac",
      "macro_listall", "macro_efface_tout", "close_run", "ecriture", "lecture", "print", "read",
      "file_openread", "file_openwrite", "file_close", "file_read", "file_read_2", "file_write",
      "file_msgformat", "absolutefilename", "atan", "atan2", "acos", "asin", "abs", "arg", "pent",
      "cos", "sin", "tan", "cosh", "sinh", "tanh", "acosh", "asinh", "atanh", "erf", "erfc", "exp",
      "log", "log10", "fac", "sqrt", "conj", "real", "imag", "tabnum_coef_min", "tabnum_coef_max",
      "nint", "coef_inf", "coef_sup", "mod", "modp", "tabnum_minterme", "tabnum_maxterme",
      "random_coef", "sign", "coef_numer", "coef_denom", "fracvar", "simplify", "Expiv", "AsR",
      "RsA", "RsACosv", "RsASinv", "RsAExpiv", "CosE", "Cosv", "SinE", "Sinv", "CleanEllip",
      "lapphi", "lapcoef", "hyp2f1", "Cos", "Sin", "Tan", "Exp", "Log", "Arcsin", "Arctan", "bess",
      "bin", "fft", "ifft", "naf", "naftab", "naftab2", "naftabres", "naftab2res", "naftabresfen",
      "naftab2resfen", "naftabfen", "naftab2fen", "integnum", "integnum_macro", "integnum_dll",
      "integnum_dll_tabdata", "iternum", "freqa", "freqareson", "plot", "plot_replot", "plot_2",
      "plotf", "plotf2", "plotps", "plotps_end", "plot_new", "GnuplotLaunchApplication",
      "gnuplot_cmd", "gnuplot_zelkcmd", "GraceLaunchApplication", "grace_cmd",
      "ocas_start_defaultsession", "ocas_startprivate", "ocas_continueprivate", "ocas_end_session",
      "ocas_cmd", "maple_multicmd", "ocas_getglobal", "ocas_putglobal", "ocas_getprivate",
      "ocas_putprivate", "ocas_start_defaultsession_2", "ocas_startprivate_2",
      "ocas_continueprivate_2", "ocas_cmd_2", "maple_multicmd_2", "ocas_getglobal_2",
      "ocas_putglobal_2", "ocas_getprivate_2", "ocas_putprivate_2", "ocas_end_session_2",
      "homogene", "hdal", "inithdal", "varhdal", "paritehdal", "inithomogene", "varhomogene",
      "invhomogene", "invhdal", "initcf", "convcf", "invcf", "substcf", "scscp_close",
      "scscp_connect", "scscp_delete", "scscp_execute", "scscp_get", "scscp_put", "transposevnum",
      "sort", "sort1", "vecnum_prod", "sum", "vecnum_indexmin", "vecnum_indexmax", "select",
      "reversevnum", "accum", "interpol", "integral", "histogram", "stop", "ifthen", "whiledo",
      "for", "sumfor", "switch", "case", "casevalue_vector", "include", "msgunformat", "msgformat",
      "msgformat2str", "stat", "statall", "statronc", "condand", "condor", "cmpeq", "cmpne",
      "cmpgt", "cmpge", "cmplt", "cmple", "cmpand", "cmpor", "cmpeq_2", "cmpne_2", "cmpgt_2",
      "cmpge_2", "cmplt_2", "cmple_2", "condition_tabnum", "texte", "show_mode", "show_affc",
      "show_affdist", "show_affhomog", "show_affvar", "show_assignvar", "show_cleanflag",
      "show_cleaneps", "show_cleanrateps", "show_comment", "show_cpu", "show_echo", "show_endian",
      "show_info", "show_integnum", "show_ior", "show_graph", "show_language", "show_link",
      "show_modenum", "show_modenum_prec", "show_path", "show_userlibrarypath", "show_hist",
      "show_history", "show_homog_compact", "show_memhomog", "show_naf_dtour", "show_naf_icplx",
      "show_naf_iprt", "show_naf_isec", "show_naf_iw", "show_naf_nulin", "show_naf_tol",
      "show_naf_tp", "show_niveau", "show_readoptions", "show_readoptions_history", "show_time",
      "setmode", "setmodec", "setmodenum", "set_modenum_prec", "set_affc", "setaffdist",
      "set_affhomog", "setaffvar", "set_assignvar", "set_cleanflag", "set_cleaneps",
      "set_cleanrateps", "set_comment", "set_cpu", "setecho", "setendian", "set_info",
      "setintegnumvar", "set_ior", "setgraph", "setlanguage", "set_link", "setpath", "sethist",
      "set_history", "set_homog_compact", "set_memhomog", "set_naf_dtour", "set_naf_icplx",
      "set_naf_iprt", "set_naf_isec", "set_naf_iw", "set_naf_nulin", "set_naf_tol", "set_naf_tp",
      "set_niveau", "set_time", "quiet", "set_read", "set_readoptions_history",
      "setuserlibrarypath", "get_Path", "get_Cleanflag", "get_Affc", "get_Affdist", "get_AffHomog",
      "get_AssignVar", "get_cpu", "get_Order", "get_chemin_history", "get_Homog_Compact",
      "get_szLanguage", "get_Homog_Mem", "get_Modenum", "get_ModenumPrec", "get_Cleaneps",
      "get_Cleanrateps", "get_naf_dtour", "get_naf_icplx", "get_naf_iprt", "get_naf_iw",
      "get_naf_isec", "get_naf_nulin", "get_naf_tol", "get_naf_tp", "get_niveau", "graph2op",
      "liste_var_couple", "liste_var_couple_elt", "liste_arbre_id", "liste_var_conj",
      "liste_var_conj_sanscoef_elt", "liste_var_conj_aveccoef_elt", "list_declare_tab_elt",
      "list_declare_tabnum", "liste_dimension_tab", "dimension_tab",
      "list_filenum_write_tabnum_new", "list_filenum_read_tabnum_new",
      "list_filenum_read_tabnum_elt_new", "list_sort_tabnum", "?", "macroarg_vector",
      "liste_macro_passage_val_elt", "liste_macro_passage_adr_elt",
      "liste_macro_passage_val_optargs_elt", "liste_passage", "lpara_getitem",
      "tuple_external_passage_elt", "detidcommon_vector", "liste_operation_elt", "liste_var_serie",
      "liste_var_serie_elt", "liste_var_coef", "liste_var_coef_elt", "liste_var_tabnum",
      "liste_var_tabnum_elt", "liste_var_entier", "liste_var_entier_elt", "liste_var_2entier",
      "liste_var_2entier_elt", "liste_fenetre_naf", "liste_fenetre_naf_elt", "liste_entier",
      "liste_entier_elt", "liste_equ", "liste_equ_elt", "liste_equ_2", "liste_equ_dll_elt",
      "liste_equ_type", "plotxyz_vector", "liste_plot_elt", "plot_elt", "liste_tronc_cree",
      "liste_tabnum_coef_reel", "liste_borne", "liste_borne_ellipsis", "tronclistvar", "troncvar",
      "troncvamp", "declare_tabnum", "declare_tabnum_2", "modenum_gettabnumreel",
      "modenum_gettabnumcompl", "declaretype", "tabvar", "size", "size_macrooptionalargs", "resize",
      "resizecst", "initvnumR", "settabvnumcol", "settabvnumline", "settabvnumcol_2",
      "settabvnumline_2", "modenum_gettabnumcompl_2", "modenum_gettabnumreel_2", "setvnumR",
      "createsetfromdim", "settabvnumdata", "settabvnumcol_3", "settabvnumline_3", "writes",
      "write", "writebin", "readnum", "readnum_2", "readbin", "vnumtodim", "dim2vnumR", "dim2vnumC",
      "infarray", "suparray", "convert", "affect", "affectvar", "afftab", "afftabadr", "symbole",
      "symboleid", "symboleval", "symbolealiasaffect", "entier", "opaque", "flottant", "icomplexe",
      "pi", "display", "nodisplay", "extractsymbole", "extractsymbole_adr",
      "extractsymbole_adr_readonly", "extractsymbole_val", "bornetabisole", "bornetab",
      "file_action_borne", "intervalle", "?", "time_partial", "clrscr", "help", "helpunknown",
      "quit", "reset", "varzelk", "time_partial_2", "time_start", "time_t", "restenv", "keepenv",
      "reset_2", "shell", "commentaire", "error", "typeof", "typeofadr", "trycatch", "var",
      "file_io", "file_name", "file_name_nopath", "check_id_existant", "check_id_syntaxe",
      "check_id_not_elttab_existant", "check_id_not_elttab", "check_var_existant",
      "check_ser_existant", "check_macro_existant", "check_tabvar_existant", "check_tronc_existant",
      "check_tab_tabnum_existant", "check_tabnum_reel", "?", "check_entier", "check_entierlong",
      "check_reel", "check_double", "operation_coef", "operation_coefnum", "operation_chaine",
      "operation_tab", "operation_tab_tabnum", "operation_tab_or_tabnum", "operation_tabnum_coef",
      "operation_tabnum_coefnum", "operation_tabnum_coef_reel", "operation_tabnum",
      "operation_tabnum_reel", "operation_tabnum_compl", "check_variable_or_tabvar", "?",
      "omp_parallel_for", "sumforfma", "symboleval_nd", "symboleval_d",
  };
  if (kind == et_lpara_int) return "list";
  if (kind < et_first_kind || kind >= et_first_kind + int32_t(sizeof names / sizeof *names)) return nullptr;
  return names[kind - et_first_kind];
}

std::string tree_dump(const treeabs* t);

inline std::string tree_dump_list(const lparaabs* l) {
  std::string s;
  for (; l; l = l->next) {
    if (!s.empty()) s += ", ";
    const paraabs* p = l->item;
    if (!p) {
      s += "?";
      continue;
    }
    switch (p->tag) {
      case ep_tree: s += tree_dump(p->u.tree); break;
      case ep_stmt: s += "stmt{" + (p->u.stmt ? tree_dump_list(p->u.stmt->gettree()) : std::string()) + "}"; break;
      case ep_char:
      case ep_opaque:
      case ep_moveableopaque: {
        const char* text = p->u.obj ? tree_object_text(p->u.obj) : nullptr;
        s += text ? "\"" + std::string(text) + "\"" : std::string("nil");
        break;
      }
      case ep_BOOL: s += p->u.i ? "true" : "false"; break;
      case ep_int: s += std::to_string(p->u.i); break;
      case ep_modenum: s += "mode:" + std::to_string(p->u.i); break;
      case ep_graph: s += "graph:" + std::to_string(p->u.i); break;
      case ep_interpol: s += "interpol:" + std::to_string(p->u.i); break;
      default: s += "empty";
    }
  }
  return s;
}

inline std::string tree_dump(const treeabs* t) {
  if (!t) return "null";
  const char* n = tree_kind_name(t->kind);
  std::string s = n ? n : "kind" + std::to_string(t->kind);
  if (t->children) s += "(" + tree_dump_list(t->children) + ")";
  return s;
}
