// Products of recursive series whose leaves are all homogeneous or all Fourier
// blocks. The door of blocks/leaves/: outside blocks/ the room is included
// through this header alone.
#pragma once
#include "blocks/leaves/leafmul.h"
