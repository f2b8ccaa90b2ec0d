/*
 * Registers kind 4 before main, through the constructor of a namespace-scope object.
 */
#include "fixture.h"

namespace {
struct t_kind {
  t_kind() { fx_register_kind(4); }
};
t_kind s_kind;
}  // namespace
