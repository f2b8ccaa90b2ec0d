// Table-level arithmetic on number cells for the exact-kind tests: each
// operation through the kinds' own table cells, operands kept, and a holder
// that frees the values a check made once it is done.
#pragma once
#include <vector>
#include "coef/coefvtable.h"

namespace {

const t_coef_vtable& row(const coef& c) { return g_zlk_coef_vtable[(unsigned char)c.flag]; }
coef add(coef a, coef b) { return row(a).add[(unsigned char)b.flag](nullptr, &a, 1, &b, 1, 0); }
coef mul(coef a, coef b) { return row(a).mulnotr[(unsigned char)b.flag](nullptr, &a, 1, &b, 1, 0); }
coef quo(coef a, coef b) { return row(a).division[(unsigned char)b.flag](nullptr, &a, 1, &b, 1); }
void drop(coef& c) { row(c).deletecoef(&c); }
// Frees the operands of a check once it is done.
struct t_owned {
  std::vector<coef> all;
  coef operator()(coef c) {
    all.push_back(c);
    return c;
  }
  ~t_owned() {
    for (coef& c : all) drop(c);
  }
};

}  // namespace
