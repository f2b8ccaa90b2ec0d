// The kernel's own complex transform, for the exact products of rows of
// integers on a length FFTW has not planned yet: FFTW's first product of a
// process loads the library and sets up its planner, and each new length
// makes its plans, several times the work of the product itself at 10^4
// cells. Lengths that come back take FFTW's plans. The exact sums do not
// depend on the transform that gives them, so neither road changes a result;
// the error bound the products certify holds for both (turns within two ulps,
// radix-4 stages, one of radix 2, 3 or 5 last).
#pragma once
#include <cstdint>

// The least real length 2^a, 3 2^a or 5 2^a (a >= 3) at least m, whose
// complex half the transform takes.
int64_t zlk_fftown_length(int64_t m);

// The turns e^(-i pi k/N) for 0 <= k <= N/2, as pairs (cos, -sin) in tw[2k],
// tw[2k + 1] (N/2 + 1 pairs): those of the complex transform of N values and
// of the real one of 2N values. N is half a length of zlk_fftown_length.
void zlk_fftown_turns(double* tw, int64_t N);

// The complex transform of N values from in to out (separate arrays of N
// pairs re, im; in is overwritten): forward out[j] = sum in[t] e^(-2 pi i
// jt/N), or backward with e^(+2 pi i jt/N), unscaled; tw as zlk_fftown_turns
// made it. Only where zlk_fftown_available().
void zlk_fftown(double* in, double* out, int64_t N, const double* tw, bool backward);
// Whether the processor runs the transform (its vector units: AVX2).
bool zlk_fftown_available();
