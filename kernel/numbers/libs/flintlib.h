// FLINT, with NTL and gf2x under it, is loaded on first use: a session that
// never factors, nor takes a large determinant or product of integers, does
// not map it nor pay its relocations at start. The kernel's calls keep FLINT's
// names: each is an entry of the kernel's own (hidden, so that FLINT's calls
// among its own functions never come back through it) that goes through the
// record below. A route that calls FLINT asks zlk_flint_ready() first.
#pragma once
#ifdef ZELK_HAVE_FLINT
#include <flint/flint.h>
#include <flint/fmpz.h>
#include <flint/fmpz_mat.h>
#include <flint/fmpz_mpoly.h>
#include <flint/fmpz_poly.h>
#include <flint/fmpz_poly_factor.h>
#include <flint/nmod_poly.h>
#include <flint/nmod_poly_factor.h>

// Every FLINT function the kernel calls, as X(return type, name, parameters,
// arguments).
#define ZLK_FLINT_ENTRIES(X)                                                                                   \
  X(void, __flint_set_memory_functions,                                                                        \
    (void* (*a)(size_t), void* (*c)(size_t, size_t), void* (*r)(void*, size_t), void (*f)(void*)), (a, c, r, f)) \
  X(void, flint_cleanup, (void), ())                                                                           \
  X(int, flint_get_num_threads, (void), ())                                                                    \
  X(void, flint_set_num_threads, (int n), (n))                                                                 \
  X(void, flint_reset_num_workers, (int n), (n))                                                               \
  X(void, _fmpz_clear_mpz, (fmpz f), (f))                                                                      \
  X(__mpz_struct*, _fmpz_promote, (fmpz_t f), (f))                                                             \
  X(void, fmpz_clear_readonly, (fmpz_t f), (f))                                                                \
  X(int, fmpz_fits_si, (const fmpz_t f), (f))                                                                  \
  X(void, fmpz_get_mpz, (mpz_t x, const fmpz_t f), (x, f))                                                     \
  X(slong, fmpz_get_si, (const fmpz_t f), (f))                                                                 \
  X(void, fmpz_init_set_readonly, (fmpz_t f, const mpz_t z), (f, z))                                           \
  X(void, fmpz_set_mpz, (fmpz_t f, const mpz_t x), (f, x))                                                     \
  X(void, fmpz_mat_init, (fmpz_mat_t m, slong rows, slong cols), (m, rows, cols))                             \
  X(void, fmpz_mat_clear, (fmpz_mat_t m), (m))                                                                 \
  X(void, fmpz_mat_det, (fmpz_t d, const fmpz_mat_t a), (d, a))                                                \
  X(void, fmpz_mpoly_ctx_init, (fmpz_mpoly_ctx_t c, slong n, const ordering_t o), (c, n, o))                  \
  X(void, fmpz_mpoly_ctx_clear, (fmpz_mpoly_ctx_t c), (c))                                                     \
  X(void, fmpz_mpoly_init, (fmpz_mpoly_t p, const fmpz_mpoly_ctx_t c), (p, c))                                \
  X(void, fmpz_mpoly_clear, (fmpz_mpoly_t p, const fmpz_mpoly_ctx_t c), (p, c))                               \
  X(void, fmpz_mpoly_push_term_fmpz_ui, (fmpz_mpoly_t p, const fmpz_t x, const ulong* e, const fmpz_mpoly_ctx_t c), \
    (p, x, e, c))                                                                                              \
  X(void, fmpz_mpoly_get_term_exp_ui, (ulong* e, const fmpz_mpoly_t p, slong i, const fmpz_mpoly_ctx_t c),    \
    (e, p, i, c))                                                                                              \
  X(int, fmpz_mpoly_gcd, (fmpz_mpoly_t g, const fmpz_mpoly_t a, const fmpz_mpoly_t b, const fmpz_mpoly_ctx_t c), \
    (g, a, b, c))                                                                                              \
  X(int, fmpz_mpoly_gcd_hensel,                                                                                \
    (fmpz_mpoly_t g, const fmpz_mpoly_t a, const fmpz_mpoly_t b, const fmpz_mpoly_ctx_t c), (g, a, b, c))      \
  X(int, fmpz_mpoly_resultant,                                                                                 \
    (fmpz_mpoly_t r, const fmpz_mpoly_t a, const fmpz_mpoly_t b, slong v, const fmpz_mpoly_ctx_t c),           \
    (r, a, b, v, c))                                                                                           \
  X(void, fmpz_mpoly_sort_terms, (fmpz_mpoly_t p, const fmpz_mpoly_ctx_t c), (p, c))                          \
  X(void, fmpz_mpoly_combine_like_terms, (fmpz_mpoly_t p, const fmpz_mpoly_ctx_t c), (p, c))                  \
  X(void, _fmpz_poly_normalise, (fmpz_poly_t p), (p))                                                          \
  X(void, fmpz_poly_init, (fmpz_poly_t p), (p))                                                                \
  X(void, fmpz_poly_init2, (fmpz_poly_t p, slong alloc), (p, alloc))                                           \
  X(void, fmpz_poly_clear, (fmpz_poly_t p), (p))                                                               \
  X(void, fmpz_poly_fit_length, (fmpz_poly_t p, slong len), (p, len))                                          \
  X(void, fmpz_poly_get_coeff_fmpz, (fmpz_t x, const fmpz_poly_t p, slong n), (x, p, n))                      \
  X(void, fmpz_poly_set_coeff_fmpz, (fmpz_poly_t p, slong n, const fmpz_t x), (p, n, x))                      \
  X(void, fmpz_poly_mul, (fmpz_poly_t r, const fmpz_poly_t a, const fmpz_poly_t b), (r, a, b))                \
  X(void, fmpz_poly_mullow, (fmpz_poly_t r, const fmpz_poly_t a, const fmpz_poly_t b, slong n), (r, a, b, n)) \
  X(void, fmpz_poly_sqr, (fmpz_poly_t r, const fmpz_poly_t a), (r, a))                                         \
  X(void, fmpz_poly_factor_init, (fmpz_poly_factor_t f), (f))                                                  \
  X(void, fmpz_poly_factor_clear, (fmpz_poly_factor_t f), (f))                                                 \
  X(void, fmpz_poly_factor, (fmpz_poly_factor_t f, const fmpz_poly_t g), (f, g))                              \
  X(void, _nmod_poly_mul, (mp_ptr r, mp_srcptr a, slong la, mp_srcptr b, slong lb, nmod_t mod),               \
    (r, a, la, b, lb, mod))                                                                                    \
  X(void, nmod_poly_init, (nmod_poly_t p, mp_limb_t n), (p, n))                                                \
  X(void, nmod_poly_init2, (nmod_poly_t p, mp_limb_t n, slong alloc), (p, n, alloc))                           \
  X(void, nmod_poly_clear, (nmod_poly_t p), (p))                                                               \
  X(void, nmod_poly_set_coeff_ui, (nmod_poly_t p, slong j, ulong c), (p, j, c))                                \
  X(void, nmod_poly_gcd, (nmod_poly_t g, const nmod_poly_t a, const nmod_poly_t b), (g, a, b))                \
  X(void, nmod_poly_factor_init, (nmod_poly_factor_t f), (f))                                                  \
  X(void, nmod_poly_factor_clear, (nmod_poly_factor_t f), (f))                                                 \
  X(void, nmod_poly_factor_distinct_deg, (nmod_poly_factor_t r, const nmod_poly_t p, slong* const* degs),     \
    (r, p, degs))                                                                                              \
  X(void, nmod_poly_factor_equal_deg, (nmod_poly_factor_t f, const nmod_poly_t p, slong d), (f, p, d))

struct t_flintlib {
#define ZLK_FLINT_FIELD(R, NAME, PARAMS, ARGS) decltype(&::NAME) NAME;
  ZLK_FLINT_ENTRIES(ZLK_FLINT_FIELD)
#undef ZLK_FLINT_FIELD
};

// Fills lib with the entry points of the named library, loading it, and gives
// FLINT the kernel's allocators; false, after warning 51 with the file name
// and the loader's text, when it cannot be loaded or lacks an entry point.
bool zlk_flintlib_load(const char* file, t_flintlib& lib);
// The entry points, from the first call that found them; null before.
const t_flintlib* zlk_flintlib_ifloaded();
#endif

#include "numbers/common/gmpmem.h"
// A call into FLINT that makes temporaries of its own, which FLINT frees only
// when the call returns: as for MPFR, a block refused inside it is served from
// the blocks set aside, so that the call ends and frees them; done() then
// reports the refusal (error 436).
using t_flintcall = t_gmpmem_libcall;

// Whether FLINT's routes can run: loads the library the build found on the
// first call, and marks the calling thread for FLINT's caches. False when the
// build has no FLINT, or when the library cannot be loaded (warning 51, once):
// the caller then takes the kernel's own route.
bool zlk_flint_ready();
// Whether FLINT is in the process already (its first call then loads
// nothing): loaded by the kernel, or by the program the kernel runs in.
bool zlk_flint_mapped();
