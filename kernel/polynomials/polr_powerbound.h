// The terms of the numeric polynomials of GMP integers, fractions and doubles
// handed to the size bound of a power (series/powers/power_size.h) where they
// lie, without the term walk of the exports.
#pragma once

// Registers the reader (the start-up of the numeric polynomials).
void polr_powerbound_register();
