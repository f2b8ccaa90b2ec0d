// One orbit: Kepler's equation in the non-singular elements and the two
// conversions built on it.
#include "numeric/elliptic/elliptid.h"
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Converts one orbit between elliptic elements and Cartesian position and velocity, in doubles.
// ELLIPXN needs the eccentric longitude F, which kepler finds by a starter, a high-order
// correction and Newton steps; XYZKHQPN goes back in closed form, without iterating. Failure
// travels as NaN through the arithmetic, and the keplkh2 forms also report it by their result.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The eccentric longitude, or NaN when Newton's method does not settle.
double kepler(double lambda, double k, double h) {
  // starter
  const double s = std::sin(lambda), c = std::cos(lambda);
  const double f = k * s - h * c, g = k * c + h * s;
  const double d = f / (1 - g - f / (1 - g) * (f / 2));
  const double F0 = lambda + f / ((d * (g / 6) + f / 2) * d + (1 - g));
  // one high-order correction
  const double S = std::sin(F0), C = std::cos(F0);
  const double o = k * S - h * C, m = k * C + h * S;
  // With v the step still to make from F0, Kepler's equation expands to r = t v + u v^2 + w v^3 -
  // (o/24) v^4 - (m/120) v^5.
  const double r = lambda - F0 + o, t = 1 - m, u = o / 2, w = m / 6;
  double v = r / (t - r / t * u);
  // Each of these three lines puts the previous v into the denominator and takes in one more term
  // of the expansion.
  v = r / ((v * w + u) * v + t);
  v = r / (((v * (-o / 24) + w) * v + u) * v + t);
  double F = F0 + r / ((((v * (-m / 120) - o / 24) * v + w) * v + u) * v + t);
  // Newton: the 24th evaluation is never reached by a settled iteration
  double tol = 4.440892098500626e-16;
  double corr = 0;
  for (int it = 1; it < 24; ++it) {
    F += corr;
    corr = -(F - (k * std::sin(F) - h * std::cos(F)) - lambda) / (1 - (k * std::cos(F) + h * std::sin(F)));
    // The last three passes accept a correction four times larger, for an F that keeps flickering
    // by rounding.
    if (it == 21) tol *= 4;
    // The test is relative for F beyond 1 and absolute below. A NaN correction fails it, so NaN
    // input runs out the loop and returns NaN.
    if (std::fabs(corr) / std::max(1.0, std::fabs(F)) <= tol) return F;
  }
  return kNaN;
}

}  // namespace

bool keplkh2(double& lambda, double k, double h, double& F) {
  F = kepler(lambda, k, h);
  if (!std::isnan(F)) return true;
  lambda = kNaN;
  return false;
}

// lambda comes by value here: the caller's own is not set to NaN on failure.
bool keplkh2_quad(double lambda, double k, double h, double& F) {
  F = kepler(lambda, k, h);
  return !std::isnan(F);
}

void ELLIPXN(const double ell[6], double mu, double pos[3], double vel[3]) {
  const double a = ell[0], k = ell[2], h = ell[3], q = ell[4], p = ell[5];
  double lambda = ell[1];
  const double na = std::sqrt(mu / a);
  const double phi = std::sqrt(1 - k * k - h * h);
  const double chi = std::sqrt(1 - q * q - p * p);
  // P and Q are unit vectors spanning the orbit plane; q = p = 0 gives the x and y axes.
  const double P[3] = {1 - 2 * p * p, 2 * p * q, -2 * p * chi};
  const double Q[3] = {2 * p * q, 1 - 2 * q * q, 2 * q * chi};
  double F;
  keplkh2(lambda, k, h, F);  // a failure leaves F NaN, and so every output
  const double S = std::sin(F), C = std::cos(F);
  // Equals (1 - phi) / (k^2 + h^2), but stays finite for a circular orbit.
  const double psi = 1 / (1 + phi);
  const double B = psi * (h * C - k * S);
  const double X = a * (C - h * B - k), Y = a * (S + k * B - h);
  const double D = k * C + h * S;
  const double nu = na / (1 - D);
  const double VX = nu * (psi * D * h - S), VY = nu * (C - psi * D * k);
  for (int i = 0; i < 3; ++i) {
    pos[i] = X * P[i] + Y * Q[i];
    vel[i] = VX * P[i] + VY * Q[i];
  }
}

void XYZKHQPN(const double pos[3], const double vel[3], double mu, double ell[6]) {
  const double x = pos[0], y = pos[1], z = pos[2];
  const double sm = std::sqrt(mu);
  // Dividing by sqrt(mu) lets the formulas below work as if mu were 1.
  const double ux = vel[0] / sm, uy = vel[1] / sm, uz = vel[2] / sm;
  const double R = std::sqrt(x * x + y * y + z * z);
  const double cx = y * uz - z * uy, cy = z * ux - x * uz, cz = x * uy - y * ux;
  const double Cn = std::sqrt(cx * cx + cy * cy + cz * cz);
  const double rho = x * ux + y * uy + z * uz;
  const double V2 = ux * ux + uy * uy + uz * uz;
  const double a = R / (2 - R * V2);
  // Equals 1 / sqrt(a). The orbit must be bound, R * V2 < 2, or the root is not a positive number.
  const double np = std::sqrt(2 / R - V2);
  // Zero when cz = -Cn, an inclination of 180 degrees, where q and p are undefined.
  const double Dn = std::sqrt(2 * Cn * (Cn + cz));
  const double q = -cy / Dn, p = cx / Dn;
  const double J = V2 - 1 / R;
  const double K = z * J - uz * rho;
  const double xi = cx / (Cn + cz), eta = cy / (Cn + cz);
  const double L = rho / (R * Cn);
  const double M = Cn - R / Cn;
  const double N = z * L + uz * M;
  // k and h are each the mean of two equal expressions: one from the eccentricity vector (J, rho,
  // K), one from that vector turned a quarter turn in the orbit plane (L, M, N).
  const double k = (x * J - ux * rho - K * xi + y * L + uy * M - N * eta) / 2;
  const double h = (N * xi - x * L - ux * M + y * J - uy * rho - K * eta) / 2;
  const double Pp = (R * V2 - 1) / (Cn * np + 1);
  // atan2 gives F and rho * np is k sin F - h cos F. F lies within -pi to pi, so a circular orbit
  // with lambda 7 comes back as about 0.717.
  const double lambda = std::atan2(h * Pp - R * np * (ux - uz * xi), R * np * (uy - uz * eta) + k * Pp) - rho * np;
  ell[0] = a;
  ell[1] = lambda;
  ell[2] = k;
  ell[3] = h;
  ell[4] = q;
  ell[5] = p;
}

void ELLIPXN_quad(const double ell[6], double mu, double pos[3], double vel[3]) { ELLIPXN(ell, mu, pos, vel); }

void XYZKHQPN_quad(const double pos[3], const double vel[3], double mu, double ell[6]) { XYZKHQPN(pos, vel, mu, ell); }
