// A unit test of the room's inside.
#include "algebra/room/room_testing.h"
#include "algebra/room/inner.h"
