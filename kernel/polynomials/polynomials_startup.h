// Start-up entries of the numeric univariate polynomials.
#pragma once

void coefpolrdimm_vtable_init();
void coefpolrsimm_vtable_init();
// The fast evaluator's passes of the numbers, the blocks and the recursive
// series polynomials.
void poleval_vtable_init();
