// Handlers shared by commands that differ only in the worker they call: the
// dispatcher passes the worker, the handler prepares the slots and stores the
// worker's result with a fixed tag.
#pragma once
#include <cstdio>
#include "runtime/records/records.h"
#include "language/frontend/treeabs.h"

class t_cctx;
class t_idcommon;
class t_id_elt;
class t_detidcommon;
template <class T>
class t_vectorptr;
template <class T>
class t_simplelist;

typedef coef (*t_coef_func_1_arg)(coef c, int handover);
typedef t_idcommon* (*t_list_tabnum_coef_reel_func)(t_simplelist<t_detidcommon*>& values);
typedef t_idcommon* (*t_list_tabnum_to_tabnum_func)(t_vectorptr<t_detidcommon*>* values);
typedef void (*t_int_to_void_func)(int32_t n);
typedef int (*t_id_to_bool_func)(t_cctx* cctx, t_id_elt* ref);
typedef void (*t_id_msg_to_void_func)(t_cctx* cctx, t_id_elt* ref, const char* filename, const char* message);

// The worker on the operand's coefficient; any other value is error 516 with the
// command's name.
void tree_coef_func_1_arg_int(t_cctx* cctx, int index, treeabs* node, t_coef_func_1_arg f, const char* name);
// The same for numer and denom: a fraction's polynomial part comes back as
// the fraction part/1, the form the session gives its fraction variables.
void tree_coef_part_int(t_cctx* cctx, int index, treeabs* node, t_coef_func_1_arg f, const char* name);
void tree_list_tabnum_coef_reel_func_int(t_cctx* cctx, int index, treeabs* node, t_list_tabnum_coef_reel_func f);
void tree_list_tabnum_to_tabnum_func_int(t_cctx* cctx, int index, treeabs* node, t_list_tabnum_to_tabnum_func f);
void tree_func_int_to_void_int(t_cctx* cctx, int index, treeabs* node, t_int_to_void_func f);
void tree_func_id_to_bool_int(t_cctx* cctx, int index, treeabs* node, t_id_to_bool_func f);
void tree_func_id_msg_to_void_int(t_cctx* cctx, int index, treeabs* node, t_id_msg_to_void_func f);
