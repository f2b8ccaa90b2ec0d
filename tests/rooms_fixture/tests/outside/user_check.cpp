// A test outside the algebra: a helper of the room's tests is fine.
#include "algebra/room/room_testing.h"
#include "algebra/room/inner.h"
