/*
 * Keeps one copy of the registered table; coef_ang is the entry the accessor passes to stand for
 * it.
 */
#include "language/commands/blockhooks.h"
#include "runtime/zlk_hook.h"

namespace {
t_block_hooks s_hooks{};
ZLK_HOOKSLOT("zlk_register_block_hooks", s_hooks.coef_ang);
}  // namespace

void zlk_register_block_hooks(const t_block_hooks& h) { s_hooks = h; }
const t_block_hooks& zlk_block_hooks() { return zlk_hooked(s_hooks, &t_block_hooks::coef_ang, "zlk_block_hooks"); }
