// FFTW and its threads library are loaded on the first transform or row
// product that asks for them: a session without one does not map them. The
// kernel's calls keep FFTW's names, each an entry of the kernel's own (hidden,
// so that FFTW's calls among its functions never come back through it) that
// goes through the record below. Without the library (warning 51, once) the
// entries answer as FFTW does when it refuses: no memory, no plan, alignment 0,
// no threads; every caller then takes the kernel's own transform.
#pragma once
#ifdef ZELK_HAVE_FFTW
#include <fftw3.h>

// Every FFTW function the kernel calls, as X(return type, name, parameters,
// arguments).
#define ZLK_FFTW_ENTRIES(X)                                                                                     \
  X(int, fftw_init_threads, (void), ())                                                                         \
  X(void, fftw_plan_with_nthreads, (int n), (n))                                                                \
  X(void, fftw_threads_set_callback,                                                                            \
    (void (*loop)(void* (*work)(char*), char* jobdata, size_t elsize, int njobs, void* data), void* data),      \
    (loop, data))                                                                                               \
  X(double*, fftw_alloc_real, (size_t n), (n))                                                                  \
  X(fftw_complex*, fftw_alloc_complex, (size_t n), (n))                                                         \
  X(void, fftw_free, (void* p), (p))                                                                            \
  X(int, fftw_alignment_of, (double* p), (p))                                                                   \
  X(fftw_plan, fftw_plan_dft, (int rank, const int* n, fftw_complex* in, fftw_complex* out, int sign, unsigned f), \
    (rank, n, in, out, sign, f))                                                                                \
  X(fftw_plan, fftw_plan_dft_r2c, (int rank, const int* n, double* in, fftw_complex* out, unsigned f),       \
    (rank, n, in, out, f))                                                                                      \
  X(fftw_plan, fftw_plan_dft_c2r, (int rank, const int* n, fftw_complex* in, double* out, unsigned f),       \
    (rank, n, in, out, f))                                                                                      \
  X(fftw_plan, fftw_plan_dft_r2c_1d, (int n, double* in, fftw_complex* out, unsigned f), (n, in, out, f))      \
  X(fftw_plan, fftw_plan_dft_c2r_1d, (int n, fftw_complex* in, double* out, unsigned f), (n, in, out, f))      \
  X(void, fftw_destroy_plan, (fftw_plan p), (p))                                                                \
  X(void, fftw_execute_dft, (const fftw_plan p, fftw_complex* in, fftw_complex* out), (p, in, out))            \
  X(void, fftw_execute_dft_r2c, (const fftw_plan p, double* in, fftw_complex* out), (p, in, out))             \
  X(void, fftw_execute_dft_c2r, (const fftw_plan p, fftw_complex* in, double* out), (p, in, out))

struct t_fftwlib {
#define ZLK_FFTW_FIELD(R, NAME, PARAMS, ARGS) decltype(&::NAME) NAME;
  ZLK_FFTW_ENTRIES(ZLK_FFTW_FIELD)
#undef ZLK_FFTW_FIELD
};

// Fills lib with the entry points of the named library (the threads library,
// which brings FFTW itself), loading it; false, after warning 51 with the file
// name and the loader's text, when it cannot be loaded or lacks an entry point.
bool zlk_fftwlib_load(const char* file, t_fftwlib& lib);
// The entry points, from the first call that found them; null before.
const t_fftwlib* zlk_fftwlib_ifloaded();
#endif
