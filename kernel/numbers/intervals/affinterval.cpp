/*
 * Writes real and complex intervals as text: plain, TeX and MathML for display, an interval markup
 * for export, and lines of a formatted series file. Display runs from the coefficient wrappers
 * through reel_file or cplx_file, which pick a form by the renderer's kind, down to intdbl_write,
 * which turns one bound into digits. The lower bound goes there with direction -1 and the upper
 * with 1, so that the shown interval does not shrink. The exports want bounds that read back
 * unchanged and go through ml_bound or file_bound instead.
 */
#include "numbers/intervals/affinterval.h"
#include <cerrno>
#include <cstring>
#include "coef/savefcoef_exp.h"
#include "numbers/text/affnum.h"
#include "numbers/intlib/bias.h"
#include "numbers/text/dblcoef_text.h"
#include "runtime/errors/errors.h"
#include "coef/coefkind.h"

// Writes x with an explicit sign, plus included, and returns the number of characters. The
// conversion gives the digits in s and in p how many of them stand before the point.
int intdbl_write(FILE* f, double x, int direction, int digits) {
  int p = 0, sign = 0;
  // Failure of the conversion is read from errno, which library calls do not clear on success: a
  // value left by earlier code would pass for an error here.
  errno = 0;
  const char* s = dBiasEcvt(x, digits, &p, &sign, direction);
  if (errno) {
    zlk_iceerror(1044, "intdbl_write");
  }
  fputc(sign == -1 ? '-' : '+', f);
  const int len = (int)strlen(s);
  if (p > 0) {
    // With s = "314" and p = 1 this writes 3.14 after the sign, and the width is 3 digits plus
    // sign and point, 5. Since s + p is read as a string, p must not exceed the length of s.
    fprintf(f, "%.*s.%s", p, s, s + p);
    return len + 2;
  }
  // With p zero or negative no point is added: the text goes out as the conversion gave it, and
  // the width grows by the sign alone.
  fputs(s, f);
  return len + 1;
}

int intquad_write(FILE* f, double x, int direction) { return intdbl_write(f, x, direction, 16); }

namespace {

// What differs between the double and the quad interval: the digits of a bound
// and the writing of the diameter in format 9.
struct dblbounds {
  static constexpr int digits = 15;
  static double diam(const t_dbiasinterval& x) { return dBiasDiam(&x); }
  static int diam_std(int affc, FILE* f, double d) { return sortie_fact_std(affc, f, d); }
  static void diam_ml(int affc, FILE* f, double d) { sortie_fact_ml(affc, f, d); }
};
struct quadbounds {
  static constexpr int digits = 16;
  static double diam(const t_ldbiasinterval& x) { return ldBiasDiam(&x); }
  // a non-zero diameter as a bound written upward with 3 digits
  static int diam_std(int affc, FILE* f, double d) {
    // A zero diameter takes the ordinary number printer, so it appears as a plain number and not
    // as signed digits.
    return d != 0.0 ? intdbl_write(f, d, 1, 3) : sortie_fact_std(affc, f, d);
  }
  static void diam_ml(int affc, FILE* f, double d) {
    if (d == 0.0) {
      sortie_fact_ml(affc, f, d);
      return;
    }
    // intdbl_write emits bare characters, so the number element has to be opened and closed here.
    fputs("<mn>", f);
    intdbl_write(f, d, 1, 3);
    fputs("</mn>", f);
  }
};
// Left undefined, so that a form used on a record type without a specialisation fails to compile.
template <class T>
struct bounds;
template <>
struct bounds<t_dbiasinterval> : dblbounds {};
template <>
struct bounds<t_ldbiasinterval> : quadbounds {};

// The result counts the punctuation as well, because the file writers return it as the width in
// plain mode. Two bounds of 17 characters give 17 + 17 + 3 = 37; in format 9 a diameter of 5
// characters adds 5 + 3, hence 45.
template <class T>
int std_form(int affc, FILE* f, const T& x) {
  typedef bounds<T> B;
  fputc('[', f);
  int n = intdbl_write(f, x.inf, -1, B::digits);
  fputc(',', f);
  n += intdbl_write(f, x.sup, 1, B::digits);
  if (affc == 9) {
    fputs(" (", f);
    n += B::diam_std(affc, f, B::diam(x)) + 3;
    fputc(')', f);
  }
  fputc(']', f);
  return n + 3;
}

// The count covers the numbers but not the TeX markup around them, so it is less than what is sent
// to f.
template <class T>
int tex_form(int affc, FILE* f, const T& x) {
  typedef bounds<T> B;
  fputs("\\left[", f);
  int n = intdbl_write(f, x.inf, -1, B::digits);
  fputc(',', f);
  n += intdbl_write(f, x.sup, 1, B::digits);
  if (affc == 9) {
    fputs(" \\left(", f);
    n += B::diam_std(affc, f, B::diam(x));
    fputs("\\right)", f);
  }
  fputs("\\right]", f);
  return n;
}

// Here the count is of the two bounds alone: diam_ml returns no width.
template <class T>
int ml_form(int affc, FILE* f, const T& x) {
  typedef bounds<T> B;
  fputs("<mrow><mo>[</mo><mn>", f);
  int n = intdbl_write(f, x.inf, -1, B::digits);
  fputs("</mn><mo>,</mo><mn>", f);
  n += intdbl_write(f, x.sup, 1, B::digits);
  fputs("</mn>", f);
  if (affc == 9) {
    fputs("<mrow><mo>(</mo>", f);
    B::diam_ml(affc, f, B::diam(x));
    fputs("<mo>)</mo></mrow>", f);
  }
  fputs("<mo>]</mo></mrow>", f);
  return n;
}

// A term that is not the first is joined by a plus whatever the signs of its bounds, since these
// stand inside the brackets. numberwritten is set for any value, [1, 1] included.
template <class T>
int reel_file(t_cctx* cctx, FILE* f, const T& x, bool first, int layout, bool& numberwritten) {
  numberwritten = true;
  t_render* R = affnum_getrender(cctx, f);
  int n = first ? 0 : R->Vespacesigne_plus();
  affnum_detail::colswitch(R, layout);
  const int affc = affnum_getaffc(cctx);
  switch (R->getkind()) {
    case 0: n += std_form(affc, f, x); break;
    // The markup forms' counts are dropped: for these kinds n stays at the separator's width.
    case 1: ml_form(affc, f, x); break;
    case 2:
    case 4: tex_form(affc, f, x); break;
    default: affnum_badrender("sortie_fact_intreel_file", R->getkind());
  }
  return n;
}

template <class C>
int cplx_file(t_cctx* cctx, FILE* f, const C& x, bool first, int layout, bool& numberwritten) {
  numberwritten = true;
  t_render* R = affnum_getrender(cctx, f);
  const int affc = affnum_getaffc(cctx);
  int n = first ? 0 : R->Vespacesigne_plus();
  affnum_detail::colswitch(R, layout);
  switch (R->getkind()) {
    case 0:
      // The value is a sum of two intervals, so it is bracketed as a whole; otherwise a factor
      // beside it would bind to one part only.
      n += R->Vmathparenthese_begin();
      n += std_form(affc, f, x.re);
      n += R->Vrender_unsafe("+i*");
      n += std_form(affc, f, x.im);
      n += R->Vmathparenthese_end();
      break;
    case 1:
      R->Vmathparenthese_begin();
      fputs("<mrow>", f);
      ml_form(affc, f, x.re);
      fputs("<mo>+</mo><mrow>", f);
      ml_form(affc, f, x.im);
      fputs("<mi> &ImaginaryI; </mi></mrow></mrow>", f);
      R->Vmathparenthese_end();
      break;
    case 2:
    case 4:
      R->Vmathparenthese_begin();
      tex_form(affc, f, x.re);
      fputc('+', f);
      tex_form(affc, f, x.im);
      fputs("\\imath ", f);
      R->Vmathparenthese_end();
      break;
    default: affnum_badrender("sortie_fact_intcplx_file", R->getkind());
  }
  return n;
}

// A bound of a formatted series file: read back (rounded outward) it is the
// bound itself, so that a save and a load give the interval unchanged.
void file_bound(FILE* f, double b, int dir, double other, int digits) {
  // The leading blank parts this bound from whatever precedes it, so callers add none. When
  // dBiasBoundText gives no text, the bound is written in digits with direction dir.
  fputc(' ', f);
  if (const char* t = dBiasBoundText(b, dir, other))
    fputs(t, f);
  else
    intdbl_write(f, b, dir, digits);
}

// Each bound is passed with the opposite one as other. No newline is written, which lets a complex
// value put both its parts on one line.
template <class T>
void bounds_line(FILE* f, const T& x) {
  file_bound(f, x.inf, -1, x.sup, bounds<T>::digits);
  file_bound(f, x.sup, 1, x.inf, bounds<T>::digits);
}

}  // namespace

int sortie_fact_std(int affc, FILE* f, const t_dbiasinterval& x) { return std_form(affc, f, x); }
int sortie_fact_tex(int affc, FILE* f, const t_dbiasinterval& x) { return tex_form(affc, f, x); }
int sortie_fact_ml(int affc, FILE* f, const t_dbiasinterval& x) { return ml_form(affc, f, x); }
int sortie_fact_std(int affc, FILE* f, const t_ldbiasinterval& x) { return std_form(affc, f, x); }
int sortie_fact_tex(int affc, FILE* f, const t_ldbiasinterval& x) { return tex_form(affc, f, x); }
int sortie_fact_ml(int affc, FILE* f, const t_ldbiasinterval& x) { return ml_form(affc, f, x); }

// The two unnamed flags receive the wrappers' printone and inproduct and have no effect: the
// interval is written in full in either case.
int sortie_fact_intreel_file(t_cctx* cctx, FILE* f, const t_dbiasinterval& x, bool, bool first, bool, int layout,
                             bool& numberwritten) {
  return reel_file(cctx, f, x, first, layout, numberwritten);
}
int sortie_fact_intreel_file(t_cctx* cctx, FILE* f, const t_ldbiasinterval& x, bool, bool first, bool, int layout,
                             bool& numberwritten) {
  return reel_file(cctx, f, x, first, layout, numberwritten);
}
// The flag of c is not tested. It must already hold a t_dbiasinterval record, as the pointer is
// dereferenced at once.
int sortie_fact_intreel_file_coef(t_cctx* cctx, FILE* f, const coef* c, bool printone, bool first, bool inproduct,
                                  int layout, bool& numberwritten) {
  return sortie_fact_intreel_file(cctx, f, *coef_ptr<t_dbiasinterval*>(*c), printone, first, inproduct, layout,
                                  numberwritten);
}
int sortie_fact_intquad_file_coef(t_cctx* cctx, FILE* f, const coef* c, bool printone, bool first, bool inproduct,
                                  int layout, bool& numberwritten) {
  return sortie_fact_intreel_file(cctx, f, *coef_ptr<t_ldbiasinterval*>(*c), printone, first, inproduct, layout,
                                  numberwritten);
}

int sortie_fact_intcplx_file(t_cctx* cctx, FILE* f, const t_dcbiasinterval& x, bool, bool first, bool, int layout,
                             bool& numberwritten) {
  return cplx_file(cctx, f, x, first, layout, numberwritten);
}
int sortie_fact_intcplx_file(t_cctx* cctx, FILE* f, const t_ldcbiasinterval& x, bool, bool first, bool, int layout,
                             bool& numberwritten) {
  return cplx_file(cctx, f, x, first, layout, numberwritten);
}
int sortie_fact_intcplx_file_coef(t_cctx* cctx, FILE* f, const coef* c, bool printone, bool first, bool inproduct,
                                  int layout, bool& numberwritten) {
  return sortie_fact_intcplx_file(cctx, f, *coef_ptr<t_dcbiasinterval*>(*c), printone, first, inproduct, layout,
                                  numberwritten);
}
int sortie_fact_zintquad_file_coef(t_cctx* cctx, FILE* f, const coef* c, bool printone, bool first, bool inproduct,
                                   int layout, bool& numberwritten) {
  return sortie_fact_intcplx_file(cctx, f, *coef_ptr<t_ldcbiasinterval*>(*c), printone, first, inproduct, layout,
                                  numberwritten);
}

namespace {
// A bound in all the decimal digits of its double (at most 767): read back,
// it is that double again, and the interval is not widened.
void ml_bound(FILE* f, double x) { fprintf(f, "%.767g", x); }
}  // namespace

int export_mlfile(const t_dbiasinterval& x, FILE* f) {
  fputs("<interval><cn type='real'> ", f);
  // The format drops trailing zeros, so 0.5 stays short, while 0.1 comes out with all 55
  // significant digits of its binary value.
  ml_bound(f, x.inf);
  fputs("</cn><cn type='real'> ", f);
  ml_bound(f, x.sup);
  fputs("</cn></interval>", f);
  return 1;
}

namespace {
// The bounds b[0], b[1] of one interval.
void ml_interval(FILE* f, const double* b, bool) {
  fputs("<interval> <cn type='real'>", f);
  ml_bound(f, b[0]);
  fputs("</cn> <cn type='real'>  ", f);
  ml_bound(f, b[1]);
  fputs("</cn> </interval>", f);
}
// b holds four doubles, the real part's bounds and then the imaginary part's, so b + 2 starts the
// second interval.
void ml_cplxinterval(FILE* f, const double* b, bool quad) {
  fputs("<apply> <plus/> ", f);
  ml_interval(f, b, quad);
  fputs("<apply> <times/>", f);
  ml_interval(f, b + 2, quad);
  fputs("<cn type='constant'> &ImaginaryI; </cn> </apply> </apply>", f);
}
}  // namespace

// These four writers read the record as an array of doubles and not by field name: the bounds must
// stay adjacent at its start, lower first, and a complex record must keep re before im.
void intdbl_MLConcept_write(FILE* f, const coef* c) { ml_interval(f, coef_ptr<const double*>(*c), false); }
void intquad_MLConcept_write(FILE* f, const coef* c) { ml_interval(f, coef_ptr<const double*>(*c), true); }
void zintdbl_MLConcept_write(FILE* f, const coef* c) { ml_cplxinterval(f, coef_ptr<const double*>(*c), false); }
void zintquad_MLConcept_write(FILE* f, const coef* c) { ml_cplxinterval(f, coef_ptr<const double*>(*c), true); }

// The kind handed to saveFcoef_exp must agree with the number of bounds that follow: two for a
// real interval, four for a complex one. The result is 1 when the closing newline is accepted and
// 0 otherwise.
int saveFcoef(const t_dbiasinterval& x, FILE* f, int nexp, int ncol, const int* exps) {
  saveFcoef_exp(f, BH_INTDBL, nexp, ncol, exps);
  bounds_line(f, x);
  return fputc('\n', f) != EOF;
}
int saveFcoef(const t_ldbiasinterval& x, FILE* f, int nexp, int ncol, const int* exps) {
  saveFcoef_exp(f, BH_INTQUAD, nexp, ncol, exps);
  bounds_line(f, x);
  return fputc('\n', f) != EOF;
}
int saveFcoef(const t_dcbiasinterval& x, FILE* f, int nexp, int ncol, const int* exps) {
  saveFcoef_exp(f, BH_ZINTDBL, nexp, ncol, exps);
  // The order on the line is re.inf, re.sup, im.inf, im.sup.
  bounds_line(f, x.re);
  bounds_line(f, x.im);
  return fputc('\n', f) != EOF;
}
int saveFcoef(const t_ldcbiasinterval& x, FILE* f, int nexp, int ncol, const int* exps) {
  saveFcoef_exp(f, BH_ZINTQUAD, nexp, ncol, exps);
  bounds_line(f, x.re);
  bounds_line(f, x.im);
  return fputc('\n', f) != EOF;
}
// The pointer type in the cast selects the saveFcoef overload, so the kind written follows from
// the function called and not from the flag of c.
int intdbl_saveF_coef(const coef* c, FILE* f, int nexp, int ncol, int* exps) {
  return saveFcoef(*coef_ptr<t_dbiasinterval*>(*c), f, nexp, ncol, exps);
}
int intquad_saveF_coef(const coef* c, FILE* f, int nexp, int ncol, int* exps) {
  return saveFcoef(*coef_ptr<t_ldbiasinterval*>(*c), f, nexp, ncol, exps);
}
int zintdbl_saveF_coef(const coef* c, FILE* f, int nexp, int ncol, int* exps) {
  return saveFcoef(*coef_ptr<t_dcbiasinterval*>(*c), f, nexp, ncol, exps);
}
int zintquad_saveF_coef(const coef* c, FILE* f, int nexp, int ncol, int* exps) {
  return saveFcoef(*coef_ptr<t_ldcbiasinterval*>(*c), f, nexp, ncol, exps);
}
