// Start-up and reset entries of the rational fractions.
#pragma once

void coefdiv_vtable_init();
void cdiv_simplifyinit();
void cdiv_simplifyreset();
