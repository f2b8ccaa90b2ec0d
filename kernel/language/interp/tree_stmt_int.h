// Interpretation of statement objects (the node items that carry a statement object).
#pragma once

class t_cctx;
class t_tree_stmt;

// Evaluates the statement object into slot index; non-zero asks the console loop to end.
int tree_stmt_int(t_cctx* cctx, int index, t_tree_stmt* stmt);
// Fills the statement-object dispatch of the interpreter.
void tree_stmt_int_init();
