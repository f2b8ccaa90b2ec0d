// Lists of variable bindings used by evaluation and coefficient extraction.
#pragma once
#include <cstdint>
#include "coef/coef.h"

class t_variable;

// A variable bound to a real or complex double.
struct list_varval {
  t_variable* variable;  // not owned
  list_varval* next;
  double value[2];  // real part, imaginary part
  bool inuse;
  int8_t kind;  // 2 double, 3 complex double
};

// A variable bound to a coefficient (the node owns the coefficient).
struct list_varcoef {
  t_variable* variable;  // not owned
  coef value;
  list_varcoef* next;
};

list_varval* cree_varval(t_variable* v, double re, double im);
void delete_listvarval(list_varval* l);
// Nodes come from malloc; each coefficient is released with its node.
void delete_listvarcoef(list_varcoef* l);
