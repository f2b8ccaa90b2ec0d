// Script arrays (type flag 7) and variable arrays (8). Only what the
// assignment layer touches so far; the array subsystem brings the rest.
#pragma once
#include <cstdint>
#include "runtime/list_elt_tab.h"
#include "runtime/list_tabnum_borne.h"
#include "runtime/idcommon.h"

class t_cctx;

// One dimension: its bounds, step and index count.
struct list_dim_tab {
  list_dim_tab* next;
  int32_t first;
  int32_t last;
  int32_t step;
  uint64_t count;
};

class t_tableau : public t_idcommon {
 public:
  t_tableau(const char* name, short flag) : t_idcommon(name, flag) {}
  int32_t getnbdim() const { return m_nbdim; }
  const list_dim_tab* getdims() const { return m_dims; }
  list_elt_tab* getelts() const { return m_elts; }
  list_dim_tab* getdims_owned() { return m_dims; }
  // Forgets the dimensions and the element block (freed by the caller).
  void clearcontents() {
    m_dims = nullptr;
    m_elts = nullptr;
  }

 protected:
  int32_t m_nbdim = 0;
  list_dim_tab* m_dims = nullptr;
  list_elt_tab* m_elts = nullptr;
};

// A new two-dimensional array [first1..last1, first2..last2] of empty elements,
// or null when it cannot be made.
t_tableau* creeinit_tab2D(int32_t first1, int32_t last1, int32_t first2, int32_t last2);
// A new one-dimensional array of length empty elements indexed from 1, or null.
t_tableau* creeinit_tab(int32_t length);
// Releases a non-empty old value through the array type's reset entry, then
// stores value, which takes the array's name.
void init_elt_tab_idc(t_tableau* array, t_idcommon* value, list_elt_tab* elt);
// First and last element records covered by the ranges.
void tableau_getfirstlast(t_tableau* array, const list_tabnum_borne* ranges, list_elt_tab*& first,
                          list_elt_tab*& last);
// Whether the element's indices lie inside the ranges.
bool elt_isintabelts(const list_elt_tab* elt, const list_tabnum_borne* ranges);
void tableau_eltcopy(t_cctx* cctx, t_tableau* array, list_elt_tab* elt, const list_elt_tab* src);
void tableau_eltnocopy(t_cctx* cctx, t_tableau* array, list_elt_tab* elt, list_elt_tab* src);
// Frees the dimensions and the element records (their values through the
// array type's delete entry) and leaves the array empty.
void annultab(t_tableau* array);
// Gives each element record its indices, row by row.
void init_ldim_elts(t_tableau* array);
// Same number of dimensions, and the same count and step in each.
bool tableau_dimcompatible(const t_tableau* a, const t_tableau* b);

// Assignment called by the arrays' own assignment. With consume clear the value
// stays with the caller.
bool affect_elttab_valeur_wcheck(t_cctx* cctx, t_tableau* array, list_elt_tab* elt, t_idcommon* value,
                                 bool consume);
bool affect_tabelts_bison(t_cctx* cctx, t_tableau* array, list_tabnum_borne* ranges, t_idcommon* value,
                          bool consume);
