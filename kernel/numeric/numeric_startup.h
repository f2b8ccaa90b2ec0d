// Start-up entries of the numeric layer: the one the kernel's start-up calls,
// and the records of the vector kinds that numeric/vecnum_vtable.cpp fills
// with the kernels of every room. Each room declares its own registrations in
// its door (numeric/arrays/arrays.h and the like).
#pragma once

// Registers the cells, hooks, printers and commands of numerical vectors, arrays
// and integrators; called once by the kernel's start-up, before any table is
// built.
void numeric_startup();

// The records of the machine and multiprecision vector kinds.
void vecnum_vtable_init();
void vecnumfpmp_vtable_init();
void vecnumzfpmp_vtable_init();
void vecnumintdbl_vtable_init();
