// The node dispatcher: evaluates one syntax-tree node into one slot of the current
// evaluation stack.
#pragma once
#include <cstddef>
#include <cstdint>
#include "language/interp/absrun.h"
#include "language/frontend/treeabs.h"

class t_cctx;

// Evaluates the node into slot index; non-zero asks the console loop to end.
int tree_int(t_cctx* cctx, int index, treeabs* node);
// The same, then the addresses of slot index fetched after the evaluation.
int tree_int(t_cctx* cctx, int index, treeabs* node, absrun_enum*& tag, absrun_data*& value);

// A node handler: evaluates the node's children from slot index upward and leaves
// its result in slot index.
typedef void (*t_tree_handler)(t_cctx* cctx, int index, treeabs* node);

// Binds a node kind to its handler. The command bindings call it at start-up for
// every command whose worker exists; a kind without a handler is run-time error 701.
void tree_int_sethandler(etreeabs kind, t_tree_handler handler);
// One row of a group's handlers, as the build makes them from the table of words
// (words_handlers_GROUP.inc); the group binds its rows with one call.
struct t_tree_handler_row {
  etreeabs kind;
  t_tree_handler h;
};
template <size_t N>
void tree_int_sethandlers(const t_tree_handler_row (&rows)[N]) {
  for (const t_tree_handler_row& r : rows) tree_int_sethandler(r.kind, r.h);
}
// The same into the dispatcher's table while it is being made (the interpreter
// core's own groups, bound before any other).
template <size_t N>
void tree_int_fillhandlers(t_tree_handler* table, int32_t first, const t_tree_handler_row (&rows)[N]) {
  for (const t_tree_handler_row& r : rows) table[r.kind - first] = r.h;
}
t_tree_handler tree_int_gethandler(etreeabs kind);
