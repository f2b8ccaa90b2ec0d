// The folder above its room includes the room, and a folder below both.
#include "algebra/room/room.h"
#include "low/base.h"
