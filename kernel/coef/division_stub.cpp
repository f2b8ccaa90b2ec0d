// Stand-ins for the division entries of the dense recursive polynomials and of
// the block series until those representations land.
#include "coef/coef_neighbours.h"
#include "coef/coefutil.h"
#include "runtime/cctx.h"
#include "runtime/zlk_error.h"

coef coef_div_polp_coef(t_cctx*, coef*, int, coef*, int) { zlk_iceerror(1090, "coef_div_polp_coef"); }
coef homog_div_coef(t_cctx*, coef*, int, coef*, int) { zlk_iceerror(1090, "homog_div_coef"); }
coef hdal_div_coef(t_cctx*, coef*, int, coef*, int) { zlk_iceerror(1090, "hdal_div_coef"); }
