// Placeholder scheduler entries until the scheduler lands: the calling thread is
// the only worker.
#include "runtime/zlk_placeholder.h"
#include "runtime/zlk_startup_calls.h"

ZLK_PLACEHOLDER int VELTA_init(const char*, const char*) { return 1; }
ZLK_PLACEHOLDER void VELTA_setidlefunc(void (*)(int)) {}
ZLK_PLACEHOLDER void VELTA_finalize() {}
