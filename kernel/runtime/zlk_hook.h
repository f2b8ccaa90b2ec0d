// Hooks that a higher layer registers when the kernel library is loaded: one
// still missing when it is called is a build fault, not something input can do.
#pragma once
#include "runtime/zlk_error.h"

template <class F>
F zlk_hooked(F f, const char* name) {
  if (!f) zlk_iceerror(1000, name);
  return f;
}
