// Stand-ins for the mixed number entries of the series, block, fraction and
// Fourier-block representations until those land: a script reaches them, so each
// reports run-time error 473 naming itself, frees the operands handed over and
// gives zero. Remove an entry here when its owner defines it.
#include "coef/coefnum_mixed.h"
#include "coef/coefutil.h"
#include "runtime/zlk_error.h"
#include "runtime/zlk_placeholder.h"

#define NOT_YET(n) zlk_runerror(473, #n)
namespace {
coef refuse(const char* n, coef* a, int ka, coef* b, int kb) {
  zlk_runerror(473, n);
  dropcoef(a, ka);
  if (!kb && b != a) annulcoef(b);
  return coef_zero();
}
}  // namespace
#define P_ARITH(n) ZLK_PLACEHOLDER coef n(t_cctx*, coef* a, int ka, coef* b, int kb, int) { return refuse(#n, a, ka, b, kb); }
#define P_MULTR(n) ZLK_PLACEHOLDER coef n(t_cctx*, coef* a, int ka, coef* b, int kb, t_troncworkstack const*, int) { return refuse(#n, a, ka, b, kb); }
#define P_MULTRMON(n) ZLK_PLACEHOLDER coef n(t_cctx*, coef* a, int ka, coef* b, int kb, troncmon const*, int) { return refuse(#n, a, ka, b, kb); }
#define P_DIV(n) ZLK_PLACEHOLDER coef n(t_cctx*, coef* a, int ka, coef* b, int kb) { return refuse(#n, a, ka, b, kb); }
#define P_EUCLID(n) ZLK_PLACEHOLDER coef n(t_cctx*, coef const*, coef const*, coef*) { NOT_YET(n); return coef_zero(); }
#define P_FMACC(n) ZLK_PLACEHOLDER void n(t_cctx*, coef*, coef& a, int ka, coef& b, int kb, int) { refuse(#n, &a, ka, &b, kb); }
#define P_FMACCTR(n) ZLK_PLACEHOLDER void n(t_cctx*, coef*, coef& a, int ka, coef& b, int kb, t_troncworkstack const*, int) { refuse(#n, &a, ka, &b, kb); }
#define P_FMACCTRMON(n) ZLK_PLACEHOLDER void n(t_cctx*, coef*, coef* a, int ka, coef* b, int kb, troncmon const*, int) { refuse(#n, a, ka, b, kb); }

ZLK_COEFNUM_MIXED_ENTRIES(P_ARITH, P_MULTR, P_MULTRMON, P_DIV, P_EUCLID, P_FMACC, P_FMACCTR, P_FMACCTRMON)

ZLK_PLACEHOLDER void coefnum_der_partielle_varang(coef*, t_variable*, t_variable*, coef*) { NOT_YET(coefnum_der_partielle_varang); }
ZLK_PLACEHOLDER coef integcoefnum_explivar(coef*, t_variable*, int) { NOT_YET(integcoefnum_explivar); return coef_zero(); }
ZLK_PLACEHOLDER coef splitser_coefnum(coef*, t_variable const*, t_variable const*) { NOT_YET(splitser_coefnum); return coef_zero(); }
ZLK_PLACEHOLDER coef angmul_an_coefnum(t_cctx*, coef*, int, t_variable const*, t_tableau*, t_variable const*, int) {
  NOT_YET(angmul_an_coefnum); return coef_zero();
}
ZLK_PLACEHOLDER coef cherchecoef_ang_coefnum(coef*, list_varval*, int) { NOT_YET(cherchecoef_ang_coefnum); return coef_zero(); }
ZLK_PLACEHOLDER void printcoef_bycos_coefnum(t_cctx*, FILE*, coef*, list_sortie*, list_sortie*, list_double_sortie*, coef, int*) {
  NOT_YET(printcoef_bycos_coefnum);
}
ZLK_PLACEHOLDER int saveHcoef_num(FILE*, Hcoef const*) { NOT_YET(saveHcoef_num); return 0; }
ZLK_PLACEHOLDER int loadHcoef_num(FILE*, Hcoef*) { NOT_YET(loadHcoef_num); return 0; }
ZLK_PLACEHOLDER void integcoef_varang_num(t_cctx*, coef*, coef*, int, t_variable*, t_variable*) { NOT_YET(integcoef_varang_num); }
ZLK_PLACEHOLDER coef coefnum_cherchecoef_ext(t_cctx*, coef const*, list_varval*) { NOT_YET(coefnum_cherchecoef_ext); return coef_zero(); }
ZLK_PLACEHOLDER coef cherchecoeflien_ext_coefnum(coef const*, list_pcoefdeg*, list_varval*) { NOT_YET(cherchecoeflien_ext_coefnum); return coef_zero(); }
ZLK_PLACEHOLDER coef coefnum_cherchecoeflien_ext2_ser(t_cctx*, coef const&, list_varval const*, t_basicvector<int>&,
                                      t_basicmatrix<int> const&, t_basicmatrix<int> const&,
                                      t_basicvector<t_variable const*> const&, t_basicvector<int>&) {
  NOT_YET(coefnum_cherchecoeflien_ext2_ser); return coef_zero();
}
ZLK_PLACEHOLDER coef coefnum_cherchecoeflien_ext2_varser(t_cctx*, coef const&, list_varval const*, t_basicvector<int>&,
                                         t_basicmatrix<int> const&, t_basicmatrix<int> const&,
                                         t_basicvector<t_variable const*> const&, t_basicvector<int>&) {
  NOT_YET(coefnum_cherchecoeflien_ext2_varser); return coef_zero();
}
