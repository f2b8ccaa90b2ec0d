// The script values of the layer: series and constants, the truncation values
// TRONC and TRMON, the value facade of the algebra, and the accumulation,
// extraction and exports of series. The door of series/values/: outside series/
// the room is included through this header alone.
#pragma once
#include "series/values/constante.h"
#include "series/values/idcoef.h"
#include "series/values/idobject.h"
#include "series/values/serie.h"
#include "series/values/trmonid.h"
#include "series/values/troncid.h"
