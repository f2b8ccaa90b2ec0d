// Start-up entries of the numeric univariate polynomials.
#pragma once

// Registers the initialisers of the polynomial kinds and of the fast
// evaluator's passes; called once by the kernel's start-up, before any table
// is built.
void polynomials_startup();

void coefpolrdimm_vtable_init();
void coefpolrsimm_vtable_init();
// The fast evaluator's passes of the numbers, the blocks and the recursive
// series polynomials.
void poleval_vtable_init();
