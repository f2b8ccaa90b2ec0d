// Completion candidates of tables that do not exist yet: user and library
// procedures, loaded extension libraries, declared types. The interpreter and
// the outside-library loader define these; until then they offer nothing.
#include "runtime/zlk_console.h"
#include "runtime/zlk_placeholder.h"

ZLK_PLACEHOLDER void zlk_completion_usermacros(t_cctx*, const char*, int, t_completion_list&) {}
ZLK_PLACEHOLDER void zlk_completion_libmacros(t_cctx*, const char*, int, t_completion_list&) {}
ZLK_PLACEHOLDER void zlk_completion_extlibs(const char*, int, t_completion_list&) {}
ZLK_PLACEHOLDER void zlk_completion_types(const char*, int, t_completion_list&) {}
