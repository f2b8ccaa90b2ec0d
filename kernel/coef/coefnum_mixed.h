// The entries of the series, block, fraction and Fourier-block representations
// through which a number meets them, as the numeric kinds register them.
#pragma once
#include "coef/bool_struct.h"  // egal_t_coef_default
#include "coef/coefvtable.h"
#include "coef/division.h"     // pol_div_pol_cst_coef

// Each entry macro fixes the prototype of one family of operations and is passed to the lists
// below as a parameter, so a name is written once and its signature follows from the group it
// stands in: A(Paddconspolp) becomes coef Paddconspolp(t_cctx*, coef*, int, coef*, int, int). The
// macros and the lists stay defined after this header, so an including file can expand the same
// lists with macros of its own.
#define ZLK_ARITH_ENTRY(n) coef n(t_cctx*, coef*, int, coef*, int, int);
// The arithmetic form with the truncation work stack inserted before the last int.
#define ZLK_MULTR_ENTRY(n) coef n(t_cctx*, coef*, int, coef*, int, t_troncworkstack const*, int);
// Takes a troncmon where the form above takes a work stack; the pointer types differ, so an entry
// of one form does not fit a table cell of the other.
#define ZLK_MULTRMON_ENTRY(n) coef n(t_cctx*, coef*, int, coef*, int, troncmon const*, int);
#define ZLK_DIV_ENTRY(n) coef n(t_cctx*, coef*, int, coef*, int);
// Both operands are const and have no int beside them, unlike in the division form above; the last
// coef* is the only coefficient passed as writable.
#define ZLK_EUCLID_ENTRY(n) coef n(t_cctx*, coef const*, coef const*, coef*);
// The parameters of fmaccnotr_coefnum: the destination, then each factor by reference with its
// keep flag, where 0 hands the factor over. The result stays in the destination, hence no return
// value.
#define ZLK_FMACC_ENTRY(n) void n(t_cctx*, coef*, coef&, int, coef&, int, int);
#define ZLK_FMACCTR_ENTRY(n) void n(t_cctx*, coef*, coef&, int, coef&, int, t_troncworkstack const*, int);
// The factors come by pointer here but by reference in the two forms above, so the function types
// are not interchangeable.
#define ZLK_FMACCTRMON_ENTRY(n) void n(t_cctx*, coef*, coef*, int, coef*, int, troncmon const*, int);

// The dense-polynomial entries, defined by the series layer.
#define ZLK_COEFNUM_DENSE_ENTRIES(A, M, MON, D, F, FT, FM)                                         \
  A(Paddconspolp) A(Paddpolpcons) A(Pmulconspolp) A(Pmulpolpcons)                                  \
  M(Pmultrconspolp) M(Pmultrpolpcons)                                                              \
  MON(Pmultrmonconspoly) MON(Pmultrmonpolycons) MON(Pmultrmonconspolp) MON(Pmultrmonpolpcons)      \
  MON(Mmultrcoef_coefnum)                                                                          \
  D(polplein_div_cons)                                                                             \
  F(fmacc_conspolp) F(fmacc_polpcons)                                                              \
  FT(fmacctr_conspolp) FT(fmacctr_polpcons)                                                        \
  FM(fmacctrmonconspolp) FM(fmacctrmonpolpcons)

// The entries of the homogeneous and d'Alembert blocks.
#define ZLK_COEFNUM_BLOCK_ENTRIES(A, M, MON, D, E)                                                 \
  A(Hcoef_add_cst_homog) A(Hcoef_add_homog_cst) A(Hcoef_add_cst_hdal) A(Hcoef_add_hdal_cst)        \
  A(Hcoef_mulnotr_cst_homog) A(Hcoef_mulnotr_homog_cst)                                            \
  A(Hcoef_mulnotr_cst_hdal) A(Hcoef_mulnotr_hdal_cst)                                              \
  M(Hcoef_multr_cst_homog) M(Hcoef_multr_homog_cst) M(Hcoef_multr_cst_hdal) M(Hcoef_multr_hdal_cst) \
  MON(Hcoef_multrmon_cst_homog) MON(Hcoef_multrmon_homog_cst) MON(Hcoef_multrmon_cst_hdal)         \
  MON(Hcoef_multrmon_hdal_cst)                                                                     \
  D(Hcoef_div_cstcoef)                                                                             \
  E(Hcoef_division_euclid_homog_cst) E(Hcoef_division_euclid_hdal_cst)

// The entries of the Fourier blocks.
#define ZLK_COEFNUM_FOURIER_ENTRIES(A, E)                                                          \
  A(cf_add_cstcf) A(cf_add_cfcst) A(cf_mulnotr_cstcf) A(cf_mulnotr_cfcst)                          \
  E(cf_division_euclid)

// The entries of the rational fractions.
#define ZLK_COEFNUM_FRACTION_ENTRIES(A, M, MON, D, E)                                              \
  A(cdiv_Padd_cstdiv) A(cdiv_Padd_divcst) A(cdiv_mulnotr_cstdiv) A(cdiv_mulnotr_divcst)            \
  M(cdiv_multr_cstdiv) M(cdiv_multr_divcst)                                                        \
  MON(cdiv_multrmon_cstdiv) MON(cdiv_multrmon_divcst)                                              \
  D(cdiv_div_cstdiv) D(cdiv_div_divcst)                                                            \
  E(cdiv_division_euclid)

// The arguments must follow the order of the list's parameters (A, M, MON, D, F, FT, FM). Two of
// them swapped would still compile here, since C++ would take the wrong prototypes as overloads;
// the mismatch would show only where an entry is used or linked.
ZLK_COEFNUM_DENSE_ENTRIES(ZLK_ARITH_ENTRY, ZLK_MULTR_ENTRY, ZLK_MULTRMON_ENTRY, ZLK_DIV_ENTRY,
                          ZLK_FMACC_ENTRY, ZLK_FMACCTR_ENTRY, ZLK_FMACCTRMON_ENTRY)
ZLK_COEFNUM_BLOCK_ENTRIES(ZLK_ARITH_ENTRY, ZLK_MULTR_ENTRY, ZLK_MULTRMON_ENTRY, ZLK_DIV_ENTRY, ZLK_EUCLID_ENTRY)
ZLK_COEFNUM_FOURIER_ENTRIES(ZLK_ARITH_ENTRY, ZLK_EUCLID_ENTRY)
ZLK_COEFNUM_FRACTION_ENTRIES(ZLK_ARITH_ENTRY, ZLK_MULTR_ENTRY, ZLK_MULTRMON_ENTRY, ZLK_DIV_ENTRY, ZLK_EUCLID_ENTRY)


// One-operand entries of other subsystems that every number kind stores.
void coefnum_der_partielle_varang(coef*, t_variable*, t_variable*, coef*);
// These are plain functions, not templates on a value type as the generic cells of the number
// kinds are: one definition serves every number kind, and nothing in the signature tells which
// kind the coefficient has.
coef integcoefnum_explivar(coef*, t_variable*, int);
coef splitser_coefnum(coef*, t_variable const*, t_variable const*);
int foreach_cmtaban_root_coefnum(t_cctx*, coef*, couple const*, t_foreach_callback, void*, t_variable const*);
int foreach_cmtaban_coefnum(t_cctx*, coef*, couple const*, t_foreach_callback, void*, coef const*, coef const*,
                            t_variable const*);
coef angmul_an_coefnum(t_cctx*, coef*, int, t_variable const*, t_tableau*, t_variable const*, int);
coef cherchecoef_ang_coefnum(coef*, list_varval*, int);
void printcoef_bycos_coefnum(t_cctx*, FILE*, coef*, list_sortie*, list_sortie*, list_double_sortie*, coef, int*);
coef ajtrcstan_coefnum(t_cctx*, int, coef*);
coef ajtrcst_coefnum(t_cctx*, coef*);
int saveHcoef_num(FILE*, Hcoef const*);
// Fills an Hcoef supplied by the caller, hence the non-const pointer; its reads must stay in step
// with what saveHcoef_num writes.
int loadHcoef_num(FILE*, Hcoef*);
void integcoef_varang_num(t_cctx*, coef*, coef*, int, t_variable*, t_variable*);
coef coefnum_cherchecoef_ext(t_cctx*, coef const*, list_varval*);
coef cherchecoeflien_ext_coefnum(coef const*, list_pcoefdeg*, list_varval*);
// The two t_basicvector<int> are the only containers passed non-const, so a caller must expect
// their contents to change.
coef coefnum_cherchecoeflien_ext2_ser(t_cctx*, coef const&, list_varval const*, t_basicvector<int>&,
                                      t_basicmatrix<int> const&, t_basicmatrix<int> const&,
                                      t_basicvector<t_variable const*> const&, t_basicvector<int>&);
// Has exactly the signature of the _ser form above, so the compiler cannot notice one registered
// in place of the other.
coef coefnum_cherchecoeflien_ext2_varser(t_cctx*, coef const&, list_varval const*, t_basicvector<int>&,
                                         t_basicmatrix<int> const&, t_basicmatrix<int> const&,
                                         t_basicvector<t_variable const*> const&, t_basicvector<int>&);
// Integer powers of real and of complex numbers.
coef exponentiation_c2_numreel(coef*, coef*);
int export_coefnum(t_cctx*, coef const*, void*, t_output_info*, t_export_emit, int);
