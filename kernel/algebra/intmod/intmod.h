// The modular numeric mode as the rest of the kernel sees it: the modulus of
// a context (intmodinfo.h) and the dense residue polynomials, the leaves of
// series in that mode (polrdintmod.h).
#pragma once
// first: the residue steps must be seen before the polynomial templates
#include "algebra/intmod/polrdintmod.h"
#include "algebra/intmod/intmodinfo.h"
