// Output and exchange cells of the number kinds: thin adaptors that view the
// coefficient through its value type and call the type's writer. No entry takes
// or frees the coefficient's storage.
#pragma once
#include <cstdio>
#include "coef/coefnum_valueops.h"

class t_cctx;
struct SCSCP_stFileclient;

// The OpenMath object of the number, written by its value type's own writer;
// non-zero on success.
template <class T>
int coefnum_export_openmath(t_cctx* ctx, coef const* c, SCSCP_stFileclient** client, bool multivariate) {
  return export_openmath(ctx, coef2type<T>(*c), client, multivariate);
}
// TeX text; monomial counts the variables of the monomial that follows (0: none).
template <class T>
void coefnum_tex_out_coef(t_cctx* ctx, FILE* f, coef c, int monomial) {
  tex_out_coef(ctx, f, coef2type<T>(c), monomial);
}
template <class T>
void coefnum_fortran_write_coef(FILE* f, coef const* c) {
  fortran_write(f, coef2type<T>(*c));
}
template <class T>
void coefnum_c_write_coef(FILE* f, coef const* c) {
  c_write(f, coef2type<T>(*c));
}
