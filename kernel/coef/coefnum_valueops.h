// The per-value-type steps that the generic number entries use: a typed view of a
// coefficient (coef2type), making a fresh value (allocate), freeing one (clear),
// the exact zero test (zlk_iszero), building a normalised coefficient from a value
// (move2coef, copy2coef) and the typed arithmetic (add, mul, div, fminc). Each
// number type brings its own overloads; those of the double kind come here.
#pragma once
#include "coef/coefkind.h"
#include "coef/coef_numtypes.h"
#include "coef/coef_reptypes.h"
#include "coef/coefutil.h"
#include "coef/dbl_ops.h"

inline coef move2coef(double& x) { return doublcoef(x); }
inline coef copy2coef(const double& x) { return doublcoef(x); }
inline bool imagiszero(const double&) { return true; }

// Whether the value type has an imaginary part.
template <class T>
constexpr bool typeiscplx() { return false; }
template <>
constexpr bool typeiscplx<complexe>() { return true; }
