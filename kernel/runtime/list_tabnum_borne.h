// A list of index ranges, one per array dimension.
#pragma once
#include "runtime/tabnum_borne.h"

struct list_tabnum_borne {
  tabnum_borne borne;
  list_tabnum_borne* next;
};

list_tabnum_borne* list_tabnum_borne_cree(tabnum_borne b, list_tabnum_borne* next);
list_tabnum_borne* list_tabnum_borne_copy(const list_tabnum_borne* l);
void list_tabnum_borne_delete(list_tabnum_borne* l);
