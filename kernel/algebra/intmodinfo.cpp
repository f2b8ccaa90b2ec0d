// The context holds a modular setting of its own and copies it through these;
// the residue printers read the current modulus through residue().
#include "algebra/intmodinfo.h"
#include "output/affmod.h"
#include "runtime/cctx.h"
#include "runtime/zlk_owner.h"
#include "algebra/modular_startup.h"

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

void intmodinfo_register() {
  t_owned_ops<t_intmodinfo>::create = [] { return new t_intmodinfo; };
  t_owned_ops<t_intmodinfo>::copy = [](const t_intmodinfo* other) { return new t_intmodinfo(*other); };
  t_owned_ops<t_intmodinfo>::destroy = [](t_intmodinfo* p) { delete p; };
  affmod_register_residue(residue);
}
