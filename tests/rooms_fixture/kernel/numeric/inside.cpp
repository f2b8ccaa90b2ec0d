// The numeric layer reaches inside any of its rooms.
#include "numeric/room/inner.h"
