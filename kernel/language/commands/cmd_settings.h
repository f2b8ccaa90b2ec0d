// The settings words: their write and read handlers (the limits they hold
// values to are in runtime/records/setting_ranges.h).
#pragma once
#include <cstdint>
#include "language/frontend/treeabs.h"

class t_cctx;

// Write handlers: row -1 means no limit; a refused value is run-time error 4 with
// the setting's name and leaves the destination unchanged.
void tree_setvarglobaleint_int(t_cctx* cctx, int index, treeabs* node, int32_t* dest, int row, const char* name);
void tree_setvarglobalesizet_int(t_cctx* cctx, int index, treeabs* node, uint64_t* dest, int row,
                                 const char* name);
void tree_setvarglobaledbl_int(t_cctx* cctx, int index, treeabs* node, double* dest);
// Keeps at most 520 characters in a buffer of 521.
void tree_setvarglobalestring_int(t_cctx* cctx, int index, treeabs* node, char* dest);
int tree_setvarglobalebool_int(t_cctx* cctx, int index, treeabs* node, int32_t* dest);

// Read handlers: the value into the slot as a plain number or a new string.
void tree_varglobaleint2op_int(t_cctx* cctx, int index, treeabs* node, int32_t value);
void tree_varglobaledbl2op_int(t_cctx* cctx, int index, treeabs* node, double value);
void tree_varglobalesizet2op_int(t_cctx* cctx, int index, treeabs* node, uint64_t value);
void tree_varglobalestring2op_int(t_cctx* cctx, int index, treeabs* node, const char* value);
