// Stand-in for the conversion of recursive values to blocks until it lands: a
// script reaches it through homogene and the block mode, so it reports run-time
// error 473 naming itself and leaves the value as it is.
#include "blocks/homoginfo.h"
#include "runtime/zlk_error.h"
#include "runtime/zlk_placeholder.h"

ZLK_PLACEHOLDER void changcoef_homog(coef*, t_variable**, int) { zlk_runerror(473, "changcoef_homog"); }
