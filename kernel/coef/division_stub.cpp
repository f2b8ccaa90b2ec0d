// Stand-ins for the division entries of the block series until those representations land.
#include "coef/coef_neighbours.h"
#include "runtime/zlk_placeholder.h"
#include "coef/coefutil.h"
#include "runtime/cctx.h"
#include "runtime/zlk_error.h"

ZLK_PLACEHOLDER coef homog_div_coef(t_cctx*, coef*, int, coef*, int) { zlk_runerror(473, "homog_div_coef"); return {}; }
ZLK_PLACEHOLDER coef hdal_div_coef(t_cctx*, coef*, int, coef*, int) { zlk_runerror(473, "hdal_div_coef"); return {}; }
