// Tells the kernel's thread services which worker runs and how many there
// are. Kept out of the scheduler's own files, which also build alone.
#include "parallel/velta.h"
#include "runtime/system/system.h"
#include "parallel/parallel_startup.h"

void zlk_threadworkers_register() { zlk_thread_setworkers(VELTA_getindexcpu, VELTA_getmaxavailablecpu); }
