// The vector tables for the unit tests of vectors: the machine number kinds,
// the interpreter's world and the vector dispatch table, once per process as
// at start-up.
#pragma once
#include "language/interp_testing.h"
#include "numbers/machine_testing.h"
#include "numeric/numeric_startup.h"

inline void vecnum_test_tables() {
  static bool done = [] {
    machine_test_tables();
    vecnum_vtable_init();
    vecnumintdbl_vtable_init();
    return true;
  }();
  (void)done;
}

// A world with the vector tables.
class VecnumWorld : public InterpWorld {
 protected:
  void SetUp() override {
    InterpWorld::SetUp();
    vecnum_test_tables();
  }
};
