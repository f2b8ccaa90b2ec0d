// Weak stand-ins for the scheduler queries (see the header).
#include "runtime/zlk_velta_placeholder.h"
#include <thread>

namespace {
thread_local int t_indexcpu = -1;
}

__attribute__((weak)) int VELTA_getmaxavailablecpu() {
  unsigned n = std::thread::hardware_concurrency();
  return n == 0 ? 1 : static_cast<int>(n);
}
__attribute__((weak)) int VELTA_getindexcpu() { return t_indexcpu; }
__attribute__((weak)) void VELTA_setindexcpu(int index) { t_indexcpu = index; }
