// Derivation, integration, substitution, real powers and exponentials of block
// series, Fourier blocks' derivatives and integrals, and harmonics multiplied
// by arrays. The door of blocks/calculus/: outside blocks/ the room is included
// through this header alone.
#pragma once
#include "blocks/calculus/cfcalc.h"
#include "blocks/calculus/hderinteg.h"
#include "blocks/calculus/hsubst.h"

// The start-up entries of the room's files, called by blocks_startup.
void hsubst_register();
void hderinteg_register();
void hcoef_angmul_register();
void hpower_register();
