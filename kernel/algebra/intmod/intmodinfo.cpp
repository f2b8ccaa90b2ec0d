// The context holds a modular setting of its own and copies it through these;
// the residue printers read the current modulus through residue().
#include "algebra/intmod/intmodinfo.h"
#include "algebra/intmod/intmod.h"
#include "coef/coefkind.h"
#include "output/affmod.h"
#include "polynomials/polr_modes.h"
#include "runtime/errors/errors.h"
#include "runtime/objects/objects.h"
#include "runtime/containers/containers.h"

namespace {

template <class T>
void ordinary(const t_intmodinfo& info, unsigned int r, long long& value, long long& p) {
  const t_modscalar1<T> s = info.getmodscalar<T>();
  p = s.getN();
  value = s.to_ext((T)r);
}

bool residue(unsigned int r, int bytes, long long& value, long long& p) {
  const t_cctx* cctx = t_cctx::getLocalCctx();
  const t_intmodinfo* info = cctx ? cctx->cgetIntModInfo() : nullptr;
  if (!info || !info->gettypesize()) return false;
  switch (bytes) {
    case 1: ordinary<unsigned char>(*info, r, value, p); break;
    case 2: ordinary<unsigned short>(*info, r, value, p); break;
    default: ordinary<unsigned int>(*info, r, value, p); break;
  }
  return true;
}

}  // namespace

int polrdintmod_getflag(const t_cctx* cctx) {
  const t_intmodinfo* info = cctx ? cctx->cgetIntModInfo() : nullptr;
  switch (info ? info->gettypesize() : 0) {
    case 1: return BH_POLRDINTMODT8;
    case 2: return BH_POLRDINTMODT16;
    case 4: return BH_POLRDINTMODT32;
    // no kind registers it: its cells are the table's refusals
    case 8: return ZLK_POLRDINTMOD64_KIND;
  }
  // Only the modular mode asks, and a context enters it only with a modulus
  // set.
  zlk_iceerror(1000, "polrdintmod_getflag", "");
}

void intmodinfo_register() {
  t_owned_ops<t_intmodinfo>::create = [] { return new t_intmodinfo; };
  t_owned_ops<t_intmodinfo>::copy = [](const t_intmodinfo* other) { return new t_intmodinfo(*other); };
  t_owned_ops<t_intmodinfo>::destroy = [](t_intmodinfo* p) { delete p; };
  affmod_register_residue(residue);
  polr_register_intmodflag(polrdintmod_getflag);
}
