// Numbers in slots: literals turned into coefficients, the checks that bring an
// operand to a 32-bit or 64-bit integer, a double or a real coefficient, and the
// index ranges built from them.
#pragma once
#include "language/interp/absrun.h"
#include "runtime/errors/errors.h"

class t_cctx;

// ---- numbers to coefficients ----
bool tree_literal_kind_missing(t_cctx* cctx);
void tree_entier2coef_run(absrun_enum* tag, absrun_data* value);
void tree_entierlong2coef_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value);
void tree_dbl2coef_run(absrun_enum* tag, absrun_data* value);

// ---- number checks ----
void tree_check_entier_locrun(t_cctx* cctx, absrun_enum* tag, absrun_data* value, const t_tree_loc* loc);
void tree_check_entierlong_locrun(t_cctx* cctx, absrun_enum* tag, absrun_data* value, const t_tree_loc* loc);
void tree_check_double_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value, const t_tree_loc* loc);
void tree_check_reel_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value, const t_tree_loc* loc);

// ---- index ranges ----
void tree_bornetabisole_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value, const t_tree_loc* loc);
void tree_file_action_borne_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value);
