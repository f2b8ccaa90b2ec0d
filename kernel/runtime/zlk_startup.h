// Kernel start-up, reset and exit, and the process-wide state they set.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "language/interp/parse_entry.h"

class t_cctx;

// Version of the kernel, "1.4.62".
extern const char* const g_VERSION;
// Processors the kernel may use: the scheduler's thread count.
extern int g_cpu;
// Room added to an identifier's length for the indices of an array element: 143.
extern int g_lenbuftab;
extern double g_dblnan;
extern double g_dblinf;

// Limits {minimum, maximum} of the integer settings, by row:
// 0 _affc, 1 _naf_iprt, 2 _affhomog, 3 _ior, 4 _cleanflag, 5 _naf_icplx, 6 _naf_isec,
// 7 _homog_compact, 8 _cpu, 9 _modenum_prec, 10 _naf_tp, 11 _assignvar.
extern int32_t table_varglobal_int[12][2];
// Limits of the size settings: row 0 _memhomog; row 1 unused.
extern uint64_t table_varglobal_sizet[2][2];

extern "C" {
// Starts the kernel on the calling thread (which becomes the master thread) and
// returns the global context. mode 0 prints the banner, 10000 serves SCSCP clients
// before returning; render chooses the renderer (see zlk_setrender).
t_cctx* zelk_init(int mode, int render);
// zelk_init(0, 0).
t_cctx* inizelk();
// Puts a running kernel back into its freshly started state; refused (error 88)
// inside a loop or a procedure.
void zlk_reset();
// Opens a file; on failure reports error 254 and returns null.
FILE* zlk_open(const char* path, const char* mode);
void zlk_close(FILE* f);
}

// Runs the start files; 1 when at least one was run.
int loadstartfile(t_cctx* cctx);
// Exit handler registered by zelk_init.
void zelk_exit();
// Stores v in *dest when min <= v <= max and returns 1; else 0.
int set_check_varglobale(int32_t* dest, int32_t min, int32_t max, int32_t v);
int set_check_varglobale_sizet(uint64_t* dest, uint64_t min, uint64_t max, uint64_t v);
void zlk_sleep(int32_t seconds);
