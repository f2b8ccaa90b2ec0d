// Placeholder start-up entries of the modular arithmetic until it lands.
#include "runtime/zlk_placeholder.h"
#include "runtime/zlk_startup_calls.h"

ZLK_PLACEHOLDER void libsimodp_set_memory_functions(void* (*)(uint64_t, uint64_t, uint64_t),
                                                    void (*)(void*, uint64_t, uint64_t, uint64_t)) {}
ZLK_PLACEHOLDER void coefintmod_initvtable(t_cctx*) {}
ZLK_PLACEHOLDER void vecnumintmodsmall_vtable_init() {}
ZLK_PLACEHOLDER void idpolintmod_vtable_init() {}
