// FFTW's plans, made once per shape for the whole process and kept for its
// life: a plan another thread may be executing is never freed, and a later
// product or transform of the same shape runs the plan on arrays of its own
// (FFTW's new-array execute functions). FFTW's planner is one for the whole
// process and not reentrant: every plan of the kernel is made under one lock.
#pragma once
#include <cstdint>
#include <mutex>

// FFTW's plan type, named without FFTW's header (fftw_plan is a pointer to it).
struct fftw_plan_s;

enum class t_fftkind : uint8_t {
  r2c,          // real to half-complex, forward
  c2r,          // half-complex to real, backward (destroys its input)
  c2c_forward,  // complex, sign -1
  c2c_backward  // complex, sign +1
};

// The shape of a transform. dims are the sizes, the last varying fastest
// (a one-dimensional transform has rank 1); inplace for a plan that reads and
// writes one array. Plans are made with FFTW_ESTIMATE, which touches no array,
// for arrays of FFTW's alignment (fftw_alloc_real, fftw_alloc_complex): the
// arrays a plan runs on must have it, and be in place or not as planned.
inline constexpr int kFftPlanMaxRank = 8;
struct t_fftshape {
  t_fftkind kind = t_fftkind::r2c;
  int rank = 1;
  int dims[kFftPlanMaxRank] = {};
  bool inplace = false;
  int threads = 1;  // FFTW's threads the plan runs on
  // A complex plan in place planned without FFTW's buffered plans, as every
  // one-dimensional complex plan in place on several threads is
  bool unbuffered = false;
  bool operator==(const t_fftshape& o) const;
};

// The plan of a shape, made on its first request; null when FFTW refuses it,
// the shape is out of range (rank, a size below 1), the process holds the
// most plans it keeps (a caller then transforms by other means), or the build
// has no FFTW. Any thread may ask at any time.
fftw_plan_s* zlk_fft_plan(const t_fftshape& shape);
// The one-dimensional shape of n values.
fftw_plan_s* zlk_fft_plan(t_fftkind kind, int64_t n, int threads = 1, bool inplace = false);

// How many plans the process keeps at most.
inline constexpr int kFftMaxPlans = 512;
// How many plans the process made so far: none yet, the next one also loads
// FFTW and sets up its planner.
int zlk_fft_plans_made();

// FFTW's threads: a plan of more than one thread starts them on its first
// request, and runs its parallel loops through the loop set here (FFTW's
// fftw_threads_set_callback; in turn on the calling thread when none is set).
// Set it before the first plan of several threads.
using t_fftloop = void (*)(void* (*work)(char*), char* jobdata, size_t elsize, int njobs, void* data);
void zlk_fft_setthreadloop(t_fftloop loop);

// The planner's lock, for a caller that plans outside the cache, and the word
// of a caller that started FFTW's threads itself (under the lock): the plans
// then say their thread count whatever the last plan asked.
std::mutex& zlk_fftw_planlock();
void zlk_fftw_threads_started();
