// The node dispatcher: stop and error tests, the node hook, the location of the
// running node, one handler per node kind, and the in-use identifiers released
// after the node.
#include "language/interp/tree_int.h"
#include "language/interp/interp_startup.h"
#include "runtime/hooks/hooks.h"
#include <atomic>
#include <cstring>
#include <optional>
#include "language/interp/parse_entry.h"
#include "language/interp/runpile.h"
#include "language/interp/setting_tags.h"
#include "language/interp/tree_nodes.h"
#include "language/interp/tree_run.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "series/fractions/fractions.h"
#include "treeabs_kinds.h"

namespace {

constexpr int32_t FIRST_KIND = et_lpara_int;  // 0x3fffffff
constexpr int32_t LAST_KIND = et_last_kind;
constexpr int NKIND = LAST_KIND - FIRST_KIND + 1;

void (*s_reset)() = nullptr;
ZLK_HOOKSLOT("tree_int_setreset", s_reset);

// A kind with no handler: a word not built yet, or a kind the grammar never
// leaves in a tree to run, which only a tree read from outside can hold.
void tree_notavailable_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  tree_getedparam_int(cctx, index, tag, value);
  absrun_setend(*tag, *value);
  zlk_runlocerror(cctx, node->loc, 701);
}

// Set form of a setting word: after its handler the show step runs, also when the
// new value was refused, so that a displayed assignment shows the setting.
struct t_settingkind {
  etreeabs kind;
  t_setting setting;
};
constexpr t_settingkind s_showkinds[] = {
#define ZLK_SETTING_SHOW(kind, tag) {kind, tag},
#include "words_rows.inc"
};
constexpr t_settingkind s_setkinds[] = {
#define ZLK_SETTING_SET(kind, tag) {kind, tag},
#include "words_rows.inc"
};

// Kinds that resolve names or check identifiers: the identifiers they record as
// in use stay recorded for the enclosing node.
constexpr etreeabs s_keepinuse[] = {
    et_lpara_int, et_symbole, et_symboleval, et_symboleid, et_symbolealiasaffect, et_symboleval_nd,
    et_symboleval_d, et_extractsymbole_adr, et_extractsymbole_adr_readonly, et_liste_macro_passage_adr_elt,
    et_liste_var_couple, et_liste_var_couple_elt, et_liste_arbre_id, et_liste_var_conj,
    et_liste_var_conj_sanscoef_elt, et_liste_var_conj_aveccoef_elt, et_list_declare_tab_elt,
    et_list_declare_tabnum, et_list_filenum_read_tabnum_new, et_list_filenum_read_tabnum_elt_new,
    et_list_sort_tabnum, et_liste_var_serie, et_liste_var_serie_elt, et_liste_var_coef, et_liste_var_coef_elt,
    et_liste_var_tabnum, et_liste_var_tabnum_elt, et_liste_var_entier, et_liste_var_entier_elt,
    et_liste_var_2entier, et_liste_var_2entier_elt, et_liste_equ, et_liste_equ_2, et_liste_equ_elt,
    et_liste_equ_dll_elt, et_liste_tronc_cree, et_check_id_existant, et_check_id_syntaxe,
    et_check_id_not_elttab_existant, et_check_id_not_elttab, et_var, et_check_var_existant,
    et_check_ser_existant, et_check_tabvar_existant, et_check_tronc_existant, et_operation_tab_or_tabnum,
    et_check_variable_or_tabvar, et_check_tab_tabnum_existant, et_check_tabnum_reel, et_macroarg_vector,
};

// Kinds the dispatcher runs itself rather than through their handler.
constexpr etreeabs s_ownkinds[] = {
    et_lpara_int, et_lpara_cmd_int, et_cmd, et_extractsymbole_adr, et_extractsymbole_adr_readonly,
    et_extractsymbole_val, et_quit, et_quiet, et_lpara_getitem, et_opaque, et_pause, et_reset, et_reset_2,
};

enum : uint8_t { K_KEEPINUSE = 1, K_SHOW = 2, K_SET = 4, K_NONE = 8, K_OWN = 16 };

struct t_table {
  t_tree_handler handler[NKIND];
  uint8_t flags[NKIND];
  t_setting showtag[NKIND];

  t_table() {
    for (int k = 0; k < NKIND; ++k) {
      handler[k] = tree_notavailable_int;
      flags[k] = 0;
      showtag[k] = setting_count;
    }
    for (int32_t v : et_unused_kinds) flags[v - FIRST_KIND] = K_NONE;
    for (etreeabs k : s_keepinuse) flags[k - FIRST_KIND] |= K_KEEPINUSE;
    for (etreeabs k : s_ownkinds) flags[k - FIRST_KIND] |= K_OWN;
    for (const t_settingkind& s : s_showkinds) {
      flags[s.kind - FIRST_KIND] |= K_SHOW;
      showtag[s.kind - FIRST_KIND] = s.setting;
    }
    for (const t_settingkind& s : s_setkinds) {
      flags[s.kind - FIRST_KIND] |= K_SET;
      showtag[s.kind - FIRST_KIND] = s.setting;
    }
    tree_nodes_bind(handler, FIRST_KIND);
  }
};

t_table& made_table() {
  static t_table t;
  return t;
}

// Made once, by the binding of the handlers at start-up: each node then reads
// one pointer, not the guard of a local static.
std::atomic<t_table*> s_table{nullptr};

inline t_table& table() {
  t_table* t = s_table.load(std::memory_order_acquire);
  if (!t) {
    t = &made_table();
    s_table.store(t, std::memory_order_release);
  }
  return *t;
}

// A value a word gives is in the session's own variables, whatever the word
// made it from; nothing to look at until a fraction variable is declared.
void session_result(t_cctx* cctx, int index) {
  if (!cdiv_anyfracvar() || zlk_errorflag()) return;
  absrun_enum* tag;
  absrun_data* value;
  tree_getedparam_int(cctx, index, tag, value);
  if (*tag == kr_coef) cdiv_sessionform(cctx, value->c);
  else if (*tag == kr_opaque && value->obj) value->obj = cdiv_sessionvalue(cctx, value->obj);
}

}  // namespace

void tree_int_setreset(void (*reset)()) { s_reset = reset; }

void tree_int_sethandler(etreeabs kind, t_tree_handler h) {
  if (kind < FIRST_KIND || kind > LAST_KIND) zlk_iceerror(1022, "tree_int_sethandler", int(kind));
  table().handler[kind - FIRST_KIND] = h ? h : tree_notavailable_int;
}

t_tree_handler tree_int_gethandler(etreeabs kind) {
  if (kind < FIRST_KIND || kind > LAST_KIND) return nullptr;
  t_tree_handler h = table().handler[kind - FIRST_KIND];
  return h == tree_notavailable_int ? nullptr : h;
}

// Show form of a setting word: slot index shows that setting.
static void tree_varglobaleinfo_int(t_cctx* cctx, int index, t_setting setting) {
  absrun_enum* t;
  absrun_data* v;
  tree_getedparam_int(cctx, index, t, v);
  *t = kr_setting;
  v->i = setting;
}

int tree_int(t_cctx* cctx, int index, treeabs* node) {
  if (!node || cctx->getStopLoop() || zlk_errorflag()) {
    tree_run_getstack(cctx)->tags[index] = kr_end;
    return 0;
  }
  if (zlk_threadstacklow(16)) {
    // an expression nested deeper than the native stack can follow
    tree_run_getstack(cctx)->tags[index] = kr_end;
    zlk_runlocerror(cctx, node->loc, 704);
    return 0;
  }
  if (s_absruninfo.node) {
    s_absruninfo.node(cctx, node->loc, node, s_absruninfo.nodedata);
  } else if (node->kind == et_entier && (node->flags & TREE_SMALLINT)) {
    // A small integer literal, the commonest leaf: its value is the node's,
    // nothing it does can fail, allocate, use a name or move the location,
    // so the frame below would only be saved and put back.
    absrun_enum* tag;
    absrun_data* value;
    tree_getedparam_int(cctx, index, tag, value);
    value->i = node->literal;
    *tag = kr_entier;
    return 0;
  }
  elt_runpile* pile = tree_run_getpile(cctx);
  const unsigned savedinuse = pile->inuse.getIdUsed();
  // copied whole, as bytes: these two copies are run for every node
  t_tree_loc savedloc;
  std::memcpy(&savedloc, &pile->loc, sizeof savedloc);
  std::memcpy(&pile->loc, &node->loc, sizeof savedloc);

  t_table& t = table();
  const int32_t kind = node->kind;
  const bool known = kind >= FIRST_KIND && kind <= LAST_KIND;
  int status = 0;
  // most nodes: a handler of the table, no setting shown
  uint8_t flags = known ? t.flags[kind - FIRST_KIND] : K_NONE;
  // A block the system refuses below a handler ends that statement with
  // error 436, never the session: the innermost node catches it, so it
  // unwinds only the work of one handler, never a frame of the interpreter.
  // The kernel's allocators and the numbers' libraries throw too inside.
  try {
    // scopes nest: the node of a statement opens one, the nodes below it
    // live within it
    std::optional<t_zlk_recoverable> recoverable;
    if (!zlk_recoverable()) recoverable.emplace();
    if (!(flags & (K_OWN | K_NONE | K_SHOW))) {
      t.handler[kind - FIRST_KIND](cctx, index, node);
      session_result(cctx, index);
      if (flags & K_SET) tree_varglobaleinfo_int(cctx, index, t.showtag[kind - FIRST_KIND]);
    } else switch (kind) {
      case et_lpara_int: status = lpara_int(cctx, index, node->children); break;
      case et_lpara_cmd_int: status = lpara_cmd_int(cctx, index, node->children); break;
      case et_cmd:
      case et_extractsymbole_adr:
      case et_extractsymbole_adr_readonly:
      case et_extractsymbole_val: tree_cmd_int(cctx, index, node, &status); break;
      case et_quit:
        if (node->children && node->children->item->tag == ep_int) cctx->setQuitStatus(node->children->item->u.i);
        cctx->setStopLoop(true);
        status = 1;
        break;
      case et_quiet: break;
      case et_lpara_getitem:
      case et_opaque: para_int(cctx, index, node->children->item); break;
      case et_pause: zlk_pause(cctx); break;
      case et_reset:
      case et_reset_2:
        // The reset restarts every subsystem: start-up, above them all, owns it.
        if (!s_reset) {
          zlk_runlocerror(cctx, node->loc, 701);
          break;
        }
        s_reset();
        if (kind == et_reset_2) zlk_include(cctx, nullptr, false);
        break;
      default:
        if (flags & K_NONE) {
          zlk_iceerror(1022, "tree_int", int(kind));
          break;
        }
        tree_varglobaleinfo_int(cctx, index, t.showtag[kind - FIRST_KIND]);  // K_SHOW
    }
  } catch (const std::bad_alloc& e) {
    tree_run_getstack(cctx)->tags[index] = kr_end;
    zlk_runnomemory(e);
    zlk_givebackfreed();
    status = 0;
  }
  // Handlers pop every frame they push: this is the frame of the node's start.
  pile = tree_run_getpile(cctx);
  std::memcpy(&pile->loc, &savedloc, sizeof savedloc);
  if (!known || !(flags & K_KEEPINUSE)) pile->inuse.setIdUsed(savedinuse);
  return status;
}

int tree_int(t_cctx* cctx, int index, treeabs* node, absrun_enum*& tag, absrun_data*& value) {
  int r = tree_int(cctx, index, node);
  tree_getedparam_int(cctx, index, tag, value);
  return r;
}
