// Start-up and reset entries of series, truncations and rational fractions.
#pragma once

class t_cctx;

void coefdiv_vtable_init();
void cdiv_simplifyinit();
void cdiv_simplifyreset();
// The reset step of the truncation: none.
void series_reset_truncation(t_cctx* cctx);

// Registers the cells, hooks, printers and commands of series, truncations and
// rational fractions; called once by the kernel's start-up, before any table is
// built.
void series_startup();
// Each file's own registrations, called by series_startup.
void cdiv_simplify_register();
void conjugate_register();
void serie_integ_register();
void constante_register();
void epsrewrite_register();
void fraction_register();
void ordoncoef_register();
void polpadd_register();
void polpdiv_register();
void polpmul_register();
void polpmultrmon_register();
void polpvtable_register();
void polyadd_register();
void serie_evalfast_register();
void serie_exp_register();
void serie_power_register();
void serie_trig_register();
void serie_register();
void series_calculus_placeholder_register();
void troncwork_register();
void varang_register();
void truncated_register();
