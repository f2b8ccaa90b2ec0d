// FFTW and FLINT loaded on first use, FFTW's plans kept per shape, FLINT's
// per-thread caches. The door of numbers/libs/: outside numbers/ the room is
// included through this header alone.
#pragma once
#include "numbers/libs/fft_plans.h"
#include "numbers/libs/fftwlib.h"
#include "numbers/libs/flintcache.h"
#include "numbers/libs/flintlib.h"
