// Stand-ins for the one-operand number entries of subsystems not built yet, and
// the refusal the mixed stand-ins of the block, fraction and Fourier-block owners
// share: a script reaches them, so each reports run-time error 473 naming itself.
// Remove an entry here when its owner defines it.
#include "coef/coefnum_mixed_placeholder.h"
#include "coef/coefutil.h"
#include "runtime/zlk_error.h"
#include "runtime/zlk_placeholder.h"

// Each entry reports error 473 under its own name and gives back an inert value: a zero
// coefficient, 0, or nothing for the void ones. NOT_YET turns its argument into the reported
// string, so it must be given the entry's exact name, and it supplies no return. The mixed
// refusals take the name from their caller instead, and the first of them also disposes of the
// operands handed over.
#define NOT_YET(n) zlk_runerror(473, #n)

// Follows the keep-flag convention of the pair operations: an operand whose flag is 0 is released
// here, since its caller no longer holds it. When a and b are the same coefficient only ka
// decides, so a call with both flags 0 releases it once.
coef coefnum_mixed_refuse(const char* name, coef* a, int ka, coef* b, int kb) {
  zlk_runerror(473, name);
  dropcoef(a, ka);
  if (!kb && b != a) annulcoef(b);
  return coef_zero();
}

// Takes no operands and so releases none; they stay with the caller.
coef coefnum_mixed_refuse_euclid(const char* name) {
  zlk_runerror(473, name);
  return coef_zero();
}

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
// Returns 0 and leaves the Hcoef as the caller passed it; nothing is read from the file.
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
