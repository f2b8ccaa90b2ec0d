// Payload views of the representation kinds that copy, release, counts and
// statistics reach directly. Their owners give them operations; until those
// land the layouts are declared here.
#pragma once
#include "coef/coefkind.h"
#include "coef/hcoef.h"

// Rational fraction (kind 15): one allocation of two cells, numerator first;
// den points at the second cell.
struct divisor {
  coef* numden;
  coef* den;
};
// Fourier block (kind 16): descriptor and its single dense block.
struct fourvardeg;
struct fourcoef {
  fourvardeg* descr;
  Hcoef* block;
};
// d'Alembert blocks (kind 6): a block series with two selector bytes.
struct HDALcoef {
  t_variable** var;
  Hterme* serie;
  int32_t nvar;
  signed char parity;
  signed char altsum;
};
static_assert(sizeof(divisor) <= 28 && sizeof(fourcoef) <= 28 && sizeof(HDALcoef) <= 28);

template <class T>
inline T& coef2type(coef& c) { return *reinterpret_cast<T*>(c.data); }
template <class T>
inline const T& coef2type(const coef& c) { return *reinterpret_cast<const T*>(c.data); }
