// Substitution in recursive polynomials and series, and the algebra entries of
// series: roots, Euclidean division and gcd. The door of series/subst/: outside
// series/ the room is included through this header alone.
#pragma once
#include "series/subst/polsubst.h"
#include "series/subst/serie_gcdmodp.h"
#include "series/subst/serie_subst.h"
