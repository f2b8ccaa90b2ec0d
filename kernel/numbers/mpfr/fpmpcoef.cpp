/*
 * Implements two arbitrary-precision number kinds, MPFR reals and MPC complexes, behind the
 * coefficient table. Many operations take a coef and a keep flag; keep = 0 hands the operand over,
 * to be released or to have its cell reused. Results are usually written by made or inwork into a
 * cell registered with a hold, then pass through move2coef, which turns a real zero into the zero
 * kind and frees its cell. Text, file and numeric-mode functions build on the same cells, and the
 * two init functions at the end enter the lot in g_zlk_coef_vtable, general fillers first and
 * special entries after.
 */
#include "numbers/mpfr/fpmpcoef.h"
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include "coef/coef_cctxsettings.h"
#include "coef/coefnum_pairs.h"
#include "numbers/machine/dbl_funcs.h"
#include "coef/coefnum_register.h"
#include "coef/coefnum_shared.h"
#include "coef/coefutil.h"
#include "coef/coefvalue.h"
#include "coef/coefvtable.h"
#include "numbers/machine/dblcoef.h"
#include "numbers/text/dblcoef_text.h"
#include "numbers/mp/intmpcoef.h"
#include "numbers/mp/mp_tmp.h"
#include "numbers/modes/modenum.h"
#include "numbers/machine/quadcoef.h"
#include "numbers/complex/zquadcoef.h"
#include "numbers/mp/ratmpcoef.h"
#include "numbers/text/affnum.h"
#include "coef/savefcoef_exp.h"
#include "runtime/objects/objects.h"
#include "runtime/records/records.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"

// ---------------------------------------------------------------- cells

namespace {
// The library keeps constants (pi, log 2, ...) in caches of each thread: a
// thread that makes MPFR values frees its own when it ends.
struct t_mpfrcache {
  // Stays false in a thread that made no cell through fpmp_cree or zfpmp_cree, so its end makes no
  // call into the library.
  bool used = false;
  ~t_mpfrcache() {
    if (used) mpfr_free_cache2(MPFR_FREE_LOCAL_CACHE);
  }
};
thread_local t_mpfrcache tl_mpfrcache;
inline void cacheused() { tl_mpfrcache.used = true; }
}  // namespace

// Frees the calling thread's cached constants early. The flag stays set, so the destructor frees
// again whatever the thread computes after this call.
void fpmp_dropcaches() {
  if (tl_mpfrcache.used) mpfr_free_cache2(MPFR_FREE_LOCAL_CACHE);
}

namespace {
// A call into the library's readers and writers, whose blocks go however it
// ends (numbers/common/gmpmem.h); its result, or error 436 after it.
template <class F>
auto textcall(F f) {
  // done() is reached when f returns normally; if f throws, call is destroyed without it.
  t_gmpmem_libcall call;
  auto r = f();
  call.done();
  return r;
}
}  // namespace

// The thread is marked before the allocation, so its caches are freed at its end even if this cell
// is refused.
t_fpmpcell fpmp_cree() {
  cacheused();
  t_fpmpcell p;
  allocate(p);
  return p;
}
t_fpmpcell fpmp_copy(const __mpfr_struct* x) {
  t_fpmpcell p;
  allocate_incell(p, zlk_numcell(sizeof(*p)), [](void* c) { free(c); }, [&](__mpfr_struct* v) { copy(v, x); });
  return p;
}
void fpmp_delete(t_fpmpcell p) { clear(p); }
t_zfpmpcell zfpmp_cree() {
  cacheused();
  t_zfpmpcell p;
  allocate(p);
  return p;
}
t_zfpmpcell zfpmp_copy(const __mpc_struct* x) {
  t_zfpmpcell p;
  allocate_incell(p, zlk_numcell(sizeof(*p)), [](void* c) { free(c); }, [&](__mpc_struct* v) { copy(v, x); });
  return p;
}
// Does nothing on a coef of another kind, and leaves c as zero after freeing, so a second call
// finds nothing to free.
void fpmp_deletecoef(coef* c) {
  if (c->flag != BH_FPMP) return;
  t_fpmpcell p = coef_ptr<t_fpmpcell>(*c);
  clear(p);
  coef_setzero(*c);
}
void zfpmp_deletecoef(coef* c) {
  if (c->flag != BH_ZFPMP) return;
  t_zfpmpcell p = coef_ptr<t_zfpmpcell>(*c);
  clear(p);
  coef_setzero(*c);
}

// Takes the cell over: a zero value is freed and becomes the zero kind, and other values, NaN
// included, are wrapped as they are. The caller must not use or free p's cell afterwards.
coef move2coef(t_fpmpcell& p) {
  if (mpfr_zero_p(*p)) {
    clear(p);
    return coef_zero();
  }
  coef c = coef_zero();
  coef_ptr<t_fpmpcell>(c) = p;
  c.flag = BH_FPMP;
  return c;
}
coef copy2coef(const t_fpmpcell& p) { return copy2coef(static_cast<const __mpfr_struct*>(*p)); }
// The MPC normal form of the value layer, which never takes a NaN part for
// zero; the cell is taken, or left whole when memory is refused (error 436).
coef move2coef(t_zfpmpcell& p) { return zfpmpcell2coef(p); }
coef copy2coef(const t_zfpmpcell& p) { return copy2coef(static_cast<const __mpc_struct*>(*p)); }

// Puts a coef whose cell was changed in place back into normal form, for example when its value
// became 0. The kind is not checked, so c must hold an MPFR cell, and the caller's own copy of c
// is stale after the call.
coef fpmp2coef(coef c) {
  t_fpmpcell p = coef_ptr<t_fpmpcell>(c);
  return move2coef(p);
}
coef zfpmp2coef(coef c) {
  t_zfpmpcell p = coef_ptr<t_zfpmpcell>(c);
  return move2coef(p);
}

// Both parts are rounded to nearest; a magnitude beyond the double range becomes an infinity.
void convert(complexe& r, const t_zfpmpcell& z) {
  r.re = mpfr_get_d(mpc_realref(*z), MPFR_RNDN);
  r.im = mpfr_get_d(mpc_imagref(*z), MPFR_RNDN);
}

int zlk_order(const t_fpmpcell& a, double b) {
  // 2 means unordered. NaN has to be caught first because mpfr_cmp_d returns 0 for it, which would
  // read as equality.
  if (mpfr_nan_p(*a) || b != b) return 2;
  const int s = mpfr_cmp_d(*a, b);
  return s < 0 ? -1 : s > 0 ? 1 : 0;
}

// ---------------------------------------------------------------- creators

namespace {

using coefnum_detail::t_pairhold;

// The library's work on a number p already has the storage of: a call whose
// temporaries go whatever happens (numbers/common/gmpmem.h).
template <class P, class F>
void libcall(P& p, F f) {
  // f writes straight into p's cell, and done() is reached when f returned without throwing.
  // Callers register p with their hold before this call.
  t_gmpmem_libcall call(fpmp_long(*p));
  f(*p);
  call.done();
}
template <class P>
P newcell() {
  // Both branches give a cell whose value is still to be written.
  if constexpr (std::is_same_v<P, t_fpmpcell>) return fpmp_cree();
  else return zfpmp_cree();
}
// A new number of type P written by f and handed over in normal form, the
// operand c (of type T) released after when handed over; when memory is
// refused (error 436) both go with the unwinding.
template <class P, class T = P, class F>
coef made(coef* c, int keep, F f) {
  // the number outlives the hold, which may release it
  P p;
  // The hold is built before the cell is allocated, so that a refused allocation already finds the
  // operand covered.
  t_pairhold<T, T, P> hold(c, keep, c, 1);
  p = newcell<P>();
  hold.result(p);
  libcall(p, f);
  // The operand goes after f has run, because callers such as fpmp_sqrtcoef pass an f that reads
  // c's cell through a pointer taken earlier.
  if (!keep) annulcoef(c);
  return move2coef(p);
}
template <class P, class F>
coef made(F f) {
  // With no operand, keep = 1 skips the release of c, which is null here.
  return made<P>(nullptr, 1, f);
}
// f on the operand's own cell when handed over, else on a cell of its own
// (an exact copy when copied, else a new one at the context's precision),
// handed over as made does.
template <class P, class F>
coef inwork(coef* c, int keep, bool copied, F f) {
  P p;
  t_pairhold<P, P, P> hold(c, keep, c, 1);
  // A handed-over cell is taken from c, and c is zeroed at once so that the number does not have
  // two owners. The result then keeps the precision of that cell, not that of the context.
  if (!keep) {
    p = coef_ptr<P>(*c);
    coef_setzero(*c);
  } else if (copied) {
    if constexpr (std::is_same_v<P, t_fpmpcell>) p = fpmp_copy(fpmpof(*c));
    else p = zfpmp_copy(zfpmpof(*c));
  } else {
    // The new cell holds no operand value, so with copied = false f must read the operand through
    // its own pointer. When the cell was reused, that pointer and f's argument are the same
    // number, which MPFR allows.
    p = newcell<P>();
  }
  hold.result(p);
  libcall(p, f);
  return move2coef(p);
}

// Wraps p without the zero test of move2coef, so a value of 0 stays an MPFR cell. The integer
// creators rely on it, as does the NaN made by fpmp_mod_zerocoef.
coef keepzero(t_fpmpcell p) {
  coef c = coef_zero();
  coef_ptr<t_fpmpcell>(c) = p;
  c.flag = BH_FPMP;
  return c;
}

}  // namespace

// fpmp_int2coef(0) gives an MPFR number equal to 0, not the zero kind; fpmp_dbl2coef(0.0) gives
// the zero kind.
coef fpmp_int2coef(int v) {
  t_fpmpcell p = fpmp_cree();
  mpfr_set_si(*p, v, MPFR_RNDN);
  return keepzero(p);
}
// The cast goes with mpfr_set_sj, which takes an intmax_t and so covers the whole range of long
// long.
coef fpmp_ll2coef(long long v) {
  t_fpmpcell p = fpmp_cree();
  mpfr_set_sj(*p, (intmax_t)v, MPFR_RNDN);
  return keepzero(p);
}
coef fpmp_dbl2coef(double v) {
  t_fpmpcell p = fpmp_cree();
  mpfr_set_d(*p, v, MPFR_RNDN);
  return move2coef(p);
}
// Reads base 10 text at the context's precision; made turns a result of 0 into the zero kind.
coef fpmp_strreal2coef(const char* text) {
  return made<t_fpmpcell>([&](__mpfr_struct* x) { mpfr_set_str(x, text, 10, MPFR_RNDN); });
}

namespace {

coef fpmp_pi2coef() {
  return made<t_fpmpcell>([](__mpfr_struct* x) { mpfr_const_pi(x, MPFR_RNDN); });
}
coef fpmp_numden2coef(int n, int d) {
  // A zero denominator raises error 302 and, if that call returns, yields zero instead of an
  // infinity.
  if (d == 0) {
    zlk_runerror(302);
    return coef_zero();
  }
  return made<t_fpmpcell>([&](__mpfr_struct* x) {
    mpfr_set_si(x, n, MPFR_RNDN);
    mpfr_div_si(x, x, d, MPFR_RNDN);
  });
}

// re and im as the fractions a/b and c/d, each rounded once.
coef zfpmp_numdencplx2coef(long long a, long long b, long long c, long long d) {
  if (b == 0 || d == 0) {
    zlk_runerror(302);
    return coef_zero();
  }
  // One rational serves both parts in turn. Setting the float from a rational rounds the quotient
  // once, where converting numerator and denominator separately and then dividing could round
  // three times.
  t_qtmp q;
  return made<t_zfpmpcell>([&](__mpc_struct* z) {
    assign(mpq_numref(q.q), a);
    assign(mpq_denref(q.q), b);
    mpfr_set_q(mpc_realref(z), q.q, MPFR_RNDN);
    assign(mpq_numref(q.q), c);
    assign(mpq_denref(q.q), d);
    mpfr_set_q(mpc_imagref(z), q.q, MPFR_RNDN);
  });
}
coef zfpmp_zint2coef(int re, int im) {
  return made<t_zfpmpcell>([&](__mpc_struct* z) { mpc_set_si_si(z, re, im, MPC_RNDNN); });
}

}  // namespace

// ---------------------------------------------------------------- reading any kind

void coef2data(__mpfr_struct* out, const coef& c) {
  // These kinds are read straight from their storage, rounded once to the precision of out, which
  // may differ from the context's.
  switch (c.flag) {
    case BH_ZERO: mpfr_set_ui(out, 0, MPFR_RNDN); return;
    case BH_FPMP: mpfr_set(out, fpmpof(c), MPFR_RNDN); return;
    case BH_DBL: mpfr_set_d(out, coef2type<double>(c), MPFR_RNDN); return;
    case BH_INTMP: mpfr_set_z(out, intmpof(c), MPFR_RNDN); return;
    case BH_RATMP: mpfr_set_q(out, ratmpof(c), MPFR_RNDN); return;
    default: break;
  }
  // Other kinds go through a converted copy. The recursion is one level deep, since the copy is
  // accepted as an MPFR number or zero alone; anything else, a complex value for instance, leaves
  // out as NaN.
  coef t = coef_rec(c).convertmodenumcopy[NUMFPMP](c);
  if (t.flag == BH_FPMP || t.flag == BH_ZERO)
    coef2data(out, t);
  else
    mpfr_set_nan(out);
  // The copy belongs to this call, whichever branch was taken.
  annulcoef(&t);
}
void coef2data(__mpc_struct* out, const coef& c) {
  switch (c.flag) {
    case BH_ZFPMP: mpc_set(out, zfpmpof(c), MPC_RNDNN); return;
    case BH_ZDBL: {
      const complexe& z = coef2type<complexe>(c);
      mpc_set_d_d(out, z.re, z.im, MPC_RNDNN);
      return;
    }
    // Real kinds fill the real part through the overload above, and the imaginary part is an exact
    // 0.
    case BH_ZERO:
    case BH_FPMP:
    case BH_DBL:
    case BH_INTMP:
    case BH_RATMP:
      coef2data(mpc_realref(out), c);
      mpfr_set_ui(mpc_imagref(out), 0, MPFR_RNDN);
      return;
    default: break;
  }
  // A real result of the conversion is accepted here too: the recursive call then takes the real
  // cases of the switch.
  coef t = coef_rec(c).convertmodenumcopy[NUMFPMP](c);
  if (t.flag == BH_ZFPMP || t.flag == BH_FPMP || t.flag == BH_ZERO)
    coef2data(out, t);
  else
    mpc_set_nan(out);
  annulcoef(&t);
}

// ---------------------------------------------------------------- utilities

void getepsilon(__mpfr_struct* out) {
  // e and t need exactly the context's precision, because the loop finds where 1 + e stops being
  // distinct from 1 at that precision.
  const mpfr_prec_t p = zlk_numprec();
  mpfr_t e, t;
  mpfr_init2(e, p);
  try {
    mpfr_init2(t, p);
  } catch (...) {
    mpfr_clear(e);  // memory refused (error 436)
    throw;
  }
  mpfr_set_ui(e, 1, MPFR_RNDN);
  // out trails e by one halving, so it ends on the last power of two that still changed 1. With 4
  // bits, 1 + 1/8 is exact while 1 + 1/16 is a tie that rounds to the even 1, so out = 1/8, that
  // is 2^(1 - p).
  do {
    mpfr_set(out, e, MPFR_RNDN);
    mpfr_div_2ui(e, e, 1, MPFR_RNDN);
    mpfr_add_ui(t, e, 1, MPFR_RNDN);
  } while (mpfr_cmp_ui(t, 1) > 0);
  mpfr_clear(e);
  mpfr_clear(t);
}
void getvalmax(__mpfr_struct* out) {
  // The largest power of two in range: MPFR significands lie in [1/2, 1), so 2^(emax - 1) is 0.5 *
  // 2^emax. Being a power of two, it is exact at whatever precision out has.
  mpfr_set_ui_2exp(out, 1, mpfr_get_emax() - 1, MPFR_RNDN);
}
void getvalmin(__mpfr_struct* out) {
  mpfr_set_ui_2exp(out, 1, mpfr_get_emin() + 1, MPFR_RNDN);
}
// Bytes of the significand, in whole 64-bit words and without the header: 53 bits take 8 bytes,
// 100 bits take 16.
size_t mpfr_get_size(const __mpfr_struct* x) { return (size_t)((mpfr_get_prec(x) + 63) / 64 * 8); }
size_t mpc_get_size(const __mpc_struct* x) { return mpfr_get_size(mpc_realref(x)) + mpfr_get_size(mpc_imagref(x)); }

// 1 when the kinds that getring marks are real numbers with at least one floating kind among them.
// Exact kinds alone give 0, and a kind outside the two lists, such as a complex one, ends the scan
// with 0.
int zlk_coef_isringR(const coef* c) {
  bool present[ZLK_COEF_NKIND] = {};
  coef_rec(*c).getring(c, present);
  bool floating = false;
  for (int k = 0; k < ZLK_COEF_NKIND; ++k) {
    if (!present[k]) continue;
    if (k == BH_DBL || k == BH_QUAD || k == BH_FPMP)
      floating = true;
    else if (k != BH_ZERO && k != BH_RAT && k != BH_RATMP && k != BH_INTMP)
      return 0;
  }
  return floating ? 1 : 0;
}

int32_t fpmp_maxdigits() {
  // bits = digits / log10(2) truncated must fit both limits
  const double lim = std::fmin((double)INT32_MAX, (double)MPFR_PREC_MAX);
  // The factor is log10(2). A limit of 100 bits would give 30 digits, which need 99.7 bits; the
  // loop takes a digit off where the floating-point product came out too large.
  int32_t d = (int32_t)(lim * 0.3010299956639812);
  while (d > 2 && d / 0.3010299956639812 > lim) --d;
  return d;
}

// ---------------------------------------------------------------- entries of kind 20

namespace {

// Frees an operand that was handed over. Pointers into its cell are dead afterwards, so callers
// read what they need first.
void release(coef* c, int keep) {
  if (keep) return;
  annulcoef(c);
}

coef fpmp_copycoef(coef c) { return copy2coef(coef_ptr<t_fpmpcell>(c)); }

long long fpmp_coef2ll(const coef* c) { return (long long)mpfr_get_sj(fpmpof(*c), MPFR_RNDN); }
double fpmp_coef2dbl(const coef* c) { return mpfr_get_d(fpmpof(*c), MPFR_RNDN); }
// Tells whether the value is an integer that fits intmax_t. fpmp_coef2str_coef uses the answer to
// choose an integer format.
bool fpmp_isentierlongcoef(const coef* c) {
  const __mpfr_struct* x = fpmpof(*c);
  return mpfr_integer_p(x) && mpfr_fits_intmax_p(x, MPFR_RNDN);
}
// The NaN test is needed because mpfr_cmp_ui returns 0 for NaN as well as for equality.
int fpmp_cmp_egal_1(const coef* c) { return mpfr_cmp_ui(fpmpof(*c), 1) == 0 && !mpfr_nan_p(fpmpof(*c)); }
void fpmp_statcoef(const coef* c, t_statcount* a, t_statcount* b, t_statcount* cc, t_statcount* d) {
  statcoef(fpmpof(*c), a, b, cc, d);
  *d += sizeof(__mpfr_struct);
}
void zfpmp_statcoef(const coef* c, t_statcount* a, t_statcount* b, t_statcount* cc, t_statcount* d) {
  statcoef(*coef_ptr<t_zfpmpcell>(*c), a, b, cc, d);
  *d += sizeof(__mpc_struct);
}

// Square root: a negative value gives the complex root.
coef fpmp_sqrtcoef(t_cctx*, coef* c, int keep) {
  const __mpfr_struct* x = fpmpof(*c);
  // x points into c's cell. When c is handed over the root is written over x itself, which
  // mpfr_sqrt allows. A NaN stays on the real side.
  if (mpfr_nan_p(x) || mpfr_sgn(x) >= 0)
    return inwork<t_fpmpcell>(c, keep, false, [&](__mpfr_struct* r) { mpfr_sqrt(r, x, MPFR_RNDN); });
  // The kind changes, so the cell cannot be reused. The real value gets a +0 imaginary part before
  // the root: -4 gives 2i.
  return made<t_zfpmpcell, t_fpmpcell>(c, keep, [&](__mpc_struct* z) {
    mpc_set_fr(z, x, MPC_RNDNN);
    mpc_sqrt(z, z, MPC_RNDNN);
  });
}

// A new value at the context precision.
coef fpmp_intcoef(t_cctx*, coef* c, int keep) {
  const __mpfr_struct* x = fpmpof(*c);
  // Rounds toward minus infinity: -2.5 gives -3. If the integer needs more bits than the new cell
  // has, it is rounded down again to fit.
  return made<t_fpmpcell>(c, keep, [&](__mpfr_struct* r) { mpfr_floor(r, x); });
}
coef fpmp_nintcoef(t_cctx*, coef* c, int keep) {
  const __mpfr_struct* x = fpmpof(*c);
  // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
  return made<t_fpmpcell>(c, keep, [&](__mpfr_struct* r) { mpfr_round(r, x); });
}

// The sign as -1, 0 or 1 (a NaN gives 0).
coef fpmp_signcoef(t_cctx*, coef* c, int keep) {
  const __mpfr_struct* x = fpmpof(*c);
  // The sign is read before release, which may free the cell x points to.
  const int s = mpfr_nan_p(x) ? 0 : mpfr_sgn(x);
  // mpfr_sgn raises this flag on a NaN; it was not called for one above, so the flag is set by
  // hand.
  if (mpfr_nan_p(x)) mpfr_set_erangeflag();
  release(c, keep);
  t_fpmpcell p = fpmp_cree();
  mpfr_set_si(*p, s, MPFR_RNDN);
  // A sign of 0 leaves as the zero kind.
  return move2coef(p);
}

template <int (*F)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t)>
coef fpmp_specialcoef(t_cctx*, coef* c, int keep) {
  // F is a template argument, which gives one plain function per library routine to put in the
  // table. It works in place on the operand's cell or on a copy of it.
  return inwork<t_fpmpcell>(c, keep, true, [](__mpfr_struct* x) { F(x, x, MPFR_RNDN); });
}

// Truncating remainder, exact (the sign of x); x remainder 0 is NaN.
coef fpmp_mod_fpmpcoef(coef* a, int ka, coef* b, int kb) {
  t_fpmpcell p;
  // The hold covers both operands and the result, and nothing is released until the remainder is
  // written. Examples: 7 and 3 give 1, -7 and 3 give -1.
  t_pairhold<t_fpmpcell, t_fpmpcell, t_fpmpcell> hold(a, ka, b, kb);
  p = fpmp_cree();
  hold.result(p);
  libcall(p, [&](__mpfr_struct* r) { mpfr_fmod(r, fpmpof(*a), fpmpof(*b), MPFR_RNDN); });
  release(a, ka);
  release(b, kb);
  return move2coef(p);
}
coef fpmp_mod_zerocoef(coef* a, int ka, coef* b, int kb) {
  release(a, ka);
  release(b, kb);
  t_fpmpcell p = fpmp_cree();
  // The remainder by zero is a NaN, wrapped directly.
  mpfr_set_nan(*p);
  return keepzero(p);
}
// 0 remainder y is 0.
coef zero_mod_fpmpcoef(coef* a, int ka, coef* b, int kb) {
  release(a, ka);
  release(b, kb);
  return coef_zero();
}
// The zero operand, of the zero kind, holds nothing.
template <bool YZERO>
coef fpmp_atan2_zero(coef* y, int ky, coef* x, int kx) {
  // YZERO tells which operand is the zero; the other one supplies the cell and is overwritten with
  // the angle. atan2(0, -1) gives pi, and atan2(0, 1) gives 0, returned as the zero kind.
  return inwork<t_fpmpcell>(YZERO ? x : y, YZERO ? kx : ky, true, [](__mpfr_struct* v) {
    mpfr_t z;
    // Two bits suffice for an exact 0, so this operand adds no rounding.
    mpfr_init2(z, 2);
    mpfr_set_ui(z, 0, MPFR_RNDN);
    if (YZERO) mpfr_atan2(v, z, v, MPFR_RNDN);
    else mpfr_atan2(v, v, z, MPFR_RNDN);
    mpfr_clear(z);
  });
}

// Exact value m * 2^e as a GMP rational or integer.
void fpmp_float2rat_coef(coef* c) {
  const __mpfr_struct* x = fpmpof(*c);
  // NaN and the infinities have no rational value: error 516 is raised and c is left alone.
  if (!mpfr_number_p(x)) {
    zlk_runerror(516, "float2rat", coef_kindword(BH_FPMP));
    return;
  }
  // made whole before c is given up: a refusal (error 436) leaves c as it was
  t_ztmp m;
  // x equals m * 2^e exactly. At 53 bits, 0.75 gives m = 3 * 2^51 and e = -53, so the fraction 3 *
  // 2^51 / 2^53 must be reduced to 3/4.
  const mpfr_exp_t e = mpfr_get_z_2exp(m.v, x);
  coef r;
  if (e < 0) {
    t_qtmp q;
    // The swap moves the numerator without copying its limbs; m is not read again on this path.
    mpz_swap(mpq_numref(q.q), m.v);
    mpz_mul_2exp(mpq_denref(q.q), mpq_denref(q.q), (mp_bitcnt_t)(-e));
    mpq_canonicalize(q.q);
    r = move2coef(q.q);
  } else {
    // A nonnegative exponent means an integer, returned as one without a denominator.
    mpz_mul_2exp(m.v, m.v, (mp_bitcnt_t)e);
    r = move2coef(m.v);
  }
  fpmp_deletecoef(c);
  *c = r;
}

void fpmp_clean_epscoef(t_cctx* ctx, coef* c) {
  const double eps = coef_cctx_getCleaneps(ctx);
  __mpfr_struct* x = fpmpof(*c);
  // The interval is open: a value equal to eps or -eps is kept. Comparisons with a NaN give 0, so
  // a NaN is kept too.
  if (mpfr_cmp_d(x, -eps) > 0 && mpfr_cmp_d(x, eps) < 0) fpmp_deletecoef(c);
}
void zfpmp_clean_epscoef(t_cctx* ctx, coef* c) {
  const double eps = coef_cctx_getCleaneps(ctx);
  // The parts are judged separately, so a tiny real part can vanish beside a large imaginary one.
  // The coef is then put through zfpmp2coef again, because a part may just have become 0; z must
  // not be used after that.
  __mpc_struct* z = zfpmpof(*c);
  for (__mpfr_struct* p : {mpc_realref(z), mpc_imagref(z)})
    if (mpfr_cmp_d(p, -eps) > 0 && mpfr_cmp_d(p, eps) < 0) mpfr_set_ui(p, 0, MPFR_RNDN);
  *c = zfpmp2coef(*c);
}

// ---- numeric-mode conversions ----
coef fpmp_todbl(coef c) { return doublcoef(mpfr_get_d(fpmpof(c), MPFR_RNDN)); }
// The outward interval of the value: lower bound down, upper bound up.
coef fpmp_tointdbl(coef c) {
  const __mpfr_struct* x = fpmpof(c);
  // A value that is itself a double gives two equal bounds; otherwise the bounds are the doubles
  // on either side of it.
  t_dbiasinterval v{mpfr_get_d(x, MPFR_RNDD), mpfr_get_d(x, MPFR_RNDU)};
  return copy2coef(v);
}
coef zfpmp_tozdbl(coef c) {
  complexe z;
  convert(z, coef_ptr<t_zfpmpcell>(c));
  return doublcomplcoef(z.re, z.im);
}
coef zfpmp_tozintdbl(coef c) {
  const __mpc_struct* z = zfpmpof(c);
  // The same outward rounding on both parts, so the resulting rectangle encloses the complex
  // value.
  t_dcbiasinterval v{{mpfr_get_d(mpc_realref(z), MPFR_RNDD), mpfr_get_d(mpc_realref(z), MPFR_RNDU)},
                     {mpfr_get_d(mpc_imagref(z), MPFR_RNDD), mpfr_get_d(mpc_imagref(z), MPFR_RNDU)}};
  return copy2coef(v);
}
coef zfpmp_copycoef(coef c) { return copy2coef(coef_ptr<t_zfpmpcell>(c)); }
// A quad is a double of its own kind here: the value rounded once to nearest.
coef fpmp_toquad(coef c) { return quadstack2coef(mpfr_get_d(fpmpof(c), MPFR_RNDN)); }
coef zfpmp_tozquad(coef c) {
  const __mpc_struct* z = zfpmpof(c);
  return zquadstack2coef(zquad{mpfr_get_d(mpc_realref(z), MPFR_RNDN), mpfr_get_d(mpc_imagref(z), MPFR_RNDN)});
}
template <coef (*F)(coef)>
void inplace(coef* c) {
  // The new value is built before the old one is released, since F reads the old cell. If F
  // throws, c still holds its number.
  coef r = F(*c);
  annulcoef(c);
  *c = r;
}
// Table entry for a value that needs no change in the target mode.
void nothing(coef*) {}

// Into NUMFPMP from the other kinds: the exact value rounded once.
template <class SET>
coef tofpmp(SET set) {
  // set captures the source by reference and reads it while made runs, so the source is left as it
  // was; inplace releases it when a conversion replaces its operand.
  return made<t_fpmpcell>(set);
}
coef dbl_tofpmp(coef c) { return tofpmp([&](__mpfr_struct* x) { mpfr_set_d(x, coef2type<double>(c), MPFR_RNDN); }); }
coef intmp_tofpmp(coef c) { return tofpmp([&](__mpfr_struct* x) { mpfr_set_z(x, intmpof(c), MPFR_RNDN); }); }
coef ratmp_tofpmp(coef c) { return tofpmp([&](__mpfr_struct* x) { mpfr_set_q(x, ratmpof(c), MPFR_RNDN); }); }
coef quad_tofpmp(coef c) { return tofpmp([&](__mpfr_struct* x) { mpfr_set_d(x, *coef_ptr<double*>(c), MPFR_RNDN); }); }
template <class SET>
coef tozfpmp(SET set) {
  return made<t_zfpmpcell>(set);
}
coef zdbl_tozfpmp(coef c) {
  // Both parts are set by one call with separate roundings to nearest, as in the three converters
  // that follow.
  return tozfpmp([&](__mpc_struct* z) {
    const complexe& v = coef2type<complexe>(c);
    mpc_set_d_d(z, v.re, v.im, MPC_RNDNN);
  });
}
coef zintmp_tozfpmp(coef c) {
  return tozfpmp([&](__mpc_struct* z) {
    const t_zintmp* v = coef_ptr<t_zintmp*>(c);
    mpc_set_z_z(z, v->re, v->im, MPC_RNDNN);
  });
}
coef zquad_tozfpmp(coef c) {
  return tozfpmp([&](__mpc_struct* z) {
    const zquad* v = coef_ptr<zquad*>(c);
    mpc_set_d_d(z, v->re, v->im, MPC_RNDNN);
  });
}
coef zratmp_tozfpmp(coef c) {
  return tozfpmp([&](__mpc_struct* z) {
    const t_zratmp* v = coef_ptr<t_zratmp*>(c);
    mpc_set_q_q(z, v->re, v->im, MPC_RNDNN);
  });
}

// ---- powers ----
// x^y of two MPFR values: an integer exponent keeps a negative base real, any
// other exponent of a negative base gives the complex principal value.
coef fpmp_power_fpmpcoef(coef* base, int keep, const coef* exponent) {
  // x and y point into the operands' cells. The exponent is read and left alone; base alone
  // follows keep.
  const __mpfr_struct* x = fpmpof(*base);
  const __mpfr_struct* y = fpmpof(*exponent);
  if (!mpfr_nan_p(x) && mpfr_sgn(x) < 0) {
    // The bounds let mpfr_get_si read the exponent exactly. A negative base with an integer
    // exponent beyond them takes the complex branch instead.
    if (mpfr_integer_p(y) && mpfr_cmp_si(y, -1073741823) >= 0 && mpfr_cmp_si(y, 1073741822) <= 0) {
      const long n = mpfr_get_si(y, MPFR_RNDN);
      // Stays real: (-2)^3 gives -8. r may be the same cell as x, which the library allows.
      return inwork<t_fpmpcell>(base, keep, false, [&](__mpfr_struct* r) { mpfr_pow_si(r, x, n, MPFR_RNDN); });
    }
    // A real cell cannot hold this result. (-1)^0.5 gives i up to rounding.
    return made<t_zfpmpcell, t_fpmpcell>(base, keep, [&](__mpc_struct* z) {
      mpc_set_fr(z, x, MPC_RNDNN);
      mpc_pow_fr(z, z, y, MPC_RNDNN);
    });
  }
  // Reached with a base that is zero, positive or NaN, for which the real power is enough.
  return inwork<t_fpmpcell>(base, keep, false, [&](__mpfr_struct* r) { mpfr_pow(r, x, y, MPFR_RNDN); });
}
coef zfpmp_power_fpmpcoef(coef* base, int keep, const coef* exponent) {
  const __mpfr_struct* y = fpmpof(*exponent);
  // copied = true, so z already holds the base when the power is taken in place.
  return inwork<t_zfpmpcell>(base, keep, true, [&](__mpc_struct* z) { mpc_pow_fr(z, z, y, MPC_RNDNN); });
}
coef zfpmp_power_zfpmpcoef(coef* base, int keep, const coef* exponent) {
  const __mpc_struct* y = zfpmpof(*exponent);
  return inwork<t_zfpmpcell>(base, keep, true, [&](__mpc_struct* z) { mpc_pow(z, z, y, MPC_RNDNN); });
}
coef fpmp_power_zfpmpcoef(coef* base, int keep, const coef* exponent) {
  const __mpfr_struct* x = fpmpof(*base);
  const __mpc_struct* y = zfpmpof(*exponent);
  return made<t_zfpmpcell, t_fpmpcell>(base, keep, [&](__mpc_struct* z) {
    // The real base is lifted into the result cell first, and the power then works in place on it.
    mpc_set_fr(z, x, MPC_RNDNN);
    mpc_pow(z, z, y, MPC_RNDNN);
  });
}

// ---- parts of an MPC ----
coef zfpmp_abscoef(t_cctx*, coef* c, int keep) {
  const __mpc_struct* z = zfpmpof(*c);
  return made<t_fpmpcell, t_zfpmpcell>(c, keep, [&](__mpfr_struct* r) { mpc_abs(r, z, MPFR_RNDN); });
}
coef zfpmp_conjcoef(t_cctx*, coef* c, int keep) {
  // A handed-over cell is its own target, which mpc_conj allows; c is zeroed once z has taken the
  // cell.
  t_zfpmpcell z = keep ? zfpmp_cree() : coef_ptr<t_zfpmpcell>(*c);
  mpc_conj(*z, zfpmpof(*c), MPC_RNDNN);
  if (!keep) coef_setzero(*c);
  return move2coef(z);
}
template <bool RE>
coef zfpmp_partcoef(t_cctx*, coef* c, int keep) {
  // Points into c's MPC cell, so the part is copied to a cell of its own before c is released.
  const __mpfr_struct* part = RE ? mpc_realref(zfpmpof(*c)) : mpc_imagref(zfpmpof(*c));
  return made<t_fpmpcell, t_zfpmpcell>(c, keep, [&](__mpfr_struct* r) { mpfr_set(r, part, MPFR_RNDN); });
}

}  // namespace

// ---------------------------------------------------------------- text forms

namespace {

// Digits of the display codes; 0 asks for as many as reading back needs.
int affdigits(int affc) {
  // A code outside 1 to 9 is an internal error.
  switch (affc) {
    case 1:
    case 8:
    case 9: return 7;
    case 2:
    case 5:
    case 7: return 8;
    case 3: return 10;
    case 4: return 0;
    case 6: return 16;
    default: zlk_iceerror(1028, "sortie_fact_std<t_fpmp>", affc);
  }
}

// |x| as a read-only view sharing the significand.
__mpfr_struct absview(const __mpfr_struct* x) {
  // The struct is copied but its limbs are shared: the view must not be cleared or written to, and
  // lasts no longer than x.
  __mpfr_struct a = *x;
  if (a._mpfr_sign < 0) a._mpfr_sign = -a._mpfr_sign;
  return a;
}

// The displayed number: NaN and the infinities by the names the double kinds
// print, not the library's own "@NaN@" and "@Inf@"; series files keep those,
// which the library reads back.
int out_str(FILE* f, size_t digits, const __mpfr_struct* x) {
  // Returns the number of characters written, or 0 on failure, for names as for digits.
  if (!mpfr_number_p(x)) {
    const char* name = mpfr_nan_p(x) ? "NAN" : mpfr_sgn(x) > 0 ? "INF" : "-INF";
    return fputs(name, f) < 0 ? 0 : (int)strlen(name);
  }
  return (int)textcall([&] { return mpfr_out_str(f, 10, digits, x, MPFR_RNDN); });
}

}  // namespace

template <>
struct t_affnum_ops<const __mpfr_struct*> {
  static const __mpfr_struct* view(const coef& c) { return fpmpof(c); }
  // The comparison also gives 0 for a NaN, hence the second test here and in isneg1.
  static bool isone(const __mpfr_struct* x) { return mpfr_cmp_ui(x, 1) == 0 && !mpfr_nan_p(x); }
  static bool isneg1(const __mpfr_struct* x) { return mpfr_cmp_si(x, -1) == 0 && !mpfr_nan_p(x); }
  static bool iszero(const __mpfr_struct* x) { return mpfr_zero_p(x) != 0; }
  // a NaN is neither: it takes the phantom sign wherever it stands
  static bool ge0(const __mpfr_struct* x) { return !mpfr_nan_p(x) && mpfr_sgn(x) >= 0; }
  static bool lt0(const __mpfr_struct* x) { return !mpfr_nan_p(x) && mpfr_sgn(x) < 0; }
  static int std(int affc, FILE* f, const __mpfr_struct* x) { return out_str(f, affdigits(affc), x); }
  static int std_abs(int affc, FILE* f, const __mpfr_struct* x) {
    // The view lives on this stack frame, which is enough because the number is printed before the
    // return.
    __mpfr_struct a = absview(x);
    return std(affc, f, &a);
  }
  static int tex(int affc, FILE* f, const __mpfr_struct* x) { return std(affc, f, x); }
  static int tex_abs(int affc, FILE* f, const __mpfr_struct* x) { return std_abs(affc, f, x); }
  // The count returned is that of the number alone, without the tags.
  static int ml(int affc, FILE* f, const __mpfr_struct* x) {
    fputs("<mn>", f);
    int n = std(affc, f, x);
    fputs("</mn>", f);
    return n;
  }
  static int ml_abs(int affc, FILE* f, const __mpfr_struct* x) {
    __mpfr_struct a = absview(x);
    return ml(affc, f, &a);
  }
};

template <>
struct t_affcplx_ops<const __mpc_struct*> {
  typedef const __mpfr_struct* part;
  static const __mpc_struct* view(const coef& c) { return zfpmpof(c); }
  static const __mpfr_struct* re(const __mpc_struct* z) { return mpc_realref(z); }
  static const __mpfr_struct* im(const __mpc_struct* z) { return mpc_imagref(z); }
};

namespace {

int fpmp_aff_fact_coef(t_cctx* cctx, FILE* f, const coef* c, bool printone, bool first, bool inproduct, int layout,
                       bool& numberwritten) {
  return sortie_fact_reel_file<const __mpfr_struct*>(cctx, f, fpmpof(*c), printone, first, inproduct, layout,
                                                      numberwritten);
}
int zfpmp_aff_fact_coef(t_cctx* cctx, FILE* f, const coef* c, bool printone, bool first, bool inproduct, int layout,
                        bool& numberwritten) {
  return sortie_fact_cplx_file<const __mpc_struct*>(cctx, f, zfpmpof(*c), printone, first, inproduct, layout,
                                                     numberwritten);
}

// The format with "R" put before the conversion letter (or the integer form),
// or null after error 529. letter gets the conversion.
char* rformat(const char* fmt, char& letter) {
  const char* pos;
  letter = coefnum_fmtconversion(fmt, pos);
  if (!letter) return nullptr;
  // head counts the characters before the conversion letter. "%d" becomes "%.0Rf", "%8.3d" becomes
  // "%8.3Rf" and "%12.5G" becomes "%12.5RG"; an integer letter is dropped, another one is kept
  // after the R.
  const size_t head = (size_t)(pos - fmt);
  const bool integer = letter == 'd' || letter == 'i';
  const bool dot = memchr(fmt, '.', head) != nullptr;
  const char* mid = integer ? (dot ? "Rf" : ".0Rf") : "R";
  // The inserted text is at most four characters, so 8 covers it and the terminator. The caller
  // frees the block.
  const size_t len = strlen(fmt) + 8;
  char* out = static_cast<char*>(zlk_malloc(len));
  memcpy(out, fmt, head);
  // memcpy left no terminator; strcpy writes one, which strcat then needs.
  strcpy(out + head, mid);
  if (integer)
    strcat(out, pos + 1);
  else
    strcat(out, pos);
  return out;
}

// The value printed by the format: integer conversions print it rounded toward
// zero. The library's printer is a call whose own blocks go however it ends
// (numbers/common/gmpmem.h); when memory is refused (error 436) what print
// made is the caller's to free.
template <class F>
int withformat(const char* fmt, const __mpfr_struct* x, F print) {
  char letter;
  char* rf = rformat(fmt, letter);
  // A negative result reports the bad format, in the same way as a failed print.
  if (!rf) return -1;
  auto run = [&](const __mpfr_struct* v) { return textcall([&] { return print(rf, v); }); };
  int n;
  try {
    if (letter == 'd' || letter == 'i') {
      // Without this step "%.0Rf" would round to nearest: 2.7 would print as 3, where the cut
      // value prints as 2. The cut value is a temporary, registered with a hold in case the
      // printer throws.
      t_fpmpcell t = fpmp_cree();
      t_pairhold<t_fpmpcell, t_fpmpcell, t_fpmpcell> hold(nullptr, 1, nullptr, 1);
      hold.result(t);
      mpfr_trunc(*t, x);
      n = run(*t);
      clear(t);
    } else {
      n = run(x);
    }
  } catch (...) {
    // rf is plain memory that no hold covers, so it is freed on both ways out.
    free(rf);
    throw;
  }
  free(rf);
  return n;
}

int fpmpcoef_export_msgfmt(const coef* c, FILE* f, const char* fmt) { return fpmp_export_msgfmt(f, fmt, fpmpof(*c)); }

}  // namespace

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
int fpmp_export_msgfmt(FILE* f, const char* fmt, const __mpfr_struct* x) {
  return withformat(fmt, x, [&](const char* rf, const __mpfr_struct* v) { return mpfr_fprintf(f, rf, v); }) >= 0;
}
char* fpmp_coef2strfmt_coef(const char* fmt, const coef* c) {
  char* text = nullptr;
  try {
    // text comes from the library's allocator and must go back through mpfr_free_str. The caller
    // gets a copy made by zlk_strdup instead.
    const int n = withformat(fmt, fpmpof(*c), [&](const char* rf, const __mpfr_struct* v) {
      return mpfr_asprintf(&text, rf, v);
    });
    if (n < 0 || !text) return nullptr;
    char* out = zlk_strdup(text);
    mpfr_free_str(text);
    return out;
  } catch (...) {
    // Reached with text set when the copy is what failed.
    if (text) mpfr_free_str(text);
    throw;
  }
}
#pragma GCC diagnostic pop
// "%d" prints integers in full, where "%G" would round 1234567 to six digits and use an exponent.
char* fpmp_coef2str_coef(const coef* c) { return fpmp_coef2strfmt_coef(fpmp_isentierlongcoef(c) ? "%d" : "%G", c); }

// With no precision in the format, E prints enough digits to read the value back at the same
// precision; the plus flag writes the sign of positive values too.
void c_write(FILE* f, const t_fpmpcell& x) { fpmp_export_msgfmt(f, "%+E", *x); }
// Written as a C expression: both parts carry their own sign, and the imaginary one multiplies
// _Complex_I.
void c_write(FILE* f, const t_zfpmpcell& z) {
  fputs("+(", f);
  fpmp_export_msgfmt(f, "%+E", mpc_realref(*z));
  fputs("+_Complex_I*", f);
  fpmp_export_msgfmt(f, "%+E", mpc_imagref(*z));
  fputs(")", f);
}

char* fpmp_decimal_text(const __mpfr_struct* x, char marker) {
  if (!mpfr_number_p(x)) {
    // no digits to rearrange: the exceptional values by name
    const char* name = mpfr_nan_p(x) ? "NaN" : mpfr_sgn(x) > 0 ? "INF" : "-INF";
    return zlk_strdup(name);
  }
  mpfr_exp_t e;
  char* s = nullptr;
  char* out;
  try {
    t_gmpmem_libcall call;
    // The digits come without a point, which is understood to stand before the first of them, and
    // e is the power of ten that goes with that. For -12.5 the text is "-125..." with e = 2, so
    // the result has the form "-.125...Q2" when the marker is Q.
    s = mpfr_get_str(nullptr, &e, 10, 0, x, MPFR_RNDN);
    call.done();
    // Allocated inside the try so that a refusal still frees s. The 100 spare characters hold the
    // point, the marker, the exponent and the terminator.
    out = static_cast<char*>(zlk_malloc(strlen(s) + 100));
  } catch (...) {
    if (s) mpfr_free_str(s);  // memory refused (error 436)
    throw;
  }
  const size_t len = strlen(s) + 100;
  size_t i = 0, o = 0;
  while (s[i] && (s[i] < '0' || s[i] > '9')) out[o++] = s[i++];
  // The loop above has copied a leading minus, if there is one, so the point falls between sign
  // and digits.
  out[o++] = '.';
  snprintf(out + o, len - o, "%s%c%lld", s + i, marker, (long long)e);
  mpfr_free_str(s);
  return out;
}

void fortran_write(FILE* f, const t_fpmpcell& x) {
  char* t = fpmp_decimal_text(*x, 'Q');
  // Negative values bring their minus in the text; zero and NaN get no sign.
  if (mpfr_sgn(*x) > 0 && !mpfr_nan_p(*x)) fputc('+', f);
  fputs(t, f);
  free(t);
}
void fortran_write(FILE* f, const t_zfpmpcell& z) {
  fputs("+(", f);
  // A cell pointer points to an array of one struct, which has the address of the struct itself.
  // re and im are borrowed from z and must not be cleared.
  t_fpmpcell re = reinterpret_cast<t_fpmpcell>(mpc_realref(*z));
  t_fpmpcell im = reinterpret_cast<t_fpmpcell>(mpc_imagref(*z));
  fortran_write(f, re);
  fputs(",", f);
  fortran_write(f, im);
  fputs(")", f);
}

void tex_out_coef(t_cctx* ctx, FILE* f, const t_fpmpcell& x, int monomial) {
  // The sign goes out through tex_out_sign, so the digits are printed from the absolute view to
  // avoid a second minus.
  const bool neg = !mpfr_nan_p(*x) && mpfr_sgn(*x) < 0;
  tex_out_sign(ctx, f, neg);
  __mpfr_struct a = absview(*x);
  if (mpfr_cmp_ui(&a, 1) == 0 && tex_omit_unit(ctx, monomial, false)) return;
  textcall([&] { return mpfr_fprintf(f, "%RE", &a); });
}
void tex_out_coef(t_cctx* ctx, FILE* f, const t_zfpmpcell& z, int monomial) {
  const __mpfr_struct* re = mpc_realref(*z);
  const __mpfr_struct* im = mpc_imagref(*z);
  if (zlk_iszero(*z)) {
    fputs(" 0 ", f);
    return;
  }
  // A zero imaginary part prints as the plain real number, and monomial then has its effect there.
  if (mpfr_zero_p(im)) {
    t_fpmpcell r = reinterpret_cast<t_fpmpcell>(mpc_realref(*z));
    tex_out_coef(ctx, f, r, monomial);
    return;
  }
  __mpfr_struct ai = absview(im);
  const bool imone = mpfr_cmp_ui(im, 1) == 0;
  // Purely imaginary: the sign goes in front, no parentheses are written, and a coefficient of 1
  // is left out before the \imath.
  if (mpfr_zero_p(re)) {
    tex_out_sign(ctx, f, mpfr_sgn(im) < 0);
    if (!imone) textcall([&] { return mpfr_fprintf(f, "%RE", &ai); });
    fputs(" \\imath ", f);
    return;
  }
  // The parenthesis as a whole counts as positive; the signs of the two parts are written inside
  // it.
  tex_out_sign(ctx, f, false);
  fputs(" ( ", f);
  if (mpfr_sgn(re) < 0) fputs(" - ", f);
  __mpfr_struct ar = absview(re);
  textcall([&] { return mpfr_fprintf(f, "%RE", &ar); });
  fputs(mpfr_sgn(im) < 0 ? " - " : " + ", f);
  if (!imone) textcall([&] { return mpfr_fprintf(f, "%RE", &ai); });
  fputs(" \\imath  ) ", f);
}

void zfpmp_aff_coef(FILE* f, const __mpc_struct* z) {
  fputc('(', f);
  out_str(f, 0, mpc_realref(z));
  const __mpfr_struct* im = mpc_imagref(z);
  // The sign goes out with the I, so a negative part is printed from its absolute view: an
  // imaginary part of -2 gives " -I*" followed by the digits of 2.
  if (!mpfr_nan_p(im) && mpfr_sgn(im) > 0) {
    fputs(" +I*", f);
    out_str(f, 0, im);
  } else {
    fputs(" -I*", f);
    __mpfr_struct a = absview(im);
    out_str(f, 0, &a);
  }
  fputc(')', f);
}

namespace {
void fpmp_MLConcept_write(FILE* f, const coef* c) {
  fputs("<cn type='real' >", f);
  // 1 is written as a bare "1"; the library would print it with a row of zeros.
  if (mpfr_cmp_ui(fpmpof(*c), 1) == 0 && !mpfr_nan_p(fpmpof(*c)))
    fputs("1", f);
  else
    out_str(f, 0, fpmpof(*c));
  fputs(" </cn> ", f);
}
void zfpmp_MLConcept_write(FILE* f, const coef* c) {
  const __mpc_struct* z = zfpmpof(*c);
  fputs("<cn type='complex-cartesian'> <cn type='real' >", f);
  out_str(f, 0, mpc_realref(z));
  fputs(" </cn> <sep/> <cn type='real' >", f);
  out_str(f, 0, mpc_imagref(z));
  fputs(" </cn> </cn> ", f);
}
}  // namespace

// ---- series-file records ----
bool save(const __mpfr_struct* x, FILE* f) {
  // 0 digits asks for as many as reading back at the same precision needs. The space ends the
  // number, and load takes that one character off again, so the two must change together.
  return textcall([&] { return mpfr_out_str(f, 10, 0, x, MPFR_RNDN); }) > 0 && fputc(' ', f) != EOF;
}
bool load(__mpfr_struct* x, FILE* f) {
  return textcall([&] { return mpfr_inp_str(x, f, 10, MPFR_RNDN); }) > 0 && fgetc(f) != EOF;
}
// This pair writes and reads no separator. The writers of text lines put blanks before the number,
// and mpfr_inp_str skips leading white space.
bool saveFcoef(const __mpfr_struct* x, FILE* f) { return textcall([&] { return mpfr_out_str(f, 10, 0, x, MPFR_RNDN); }) > 0; }
bool loadFcoef(__mpfr_struct* x, FILE* f) { return textcall([&] { return mpfr_inp_str(x, f, 10, MPFR_RNDN); }) > 0; }
// Real part first, in the order load expects; a failure on it stops the record there.
bool save(const __mpc_struct* x, FILE* f) { return save(mpc_realref(x), f) && save(mpc_imagref(x), f); }
bool load(__mpc_struct* x, FILE* f) { return load(mpc_realref(x), f) && load(mpc_imagref(x), f); }
bool loadFcoef(t_fpmpcell& x, FILE* f) { return loadFcoef(*x, f); }
bool loadFcoef(t_zfpmpcell& z, FILE* f) { return loadFcoef(mpc_realref(*z), f) && loadFcoef(mpc_imagref(*z), f); }

namespace {
int fpmp_savecoef(const coef* c, FILE* f) { return save(fpmpof(*c), f); }
int fpmp_loadcoef(coef* c, FILE* f) {
  t_fpmpcell p = fpmp_cree();
  // There is no operand to guard; the hold is there for the new cell while load may throw.
  t_pairhold<t_fpmpcell, t_fpmpcell, t_fpmpcell> hold(nullptr, 1, nullptr, 1);
  hold.result(p);
  const bool ok = load(*p, f);
  // On a failed read the cell is freed, c becomes zero and 0 is returned, so the caller does not
  // see a half-read number.
  if (!ok) {
    clear(p);
    coef_setzero(*c);
    return 0;
  }
  *c = move2coef(p);
  return 1;
}
int zfpmp_savecoef(const coef* c, FILE* f) { return save(zfpmpof(*c), f); }
int zfpmp_loadcoef(coef* c, FILE* f) {
  t_zfpmpcell z = zfpmp_cree();
  t_pairhold<t_zfpmpcell, t_zfpmpcell, t_zfpmpcell> hold(nullptr, 1, nullptr, 1);
  // Same course as fpmp_loadcoef, with both parts read before the number is put in normal form.
  hold.result(z);
  const bool ok = load(*z, f);
  if (!ok) {
    clear(z);
    coef_setzero(*c);
    return 0;
  }
  *c = move2coef(z);
  return 1;
}
// One line per term: the exponents, four blanks, the number, a newline. The result reports on the
// number alone.
int fpmp_saveF(const coef* c, FILE* f, int nexp, int ncol, int* exps) {
  saveFcoef_exp(f, BH_FPMP, nexp, ncol, exps);
  fputs("    ", f);
  const bool ok = saveFcoef(fpmpof(*c), f);
  fputc('\n', f);
  return ok;
}
// The two parts stand on one line, four blanks before each, in the order the complex loadFcoef
// reads them.
int zfpmp_saveF(const coef* c, FILE* f, int nexp, int ncol, int* exps) {
  saveFcoef_exp(f, BH_ZFPMP, nexp, ncol, exps);
  fputs("    ", f);
  saveFcoef(mpc_realref(zfpmpof(*c)), f);
  fputs("    ", f);
  const bool ok = saveFcoef(mpc_imagref(zfpmpof(*c)), f);
  fputc('\n', f);
  return ok;
}
}  // namespace

// ---------------------------------------------------------------- registration

namespace {
// The precision row of the settings: 2 digits up to the largest count whose
// bits fit.
void install_precision_range() {
  table_varglobal_int[ZLK_RANGE_modenum_prec][0] = 2;
  table_varglobal_int[ZLK_RANGE_modenum_prec][1] = fpmp_maxdigits();
}
}  // namespace

void coeffpmp_vtable_init() {
  const int k = BH_FPMP;
  // The general entries come first, and the assignments below then replace or complete them; run
  // after them, this call could undo those.
  coef_vtable_init_coefnum_reel(k);
  t_coef_vtable* t = g_zlk_coef_vtable;
  t_coef_vtable& r = t[k];
  r.name = "FPMP";
  static t_fpmpcell zero = nullptr;
  // Made once and kept, as g_BHZero goes on pointing at it; a second run of this function reuses
  // the cell.
  if (!zero) {
    zero = fpmp_cree();
    mpfr_set_ui(*zero, 0, MPFR_RNDN);
  }
  static __mpfr_struct one[1];
  if (mpfr_isinvalid(one)) {
    // Two bits hold 1 exactly. The struct is static because gc_BHUn keeps its address.
    mpfr_init2(one, 2);
    mpfr_set_ui(one, 1, MPFR_RNDN);
  }
  g_BHSize[k] = sizeof(__mpfr_struct);
  g_BHZero[k] = *zero;
  gc_BHUn[k] = one;
  gc_BHReel[k] = BH_FPMP;
  gc_BHCplx[k] = BH_ZFPMP;

  r.int2coef = fpmp_int2coef;
  r.ll2coef = fpmp_ll2coef;
  r.dbl2coef = fpmp_dbl2coef;
  r.pi2coef = fpmp_pi2coef;
  r.numden2coef = fpmp_numden2coef;
  r.strreal2coef = fpmp_strreal2coef;
  // Long integer text goes through the real reader too, so it is rounded to the context's
  // precision.
  r.strentierlong2coef = fpmp_strreal2coef;
  r.coef2ll = fpmp_coef2ll;
  r.coef2dbl = fpmp_coef2dbl;
  r.coef2str = fpmp_coef2str_coef;
  r.coef2strfmt = fpmp_coef2strfmt_coef;
  r.isentierlong = fpmp_isentierlongcoef;
  r.cmp_egal_1 = fpmp_cmp_egal_1;
  r.deletecoef = fpmp_deletecoef;
  r.float2rat = fpmp_float2rat_coef;
  r.clean_eps = fpmp_clean_epscoef;
  r.clean_rateps = fpmp_clean_epscoef;
  r.foreach_cmtabanstat = fpmp_statcoef;
  r.aff_fact_coef = fpmp_aff_fact_coef;
  r.MLConcept_write = fpmp_MLConcept_write;
  r.export_msgfmt = fpmpcoef_export_msgfmt;
  r.save = fpmp_savecoef;
  r.chgcoef = coefnum_chgcoef_keep<0>;
  r.load = fpmp_loadcoef;
  r.saveF = fpmp_saveF;

  r.add[k] = add_coefnum<t_fpmpcell>;
  r.mulnotr[k] = mul_coefnum<t_fpmpcell>;
  r.multr[k] = multr_coefnum<t_fpmpcell>;
  r.division[k] = div_coefnum<t_fpmpcell>;
  r.mod[k] = fpmp_mod_fpmpcoef;
  // The row is the left operand's kind and the column the right one's: this entry is x mod 0, the
  // next one 0 mod x. The atan2 entries follow the same rule.
  r.mod[BH_ZERO] = fpmp_mod_zerocoef;
  t[BH_ZERO].mod[k] = zero_mod_fpmpcoef;
  r.atan2[BH_ZERO] = fpmp_atan2_zero<false>;
  t[BH_ZERO].atan2[k] = fpmp_atan2_zero<true>;
  coef_vtable_init_fmacc<t_fpmpcell, t_fpmpcell, t_fpmpcell>(k, k, k);

  coef_vtable_init_stdfunc<t_fpmpcell>(k);
  coef_vtable_init_stdfunc_reel_to_reel<t_fpmpcell>(k);
  r.cmpeq[BH_DBL] = coef_functor_stdfunc2BOOL<t_fpmpcell, double, coef_stdfunc_cmpeq>;
  t[BH_DBL].cmpeq[k] = coef_functor_stdfunc2BOOL<double, t_fpmpcell, coef_stdfunc_cmpeq>;
  // a series, a rational fraction or a Fourier block is never a number
  for (int s : {BH_POLY, BH_POLP, BH_DIVISOR, BH_FOURIER}) {
    // Entered in both orders, so that the comparison does not depend on which side the number
    // stands.
    r.cmpeq[s] = egal_t_coef_default;
    t[s].cmpeq[k] = egal_t_coef_default;
  }
  r.saveF = fpmp_saveF;
  // These entries come after the general function fillers, so they stand whatever those wrote.
  // sqrt, for one, has to be able to return a complex number.
  r.erf = fpmp_specialcoef<mpfr_erf>;
  r.erfc = fpmp_specialcoef<mpfr_erfc>;
  r.sign = fpmp_signcoef;
  r.sqrt = fpmp_sqrtcoef;
  r.pent = fpmp_intcoef;
  r.nint = fpmp_nintcoef;

  r.convertmodenumcopy[NUMDBL] = fpmp_todbl;
  r.convertmodenum[NUMDBL] = inplace<fpmp_todbl>;
  // The two rational modes turn a floating value into a double, not into a fraction;
  // fpmp_float2rat_coef is the exact way to a rational.
  r.convertmodenumcopy[NUMRAT] = fpmp_todbl;
  r.convertmodenum[NUMRAT] = inplace<fpmp_todbl>;
  r.convertmodenumcopy[NUMRATMP] = fpmp_todbl;
  r.convertmodenum[NUMRATMP] = inplace<fpmp_todbl>;
  r.convertmodenumcopy[NUMQUAD] = fpmp_toquad;
  r.convertmodenum[NUMQUAD] = inplace<fpmp_toquad>;
  r.convertmodenumcopy[NUMFPMP] = fpmp_copycoef;
  // The value is already of this mode's kind, so it is left as it is, whatever its precision; the
  // copying form duplicates the cell.
  r.convertmodenum[NUMFPMP] = nothing;
  r.convertmodenumcopy[NUMDBLINT] = fpmp_tointdbl;
  r.convertmodenum[NUMDBLINT] = inplace<fpmp_tointdbl>;
  // The zero kind serves in this mode unchanged.
  t[BH_ZERO].convertmodenum[NUMFPMP] = nothing;
  // These entries belong to the rows of the other kinds. coef2data also uses the copying ones, for
  // kinds it does not read directly.
  t[BH_DBL].convertmodenumcopy[NUMFPMP] = dbl_tofpmp;
  t[BH_DBL].convertmodenum[NUMFPMP] = inplace<dbl_tofpmp>;
  t[BH_QUAD].convertmodenumcopy[NUMFPMP] = quad_tofpmp;
  t[BH_QUAD].convertmodenum[NUMFPMP] = inplace<quad_tofpmp>;
  t[BH_INTMP].convertmodenumcopy[NUMFPMP] = intmp_tofpmp;
  t[BH_INTMP].convertmodenum[NUMFPMP] = inplace<intmp_tofpmp>;
  t[BH_RATMP].convertmodenumcopy[NUMFPMP] = ratmp_tofpmp;
  t[BH_RATMP].convertmodenum[NUMFPMP] = inplace<ratmp_tofpmp>;

  install_precision_range();
}

void coefzfpmp_vtable_init() {
  const int k = BH_ZFPMP, f = BH_FPMP;
  // As in the real init, the general complex entries are laid down before the special ones.
  coef_vtable_init_coefnum_cplx(k);
  t_coef_vtable* t = g_zlk_coef_vtable;
  t_coef_vtable& r = t[k];
  t_coef_vtable& re = t[f];
  r.name = "ZFPMP";
  static t_zfpmpcell zero = nullptr;
  if (!zero) zero = zfpmp_cree();
  g_BHSize[k] = sizeof(__mpc_struct);
  g_BHZero[k] = *zero;
  gc_BHReel[k] = BH_FPMP;
  gc_BHCplx[k] = BH_ZFPMP;

  r.zint2coef = zfpmp_zint2coef;
  // The real row gets the complex creators as well, so a complex constant can be made starting
  // from the real kind.
  re.zint2coef = zfpmp_zint2coef;
  r.numdencplx2coef = zfpmp_numdencplx2coef;
  re.numdencplx2coef = zfpmp_numdencplx2coef;
  r.deletecoef = zfpmp_deletecoef;
  r.clean_eps = zfpmp_clean_epscoef;
  r.clean_rateps = zfpmp_clean_epscoef;
  r.foreach_cmtabanstat = zfpmp_statcoef;
  r.aff_fact_coef = zfpmp_aff_fact_coef;
  r.MLConcept_write = zfpmp_MLConcept_write;
  r.save = zfpmp_savecoef;
  r.chgcoef = coefnum_chgcoef_keep<0>;
  r.load = zfpmp_loadcoef;

  r.add[k] = add_coefnum<t_zfpmpcell>;
  r.mulnotr[k] = mul_coefnum<t_zfpmpcell>;
  r.multr[k] = multr_coefnum<t_zfpmpcell>;
  r.division[k] = div_coefnum<t_zfpmpcell>;
  // Covers the mixed operations of a complex with a real operand, where the result needs the wider
  // kind.
  coef_vtable_init_widerpair<t_zfpmpcell, t_fpmpcell>(k, f);
  coef_vtable_init_fmacc<t_zfpmpcell, t_zfpmpcell, t_zfpmpcell>(k, k, k);

  coef_vtable_init_stdfunc<t_zfpmpcell>(k);
  coef_vtable_init_stdfunc_cplx_to_reel<t_zfpmpcell, t_fpmpcell>(k);
  coef_vtable_init_stdfunc_cmp_cplx_reel<t_zfpmpcell, t_fpmpcell>(k, f);
  r.abs = zfpmp_abscoef;
  r.conj = zfpmp_conjcoef;
  r.real = zfpmp_partcoef<true>;
  r.imag = zfpmp_partcoef<false>;
  r.saveF = zfpmp_saveF;

  // The powers with a real base are entered here because they can give an MPC result. The row is
  // the base's kind, the column the exponent's.
  re.power_real[f] = fpmp_power_fpmpcoef;
  re.power_real[k] = fpmp_power_zfpmpcoef;
  r.power_real[f] = zfpmp_power_fpmpcoef;
  r.power_real[k] = zfpmp_power_zfpmpcoef;

  r.convertmodenumcopy[NUMDBL] = zfpmp_tozdbl;
  r.convertmodenum[NUMDBL] = inplace<zfpmp_tozdbl>;
  r.convertmodenumcopy[NUMRAT] = zfpmp_tozdbl;
  r.convertmodenum[NUMRAT] = inplace<zfpmp_tozdbl>;
  r.convertmodenumcopy[NUMRATMP] = zfpmp_tozdbl;
  r.convertmodenum[NUMRATMP] = inplace<zfpmp_tozdbl>;
  r.convertmodenumcopy[NUMQUAD] = zfpmp_tozquad;
  r.convertmodenum[NUMQUAD] = inplace<zfpmp_tozquad>;
  r.convertmodenumcopy[NUMFPMP] = zfpmp_copycoef;
  r.convertmodenum[NUMFPMP] = nothing;
  r.convertmodenumcopy[NUMDBLINT] = zfpmp_tozintdbl;
  r.convertmodenum[NUMDBLINT] = inplace<zfpmp_tozintdbl>;
  // Complex kinds of the other modes convert part by part, entered in their own rows.
  t[BH_ZDBL].convertmodenumcopy[NUMFPMP] = zdbl_tozfpmp;
  t[BH_ZDBL].convertmodenum[NUMFPMP] = inplace<zdbl_tozfpmp>;
  t[BH_ZQUAD].convertmodenumcopy[NUMFPMP] = zquad_tozfpmp;
  t[BH_ZQUAD].convertmodenum[NUMFPMP] = inplace<zquad_tozfpmp>;
  t[BH_ZINTMP].convertmodenumcopy[NUMFPMP] = zintmp_tozfpmp;
  t[BH_ZINTMP].convertmodenum[NUMFPMP] = inplace<zintmp_tozfpmp>;
  t[BH_ZRATMP].convertmodenumcopy[NUMFPMP] = zratmp_tozfpmp;
  t[BH_ZRATMP].convertmodenum[NUMFPMP] = inplace<zratmp_tozfpmp>;
}
