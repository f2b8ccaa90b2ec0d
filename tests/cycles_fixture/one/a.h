// Out of the cycle to low/, then on by a path beside the includer.
#pragma once
#include "low/base.h"
#include "../two/b.h"
