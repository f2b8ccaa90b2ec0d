// Placeholder start-up entries of the script front end and the interpreter until
// they land.
#include "runtime/zlk_placeholder.h"
#include "startup/zlk_startup_calls.h"

ZLK_PLACEHOLDER void macro_efface_tout(t_cctx*) {}
ZLK_PLACEHOLDER void zlk_declaretype_reset(t_cctx*) {}
