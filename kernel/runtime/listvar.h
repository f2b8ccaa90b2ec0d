// Lists of variable bindings used by evaluation and coefficient extraction.
#pragma once
#include <cstdint>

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
struct list_varcoef;

list_varval* cree_varval(t_variable* v, double re, double im);
void delete_listvarval(list_varval* l);
