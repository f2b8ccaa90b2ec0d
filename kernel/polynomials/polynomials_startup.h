// Start-up entries of the numeric univariate polynomials.
#pragma once

void coefpolrdimm_vtable_init();
void coefpolrsimm_vtable_init();
