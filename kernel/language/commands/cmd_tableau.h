// The script forms of arrays, bound at start-up.
#pragma once

class t_cctx;
struct list_declare_tabnum;

// Declares every record's array and assigns it to its reference; the list is freed.
bool run_list_declare_tabnum(t_cctx* cctx, list_declare_tabnum* list, short flag);
void delete_list_declare_tabnum(list_declare_tabnum* l);
void tableau_cmd_bind();
