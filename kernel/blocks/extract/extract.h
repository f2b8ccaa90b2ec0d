// Extraction of coefficients by exponents and over angular variables, directly
// or through a product of powers. The door of blocks/extract/: outside blocks/
// the room is included through this header alone.
#pragma once

// The start-up entries of the room's files, called by blocks_startup.
void coefang_register();
void coefext_register();
