// The registrar apart from the registry: in one file with it, an optimising
// clang inlines fx_sethook into the constructor (it takes no account of
// interposition), which then fills the registry's own table without a call.
#include "fixture.h"

t_registrar::t_registrar(void (*hook)()) { fx_sethook(hook); }
