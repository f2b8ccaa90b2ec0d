// Start-up entries of the word-size modular arithmetic, the modular integers
// and the modular polynomials, and the registrations of the algebra folder.
#pragma once
#include <cstdint>
#include "algebra/simodp/libsimodp.h"

class t_cctx;

void coefintmod_initvtable(t_cctx* cctx);
void vecnumintmodsmall_vtable_init();
void idpolintmod_vtable_init();

// Registers the cells, hooks, printers and commands of the algebra; called once by
// the kernel's start-up, before any table is built.
void algebra_startup();
// The start-up step of the word-size modular library: started, on the kernel's
// aligned allocator.
void algebra_start_simodp();
// Each file's own registrations, called by algebra_startup.
void intmodinfo_register();
// resultant_coef_multivariate_samevar as every pair's resultant entry.
void resultant_register();
// The series and constant cells of the identifier type table's resultant column.
void resultant_serie_register();
void polr_factorize_register();
// matrix_detminor as the determinant command's "minor" recipe.
void detminor_register();
// matrix_detinteger_modular as the determinant's recipe of integer arrays.
void detmodular_register();
void gcd_mgcd_register();
// gcd_mgcd as the series gcd over the integers.
void gcd_mgcd_multimod_register();
