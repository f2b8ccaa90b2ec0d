// Small steps that the slot routines of tree_run*.cpp and the run pile share.
#pragma once
#include "language/interp/absrun.h"
#include "language/interp/tree_run.h"
#include "language/interp/tree_run_numbers.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/values/values.h"

namespace tree_run_detail {

inline bool isobject(absrun_enum t) { return t == kr_opaque || t == kr_nd_opaque; }

inline void clean1(absrun_enum* tag, absrun_data* value) { tree_run_ncleanres(tag, value, 1); }

// Error n unless one is reported already.
inline void fallback_error(t_cctx* cctx, int n) {
  if (!t_cctx::haveError()) zlk_runerror(cctx, n);
}

inline void locerror(t_cctx* cctx, const t_tree_loc* loc, int n) {
  if (loc)
    zlk_runlocerror(cctx, *loc, n);
  else
    zlk_runlocerror(cctx, t_tree_loc{0, 0, 0, 0, 0}, n);
}
inline void locfallback(t_cctx* cctx, const t_tree_loc* loc, int n) {
  if (!t_cctx::haveError()) locerror(cctx, loc, n);
}

// A number slot (kr_double, kr_entierlong, kr_entier) becomes a coefficient.
inline void number2coef(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  if (*tag == kr_double)
    tree_dbl2coef_run(tag, value);
  else if (*tag == kr_entierlong)
    tree_entierlong2coef_run(cctx, tag, value);
  else
    tree_entier2coef_run(tag, value);
}

// A kr_dettableau slot becomes its array, owned when the slot owned it.
inline void dettab2object(absrun_enum* tag, absrun_data* value) {
  *tag = value->dettab.owned ? kr_opaque : kr_nd_opaque;
  value->obj = value->dettab.tab;
}

// The coefficient of a series or constant in an object slot takes the slot's place:
// moved out of an owned object, which goes, or viewed in a borrowed one.
inline void idcoef2coef(absrun_enum* tag, absrun_data* value) {
  t_idcommon* o = value->obj;
  auto* idc = static_cast<t_idcoef*>(o);
  if (*tag == kr_opaque) {
    value->c = idc->movecoef();
    o->Vdelete();
    *tag = kr_coef;
  } else {
    value->c = idc->getcoef();
    *tag = kr_nd_coef;
  }
}

}  // namespace tree_run_detail
