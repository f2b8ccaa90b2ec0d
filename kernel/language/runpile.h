// Execution frames (run piles) of the interpreter: only what the error layer and
// start-up read so far; the interpreter brings the rest of the record.
#pragma once
#include "language/tree_loc.h"

class t_cctx;
struct treesharedcode;
struct list_elt_tab;
class t_idcommon;
template <class T>
class t_genarbre;

// Kind of a frame.
enum erunpile : int {
  erunpile_macro = 0,     // user procedure call
  erunpile_macrostl = 1,  // script-library procedure
  erunpile_for = 2,       // loop body ("for", sums, parallel-loop tasks)
  erunpile_file = 3,      // script file
  erunpile_eval = 4,      // temporary scope, evaluation started outside the statement flow
  erunpile_console = 5,   // read-eval loop
  erunpile_while = 6,     // "while" body
};

struct elt_runpile {
  const char* name;       // procedure, loop variable or file name (borrowed), may be null
  treesharedcode* code;   // source text run in this frame, may be null
  elt_runpile* previous;  // enclosing frame, null for the outermost
  t_tree_loc loc;         // node being evaluated
  erunpile kind;
  int trydepth;           // number of "try" statements running in this frame
};

// The context's innermost frame; null for a null context or an empty chain.
elt_runpile* tree_run_getpile(t_cctx* cctx);
// Pushes a new innermost frame and returns it.
elt_runpile* tree_run_setpile(t_cctx* cctx, erunpile kind, const char* name, treesharedcode* code,
                              t_genarbre<t_idcommon*>* locals);
// Pops the context's innermost frame (the one given).
void tree_run_removepile(t_cctx* cctx, elt_runpile* pile);
void tree_run_setpile_entertry(elt_runpile* pile);
void tree_run_setpile_exittry(elt_runpile* pile);
// True when the frame or an enclosing one runs a "try" statement; false for null.
bool tree_run_getpile_isintrystatement(const elt_runpile* pile);
// New text (caller frees): the array name followed by the element's bracketed indices.
char* buildname_elttab(const char* arrayname, const list_elt_tab* indices);
// New text (caller frees): full path of the script file being read by the current
// context, or null when loc is null or not set, or no file is being read.
char* zlk_run_getcurrentfilename(const t_tree_loc* loc);
