// Stand-ins for the entries of the Fourier blocks until they land: a call that
// needs their work reports run-time error 473 naming itself and gives an empty
// result. A non-empty value of that kind cannot exist yet.
#include "blocks/blocks.h"
#include <cstring>
#include "coef/bool_struct.h"
#include "coef/coefarithm.h"
#include "coef/coefvtable.h"
#include "runtime/zlk_placeholder.h"
#include "coef/coefutil.h"
#include "runtime/cctx.h"
#include "runtime/zlk_error.h"
#include "runtime/idflag.h"
#include "blocks/blocks_startup.h"

ZLK_PLACEHOLDER coef cf_multr_cfcoef(t_cctx*, coef*, int, coef*, int, t_troncworkstack const*, int) { zlk_runerror(473, "cf_multr_cfcoef"); return {}; }
ZLK_PLACEHOLDER coef cf_multr_coefcf(t_cctx*, coef*, int, coef*, int, t_troncworkstack const*, int) { zlk_runerror(473, "cf_multr_coefcf"); return {}; }
ZLK_PLACEHOLDER coef cf_div_cf_coef_coef(t_cctx*, coef*, int, coef*, int) { zlk_runerror(473, "cf_div_cf_coef_coef"); return {}; }
ZLK_PLACEHOLDER coef cf_div_coef_cf_coef(t_cctx*, coef*, int, coef*, int) { zlk_runerror(473, "cf_div_coef_cf_coef"); return {}; }


ZLK_P_EUCLID(cf_division_euclid)

