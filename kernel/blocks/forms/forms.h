// The printers, the OpenMath form and the binary series-file records of block
// series. The door of blocks/forms/: outside blocks/ the room is included
// through this header alone.
#pragma once
#include "blocks/forms/haffiche.h"
#include "blocks/forms/hcoef_openmath.h"
#include "blocks/forms/hcoef_records.h"

// The start-up entries of the room's files, called by blocks_startup.
void haffiche_register();
