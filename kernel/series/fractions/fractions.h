// Rational fractions (kind 15): the value, its normal form and substitution
// rules, sums, products, quotients, powers and gcd steps. The door of
// series/fractions/: outside series/ the room is included through this header
// alone.
#pragma once
#include "series/fractions/cdiv_simplify.h"
#include "series/fractions/fraction.h"

// The start-up entries of the room's files, called by series_startup.
void cdiv_simplifyinit();
void cdiv_simplifyreset();
void cdiv_simplify_register();
