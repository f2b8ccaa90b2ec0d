// Back to the first folder: a longer cycle through the same folders.
#pragma once
#include "one/a.h"
