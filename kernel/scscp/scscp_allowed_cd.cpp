// Disabled OpenMath content dictionaries and symbols.
#include "scscp/scscp_allowed_cd.h"
#include <cstdlib>
#include <cstring>
#include "runtime/objects/objects.h"
#include "runtime/system/system.h"
#include "scscp/scscp_startup.h"

// Records what is disabled in two levels: m_cds holds one record per dictionary name, and each
// record has a whole flag and its own tree of symbol records. Both disabling calls go through
// getcd, which creates a missing record, while the two isallowed queries leave the trees as they
// are. The registration function hands the creator, the destroyer and the operation table to the
// runtime, and the two extern "C" functions reach a set through its context.
t_scscp_disable_symbol::t_scscp_disable_symbol(const char* name) : m_name(zlk_strdup(name)) {}

// The destructor is private and frees nothing, so the name has to be released here, before the
// object itself.
void t_scscp_disable_symbol::destroy() {
  free(m_name);
  delete this;
}

t_scscp_disable_cd::t_scscp_disable_cd(const char* name) : m_name(zlk_strdup(name)), m_whole(false), m_symbols(nullptr) {}

void t_scscp_disable_cd::destroy() {
  // Reached with a null tree when no symbol was ever disabled in this dictionary.
  zlk_genarbre_destroy(m_symbols);
  free(m_name);
  delete this;
}

t_scscp_allowed_cd::~t_scscp_allowed_cd() { zlk_genarbre_destroy(m_cds); }

t_scscp_disable_cd* t_scscp_allowed_cd::getcd(const char* cd) {
  // Reusing the record keeps symbols and whole flag of one name together. A new record disables
  // nothing by itself.
  if (t_genarbre<t_scscp_disable_cd*>* n = zlk_genarbre_find(cd, m_cds)) return n->getData();
  auto* d = new t_scscp_disable_cd(cd);
  zlk_genarbre_insert(d, &m_cds);
  return d;
}

t_scscp_disable_cd* t_scscp_allowed_cd::disablecd(const char* cd) {
  t_scscp_disable_cd* d = getcd(cd);
  d->setwhole();
  return d;
}

t_genarbre<t_scscp_disable_symbol*>* t_scscp_allowed_cd::disablecdsymbol(const char* cd, const char* symbol) {
  t_scscp_disable_cd* d = getcd(cd);
  // Disabling a symbol twice gives back the first node and allocates no second record.
  if (t_genarbre<t_scscp_disable_symbol*>* n = zlk_genarbre_find(symbol, *d->getsymbols())) return n;
  return zlk_genarbre_insert(new t_scscp_disable_symbol(symbol), d->getsymbols());
}

bool t_scscp_allowed_cd::isallowed(const char* cd) const {
  const t_genarbre<t_scscp_disable_cd*>* n = zlk_genarbre_find(cd, const_cast<t_genarbre<t_scscp_disable_cd*>*>(m_cds));
  // A record alone does not forbid its dictionary: after disabling only plus of arith1, arith1 is
  // still allowed here, while the pair arith1, plus is refused below.
  return !(n && n->getData()->iswhole());
}

bool t_scscp_allowed_cd::isallowed(const char* cd, const char* symbol) const {
  const t_genarbre<t_scscp_disable_cd*>* n = zlk_genarbre_find(cd, const_cast<t_genarbre<t_scscp_disable_cd*>*>(m_cds));
  if (!n) return true;
  const t_scscp_disable_cd* d = n->getData();
  // The whole flag decides before the symbol tree, so symbols that were not listed are refused
  // too.
  if (d->iswhole()) return false;
  return !zlk_genarbre_find(symbol, const_cast<t_genarbre<t_scscp_disable_symbol*>*>(d->getsymbols()));
}

namespace {
// The context holds one allow-list per session and asks it through these.
const t_scscp_allowed_ops s_ops = {
    [](t_scscp_allowed_cd* s, const char* cd) { return s->disablecd(cd); },
    [](t_scscp_allowed_cd* s, const char* cd, const char* symbol) { return s->disablecdsymbol(cd, symbol); },
    [](const t_scscp_allowed_cd* s, const char* cd) { return s->isallowed(cd); },
    [](const t_scscp_allowed_cd* s, const char* cd, const char* symbol) { return s->isallowed(cd, symbol); },
};

}  // namespace

void scscp_allowed_cd_register() {
  t_owned_ops<t_scscp_allowed_cd>::create = [] { return new t_scscp_allowed_cd; };
  t_owned_ops<t_scscp_allowed_cd>::destroy = [](t_scscp_allowed_cd* p) { delete p; };
  zlk_cctx_setscscpallowedops(&s_ops);
}

extern "C" t_scscp_disable_cd* zlk_scscp_disable_cd(t_cctx* cctx, const char* cd) {
  // A null argument gives null and records nothing.
  return cctx && cd ? cctx->SCSCP_disable_cd(cd) : nullptr;
}

extern "C" t_genarbre<t_scscp_disable_symbol*>* zlk_scscp_disable_cdsymbol(t_cctx* cctx, const char* cd,
                                                                           const char* symbol) {
  return cctx && cd && symbol ? cctx->SCSCP_disable_cdsymbol(cd, symbol) : nullptr;
}
