// Stand-in for the univariate integer factorization until it lands: a call
// reports run-time error 473 naming itself and gives no arrays.
#include "algebra/upoldintmp.h"
#include "runtime/zlk_error.h"
#include "runtime/zlk_placeholder.h"

ZLK_PLACEHOLDER void t_upoldintmp::factorize(t_idcommon*& factors, t_idcommon*& multiplicities, t_variable*) const {
  zlk_runerror(473, "t_upoldintmp::factorize");
  factors = multiplicities = nullptr;
}
