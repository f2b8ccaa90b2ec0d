// The register of kinds: the block kernels and block products each number kind
// registers at start-up, and the zero kind's entries. The door of
// blocks/registers/: outside blocks/ the room is included through this header
// alone.
#pragma once
#include "blocks/registers/hcoef_register.h"

// The start-up entries of the room's files, called by blocks_startup.
void zero_hcoef_register();
void hcoef_register();
