// A list of index ranges, one per array dimension.
#pragma once
#include <cstdio>
#include "runtime/containers/tabnum_borne.h"

class t_cctx;

struct list_tabnum_borne {
  tabnum_borne borne;
  list_tabnum_borne* next;
};

list_tabnum_borne* list_tabnum_borne_cree(tabnum_borne b, list_tabnum_borne* next);
list_tabnum_borne* list_tabnum_borne_copy(const list_tabnum_borne* l);
void list_tabnum_borne_delete(list_tabnum_borne* l);
// The number of nodes, 0 for a null list.
int list_tabnum_borne_count(const list_tabnum_borne* l);
// Debug form: "NULL" for a null list, else "{[first:last:step,flag],...}";
// false when a write failed.
bool list_tabnum_borne_debug(t_cctx* cctx, FILE* f, const list_tabnum_borne* l);
