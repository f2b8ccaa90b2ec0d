// The commands of numerical vectors, arrays, files, integrators, orbits and
// frequency analysis: their handlers, bound into the interpreter's command
// table at start-up.
#pragma once
#include "language/frontend/treeabs.h"
#include "runtime/records/records.h"

class t_cctx;
class t_vecnum;

typedef coef (*t_tabnum_to_coef_func)(const t_vecnum* v);
typedef int (*t_tabnum_to_int_func)(const t_vecnum* v);

// A coefficient or an integer from one vector argument; the vector is freed.
void tree_func_tabnum_to_coef_int(t_cctx* cctx, int index, treeabs* node, t_tabnum_to_coef_func f);
void tree_func_tabnum_to_int_int(t_cctx* cctx, int index, treeabs* node, t_tabnum_to_int_func f);

// Binds the handlers and the cleaners of their list slots; until then these
// commands report error 701.
void numeric_cmd_bind();

// The groups numeric_cmd_bind binds besides its own.
void ellip_cmd_bind();
void elliptidtab_cmd_bind();
void freqa_cmd_bind();
void tableau_cftabexp_bind();
void tableau_coeftabexp_bind();
