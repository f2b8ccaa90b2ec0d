// Frequency windows of a frequency analysis, in the order the script gives
// them: each bounds a band of the frequency axis, in the analysis' frequency
// unit, and says how many terms to look for in it.
#pragma once
#include <cstdint>

struct list_fenetre_naf {
  list_fenetre_naf* next;
  double fmin;  // lower frequency bound
  double fmax;  // upper frequency bound
  int32_t nterms;
};

// One window; fatal error 436 when memory runs out.
list_fenetre_naf* cree_list_fenetre_naf(double fmin, double fmax, int32_t nterms);
void delete_list_fenetre_naf(list_fenetre_naf* list);
