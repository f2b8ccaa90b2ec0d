// Syntax trees as a flat sequence of OpenMath integers (bodies of distributed loops).
#pragma once
#include "language/frontend/treeabs.h"

class t_cctx;
struct SCSCP_stFileclient;
struct SCSCP_omnode_t;

// Nonzero when every write succeeded; each stops at the first failed write.
int treeabs_export_openmath(t_cctx* cctx, SCSCP_stFileclient** stream, const treeabs* node);
int lpara_export_openmath(t_cctx* cctx, SCSCP_stFileclient** stream, const lparaabs* list);
int paraabs_export_openmath(t_cctx* cctx, SCSCP_stFileclient** stream, const paraabs* item);

// Trees received from outside are not trusted: a malformed or unsupported sequence
// reports run-time error TREE_IMPORT_ERROR, sets *error to 1 and yields null (a null
// tree, list or item is also a valid result, with *error 0).
constexpr int TREE_IMPORT_ERROR = 690;
treeabs* treeabs_import_openmath(t_cctx* cctx, SCSCP_stFileclient** stream, SCSCP_omnode_t*& cursor,
                                 int* error);
lparaabs* lpara_import_openmath(t_cctx* cctx, SCSCP_stFileclient** stream, SCSCP_omnode_t*& cursor,
                                int* error);
paraabs* paraabs_import_openmath(t_cctx* cctx, SCSCP_stFileclient** stream, SCSCP_omnode_t*& cursor,
                                 int* error);
