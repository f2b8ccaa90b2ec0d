// Vectors sorted together: a list of borrowed numerical vectors.
#pragma once

class t_idcommon;
class t_vecnum;

struct list_tabnum {
  t_vecnum* vector;  // not owned
  list_tabnum* next;
};

// Appends the vector, or every vector element of an array, to the list; returns
// the head.
list_tabnum* add_list_tabnum(list_tabnum* list, t_idcommon* object);
// Frees the cells, not the vectors.
void delete_list_tabnum(list_tabnum* list);
