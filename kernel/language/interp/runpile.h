// Execution frames (run piles) and the evaluation stack of the interpreter, the
// argument-list evaluators every node handler uses, and the statement and node
// hooks through which the debugger, the profiler and coverage watch execution.
#pragma once
#include <cstdint>
#include "language/interp/absrun.h"
#include "language/interp/ids_inuse.h"
#include "runtime/errors/errors.h"
#include "runtime/objects/objects.h"

class t_id_elt;
struct treesharedcode;
struct sttreeparse;
struct list_elt_tab;
struct cellule_parametre;
struct treeabs;
struct paraabs;
struct lparaabs;

// Kind of a frame.
enum erunpile : int32_t {
  erunpile_macro = 0,     // user procedure call
  erunpile_macrostl = 1,  // script-library procedure
  erunpile_for = 2,       // loop body ("for", sums, parallel-loop tasks)
  erunpile_file = 3,      // script file
  erunpile_eval = 4,      // temporary scope, evaluation started outside the statement flow
  erunpile_console = 5,   // read-eval loop
  erunpile_while = 6,     // "while" body
};

struct elt_runpile {
  const char* name;                    // procedure, loop variable or file name (borrowed), may be null
  treesharedcode* code;                // source text run in this frame (a reference is held), may be null
  elt_runpile* previous;               // enclosing frame, null for the outermost
  t_genarbre<t_idcommon*>* locals;     // root of the frame's local identifier tree
  cellule_parametre* privatenames;     // names declared private in this frame
  int8_t allprivate;                   // every new name is local, except the public ones
  cellule_parametre* publicnames;      // names declared public while allprivate is set
  absrun_enumdata* returnbuffer;       // filled by a "return" statement
  absrunstack* stack;                  // evaluation stack used by this frame
  int8_t ownstack;                     // the frame owns its stack
  sttreeparse* parse;                  // parser state of the console frame
  t_tree_loc loc;                      // node being evaluated
  erunpile kind;
  int32_t trydepth;                    // "try" statements running in this frame
  int32_t modenumchanges;              // numeric-mode changes since the last check
  t_ids_inuse inuse;                   // identifiers in use by the expression being evaluated
  t_ids_inuse inuse_ref;               // identifiers passed by reference to running procedures
};

// ---- frames ----

// The context's innermost frame; null for a null context or an empty chain.
// Inline, as the slot accessors below: every node asks for them several times.
inline elt_runpile* tree_run_getpile(t_cctx* cctx) { return cctx ? *cctx->getRunPile() : nullptr; }
// Pushes a new innermost frame working on the enclosing frame's stack.
elt_runpile* tree_run_setpile(t_cctx* cctx, erunpile kind, const char* name, treesharedcode* code,
                              t_genarbre<t_idcommon*>* locals);
// Gives the frame a fresh evaluation stack of its own.
void tree_run_addstack(elt_runpile* pile);
// Pops the context's innermost frame (the one given), freeing what it owns.
void tree_run_removepile(t_cctx* cctx, elt_runpile* pile);
void tree_run_setparse(elt_runpile* pile, sttreeparse* parse);
// Replaces the frame's source text: the old one is detached, the new one attached.
void tree_run_setsharedcode(elt_runpile* pile, treesharedcode* code);
void tree_run_setpile_entertry(elt_runpile* pile);
void tree_run_setpile_exittry(elt_runpile* pile);
// True when the frame or an enclosing one runs a "try" statement; false for null.
bool tree_run_getpile_isintrystatement(const elt_runpile* pile);
// Procedure frames (kinds 0 and 1): lookups never look past them.
inline bool tree_run_getpile_isinmacroexecution(const elt_runpile& pile) {
  return pile.kind == erunpile_macro || pile.kind == erunpile_macrostl;
}

extern "C" {
// Call-stack inspection for the front end: each call returns a new text (the
// caller frees it) for the next frame outward that has one, or null at the end.
const char* tree_run_getpile_string_first(elt_runpile** cursor);
const char* tree_run_getpile_string_next(elt_runpile** cursor);
// fn on every identifier of the frame's local tree, or of the global tree for null.
void tree_run_getpile_foreacharbre(t_cctx* cctx, elt_runpile* pile, void (*fn)(t_idcommon*, void*), void* data);
}

// Identifiers passed by reference to running procedures (the frame's second set).
void tree_int_addIdTabUsed(t_cctx* cctx, const t_id_elt* elt);
unsigned tree_int_getIdTabUsed(t_cctx* cctx);
void tree_int_setIdTabUsed(t_cctx* cctx, unsigned n);
// Vetoes: refuse (error 353; 352 or 487) while a frame holds the identifier.
int tree_int_canaffect(t_cctx* cctx, t_id_elt* elt);
// Whether a running procedure holds the identifier by reference (the check
// above, without its error).
bool tree_int_passedbyref(t_cctx* cctx, t_id_elt* elt);
int tree_int_canbedelete(t_cctx* cctx, t_genarbre<t_idcommon*>* node);

// ---- evaluation stack ----

absrunstack* tree_int_init(absrunstack* previous);
// Frees the stack and returns the previous one.
absrunstack* tree_int_end(absrunstack* stack);
// Doubles the capacity; slots keep their values.
void tree_int_increase(absrunstack* stack);
// Addresses of slot index of the innermost frame's stack.
inline absrunstack* tree_run_getstack(t_cctx* cctx) { return tree_run_getpile(cctx)->stack; }
inline void tree_getedparam_int(t_cctx* cctx, int index, absrun_enum*& tag, absrun_data*& value) {
  absrunstack* s = tree_run_getstack(cctx);
  tag = s->tags + index;
  value = s->values + index;
}

// Children into slots index, index+1, ...; the result is the status of the last
// child evaluated (non-zero ends the console loop).
int lpara_int(t_cctx* cctx, int index, lparaabs* list);
// Every child into slot index, cleaned after each.
int lpara_cmd_int(t_cctx* cctx, int index, lparaabs* list);
// Children into index+1, ...; slot index receives their count.
int lparatyped_int(t_cctx* cctx, int index, lparaabs* list);
int para_int(t_cctx* cctx, int index, paraabs* item);
int para_int(t_cctx* cctx, int index, paraabs* item, absrun_enum*& tag, absrun_data*& value);
// A series or constant slot becomes a coefficient slot; a slot holding any
// other value is left as it is, for the caller to refuse.
void IDCOMMON2TEMPOBJ(t_cctx* cctx, absrun_enum* tag, absrun_data* value);

// ---- statement and node hooks ----

typedef void (*t_hookint)(t_cctx*, t_tree_loc, void*);
typedef void (*t_hooknodeint)(t_cctx*, t_tree_loc, treeabs*, void*);
// The statement hooks and the node hook keep data of their own: the profiler
// and coverage can watch the same run.
struct t_absruninfo {
  t_hookint before;
  t_hookint after;
  void* stmtdata;
  t_hooknodeint node;
  void* nodedata;
};
extern t_absruninfo s_absruninfo;

extern "C" {
void zlk_set_funchookint(t_hookint before, t_hookint after, void* data);
void zlk_set_funchooknodeint(t_hooknodeint node, void* data);
}

// New text (caller frees): full path of the script file being read by the current
// context, or null when loc is null or not set, or no file is being read.
char* zlk_run_getcurrentfilename(const t_tree_loc* loc);
