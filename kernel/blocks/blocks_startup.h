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
