// A representation mode of series (POLY, POLP, POLH, POLPV, POLYV) as the
// context registers it.
#pragma once

#include "runtime/objects/cctx.h"

class t_mode {
 public:
  // A mode of the table of modes, named there.
  t_mode(int indice, int coefkind) : t_mode(zlk_mode_name(indice), indice, coefkind) {}
  t_mode(const char* name, int indice, int coefkind) : m_name(name), m_indice(indice), m_coefkind(coefkind) {}
  virtual ~t_mode() {}
  virtual const char* getName() const { return m_name; }
  // Coefficient kind the mode's series use.
  virtual int getcoefkind() const { return m_coefkind; }
  int getIndice() const { return m_indice; }
  // Leaf coefficient kind of the mode's series in the context (its numeric
  // mode may choose it); -1 for a mode that has none.
  virtual int VgetCoefFlag(const t_cctx*) const { return -1; }

 private:
  const char* m_name;
  int m_indice;
  int m_coefkind;
};
