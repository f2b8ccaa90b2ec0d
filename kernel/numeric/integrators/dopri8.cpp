// Prince and Dormand's RK8(7)13M. Thirteen stages fit in the eight work
// vectors: k1 stays whole (a rejected step starts again from it), the other
// derivatives are kept until stage 9, then folded component by component
// into the arguments of stages 10 to 13 and into the two final combinations.
#include "numeric/integrators/dopri8.h"
#include <cmath>
#include "runtime/errors/errors.h"

namespace {

// c2 .. c13; the non-zero a(i, j) row by row; b1, b6 .. b13; b^1, b^6 .. b^12.
constexpr double coefrk_1[88] = {
    1.0 / 18.0, 1.0 / 12.0, 1.0 / 8.0,
    5.0 / 16.0, 3.0 / 8.0, 59.0 / 400.0,
    93.0 / 200.0, 5490023248.0 / 9719169821.0, 13.0 / 20.0,
    1201146811.0 / 1299019798.0, 1.0, 1.0,
    1.0 / 18.0, 1.0 / 48.0, 1.0 / 16.0,
    1.0 / 32.0, 3.0 / 32.0, 5.0 / 16.0,
    -75.0 / 64.0, 75.0 / 64.0, 3.0 / 80.0,
    3.0 / 16.0, 3.0 / 20.0, 29443841.0 / 614563906.0,
    77736538.0 / 692538347.0, -28693883.0 / 1125000000.0, 23124283.0 / 1800000000.0,
    16016141.0 / 946692911.0, 61564180.0 / 158732637.0, 22789713.0 / 633445777.0,
    545815736.0 / 2771057229.0, -180193667.0 / 1043307555.0, 39632708.0 / 573591083.0,
    -433636366.0 / 683701615.0, -421739975.0 / 2616292301.0, 100302831.0 / 723423059.0,
    790204164.0 / 839813087.0, 800635310.0 / 3783071287.0, 246121993.0 / 1340847787.0,
    -37695042795.0 / 15268766246.0, -309121744.0 / 1061227803.0, -12992083.0 / 490766935.0,
    6005943493.0 / 2108947869.0, 393006217.0 / 1396673457.0, 123872331.0 / 1001029789.0,
    -1028468189.0 / 846180014.0, 8478235783.0 / 508512852.0, 1311729495.0 / 1432422823.0,
    -10304129995.0 / 1701304382.0, -48777925059.0 / 3047939560.0, 15336726248.0 / 1032824649.0,
    -45442868181.0 / 3398467696.0, 3065993473.0 / 597172653.0, 185892177.0 / 718116043.0,
    -3185094517.0 / 667107341.0, -477755414.0 / 1098053517.0, -703635378.0 / 230739211.0,
    5731566787.0 / 1027545527.0, 5232866602.0 / 850066563.0, -4093664535.0 / 808688257.0,
    3962137247.0 / 1805957418.0, 65686358.0 / 487910083.0, 403863854.0 / 491063109.0,
    -5068492393.0 / 434740067.0, -411421997.0 / 543043805.0, 652783627.0 / 914296604.0,
    11173962825.0 / 925320556.0, -13158990841.0 / 6184727034.0, 3936647629.0 / 1978049680.0,
    -160528059.0 / 685178525.0, 248638103.0 / 1413531060.0, 14005451.0 / 335480064.0,
    -59238493.0 / 1068277825.0, 181606767.0 / 758867731.0, 561292985.0 / 797845732.0,
    -1041891430.0 / 1371343529.0, 760417239.0 / 1151165299.0, 118820643.0 / 751138087.0,
    -528747749.0 / 2220607170.0, 1.0 / 4.0, 13451932.0 / 455176623.0,
    -808719846.0 / 976000145.0, 1757004468.0 / 5645159321.0, 656045339.0 / 265891186.0,
    -3867574721.0 / 1518517206.0, 465885868.0 / 322736535.0, 53011238.0 / 667516719.0,
    2.0 / 45.0,};

struct t_rk {
  double c[14];
  double a[14][14];
  double b[14];
  double bhat[14];
};

constexpr t_rk make_rk() {
  t_rk r{};
  int k = 0;
  for (int i = 2; i <= 13; ++i) r.c[i] = coefrk_1[k++];
  for (int i = 2; i <= 13; ++i) {
    // rows 2 to 6 have their own patterns; then a(i,1) and a(i,4) .. a(i,i-1)
    const int pattern[7][4] = {{}, {}, {1}, {1, 2}, {1, 3}, {1, 3, 4}, {1, 4, 5}};
    if (i <= 6) {
      for (int j : pattern[i])
        if (j) r.a[i][j] = coefrk_1[k++];
    } else {
      r.a[i][1] = coefrk_1[k++];
      for (int j = 4; j <= (i == 13 ? 11 : i - 1); ++j) r.a[i][j] = coefrk_1[k++];
    }
  }
  r.b[1] = coefrk_1[k++];
  for (int j = 6; j <= 13; ++j) r.b[j] = coefrk_1[k++];
  r.bhat[1] = coefrk_1[k++];
  for (int j = 6; j <= 12; ++j) r.bhat[j] = coefrk_1[k++];
  return r;
}
constexpr t_rk s_rk = make_rk();
static_assert(s_rk.b[13] == 0.25 && s_rk.bhat[12] == 2.0 / 45.0 && s_rk.a[13][11] != 0 && s_rk.a[13][12] == 0);

constexpr double s_u = 0x1p-52;
// Work vector of k_j for the stages before the fold.
constexpr int s_slot[10] = {0, 1, 2, 3, 4, 5, 2, 3, 6, 7};
// After the fold: the argument sums of stages 10 .. 13 in work[2 .. 5], the
// order-8 sum and the difference of the two orders in work[6] and work[7]
// (both without k1).
constexpr int s_sum8 = 6, s_diff = 7;

}  // namespace

int dopri8(t_integnum_rhs f, int* np, void* data, dopri8_mem* mem, double* px, double* pxend, double* peps,
           double* phmax, double* ph) {
  const int n = *np;
  double* const y = mem->y;
  double* const* const w = mem->work;
  double x = *px;
  const double xend = *pxend;
  const double posneg = xend >= x ? 1.0 : -1.0;
  const double H = std::fabs(*phmax);
  double h = posneg * std::fmin(H, std::fmax(std::fabs(*ph), 1e-10));
  *ph = h;
  const double e = *peps < 13 * s_u ? 13 * s_u : *peps;
  const double ratio = std::fabs(xend - x) / (std::fabs(h) / 2000.0);
  const double nmax = !(ratio >= 2000.0) ? 2000.0 : ratio > 2e7 ? 2e7 : std::trunc(ratio);
  double nstep = 0;
  bool reject = false, last = false;
  // The time reached is x + xlo: the rounding of every x + h is kept in xlo,
  // so that the steps add up to the span exactly. A step that would leave no
  // more than the end tolerance before xend is stretched to end there: the
  // rest would be dropped, and over many intervals the dropped rests add up to
  // a drift of the solution against its times.
  double xlo = 0;

  for (;;) {
    if (nstep > nmax || x + 0.03 * h == x) break;
    const double s = std::fmax(1.0, std::fmin(std::fabs(x), std::fabs(xend)));
    const double rest = (xend - x) - xlo;
    if (std::fabs(rest) <= s * s_u) return 0;
    if ((h - rest) * posneg >= -s * s_u) {
      h = rest;
      last = true;
    }
    if (!f(np, &x, y, w[1], data)) return 3;
    for (;;) {
      nstep += 1;
      // stages 2 .. 9 from the kept derivatives
      for (int i = 2; i <= 9; ++i) {
        for (int c = 0; c < n; ++c) {
          double sum = 0;
          for (int j = 1; j < i; ++j)
            if (s_rk.a[i][j] != 0) sum += s_rk.a[i][j] * w[s_slot[j]][c];
          w[0][c] = y[c] + h * sum;
        }
        const double t = x + (xlo + s_rk.c[i] * h);
        if (!f(np, &t, w[0], w[s_slot[i]], data)) return 3;
      }
      // the fold: k4 .. k9 become the sums the later stages and the result need
      for (int c = 0; c < n; ++c) {
        double k[10];
        for (int j = 4; j <= 9; ++j) k[j] = w[s_slot[j]][c];
        double p[14] = {}, s8 = 0, d = 0;
        for (int j = 4; j <= 9; ++j) {
          for (int i = 10; i <= 13; ++i) p[i] += s_rk.a[i][j] * k[j];
          s8 += s_rk.b[j] * k[j];
          d += (s_rk.b[j] - s_rk.bhat[j]) * k[j];
        }
        for (int i = 10; i <= 13; ++i) w[i - 8][c] = p[i];
        w[s_sum8][c] = s8;
        w[s_diff][c] = d;
      }
      // stages 10 .. 13: each derivative replaces its own argument sum
      for (int i = 10; i <= 13; ++i) {
        double* const ki = w[i - 8];
        for (int c = 0; c < n; ++c) w[0][c] = y[c] + h * (ki[c] + s_rk.a[i][1] * w[1][c]);
        const double t = x + (xlo + s_rk.c[i] * h);
        if (!f(np, &t, w[0], ki, data)) return 3;
        for (int c = 0; c < n; ++c) {
          for (int j = i + 1; j <= 13; ++j) w[j - 8][c] += s_rk.a[j][i] * ki[c];
          w[s_sum8][c] += s_rk.b[i] * ki[c];
          w[s_diff][c] += (s_rk.b[i] - s_rk.bhat[i]) * ki[c];
        }
      }
      const double xph = x + h;
      double err = 0;
      for (int c = 0; c < n; ++c) {
        const double y8 = y[c] + h * (w[s_sum8][c] + s_rk.b[1] * w[1][c]);
        const double diff = h * (w[s_diff][c] + (s_rk.b[1] - s_rk.bhat[1]) * w[1][c]);
        const double sc = std::fmax(std::fmax(1e-6, std::fabs(y8)), std::fmax(std::fabs(y[c]), 2 * s_u / e));
        err += (diff / sc) * (diff / sc);
        w[0][c] = y8;
      }
      err = n > 0 ? std::sqrt(err / n) : 0.0;
      const double fac = std::fmax(1.0 / 6.0, std::fmin(3.0, std::pow(err / e, 0.125) / 0.9));
      double hnew = h / fac;
      if (err > e) {
        reject = true;
        last = false;
        h = hnew;
        if (nstep <= nmax && x + 0.03 * h != x) continue;
        *ph = h;
        goto failed;
      }
      for (int c = 0; c < n; ++c) y[c] = w[0][c];
      if (last) {
        x = xend;
        xlo = 0;
      } else {
        // two-sum of x and h, its rounding error carried with the earlier ones
        const double v = xph - x;
        const double low = ((x - (xph - v)) + (h - v)) + xlo;
        x = xph + low;
        xlo = low - (x - xph);
      }
      *px = x;
      if (std::fabs(hnew) > H) hnew = posneg * H;
      if (reject) hnew = posneg * std::fmin(std::fabs(hnew), std::fabs(h));
      reject = false;
      h = hnew;
      *ph = h;
      if (last) return 0;
      break;
    }
  }
failed:
  *px = x;
  if (x + 0.03 * h == x) {
    zlk_runerror(344, x, h);
    return 2;
  }
  zlk_runerror(343, x);
  return 1;
}
