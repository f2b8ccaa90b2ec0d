// The determinant recipes as the rest of the kernel reaches them: through the
// determinant command's table, which these entries fill at start-up.
#pragma once

// matrix_detminor as the command's "minor" recipe.
void detminor_register();
// Evaluation and interpolation as its "interpol" recipe.
void detinterpol_register();
// matrix_detinteger_modular as the recipe of integer arrays, and the modular
// evaluation as "interpol_modular".
void detmodular_register();
