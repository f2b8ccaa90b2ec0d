// The flattened products: untruncated products over machine words, truncated
// products cut from whole ones, and sums of exact products over one
// denominator. The door of series/flat/: outside series/ the room is included
// through this header alone.
#pragma once
#include "series/flat/fracreduce.h"
#include "series/flat/polymul_cut.h"
#include "series/flat/polymul_flatcore.h"
#include "series/flat/polymul_flatexact.h"
