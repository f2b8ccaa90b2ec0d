// Placeholder start-up entries of console input and prompts until they land.
#include "runtime/zlk_placeholder.h"
#include "runtime/zlk_startup_calls.h"

ZLK_PLACEHOLDER void setdefaultprompt_default(t_cctx*) {}
ZLK_PLACEHOLDER void zlk_load_history(const char*) {}
ZLK_PLACEHOLDER void zlk_save_history(const char*) {}
