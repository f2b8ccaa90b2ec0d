/*
 * Fills another file's table from a constructor by plain assignment, with no call to find.
 */
#include "fixture.h"

namespace {
struct t_fill {
  t_fill() { g_fx_table[1] = 7; }
};
t_fill s_fill;
}  // namespace
