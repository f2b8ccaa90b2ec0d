// Start-up, reset and exit entries of the homogeneous, d'Alembert and Fourier
// blocks.
// Each room declares its files' start-up entries in its door.
#pragma once

class t_cctx;

// The block memory at its default size (start-up and reset), and released at
// exit when the kernel has a context.
void blocks_initmem();
void blocks_exit(t_cctx* cctx);

// Registers the cells, hooks and printers of the block representations;
// called once by the kernel's start-up, before any table is built.
void blocks_startup();
