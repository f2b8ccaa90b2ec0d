// Outside the algebra: the room's header, then its inside in every form.
#include "algebra/room/room.h"
#include "algebra/room/inner.h"
#include <algebra/room/inner.h>
#include "../algebra/room/deeper/deep.h"
#include "algebra/room/gone.h"
#include "algebra/top.h"
