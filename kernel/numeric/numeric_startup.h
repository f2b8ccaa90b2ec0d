// Start-up entries of the numerical vectors, arrays and integrators.
#pragma once

class t_cctx;

void tabser_vtable_init();
void tabvar_vtable_init();
void vecnum_vtable_init();
void vecnumfpmp_vtable_init();
void vecnumzfpmp_vtable_init();
void vecnumintdbl_vtable_init();
void vecnumintmp_vtable_init();
void vecnumzintmp_vtable_init();
void vecnumratmp_vtable_init();
void vecnumzratmp_vtable_init();
void zlk_integnumfcn_init();
void zlk_ellip_init();
void CleanEllip(t_cctx* cctx);

// Registers the cells, hooks, printers and commands of numerical vectors, arrays
// and integrators; called once by the kernel's start-up, before any table is
// built.
void numeric_startup();
// Each file's own registrations, called by numeric_startup.
void fft_register();
void integnum_names_register();
void naf_display_register();
void tableau_coeftabexp_register();
void tableau_elts_register();
void tableau_subst_register();
void vecnum_affect_register();
void vecnum_evalblock_register();
void vecnum_evalser_register();
void zero_roots_register();
// numeric/polr_roots.cpp: the root cells of the numeric and series polynomials.
void polr_roots_register();
void polr_rootentries_register();
