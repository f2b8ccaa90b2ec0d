// A unit test of the room's inside.
#include "numeric/room/inner.h"
