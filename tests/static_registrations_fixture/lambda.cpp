/*
 * Registers kind 3 before main, inside a lambda called where it is written.
 */
#include "fixture.h"

const bool s_registered = [] {
  fx_register_kind(3);
  return true;
}();
