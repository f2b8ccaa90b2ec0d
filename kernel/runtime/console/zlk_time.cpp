// Per-thread timers of computations.
#include "runtime/console/zlk_time.h"
#include <sys/resource.h>
#include <sys/time.h>
#include <cmath>
#include <memory>
#include "runtime/objects/cctx.h"
#include "runtime/errors/zlk_error.h"
#include "runtime/system/zlk_state.h"

namespace {

// start is set by time_start alone, while mark also moves at each time_partial. Both flags stay 0
// until a start has read its clocks, which keeps time_partial and time_total from printing before
// any start time exists.
struct t_timer {
  t_zlk_timeval start[3];  // user, wall, system
  t_zlk_timeval mark[3];
  int32_t total = 0;
  int32_t partial = 0;
};

// Freed with the thread.
thread_local std::unique_ptr<t_timer> s_timer;

t_zlk_timeval fromtv(const timeval& t) { return {(int32_t)t.tv_sec, (int32_t)t.tv_usec}; }

double seconds(t_zlk_timeval t) { return t.sec + t.usec * 1e-6; }

void printtimes(const t_zlk_timeval from[3], const t_zlk_timeval to[3]) {
  const t_zlk_timeval user = time_diff(from[0], to[0]);
  const t_zlk_timeval wall = time_diff(from[1], to[1]);
  const t_zlk_timeval sys = time_diff(from[2], to[2]);
  time_printpart(g_stdout, zlk_getmsginfo(127), user);
  time_printpart(g_stdout, zlk_getmsginfo(128), wall);
  time_printpart(g_stdout, zlk_getmsginfo(129), sys);
  time_printcpu(g_stdout, user, wall, sys);
  if (t_cctx* cctx = t_cctx::getLocalCctx()) zlk_cctx_line_break(cctx, g_stdout);
  else fputc('\n', g_stdout);
}

}  // namespace

// time_start reads the wall clock first, time_partial and time_total read it last, so the wall
// interval encloses the CPU interval. The outputs are written only once both readings succeeded.
int time_read(t_zlk_timeval& user, t_zlk_timeval& wall, t_zlk_timeval& sys, int32_t wallfirst) {
  timeval now;
  rusage ru;
  if (wallfirst && gettimeofday(&now, nullptr) != 0) return 0;
  if (getrusage(RUSAGE_SELF, &ru) != 0) return 0;
  if (!wallfirst && gettimeofday(&now, nullptr) != 0) return 0;
  user = fromtv(ru.ru_utime);
  sys = fromtv(ru.ru_stime);
  wall = fromtv(now);
  return 1;
}

t_zlk_timeval time_diff(t_zlk_timeval a, t_zlk_timeval b) {
  t_zlk_timeval d{b.sec - a.sec, b.usec - a.usec};
  // Borrows a second: from 1 s 900000 to 3 s 200000 the raw result is 2 s and -700000, which
  // becomes 1 s and 300000.
  if (d.usec < 0) {
    d.sec -= 1;
    d.usec += 1000000;
  }
  return d;
}

void time_printpart(FILE* f, const char* label, t_zlk_timeval t) {
  const double s = t.sec;
  const double m = s / 60;
  // 3725 s and 250000 microseconds give h = 1 and mm = 2, and print as 1h02m05.250s.
  const int h = (int)(m / 60);
  fprintf(f, "%s ", label);
  const int mm = (int)std::fmod(std::floor(m), 60.0);
  if (h > 0) fprintf(f, "%dh%02dm", h, mm);
  else if (mm > 0) fprintf(f, "%02dm", mm);
  fprintf(f, "%02d.%03ds  - ", (int)std::fmod(s, 60.0), t.usec / 1000);
}

void time_printcpu(FILE* f, t_zlk_timeval user, t_zlk_timeval wall, t_zlk_timeval sys) {
  const double w = seconds(wall);
  // The CPU times cover all threads of the process, so the share can pass 100: 3 s of CPU in 2 s
  // of wall time print as 150.00%.
  const double pct = w == 0 ? 0 : (seconds(user) + seconds(sys)) / w * 100;
  fprintf(f, "(%3d.%02d%% CPU)", (int)pct, (int)(100 * (pct - std::floor(pct))));
}

extern "C" void time_start() {
  if (!s_timer) s_timer = std::make_unique<t_timer>();
  t_zlk_timeval t[3];
  // A failed reading leaves the former start, marks and flags as they were.
  if (!time_read(t[0], t[1], t[2], 1)) return;
  for (int k = 0; k < 3; ++k) s_timer->start[k] = s_timer->mark[k] = t[k];
  s_timer->total = s_timer->partial = 1;
}

extern "C" void time_partial() {
  t_zlk_timeval t[3];
  if (!s_timer || !time_read(t[0], t[1], t[2], 0)) return;
  if (s_timer->partial) printtimes(s_timer->mark, t);
  // The new mark is the reading taken before printing, so the time spent printing falls into the
  // next interval.
  for (int k = 0; k < 3; ++k) s_timer->mark[k] = t[k];
}

extern "C" void time_total(double* user, double* wall, double* sys) {
  t_zlk_timeval t[3];
  *user = *wall = *sys = 0;
  if (!s_timer || !time_read(t[0], t[1], t[2], 0)) return;
  *user = seconds(time_diff(s_timer->start[0], t[0]));
  *wall = seconds(time_diff(s_timer->start[1], t[1]));
  *sys = seconds(time_diff(s_timer->start[2], t[2]));
  if (s_timer->total) printtimes(s_timer->start, t);
}
