#pragma once
#include "../../kernel/runtime/../runtime/cctx.h"
#include "../own.h"
