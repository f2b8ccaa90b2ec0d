// The per-kind coefficient operation table: one record per kind, indexed by
// the kind byte of the first operand; rows by the second operand's kind; the
// fused tables by the second factor's and the destination's kinds. Filled once
// at start-up, read without locks afterwards.
#pragma once
#include <type_traits>
#include <cstdint>
#include <cstdio>
#include "coef/coefkind.h"
#include "runtime/objects/objects.h"
#include "coef/coef_numtypes.h"
#include "coef/hcoef.h"
#include "runtime/records/records.h"

class t_cctx;
class t_zlk_filebuf;
class t_troncworkstack;
struct troncmon;
struct t_homogtabexp_base;
struct couple;
struct list_sortie;
struct list_double_sortie;
class t_variable;
class t_tableau;
struct list_varval;
struct list_pcoefdeg;
struct list_varcoef;
struct list_variable;
struct list_varserie;
struct SCSCP_stFileclient;
struct t_output_info;
class HomogFastEval;
class t_idcommon;
class t_polevalsingle;
template <class T>
class t_basicvector;
template <class T>
class t_basicmatrix;

// Callback of the per-monomial walk: (ctx, coefficient, its flag, monomial, its flag, user data).
typedef void (*t_foreach_callback)(t_cctx*, coef, int, coef, int, void*);
// Emit function of the term-by-term export.
typedef int (*t_export_emit)(t_cctx*, void*, t_output_info*);
// Builders of the block product-address tables (kept in record 0).
typedef void (*t_cretab_adr)(t_cctx*, void**, int, int, t_homogtabexp_base const*, t_homogtabexp_base const*,
                             t_homogtabexp_base const*);

// The fused multiply-add cells: destination += first * second.
typedef void (*t_coef_fmacctrmon_cell)(t_cctx*, coef*, coef*, int, coef*, int, troncmon const*, int);
typedef void (*t_coef_fmacctr_cell)(t_cctx*, coef*, coef&, int, coef&, int, t_troncworkstack const*, int);
typedef void (*t_coef_fmaccnotr_cell)(t_cctx*, coef*, coef&, int, coef&, int, int);

// Cells by the second operand's kind b and the destination's kind d, held row
// by row (a row: every d for one b). Rows that no initialiser wrote are rows
// shared by every record, so a record costs the rows its kinds write, not
// 128 x 128 cells. Read as cells[b][d]; written through set, setrow and fill:
// a row that is not this record's own is copied on its first write, so a
// write never shows through another record, nor through a byte copy of this
// one.
template <class F>
class t_coef_cellrows {
 public:
  using cell_type = F;
  const F* operator[](int b) const { return m_rows[b]; }
  void set(int b, int d, F f) { own(b)[d] = f; }
  // The cell itself, for a caller that puts the old value back afterwards.
  F& cell(int b, int d) { return own(b)[d]; }
  // f for every destination of row b.
  void setrow(int b, F f);
  // f in every cell, all rows one shared row.
  void fill(F f);
  // This record's rows become shared rows: its cells are then what other
  // records start from (the record of defaults).
  void share();

 private:
  F* own(int b);
  const F* m_rows[ZLK_COEF_NKIND];
};

// Page-aligned and a whole number of pages, so that every record can start as a
// copy-on-write view of one shared default record (see coef_vtable_init).
// Members in the order start-up writes them: the single entries, then the
// cells by second operand that every registered kind's record receives, then
// those only number kinds write, the large blocks no kind writes at start-up
// last. A record then copies the few pages at its head, not one in each
// stretch of the table.
struct alignas(4096) t_coef_vtable {
  const char* name;
  coef (*int2coef)(int);
  coef (*ll2coef)(long long);
  coef (*zint2coef)(int, int);
  coef (*dbl2coef)(double);
  coef (*pi2coef)();
  coef (*numden2coef)(int, int);
  coef (*numdencplx2coef)(long long, long long, long long, long long);
  coef (*strentierlong2coef)(char const*);
  coef (*strreal2coef)(char const*);
  char* (*coef2str)(coef const*);
  char* (*coef2strfmt)(char const*, coef const*);
  long long (*coef2ll)(coef const*);
  double (*coef2dbl)(coef const*);
  complexe (*coef2zdbl)(coef const*);
  coef (*pleintocreu)(coef);
  coef (*creutoplein)(coef);
  void (*float2rat)(coef*);
  coef (*copycoef)(coef);
  void (*deletecoef)(coef*);
  int (*aff_fact_coef)(t_cctx*, FILE*, coef const*, bool, bool, bool, int, bool&);
  int (*sortie_dist)(t_cctx*, FILE*, coef const*, list_sortie*, list_sortie*, int);
  coef (*exponentiation)(coef*, coef*);
  coef (*power_ui)(t_cctx*, coef*, int, unsigned int);
  int (*prepare_division)(t_cctx*, coef&, coef&, coef&, int, coef&, int);
  coef (*ord)(coef*);
  void (*substvar)(t_cctx*, coef*, couple const*);
  coef (*substser)(t_cctx*, coef const*, t_variable const*, coef const*, t_variable const*);
  coef (*substser_same)(t_cctx*, coef const*, coef const*, bool);
  coef (*substpowser)(t_cctx*, coef const*, t_variable*, int, t_variable*, char);
  coef (*conj)(t_cctx*, coef*, int);
  coef (*abs)(t_cctx*, coef*, int);
  coef (*real)(t_cctx*, coef*, int);
  coef (*imag)(t_cctx*, coef*, int);
  coef (*erf)(t_cctx*, coef*, int);
  coef (*erfc)(t_cctx*, coef*, int);
  coef (*sign)(t_cctx*, coef*, int);
  coef (*cos)(t_cctx*, coef*, int);
  coef (*sin)(t_cctx*, coef*, int);
  coef (*tan)(t_cctx*, coef*, int);
  coef (*acos)(t_cctx*, coef*, int);
  coef (*asin)(t_cctx*, coef*, int);
  coef (*atan)(t_cctx*, coef*, int);
  coef (*cosh)(t_cctx*, coef*, int);
  coef (*sinh)(t_cctx*, coef*, int);
  coef (*tanh)(t_cctx*, coef*, int);
  coef (*acosh)(t_cctx*, coef*, int);
  coef (*asinh)(t_cctx*, coef*, int);
  coef (*atanh)(t_cctx*, coef*, int);
  coef (*exp)(t_cctx*, coef*, int);
  coef (*log)(t_cctx*, coef*, int);
  coef (*log10)(t_cctx*, coef*, int);
  coef (*arg)(t_cctx*, coef*, int);
  coef (*sqrt)(t_cctx*, coef*, int);
  coef (*nint)(t_cctx*, coef*, int);
  coef (*pent)(t_cctx*, coef*, int);
  coef (*inf)(coef*, int);
  coef (*sup)(coef*, int);
  void (*factorize)(t_cctx*, coef const*, t_idcommon*&, t_idcommon*&);
  void (*gcd_allcoef)(coef const*, coef*, bool&);
  int (*save)(coef const*, FILE*);
  int (*load)(coef*, FILE*);
  // the same record from a buffered reader (by default through its stream)
  int (*loadbuf)(coef*, t_zlk_filebuf&);
  coef (*reverse)(t_cctx*, coef const*, t_variable const*);
  bool (*puisminmax)(t_cctx*, coef const*, t_variable const*, int&, int&);
  void (*puismaxtotal)(t_cctx*, coef const*, int, int&);
  int (*roots_interval_coef)(t_cctx*, coef const*, bool, t_idcommon*&, double);
  int (*roots_num_coef)(t_cctx*, coef const*, bool, int, t_idcommon*&, t_idcommon*&, t_idcommon*&);
  int (*cmp_egal_1)(coef const*);
  // the cells of egal_t_coef, egal_t_coef_1 and the direct order (bool_struct.h)
  int (*egal)(coef const*, coef const*);
  int (*egal_other)(coef const*, coef const*);
  bool (*heldzero)(coef const*);
  int (*egal_1)(coef const*);
  bool (*realvalue)(coef const*, double*);
  int (*cmp_egal_neg1)(coef const*);
  bool (*isentierlong)(coef const*);
  bool (*isreal)(coef const*);
  bool (*iscplx)(coef const*);
  bool (*isrealorcplx)(coef const*);
  bool (*isrational)(coef const*);
  coef (*getnumer)(coef const*);
  coef (*getdenom)(coef const*);
  void (*foreach_cmtabanstat)(coef const*, t_statcount*, t_statcount*, t_statcount*, t_statcount*);
  signed char idflag;  // script type of a coefficient of this kind: 1 series, 3 numeric constant
  int (*containcplx)(coef const*);
  void (*getring)(coef const*, bool*);
  int (*foreach_cmtaban_root)(t_cctx*, coef*, couple const*, t_foreach_callback, void*, t_variable const*);
  int (*foreach_cmtaban)(t_cctx*, coef*, couple const*, t_foreach_callback, void*, coef const*, coef const*, t_variable const*);
  void (*MLConcept_write)(FILE*, coef const*);
  void (*fortran_write)(FILE*, coef const*);
  void (*c_write)(FILE*, coef const*);
  coef (*angmul)(t_cctx*, coef*, int, t_variable const*, t_tableau*, t_variable const*, int);
  coef (*cherchecoef_ang)(coef*, list_varval*, int);
  void (*clean_rateps)(t_cctx*, coef*);
  void (*clean_eps)(t_cctx*, coef*);
  void (*clean_rat)(t_cctx*, coef*);  // none: the kind is left as it is
  int (*saveF)(coef const*, FILE*, int, int, int*);
  coef (*loadF)(FILE*, int, int*, int*);
  void (*print_bycos)(t_cctx*, FILE*, coef*, list_sortie*, list_sortie*, list_double_sortie*, coef, int*);
  coef (*ajtrcstan)(t_cctx*, int, coef*);
  coef (*ajtrcst)(t_cctx*, coef*);
  coef (*sptrcstan)(t_cctx*, coef*);
  void (*chgcoef)(coef*);
  void (*chgcoefinv)(coef*, t_variable**);
  void (*creedescript)(t_cctx*, coef*, list_variable**, list_variable**, int32_t*, int);
  void (*der_partielle_varang)(coef*, t_variable*, t_variable*, coef*);
  coef (*der_partielle)(coef*, int, t_variable*);
  coef (*der_partielle_rec)(t_cctx*, coef*, int, t_variable*);
  void (*der_partielle_varserie)(t_cctx*, coef*, coef, int, list_varserie*, t_variable*);
  coef (*integcoef_explivar)(coef*, t_variable*, int);
  coef (*splitser)(coef*, t_variable const*, t_variable const*);
  void (*integ_varang)(t_cctx*, coef*, coef*, int, t_variable*, t_variable*);
  void (*tex_out)(t_cctx*, FILE*, coef, int);
  int (*export_openmath)(t_cctx*, coef const*, SCSCP_stFileclient**, bool);
  int (*export_msgfmt)(coef const*, FILE*, char const*);
  int (*export_coef)(t_cctx*, coef const*, void*, t_output_info*, t_export_emit, int);
  numeric (*evalnum_coef2num)(HomogFastEval*, coef const*, list_varval*);
  coef (*evalcoef_num)(t_cctx*, coef const*, list_varcoef const*, list_varcoef const*, coef const*);
  int32_t fftflag;  // may serve as the element kind of FFT sampling
  coef (*cherchecoef_ext)(t_cctx*, coef const*, list_varval*);
  coef (*cherchecoeflien_ext)(coef const*, list_pcoefdeg*, list_varval*);
  coef (*cherchecoeflien_ext2_ser)(t_cctx*, coef const&, list_varval const*, t_basicvector<int>&, t_basicmatrix<int> const&, t_basicmatrix<int> const&, t_basicvector<t_variable const*> const&, t_basicvector<int>&);
  coef (*cherchecoeflien_ext2_varser)(t_cctx*, coef const&, list_varval const*, t_basicvector<int>&, t_basicmatrix<int> const&, t_basicmatrix<int> const&, t_basicvector<t_variable const*> const&, t_basicvector<int>&);
  coef (*ordvar)(t_cctx*, coef*, int, int, int, bool);
  void (*leadingterm_setcoefexpo)(coef const*, t_basicvector<t_variable const*> const&, t_basicvector<int>&, coef const*&);
  bool (*pseudo_div_rec)(coef*, coef*, coef*, t_basicvector<t_variable const*> const&, t_basicvector<int> const&, t_basicvector<int>&, coef*&, int);
  coef (*crecoef)(char, t_variable*, int);
  void (*modulo_coefnum)(coef*, coef const*);
  void (*norm_infinity)(coef const*, coef*);
  unsigned long long (*Pmultrmon_count)(coef const*, troncmon const*, bool&);
  coef (*substser_tabvar)(t_cctx*, coef const*, t_tableau const*, t_tableau const*, bool);
  void (*sincoslin_getdeg01)(coef*, coef*&, coef*&, t_variable*&);
  void (*modeconvert)(coef*, int&, int);
  unsigned int (*countcoef)(coef const*);
  bool (*poleval_init)(t_cctx*, coef const*, list_variable const*, int, t_polevalsingle*);
  bool (*poleval_fill)(t_cctx*, coef const*, list_variable const*, int, t_polevalsingle*);
  void (*ppcm_denominateur)(t_cctx*, coef*, coef const*);
  void* (*memcalloc)(unsigned long long, int);
  void (*memfree)(void*, unsigned long long, int);
  void (*Hcoef_setall_1)(Hcoef*);
  void (*Hcoef_affect0)(Hcoef*, int);
  void (*Hcoef_affect1)(Hcoef*, int);
  t_eModeNum* (*Hcoef_modenum_descript)(Hcoef const*, t_eModeNum*);
  coef (*Hcoef_extract)(Hcoef const*, int);
  coef (*Hcoef_extractcopy)(Hcoef const*, int);
  void (*Hcoef_copydata)(Hcoef*, int, Hcoef const*, int, int);
  unsigned int (*Hcoef_count)(Hcoef const*);
  void (*Hcoef_stat)(Hcoef const*, t_statcount*, t_statcount*, t_statcount*);
  void (*Hcoef_supzero_an)(Hcoef*, int*, int*);
  int (*Hcoef_cmp_egal0_indice)(Hcoef const*, int);
  void (*Hcoef_conj_coef)(Hcoef*);
  void (*Hcoef_conjswap)(Hcoef*, Hcoef*);
  void (*Hcoef_conj_ui)(Hcoef*, Hcoef*, unsigned int const*, int);
  void (*Hcoef_sort_indice)(Hcoef*, Hcoef const*, unsigned int const*);
  void (*Hcoef_sort_shortindice)(Hcoef*, Hcoef const*, unsigned int const*);
  int (*Hcoef_imax)(Hcoef const*);
  int (*Hcoef_saveHcoef_num)(FILE*, Hcoef const*);
  int (*Hcoef_loadHcoef_num)(FILE*, Hcoef*);
  void (*Hcoef_compress)(int, Hcoef*);
  void (*Hcoef_uncompress)(Hcoef*);
  void (*Hcoef_derdep)(coef*, t_variable*);
  void (*Hcoef_ppcm_denominateur)(t_cctx*, coef*, Hcoef const*);
  bool (*cf_Min_Max_Polynome_an)(Hcoef const*, int, int, int, int, int, int*, int*);
  // Integer test and integer value of a number as iscoefentier and coef2entier
  // give them: by default the kind's isentierlong and coef2ll; the interval
  // kinds judge their midpoint against the context's threshold.
  int (*iscoefentier)(t_cctx*, coef const*);
  int64_t (*coef2entier)(coef const*);
  void (*convertmodenum[8])(coef*);
  coef (*convertmodenumcopy[8])(coef);
  coef (*add[ZLK_COEF_NKIND])(t_cctx*, coef*, int, coef*, int, int);
  coef (*mulnotr[ZLK_COEF_NKIND])(t_cctx*, coef*, int, coef*, int, int);
  coef (*multr[ZLK_COEF_NKIND])(t_cctx*, coef*, int, coef*, int, t_troncworkstack const*, int);
  coef (*multrmon[ZLK_COEF_NKIND])(t_cctx*, coef*, int, coef*, int, troncmon const*, int);
  t_coef_cellrows<t_coef_fmacctrmon_cell> fmacctrmon;
  t_coef_cellrows<t_coef_fmacctr_cell> fmacctr;
  t_coef_cellrows<t_coef_fmaccnotr_cell> fmaccnotr;
  coef (*power_real[ZLK_COEF_NKIND])(coef*, int, coef const*);
  coef (*division[ZLK_COEF_NKIND])(t_cctx*, coef*, int, coef*, int);
  coef (*division_euclid[ZLK_COEF_NKIND])(t_cctx*, coef const*, coef const*, coef*);
  void (*division_exact[ZLK_COEF_NKIND])(t_cctx*, coef*, coef const*);
  coef (*resultant_univariate_samevar[ZLK_COEF_NKIND])(t_cctx*, coef const*, coef const*);
  coef (*resultant_multivariate_samevar[ZLK_COEF_NKIND])(t_cctx*, coef const*, int, int, coef const*, int, int);
  int (*cmpeq[ZLK_COEF_NKIND])(coef const*, coef const*);
  coef (*mod[ZLK_COEF_NKIND])(coef*, int, coef*, int);
  coef (*gcd[ZLK_COEF_NKIND])(t_cctx*, coef const*, coef const*);
  void (*gcdext[ZLK_COEF_NKIND])(t_cctx*, coef const*, coef const*, coef*, coef*, coef*);
  bool (*divgcd[ZLK_COEF_NKIND])(t_cctx*, coef*, coef*);
  coef (*atan2[ZLK_COEF_NKIND])(coef*, int, coef*, int);
  int (*cmplt[ZLK_COEF_NKIND])(coef const*, coef const*);
  int (*cmple[ZLK_COEF_NKIND])(coef const*, coef const*);
  int (*cmpge[ZLK_COEF_NKIND])(coef const*, coef const*);
  int (*cmpgt[ZLK_COEF_NKIND])(coef const*, coef const*);
  void (*Hcoef_modenum_convertcopy[ZLK_COEF_NKIND])(Hcoef const*, Hcoef*, eBHTypeCoef, eBHTypeCoef);
  void (*Hcoef_mul_cst[ZLK_COEF_NKIND])(Hcoef*, coef const*);
  void (*Hcoef_mul_cst_indice[ZLK_COEF_NKIND])(Hcoef*, int, int, coef const*);
  void (*Hcoef_add_cst_indice[ZLK_COEF_NKIND])(Hcoef*, int, coef const*);
  int (*Hcoef_affectcoef[ZLK_COEF_NKIND])(Hcoef*, int, coef*);
  void (*Hcoef_affect_indice[ZLK_COEF_NKIND])(Hcoef*, int, Hcoef const*, int, int);
  eBHTypeCoef (*Hcoef_getaddtype[ZLK_COEF_NKIND])(eBHTypeCoef, eBHTypeCoef);
  eBHTypeCoef (*Hcoef_getmultype[ZLK_COEF_NKIND])(eBHTypeCoef, eBHTypeCoef);
  void (*Hcoef_mul_nc_indice[ZLK_COEF_NKIND])(Hcoef*, int, Hcoef const*, int, Hcoef const*, int, int);
  void (*Hcoef_mul_int_indice[ZLK_COEF_NKIND])(Hcoef*, int, Hcoef const*, int, int, int);
  void (*Hcoef_div_int_indice[ZLK_COEF_NKIND])(Hcoef*, int, Hcoef const*, int, int, int);
  void (*Hcoef_add_indice[ZLK_COEF_NKIND])(Hcoef*, int, Hcoef const*, int, Hcoef const*, int, int);
  int (*Hcoef_add_compactsame[ZLK_COEF_NKIND][3])(Hcoef*, Hcoef const*, Hcoef const*);
  void (*Hcoef_add_compactnc[ZLK_COEF_NKIND][3])(Hcoef*, Hcoef const*);
  int (*Hcoef_cmp_egal[ZLK_COEF_NKIND])(Hcoef const*, Hcoef const*);
  void (*Hcoef_conj[3][5][5])(Hcoef*, Hcoef*, int, int, t_homogtabexp_base const*, t_homogtabexp_base const*, int const*);
  void (*Hcoef_convert[ZLK_COEF_NKIND])(Hcoef*, eBHTypeCoef);
  int (*Hcoef_Min_Max_Polynome[3][5])(int*, int*, int, t_homogtabexp_base const*, Hcoef const*);
  void (*Hcoef_deriv[3][5][5])(Hcoef*, t_homogtabexp_base const*, Hcoef*, t_homogtabexp_base const*, int, int, int);
  void (*Hcoef_integ[3][5][5])(Hcoef*, t_homogtabexp_base const*, Hcoef*, t_homogtabexp_base const*, int, int);
  void (*Hcoef_evalcoef_vecnum_bhan[3][5])(int, Hcoef const*, t_homogtabexp_base const*, void*, void*);
  void (*Hcoef_angmul[3][5])(Hcoef const*, Hcoef**, int, int, int, int, int, t_homogtabexp_base const*);
  void (*Hcoef_FastEvalcalculmonome[5])(Hcoef*, Hcoef const*, t_homogtabexp_base const*, int);
  void (*Hcoef_cherchecoef_ang[3][5])(Hcoef*, int, int, list_varval*, list_varval**, t_variable**, t_homogtabexp_base const*);
  void (*Hcoef_cherchecoef_ang_dal[3][5])(Hcoef*, int, list_varval**, t_variable**, t_homogtabexp_base const*);
  coef (*Hcoef_cherchecoeflien_ang[3][5])(Hcoef const*, int, t_variable**, list_pcoefdeg*, list_pcoefdeg**, int*, list_varval**, list_varval*, t_homogtabexp_base const*);
  coef (*Hcoef_cherchecoef_ext[3][5])(Hcoef const*, int, list_varval**, t_variable**, t_homogtabexp_base const*);
  coef (*Hcoef_cherchecoeflien_ext[3][5])(Hcoef const*, int, t_variable**, list_pcoefdeg*, list_pcoefdeg**, int*, list_varval**, list_varval*, t_homogtabexp_base const*);
  coef (*Hcoef_evalcoef_num[3][5])(t_cctx*, Hcoef*, int, t_variable**, coef const*, list_varcoef const**, coef**, coef*, t_homogtabexp_base const*);
  void (*Hcoef_Hbcderdep[3][5])(t_cctx*, Hcoef*, t_homogtabexp_base const*, coef, char, int*, coef*);
  void (*Hcoef_Hsplitser[3][5])(Hcoef*, Hcoef*, t_homogtabexp_base const*, int, int const*);
  int (*Hcoef_export[3][5])(t_cctx*, Hcoef const*, int, t_variable**, t_homogtabexp_base const*, void*, t_output_info*, t_export_emit);
  int (*Hcoef_saveF[3][5])(Hcoef*, t_homogtabexp_base const*, int, t_variable**, int, int*, FILE*);
  coef (*Hcoef_2modes[3][5])(char, int, Hcoef const*, t_variable**, t_homogtabexp_base const*);
  void (*Hcoef_HmultrmonterC[ZLK_COEF_NKIND][3][5])(t_cctx*, Hcoef*, t_homogtabexp_base const*, coef const*, int const*, int, unsigned int const*);
  void (*Hcoef_integ_varang[ZLK_COEF_NKIND][3][5])(Hcoef*, Hcoef*, coef*, int, int, int*, coef*, t_homogtabexp_base const*, double);
  t_cretab_adr Hcoef_cretab_adr16[5][5][5];
  t_cretab_adr Hcoef_cretab_adr32[5][5][5];
};

// The ZLK_COEF_NKIND records, in a mapping of their own (zlk_maptable): none
// of their cells is heap memory, and the leak checker need not read them.
extern t_coef_vtable* const g_zlk_coef_vtable;

// Companion per-kind tables of the block layer.
extern uint64_t g_BHSize[ZLK_COEF_NKIND];
extern const void* g_BHZero[ZLK_COEF_NKIND];
extern const void* gc_BHUn[ZLK_COEF_NKIND];
extern int32_t gc_BHReel[ZLK_COEF_NKIND];
extern int32_t gc_BHCplx[ZLK_COEF_NKIND];

t_coef_vtable* zlk_coef_getvtable();

// What a number kind is, as its registration tells the owners of its cells.
enum class t_coefnum_nature { other, real, complex };

// The cells of a kind whose code lives above this layer (the zero kind's
// products with series, fractions, blocks, dense polynomials), and the cells
// that a layer above gives the number kinds. Their owner registers them from
// its start-up function, before the table is built; the table's
// initialisations write them over the defaults. Any member may be null:
//   own(r)        the single cells of the kind's record;
//   row(r, k)     its cells against kind k as second operand;
//   column(r)     the cells of any record r with the kind as second operand;
//   defaults(r)   cells every record starts with (coef_vtable_init_default);
//   number(a, n)  when number kind a registers (coef_vtable_init_numbercells): its
//                 cells with the owner's kind, both ways, and the entries of
//                 a's record that the owner's layer provides. a is 0 for the
//                 zero kind, which takes the numbers' one-operand entries but
//                 meets the other kinds through cells of its own;
//   pair(a, b)    number kinds a and b meet, a the left operand
//                 (coef_vtable_init_numberpair): the pair's cells the owner
//                 provides.
// Where two kinds' row and column cells meet, the cells of the lower kind hold.
// The zero kind's own cells are written by its initialiser once its shared
// number entries are in (coef_vtable_init_owncells), the others' by
// coef_vtable_init. A layer with no kind of its own registers kind
// ZLK_COEF_NOKIND and only defaults, number and pair cells.
inline constexpr int ZLK_COEF_NOKIND = -1;
struct t_coef_kindcells {
  int kind;
  void (*own)(t_coef_vtable& r);
  void (*row)(t_coef_vtable& r, int k);
  void (*column)(t_coef_vtable& r);
  void (*defaults)(t_coef_vtable& r);
  void (*number)(int a, t_coefnum_nature n);
  void (*pair)(int a, int b);
};
void coef_vtable_register_kindcells(const t_coef_kindcells& cells);

// The cells through which number kind a meets kind k, each as a pair (the
// number on the left, the k value on the left); a null cell leaves the table's
// cell as it is. The multiply-accumulate pairs hold for every destination kind.
template <class F>
struct t_coef_cellpair {
  F numfirst = nullptr;
  F kindfirst = nullptr;
};
template <class A>
struct t_coef_cellof {
  using type = std::remove_all_extents_t<A>;
};
template <class F>
struct t_coef_cellof<t_coef_cellrows<F>> {
  using type = F;
};
template <class A>
using t_coef_cellpairof = t_coef_cellpair<typename t_coef_cellof<A>::type>;
struct t_coef_numbermeet {
  t_coef_cellpairof<decltype(t_coef_vtable::add)> add;
  t_coef_cellpairof<decltype(t_coef_vtable::mulnotr)> mulnotr;
  t_coef_cellpairof<decltype(t_coef_vtable::multr)> multr;
  t_coef_cellpairof<decltype(t_coef_vtable::multrmon)> multrmon;
  t_coef_cellpairof<decltype(t_coef_vtable::division)> division;
  t_coef_cellpairof<decltype(t_coef_vtable::division_euclid)> division_euclid;
  t_coef_cellpairof<decltype(t_coef_vtable::fmaccnotr)> fmaccnotr;
  t_coef_cellpairof<decltype(t_coef_vtable::fmacctr)> fmacctr;
  t_coef_cellpairof<decltype(t_coef_vtable::fmacctrmon)> fmacctrmon;
};
void coef_vtable_meetnumber(int a, int k, const t_coef_numbermeet& cells);
void coef_vtable_init_owncells(int kind);
// The registered cells of number kind a, called by the numbers' shared
// initialisers (coefnum_shared.h).
void coef_vtable_init_numbercells(int a, t_coefnum_nature n);
// Number kinds a and b meet, a the left operand: every number kind's
// initialiser calls it for each such pair it registers.
void coef_vtable_init_numberpair(int a, int b);
// Defaults into every slot, then the registered cells of each kind.
void coef_vtable_init();
// A kind's initialiser (coef/coefkind.h), registered by its owner's start-up
// function; coef_vtable_initkinds runs them all, once the table holds its
// defaults, in the order they were registered (the kernel's start-up registers
// the layers bottom first).
void coef_register_kindinit(void (*init)(t_cctx* cctx));
void coef_vtable_initkinds(t_cctx* cctx);
// Whether every record started as a copy of one shared default record, which
// then already held the operand cells of the zero kind.
bool coef_vtable_shareddefaults();
// Marks kind a a number (its record's idflag IDF_CONSTANTE) and lists it: the
// number kinds are walked through the list, never by reading every record,
// since a record no kind wrote is a view of the shared default one, and each
// read of it maps that record's pages around the read into the process.
void coef_vtable_setnumberkind(int a);
// The number kinds marked so far, in the order they were marked.
int coef_vtable_numberkinds(const int** kinds);
// The first pass alone on one record (also used to compare a record with its defaults).
void coef_vtable_init_default(t_coef_vtable& r);
// Next free kind for a kind added at start-up; false once the table is full.
bool zlk_coefnum_register(uint64_t size, signed char& flag, eBHTypeCoef& kind);
const char* coefvtable_default_getflagname(coef const* c);
// True when the kind's own initialiser has filled its record (values of it can
// be copied): only such kinds are ever given to values.
bool coef_kind_isbuilt(int kind);
const char* coefvtable_default_getflagname(Hcoef const* h);
// The kind as a message names it: "number", "complex interval", "Fourier
// block", "series"... (the record's name is the kernel's own).
const char* coef_kindword(int kind);
// The table record of a kind, and of c's kind.
inline t_coef_vtable& coef_kindrec(int kind) { return g_zlk_coef_vtable[(unsigned char)kind]; }
inline t_coef_vtable& coef_rec(const coef& c) { return coef_kindrec(c.flag); }
// The identifier flag of a kind: IDF_CONSTANTE for numbers, IDF_SERIE for series.
inline signed char coef_idflag(const coef& c) { return coef_rec(c).idflag; }
