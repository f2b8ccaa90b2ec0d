// What the real interval kinds (bounds in doubles or in quads) register alike:
// a cell of two bounds copied, freed, saved and read as its memory image, the
// arithmetic and functions of the interval library, and the fused cells.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include "coef/bool_struct.h"
#include "coef/coef_cctxsettings.h"
#include "coef/coefnum_pairarith.h"
#include "coef/coefnum_register.h"
#include "coef/coefnum_shared.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "numbers/intlib/bias.h"
#include "numbers/machine/dblcoef.h"
#include "numbers/intervals/interval_fmacc.h"
#include "runtime/objects/objects.h"

namespace interval_register_detail {
template <class T>
void deletecoef(coef* c) {
  free(coef_ptr<T*>(*c));
}
template <class T>
coef copycoef(coef c) {
  return copy2coef(*coef_ptr<T*>(c));
}
template <class T>
int save(const coef* c, FILE* f) {
  return fwrite(coef_ptr<T*>(*c), sizeof(T), 1, f) == 1;
}
template <class T>
int load(coef* c, FILE* f) {
  T v;
  coef_setzero(*c);
  if (fread(&v, sizeof v, 1, f) != 1) return 0;
  *c = copy2coef(v);
  return 1;
}

inline void midrad(double* m, double* r, const t_dbiasinterval* x) { dBiasMidRad(m, r, x); }
inline void midrad(double* m, double* r, const t_ldbiasinterval* x) { ldBiasMidRad(m, r, x); }
inline double cleaneps(const t_cctx* ctx, const t_dbiasinterval*) { return coef_cctx_getCleaneps(ctx); }
inline double cleaneps(const t_cctx* ctx, const t_ldbiasinterval*) { return coef_cctx_getCleaneps_quad(ctx); }

// An interval is an integer when it is thin and its midpoint lies within the
// context's threshold of an integer, on either side of it.
template <class T>
int iscoefentier(t_cctx* ctx, const coef* c) {
  if (!ctx) ctx = t_cctx::getLocalCctx();
  const T* x = coef_ptr<T*>(*c);
  double m, r;
  midrad(&m, &r, x);
  const double eps = cleaneps(ctx, x);
  if (!(r <= eps)) return 0;
  return std::fabs(m - std::nearbyint(m)) <= eps ? 1 : 0;
}
// The nearest integer when the midpoint is within the threshold of one, else
// the midpoint truncated.
template <class T>
int64_t coef2entier(const coef* c) {
  const T* x = coef_ptr<T*>(*c);
  const double eps = cleaneps(t_cctx::getLocalCctx(), x);
  double m, r;
  midrad(&m, &r, x);
  const double n = std::nearbyint(m);
  // a midpoint past the 64-bit range (2^63 - 1 in doubles is 2^63) saturates
  return dbl_saturate_ll(std::fabs(m - n) <= eps ? n : m);
}
}  // namespace interval_register_detail

// The kind k of record T; the caller adds what differs (printing, constants,
// conversions between the numeric modes).
template <class T>
t_coef_vtable& interval_vtable_init_reel(int k, const char* name) {
  using namespace interval_register_detail;
  coef_vtable_init_coefnum_reel(k);
  t_coef_vtable& r = g_zlk_coef_vtable[k];
  r.name = name;
  r.deletecoef = deletecoef<T>;
  r.Hcoef_stat = stat_hcoef;
  r.foreach_cmtabanstat = statcoef_heapcell;
  r.add[k] = add_coefnum<T*>;
  r.mulnotr[k] = mul_coefnum<T*>;
  r.multr[k] = multr_coefnum<T*>;
  r.division[k] = div_coefnum<T*>;
  r.save = save<T>;
  r.chgcoef = coefnum_chgcoef_keep<0>;
  r.load = load<T>;
  coef_vtable_init_stdfunc<T*>(k);
  coef_vtable_init_stdfunc_reel_to_reel<T*>(k);
  interval_fmacc_cells<T>(k);
  // after the general registration, which copies through the value type
  r.copycoef = copycoef<T>;
  r.iscoefentier = iscoefentier<T>;
  r.coef2entier = coef2entier<T>;
  r.pleintocreu = copycoef<T>;
  r.creutoplein = copycoef<T>;
  r.egal = egal_interval<T>;
  r.egal_other = egal_other_heldzero;
  r.heldzero = heldzero_interval<T>;
  r.egal_1 = egal1_interval<T>;
  return r;
}
