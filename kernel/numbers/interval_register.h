// What the real interval kinds (bounds in doubles or in quads) register alike:
// a cell of two bounds copied, freed, saved and read as its memory image, the
// arithmetic and functions of the interval library, and the fused cells.
#pragma once
#include <cstdio>
#include <cstdlib>
#include "coef/coefnum_pairarith.h"
#include "coef/coefnum_register.h"
#include "coef/coefnum_shared.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "numbers/interval_fmacc.h"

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
  r.add[k] = add_coefnum<T*>;
  r.mulnotr[k] = mul_coefnum<T*>;
  r.multr[k] = multr_coefnum<T*>;
  r.division[k] = div_coefnum<T*>;
  r.save = save<T>;
  r.load = load<T>;
  coef_vtable_init_stdfunc<T*>(k);
  coef_vtable_init_stdfunc_reel_to_reel<T*>(k);
  interval_fmacc_cells<T>(k);
  // after the general registration, which copies through the value type
  r.copycoef = copycoef<T>;
  r.pleintocreu = copycoef<T>;
  r.creutoplein = copycoef<T>;
  return r;
}
