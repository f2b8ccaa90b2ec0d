// Operand requirements: each routine accepts the operands an operation can take
// (a coefficient, a number, a numerical vector, an array, a text), converting the
// slot where it may, and otherwise reports its numbered error. The tree_try_ forms
// report nothing and say whether the operand fits.
#pragma once
#include "language/interp/absrun.h"
#include "runtime/errors/errors.h"

class t_cctx;

void tree_operation_coef_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value);
void tree_operation_tabnum_coef_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value);
void tree_operation_coefnum_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value);
void tree_operation_tabnum_coefnum_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value);
void tree_operation_tabnum_coef_reel_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value);
void tree_operation_tab_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value);
void tree_operation_tabnum_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value);
// A real (error 45) or complex (error 53) numerical vector.
void tree_operation_tabnum_reel_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value);
void tree_operation_tabnum_compl_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value);
// The same, a named vector read in place (borrowed) rather than copied: for a
// command that only reads it, and whose arguments' names stay in use, so that
// no procedure of a later argument replaces it, until the command has read it.
void tree_operation_tabnum_reel_nd_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value);
void tree_operation_tabnum_compl_nd_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value);
void tree_operation_tab_or_tabnum_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value);
void tree_operation_chaine_locrun(t_cctx* cctx, absrun_enum* tag, absrun_data* value, const t_tree_loc* loc);
bool tree_try_operation_tab_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value);
bool tree_try_operation_chaine_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value);
// Whether the slot is (or names) a real numerical vector; a name becomes its value.
bool tree_try_operation_tabnum_reel_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value);
