// The element-wise operators between two numerical vectors, stored in the
// identifier type table at start-up.
#pragma once

// The machine kinds: doubles, quads and their complex kinds.
void vecnum_ops_register();
// Double intervals, once their flag is handed out.
void vecnumintdbl_ops_register();
// The MPFR and MPC kinds, with the MPC ones.
void vecnumfpmp_ops_register();
// The exact rational and complex rational kinds (same kind only), once their
// flags are handed out: a zero divisor is error 302.
void vecnumratmp_ops_register();
void vecnumzratmp_ops_register();
