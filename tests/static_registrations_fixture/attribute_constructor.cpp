/*
 * Sets cell 1 before main, from a function carrying the GNU constructor attribute.
 */
#include "fixture.h"

namespace {
__attribute__((constructor)) void early() { fx_setcell(1); }
}  // namespace
