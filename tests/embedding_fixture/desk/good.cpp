#include <vector>
#include "own.h"
#include "startup/zelk.h"
#include <startup/zelk.h>
#include "../kernel/startup/zelk.h"
#include "generated_by_the_build.inc"
