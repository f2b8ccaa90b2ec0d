// The modular numeric mode as the rest of the kernel sees it: the modulus of
// a context (intmodinfo.h) and the dense residue polynomials, the leaves of
// series in that mode (polrdintmod.h).
#pragma once
// first: the residue steps must be seen before the polynomial templates
#include "algebra/intmod/polrdintmod.h"
#include "algebra/intmod/intmodinfo.h"

class t_cctx;

// ---- start-up, called by the algebra's ----
// The residue coefficient kinds, one by width.
void coefintmod_initvtable(t_cctx* cctx);
// The polynomial kinds over them, and the modular conversions of kind 27:
// after the residue kinds, whose tags the polynomial cells name.
void coefpolrdintmod_vtable_init();
// The vectors of residues with their own modulus.
void vecnumintmodsmall_vtable_init();
// The context's modular setting, and its residue printer and polynomial flag.
void intmodinfo_register();
