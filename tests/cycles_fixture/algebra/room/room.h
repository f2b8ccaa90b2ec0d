// The room includes its parent folder: a cycle of two folders.
#pragma once
#include "algebra/start.h"
