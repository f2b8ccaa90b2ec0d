// The stand-in of the door of runtime/objects/ for the builds over the
// stand-ins of tests/language/fuzz/stub/: only the headers of the room their
// sources include, which the stand-ins beside it shadow.
#pragma once
#include "runtime/objects/cctx.h"
#include "runtime/objects/chaine.h"
#include "runtime/objects/idcommon_tmpl.h"
#include "runtime/objects/varzelk.h"
