/*
 * Copying a tuple raises internal error 1019; the debug dump recurses into each value held and
 * writes a comma even for empty slots.
 */
#include "runtime/objects/idvectordetidc.h"

t_idcommon* t_idvectordetidc::Vcopy() const { zlk_iceerror(1019, "t_idvectordetidc::Vcopy()"); }

void t_idvectordetidc::Vdebug(FILE* f) const {
  fprintf(f, "t_idvectordetidc('%s' = {", getName() ? getName() : "");
  if (m_holders) {
    for (uint64_t i = 0; i < m_holders->getsize(); ++i) {
      const t_detidcommon* h = (*m_holders)[i];
      if (h && h->getIdc()) h->getIdc()->Vdebug(f);
      fputc(',', f);
    }
  }
  fputs("})", f);
}
