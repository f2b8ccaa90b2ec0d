// Decimal writing and reading of interval bounds with directed rounding. The
// digits are produced and the text is read by MPFR, exactly rounded: writing
// truncates to the digit count and then, when the direction points away from
// zero, adds one unit of the last place (so a bound written upward or downward
// never moves inward, even when it had an exact decimal form); reading rounds
// the exact value of the text once, in the direction asked.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <mpfr.h>
#include "numbers/intlib/bias.h"
#include "coef/coefutil.h"
#include "numbers/intlib/intlib.h"

namespace {

// Digits, point position and sign of the decimal text are per thread: printing
// and series files run on any thread.
thread_local char g_ecvtbuf[272];

mpfr_rnd_t rnd(int dir) { return dir < 0 ? MPFR_RNDD : dir > 0 ? MPFR_RNDU : MPFR_RNDZ; }

}  // namespace

char* dBiasEcvt(double x, int ndigit, int* decpt, int* sign, int dir) {
  char* out = g_ecvtbuf;
  if (ndigit < 0) ndigit = 0;
  if (ndigit > 42) ndigit = 42;
  *sign = x < 0 ? -1 : 0;
  if (x == 0) {
    int z = ndigit > 4 ? ndigit - 4 : 0;
    memset(out, '0', z);
    strcpy(out + z, "E+00");
    *decpt = 1;
    return out;
  }
  if (x != x || x - x != 0) {
    strcpy(out, x != x ? "NAN" : "INF");
    *decpt = 0;
    return out;
  }
  // the leading digit and ndigit more, truncated toward zero
  int n = ndigit + 1;
  mpfr_t v;
  mpfr_init2(v, 53);
  mpfr_set_d(v, x < 0 ? -x : x, MPFR_RNDN);
  mpfr_exp_t e;
  char digits[64];
  mpfr_get_str(digits, &e, 10, n < 2 ? 2 : n, v, MPFR_RNDZ);
  mpfr_clear(v);
  digits[n] = 0;
  long exp10 = (long)e - 1;
  bool away = (dir > 0 && x > 0) || (dir < 0 && x < 0);
  if (away) {
    int i = n - 1;
    while (i >= 0 && digits[i] == '9') digits[i--] = '0';
    if (i >= 0) {
      ++digits[i];
    } else {  // 9...9 + 1: one followed by zeros, one decade up
      digits[0] = '1';
      ++exp10;
    }
  }
  snprintf(out, sizeof g_ecvtbuf, "%sE%ld", digits, exp10);
  *decpt = 1;
  return out;
}

namespace {

bool isend(char c) { return c == 0 || c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ','; }

// The special forms the writers produce, with or without a sign, in either case.
bool special(const char* s, double* x) {
  int sgn = 1;
  if (*s == '+' || *s == '-') sgn = *s++ == '-' ? -1 : 1;
  if (strncasecmp(s, "NAN", 3) == 0 && isend(s[3])) {
    *x = __builtin_nan("");
    return true;
  }
  if (strncasecmp(s, "INF", 3) == 0 && isend(s[3])) {
    *x = sgn * __builtin_inf();
    return true;
  }
  return false;
}

// Checks the decimal grammar: sign, digits with at most one point (at least one
// digit), optional exponent with digits; the number ends at the end of the text,
// a blank or a comma. Copies the number into out.
bool decimal(const char* s, std::string& out) {
  const char* p = s;
  if (*p == '+' || *p == '-') ++p;
  int digits = 0;
  bool point = false;
  for (;; ++p) {
    if (*p >= '0' && *p <= '9') {
      ++digits;
    } else if (*p == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!digits) return false;
  if (*p == 'e' || *p == 'E') {
    ++p;
    if (*p == '+' || *p == '-') ++p;
    if (!(*p >= '0' && *p <= '9')) return false;
    while (*p >= '0' && *p <= '9') ++p;
  }
  if (!isend(*p)) return false;
  out.assign(s, p - s);
  return true;
}

}  // namespace

int dBiasReadSR(const char* text, double* x, int dir) {
  const char* s = text;
  while (*s == ' ' || *s == '\t') ++s;
  if (special(s, x)) return 0;
  std::string num;
  if (!decimal(s, num)) {
    *x = __builtin_nan("");
    errno = EINVAL;
    return 1;
  }
  // exactly rounded to 53 bits, then to the double (subnormals included): two
  // roundings in one direction round once
  int saved = errno;
  mpfr_t v;
  mpfr_init2(v, 53);
  mpfr_strtofr(v, num.c_str(), nullptr, 10, rnd(dir));
  *x = mpfr_get_d(v, rnd(dir));
  mpfr_clear(v);
  errno = saved;
  return 0;
}

int dBiasReadSRR(const char* text, double* lo, double* hi) {
  int r = dBiasReadSR(text, lo, -1);
  if (r) {
    *hi = *lo;
    return r;
  }
  return dBiasReadSR(text, hi, 1);
}

namespace {

// |x| with n significant digits rounded in rnd, written as the bound texts
// are: sign, first digit, point, the others, "E" and the exponent.
const char* bound_digits(double x, int n, mpfr_rnd_t rnd) {
  char digits[256];
  mpfr_t v;
  mpfr_init2(v, 53);
  mpfr_set_d(v, x < 0 ? -x : x, MPFR_RNDN);
  mpfr_exp_t e;
  mpfr_get_str(digits, &e, 10, n, v, rnd);
  mpfr_clear(v);
  const int w =
      snprintf(g_ecvtbuf, sizeof g_ecvtbuf, "%c%c.%sE%ld", x < 0 ? '-' : '+', digits[0], digits + 1, (long)e - 1);
  // null when the text does not fit (never at 240 digits or fewer)
  return w > 0 && (size_t)w < sizeof g_ecvtbuf ? g_ecvtbuf : nullptr;
}

}  // namespace

// Seventeen digits are finer than the spacing of doubles, so the inward
// rounding reads back to x; only a thin interval needs the exact value, which
// lies within 255 characters for most magnitudes (else the 17 digits stay).
const char* dBiasBoundText(double x, int dir, double limit) {
  if (x == 0 || x != x || x - x != 0) return nullptr;
  // inward: up for a lower bound, down for an upper one, on the magnitude
  const mpfr_rnd_t rnd = (x > 0) == (dir < 0) ? MPFR_RNDU : MPFR_RNDD;
  for (int n : {17, 40, 80, 160, 240}) {
    const char* t = bound_digits(x, n, rnd);
    if (!t) continue;
    double back, other;
    dBiasReadSR(t, &back, dir);
    dBiasReadSR(t, &other, -dir);
    const bool inside = dir < 0 ? other <= limit : other >= limit;
    if (back == x && inside) return t;
  }
  return bound_digits(x, 17, rnd);
}

namespace {
// The coefficient layer's integer tests and reading of interval constants.
}  // namespace

void biasio_register() { coef_register_intervalops(t_coef_intervalops{dBiasReadSRR}); }
