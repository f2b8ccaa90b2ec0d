// How the printers of the output layer see a GMP integer and a GMP rational:
// shared by the real and complex GMP kinds.
#pragma once
#include <gmp.h>
#include "numbers/text/affnum.h"
#include "numbers/mp/intmpcoef.h"
#include "numbers/mp/ratmpcoef.h"

// Gives sign and unit tests and three output forms, plain, TeX and MathML, for a GMP integer and a
// GMP rational. A caller takes a pointer from view, queries it, then prints it signed or by
// absolute value. That pointer borrows the coefficient's number, so the coefficient must stay
// alive and unchanged meanwhile. The printers return what gmp_fprintf does: the characters
// written, or a negative value on failure.
template <>
struct t_affnum_ops<const __mpz_struct*> {
  static const __mpz_struct* view(const coef& c) { return intmpof(c); }
  static bool isone(const __mpz_struct* x) { return mpz_cmp_ui(x, 1) == 0; }
  static bool isneg1(const __mpz_struct* x) { return mpz_cmp_si(x, -1) == 0; }
  static bool iszero(const __mpz_struct* x) { return mpz_sgn(x) == 0; }
  static bool ge0(const __mpz_struct* x) { return mpz_sgn(x) >= 0; }
  static bool lt0(const __mpz_struct* x) { return mpz_sgn(x) < 0; }
  static int std(int, FILE* f, const __mpz_struct* x) { return gmp_fprintf(f, "%Zd", x); }
  static int std_abs(int affc, FILE* f, const __mpz_struct* x) {
    __mpz_struct a = *x;  // a read-only view of |x|: the limbs are shared
    // GMP keeps the sign in the size field, whose magnitude counts the limbs: -3 limbs becomes 3,
    // and zero stays 0. The copy owns nothing, so it must not be cleared or resized.
    a._mp_size = a._mp_size < 0 ? -a._mp_size : a._mp_size;
    return std(affc, f, &a);
  }
  static int tex(int affc, FILE* f, const __mpz_struct* x) { return std(affc, f, x); }
  static int tex_abs(int affc, FILE* f, const __mpz_struct* x) { return std_abs(affc, f, x); }
  static int ml(int, FILE* f, const __mpz_struct* x) { return gmp_fprintf(f, "<mn>%Zd</mn>", x); }
  static int ml_abs(int affc, FILE* f, const __mpz_struct* x) {
    __mpz_struct a = *x;
    a._mp_size = a._mp_size < 0 ? -a._mp_size : a._mp_size;
    return ml(affc, f, &a);
  }
};

template <>
struct t_affnum_ops<const __mpq_struct*> {
  static const __mpq_struct* view(const coef& c) { return ratmpof(c); }
  // GMP's rational comparisons expect canonical form: lowest terms, positive denominator.
  static bool isone(const __mpq_struct* x) { return mpq_cmp_ui(x, 1, 1) == 0; }
  static bool isneg1(const __mpq_struct* x) { return mpq_cmp_si(x, -1, 1) == 0; }
  static bool iszero(const __mpq_struct* x) { return mpq_sgn(x) == 0; }
  static bool ge0(const __mpq_struct* x) { return mpq_sgn(x) >= 0; }
  static bool lt0(const __mpq_struct* x) { return mpq_sgn(x) < 0; }
  static __mpq_struct absview(const __mpq_struct* x) {
    __mpq_struct a = *x;  // the limbs are shared, read only
    // Only the numerator carries the sign of a canonical rational, so the denominator is left
    // alone.
    a._mp_num._mp_size = a._mp_num._mp_size < 0 ? -a._mp_num._mp_size : a._mp_num._mp_size;
    return a;
  }
  static int std(int, FILE* f, const __mpq_struct* x) { return gmp_fprintf(f, "%Qd", x); }
  static int std_abs(int affc, FILE* f, const __mpq_struct* x) {
    __mpq_struct a = absview(x);
    return std(affc, f, &a);
  }
  static int tex(int, FILE* f, const __mpq_struct* x) {
    // The parts are printed separately, so a denominator of 1 has to be caught here: 5/1 gives 5,
    // while -3/4 gives a fraction with -3 on top.
    if (mpz_cmp_ui(mpq_denref(x), 1) == 0) return gmp_fprintf(f, "%Zd", mpq_numref(x));
    return gmp_fprintf(f, "\\frac{%Zd}{%Zd}", mpq_numref(x), mpq_denref(x));
  }
  static int tex_abs(int affc, FILE* f, const __mpq_struct* x) {
    // The view must be a named local, since its address is passed on.
    __mpq_struct a = absview(x);
    return tex(affc, f, &a);
  }
  static int ml(int, FILE* f, const __mpq_struct* x) {
    if (mpz_cmp_ui(mpq_denref(x), 1) == 0) return gmp_fprintf(f, "<mn>%Zd</mn>", mpq_numref(x));
    return gmp_fprintf(f, "<mfrac><mn>%Zd</mn><mn>%Zd</mn></mfrac>", mpq_numref(x), mpq_denref(x));
  }
  static int ml_abs(int affc, FILE* f, const __mpq_struct* x) {
    __mpq_struct a = absview(x);
    return ml(affc, f, &a);
  }
};
