// Series-file entries of the sparse polynomial kind: the variable reference of
// a stored cell and the term lines of formatted files.
#include <cstring>
#include "coef/coefvtable.h"
#include "runtime/objects/objects.h"
#include "series/recpoly/polynome.h"
#include "series/files/serie_fileops.h"

// The variable becomes its position in the file's variable list.
void polynome_chgcoef(coef* c) {
  const int64_t i = coef2poly(*c).getvar()->getrelativeindex();
  memcpy(c->data, &i, 8);
}

// The stored position becomes the variable; the caller has checked it.
void polynome_chgcoefinv(coef* c, t_variable** table) {
  int64_t i;
  memcpy(&i, c->data, 8);
  coef2poly(*c).setvar(table[i]);
}

// Column of the variable = its degree in each term; the term coefficients
// write the later columns.
int polynome_saveF(const coef* c, FILE* f, int first, int n, int* exps) {
  const int idx = coef2poly(*c).getvar()->getrelativeindex();
  for (int i = first; i < idx; ++i) exps[i] = 0;
  for (const terme* t = coef2poly(*c).getrootterm(); t; t = t->next) {
    exps[idx] = t->deg;
    if (!zlk_iszero(t->c) && !serie_fileops().saveFcoef(t->c, f, idx + 1, n, exps)) return 0;
  }
  return 1;
}
