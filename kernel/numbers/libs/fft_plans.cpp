#include "numbers/libs/fft_plans.h"
#include <atomic>
#include <climits>
#ifdef ZELK_HAVE_FFTW
#include <fftw3.h>
#endif

namespace {
bool g_fftw_threads = false;  // under the planner lock
t_fftloop g_loop = nullptr;   // under the planner lock

// Without a loop of the kernel's, a plan's jobs run in turn on the calling
// thread: FFTW starts no threads of its own.
void serial_loop(void* (*work)(char*), char* jobdata, size_t elsize, int njobs, void*) {
  for (int i = 0; i < njobs; ++i) work(jobdata + (size_t)i * elsize);
}
}  // namespace

std::mutex& zlk_fftw_planlock() {
  static std::mutex m;
  return m;
}
void zlk_fftw_threads_started() { g_fftw_threads = true; }

void zlk_fft_setthreadloop(t_fftloop loop) {
  std::lock_guard<std::mutex> hold(zlk_fftw_planlock());
  g_loop = loop;
}

bool t_fftshape::operator==(const t_fftshape& o) const {
  if (kind != o.kind || rank != o.rank || inplace != o.inplace || threads != o.threads || unbuffered != o.unbuffered)
    return false;
  for (int k = 0; k < rank; ++k)
    if (dims[k] != o.dims[k]) return false;
  return true;
}

fftw_plan_s* zlk_fft_plan(t_fftkind kind, int64_t n, int threads, bool inplace) {
  if (n < 1 || n > INT_MAX) return nullptr;
  t_fftshape s;
  s.kind = kind;
  s.dims[0] = (int)n;
  s.inplace = inplace;
  s.threads = threads;
  return zlk_fft_plan(s);
}

#ifndef ZELK_HAVE_FFTW

fftw_plan_s* zlk_fft_plan(const t_fftshape&) { return nullptr; }
int zlk_fft_plans_made() { return 0; }

#else

// Its own namespace, not a file-local one: builds that compile a folder's
// sources as one unit meet no clash of names.
namespace fft_plans_detail {

// Written once under the planner lock, then published by the count: a
// request for a known shape reads them without the lock. Made by the
// compiler: filled at start, the table would cost the start-up its pages.
struct t_entry {
  t_fftshape shape;
  fftw_plan plan = nullptr;
};
constinit t_entry g_entries[kFftMaxPlans];
std::atomic<int> g_count{0};

fftw_plan find(const t_fftshape& s, int from, int to) {
  for (int i = from; i < to; ++i)
    if (g_entries[i].shape == s) return g_entries[i].plan;
  return nullptr;
}

// The shape as planned, one key per plan: unbuffered only for a complex plan
// in place, and always for one of one dimension on several threads (below).
t_fftshape plain(t_fftshape s) {
  const bool complex = s.kind == t_fftkind::c2c_forward || s.kind == t_fftkind::c2c_backward;
  s.unbuffered = complex && s.inplace && (s.unbuffered || (s.rank == 1 && s.threads > 1));
  return s;
}

// The plan of s on arrays of FFTW's alignment made for it alone (FFTW_ESTIMATE
// reads none of them); null when they cannot be had.
fftw_plan make(const t_fftshape& s) {
  size_t outer = 1;  // the sizes but the last
  for (int k = 0; k + 1 < s.rank; ++k)
    if (__builtin_mul_overflow(outer, (size_t)s.dims[k], &outer) || outer > (size_t(1) << 40)) return nullptr;
  const size_t last = (size_t)s.dims[s.rank - 1], total = outer * last, half = outer * (last / 2 + 1);
  const bool real = s.kind == t_fftkind::r2c || s.kind == t_fftkind::c2r;
  // in place, the real array is the complex one, padded
  double* re = real && !s.inplace ? fftw_alloc_real(total) : nullptr;
  fftw_complex* c = fftw_alloc_complex(real ? half : total);
  fftw_complex* c2 = !real && !s.inplace ? fftw_alloc_complex(total) : nullptr;
  fftw_plan p = nullptr;
  // FFTW's estimate of a one-dimensional complex plan in place on several
  // threads also weighs buffered plans, which double the planning of a first
  // transform and are not the ones it picks (checked from 2^16 to 2^22
  // values, both directions, after several kinds of earlier plans): without
  // them it makes the same plan in the time of a plan of one thread. In
  // several dimensions it would pick others.
  const unsigned flags = FFTW_ESTIMATE | (s.unbuffered ? FFTW_NO_BUFFERING : 0u);
  if (c && (re || !real || s.inplace) && (c2 || real || s.inplace)) {
    double* r = s.inplace ? reinterpret_cast<double*>(c) : re;
    fftw_complex* o = s.inplace ? c : c2;
    switch (s.kind) {
      case t_fftkind::r2c: p = fftw_plan_dft_r2c(s.rank, s.dims, r, c, flags); break;
      case t_fftkind::c2r: p = fftw_plan_dft_c2r(s.rank, s.dims, c, r, flags); break;
      case t_fftkind::c2c_forward: p = fftw_plan_dft(s.rank, s.dims, c, o, FFTW_FORWARD, flags); break;
      case t_fftkind::c2c_backward: p = fftw_plan_dft(s.rank, s.dims, c, o, FFTW_BACKWARD, flags); break;
    }
  }
  if (re) fftw_free(re);
  if (c) fftw_free(c);
  if (c2) fftw_free(c2);
  return p;
}

}  // namespace fft_plans_detail

int zlk_fft_plans_made() { return fft_plans_detail::g_count.load(std::memory_order_acquire); }

fftw_plan_s* zlk_fft_plan(const t_fftshape& shape) {
  using namespace fft_plans_detail;
  const t_fftshape s = plain(shape);
  if (s.rank < 1 || s.rank > kFftPlanMaxRank || s.threads < 1) return nullptr;
  for (int k = 0; k < s.rank; ++k)
    if (s.dims[k] < 1) return nullptr;
  const int seen = g_count.load(std::memory_order_acquire);
  if (fftw_plan p = find(s, 0, seen)) return p;
  std::lock_guard<std::mutex> hold(zlk_fftw_planlock());
  const int now = g_count.load(std::memory_order_relaxed);
  if (fftw_plan p = find(s, seen, now)) return p;
  if (now >= kFftMaxPlans) return nullptr;
  if (s.threads > 1 && !g_fftw_threads) {
    if (!fftw_init_threads()) return nullptr;
    fftw_threads_set_callback(g_loop ? g_loop : serial_loop, nullptr);
    g_fftw_threads = true;
  }
  if (g_fftw_threads) fftw_plan_with_nthreads(s.threads);
  fftw_plan p = make(s);
  if (!p) return nullptr;
  g_entries[now] = {s, p};
  g_count.store(now + 1, std::memory_order_release);
  return p;
}

#endif
