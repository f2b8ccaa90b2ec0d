#include "runtime/hooks/zlk_hook.h"

// The bounds of the section, defined by the linker.
extern "C" const t_zlk_hookslot __start_zlk_hookslots[];
extern "C" const t_zlk_hookslot __stop_zlk_hookslots[];

const t_zlk_hookslot* zlk_hookslots_begin() { return __start_zlk_hookslots; }
const t_zlk_hookslot* zlk_hookslots_end() { return __stop_zlk_hookslots; }
