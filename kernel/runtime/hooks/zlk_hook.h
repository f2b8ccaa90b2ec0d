// Hooks that a higher layer registers at start-up: one
// still missing when it is called is a build fault, not something input can do:
// internal error 1000, whose text names the accessor and the null hook.
#pragma once
#include "runtime/errors/zlk_error.h"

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

// Every hook slot of the kernel is listed where it is defined, so that start-up
// can be checked: once it is over, each slot is filled, by its owner or by a
// stand-in that reports its own name. (Lists of listeners, such as the vetoes of
// assignment, may stay empty and are not slots.) The linker gathers the records
// (one per slot, in the section "zlk_hookslots"); no code runs to build the list.
struct t_zlk_hookslot {
  const char* name;
  bool (*filled)();
};
#define ZLK_HOOKSLOT_CAT2(a, b) a##b
#define ZLK_HOOKSLOT_CAT(a, b) ZLK_HOOKSLOT_CAT2(a, b)
// NAME: the slot's name in reports; SLOT: an expression that is null while the
// slot is empty (the pointer, or the entry a record is judged by).
#define ZLK_HOOKSLOT(NAME, SLOT)                                                                         \
  [[gnu::used, gnu::section("zlk_hookslots")]] constinit const t_zlk_hookslot ZLK_HOOKSLOT_CAT(          \
      s_hookslot_, __COUNTER__){NAME, [] { return (SLOT) != nullptr; }}
// The listed slots, in no particular order: [zlk_hookslots_begin, zlk_hookslots_end).
const t_zlk_hookslot* zlk_hookslots_begin();
const t_zlk_hookslot* zlk_hookslots_end();
