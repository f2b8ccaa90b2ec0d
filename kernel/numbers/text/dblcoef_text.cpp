#include "numbers/text/dblcoef_text.h"
#include "coef/savefcoef_exp.h"
#include "coef/coef_cctxsettings.h"
#include "coef/coefvtable.h"
#include "runtime/objects/objects.h"
#include "runtime/messages/messages.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include "numbers/text/text.h"

const double gc_pi = 3.141592653589793;

void getPI(double& x) { x = gc_pi; }

double fac(int n) {
  double r = 1.0;
  for (int i = 2; i <= n; ++i) r *= i;
  return r;
}

t_fractcont fractcont(double x) {
  const double s = x < 0 ? -1.0 : 1.0;
  const double m = fabs(x);
  double p = floor(m), q = 1.0, pp = 1.0, qp = 0.0;
  double r = m - floor(m);
  while (fabs(r) > 1e-13 && fabs(q) <= 99999.99999999999) {
    double a = floor(1.0 / r);
    r = 1.0 / r - a;
    double np = a * p + pp, nq = a * q + qp;
    pp = p;
    qp = q;
    p = np;
    q = nq;
  }
  if (fabs(q) > 99999.99999999999) {
    p = pp;
    q = qp;
  }
  t_fractcont res{0, 0, 0};
  // NaN and infinities end with q == 1 and are never fractions
  if (fabs(p / q - m) > 1e-12 || p > 2147483647.0 || q > 2147483647.0 || (int64_t)q == 1)
    return res;
  res.found = 1;
  res.num = (int32_t)(s * p);
  res.den = (int32_t)q;
  return res;
}

namespace {

// Number forms and fraction forms of styles 1..9 in plain text, TeX and MathML.
struct t_styleforms {
  const char* num;
  const char* frac;  // null: the style never looks for a fraction
};

const t_styleforms g_std[10] = {
    {nullptr, nullptr},     {"%G", nullptr},         {"%.8G", nullptr},
    {"%.10G", nullptr},     {"%23.16G", nullptr},    {"%.8G", "%ld/%ld"},
    {"%.16G", "%ld/%ld"},   {"%13.8G", "%6ld/%-6ld"}, {"%15.6E", nullptr},
    {"%15.6E", nullptr}};
const t_styleforms g_tex[10] = {
    {nullptr, nullptr},   {"%G", nullptr},      {"%.8G", nullptr},
    {"%.10G", nullptr},   {"%23.16G", nullptr}, {"%.8G", "\\frac{%ld}{%ld}"},
    {"%.16G", "\\frac{%ld}{%ld}"}, {"%13.8G", "\\frac{%6ld}{%-6ld}"},
    {"%15.6E", nullptr},  {"%15.6E", nullptr}};
const t_styleforms g_ml[10] = {
    {nullptr, nullptr},
    {"<mn>%G</mn>", nullptr},
    {"<mn>%.8G</mn>", nullptr},
    {"<mn>%.10G</mn>", nullptr},
    {"<mn>%23.16G</mn>", nullptr},
    {"<mn>%.8G</mn>", "<mfrac><mn>%ld</mn><mn>%ld</mn></mfrac>"},
    {"<mn>%.16G</mn>", "<mfrac><mn>%ld</mn><mn>%ld</mn></mfrac>"},
    {"<mn>%13.8G</mn>", "<mfrac><mn>%6ld</mn><mn>%-6ld</mn></mfrac>"},
    {"<mn>%15.6E</mn>", nullptr},
    {"<mn>%15.6E</mn>", nullptr}};

const t_styleforms& styleforms(const t_styleforms* table, int style, const char* fname) {
  if (style < 1 || style > 9) zlk_iceerror(1028, fname, style);
  return table[style];
}

// Runs the writer on the fraction form when the style asks for one and x is a
// small fraction, else on the number form.
template <class W>
auto withform(const t_styleforms& sf, double x, W write) {
  if (sf.frac) {
    t_fractcont fr = fractcont(x);
    if (fr.found) return write(sf.frac, true, (long)fr.num, (long)fr.den);
  }
  return write(sf.num, false, 0L, 0L);
}

}  // namespace

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"

int sortie_fact_std(int style, char* buf, size_t size, double x) {
  const t_styleforms& sf = styleforms(g_std, style, "sortie_fact_std");
  return withform(sf, x, [&](const char* fmt, bool frac, long n, long d) {
    return frac ? snprintf(buf, size, fmt, n, d) : snprintf(buf, size, fmt, x);
  });
}

int sortie_fact_std(int style, FILE* f, double x) {
  char buf[100];
  int n = sortie_fact_std(style, buf, sizeof buf, x);
  return fprintf(f, "%s", buf) < 0 ? 0 : n;
}

void sortie_fact_tex(int style, FILE* f, double x) {
  const t_styleforms& sf = styleforms(g_tex, style, "sortie_fact_tex");
  withform(sf, x, [&](const char* fmt, bool frac, long n, long d) {
    return frac ? fprintf(f, fmt, n, d) : fprintf(f, fmt, x);
  });
}

char coefnum_fmtconversion(const char* format, const char*& letterpos) {
  char letter;
  const char* rest;
  bool single = msgfmt_singleconversion(format, letter, rest);
  letterpos = rest - 1;
  if (single && (letter == 'E' || letter == 'F' || letter == 'G' || letter == 'd' || letter == 'i')) return letter;
  zlk_runerror(529, letter ? letter : '?');
  return 0;
}

int sortie_fact_ml(int style, FILE* f, double x) {
  const t_styleforms& sf = styleforms(g_ml, style, "sortie_fact_ml");
  return withform(sf, x, [&](const char* fmt, bool frac, long n, long d) {
    return frac ? fprintf(f, fmt, n, d) : fprintf(f, fmt, x);
  });
}

namespace {

// The conversion of a user format piece, checked and ready to print x. The piece
// must hold exactly one conversion: text after it may only contain "%%", so that
// no stray conversion reaches printf with a missing argument.
struct t_userfmt {
  enum { FLOATING, INTEGER, REWRITTEN, BAD } how = BAD;
  const char* fmt = nullptr;
  char* rewritten = nullptr;
  char letter = '?';
  ~t_userfmt() { free(rewritten); }
};

void preparefmt(t_userfmt& u, const char* fmt, double x) {
  char letter;
  const char* rest;
  u.fmt = fmt;
  bool lit = msgfmt_singleconversion(fmt, letter, rest);
  if (letter) u.letter = letter;
  if (fmt[0] != '%') {
    zlk_runerror(529, (int)'?');
    return;
  }
  if (lit && (letter == 'E' || letter == 'F' || letter == 'G')) {
    u.how = t_userfmt::FLOATING;
  } else if (lit && (letter == 'd' || letter == 'i')) {
    if (x >= -2147483648.0 && x <= 2147483647.0) {
      u.how = t_userfmt::INTEGER;
    } else {
      // the double is printed through %f with no decimals unless a precision is given
      size_t len = strlen(fmt);
      u.rewritten = static_cast<char*>(zlk_malloc(len + 3));
      size_t k = rest - 1 - fmt;  // position of the letter
      memcpy(u.rewritten, fmt, k);
      size_t o = k;
      if (!memchr(fmt, '.', k)) {
        u.rewritten[o++] = '.';
        u.rewritten[o++] = '0';
      }
      u.rewritten[o++] = 'f';
      strcpy(u.rewritten + o, rest);
      u.fmt = u.rewritten;
      u.how = t_userfmt::REWRITTEN;
    }
  } else {
    zlk_runerror(529, (int)u.letter);  // the text prints it with %c
  }
}

template <class P>
int printuser(const t_userfmt& u, double x, P print) {
  switch (u.how) {
    case t_userfmt::FLOATING:
    case t_userfmt::REWRITTEN: return print(u.fmt, x);
    case t_userfmt::INTEGER: return print(u.fmt, (int)x);
    default: return -1;
  }
}

}  // namespace

int dblcoef_export_msgfmt(double x, FILE* f, const char* fmt) {
  t_userfmt u;
  preparefmt(u, fmt, x);
  if (u.how == t_userfmt::BAD) return 0;
  printuser(u, x, [&](const char* fm, auto v) { return fprintf(f, fm, v); });
  return 1;
}

char* dblcoef_export_strfmt(const char* fmt, double x) {
  t_userfmt u;
  preparefmt(u, fmt, x);
  if (u.how == t_userfmt::BAD) return nullptr;
  char* text = nullptr;
  int n = printuser(u, x, [&](const char* fm, auto v) { return asprintf(&text, fm, v); });
  if (n < 0 || !text) {
    zlk_runerror(375, (long long)strlen(fmt));
    return nullptr;
  }
  return text;
}

#pragma GCC diagnostic pop

int saveFcoef(double x, FILE* f) { return fprintf(f, "    %-+23.16E", x) > 0; }

int saveFcoef(double x, FILE* f, int nexp, int ncol, const int* exps) {
  saveFcoef_exp(f, 2, nexp, ncol, exps);
  return fprintf(f, "    %-+23.16E\n", x) > 0;
}

int loadFcoef(double& x, FILE* f) {
  errno = 0;
  int n = fscanf(f, "%le", &x);
  // an out-of-range text still counts as read, with the converted value
  return n == 1 && (errno == 0 || errno == ERANGE);
}

int dbl_roundtrip_digits(double x) {
  char buf[40];
  for (int p = 15; p < 17; ++p) {
    snprintf(buf, sizeof buf, "%.*g", p, x);
    if (strtod(buf, nullptr) == x) return p;
  }
  return 17;
}

// "%+.*G" with the digits that give x back, the exponent letter changed to `e`,
// or "<e>0" appended to a finite value that printed without an exponent.
static void literal_write(FILE* f, double x, char e) {
  char buf[64];
  snprintf(buf, sizeof buf, "%+.*G", dbl_roundtrip_digits(x), x);
  char* p = strchr(buf, 'E');
  if (p) {
    *p = e;
    fputs(buf, f);
  } else if (std::isfinite(x)) {
    fprintf(f, "%s%c0", buf, e);
  } else {
    fputs(buf, f);
  }
}

void fortran_write(FILE* f, double x) { literal_write(f, x, 'D'); }
void c_write(FILE* f, double x) { literal_write(f, x, 'E'); }

// The tabular display styles put a column separator after every TeX sign.
void tex_separator_out(t_cctx* ctx, FILE* f) {
  if (zlk_affdist_texarray(ctx->getAffdist())) fputs(" & ", f);
}

void tex_out_sign(t_cctx* ctx, FILE* f, bool negative) {
  fputc(negative ? '-' : '+', f);
  tex_separator_out(ctx, f);
}

bool tex_omit_unit(t_cctx* ctx, int monomial, bool dblstyle) {
  if (!monomial) return false;
  const int s = ctx->getAffdist();
  return s == eaffdist_factorized || s == eaffdist_distributed || s == eaffdist_cosine || s == eaffdist_semidist ||
         (dblstyle && s == eaffdist_semidistgroups);
}

void tex_out_coef(t_cctx* ctx, FILE* f, const double& x, int monomial) {
  tex_out_sign(ctx, f, x < 0 || std::isnan(x));
  double m = std::fabs(x);
  if (m == 1.0 && tex_omit_unit(ctx, monomial, true)) return;
  fprintf(f, "%.*g", dbl_roundtrip_digits(m), m);
}

// 17 digits give back every double.
int export_mlfile(double x, FILE* f) { return fprintf(f, "<cn type='real'> %.*g </cn>", 17, x) > 0; }
int export_mlfile_exact(double x, FILE* f) { return fprintf(f, "<cn type='real'> %.767g </cn>", x) > 0; }

// The zero kind prints as the double 0.
namespace {
int zero_aff_fact_coef(t_cctx* ctx, FILE* f, coef const*, bool, bool, bool, int, bool&) {
  int kind = coef_cctx_getrenderkind(ctx, f);
  switch (kind) {
    case 0: sortie_fact_std(coef_cctx_getAffc(ctx), f, 0.0); break;
    case 1: fputs("<mn>0</mn>", f); break;
    case 2:
    case 4: fputc('0', f); break;
    default: zlk_iceerror(1017, "zero_aff_fact_coef", kind);
  }
  return 0;
}
int zero_export_msgfmt(coef const*, FILE* f, char const* fmt) { return dblcoef_export_msgfmt(0.0, f, fmt); }
void zero_printing(t_coef_vtable& z) {
  z.aff_fact_coef = zero_aff_fact_coef;
  z.export_msgfmt = zero_export_msgfmt;
  // print writes it as the double 0, as it shows
  z.coef2dbl = [](coef const*) { return 0.0; };
}
}  // namespace

void dblcoef_text_register() { coef_vtable_register_kindcells({BH_ZERO, zero_printing, nullptr, nullptr}); }
