// The system's services: memory, temporary files and child processes, threads,
// signals, paths, huge pages, the module loader, libraries loaded on first use,
// the kernel's streams, the processor's features. The door of runtime/system/:
// outside runtime/ the room is included through this header alone.
#pragma once
#include "runtime/system/zlk_cpufeatures.h"
#include "runtime/system/zlk_hugepages.h"
#include "runtime/system/zlk_lazylib.h"
#include "runtime/system/zlk_ltdl.h"
#include "runtime/system/zlk_os.h"
#include "runtime/system/zlk_path.h"
#include "runtime/system/zlk_signal.h"
#include "runtime/system/zlk_state.h"
#include "runtime/system/zlk_thread.h"
