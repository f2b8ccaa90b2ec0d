// Per-thread timers of computations: wall-clock, user and system CPU time since
// the start and since the last partial mark, printed as h/m/s/ms with the CPU share.
#pragma once
#include <cstdint>
#include <cstdio>

struct t_zlk_timeval {
  int32_t sec;
  int32_t usec;
};

// 1 when the wall clock and the CPU times could both be read; with wallfirst the
// wall clock is read before the CPU times.
int time_read(t_zlk_timeval& user, t_zlk_timeval& wall, t_zlk_timeval& sys, int32_t wallfirst);

extern "C" {
// (Re)starts the calling thread's timer.
void time_start();
// Prints the times since the last mark (when the thread started a timer) and
// makes now the last mark.
void time_partial();
// The times since the start in seconds (zeros without a timer); printed as well.
void time_total(double* user, double* wall, double* sys);
}

// One part of a printed time: the label, a blank, then [h'h'mm'm'|mm'm']ss.mmm's  - '.
void time_printpart(FILE* f, const char* label, t_zlk_timeval t);
// The CPU share "(%3d.%02d%% CPU)"; 0 when no wall time passed.
void time_printcpu(FILE* f, t_zlk_timeval user, t_zlk_timeval wall, t_zlk_timeval sys);
// Difference b - a with the microseconds kept in [0, 1000000).
t_zlk_timeval time_diff(t_zlk_timeval a, t_zlk_timeval b);
