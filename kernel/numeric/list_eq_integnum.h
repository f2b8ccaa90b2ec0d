// The equations of an integration or iteration request, in the order the
// script gives them: the variable (or variable array) integrated, its
// right-hand side and its initial value (none for an iteration equation).
#pragma once
#include <cstdint>

class t_idcommon;

struct list_eq_integnum {
  list_eq_integnum* next;
  t_idcommon* variable;  // not owned
  t_idcommon* rhs;
  t_idcommon* initial;   // null for an iteration equation
  int32_t rhs_owned;     // non-zero: the record deletes the value
  int32_t initial_owned;
  int32_t complex;       // the equation is complex
};

// One equation; the values are taken over when owned, referred to otherwise.
// Fatal error 436 when memory runs out.
list_eq_integnum* cree_list_eq_integnum(t_idcommon* variable, t_idcommon* rhs, int rhs_owned,
                                        t_idcommon* initial = nullptr, int initial_owned = 0);
// tail appended at the end of list; returns the head.
list_eq_integnum* concat_list_eq_integnum(list_eq_integnum* list, list_eq_integnum* tail);
void convert_list_eq_integnum_2_complexe(list_eq_integnum* eq);
void delete_list_eq_integnum(list_eq_integnum* list);
