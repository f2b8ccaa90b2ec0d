// Start-up of the 22 numeric polynomial kinds: names, the handlers built so
// far, the numeric-mode conversion cells and the copies between the dense and
// the sparse form. The representation modes "POLPV" and "POLYV" are not
// registered yet: a series cannot be built over these leaves until their
// descriptor, display and arithmetic entries exist, so the setting still
// refuses the two modes.
#include <type_traits>
#include "coef/coefnum_shared.h"
#include "polynomials/polr_register.h"
#include "polynomials/polynomials_startup.h"

namespace {

template <class T>
constexpr bool iscomplex = std::is_same_v<T, complexe> || std::is_same_v<T, zquad> || std::is_same_v<T, t_zintmp> ||
                           std::is_same_v<T, t_zratmp> || std::is_same_v<T, __mpc_struct[1]>;

template <class P, int NUMKIND>
void init_kind(const char* name) {
  constexpr int k = P::kind;
  t_coef_vtable& r = g_zlk_coef_vtable[k];
  r.name = name;
  zlk_polrgen_vtable_init<P>((char)k);
  if constexpr (requires(const P& p) { p.getarray(); }) {
    zlk_polrd_vtable_init<P>((char)k);
    zlk_polrdimm_vtable_init<P>(k);
    r.ord = &polrd_ord_coef<P>;
    r.foreach_cmtabanstat = &polrd_statcoef<P>;
  } else {
    zlk_polrs_vtable_init<P>((char)k);
    zlk_polrsimm_vtable_init<P>(k);
    r.ord = &polrs_ord_coef<P>;
    r.foreach_cmtabanstat = &polrs_statcoef<P>;
  }
  r.getring = &polrimm_getring_coef<NUMKIND>;
  r.containcplx = iscomplex<typename P::elem_t> ? coef_vtable_coefnum_cplx_containcplx
                                                : coef_vtable_coefnum_reel_containcplx;
  for (int m = 0; m < 8; ++m) {
    t_polr_modenum_slots s;
    if (!polr_convertmodenum_slots(k, m, s)) continue;
    r.convertmodenum[m] = s.inplace;
    r.convertmodenumcopy[m] = s.copy;
  }
}
// The copies of a sparse kind into dense form and of its dense twin into
// sparse form.
template <class S, class D>
void copy_pair() {
  g_zlk_coef_vtable[S::kind].creutoplein = &polrsimm_creutoplein_coef<S, D>;
  g_zlk_coef_vtable[D::kind].pleintocreu = &polrsimm_pleintocreu_coef<D, S>;
}

}  // namespace

void coefpolrdimm_vtable_init() {
  g_zlk_coef_vtable[BH_POLP].modeconvert = polrdimm_modeconvert_coef;
  init_kind<t_polrddbl, BH_DBL>("POLRDDBL");
  init_kind<t_polrdzdbl, BH_ZDBL>("POLRDZDBL");
  init_kind<t_polrdintmp, BH_INTMP>("POLRDINTMP");
  init_kind<t_polrdzintmp, BH_ZINTMP>("POLRDZINTMP");
  init_kind<t_polrdratmp, BH_RATMP>("POLRDRATMP");
  init_kind<t_polrdzratmp, BH_ZRATMP>("POLRDZRATMP");
  init_kind<t_polrdquad, BH_QUAD>("POLRDQUAD");
  init_kind<t_polrdzquad, BH_ZQUAD>("POLRDZQUAD");
  init_kind<t_polrdfpmp, BH_FPMP>("POLRDFPMP");
  init_kind<t_polrdzfpmp, BH_ZFPMP>("POLRDZFPMP");
  init_kind<t_polrdintdbl, BH_INTDBL>("POLRDINTDBL");
}

void coefpolrsimm_vtable_init() {
  g_zlk_coef_vtable[BH_POLY].modeconvert = polrsimm_modeconvert_coef;
  init_kind<t_polrsdbl, BH_DBL>("POLRSDBL");
  init_kind<t_polrszdbl, BH_ZDBL>("POLRSZDBL");
  init_kind<t_polrsintmp, BH_INTMP>("POLRSINTMP");
  init_kind<t_polrszintmp, BH_ZINTMP>("POLRSZINTMP");
  init_kind<t_polrsratmp, BH_RATMP>("POLRSRATMP");
  init_kind<t_polrszratmp, BH_ZRATMP>("POLRSZRATMP");
  init_kind<t_polrsquad, BH_QUAD>("POLRSQUAD");
  init_kind<t_polrszquad, BH_ZQUAD>("POLRSZQUAD");
  init_kind<t_polrsfpmp, BH_FPMP>("POLRSFPMP");
  init_kind<t_polrszfpmp, BH_ZFPMP>("POLRSZFPMP");
  init_kind<t_polrsintdbl, BH_INTDBL>("POLRSINTDBL");
  copy_pair<t_polrsdbl, t_polrddbl>();
  copy_pair<t_polrszdbl, t_polrdzdbl>();
  copy_pair<t_polrsintmp, t_polrdintmp>();
  copy_pair<t_polrszintmp, t_polrdzintmp>();
  copy_pair<t_polrsratmp, t_polrdratmp>();
  copy_pair<t_polrszratmp, t_polrdzratmp>();
  copy_pair<t_polrsquad, t_polrdquad>();
  copy_pair<t_polrszquad, t_polrdzquad>();
  copy_pair<t_polrsfpmp, t_polrdfpmp>();
  copy_pair<t_polrszfpmp, t_polrdzfpmp>();
  copy_pair<t_polrsintdbl, t_polrdintdbl>();
}
