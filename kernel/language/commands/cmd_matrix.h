// The matrix commands of the script language: determinant, eigenvalues and
// eigenvectors of a value (an array for the matrix workers).
#pragma once

// Binds their handlers; until then these commands report error 701.
void matrix_cmd_bind();
