// The slot's life on the evaluation stack: conversion of numbers, coefficients and
// references into objects, re-conversion of pending values, the identifiers in use
// on the stack, slot clean-up, and the internal error naming a slot's tag. Every
// routine takes the slot as (tag, value) and rewrites it in place; failures are
// numbered run-time errors. The checks and conversions built on these are in
// tree_run_numbers.h, tree_run_operands.h and tree_run_names.h.
#pragma once
#include "language/interp/absrun.h"
#include "runtime/containers/containers.h"

class t_cctx;
class t_id_elt;
class t_idcommon;

// ---- coefficients and references to objects ----
// Returns whether the slot was converted.
bool tree_default2opaque_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value);
void tree_coef2opaque_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value);
void tree_operande2opaque_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value);
// A reference becomes an owned copy of its value.
void tree_symboleval_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value);
// A reference becomes its value, not copied.
void tree_symboleval_nd_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value);
// An operand of a binary operator becomes an object.
void tree_preprocess_bin1op_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value);
// Values of slots 0..n-1 brought to the new variable order / numeric mode.
void tree_tempvaluesord_run(t_cctx* cctx, absrun_enum* tags, absrun_data* values, int n);
void tree_tempvaluesconvertmodenum_run(t_cctx* cctx, absrun_enum* tags, absrun_data* values, int n);

// ---- identifiers in use (the innermost frame's first set) ----
void tree_run_addIdUsed(t_cctx* cctx, const t_id_elt* elt);
unsigned tree_get_IdUsed(t_cctx* cctx);
void tree_set_IdUsed(t_cctx* cctx, unsigned n);
int tree_run_canaffect(t_cctx* cctx, t_id_elt* elt);
// Whether an expression being evaluated uses the identifier (the check above,
// without its error).
bool tree_run_inuse(t_cctx* cctx, t_id_elt* elt);
int tree_run_canbedelete(t_cctx* cctx, t_genarbre<t_idcommon*>* node);
// Whether a procedure argument of the table depends on the candidate.
bool tree_int_canbedelete_checkdep(t_genarbre<t_idcommon*>* root, const t_idcommon* candidate);
// Whether the value being returned depends on the identifier.
bool tree_return_checkdep(const absrun_enumdata& value, const t_idcommon* id);
void tree_run_init();
void tree_run_reset();

// ---- clean-up and internal errors ----
void tree_run_cleanres(absrun_enum tag, absrun_data* value);
// Cleans slots 0..n-1 and marks them empty.
void tree_run_ncleanres(absrun_enum* tags, absrun_data* values, int n);
// Registers how slots of a tag owned by another subsystem are freed.
typedef void (*t_slot_cleaner)(absrun_data* value);
void tree_run_setcleaner(absrun_enum tag, t_slot_cleaner cleaner);
[[noreturn]] void tree_runiceerror(int n, const char* function, const char* parameter, absrun_enum tag);

// A kr_id_elt_tab_nom slot becomes a reference to a new series variable of that name.
void tree_crevar_run(t_cctx* cctx, absrun_enum* tag, absrun_data* value);

class t_fileio;
// The one current file of the ecriture/lecture/print/read/close commands; used
// from the interpreter's thread only.
t_fileio*& tree_file_double();
