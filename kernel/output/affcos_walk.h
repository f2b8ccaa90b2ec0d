// What the walks of the cosine display share: the terms of a one-variable
// polynomial in ascending degree, and the angle node of an exponential
// variable with its saved multiplier.
#pragma once
#include <vector>
#include "output/affcos.h"

struct t_vardepang;

namespace affcos_detail {

// The terms of a sparse or dense series polynomial (dense: every cell of the
// stored range, zero cells included).
struct t_affcos_terms {
  struct t_item {
    int degree;
    coef* c;
  };
  explicit t_affcos_terms(coef* c);
  coef* find(int d) const;
  int low() const { return items.front().degree; }
  int high() const { return items.back().degree; }
  bool dense;
  t_variable* var = nullptr;
  std::vector<t_item> items;
};

bool isexponential(const t_variable* v);

// The node of the exponential's angle variable in list (pushed with a zero
// multiplier when absent), its multiplier before this level, and copies of the
// exponential's multiplier and phase in the context's numeric mode. The
// destructor restores the node, or removes the pushed one.
struct t_affcos_angle {
  t_affcos_angle(t_cctx* ctx, const t_vardepang* dep, list_double_sortie*& list);
  ~t_affcos_angle();
  t_affcos_angle(const t_affcos_angle&) = delete;
  t_affcos_angle& operator=(const t_affcos_angle&) = delete;
  t_cctx* ctx;
  list_double_sortie*& head;
  list_double_sortie* node;
  bool pushed;
  coef saved;
  coef m;
  coef phi;
};

}  // namespace affcos_detail

// c * exp(i*phase), a new value.
coef affcos_rotate(t_cctx* ctx, const coef& c, const coef& phase);
