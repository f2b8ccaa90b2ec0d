// The algebra reaches inside any room.
#include "algebra/room/inner.h"
#include "algebra/room/deeper/deep.h"
