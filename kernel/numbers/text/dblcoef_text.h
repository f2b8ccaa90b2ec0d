// Text forms of a double: display styles, user formats, series-file numbers and
// source-code literals. Shared by every machine number kind that prints a double.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

// Small-fraction recognition by continued fractions: found is 1 when x is close to
// num/den with den <= 99999 (den positive, num carrying the sign of x).
struct t_fractcont {
  int32_t found;
  int32_t num;
  int32_t den;
};
t_fractcont fractcont(double x);

// A double as a factor of a series term in display style `style` (_affc, 1..9).
int sortie_fact_std(int style, char* buf, size_t size, double x);
int sortie_fact_std(int style, FILE* f, double x);
void sortie_fact_tex(int style, FILE* f, double x);
int sortie_fact_ml(int style, FILE* f, double x);

// A double printed with one piece of a user format (one conversion, then text).
// The stream form returns 1, or 0 after an error; the string form returns a new
// text to free with free(), or null after an error.
int dblcoef_export_msgfmt(double x, FILE* f, const char* fmt);
char* dblcoef_export_strfmt(const char* fmt, double x);

// The conversion of a user format piece for a number kind that prints integers
// or fractions itself: 'E', 'F' or 'G' (printed through the double) or 'd'/'i'
// (letterpos set to the letter); any other piece is error 529 and gives 0.
char coefnum_fmtconversion(const char* format, const char*& letterpos);

// Number text of formatted series files.
int saveFcoef(double x, FILE* f);
int saveFcoef(double x, FILE* f, int nexp, int ncol, const int* exps);
int loadFcoef(double& x, FILE* f);

// The fewest significant digits, 15 to 17, whose decimal text reads back as x.
int dbl_roundtrip_digits(double x);

// Literals for generated Fortran and C sources, in the digits that give x back.
void fortran_write(FILE* f, double x);
void c_write(FILE* f, double x);

extern const double gc_pi;
void getPI(double& x);
double fac(int n);

class t_cctx;
// TeX text of a double before a monomial of `monomial` variables, in the
// context's display style.
void tex_out_coef(t_cctx* ctx, FILE* f, const double& x, int monomial);
// MathML content markup of a double: "<cn type='real'> x </cn>" with 15
// significant digits; whether it was written.
int export_mlfile(double x, FILE* f);
// x in all its decimal digits (at most 767): read back in any numeric mode,
// the enclosure of an interval mode included, it is x again.
int export_mlfile_exact(double x, FILE* f);
// Common TeX steps of every number kind: the sign character and the column
// separator of the tabular display styles; whether a unit magnitude before a
// monomial is left out (the double forms also in style 8).
void tex_out_sign(t_cctx* ctx, FILE* f, bool negative);
// The column separator " & " of the tabular styles 2, 4, 5 and 7; nothing in the others.
void tex_separator_out(t_cctx* ctx, FILE* f);
bool tex_omit_unit(t_cctx* ctx, int monomial, bool dblstyle);
