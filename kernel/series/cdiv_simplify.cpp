#include "series/cdiv_simplify.h"

// No rule can be declared before rational fractions exist.
int cdiv_simplifyisenabled() { return 0; }
