// Extraction of coefficients by exponents and over angular variables: the
// entries that every number kind holds, registered into their records by the
// extraction at start-up.
#pragma once
#include "runtime/records/records.h"

class t_cctx;
class t_variable;
struct list_varval;
struct list_pcoefdeg;
template <class T>
class t_basicvector;
template <class T>
class t_basicmatrix;

class t_serie;
struct t_coef_vtable;

// The coefficient of the listed powers of the listed variables in the series'
// value, a new coefficient in the other variables; the list is taken over and
// freed on every path (398 for a variable listed twice, 395 with links on for
// a listed variable whose series depends on a listed one).
coef coef_ext(t_cctx* ctx, const t_serie* s, list_varval* requests);
// The same search in a coefficient of any kind, c and the list only read (the
// list's matched markers are back at 0 on return).
coef cherchecoef_ext(t_cctx* ctx, coef const* c, list_varval* requests);
// The cells of the n block variables in the list (null where not listed) and,
// in s, the sum of their powers; null when an unmatched variable with a
// non-zero power is none of them (no block can hold it). The caller frees it.
list_varval** hcoef_cherchecoef_ext_prep(int n, t_variable* const* vars, int32_t* s, list_varval* requests);
// The coefficient of the requested powers in the product of the factors, each
// raised to its degree; a linked variable that is not requested stands for
// its series. The requested powers are back at their values on return.
coef cherchecoeflien_ext(list_pcoefdeg* factors, list_varval* requests);
// The same on a series whose linked variables are expanded, outside POLH.
coef cherchecoeflien_ext2(t_cctx* ctx, const t_serie* s, list_varval* requests);
// The two passes of that expansion in the record of a recursive kind (1, 4).
void cherchecoeflien_ext2_cells(t_coef_vtable& r);

coef cherchecoef_ang_coefnum(coef* c, list_varval* requests, int keep);
coef coefnum_cherchecoef_ext(t_cctx* ctx, coef const* c, list_varval* requests);
coef cherchecoeflien_ext_coefnum(coef const* c, list_pcoefdeg* factors, list_varval* requests);
coef coefnum_cherchecoeflien_ext2_ser(t_cctx* ctx, coef const& c, list_varval const* requests,
                                      t_basicvector<int>& powers, t_basicmatrix<int> const& linkpowers,
                                      t_basicmatrix<int> const& linkmatched,
                                      t_basicvector<t_variable const*> const& linkvars, t_basicvector<int>& matched);
coef coefnum_cherchecoeflien_ext2_varser(t_cctx* ctx, coef const& c, list_varval const* requests,
                                         t_basicvector<int>& powers, t_basicmatrix<int> const& linkpowers,
                                         t_basicmatrix<int> const& linkmatched,
                                         t_basicvector<t_variable const*> const& linkvars,
                                         t_basicvector<int>& matched);

// The part of c whose monomials carry the listed multiples of the angular
// variables, their own powers kept (398/427 for a refused list, with links on
// 171 for a listed variable whose series depends on a listed one); the list is
// freed, and c too unless keep.
coef coef_ang(t_cctx* ctx, coef* c, list_varval* requests, int keep);
// The plain walk: keep 0 lets it move parts of c into the result (their kind
// byte then 0). The requests' values and visit counts are back on return.
coef cherchecoef_ang(coef* c, list_varval* requests, int keep);
// The open requests copied (*ncopies of them) and, per block variable, the copy
// that governs it (null where none); the number of governed variables. Nothing
// is allocated when every request is settled. The caller frees both arrays.
int hcoef_cherchecoef_ang_prep(int nvar, t_variable** vars, list_varval** copies, list_varval*** entries,
                               list_varval* requests, int* ncopies);
// The part of the product of the factors, each raised to its degree, whose
// requests end at 0, a linked variable standing for its series; the factors
// are only read, the requests' values back on return. Nested deeper than
// ZLK_LINKWALK_MAXDEPTH levels (or near the end of the thread's stack) it
// stops with error 704 and zero.
coef cherchecoeflien_ang(list_pcoefdeg* factors, list_varval* requests);
inline constexpr int ZLK_LINKWALK_MAXDEPTH = 10000;
// The working set of the linked walk over one block series: the head cell in
// front of rest, per block variable its linked series' cell (null when not
// linked) with its flag (1: the series holds a request's variable or its
// conjugate, so it is walked), and the request governing it. The caller frees
// each cell and the three arrays.
list_pcoefdeg* hcoef_cherchecoeflien_ang_prep(int n, t_variable** vars, list_pcoefdeg* rest, list_pcoefdeg*** cells,
                                              int** flags, list_varval*** bindings, list_varval* requests);
