// Fourier blocks (kind 16): descriptors and values, sums, products and their
// kernels, divisions, conversions, extraction, one-operand services, sampled
// functions, walks and printers. The door of blocks/fourier/: outside blocks/
// the room is included through this header alone.
#pragma once
#include "blocks/fourier/cfmul_leaves.h"
#include "blocks/fourier/cfsubstf.h"

// The start-up entries of the room's files, called by blocks_startup.
void cf_init();
void cf_reset();
void affcf_register();
void cfwalk_register();
