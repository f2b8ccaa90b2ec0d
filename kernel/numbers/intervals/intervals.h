// The real interval kinds (double and quad bounds), their text forms and fused
// cells. The door of numbers/intervals/: outside numbers/ the room is included
// through this header alone.
#pragma once
#include "numbers/intervals/affinterval.h"
#include "numbers/intervals/intdblcoef.h"
#include "numbers/intervals/intquadcoef.h"
#include "numbers/intervals/intreel_ops.h"
#include "numbers/intervals/typed_assign.h"
