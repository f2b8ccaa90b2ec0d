// Start-up entries of the word-size modular arithmetic, the modular integers
// and the modular polynomials, and the registrations of the algebra folder.
#pragma once
#include <cstdint>

class t_cctx;

// The allocator the word-size modular library uses for its arrays.
void libsimodp_set_memory_functions(void* (*allocate)(uint64_t count, uint64_t size, uint64_t alignment),
                                    void (*deallocate)(void* p, uint64_t count, uint64_t size,
                                                       uint64_t alignment));
void coefintmod_initvtable(t_cctx* cctx);
void vecnumintmodsmall_vtable_init();
void idpolintmod_vtable_init();

// Registers the cells, hooks, printers and commands of the algebra; called once by
// the kernel's start-up, before any table is built.
void algebra_startup();
// Each file's own registrations, called by algebra_startup.
void intmodinfo_register();
void resultant_placeholder_register();
void polr_factorize_register();
