// The dispatch table of numerical vectors: one record per vector kind (its
// identifier flag), holding what a virtual operation cannot express: creation
// of a kind given by number, entries indexed by a coefficient kind or a second
// vector kind, and the conversions between numeric modes (record = target kind,
// index = source kind). Filled at start-up, read without locks afterwards.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include "coef/coef_numtypes.h"
#include "numeric/vectors/vecnum.h"

class t_cctx;
class t_id_elt;
struct list_vartabnum;
struct list_tabnum;
struct list_dim_tab;
struct list_filenum_action;
class t_polevalsingle;
template <class T>
class t_vectorptr;
template <class T>
class t_basicvector;

// Records by vector flag; the cells with a number by its coefficient kind.
enum { ZLK_VECNUM_NBKIND = 64, ZLK_VECNUM_NBCOEFKIND = ZLK_COEF_NKIND };

typedef t_vecnum* (*t_vn_new)(const char* name, uint64_t n);
typedef t_vecnum* (*t_vn_init)(const coef& first, const coef& last, const coef& step);
typedef void (*t_vn_opcoef)(t_vecnum* r, const t_vecnum* v, const coef& c);
typedef void (*t_vn_coefop)(t_vecnum* r, const coef& c, const t_vecnum* v);
typedef t_vecnum* (*t_vn_expi)(t_vecnum* v, int temporary);
typedef coef (*t_vn_sum)(const t_vecnum* v);
typedef coef (*t_vn_integral)(const t_vecnum* v, const coef& h, int& npoints, t_idcommon::esum_method method,
                              int order);
// Spectrum and frequencies (ifft2: real and imaginary parts) are handed out
// through the references, null after an error.
typedef bool (*t_vn_fft2)(t_cctx*, const t_vecnum*, const t_vecnum*, t_vecnum*&, t_vecnum*&, const coef&,
                          const coef&, const coef&, int);
typedef bool (*t_vn_ifft2)(t_cctx*, const t_vecnum*, t_vecnum*&, t_vecnum*&, const coef&, const coef&);
typedef void (*t_vn_affvb)(t_vecnum* dst, const t_vecnum* src, tabnum_borne r);
typedef void (*t_vn_affcb)(t_vecnum* dst, const coef& c, tabnum_borne r);
typedef void (*t_vn_affvv)(t_vecnum* dst, const t_vecnum* src, const t_vecnum* vind);
typedef void (*t_vn_affcv)(t_vecnum* dst, const coef& c, const t_vecnum* vind);
typedef t_vecnum* (*t_vn_laphyp)(const coef& c, int n, const t_vecnum* v);
typedef t_vecnum* (*t_vn_evalcoef)(t_cctx*, const coef& c, list_vartabnum* vars);
typedef void (*t_vn_evalan)(t_cctx*, t_vecnum* r, t_vecnum** work, const coef& c, list_vartabnum* vars);
typedef t_vecnum* (*t_vn_convert)(t_vecnum* v);
typedef t_vecnum* (*t_vn_convertcopy)(const t_vecnum* v);
typedef uint64_t (*t_vn_memsize)(const t_vecnum* v);
typedef coef (*t_vn_data2coef)(const t_vecnum* v, int32_t i);
typedef void (*t_vn_coef2data)(t_vecnum* v, int32_t i, const coef& c);
typedef t_vecnum* (*t_vn_createuse)(t_vecnum* v, int* reuse, int kind);
typedef void (*t_vn_copydata1)(t_vecnum* dst, uint64_t i, const t_vecnum* src, uint64_t j);
typedef int (*t_vn_readfile)(t_cctx*, FILE*, const char* filename, tabnum_borne r, list_filenum_action* actions, int);
typedef int (*t_vn_readfmtfile)(t_cctx*, FILE*, const char* filename, const char* format, tabnum_borne r,
                                list_filenum_action* actions, int);
typedef t_idcommon* (*t_vn_dim2vnum)(t_cctx*, const t_idcommon* array);
// The fast evaluator's kernels: at one point, over a grid (one vector of
// values per level), over the points of a grid a mask selects.
typedef bool (*t_vn_polsingle)(t_cctx*, t_polevalsingle* e, const t_vecnum* point);
typedef bool (*t_vn_polgrid)(t_cctx*, t_polevalsingle* e, const t_vectorptr<t_vecnum*>& grid, t_vecnum* result);
typedef bool (*t_vn_polgridsparse)(t_cctx*, t_polevalsingle* e, const t_vectorptr<t_vecnum*>& grid,
                                   const t_basicvector<bool>& mask, t_vecnum* result);

// Page-aligned and a whole number of pages, so that every record can start as a
// copy-on-write view of one shared default record (see vecnum_vtable_init).
struct alignas(4096) t_vecnum_vtable {
  t_vn_new new_vecnum;
  t_vn_init init_vnumr;
  t_vn_opcoef add_coef[ZLK_VECNUM_NBCOEFKIND];
  t_vn_opcoef mul_coef[ZLK_VECNUM_NBCOEFKIND];
  t_vn_opcoef div_coef[ZLK_VECNUM_NBCOEFKIND];
  t_vn_opcoef sub_coef[ZLK_VECNUM_NBCOEFKIND];
  t_vn_opcoef pow_coef[ZLK_VECNUM_NBCOEFKIND];
  t_vn_coefop coef_div[ZLK_VECNUM_NBCOEFKIND];
  t_vn_coefop coef_sub[ZLK_VECNUM_NBCOEFKIND];
  t_vn_coefop coef_pow[ZLK_VECNUM_NBCOEFKIND];
  t_vn_expi expi;
  t_vn_sum sum_normal;
  t_vn_sum sum_kahan;
  t_vn_sum prod;
  t_vn_integral integral;
  t_vn_fft2 fft2;
  t_vn_ifft2 ifft2;
  t_vn_affvb affect_vecnum_borne[ZLK_VECNUM_NBKIND];
  t_vn_affcb affect_coef_borne[ZLK_VECNUM_NBCOEFKIND];
  t_vn_affvv affect_vecnum_vind[ZLK_VECNUM_NBKIND];
  t_vn_affcv affect_coef_vind[ZLK_VECNUM_NBCOEFKIND];
  t_vn_laphyp lapHyp_coef;
  t_vn_evalcoef evalcoef_vecnum;
  t_vn_evalan evalcoef_tabnum_an[ZLK_VECNUM_NBCOEFKIND];
  t_vn_convert modenum_convert[ZLK_VECNUM_NBKIND];
  t_vn_convertcopy modenum_convertcopy[ZLK_VECNUM_NBKIND];
  t_vn_memsize getmemsize;
  t_vn_memsize getmemsize1elt;
  t_vn_data2coef data2coef;
  t_vn_coef2data coef2data[ZLK_VECNUM_NBCOEFKIND];
  t_vn_createuse create_or_use_coef[ZLK_VECNUM_NBCOEFKIND];
  t_vn_copydata1 copy_data1[ZLK_VECNUM_NBKIND];
  t_vn_readfile readfile;
  t_vn_readfmtfile readfmtfile;
  t_vn_dim2vnum dim2vnum;
  t_vn_polsingle poleval_evalsingle;
  t_vn_polgrid poleval_evalgrid;
  t_vn_polgridsparse poleval_evalgridsparse;
};
// 20 single entries, 5 cells by vector flag, 13 by coefficient kind
static_assert(offsetof(t_vecnum_vtable, poleval_evalgridsparse) ==
                  (19 + 5 * ZLK_VECNUM_NBKIND + 13 * ZLK_VECNUM_NBCOEFKIND) * sizeof(void*),
              "every entry of a record is counted");

// The ZLK_VECNUM_NBKIND records, in a mapping of their own (zlk_maptable):
// their cells are functions, and the leak checker need not read them.
extern t_vecnum_vtable* const g_zlk_vecnum_vtable;
extern "C" t_vecnum_vtable* zlk_vecnum_getvtable();

// ---- wrappers over the entries of the vector's record ----
// Whether vectors of the kind can be made by count (its kind is built).
bool zlk_vecnum_cancreate(short kind);
// Whether a vector of kind from converts into a new vector of kind to.
bool zlk_vecnum_canconvert(short to, short from);
// Whether the kind builds ranges (entry init_vnumr).
bool zlk_vecnum_caninit(int kind);
void zlk_vecnum_coef2data(t_vecnum* v, uint64_t i, const coef& c);
coef zlk_vecnum_data2coef(const t_vecnum* v, uint64_t i);
void zlk_vecnum_affect_coef_borne(t_vecnum* v, const coef& c, tabnum_borne r);
t_vecnum* zlk_vecnum_expi(t_vecnum* v, int temporary);
// The conversion of every kind towards itself.
t_vecnum* zlk_vecnum_self(t_vecnum* v);
// Creation by dimension: none gives an empty vector, one 1:n gives n elements;
// another single dimension is error 583, several error 257. dims is freed.
t_idcommon* zlk_vecnum_createdim(char* name, short flag, int ndim, list_dim_tab* dims);
// A range extraction checked against the vector (Vextract_multiplevalues).
int zlk_vecnum_check_borne(const t_vecnum* v, tabnum_borne r);
t_vecnum* zlk_vecnum_extract_borne_delete(t_vecnum* v, tabnum_borne r, int& isnew);

// ---- the machine kinds as plain functions ----
class t_vecnumdbl;
class t_vecnumzdbl;
class t_vecnumquad;
class t_vecnumzquad;
t_vecnumdbl* cree_tabnum_reel(const char* name, uint32_t n, const double* ignored);
t_vecnumzdbl* cree_tabnum_compl(const char* name, uint32_t n, const complexe* ignored);
t_vecnumquad* cree_tabnum_quad(const char* name, uint32_t n, const double* ignored);
t_vecnumzquad* cree_tabnum_zquad(const char* name, uint32_t n, const zquad* ignored);
void delete_tabnum_reel(t_vecnumdbl* v);
void delete_tabnum_compl(t_vecnumzdbl* v);
void delete_tabnum_zquad(t_vecnumzquad* v);
void settabnum_reel(t_vecnumdbl* v, uint32_t n, int clear);
void settabnum_compl(t_vecnumzdbl* v, uint32_t n, int clear);
void annultabnum_reel(t_vecnumdbl* v);
void annultabnum_compl(t_vecnumzdbl* v);
// Resizes by d keeping the first elements; new ones are zero, a negative
// result leaves the vector empty.
void tabnum_reel_resizecopy(t_vecnumdbl* v, int32_t d);
// New copies and conversions; the nocopy forms release their source.
t_vecnum* tabnum_reel_copy(const t_vecnum* v);
t_vecnum* tabnum_compl_copy(const t_vecnum* v);
t_vecnum* tabnum_quad_copy(const t_vecnum* v);
t_vecnum* tabnum_zquad_copy(const t_vecnum* v);
t_vecnum* tabnum_reel_to_compl(const t_vecnum* v);
t_vecnum* tabnum_reel_to_quad(const t_vecnum* v);
t_vecnum* tabnum_reel_to_quad_nocopy(t_vecnum* v);
t_vecnum* tabnum_quad_to_zquad(const t_vecnum* v);
t_vecnum* tabnum_quad_to_reel(const t_vecnum* v);
t_vecnum* tabnum_quad_to_reel_nocopy(t_vecnum* v);
t_vecnum* tabnum_zquad_to_compl(const t_vecnum* v);
t_vecnum* tabnum_zquad_to_compl_nocopy(t_vecnum* v);
t_vecnum* tabnum_compl_to_zquad(const t_vecnum* v);
t_vecnum* tabnum_compl_to_zquad_nocopy(t_vecnum* v);
// first, first + step, ... up to last: errors 246 (zero step), 245, 244 (step
// of the wrong sign), 375 (too many or NaN); null after an error. The double
// form counts trunc(1 + q), the quad form trunc(q) + 1, q = (last - first) / step.
t_vecnumdbl* tabnum_reel_init(double first, double last, double step);
t_vecnumquad* tabnum_quad_init(double first, double last, double step);
// The range through the range entry of the declared type named (or of the
// current mode's real vectors when typename is null).
t_vecnum* tabnum_vnumr_init(t_cctx* cctx, const char* type_name, const coef& first, const coef& last,
                            const coef& step);
// The Newton-Cotes integral of the samples with step h: the samples used are
// assigned to r as a new constant; method 0 plain, 1 compensated.
coef zlk_integral(t_cctx* cctx, const t_vecnum* v, const coef& h, t_idcommon::esum_method method, int order,
                  t_id_elt* r);
// The declared type vnumC applied to a real vector: a new complex vector; a
// handed-over source is released.
t_idcommon* vecnum_vtable_convert_tovnum_dbl(t_cctx* cctx, t_idcommon* v, bool temporary);
t_idcommon* vecnum_vtable_convert_tovnum_quad(t_cctx* cctx, t_idcommon* v, bool temporary);
