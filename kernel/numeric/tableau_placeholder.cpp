// Until the array subsystem lands no array exists; the walks over element
// records are its own and are not reachable before then.
#include "runtime/zlk_placeholder.h"
#include "numeric/tableau.h"
#include "runtime/id_vtable.h"
#include "runtime/zlk_error.h"

ZLK_PLACEHOLDER void init_elt_tab_idc(t_tableau* array, t_idcommon* value, list_elt_tab* elt) {
  if (elt->data && elt->data->getFlag() != IDF_EMPTY) g_zlk_id_vtable[array->getFlag()].reset_elt(elt);
  elt->data = value;
  value->setName(array->getName());
}

ZLK_PLACEHOLDER void tableau_getfirstlast(t_tableau* array, const list_tabnum_borne*, list_elt_tab*&, list_elt_tab*&) {
  zlk_iceerror(1010, "tableau_getfirstlast", (int)array->getFlag());
}
ZLK_PLACEHOLDER bool elt_isintabelts(const list_elt_tab*, const list_tabnum_borne*) { zlk_iceerror(1010, "elt_isintabelts", 7); }
ZLK_PLACEHOLDER void tableau_eltcopy(t_cctx*, t_tableau* array, list_elt_tab*, const list_elt_tab*) {
  zlk_iceerror(1010, "tableau_eltcopy", (int)array->getFlag());
}
ZLK_PLACEHOLDER void tableau_eltnocopy(t_cctx*, t_tableau* array, list_elt_tab*, list_elt_tab*) {
  zlk_iceerror(1010, "tableau_eltnocopy", (int)array->getFlag());
}
// No array can be made before the array subsystem lands.
ZLK_PLACEHOLDER t_tableau* creeinit_tab2D(int32_t, int32_t, int32_t, int32_t) { return nullptr; }
ZLK_PLACEHOLDER t_tableau* creeinit_tab(int32_t) { return nullptr; }
