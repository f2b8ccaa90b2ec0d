/*
 * Converts arrays between doubles, machine rationals and intervals, and finds the interval of
 * largest magnitude. Exact doubles become intervals whose two bounds are equal, while the way back
 * keeps just the midpoint and loses the width. The rational and maximum functions share one
 * template each, so both interval types follow the same path.
 */
#include "numbers/rows/vecinterval.h"
#include <type_traits>
#include "numbers/intlib/bias.h"
#include "numbers/intervals/intdblcoef.h"
#include "numbers/intervals/intquadcoef.h"

void vquad2vintdbl(t_dbiasinterval* r, const double* x, int n) {
  for (int i = 0; i < n; ++i) r[i] = t_dbiasinterval{x[i], x[i]};
}
void vdbl2vintquad(t_ldbiasinterval* r, const double* x, int n) {
  for (int i = 0; i < n; ++i) r[i] = t_ldbiasinterval{x[i], x[i]};
}
void vintdbl2vquad(double* r, const t_dbiasinterval* x, int n) {
  for (int i = 0; i < n; ++i) r[i] = dBiasMid(&x[i]);
}
void vintquad2vdbl(double* r, const t_ldbiasinterval* x, int n) {
  for (int i = 0; i < n; ++i) r[i] = ldBiasMid(&x[i]);
}
void vintdbl2vintquad(t_ldbiasinterval* r, const t_dbiasinterval* x, int n) {
  for (int i = 0; i < n; ++i) r[i] = t_ldbiasinterval{x[i].inf, x[i].sup};
}

namespace {
template <class I, class Q>
void rat2interval(I* r, const Q* x, int n) {
  for (int i = 0; i < n; ++i) {
    if constexpr (std::is_same_v<Q, ratovf>) {
      // A ratovf that holds a double has no fraction to enclose: it becomes a point interval and
      // skips convert, which handles the true rationals.
      if (ratovf_isdbl(x[i])) {
        const double d = ratovf_getdbl(x[i]);
        r[i] = I{d, d};
        continue;
      }
      convert(r[i], ratovf_asrat(x[i]));
    } else {
      convert(r[i], x[i]);
    }
  }
}
template <class I>
int imax(const I* x, int n, double (*magnitude)(const I*)) {
  int best = 0;
  // The strict comparison keeps the earliest of equal magnitudes: 2, 5, 5 gives position 1. With n
  // of 1 or less, no element is read.
  for (int i = 1; i < n; ++i)
    if (magnitude(&x[i]) > magnitude(&x[best])) best = i;
  return best;
}
}  // namespace

void vrat2vintdbl(t_dbiasinterval* r, const rationnel* x, int n) { rat2interval(r, x, n); }
void vrat2vintdbl(t_dbiasinterval* r, const ratovf* x, int n) { rat2interval(r, x, n); }
void vrat2vintquad(t_ldbiasinterval* r, const rationnel* x, int n) { rat2interval(r, x, n); }
void vrat2vintquad(t_ldbiasinterval* r, const ratovf* x, int n) { rat2interval(r, x, n); }

int vintdbl_imax(const t_dbiasinterval* x, int n) { return imax(x, n, dBiasAbs); }
int vintquad_imax(const t_ldbiasinterval* x, int n) { return imax(x, n, ldBiasAbs); }
