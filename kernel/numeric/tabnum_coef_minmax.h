// The smallest or largest of several script values: each value's own extremum
// (a vector's smallest or largest element), compared by the generic comparison.
#pragma once
#include "runtime/zlk_simplelist.h"

class t_idcommon;
class t_detidcommon;

// A new value owned by the caller (the first of equal ones); null for an empty
// list or after an error. The values leave the list.
t_idcommon* tabnum_coef_min(t_simplelist<t_detidcommon*>& values);
t_idcommon* tabnum_coef_max(t_simplelist<t_detidcommon*>& values);
