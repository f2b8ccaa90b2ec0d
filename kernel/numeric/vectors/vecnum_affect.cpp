// Assignment into the positions of a numerical vector listed by an index vector.
#include "numeric/vectors/vecnum.h"
#include "coef/coefutil.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/values/values.h"
#include "numeric/vectors/vectors.h"

// Checks the value against the listed positions, brings the indices to a double vector, then
// stores through the constant or the element-wise helper; vecnum_affect_register installs it as
// the handler.
bool affect_indicetabnum_bison(t_identificateur_syntaxe& ids, t_idcommon* indices, t_idcommon* value, bool consume) {
  auto* vind = static_cast<t_vecnum*>(indices);
  auto* target = static_cast<t_vecnum*>(zlk_ids2idc(ids));
  const short vf = value->getFlag();
  // The count is the index vector's, not the target's: three listed positions take a constant or a
  // three-element vector.
  const bool ok = zlk_vecnum_valuefits(target, value, vind->getSize(), 475);
  if (ok) {
    t_vecnum* dind = vind->getFlag() == IDF_VECDBL ? vind : zlk_vecnum_todbl(vind);
    // The helper takes the coefficient over, so a value that is kept gives a copy.
    if (vf == IDF_CONSTANTE)
      zlk_vecnum_affect_coef_vind(target, consume ? static_cast<t_constante*>(value)->movecoef(1)
                                        : copycoef(static_cast<t_constante*>(value)->getcoef()),
                                dind);
    else
      zlk_vecnum_affect_vind(target, static_cast<t_vecnum*>(value), dind);
    // Only a converted index vector is owned here.
    if (dind != vind) dind->Vdelete();
  }
  // Also reached after a refusal, so a consumed value is given up either way.
  if (consume) value->Vdelete();
  return ok;
}

void vecnum_affect_register() { zlk_affect_setvecnum(affect_indicetabnum_bison); }
