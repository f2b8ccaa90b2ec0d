/*
 * Stores the pointer given to zlk_idtables_register, uncopied, so the tables must outlive every
 * use of the reference zlk_idtables returns.
 */
#include "runtime/objects/idtables.h"
#include "runtime/errors/zlk_error.h"
#include "runtime/hooks/zlk_hook.h"

namespace {
const t_zlk_idtables* s_tables = nullptr;
ZLK_HOOKSLOT("zlk_idtables_register", s_tables);
}  // namespace

void zlk_idtables_register(const t_zlk_idtables* tables) { s_tables = tables; }

const t_zlk_idtables& zlk_idtables() {
  return *zlk_hooked(s_tables, "zlk_idtables");
}
