/*
 * Passes a hook to a registrar whose constructor, defined elsewhere, calls fx_sethook.
 */
#include "fixture.h"

namespace {
void hook() {}
const t_registrar s_registrar(&hook);
}  // namespace
