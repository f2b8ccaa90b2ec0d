// Arrays of script values and variable arrays as the rest of the kernel sees
// them: the array and its elements (tableau.h), literals (tableau_literal.h),
// variable arrays (tabvar.h), the coefficient tables of arrays
// (tableau_coeftabexp.h, tableau_cftabexp.h), the lists of numerical vectors
// the commands collect (list_tabnum.h) and the extremes of coefficients
// (tabnum_coef_minmax.h); with the room's registrations.
#pragma once
#include "numeric/arrays/tableau.h"
#include "numeric/arrays/tableau_literal.h"
#include "numeric/arrays/tabvar.h"
#include "numeric/arrays/tableau_coeftabexp.h"
#include "numeric/arrays/tableau_cftabexp.h"
#include "numeric/arrays/list_tabnum.h"
#include "numeric/arrays/tabnum_coef_minmax.h"

// The rows of arrays and variable arrays in the identifier type table.
void tabser_vtable_init();
void tabvar_vtable_init();
// The cells, hooks and commands of the room's files, called by numeric_startup.
void tableau_coeftabexp_register();
void tableau_elts_register();
void tableau_subst_register();
