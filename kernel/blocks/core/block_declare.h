// Declarations of the block representations that scripts make: the variables
// and degrees of the homogeneous and d'Alembert blocks, the Fourier variables,
// and the moves of Fourier blocks to and from arrays and substitutions into
// them.
#pragma once
#include "runtime/records/records.h"

class t_cctx;
class t_idcommon;
class t_serie;
struct couple;
struct list_varcoef;

// nvars homogeneous variables up to a total degree (errors 356, 357, 412).
void init_homogene(int nvars, int degree);
void HDALinit(int nvars, int degree);
// The four-number form of older scripts.
void HDALinitOld(int a, int b, int c, int d);
// The homogeneous variables (errors 413, 414).
void zlk_init_varhomog(t_cctx* ctx, const couple* vars);
// The d'Alembert variables (errors 441, 438) and their parities.
void HDALinitvar(t_cctx* ctx, const couple* vars);
void HDALparitevar(const couple* vars);
// Replaces the active Fourier declaration; the list is taken over.
void cf_setvardeg(t_cctx* ctx, couple* decl);
// Substitution by FFT sampling (error 183 when no Fourier variables are
// declared); the list stays the caller's.
coef cf_substfft(t_cctx* ctx, t_serie* s, list_varcoef* l);
