// Completion candidates of tables that do not exist yet: user procedures and
// declared types. The interpreter defines these; until then they offer nothing.
#include "runtime/zlk_console.h"
#include "runtime/zlk_placeholder.h"

ZLK_PLACEHOLDER void zlk_completion_usermacros(t_cctx*, const char*, int, t_completion_list&) {}
ZLK_PLACEHOLDER void zlk_completion_types(const char*, int, t_completion_list&) {}
