// Reached one way from the cycles: no cycle of its own.
#pragma once
#include "inner.h"
#include <vector>
#include "generated.tab.h"
