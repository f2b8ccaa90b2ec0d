// The registration functions, out of line so that every call stays a call.
#include "fixture.h"

namespace {
int s_kinds = 0;
void (*s_hook)() = nullptr;
}  // namespace

int g_fx_table[4];

void fx_register_kind(int kind) { s_kinds += kind; }
void fx_sethook(void (*hook)()) { s_hook = hook; }
void fx_fillcells() { fx_setcell(2); }
int fx_value(int n) { return n * 2 + s_kinds; }

int t_shape::sides() const { return 3; }
