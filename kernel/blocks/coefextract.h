// Extraction of coefficients by exponents and over angular variables: the
// entries that every number kind holds, registered into their records by the
// extraction at start-up.
#pragma once
#include "runtime/coef.h"

class t_cctx;
class t_variable;
struct list_varval;
struct list_pcoefdeg;
template <class T>
class t_basicvector;
template <class T>
class t_basicmatrix;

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

class t_idcommon;
struct couple;
// A series over the listed variables from an array of coefficients and one of
// exponents (error 408 when the arrays are not one-dimensional).
coef invcoef_tabexp(t_cctx* ctx, t_idcommon* coefs, t_idcommon* exps, const couple* vars);
// The coefficient of the listed multiples of angular variables (error 171 when
// a listed variable depends on another); keep: c stays with its owner.
coef coef_ang(t_cctx* ctx, coef* c, list_varval* requests, int keep);
