// Placeholder start-up entries of the modular arithmetic until it lands.
#include "coef/intmodcoef.h"
#include "coef/clean.h"
#include "coef/coefnum_shared.h"
#include "coef/coefvtable.h"
#include "runtime/zlk_placeholder.h"
#include "algebra/modular_startup.h"
#include "algebra/modtyped.h"
#include "blocks/hcoef_compact.h"
#include "blocks/hcoef_cplxkernels.h"
#include "blocks/hcoef_register.h"
#include "blocks/hmul2bloc.h"
#include "blocks/hmul2bloc_kernel.h"

// A residue owns nothing: copies are its bytes, freeing does nothing.
static coef intmod_copycoef(coef c) { return c; }
static void intmod_deletecoef(coef*) {}

// The element step of a residue block product: product and sum modulo the
// prime of the calling thread's context, read for every product (a worker
// computes on its copy of the context, which holds the same prime).
template <class T>
struct t_residue_fminc {
  void operator()(T& r, const T& x, const T& y) const { fminc(r, x, y); }
};

// The residue kinds take their numbers (8, 16, 32 bits in that order) and the
// entries shared by the numbers; their arithmetic comes with the modular layer.
template <class T>
static void register_residue() {
  if (!zlk_coefnum_register(sizeof(T), t_intmodcoef<T>::s_flag, t_intmodcoef<T>::s_type)) return;
  t_coef_vtable& r = g_zlk_coef_vtable[t_intmodcoef<T>::s_type];
  r.copycoef = intmod_copycoef;
  r.deletecoef = intmod_deletecoef;
  coef_vtable_init_coefnum(t_intmodcoef<T>::s_type);
  // residues are exact: cleaning leaves them as they are
  r.clean_eps = clean_coef_eps_default;
  r.clean_rateps = clean_coef_rateps_default;
  r.name = "t_intmodcoef<sizeof(T)>";
  hcoef_compact_residuecells<T>(r);
  hcoef_register_residue<T>(r, t_intmodcoef<T>::s_type);
  // a residue stored into a block of its kind, and the block product of the
  // kind with itself only: no product mixes residues with another kind
  const int k = t_intmodcoef<T>::s_type;
  r.Hcoef_affectcoef[k] = zlk_Hcoef_affectcoef_Hcoef<T*, T>;
  HDALmul2bloc_register(k, k, k, zlk_Hcoef_hdalmul2bloc<T*, T*, T*, t_residue_fminc<T>>);
}

ZLK_PLACEHOLDER void coefintmod_initvtable(t_cctx*) {
  register_residue<unsigned char>();
  register_residue<unsigned short>();
  register_residue<unsigned int>();
}
ZLK_PLACEHOLDER void vecnumintmodsmall_vtable_init() {}
ZLK_PLACEHOLDER void idpolintmod_vtable_init() {}
