// The argument drivers of node handlers: a node's arguments evaluated into stack
// slots, with the stop and error flags tested, for the interpreter's own
// one-operand nodes and for the built-in commands.
#pragma once
#include "language/frontend/treeabs.h"
#include "language/interp/absrun.h"
#include "language/interp/runpile.h"
#include "language/interp/tree_run.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"

// Stop or error pending: a handler returns without touching its slots.
inline bool tree_cmd_stopped(t_cctx* cctx) { return cctx->getStopLoop() || zlk_errorflag() != 0; }

// The slots a list of arguments is evaluated into, emptied first (what they held
// is nobody's value), so that after a failure each holds nothing or what its
// argument left, and all of them can go. Returns the count of arguments.
inline int tree_cmd_clearargs(t_cctx* cctx, int first, const lparaabs* list) {
  int n = 0;
  for (const lparaabs* l = list; l; l = l->next) ++n;
  absrunstack* s = tree_run_getstack(cctx);
  while (first + n + 10 >= s->capacity) tree_int_increase(s);
  for (int k = first; k < first + n; ++k) absrun_setend(s->tags[k], s->values[k]);
  return n;
}
inline void tree_cmd_dropargs(t_cctx* cctx, int first, int n) {
  absrun_enum* tag;
  absrun_data* value;
  tree_getedparam_int(cctx, first, tag, value);
  tree_run_ncleanres(tag, value, n);
}

// Runs a handler's work on the n slots from tag: if memory runs out (error
// 436), what the slots still hold goes with the unwinding. The work marks a
// slot empty before it hands the slot's temporary on, which is then the
// callee's, also when it unwinds.
template <class F>
void tree_cmd_guarded(absrun_enum* tag, absrun_data* value, int n, F&& work) {
  try {
    work();
  } catch (...) {
    tree_run_ncleanres(tag, value, n);
    throw;
  }
}

// The n evaluated arguments of node within the bounds the table of words gives
// the word's sized arguments; false after error 1609 for one past its bound.
bool tree_cmd_sizesok(t_cctx* cctx, const treeabs* node, const absrun_enum* tag, const absrun_data* value, int n);
// tree_cmd_stopped, or an argument past its bound.
inline bool tree_cmd_refused(t_cctx* cctx, const treeabs* node, int first, int n) {
  if (tree_cmd_stopped(cctx)) return true;
  absrun_enum* tag;
  absrun_data* value;
  tree_getedparam_int(cctx, first, tag, value);
  return !tree_cmd_sizesok(cctx, node, tag, value, n);
}

// Evaluates a node's arguments into the slots from `index` on and points tag and
// value at them; false when a stop or an error is pending afterwards or an
// argument is past its bound, the arguments already evaluated then freed.
inline bool tree_cmd_args(t_cctx* cctx, int index, treeabs* node, absrun_enum*& tag, absrun_data*& value) {
  const int n = tree_cmd_clearargs(cctx, index, node->children);
  lpara_int(cctx, index, node->children);
  if (tree_cmd_refused(cctx, node, index, n)) {
    tree_cmd_dropargs(cctx, index, n);
    return false;
  }
  tree_getedparam_int(cctx, index, tag, value);
  return true;
}

// As tree_cmd_args for a typed list: slot 0 receives the count of the items.
inline bool tree_cmd_typedargs(t_cctx* cctx, int index, treeabs* node, absrun_enum*& tag, absrun_data*& value) {
  const int n = tree_cmd_clearargs(cctx, index + 1, node->children);
  lparatyped_int(cctx, index, node->children);
  if (tree_cmd_refused(cctx, node, index + 1, n)) {
    tree_cmd_dropargs(cctx, index + 1, n);
    return false;
  }
  tree_getedparam_int(cctx, index, tag, value);
  return true;
}

// As tree_cmd_args, the identifiers named by the arguments released afterwards so
// that the handler may store into them.
inline bool tree_cmd_args_released(t_cctx* cctx, int index, treeabs* node, absrun_enum*& tag,
                                   absrun_data*& value) {
  const int n = tree_cmd_clearargs(cctx, index, node->children);
  const unsigned saved = tree_get_IdUsed(cctx);
  lpara_int(cctx, index, node->children);
  tree_set_IdUsed(cctx, saved);
  if (tree_cmd_refused(cctx, node, index, n)) {
    tree_cmd_dropargs(cctx, index, n);
    return false;
  }
  tree_getedparam_int(cctx, index, tag, value);
  return true;
}
