// The element-wise choice between two values under a condition vector, stored
// in the identifier type table at start-up.
#pragma once

// The machine precisions, and two constants under a condition vector.
void vecnum_cond_register();
// Double intervals, once their flag is handed out.
void vecnumintdbl_cond_register();
// The MPFR and MPC kinds, with the MPC ones.
void vecnumfpmp_cond_register();
