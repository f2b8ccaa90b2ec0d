/*
 * Turns an interval into bracketed text in three notations that share one bound writer. The entry
 * for coefficient cells unwraps the interval and passes it to the file printer, which writes the
 * separator and picks the notation from the renderer's kind. Each notation then writes the lower
 * bound with direction -1 and the upper with 1; swapping them could print an interval narrower
 * than the stored one.
 */
#include "output/affinterval.h"
#include <cerrno>
#include <cstring>
#include "numbers/bias.h"
#include "numbers/dblcoef_text.h"
#include "output/affnum.h"
#include "runtime/zlk_error.h"

int intdbl_write(FILE* f, double x, int direction, int digits) {
  int p = 0, sign = 0;
  // A successful library call need not reset errno, so an old value would be taken for a
  // conversion failure.
  errno = 0;
  const char* s = dBiasEcvt(x, digits, &p, &sign, direction);
  if (errno) {
    zlk_iceerror(1044, "intdbl_write");
  }
  fputc(sign == -1 ? '-' : '+', f);
  const int len = (int)strlen(s);
  if (p > 0) {
    // p is the number of digits before the point: 1234 with p = 2 gives +12.34, six characters,
    // which is the four digits plus sign and point.
    fprintf(f, "%.*s.%s", p, s, s + p);
    return len + 2;
  }
  fputs(s, f);
  return len + 1;
}

namespace {
constexpr int kdigits = 15;
}

int sortie_fact_std(int affc, FILE* f, const t_dbiasinterval& x) {
  fputc('[', f);
  int n = intdbl_write(f, x.inf, -1, kdigits);
  fputc(',', f);
  n += intdbl_write(f, x.sup, 1, kdigits);
  if (affc == 9) {
    fputs(" (", f);
    // The diameter is a plain double and goes to the number printer; the 3 counts the blank and
    // both parentheses.
    n += sortie_fact_std(affc, f, dBiasDiam(&x)) + 3;
    fputc(')', f);
  }
  fputc(']', f);
  return n + 3;
}

int sortie_fact_tex(int affc, FILE* f, const t_dbiasinterval& x) {
  fputs("\\left[", f);
  int n = intdbl_write(f, x.inf, -1, kdigits);
  fputc(',', f);
  n += intdbl_write(f, x.sup, 1, kdigits);
  if (affc == 9) {
    fputs(" \\left(", f);
    n += sortie_fact_std(affc, f, dBiasDiam(&x));
    fputs("\\right)", f);
  }
  fputs("\\right]", f);
  return n;
}

int sortie_fact_ml(int affc, FILE* f, const t_dbiasinterval& x) {
  fputs("<mrow><mo>[</mo><mn>", f);
  int n = intdbl_write(f, x.inf, -1, kdigits);
  fputs("</mn><mo>,</mo><mn>", f);
  n += intdbl_write(f, x.sup, 1, kdigits);
  fputs("</mn>", f);
  if (affc == 9) {
    fputs("<mrow><mo>(</mo>", f);
    n += sortie_fact_ml(affc, f, dBiasDiam(&x));
    fputs("<mo>)</mo></mrow>", f);
  }
  fputs("<mo>]</mo></mrow>", f);
  return n;
}

int sortie_fact_intreel_file(t_cctx* cctx, FILE* f, const t_dbiasinterval& x, bool, bool first, bool, int layout,
                             bool& numberwritten) {
  // An interval always shows its bounds, even around 1, so a following monomial always needs a
  // product sign.
  numberwritten = true;
  t_render* R = affnum_getrender(cctx, f);
  int n = first ? 0 : R->Vespacesigne_plus();
  affnum_detail::colswitch(R, layout);
  const int affc = affnum_getaffc(cctx);
  switch (R->getkind()) {
    case 0: n += sortie_fact_std(affc, f, x); break;
    // The markup forms add nothing to n; only plain text reports the width of the interval.
    case 1: sortie_fact_ml(affc, f, x); break;
    case 2:
    case 4: sortie_fact_tex(affc, f, x); break;
    default: affnum_badrender("sortie_fact_intreel_file", R->getkind());
  }
  return n;
}

int sortie_fact_intreel_file_coef(t_cctx* cctx, FILE* f, const coef* c, bool printone, bool first, bool inproduct,
                                  int layout, bool& numberwritten) {
  return sortie_fact_intreel_file(cctx, f, *coef_ptr<t_dbiasinterval*>(*c), printone, first, inproduct, layout,
                                  numberwritten);
}
