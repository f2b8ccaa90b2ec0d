// Simplification rules of rational fractions, as the context sees them.
#pragma once

// Non-zero while fraction simplification is enabled.
int cdiv_simplifyisenabled();
