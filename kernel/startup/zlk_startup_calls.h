// What start-up, reset and exit call in the other subsystems, grouped by owner.
// Each group has its own definitions; until a subsystem exists they are thin
// placeholders in a file of their own beside the future owner.
#pragma once
#include <cstdint>
#include <cstdio>

class t_cctx;
class t_variable;
struct troncature;

// Word-size modular arithmetic, modular integers and polynomials (kernel/algebra).
void libsimodp_set_memory_functions(void* (*allocate)(uint64_t count, uint64_t size, uint64_t alignment),
                                    void (*deallocate)(void* p, uint64_t count, uint64_t size,
                                                       uint64_t alignment));
void coefintmod_initvtable(t_cctx* cctx);
void vecnumintmodsmall_vtable_init();
void idpolintmod_vtable_init();

// Task scheduler (kernel/parallel).
int VELTA_init(const char* dir, const char* layoutfile);
int VELTA_getmaxavailablecpu();
void VELTA_setidlefunc(void (*idle)(int index));
void VELTA_finalize();

// Coefficient operation table (kernel/coef).
void coef_vtable_init();
void coefzero_vtable_init();

// Series, truncations and rational fractions (kernel/series).
void coefpoly_vtable_init();
void coefpolp_vtable_init();
void coefpolp_output_init();
void troncid_vtable_init();
void trmonid_vtable_init();
void serie_vtable_init();
void constante_vtable_init();
void usetronc(t_cctx* cctx, troncature* tronc);
void coefdiv_vtable_init();
void cdiv_simplifyinit();
void cdiv_simplifyreset();

// Homogeneous, d'Alembert and Fourier blocks (kernel/blocks).
void HDALmul2bloc_init();
void HDALinitmem(int size);
void HDALexit(t_cctx* cctx);
void zlk_homog_reset(t_cctx* cctx);
void coefhomog_vtable_init();
void coefhdal_vtable_init();
void cf_init();
void cf_reset();
void coeffourier_vtable_init();

// Number kinds (kernel/numbers).
void coefdbl_vtable_init();
void coefzdbl_vtable_init();
void coefrat_vtable_init();
void coefzrat_vtable_init();
void coefquad_vtable_init();
void coefzquad_vtable_init();
void coefintdbl_vtable_init();
void coefzintdbl_vtable_init();
void coefintquad_vtable_init();
void coefzintquad_vtable_init();
void coefintmp_vtable_init();
void coefzintmp_vtable_init();
void coefratmp_vtable_init();
void coefzratmp_vtable_init();
void coeffpmp_vtable_init();
void coefzfpmp_vtable_init();
void zlk_random_init();
void rat_init();
void modenum_init(t_cctx* cctx);

// Numeric univariate polynomials (kernel/polynomials).
void coefpolrdimm_vtable_init();
void coefpolrsimm_vtable_init();

// Interpreter (kernel/language).
void tree_stmt_init();
void tree_stmt_int_init();
void macroarg_vtable_init();
void tree_run_init();
void tree_run_reset();
void zlk_libstldll_load(t_cctx* cctx, const char* dir);
void zlk_libstlmacro_load(t_cctx* cctx, const char* dir, bool report, bool userfunc);
void zlk_libstlmacro_unload(t_cctx* cctx);
bool zlk_libstlmacro_run_oninit(t_cctx* cctx);
void macro_efface_tout(t_cctx* cctx);
void zlk_declaretype_reset(t_cctx* cctx);
void zlk_fileprivateid_reset(t_cctx* cctx);

// Numerical vectors, arrays, integrators (kernel/numeric).
void tabser_vtable_init();
void tabvar_vtable_init();
void vecnum_vtable_init();
void vecnumfpmp_vtable_init();
void vecnumzfpmp_vtable_init();
void vecnumintdbl_vtable_init();
void vecnumintmp_vtable_init();
void vecnumzintmp_vtable_init();
void vecnumratmp_vtable_init();
void vecnumzratmp_vtable_init();
void zlk_integnumfcn_init();
void zlk_ellip_init();
void CleanEllip(t_cctx* cctx);

// Outside C libraries (kernel/extern).
void idopac_vtableinit();
void idstruct_vtableinit();
void zlk_externfunc_init();
void zlk_externfunc_reset();

// SCSCP, OpenMath, outside sessions and plotting (kernel/scscp).
void remoteobject_vtable_init();
void scscpallowedhead_vtable_init();
void openmathobj_vtable_init();
void idscscpclient_vtable_init();
void idocas_client_vtable_init();
void zlk_scscpregisterOpenMathCD();
void zlk_scscp_runserver(t_cctx* cctx, int port);
void ocas_init();
void ocas_exit();
void zlk_plot_init();
void zlk_plot_reset();

// Identifier type table, value classes, snapshots, console (kernel/runtime).
void id_vtable_init();
void zlk_id_vtable_memorize_nbflag();
void zlk_id_vtable_reset();
void emptyid_vtable_init();
void chaine_vtable_init();
void filename_vtable_init();
void fileio_vtable_init();
void variable_vtable_init();
t_variable* cree_var(const char* name);
void zlk_env_init();
void cleanenv();
void setdefaultprompt_default(t_cctx* cctx);
void zlk_load_history(const char* filename);
void zlk_save_history(const char* filename);

// The global context (kernel/runtime): created and made current on every worker.
t_cctx* zlk_cctx_init();
// Puts the context's settings back to their start values (t_cctx::reset).
void zlk_reset_cctx(t_cctx* cctx);
