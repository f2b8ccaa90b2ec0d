// The algebra reaches inside any of its rooms.
#include "algebra/room/inner.h"
#include "algebra/room/deeper/deep.h"
// The algebra is outside the numeric layer: its door only.
#include "numeric/room/room.h"
#include "numeric/room/inner.h"
