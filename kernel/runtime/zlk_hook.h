// Hooks that a higher layer registers when the kernel library is loaded: one
// still missing when it is called is a build fault, not something input can do:
// internal error 1000, whose text names the accessor and the null hook.
#pragma once
#include "runtime/zlk_error.h"

// A function pointer or a registered record's address.
template <class F>
F zlk_hooked(F f, const char* name) {
  if (!f) zlk_iceerror(1000, name, "NULL");
  return f;
}

// A record of hooks registered as a whole, judged by one of its entries.
template <class R, class M>
const R& zlk_hooked(const R& record, M R::*entry, const char* name) {
  if (!(record.*entry)) zlk_iceerror(1000, name, "NULL");
  return record;
}
