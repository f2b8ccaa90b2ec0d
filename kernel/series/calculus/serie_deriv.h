// Derivation of series with respect to a variable.
#pragma once
#include <vector>
#include "runtime/records/records.h"

class t_cctx;
class t_serie;
class t_variable;

// How a series depends on x: explicitly, through exponentials of x, and, while
// links are followed, through linked variables whose series depend on x; each
// also as a homogeneous (block) variable of the series. The lists keep the
// descriptor's order.
struct t_vardependance {
  bool explicit_ = false, explicit_homog = false;
  bool angular_homog = false, linked_homog = false;
  std::vector<t_variable*> angular;
  std::vector<t_variable*> linked;
  // exponentials (of any angle) whose frequency holds x, and whether an
  // exponential of x has a frequency that is not a number
  std::vector<t_variable*> frequency;
  bool symbolic_angular = false;
  bool none() const { return !explicit_ && angular.empty() && linked.empty() && frequency.empty(); }
};
t_vardependance test_vardependance(const t_cctx* ctx, const t_serie* s, const t_variable* x);

// The derivative of s by x: with copy 0 it replaces the value of s and s is
// returned, otherwise s is left as it is and a new series is returned. The
// result has no name. Null after an error (s then left as it was).
t_serie* derser(t_cctx* ctx, t_serie* s, t_variable* x, int copy);

// In place: every term of c multiplied by f + i*sum(k_j*a_j), k_j the exponent
// of the exponential E_j of x with argument a_j; f stays the caller's.
void zlk_der_angular_factor(t_cctx* ctx, coef* c, const t_variable* x, const coef& f);
