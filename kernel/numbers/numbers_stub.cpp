// Stand-ins for the machine and interval number services that the coefficient
// layer calls, until those kinds land.
#include "runtime/zlk_placeholder.h"
#include <cmath>
#include <cstdlib>
#include "coef/coef_neighbours.h"
#include "runtime/zlk_error.h"

ZLK_PLACEHOLDER void intdbl_delete(t_dbiasinterval* x) { free(x); }
ZLK_PLACEHOLDER void zintdbl_delete(t_dcbiasinterval* x) { free(x); }
ZLK_PLACEHOLDER void intquad_delete(t_ldbiasinterval* x) { free(x); }
ZLK_PLACEHOLDER void zintquad_delete(t_ldcbiasinterval* x) { free(x); }
