#include "own.h"
#include "runtime/cctx.h"
#include <runtime/cctx.h>
#include "../kernel/runtime/cctx.h"
#include PROGRAM_HEADER
