// The block representations' commands as the command bindings reach them: the
// homogeneous and d'Alembert declarations, the Fourier-block declarations and
// arrays, and the extractions by exponents and over angular variables. Those
// representations sit above the bindings, so their owner registers its entries
// here when the kernel library is loaded.
#pragma once
#include "runtime/coef.h"

class t_cctx;
class t_idcommon;
class t_serie;
class t_variable;
struct couple;
struct list_varval;
struct list_varcoef;

struct t_block_hooks {
  // The coefficient of the listed multiples of angular variables; keep: c
  // stays with its owner, otherwise it is consumed. The list stays the caller's.
  coef (*coef_ang)(t_cctx* cctx, coef* c, list_varval* l, int keep);
  void (*init_homogene)(int nvars, int degree);
  void (*HDALinit)(int nvars, int degree);
  void (*HDALinitOld)(int a, int b, int c, int d);
  void (*zlk_init_varhomog)(t_cctx* cctx, const couple* vars);
  void (*HDALinitvar)(t_cctx* cctx, const couple* vars);
  void (*HDALparitevar)(const couple* vars);
  // One item (x, d1, d2) of a Fourier declaration; null once an error is set.
  couple* (*cf_varcreedeg)(t_variable* v, int d1, int d2);
  // The item in front of the list (both taken over); null after error 273 for
  // a variable given twice.
  couple* (*cf_varconcat)(couple* item, couple* list);
  // Replaces the active Fourier declaration; takes the list over.
  void (*cf_setvardeg)(t_cctx* cctx, couple* decl);
  // The list stays the caller's.
  coef (*cf_substfft)(t_cctx* cctx, t_serie* s, list_varcoef* l);
};
void zlk_register_block_hooks(const t_block_hooks& h);
const t_block_hooks& zlk_block_hooks();
