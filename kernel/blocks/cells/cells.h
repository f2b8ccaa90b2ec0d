// The kernels of one block: element kernels and views, compaction, queries,
// walks, extremes, numeric modes, conjugation, calculus and angular work on a
// block's elements. The door of blocks/cells/: outside blocks/ the room is
// included through this header alone.
#pragma once
#include "blocks/cells/hcoef_compact.h"
#include "blocks/cells/hcoef_cplxkernels.h"
