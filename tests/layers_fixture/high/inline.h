#pragma once
// Inline code leaves no name in an object file for the link check to see.
#include <low/sibling.h>
inline int fixture_high() { return 1; }
