// Time windows of a frequency analysis, in the order the script gives them.
#pragma once
#include <cstdint>

struct list_fenetre_naf {
  list_fenetre_naf* next;
  double start;
  double end;
  int32_t nterms;
};

// One window; fatal error 436 when memory runs out.
list_fenetre_naf* cree_list_fenetre_naf(double start, double end, int32_t nterms);
void delete_list_fenetre_naf(list_fenetre_naf* list);
