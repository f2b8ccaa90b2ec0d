/*
 * Gives the sparse dispatch's path hook its single definition.
 */
#include "polynomials/polrs_fmacc.h"

// While null, record() skips the call.
void (*g_zlk_polrs_fmacc_pathhook)(ePolrsFmaccPath path, const void* firstcoef) = nullptr;
