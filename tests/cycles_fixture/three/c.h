// Back to the first folder: a cycle of three; and on to a fourth.
#pragma once
#include "one/a.h"
#include "side/d.h"
