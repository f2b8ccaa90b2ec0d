// Tags of evaluation-stack slots: what a slot's value is and whether the slot
// owns it. The numbers are shown in internal-error texts; never renumber.
#pragma once
#include <cstdint>

enum absrun_enum : int32_t {
  kr_error = 1,
  kr_end = 2,                  // empty slot
  kr_double = 3,
  kr_boolean = 4,
  kr_entierlong = 5,           // signed 64-bit integer
  kr_entier = 6,               // signed 32-bit integer
  kr_coef = 7,                 // owned coefficient
  kr_nd_coef = 8,              // coefficient whose storage belongs to an identifier
  kr_couple = 9,
  kr_trmon = 10,               // owned monomial truncation
  kr_nd_trmon = 11,
  kr_troncature = 12,          // owned degree truncation
  kr_nd_troncature = 13,
  kr_list_indice = 14,
  kr_list_dim_tab = 15,
  kr_par = 16,
  kr_val = 17,
  kr_list_varval = 18,
  kr_list_varcoef = 19,
  kr_list_varserie = 20,
  kr_dettableau = 21,          // array and, in the second word, its owning flag
  kr_id_syntaxe = 22,          // transient inside the name lookup
  kr_id_syntaxe_nom = 23,      // transient inside the name lookup
  kr_unused24 = 24,            // never produced
  kr_tabnum_borne = 25,        // index range held in place
  kr_list_tabnum_borne = 26,
  kr_list_tabnum_borne_ellipsis = 27,
  kr_list_filenum_action = 28,
  kr_list_nd_tabnum = 29,
  kr_list_dettabnum_coef = 30,  // always consumed by its handler
  kr_id_elt_tab = 31,          // owned reference to an existing identifier
  kr_id_elt_tab_val_nd = 32,   // reference whose value is only read
  kr_id_elt_tab_nom = 33,      // reference to a name that does not exist yet
  kr_list_declare_tabnum = 34,
  kr_detidc = 35,              // consumed by its handler, freed when a later item fails
  kr_list_plot = 36,
  kr_list_vartabnum = 37,
  kr_list_detidc = 38,
  kr_list_eq_integnum = 39,
  kr_list_fenetre_naf = 40,
  kr_list_arbre_id = 41,
  kr_macro = 42,
  kr_opaque = 43,              // owned object
  kr_nd_opaque = 44,           // borrowed object
  kr_unknown = 45,
  // A setting word: the value's i holds which setting (language/interp/
  // setting_tags.h), whose value the display node prints.
  kr_setting = 46,
};
// The number of tags.
constexpr int kr_count = kr_setting + 1;

// The owned column of the tag table: the slot's value is a temporary that a
// consumer takes over or must free.
inline bool istemporary(absrun_enum tag) {
  switch (tag) {
    case kr_coef: case kr_trmon: case kr_troncature: case kr_list_indice: case kr_list_dim_tab:
    case kr_val: case kr_list_varval: case kr_list_varcoef: case kr_list_varserie:
    case kr_list_tabnum_borne: case kr_list_tabnum_borne_ellipsis: case kr_list_filenum_action:
    case kr_list_dettabnum_coef: case kr_id_elt_tab: case kr_list_declare_tabnum:
    case kr_list_vartabnum: case kr_list_eq_integnum: case kr_list_fenetre_naf: case kr_opaque:
      return true;
    default:
      return false;
  }
}
