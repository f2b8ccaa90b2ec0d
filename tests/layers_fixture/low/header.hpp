#pragma once
// A header of any C++ extension is read.
#include "high/inline.h"
