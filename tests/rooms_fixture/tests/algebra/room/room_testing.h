// A helper of the room's unit tests.
#pragma once
#include "algebra/room/inner.h"
