// The prepared degree truncation of a context. Only its construction contract
// exists so far: the series engine fills in the working data and the marks of
// the variables the truncation involves.
#pragma once
#include "runtime/zlk_vector.h"

struct troncature;

class t_troncwork {
 public:
  t_troncwork(const troncature* tronc, t_basicvector<int>* marks);
  ~t_troncwork();
};
