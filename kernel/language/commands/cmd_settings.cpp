// Settings words: written (word = value, or word on/off), read inside expressions.
// The dispatcher leaves the show tag after every write, so that a statement ending
// in ";" prints the setting.
#include "language/commands/cmd_settings.h"
#include "language/commands/cmd_bind.h"
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include "language/interp/arbreid.h"
#include "language/commands/cmd_generic.h"
#include "language/commands/cmd_vars.h"
#include "language/interp/setting_display.h"
#include "language/interp/settings_env.h"
#include "language/interp/tree_int.h"
#include "language/interp/tree_nodes.h"
#include "numbers/modenum.h"
#include "runtime/stnaf.h"
#include "parallel/velta.h"
#include "runtime/chaine.h"
#include "runtime/zlk_language.h"
#include "runtime/zlk_time.h"
#include "runtime/zlk_state.h"
#include "language/interp/libstl.h"
#include "language/interp/tree_run_numbers.h"
#include "runtime/zlk_os.h"

bool set_check_varglobale(int row, int32_t value) {
  return table_varglobal_int[row][0] <= value && value <= table_varglobal_int[row][1];
}

bool set_check_varglobale_sizet(int row, uint64_t value) {
  return table_varglobal_sizet[row][0] <= value && value <= table_varglobal_sizet[row][1];
}

namespace {

bool eval_args(t_cctx* cctx, int index, treeabs* node, absrun_enum*& tag, absrun_data*& value) {
  lpara_int(cctx, index, node->children);
  if (tree_cmd_stopped(cctx)) return false;
  tree_getedparam_int(cctx, index, tag, value);
  return true;
}

// The integer argument, when it lies within the row (row -1: no limit).
bool int_arg(t_cctx* cctx, int index, treeabs* node, int row, const char* name, int32_t& v) {
  absrun_enum* tag;
  absrun_data* value;
  if (!eval_args(cctx, index, node, tag, value)) return false;
  v = value->i;
  if (row >= 0 && !set_check_varglobale(row, v)) {
    zlk_runerror(cctx, 4, name);
    return false;
  }
  return true;
}

bool dbl_arg(t_cctx* cctx, int index, treeabs* node, double& v) {
  absrun_enum* tag;
  absrun_data* value;
  if (!eval_args(cctx, index, node, tag, value)) return false;
  v = value->d;
  return true;
}

// The text of the string argument, copied; the slot is left with the show tag of
// the setting written (nothing to free), so that its echo names that setting.
bool string_arg(t_cctx* cctx, int index, treeabs* node, char* dest, size_t size, absrun_enum shown) {
  absrun_enum* tag;
  absrun_data* value;
  if (!eval_args(cctx, index, node, tag, value)) return false;
  const char* s = tree_getchar_run(*tag, value);
  strncpy(dest, s ? s : "", size - 1);
  dest[size - 1] = '\0';
  tree_run_ncleanres(tag, value, 1);
  *tag = shown;
  return true;
}

// The word written after "=" (a name node), not evaluated.
const char* word_arg(treeabs* node) {
  treeabs* t = lpara_gettree(node->children, 1);
  return t ? lpara_getachar(t->children, 1) : nullptr;
}

// ---- writers ----

template <int32_t (t_cctx::*GET)() const, void (t_cctx::*SET)(int32_t), int ROW>
void set_ctx_int(t_cctx* cctx, int index, treeabs* node, const char* name) {
  int32_t v;
  if (int_arg(cctx, index, node, ROW, name, v)) (cctx->*SET)(v);
}

void setaffc(t_cctx* c, int i, treeabs* n) { set_ctx_int<&t_cctx::getAffc, &t_cctx::setAffc, 0>(c, i, n, "_affc"); }
void setcleanflag(t_cctx* c, int i, treeabs* n) {
  set_ctx_int<&t_cctx::getCleanflag, &t_cctx::setCleanflag, 4>(c, i, n, "_cleanflag");
}
void sethomog_compact(t_cctx* c, int i, treeabs* n) {
  set_ctx_int<&t_cctx::getHomog_Compact, &t_cctx::setHomog_Compact, 7>(c, i, n, "_homog_compact");
}
void setmodenum_prec(t_cctx* c, int i, treeabs* n) {
  set_ctx_int<&t_cctx::getModenumPrec, &t_cctx::setModenumPrec, 9>(c, i, n, "_modenum_prec");
}
void setaffhomog(t_cctx* c, int i, treeabs* n) {
  tree_setvarglobaleint_int(c, i, n, c->getpAffHomog(), 2, "_affhomog");
}
void setassignvar(t_cctx* c, int i, treeabs* n) {
  tree_setvarglobaleint_int(c, i, n, c->getpAssignVar(), 11, "_assignvar");
}
void setniveau(t_cctx* c, int i, treeabs* n) { tree_setvarglobaleint_int(c, i, n, &niveau, -1, "_niveau"); }

void setcpu(t_cctx* c, int i, treeabs* n) {
  int32_t v;
  if (!int_arg(c, i, n, 8, "_cpu", v)) return;
  g_cpu = v;
  VELTA_setavailablecpu(v);
}

void setior(t_cctx* c, int i, treeabs* n) {
  int32_t v;
  if (int_arg(c, i, n, 3, "_ior", v)) c->setOrder(static_cast<t_ordre::eordre>(v));
}

void setaffdist(t_cctx* c, int i, treeabs* n) {
  int32_t v;
  if (!int_arg(c, i, n, -1, "_affdist", v)) return;
  if (!zlk_affdist_valid(v)) return zlk_runerror(c, 4, "_affdist");
  c->setAffdist(static_cast<t_eAFFDIST>(v));
}

void setmemhomog(t_cctx* c, int i, treeabs* n) {
  uint64_t v = t_cctx::getHomog_Mem();
  tree_setvarglobalesizet_int(c, i, n, &v, 0, "_memhomog");
  t_cctx::setHomog_Mem(v);
}

void setcleaneps(t_cctx* c, int i, treeabs* n) {
  double v;
  if (dbl_arg(c, i, n, v)) c->setCleaneps(v);
}
void setcleanrateps(t_cctx* c, int i, treeabs* n) {
  double v;
  if (dbl_arg(c, i, n, v)) c->setCleanrateps(v);
}

template <void (t_cctx::*SET)(bool)>
void set_ctx_bool(t_cctx* c, int i, treeabs* n) {
  int32_t v = 0;
  tree_setvarglobalebool_int(c, i, n, &v);
  (c->*SET)(v != 0);
}

// Turning "_time" on restarts the timer: each statement then prints its times.
void settime(t_cctx* c, int i, treeabs* n) {
  int32_t v = 0;
  tree_setvarglobalebool_int(c, i, n, &v);
  if (zlk_errorflag()) return;
  c->setTimeDisplay(v != 0);
  if (v) time_start();
}

void setecho(t_cctx* c, int i, treeabs* n) {
  int32_t v = 0;
  tree_setvarglobalebool_int(c, i, n, &v);
  c->setEcho(v);
}

void sethist(t_cctx* c, int i, treeabs* n) {
  int32_t v = 0;
  tree_setvarglobalebool_int(c, i, n, &v);
  if (v) {
    if (!c->is_history_ouvert()) c->ouvre_fichier_history("a");
  } else {
    c->ferme_fichier_history();
  }
}

void sethistory(t_cctx* c, int i, treeabs* n) { tree_setvarglobalestring_int(c, i, n, c->get_chemin_history()); }

void setendian(t_cctx* c, int, treeabs* n) {
  const char* w = word_arg(n);
  if (w && strcmp(w, "little") == 0)
    c->setEndian(static_cast<t_eENDIAN>(1));
  else if (w && strcmp(w, "big") == 0)
    c->setEndian(static_cast<t_eENDIAN>(2));
  else
    zlk_runerror(c, 371, w ? w : "");
}

void setintegnum(t_cctx* c, int, treeabs* n) { integnumvar_set(c, word_arg(n), false); }

void setlanguage(t_cctx*, int, treeabs* n) {
  const char* w = word_arg(n);
  set_language(w ? w : "", 0);
}

void setmode(t_cctx* c, int i, treeabs* n) {
  int32_t v;
  if (int_arg(c, i, n, -1, "_mode", v)) mode_set(c, v);
}

// A bare word: a mode name unless an identifier of that name exists, whose value
// must then be an integer.
void setmodec(t_cctx* c, int i, treeabs* n) {
  const char* w = lpara_getachar(n->children, 1);
  if (!w || !recherche_id(c, w).getNode()) return (void)mode_set(c, w);
  absrun_enum* tag;
  absrun_data* value;
  find_symbole(c, w, i, false);
  if (zlk_errorflag()) return;
  tree_getedparam_int(c, i, tag, value);
  const t_tree_loc loc = n->loc;
  tree_check_entier_locrun(c, tag, value, &loc);
  if (zlk_errorflag()) return;
  const int32_t v = value->i;
  *tag = kr_end;
  mode_set(c, v);
}

void setmodenum(t_cctx* c, int, treeabs* n) {
  modenum_set(c, static_cast<t_eModeNum>(lpara_getmodenum(n->children, 1)));
  // Every frame converts its pending values when control comes back to it.
  for (elt_runpile* p = tree_run_getpile(c); p; p = p->previous) ++p->modenumchanges;
}

void setread(t_cctx* c, int, treeabs* n) { c->setReadOptions(lpara_getint(n->children, 1)); }

// The named file is emptied; the name is kept even when that fails.
void setreadhistory(t_cctx* c, int i, treeabs* n) {
  char text[t_cctx::PATHSIZE];
  if (!string_arg(c, i, n, text, sizeof text, kr_readoptions_history)) return;
  c->setReadOptionsHistory(text);
  const char* path = c->getReadOptionsHistory();
  zlk_readoptions_history_clearfile(path ? path : text);
}

void showall(t_cctx* c, int, treeabs*) { varzelk(c); }
void saveenv(t_cctx* c, int, treeabs*) { keepenv(c); }
void restoreenv(t_cctx* c, int, treeabs*) { restenv(c); }

void setpath(t_cctx* c, int i, treeabs* n) {
  char text[t_cctx::PATHSIZE];
  if (string_arg(c, i, n, text, sizeof text, kr_path)) c->setPath(text);
}

void setuserlibrarypath(t_cctx* c, int i, treeabs* n) {
  char text[t_cctx::PATHSIZE];
  if (!string_arg(c, i, n, text, sizeof text, kr_userlibrarypath)) return;
  c->setUserLibraryPath(text);
  const char* p = c->getUserLibraryPath();
  if (p && *p) zlk_libstlmacro_load(c, p, true, true);
}

// ---- frequency-analysis settings ----

// Rows of the limits table, -1 for none.
template <absrun_enum TAG, int ROW>
void setnafint(t_cctx* c, int i, treeabs* n) {
  static const char* const words[] = {"_naf_icplx", "_naf_iprt", "_naf_isec", "_naf_iw", "_naf_nulin", "",
                                      "_naf_tp"};
  tree_setvarglobaleint_int(c, i, n, naf_intfield(c->getNAF(), TAG), ROW, words[TAG - kr_naf_icplx]);
}
template <absrun_enum TAG>
void getnafint(t_cctx* c, int i, treeabs* n) {
  tree_varglobaleint2op_int(c, i, n, *naf_intfield(c->getNAF(), TAG));
}
void setnafdtour(t_cctx* c, int i, treeabs* n) { tree_setvarglobaledbl_int(c, i, n, &c->getNAF()->DTOUR); }
void setnaftol(t_cctx* c, int i, treeabs* n) { tree_setvarglobaledbl_int(c, i, n, &c->getNAF()->TOL); }
void getnafdtour(t_cctx* c, int i, treeabs* n) { tree_varglobaledbl2op_int(c, i, n, c->getNAF()->DTOUR); }
void getnaftol(t_cctx* c, int i, treeabs* n) { tree_varglobaledbl2op_int(c, i, n, c->getNAF()->TOL); }

// ---- readers ----

template <int32_t (*GET)(t_cctx*)>
void get_int(t_cctx* c, int i, treeabs* n) {
  tree_varglobaleint2op_int(c, i, n, GET(c));
}
template <double (*GET)(t_cctx*)>
void get_dbl(t_cctx* c, int i, treeabs* n) {
  tree_varglobaledbl2op_int(c, i, n, GET(c));
}
template <const char* (*GET)(t_cctx*)>
void get_str(t_cctx* c, int i, treeabs* n) {
  tree_varglobalestring2op_int(c, i, n, GET(c));
}

int32_t r_affc(t_cctx* c) { return c->getAffc(); }
int32_t r_affdist(t_cctx* c) { return c->getAffdist(); }
int32_t r_affhomog(t_cctx* c) { return c->getAffHomog(); }
int32_t r_assignvar(t_cctx* c) { return c->getAssignVar(); }
int32_t r_cleanflag(t_cctx* c) { return c->getCleanflag(); }
int32_t r_cpu(t_cctx*) { return g_cpu; }
int32_t r_ior(t_cctx* c) { return c->getOrder(); }
int32_t r_homog_compact(t_cctx* c) { return c->getHomog_Compact(); }
int32_t r_modenum(t_cctx* c) { return c->getModenum(); }
int32_t r_modenum_prec(t_cctx* c) { return c->getModenumPrec(); }
int32_t r_niveau(t_cctx*) { return niveau; }
double r_cleaneps(t_cctx* c) { return c->getCleaneps(); }
double r_cleanrateps(t_cctx* c) { return c->getCleanrateps(); }
const char* r_path(t_cctx* c) { return c->getPath(); }
const char* r_history(t_cctx* c) { return c->get_chemin_history(); }
const char* r_language(t_cctx*) { return g_szLanguage; }

void get_memhomog(t_cctx* c, int i, treeabs* n) { tree_varglobalesizet2op_int(c, i, n, t_cctx::getHomog_Mem()); }

}  // namespace

void tree_setvarglobaleint_int(t_cctx* cctx, int index, treeabs* node, int32_t* dest, int row, const char* name) {
  int32_t v;
  if (int_arg(cctx, index, node, row, name, v)) *dest = v;
}

void tree_setvarglobalesizet_int(t_cctx* cctx, int index, treeabs* node, uint64_t* dest, int row,
                                 const char* name) {
  absrun_enum* tag;
  absrun_data* value;
  if (!eval_args(cctx, index, node, tag, value)) return;
  // Sign-extended, then compared unsigned: a negative count is refused as huge.
  const uint64_t v = static_cast<uint64_t>(static_cast<int64_t>(value->i));
  if (row >= 0 && !set_check_varglobale_sizet(row, v)) return zlk_runerror(cctx, 4, name);
  *dest = v;
}

void tree_setvarglobaledbl_int(t_cctx* cctx, int index, treeabs* node, double* dest) {
  double v;
  if (dbl_arg(cctx, index, node, v)) *dest = v;
}

void tree_setvarglobalestring_int(t_cctx* cctx, int index, treeabs* node, char* dest) {
  string_arg(cctx, index, node, dest, t_cctx::PATHSIZE, kr_path);
}

int tree_setvarglobalebool_int(t_cctx*, int, treeabs* node, int32_t* dest) {
  *dest = lpara_getBOOL(node->children, 1);
  return *dest;
}

void tree_varglobaleint2op_int(t_cctx* cctx, int index, treeabs*, int32_t v) {
  absrun_enum* tag;
  absrun_data* value;
  tree_getedparam_int(cctx, index, tag, value);
  value->w[0] = 0;
  value->i = v;
  *tag = kr_entier;
}

void tree_varglobaledbl2op_int(t_cctx* cctx, int index, treeabs*, double v) {
  absrun_enum* tag;
  absrun_data* value;
  tree_getedparam_int(cctx, index, tag, value);
  value->d = v;
  *tag = kr_double;
}

void tree_varglobalesizet2op_int(t_cctx* cctx, int index, treeabs*, uint64_t v) {
  absrun_enum* tag;
  absrun_data* value;
  tree_getedparam_int(cctx, index, tag, value);
  if (v >= (1ULL << 63)) {
    value->d = static_cast<double>(v);
    *tag = kr_double;
  } else if (v < (1ULL << 31)) {
    value->w[0] = 0;
    value->i = static_cast<int32_t>(v);
    *tag = kr_entier;
  } else {
    value->l = static_cast<int64_t>(v);
    *tag = kr_entierlong;
  }
}

void tree_varglobalestring2op_int(t_cctx* cctx, int index, treeabs*, const char* text) {
  absrun_enum* tag;
  absrun_data* value;
  tree_getedparam_int(cctx, index, tag, value);
  value->obj = new t_chaine(nullptr, 0, zlk_strdup(text ? text : ""));
  *tag = kr_opaque;
}

void cmd_settings_bind() {
  struct {
    etreeabs kind;
    t_tree_handler h;
  } const rows[] = {
      {et_set_affc, setaffc},
      {et_setaffdist, setaffdist},
      {et_set_affhomog, setaffhomog},
      {et_set_assignvar, setassignvar},
      {et_set_cleaneps, setcleaneps},
      {et_set_cleanflag, setcleanflag},
      {et_set_cleanrateps, setcleanrateps},
      {et_set_comment, set_ctx_bool<&t_cctx::setCommentDisplay>},
      {et_set_cpu, setcpu},
      {et_setecho, setecho},
      {et_setendian, setendian},
      {et_sethist, sethist},
      {et_set_history, sethistory},
      {et_set_homog_compact, sethomog_compact},
      {et_set_info, set_ctx_bool<&t_cctx::setInfoDisplay>},
      {et_setintegnumvar, setintegnum},
      {et_set_ior, setior},
      {et_setlanguage, setlanguage},
      {et_set_link, set_ctx_bool<&t_cctx::setLink>},
      {et_set_memhomog, setmemhomog},
      {et_setmode, setmode},
      {et_setmodec, setmodec},
      {et_setmodenum, setmodenum},
      {et_set_modenum_prec, setmodenum_prec},
      {et_set_niveau, setniveau},
      {et_setpath, setpath},
      {et_set_read, setread},
      {et_set_readoptions_history, setreadhistory},
      {et_set_time, settime},
      {et_setuserlibrarypath, setuserlibrarypath},
      {et_varzelk, showall},
      {et_keepenv, saveenv},
      {et_restenv, restoreenv},
      {et_set_naf_icplx, setnafint<kr_naf_icplx, 5>},
      {et_set_naf_iprt, setnafint<kr_naf_iprt, 1>},
      {et_set_naf_isec, setnafint<kr_naf_isec, 6>},
      {et_set_naf_iw, setnafint<kr_naf_iw, -1>},
      {et_set_naf_nulin, setnafint<kr_naf_nulin, -1>},
      {et_set_naf_tp, setnafint<kr_naf_tp, 10>},
      {et_set_naf_dtour, setnafdtour},
      {et_set_naf_tol, setnaftol},
      {et_get_naf_icplx, getnafint<kr_naf_icplx>},
      {et_get_naf_iprt, getnafint<kr_naf_iprt>},
      {et_get_naf_isec, getnafint<kr_naf_isec>},
      {et_get_naf_iw, getnafint<kr_naf_iw>},
      {et_get_naf_nulin, getnafint<kr_naf_nulin>},
      {et_get_naf_tp, getnafint<kr_naf_tp>},
      {et_get_naf_dtour, getnafdtour},
      {et_get_naf_tol, getnaftol},
      {et_get_Affc, get_int<r_affc>},
      {et_get_Affdist, get_int<r_affdist>},
      {et_get_AffHomog, get_int<r_affhomog>},
      {et_get_AssignVar, get_int<r_assignvar>},
      {et_get_Cleanflag, get_int<r_cleanflag>},
      {et_get_cpu, get_int<r_cpu>},
      {et_get_Order, get_int<r_ior>},
      {et_get_Homog_Compact, get_int<r_homog_compact>},
      {et_get_Modenum, get_int<r_modenum>},
      {et_get_ModenumPrec, get_int<r_modenum_prec>},
      {et_get_niveau, get_int<r_niveau>},
      {et_get_Cleaneps, get_dbl<r_cleaneps>},
      {et_get_Cleanrateps, get_dbl<r_cleanrateps>},
      {et_get_Path, get_str<r_path>},
      {et_get_chemin_history, get_str<r_history>},
      {et_get_szLanguage, get_str<r_language>},
      {et_get_Homog_Mem, get_memhomog},
  };
  for (const auto& r : rows) tree_int_sethandler(r.kind, r.h);
}
