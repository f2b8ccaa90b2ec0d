// Evaluation of block series at given values, and the fast block evaluator. The
// door of blocks/eval/: outside blocks/ the room is included through this
// header alone.
#pragma once
#include "blocks/eval/hfasteval.h"

// The start-up entries of the room's files, called by blocks_startup.
void hevalnum_register();
void hfasteval_register();
