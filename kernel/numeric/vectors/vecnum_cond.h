// The element-wise choice between two values under a condition vector, stored
// in the identifier type table at start-up.
#pragma once

class t_idcommon;

// An array condition between two constants selects element by element: the
// arrays sit above the vectors and hand that selection in at start-up.
typedef t_idcommon* (*t_vecnum_arrayselect)(const t_idcommon* cond, const t_idcommon* a, const t_idcommon* b);
void vecnum_cond_setarrayselect(t_vecnum_arrayselect select);

// The machine precisions, and two constants under a condition vector.
void vecnum_cond_register();
// Double intervals, once their flag is handed out.
void vecnumintdbl_cond_register();
// The MPFR and MPC kinds, with the MPC ones.
void vecnumfpmp_cond_register();
