// The smallest or largest of several script values: each value's own extremum
// (a vector's smallest or largest element), compared by the generic comparison;
// and the element-wise extremum of several real vectors (MIN, MAX).
#pragma once
#include "runtime/containers/containers.h"

class t_idcommon;
class t_detidcommon;

// A new value owned by the caller (the first of equal ones); null for an empty
// list or after an error. The values leave the list.
t_idcommon* tabnum_coef_min(t_simplelist<t_detidcommon*>& values);
t_idcommon* tabnum_coef_max(t_simplelist<t_detidcommon*>& values);

// Element i of the result is the smallest (largest) element i of the values:
// real vectors of one kind and length, an array giving its vectors. A new
// vector owned by the caller; null for an empty list or after an error (528 a
// value of another type, 485 a vector of another kind, 150 of another length).
// The list is destroyed with the values it still holds.
t_idcommon* tabnum_minterme(t_vectorptr<t_detidcommon*>* values);
t_idcommon* tabnum_maxterme(t_vectorptr<t_detidcommon*>* values);
