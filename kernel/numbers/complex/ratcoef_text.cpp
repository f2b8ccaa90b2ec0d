// Text and file forms of machine rationals: factor display, user formats, MathML,
// Fortran and C literals, formatted and binary series files.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include "coef/coefutil.h"
#include "coef/savefcoef_exp.h"
#include "numbers/text/affnum.h"
#include "numbers/text/dblcoef_text.h"
#include "numbers/machine/rat_funcs.h"
#include "numbers/machine/ratcoef.h"
#include "numbers/complex/zratcoef.h"
#include "runtime/messages/messages.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"

namespace {

// The pair lies directly in the cell's data bytes, with no heap record behind it, so the reference
// is good only while the cell itself lives and still holds a machine rational.
inline const rationnel& ratof(const coef& c) { return *reinterpret_cast<const rationnel*>(c.data); }

// Formats of the factor display by style: integer form, fraction form.
struct t_ratfmt {
  // Takes the numerator and, where the format contains %9c, one character after it.
  const char* integer;
  // Takes numerator, then denominator, both as long long.
  const char* fraction;
};
// Points the three outputs at static tables, so nothing is to be freed. An unknown style returns
// false and leaves them unset; a caller must test the result before using them.
bool ratfmt(int style, const t_ratfmt*& text, const t_ratfmt*& tex, const t_ratfmt*& ml) {
  // In the text row both forms fill 20 columns, so integers and fractions line up: 10 for the
  // numerator, one for the blank or slash, and 9 for the padded character or the left-aligned
  // denominator.
  static const t_ratfmt wide[3] = {{"%10lli %9c", "%10lli/%-9lli"},
                                   {"%10lli %9c", "\\frac{%10lli}{%-9lli}"},
                                   {"<mn>%10lli %9c</mn>", "<mfrac><mn>%10lli</mn><mn>%-9lli</mn></mfrac>"}};
  static const t_ratfmt plain[3] = {{"%lli", "%lli/%lli"},
                                    {"%lli", "\\frac{%lli}{%lli}"},
                                    {"<mn>%lli</mn>", "<mfrac><mn>%lli</mn><mn>%lli</mn></mfrac>"}};
  static const t_ratfmt narrow[3] = {{"%6lli", "%6lli/%-6lli"},
                                     {"%6lli", "\\frac{%6lli}{%-6lli}"},
                                     {"<mn>%6lli</mn>", "<mfrac><mn>%6lli</mn><mn>%-6lli</mn></mfrac>"}};
  const t_ratfmt* set;
  switch (style) {
    case 1: case 2: case 3: case 4: set = wide; break;
    case 5: case 6: case 8: case 9: set = plain; break;
    case 7: set = narrow; break;
    default: return false;
  }
  text = &set[0];
  tex = &set[1];
  ml = &set[2];
  return true;
}

// The integer form of the wide style ends in a character field: a blank.
template <class OUT>
int printrat(const t_ratfmt& f, rationnel x, OUT out) {
  // Relies on normal form: only a denominator of exactly 1 selects the integer format, so an
  // unreduced 4/2 would print as a fraction.
  if (x.den == 1) {
    if (strstr(f.integer, "%9c")) return out(f.integer, x.num, ' ');
    // The 0 only fills the second argument slot; printf ignores arguments beyond those its format
    // uses.
    return out(f.integer, x.num, 0);
  }
  return out(f.fraction, x.num, x.den);
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"

}  // namespace

// The result is snprintf's count, the length the whole text needs without its terminator. It can
// reach or exceed size, in which case buf holds a truncated text.
int sortie_fact_std(int style, char* buf, int size, rationnel x) {
  const t_ratfmt *text, *tex, *ml;
  if (!ratfmt(style, text, tex, ml)) zlk_iceerror(1028, "sortie_fact_std", style);
  // The parameter b is generic because it carries either the padding character or the denominator,
  // and each must reach printf with the type its conversion expects.
  return printrat(*text, x, [&](const char* fm, long long a, auto b) { return snprintf(buf, size, fm, a, b); });
}

int sortie_fact_std(int style, FILE* f, rationnel x) {
  char buf[100];
  // 100 bytes cover the longest text of any style: a 20-character numerator, the slash and a
  // 19-digit denominator make 40.
  int n = sortie_fact_std(style, buf, (int)sizeof buf, x);
  fputs(buf, f);
  return n;
}

void sortie_fact_tex(int style, FILE* f, rationnel x) {
  const t_ratfmt *text, *tex, *ml;
  if (!ratfmt(style, text, tex, ml)) zlk_iceerror(1028, "sortie_fact_tex", style);
  printrat(*tex, x, [&](const char* fm, long long a, auto b) { return fprintf(f, fm, a, b); });
}

void sortie_fact_ml(int style, FILE* f, rationnel x) {
  const t_ratfmt *text, *tex, *ml;
  if (!ratfmt(style, text, tex, ml)) zlk_iceerror(1028, "sortie_fact_ml", style);
  printrat(*ml, x, [&](const char* fm, long long a, auto b) { return fprintf(f, fm, a, b); });
}

void rat_printf(const rationnel& x) {
  if (x.den == 1)
    printf("%lli", (long long)x.num);
  else
    printf("%lli/%lli", (long long)x.num, (long long)x.den);
}
void rat_printf(const ratovf& x) {
  if (ratovf_isdbl(x))
    printf("%g", ratovf_getdbl(x));
  else
    rat_printf(ratovf_asrat(x));
}

// Written through a double, so 1/3 becomes a rounded decimal value. A bare 1/3 in Fortran or C
// source would be an integer division giving 0.
void fortran_write(FILE* f, const rationnel& x) { fortran_write(f, rat2dbl(x)); }
void c_write(FILE* f, const rationnel& x) { c_write(f, rat2dbl(x)); }

// Only the value 1 is written with the integer type; any other integer goes out as a rational, 5
// as the pair 5 and 1.
void rat_MLConcept_write(FILE* f, const coef* c) {
  const rationnel& x = ratof(*c);
  if (x.num == 1 && x.den == 1)
    fprintf(f, "<cn type='integer'> %lli</cn>", (long long)x.num);
  else
    fprintf(f, "<cn type='rational'> %lli <sep/>  %lli </cn>", (long long)x.num, (long long)x.den);
}

namespace {

// The user format with its d or i conversion turned into one for the fraction.
char* ratformat(const char* format, const char* letterpos, bool integer) {
  const size_t len = strlen(format);
  // One letter goes and at most eight characters come in, so len + 8 bytes with the terminator are
  // enough. For %5d and a fraction the result is %5lli/%lli, 10 characters in a block of 12. The
  // caller frees it.
  char* fm = static_cast<char*>(zlk_malloc(len + 9));
  size_t head = (size_t)(letterpos - format);
  memcpy(fm, format, head);
  // Flags and width stand before the letter and stay in the head, so they apply to the numerator
  // alone. This copy also supplies the terminator that memcpy left out and strcat needs.
  strcpy(fm + head, integer ? "lli" : "lli/%lli");
  strcat(fm, letterpos + 1);
  return fm;
}

}  // namespace

// Returns 0 with nothing written when the format has no usable conversion. Floating conversions
// pass the untouched format and the value as a double to the double writer, whose result is
// returned.
int ratcoef_export_msgfmt(const coef* c, FILE* f, const char* format) {
  const rationnel& x = ratof(*c);
  const char* pos;
  char letter = coefnum_fmtconversion(format, pos);
  if (!letter) return 0;
  if (letter == 'E' || letter == 'F' || letter == 'G') return dblcoef_export_msgfmt(rat2dbl(x), f, format);
  char* fm = ratformat(format, pos, x.den == 1);
  if (x.den == 1)
    fprintf(f, fm, (long long)x.num);
  else
    fprintf(f, fm, (long long)x.num, (long long)x.den);
  free(fm);
  return 1;
}

// Same choice of conversions as ratcoef_export_msgfmt, but into a new string. The text made here
// comes from asprintf and is the caller's to free; null means no usable conversion or a failure.
char* rat_coef2strfmt(const char* format, const coef* c) {
  const rationnel& x = ratof(*c);
  const char* pos;
  char letter = coefnum_fmtconversion(format, pos);
  if (!letter) return nullptr;
  if (letter == 'E' || letter == 'F' || letter == 'G') return dblcoef_export_strfmt(format, rat2dbl(x));
  char* fm = ratformat(format, pos, x.den == 1);
  char* text = nullptr;
  int n = x.den == 1 ? asprintf(&text, fm, (long long)x.num) : asprintf(&text, fm, (long long)x.num, (long long)x.den);
  free(fm);
  // An empty text counts as a failure too; error 375 carries the length of the user's format.
  if (n <= 0 || !text) {
    free(text);
    zlk_runerror(375, (long long)strlen(format));
    return nullptr;
  }
  return text;
}

// With %d, 3/4 gives "3/4" and 5 gives "5".
char* rat_coef2str(const coef* c) { return rat_coef2strfmt("%d", c); }

#pragma GCC diagnostic pop

// The exponents come first, then the pair. The denominator is written even when it is 1, because
// rat_loadF insists on two numbers.
int saveFcoef(const rationnel& x, FILE* f, int nexp, int ncol, int* exps) {
  saveFcoef_exp(f, BH_RAT, nexp, ncol, exps);
  return fprintf(f, "    %20lli %20lli\n", (long long)x.num, (long long)x.den) > 0;
}

int rat_saveF(const coef* c, FILE* f, int nexp, int ncol, int* exps) { return saveFcoef(ratof(*c), f, nexp, ncol, exps); }

// A line is taken only when it holds a machine rational: it is brought to normal
// form, and a zero denominator or -2^63 refuses it.
coef rat_loadF(FILE* f, int n, int* exps, int* status) {
  *status = loadFcoef_exp(f, n, exps);
  if (!*status) return coef_zero();
  long long num = 0, den = 0;
  // Cleared first because a number too large for 64 bits can still be counted as read and show
  // only through errno.
  errno = 0;
  // The %lli conversion also accepts octal and hexadecimal prefixes, so padding must stay blanks
  // as the writer makes it: 010 would be read as 8.
  int got = fscanf(f, "    %20lli %20lli\n", &num, &den);
  *status = got == 2 && errno == 0;
  if (!*status) return coef_zero();
  if (!rat_normalise(num, den)) {
    *status = 0;
    return coef_zero();
  }
  coef c = coef_zero();
  // A zero value returns the plain zero cell with status still 1. Only the status tells it from a
  // refused line.
  if (num == 0) return c;
  rationnel v{num, den};
  memcpy(c.data, &v, sizeof v);
  c.flag = BH_RAT;
  return c;
}

// Writes nothing after the cell and reports success, since this kind has no separate record.
int rat_savecoef(const coef*, FILE*) { return 1; }

// The pair travels in the cell itself: check it like a text line.
int rat_loadcoef(coef* c, FILE*) {
  // Work is done on copies, so a refused cell keeps the bytes it came with. Zero is refused
  // because rat_loadF never gives it this kind either.
  rationnel& x = *reinterpret_cast<rationnel*>(c->data);
  long long num = x.num, den = x.den;
  if (!rat_normalise(num, den) || num == 0) return 0;
  x = rationnel{num, den};
  return 1;
}

// Operations through which the generic factor display handles a machine rational. The sign tests
// read the numerator alone, which requires a positive denominator. The affc argument is the style
// number given to ratfmt, and the _abs forms print the magnitude without a sign.
template <>
struct t_affnum_ops<rationnel> {
  static const rationnel& view(const coef& c) { return *reinterpret_cast<const rationnel*>(c.data); }
  static bool isone(const rationnel& x) { return x.num == 1 && x.den == 1; }
  static bool isneg1(const rationnel& x) { return x.num == -1 && x.den == 1; }
  static bool iszero(const rationnel& x) { return x.num == 0; }
  static bool ge0(const rationnel& x) { return x.num >= 0; }
  static bool lt0(const rationnel& x) { return x.num < 0; }
  static int std(int affc, FILE* f, rationnel x);
  static int std_abs(int affc, FILE* f, rationnel x);
  static int stdbuf(int affc, char* buf, size_t size, rationnel x);
  static int stdbuf_abs(int affc, char* buf, size_t size, rationnel x);
  static int tex(int affc, FILE* f, rationnel x);
  static int tex_abs(int affc, FILE* f, rationnel x);
  static int ml(int affc, FILE* f, rationnel x);
  static int ml_abs(int affc, FILE* f, rationnel x);
};

int t_affnum_ops<rationnel>::std(int affc, FILE* f, rationnel x) { return sortie_fact_std(affc, f, x); }
int t_affnum_ops<rationnel>::std_abs(int affc, FILE* f, rationnel x) { return sortie_fact_std(affc, f, rat_abs(x)); }
int t_affnum_ops<rationnel>::stdbuf(int affc, char* buf, size_t size, rationnel x) {
  return sortie_fact_std(affc, buf, (int)size, x);
}
int t_affnum_ops<rationnel>::stdbuf_abs(int affc, char* buf, size_t size, rationnel x) {
  return sortie_fact_std(affc, buf, (int)size, rat_abs(x));
}
// The TeX and MathML writers give no character count, so these forms return a constant 0.
int t_affnum_ops<rationnel>::tex(int affc, FILE* f, rationnel x) {
  sortie_fact_tex(affc, f, x);
  return 0;
}
int t_affnum_ops<rationnel>::tex_abs(int affc, FILE* f, rationnel x) { return tex(affc, f, rat_abs(x)); }
int t_affnum_ops<rationnel>::ml(int affc, FILE* f, rationnel x) {
  sortie_fact_ml(affc, f, x);
  return 0;
}
int t_affnum_ops<rationnel>::ml_abs(int affc, FILE* f, rationnel x) { return ml(affc, f, rat_abs(x)); }

int rat_aff_fact_coef(t_cctx* cctx, FILE* f, const coef* c, bool printone, bool first, bool inproduct, int layout,
                      bool& numberwritten) {
  return sortie_fact_reel_buffer_coef<rationnel>(cctx, f, c, printone, first, inproduct, layout, numberwritten);
}

// Unlike a real rational, this cell holds a pointer to its record, so view follows it. The parts
// are plain rationals and have their own operations above.
template <>
struct t_affcplx_ops<zrat> {
  typedef rationnel part;
  static const zrat& view(const coef& c) { return *coef_ptr<zrat*>(c); }
  static const rationnel& re(const zrat& z) { return z.re; }
  static const rationnel& im(const zrat& z) { return z.im; }
};
int zrat_aff_fact_coef(t_cctx* cctx, FILE* f, const coef* c, bool printone, bool first, bool inproduct, int layout,
                       bool& numberwritten) {
  return sortie_fact_cplx_buffer_coef<zrat, rationnel>(cctx, f, c, printone, first, inproduct, layout,
                                                        numberwritten);
}

// Series-file line of a complex rational: both parts checked as a rational line is.
int zrat_saveF(const coef* c, FILE* f, int nexp, int ncol, int* exps) {
  const zrat* z = coef_ptr<zrat*>(*c);
  saveFcoef_exp(f, BH_ZRAT, nexp, ncol, exps);
  return fprintf(f, "    %20lli %20lli    %20lli %20lli\n", (long long)z->re.num, (long long)z->re.den,
                 (long long)z->im.num, (long long)z->im.den) > 0;
}
coef zrat_loadF(FILE* f, int n, int* exps, int* status) {
  *status = loadFcoef_exp(f, n, exps);
  if (!*status) return coef_zero();
  long long rn = 0, rd = 0, in = 0, id = 0;
  errno = 0;
  const int got = fscanf(f, "    %20lli %20lli    %20lli %20lli\n", &rn, &rd, &in, &id);
  // The && chain stops at the first failure, so the checked conversion sees the four numbers only
  // after a full, in-range read.
  coef c = coef_zero();
  *status = got == 4 && errno == 0 && zrat_checked2coef(rn, rd, in, id, c);
  return *status ? c : coef_zero();
}

// Binary series files: the cell's value follows the cell.
int zrat_savecoef(const coef* c, FILE* f) { return fwrite(coef_ptr<zrat*>(*c), sizeof(zrat), 1, f) == 1; }
int zrat_loadcoef(coef* c, FILE* f) {
  zrat z;
  // The cell came from the file with a pointer that means nothing in this process. It is cleared
  // before the read can fail, so a failed load leaves zero and not a stale pointer.
  coef_setzero(*c);
  if (fread(&z, sizeof z, 1, f) != 1) return 0;
  return zrat_checked2coef(z.re.num, z.re.den, z.im.num, z.im.den, *c) ? 1 : 0;
}

namespace {
// |x| as TeX: the integer, or \frac{|num|}{den}; the magnitude of the smallest
// 64-bit numerator is printed unsigned.
void tex_magnitude(FILE* f, const rationnel& x) {
  // Negating as unsigned avoids signed overflow: -3 becomes 2^64 - 3, and 0 minus that wraps to 3;
  // -2^63 gives 9223372036854775808.
  const unsigned long long n = x.num < 0 ? 0ULL - (unsigned long long)x.num : (unsigned long long)x.num;
  if (x.den == 1) {
    fprintf(f, "%llu", n);
  } else {
    fprintf(f, "\\frac{%llu}{%lli}", n, (long long)x.den);
  }
}
bool isunit(const rationnel& x) { return (x.num == 1 || x.num == -1) && x.den == 1; }
}  // namespace

// The sign goes out first through tex_out_sign, so tex_magnitude needs only the absolute value:
// -3/4 is a minus, then the fraction of 3 and 4.
void tex_out_coef(t_cctx* ctx, FILE* f, const rationnel& x, int monomial) {
  tex_out_sign(ctx, f, x.num < 0);
  if (x.num == 1 && x.den == 1 && tex_omit_unit(ctx, monomial, false)) return;
  tex_magnitude(f, x);
}

// Real part zero: the imaginary part alone; otherwise
// " ( re + im \imath  ) " with the signs written apart from the magnitudes.
void tex_out_coef(t_cctx* ctx, FILE* f, zrat* const& z, int) {
  // A unit imaginary part drops its digit, so -i is just the sign and \imath.
  if (z->re.num == 0) {
    tex_out_sign(ctx, f, z->im.num < 0);
    if (!isunit(z->im)) tex_magnitude(f, z->im);
    fputs(" \\imath ", f);
    return;
  }
  // The bracket as a whole counts as positive; the real part's own minus is written inside it.
  tex_out_sign(ctx, f, false);
  fputs(" ( ", f);
  if (z->re.num < 0) fputs(" - ", f);
  tex_magnitude(f, z->re);
  // This sign both joins the parts and carries the imaginary sign: 2 - 3i prints 2, " - ", then 3
  // and \imath.
  fputs(z->im.num < 0 ? " - " : " + ", f);
  if (!isunit(z->im)) tex_magnitude(f, z->im);
  fputs(" \\imath  ) ", f);
}
