// What syntax trees need of the script values that their items own. Kept in one
// place so that the tree code itself never looks inside a value.
#pragma once
#include <cstdint>

class t_idcommon;
class t_cctx;
class t_tree_stmt;
struct SCSCP_stFileclient;
struct SCSCP_omnode_t;

// A new string value that adopts text (allocated with malloc; may be null).
t_idcommon* tree_object_newtext(char* text);
// The writable text of a string value.
char* tree_object_text(t_idcommon* obj);
t_idcommon* tree_object_copy(const t_idcommon* obj);
void tree_object_delete(t_idcommon* obj);
int tree_object_flag(const t_idcommon* obj);
int tree_object_export_openmath(t_cctx* cctx, SCSCP_stFileclient** stream, const t_idcommon* obj);
// A new value of type flag `flag` read from the stream, or null when the flag names no
// type or the value cannot be read.
t_idcommon* tree_object_import_openmath(t_cctx* cctx, int flag, SCSCP_stFileclient** stream,
                                        SCSCP_omnode_t*& cursor);

t_tree_stmt* tree_stmt_copy(const t_tree_stmt* stmt);
void tree_stmt_delete(t_tree_stmt* stmt);
int tree_stmt_export_openmath(t_cctx* cctx, SCSCP_stFileclient** stream, const t_tree_stmt* stmt);
