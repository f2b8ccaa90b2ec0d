// The plain records the object model is made of: the 32-byte coefficient value,
// the variable order, truncation lists, per-variable marks, the
// frequency-analysis record, outside libraries, the numeric mode, the settings'
// ranges. The door of runtime/records/: outside runtime/ the room is included
// through this header alone.
#pragma once
#include "runtime/records/coef.h"
#include "runtime/records/externlib.h"
#include "runtime/records/modenum_type.h"
#include "runtime/records/ordre.h"
#include "runtime/records/setting_ranges.h"
#include "runtime/records/stnaf.h"
#include "runtime/records/tronclist.h"
