// Placeholder start-up entries of the kernel's value classes until they land.
#include "runtime/zlk_placeholder.h"
#include "startup/zlk_startup_calls.h"

ZLK_PLACEHOLDER void zlk_env_init() {}
ZLK_PLACEHOLDER void cleanenv() {}
