// A bench: inside the algebra's rooms is fine, inside the numeric ones is not.
#include "algebra/room/inner.h"
#include "numeric/room/room.h"
#include "numeric/room/inner.h"
