// The reader of the answers a script's SCSCP client receives: OpenMath turned
// into values and nothing else. Unlike the syntax-tree readers of the server,
// nothing read here is ever run: an answer cannot end the session, store or
// fetch identifiers, take the value of a name of the session or call a
// published procedure. Numbers, strings, the arithmetic of arith1 and the
// polynomials of polyr and polyd1 give values; a variable gives the symbolic
// variable of that name; the symbol_set and signature answers give OpenMath
// values; anything else is refused with the reading error recorded.
#pragma once
#include "scscp/om_registry.h"

class t_idcommon;

// The value of the object at the cursor, anonymous and owned by the caller;
// end is set when the cursor is null. Null after an error (recorded).
t_idcommon* zlk_om_readvalue(SCSCP_stFileclient** stream, SCSCP_omnode_t*& cursor, bool& end, t_scscperror& error);

// Registers the value readers; called once by zlk_scscpregisterOpenMathCD.
void zlk_om_registervaluereaders();
