// Debug printers of kernel records, registered under a conversion name such as
// "%ptb" by the owner of the record and looked up by the kernel's debug output.
#pragma once
#include <cstdio>

class t_cctx;

// Writes the record at p on the stream; false when a write failed.
typedef bool (*dbg_register_func)(t_cctx* cctx, FILE* f, const void* p);

// Registers (or replaces) the printer of a conversion name; the name is kept,
// not copied.
void dbg_register(const char* name, dbg_register_func func);
// The printer registered under the name, or null.
dbg_register_func dbg_find(const char* name);
// Prints p through the printer of the name; false for an unknown name or a
// failed write.
bool dbg_print(t_cctx* cctx, FILE* f, const char* name, const void* p);
