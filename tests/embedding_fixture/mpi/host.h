#pragma once
#include "startup/zelk.h"
#include "parallel/comm.h"
