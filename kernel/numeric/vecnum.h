// Numerical vectors: the base of every vector class. Only what the object
// model touches so far; the vector subsystem brings the element storage and
// its table.
#pragma once
#include <cstdint>
#include "runtime/coef.h"
#include "runtime/idcommon.h"

class t_identificateur_syntaxe;

class t_vecnum : public t_idcommon {
 public:
  t_vecnum(char* name, short flag) : t_idcommon(name, flag) {}
  ~t_vecnum() override {}
  uint64_t getSize() const { return m_size; }
  // The element block, laid out by the vector's kind.
  const void* getData() const { return m_data; }

 protected:
  void* m_data = nullptr;
  uint64_t m_size = 0;
  int32_t m_align = 0;
};

// Index from 1 of the smallest or largest element (the first of equal ones); 0
// for an empty vector.
int zlk_vecnum_indexmin(const t_vecnum* v);
int zlk_vecnum_indexmax(const t_vecnum* v);
// The product of the elements, 1 for an empty vector.
coef zlk_vecnum_prod(const t_vecnum* v);

// A new double vector converted from v.
t_vecnum* zlk_vecnum_todbl(const t_vecnum* v);
// Stores c (taken over) at every 1-based position listed by the double vector vind.
void zlk_vecnum_affect_coef_vind(t_vecnum* v, coef c, const t_vecnum* vind);
// Stores the elements of value, in order, at the positions listed by vind.
void zlk_vecnum_affect_vind(t_vecnum* v, const t_vecnum* value, const t_vecnum* vind);
// Stores the value at the positions of the identifier's vector listed by the
// index vector: a vector of the same size element-wise, a constant at every
// position; consume gives the value up.
bool affect_indicetabnum_bison(t_identificateur_syntaxe& ids, t_idcommon* indices, t_idcommon* value, bool consume);
