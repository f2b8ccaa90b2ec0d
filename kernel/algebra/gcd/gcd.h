// The gcds of series in several variables as the rest of the kernel reaches
// them: the hooks of series/subst/serie_gcdmodp.h, set at start-up.
#pragma once

// gcd_mgcd as the series gcd in the modular mode.
void gcd_mgcd_register();
// gcd_mgcd_multimod as the series gcd over the integers.
void gcd_mgcd_multimod_register();
