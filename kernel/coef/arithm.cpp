/*
 * Brings operands to the form the context's mode asks for, then dispatches the operation through
 * the record of the left operand's kind, indexed by the column of the right one. Operands travel
 * with a keep flag: 0 hands the value over to be consumed, nonzero leaves it to the caller. A
 * conversion that yields a new value clears the flag, so the operation that follows consumes that
 * value. Form changes and truncated products go through hook slots filled by the register
 * functions.
 */
#include "coef/coefarithm.h"
#include "coef/coef_cctxsettings.h"
#include "runtime/errors/errors.h"
#include "runtime/hooks/hooks.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "coef/division.h"
#include "runtime/objects/objects.h"

namespace {
t_coef_multr_fn s_multr = nullptr;
ZLK_HOOKSLOT("zlk_register_coef_truncated (multr)", s_multr);
t_coef_fmacctr_fn s_fmacctr = nullptr;
ZLK_HOOKSLOT("zlk_register_coef_truncated (fmacctr)", s_fmacctr);
t_coef_torep_fn s_tosparse = nullptr;
ZLK_HOOKSLOT("zlk_register_coef_forms (tosparse)", s_tosparse);
t_coef_torep_fn s_todense = nullptr;
ZLK_HOOKSLOT("zlk_register_coef_forms (todense)", s_todense);
t_coef_toblocks_fn s_toblocks = nullptr;
ZLK_HOOKSLOT("zlk_register_coef_toblocks", s_toblocks);

}  // namespace

void zlk_register_coef_truncated(t_coef_multr_fn mul, t_coef_fmacctr_fn fma) {
  s_multr = mul;
  s_fmacctr = fma;
}
void zlk_register_coef_forms(t_coef_torep_fn tosparse, t_coef_torep_fn todense) {
  s_tosparse = tosparse;
  s_todense = todense;
}
// Hands back the previous hook, so a caller can put it back later.
t_coef_toblocks_fn zlk_register_coef_toblocks(t_coef_toblocks_fn f) {
  t_coef_toblocks_fn old = s_toblocks;
  s_toblocks = f;
  return old;
}

// *keep is read and written: on entry it tells whether the caller retains *c, on exit 0 means *c
// now belongs to the operation. For example, a kept BH_POLP in mode ZLK_MODE_POLY goes to the
// sparse hook with k = 1, is replaced by the result, and leaves with *keep = 0.
void mode_convert(t_cctx* ctx, coef* c, int f1, int f2, int* keep) {
  if (coef_rec(*c).idflag == IDF_CONSTANTE) return;  // numbers are never converted
  int k = *keep;
  int out = k;
  switch (int mode = coef_cctx_getMode(ctx)) {
    // a Fourier block is a leaf of either form: it stays as it is
    case ZLK_MODE_POLY:
      if (c->flag != BH_POLY && c->flag != BH_FOURIER) {
        zlk_hooked(s_tosparse, "pleintocreu")(c, k);
        out = 0;
      }
      break;
    case ZLK_MODE_POLP:
    case ZLK_MODE_POLH:
      if (c->flag != BH_POLP && c->flag != BH_HOMOG && c->flag != BH_HDAL && c->flag != BH_FOURIER) {
        zlk_hooked(s_todense, "creutoplein")(c, k);
        out = 0;
      }
      // ZLK_MODE_POLH takes a second step from dense to blocks, skipped when f1 or f2 is nonzero.
      // If out is still nonzero here, *c is the caller's own value, and the hook rewrites it in
      // place, so it must work on a copy. After the dense step out is 0 and no copy is needed.
      if (mode == ZLK_MODE_POLH && f1 == 0 && f2 == 0) {
        if (out) *c = copycoef(*c);  // the caller keeps its operand
        zlk_hooked(s_toblocks, "zlk_homog_coef")(c);
        out = 0;
      }
      break;
    default: coef_rec(*c).modeconvert(c, out, mode); break;
  }
  *keep = out;
}

void mode_convert(coef* c, int f1, int f2, int* keep) { mode_convert(t_cctx::getLocalCctx(), c, f1, f2, keep); }

namespace {
// Both operands of an operation in the context's form: when the second's is
// refused (error 436), the first goes if it was handed over or copied, and
// the second if it was handed over, as the operation would have freed them.
void mode_convert2(t_cctx* ctx, coef* a, int* keep_a, coef* b, int* keep_b) {
  try {
    mode_convert(ctx, a, 0, 0, keep_a);
  } catch (...) {
    dropcoefs(a, *keep_a, b, *keep_b);
    throw;
  }
  try {
    mode_convert(ctx, b, 0, 0, keep_b);
  } catch (...) {
    // keep_a may have become 0 in the first conversion, so a converted a is dropped here even when
    // the caller kept the original. keep_b still has its entry value, because mode_convert stores
    // it only on its last line.
    dropcoefs(a, *keep_a, b, *keep_b);
    throw;
  }
}
}  // namespace

// No form conversion here: the operands must already suit the table's cell. Both are consumed.
coef zlk_addcoef_seq(coef* a, coef* b) { return coef_rec(*a).add[coef_col(*b)](t_cctx::getLocalCctx(), a, 0, b, 0, 0); }

coef addcoef(t_cctx* ctx, coef a, coef b) {
  int ka = 0, kb = 0;
  mode_convert2(ctx, &a, &ka, &b, &kb);
  return coef_rec(a).add[coef_col(b)](ctx, &a, 0, &b, 0, 0);
}
coef addcoef(coef a, coef b) { return addcoef(t_cctx::getLocalCctx(), a, b); }

coef zlk_addcoef(coef a, int keep_a, coef b, int keep_b) {
  return zlk_addcoef(t_cctx::getLocalCctx(), a, keep_a, b, keep_b);
}
coef zlk_addcoef(t_cctx* ctx, coef a, int keep_a, coef b, int keep_b) {
  int par = coef_cctx_couldbeparallel(ctx);
  mode_convert2(ctx, &a, &keep_a, &b, &keep_b);
  return coef_rec(a).add[coef_col(b)](ctx, &a, keep_a, &b, keep_b, par);
}

void zlk_inccoef_seq(coef* a, coef* b) { zlk_inccoef_seq(t_cctx::getLocalCctx(), a, b); }
// The sum handed *a: it is the entry's, which frees it when memory is refused
// (error 436), and *a holds nothing meanwhile.
void zlk_inccoef_seq(t_cctx* ctx, coef* a, coef* b) {
  coef x = handcoef(a, 1);
  *a = coef_rec(x).add[coef_col(*b)](ctx, &x, 0, b, 0, 0);
}
void zlk_inccoef_seq2(t_cctx* ctx, coef* a, const coef* b) {
  coef t = *b;  // kept: the entry only reads it
  coef x = handcoef(a, 1);
  *a = coef_rec(x).add[coef_col(t)](ctx, &x, 0, &t, 1, 0);
}

// A negative how.par leaves the choice of parallel work to the context; 0 or more overrides it.
coef zlk_mulcoef(t_cctx* ctx, coef a, int keep_a, coef b, int keep_b, t_mulhow how) {
  const int par = how.par >= 0 ? how.par : coef_cctx_couldbeparallel(ctx);
  if (how.convert) mode_convert2(ctx, &a, &keep_a, &b, &keep_b);
  // Truncation needs both the caller's request and a truncation set in the context; if either is
  // absent, the full product is taken from the table.
  if (!how.truncate || !coef_cctx_getTronc(ctx))
    return coef_rec(a).mulnotr[coef_col(b)](ctx, &a, keep_a, &b, keep_b, par);
  return zlk_hooked(s_multr, "multr")(ctx, a, keep_a, b, keep_b, par);
}
coef zlk_mulcoef(coef a, int keep_a, coef b, int keep_b, t_mulhow how) {
  return zlk_mulcoef(t_cctx::getLocalCctx(), a, keep_a, b, keep_b, how);
}

coef divcoef(coef a, int keep_a, coef b, int keep_b) {
  return divcoef(t_cctx::getLocalCctx(), a, keep_a, b, keep_b);
}
coef divcoef(t_cctx* ctx, coef a, int keep_a, coef b, int keep_b) {
  mode_convert2(ctx, &a, &keep_a, &b, &keep_b);
  return division(ctx, a, keep_a, b, keep_b);
}

// Here the context alone decides on truncation, and the operands are not converted. The full
// product is chosen by three kinds, a, b and the current *dest, since the sum is accumulated into
// *dest.
void zlk_fmacoef_par(t_cctx* ctx, coef* dest, coef& a, int keep_a, coef& b, int keep_b, int parallel) {
  if (!coef_cctx_getTronc(ctx)) {
    coef_rec(a).fmaccnotr[coef_col(b)][coef_col(*dest)](ctx, dest, a, keep_a, b, keep_b, parallel);
    return;
  }
  zlk_hooked(s_fmacctr, "fmacctr")(ctx, dest, a, keep_a, b, keep_b, parallel);
}

// dest += a*x^n: the monomial built by the kind of the context's representation
// (as blocks when x is homogeneous); n = 0 adds a itself.
void zlk_fscalbacoef_par(t_cctx* ctx, coef* dest, coef& a, int keep_a, t_variable const* x, int n, int parallel) {
  if (!ctx) ctx = t_cctx::getLocalCctx();
  if (n == 0) {
    if (keep_a) zlk_inccoef_seq2(ctx, dest, &a);
    else zlk_inccoef_seq(ctx, dest, &a);
    return;
  }
  const int k = mode_getcoefflag(ctx);
  coef m;
  try {
    m = g_zlk_coef_vtable[k].crecoef((char)k, const_cast<t_variable*>(x), n);
  } catch (...) {
    dropcoef(&a, keep_a);  // memory refused (error 436): a, handed, goes
    throw;
  }
  // m was built here, so it is handed over with keep = 0, and a refused conversion has to release
  // m as well as a.
  if (ctx->isHomogeneousVariable(x)) {
    int keep = 0;
    try {
      mode_convert(ctx, &m, 0, 0, &keep);
    } catch (...) {
      annulcoef(&m);
      dropcoef(&a, keep_a);
      throw;
    }
  }
  zlk_fmacoef_par(ctx, dest, a, keep_a, m, 0, parallel);
}

// Adds the full product a*b to dest even when the context has a truncation set, with no form
// conversion and no parallel work.
void fminc(coef& dest, coef const& a, coef const& b) {
  coef ta = a, tb = b;  // both kept
  coef_rec(ta).fmaccnotr[coef_col(tb)][coef_col(dest)](t_cctx::getLocalCctx(), &dest, ta, 1, tb, 1, 0);
}

// x is consumed. Returning it directly for n = 1 transfers it to the caller, and also keeps n = 1
// out of the loop below, where keep_base would still be 1 at the last product and base would not
// be released.
coef power_ui(coef x, unsigned int n) {
  if (n == 1) return x;
  t_cctx* ctx = t_cctx::getLocalCctx();
  switch (x.flag) {
    case BH_ZERO:
      if (n > 0) return x;
      // The power 0^0 is 1, taken as a copy because the context owns its own 1.
      return copycoef(coef_cctx_get1(ctx));
    case BH_HOMOG:
    case BH_HDAL:
    case BH_FOURIER: {
      coef result = copycoef(coef_cctx_get1(ctx));
      if (n == 0) {
        annulcoef(&x);
        return result;
      }
      coef base = x;
      int keep_base = 1;
      // Binary powering. For n = 5: result = x with base kept, base becomes x^2, then x^4; n is
      // now 1, so keep_base drops to 0 and the last product x * x^4 consumes base. The loop ends
      // on such a product because the top bit of n is 1.
      while (n != 0) {
        if (n & 1) result = zlk_mulcoef(result, 0, base, keep_base, {.par = 0});
        n >>= 1;
        if (n != 0) {
          // The square consumes both operands, so the second must be a copy with its own storage.
          base = zlk_mulcoef(base, 0, copycoef(base), 0, {.par = 0});
          if (n == 1) keep_base = 0;
        }
      }
      return result;
    }
    default: return coef_rec(x).power_ui(ctx, &x, 0, n);
  }
}
