// Placeholder start-up entries of the number kinds until they land.
#include "runtime/zlk_placeholder.h"
#include "startup/zlk_startup_calls.h"

ZLK_PLACEHOLDER void zlk_random_init() {}
