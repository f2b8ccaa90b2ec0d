#include "parallel/velta_grain.h"
#include <time.h>
#include <cstdio>
#include <mutex>
#include <thread>
#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <x86intrin.h>
#endif

namespace {

int64_t systemclock() {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (int64_t)t.tv_sec * 1000000000LL + t.tv_nsec;
}

#if defined(__x86_64__) || defined(__i386__)
// The counter is used only where it runs at one rate whatever the processor's
// state (the invariant counter of the processor's extended features).
bool invariantcounter() {
  unsigned a = 0, b = 0, c = 0, d = 0;
  return __get_cpuid(0x80000007, &a, &b, &c, &d) && (d & (1u << 8)) != 0;
}
std::once_flag s_counterorigin;
bool s_counterusable = false;

// The counter read between two reads of the system clock, paired with their
// midpoint; whether the two came close together. A thread preempted between
// the reads would pair the counter with a time long gone, and the rate taken
// from that pair would scale every measure after it (on a busy machine, work
// seen as a fraction of its time never gets helpers).
bool pairedread(int64_t& ns, unsigned long long& tsc) {
  const int64_t a = systemclock();
  tsc = __rdtsc();
  const int64_t b = systemclock();
  ns = a + (b - a) / 2;
  return b - a < 20000;
}
#endif
}  // namespace

t_velta_counterclock g_velta_counterclock;

// Both clocks read at one moment, then the counter's rate measured once 2 ms
// of the system clock have passed since: from then on reads take the counter.
// A pair read apart is not taken: the origin is read again (the system clock
// alone if it never pairs), the rate on a later call.
int64_t VELTA_grainclock_system() {
#if defined(__x86_64__) || defined(__i386__)
  std::call_once(s_counterorigin, [] {
    bool paired = false;
    for (int k = 0; k < 100 && !paired; ++k) paired = pairedread(g_velta_counterclock.ns0, g_velta_counterclock.tsc0);
    s_counterusable = paired && invariantcounter();
  });
  int64_t now = 0;
  unsigned long long tsc = 0;
  const bool paired = pairedread(now, tsc);
  if (s_counterusable && paired && now - g_velta_counterclock.ns0 >= 2000000) {
    const double r = (double)(tsc - g_velta_counterclock.tsc0) / (double)(now - g_velta_counterclock.ns0);
    if (r > 0) g_velta_counterclock.ticksperns.store(r, std::memory_order_release);
  }
  return now;
#else
  return systemclock();
#endif
}

std::atomic<int64_t> g_velta_grain{VELTA_GRAIN_DEFAULT};
thread_local constinit int64_t g_velta_grainplainuntil __attribute__((tls_model("initial-exec"))) = 0;
thread_local constinit unsigned g_velta_grainplainasks __attribute__((tls_model("initial-exec"))) = 0;

void VELTA_setgrain(int64_t ns) { g_velta_grain.store(ns < 0 ? 0 : ns, std::memory_order_relaxed); }

namespace {
std::atomic<bool> s_loadaware{true};
std::atomic<int64_t> s_idleread{INT64_MIN / 2};
std::atomic<int> s_idle{INT32_MAX};
}  // namespace

void VELTA_setloadaware(bool on) { s_loadaware.store(on, std::memory_order_relaxed); }

int VELTA_idleprocessors() {
  if (!s_loadaware.load(std::memory_order_relaxed)) return INT32_MAX;
  const int64_t now = VELTA_grainclock();
  if (now - s_idleread.load(std::memory_order_relaxed) < 50000000) return s_idle.load(std::memory_order_relaxed);
  s_idleread.store(now, std::memory_order_relaxed);
  int idle = INT32_MAX;
  if (FILE* f = fopen("/proc/loadavg", "r")) {
    double l1, l5, l15;
    int running = 0, total = 0;
    if (fscanf(f, "%lf %lf %lf %d/%d", &l1, &l5, &l15, &running, &total) == 5 && running > 0)
      idle = std::max(0, (int)std::thread::hardware_concurrency() - running);
    fclose(f);
  }
  s_idle.store(idle, std::memory_order_relaxed);
  return idle;
}

int VELTA_grain_helpers(int64_t elapsed, double done, double left, int most) {
  if (most <= 0 || left <= 0) return 0;
  const int64_t grain = VELTA_getgrain();
  if (grain == 0) return most;
  if (done <= 0) return 0;
  // the participants the rest keeps busy for a grain each, the caller one of them
  const double rest = (double)std::max<int64_t>(elapsed, 0) * left / done;
  const double participants = rest / (double)grain;
  if (participants < 2) return 0;
  return (int)std::min<double>(most, participants - 1);
}
