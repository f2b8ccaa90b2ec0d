// What the number kinds stand on: the life cycle of every number type, the
// records that own no storage, GMP's storage, the overflow-checked machine
// rationals, what the GMP kinds share, and the declarations of the usual
// functions of a coefficient, which the functions room defines. The door of
// numbers/common/: outside numbers/ the room is included through this header
// alone.
#pragma once
#include "numbers/common/coef_funcmath.h"
#include "numbers/common/numlife.h"
#include "numbers/common/numlife_machine.h"
#include "numbers/common/ratovf.h"
