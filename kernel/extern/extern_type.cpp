// Structure types declared by scripts. Process-wide, like the declarable type
// names. A replaced type is kept, not freed: objects and method frames still
// running may name it until they end.
#include "extern/extern_type.h"
#include <cstring>
#include <memory>
#include <vector>
#include "language/interp/idclass.h"
#include "extern/extern_startup.h"

namespace {
struct t_entry {
  std::unique_ptr<t_idclass_type> type;
  bool current;
};
std::vector<t_entry>& registry() {
  static std::vector<t_entry> r;
  return r;
}
}  // namespace

void zlk_extern_type_declarestruct(t_idclass_type* type) {
  for (t_entry& e : registry())
    if (e.current && strcmp(e.type->getName(), type->getName()) == 0) e.current = false;
  registry().push_back({std::unique_ptr<t_idclass_type>(type), true});
}

t_idclass_type* zlk_extern_type_find_idclass(const char* name) {
  if (!name) return nullptr;
  for (const t_entry& e : registry())
    if (e.current && strcmp(e.type->getName(), name) == 0) return e.type.get();
  return nullptr;
}

t_idclass_type* zlk_extern_type_find_idclass(short flag) {
  for (const t_entry& e : registry())
    if (e.type->getFlag() == flag) return e.type.get();
  return nullptr;
}

// The interpreter declares and finds script structure types through this, from
// start-up on.
namespace {
const t_idclass_registry s_registry = {
    zlk_extern_type_declarestruct,
    [](const char* name) { return zlk_extern_type_find_idclass(name); },
    [](short flag) { return zlk_extern_type_find_idclass(flag); },
};
}  // namespace

void extern_type_register() { zlk_idclass_setregistry(&s_registry); }
