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
#include "language/interp/setting_tags.h"
#include "language/interp/settings_env.h"
#include "language/interp/tree_int.h"
#include "language/interp/tree_nodes.h"
#include "numbers/modes/modes.h"
#include "runtime/objects/objects.h"
#include "runtime/records/records.h"
#include "parallel/velta.h"
#include "runtime/messages/messages.h"
#include "runtime/console/console.h"
#include "runtime/system/system.h"
#include "language/commands/cmd_help.h"
#include "language/interp/libstl.h"
#include "language/interp/tree_run_numbers.h"
#include "treeabs_kinds.h"

namespace {

constexpr int ZLK_ERR_SETTING_VALUES = 1490;

bool eval_args(t_cctx* cctx, int index, treeabs* node, absrun_enum*& tag, absrun_data*& value) {
  lpara_int(cctx, index, node->children);
  if (tree_cmd_stopped(cctx)) return false;
  tree_getedparam_int(cctx, index, tag, value);
  return true;
}

// A value the setting does not take: the message gives the forms it takes.
void setting_invalid(t_cctx* cctx, const char* name) {
  zlk_runerror(cctx, ZLK_ERR_SETTING_VALUES, name, help_callforms(name, true).c_str());
}

// The integer argument, when it lies within the row (row -1: no limit).
bool int_arg(t_cctx* cctx, int index, treeabs* node, int row, const char* name, int32_t& v) {
  absrun_enum* tag;
  absrun_data* value;
  if (!eval_args(cctx, index, node, tag, value)) return false;
  v = value->i;
  if (row >= 0 && !set_check_varglobale(row, v)) {
    setting_invalid(cctx, name);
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

// The text of the string argument, copied; the slot is left showing the setting
// written (nothing to free), so that its echo names that setting.
bool string_arg(t_cctx* cctx, int index, treeabs* node, char* dest, size_t size, t_setting shown) {
  absrun_enum* tag;
  absrun_data* value;
  if (!eval_args(cctx, index, node, tag, value)) return false;
  const char* s = tree_getchar_run(*tag, value);
  strncpy(dest, s ? s : "", size - 1);
  dest[size - 1] = '\0';
  tree_run_ncleanres(tag, value, 1);
  *tag = kr_setting;
  value->i = shown;
  return true;
}

// The word written after "=" (a name node), not evaluated.
const char* word_arg(treeabs* node) {
  treeabs* t = lpara_gettree(node->children, 1);
  return t ? lpara_getachar(t->children, 1) : nullptr;
}

// ---- writers ----

void setcpu(t_cctx* c, int i, treeabs* n) {
  int32_t v;
  if (!int_arg(c, i, n, ZLK_RANGE_cpu, "_cpu", v)) return;
  zlk_set_gcpu(v);
  // workers the user asked for are not cut to the machine's idle processors
  VELTA_setloadaware(false);
  // and are started now: the setting returns once each waits for work (or
  // could not be created), so that no statement after it runs beside their
  // start (their stacks and memory arenas mapped while it faults its own
  // pages in), and the first work shared among them finds them waiting
  if (v > 1)
    if (VELTA_LocalThreadManager* m = VELTA_LocalThreadManager::getlocalmanager()) {
      m->ensurestarted();
      m->liveworkers();
    }
}

void setaffdist(t_cctx* c, int i, treeabs* n) {
  int32_t v;
  if (!int_arg(c, i, n, -1, "_affdist", v)) return;
  if (!zlk_affdist_valid(v)) return setting_invalid(c, "_affdist");
  c->setAffdist(static_cast<t_eAFFDIST>(v));
}

// Turning "_time" on restarts the timer: each statement then prints its times.
void settime(t_cctx* c, int i, treeabs* n) {
  int32_t v = 0;
  tree_setvarglobalebool_int(c, i, n, &v);
  if (zlk_errorflag()) return;
  c->setTimeDisplay(v != 0);
  if (v) time_start();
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

// The numeric-polynomial leaves have no class for the machine rationals: the
// pair is refused whichever of the two settings is changed.
bool leaves_take(t_cctx* c, const char* mode, t_eModeNum m) {
  if (!mode || m != NUMRAT || (strcmp(mode, "POLPV") != 0 && strcmp(mode, "POLYV") != 0)) return true;
  zlk_runerror(c, 880, mode, modenum_getname(m));
  return false;
}
const char* mode_name(t_cctx* c, int32_t index) {
  return c->isValidMode(index) ? c->getpMode(index)->getName() : nullptr;
}

void setmode(t_cctx* c, int i, treeabs* n) {
  int32_t v;
  if (!int_arg(c, i, n, -1, "_mode", v)) return;
  if (!c->isValidMode(v)) return setting_invalid(c, "_mode");
  if (leaves_take(c, mode_name(c, v), c->getModenum())) mode_set(c, v);
}

// A bare word: a mode name unless an identifier of that name exists, whose value
// must then be an integer.
void setmodec(t_cctx* c, int i, treeabs* n) {
  const char* w = lpara_getachar(n->children, 1);
  if (!w || !recherche_id(c, w).getNode()) {
    if (!w || !c->isValidMode(w)) return setting_invalid(c, "_mode");
    if (leaves_take(c, w, c->getModenum())) mode_set(c, w);
    return;
  }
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
  if (!c->isValidMode(v)) return setting_invalid(c, "_mode");
  if (leaves_take(c, mode_name(c, v), c->getModenum())) mode_set(c, v);
}

void setmodenum(t_cctx* c, int, treeabs* n) {
  const auto m = static_cast<t_eModeNum>(lpara_getmodenum(n->children, 1));
  if (!leaves_take(c, c->getpMode() ? c->getpMode()->getName() : nullptr, m)) return;
  modenum_set(c, m);
  if (zlk_errorflag()) return;
  // Every frame converts its pending values when control comes back to it.
  for (elt_runpile* p = tree_run_getpile(c); p; p = p->previous) ++p->modenumchanges;
}

void setread(t_cctx* c, int, treeabs* n) { c->setReadOptions(lpara_getint(n->children, 1)); }

// The named file is emptied; the name is kept even when that fails.
void setreadhistory(t_cctx* c, int i, treeabs* n) {
  char text[t_cctx::PATHSIZE];
  if (!string_arg(c, i, n, text, sizeof text, setting_readoptions_history)) return;
  c->setReadOptionsHistory(text);
  const char* path = c->getReadOptionsHistory();
  zlk_readoptions_history_clearfile(path ? path : text);
}

void showall(t_cctx* c, int, treeabs*) { varzelk(c); }
void saveenv(t_cctx* c, int, treeabs*) { keepenv(c); }
void restoreenv(t_cctx* c, int, treeabs*) { restenv(c); }

// The path is written in front of file names: a folder given without its
// final "/" gets it, so that _path = "sub" puts the files in sub.
void setpath(t_cctx* c, int i, treeabs* n) {
  char text[t_cctx::PATHSIZE];
  if (!string_arg(c, i, n, text, sizeof text - 1, setting_path)) return;
  const size_t len = strlen(text);
  if (len > 0 && text[len - 1] != '/' && text[len - 1] != '\\') strcpy(text + len, "/");
  c->setPath(text);
}

void setuserlibrarypath(t_cctx* c, int i, treeabs* n) {
  char text[t_cctx::PATHSIZE];
  if (!string_arg(c, i, n, text, sizeof text, setting_userlibrarypath)) return;
  c->setUserLibraryPath(text);
  const char* p = c->getUserLibraryPath();
  if (p && *p) zlk_libstlmacro_load(c, p, true, true);
}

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
  if (row >= 0 && !set_check_varglobale_sizet(row, v)) return setting_invalid(cctx, name);
  *dest = v;
}

void tree_setvarglobaledbl_int(t_cctx* cctx, int index, treeabs* node, double* dest) {
  double v;
  if (dbl_arg(cctx, index, node, v)) *dest = v;
}

void tree_setvarglobalestring_int(t_cctx* cctx, int index, treeabs* node, char* dest) {
  string_arg(cctx, index, node, dest, t_cctx::PATHSIZE, setting_path);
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

// The readers and the regular writers are made from the table of words; the
// writers that do more than store a value are the functions above.
void cmd_settings_bind() {
  const t_tree_handler_row rows[] = {
#define ZLK_SETTING_GET(kind, form, get) \
  {kind, [](t_cctx* cctx, int i, treeabs* n) { tree_varglobale##form##2op_int(cctx, i, n, get); }},
#define ZLK_SETTING_WRITE_INT(kind, row, word, set) \
  {kind, [](t_cctx* cctx, int i, treeabs* n) {       \
     int32_t v;                                       \
     if (int_arg(cctx, i, n, row, word, v)) set;      \
   }},
#define ZLK_SETTING_WRITE_DOUBLE(kind, set)      \
  {kind, [](t_cctx* cctx, int i, treeabs* n) {   \
     double v;                                    \
     if (dbl_arg(cctx, i, n, v)) set;             \
   }},
#define ZLK_SETTING_WRITE_BOOL(kind, set)          \
  {kind, [](t_cctx* cctx, int i, treeabs* n) {     \
     int32_t v = 0;                                 \
     tree_setvarglobalebool_int(cctx, i, n, &v);    \
     set;                                           \
   }},
#define ZLK_SETTING_WRITE_SIZE(kind, row, word, get, set)     \
  {kind, [](t_cctx* cctx, int i, treeabs* n) {                \
     uint64_t v = get;                                         \
     tree_setvarglobalesizet_int(cctx, i, n, &v, row, word);   \
     set;                                                      \
   }},
#include "words_rows.inc"
#include "words_handlers_settings.inc"
  };
  tree_int_sethandlers(rows);
}
