// Start-up, reset and exit entries of the homogeneous, d'Alembert and Fourier
// blocks.
#pragma once

class t_cctx;

void HDALmul2bloc_init();
void HDALinitmem(int size);
void HDALexit(t_cctx* cctx);
void zlk_homog_reset(t_cctx* cctx);
void coefhomog_vtable_init();
void coefhdal_vtable_init();
void cf_init();
void cf_reset();
void coeffourier_vtable_init();
// The block memory at its default size (start-up and reset), and released at
// exit when the kernel has a context.
void blocks_initmem();
void blocks_exit(t_cctx* cctx);

// Registers the cells, hooks and printers of the block representations;
// called once by the kernel's start-up, before any table is built.
void blocks_startup();
// Each file's own registrations, called by blocks_startup.
void affcf_register();
void cfregister_register();
void cfwalk_register();
void coefang_register();
void coefext_register();
void zero_hcoef_register();
void haffiche_register();
void hcoef_register();
void homoginfo_register();
void homog_convert_register();
void homog_expand_register();
void hdal_arith_register();
void homog_cells_register();
void hsubst_register();
void hderinteg_register();
void hcoef_angmul_register();
void hevalnum_register();
void hfasteval_register();
void hpower_register();
