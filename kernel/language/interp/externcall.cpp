// The outside-call operations the outside-library layer registers.
#include "language/interp/externcall.h"
#include "runtime/hooks/hooks.h"

namespace {
const t_externcall_hooks* s_hooks = nullptr;
ZLK_HOOKSLOT("tree_externcall_sethooks", s_hooks);
}  // namespace

// Only the pointer is kept, so the table passed in has to stay alive for as long as calls go
// through it.
void tree_externcall_sethooks(const t_externcall_hooks* hooks) { s_hooks = hooks; }

const t_externcall_hooks& tree_externcall_hooks() { return *zlk_hooked(s_hooks, "tree_externcall_sethooks"); }
