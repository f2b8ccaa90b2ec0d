/*
 * Makes single binding nodes and frees whole chains of them; the variables are never freed, and a
 * null list is accepted.
 */
#include "runtime/listvar.h"
#include <cmath>
#include <cstdlib>
#include "coef/coefutil.h"
#include "runtime/zlk_error.h"

list_varval* cree_varval(t_variable* v, double re, double im) {
  auto* n = static_cast<list_varval*>(malloc(sizeof(list_varval)));
  if (!n) zlk_fatalerror(436, (long long)sizeof(list_varval), "SYSCHECKMALLOC");
  n->variable = v;
  n->next = nullptr;
  n->inuse = false;
  n->value[0] = re;
  n->value[1] = 0;
  n->kind = 2;
  // An imaginary part of -0.0 compares equal to 0, so the node stays kind 2 with +0 stored.
  if (im != 0 || std::isnan(im)) {
    n->value[1] = im;
    n->kind = 3;
  }
  return n;
}

void delete_listvarval(list_varval* l) {
  while (l) {
    list_varval* n = l->next;
    free(l);
    l = n;
  }
}

void delete_listvarcoef(list_varcoef* l) {
  while (l) {
    list_varcoef* n = l->next;
    annulcoef(&l->value);
    free(l);
    l = n;
  }
}
