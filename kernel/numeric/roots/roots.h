// Roots of numeric polynomials: the room is reached through the cells its
// registrations fill, called by numeric_startup.
#pragma once

// The root cells of the numeric and series polynomials, the polynomial entries
// of the real-root drivers and the zeros of arrays.
void polr_roots_register();
void polr_rootentries_register();
void zero_roots_register();
