// The resultant of two series in a variable: the choice of a method from the
// operands' shape, the modular path with its checks of the prime, and the
// cells of the identifier type table's resultant column for series and
// numeric constants. Every path works on private contexts: the caller's modes
// and variable order never change.
#include "algebra/resultant/resultant_serie.h"
#include <exception>
#include "algebra/intmod/intmodinfo.h"
#include "algebra/resultant/resultant.h"
#include "algebra/resultant/resultant_methods.h"
#include "coef/coef_cctxsettings.h"
#include "coef/coefarithm.h"
#include "coef/coefkind.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "numbers/mp/mp.h"
#include "numbers/modes/modes.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/values/values.h"
#include "series/recpoly/recpoly.h"
#include "series/eval/eval.h"

namespace {

// Representation modes: 3 the dense recursive polynomials, 5 the dense
// numeric polynomials at the leaves.
constexpr int MODE_POLP = 3, MODE_POLPV = 5;
// The largest modulus: residues of 32 bits whose sums stay below 2^31.
constexpr long long PRIME_MAX = 1073741823;

// Where x stands in s, x being first in ctx's order afterwards when s depends
// on it: 0 s is free of x; 1 x was already first; 2 ctx's order was changed
// to put x first; 3 s depends on x inside homogeneous blocks (left as it is).
int put_x_first(t_cctx* ctx, t_serie* s, const t_variable* x) {
  if (!s->dependon(x)) return 0;
  if (s->getdescripteur()->dependonhomog(x)) return 3;
  int code = 1;
  if ((*ctx->getpOrder())[(uint64_t)x->getcctxindex()] != 1) {
    int pos = ctx->reorder_init(true);
    ctx->reorder(x, pos, !s->haveBH());
    code = 2;
  }
  s->ordonner(ctx);
  return code;
}

coef constant_one(t_cctx* ctx) { return copycoef(*ctx->get1()); }

// After both checks: an operand free of x, checked before the other changed
// the order, is put in that order too.
void both_in_order(t_cctx* ctx, t_serie* a, t_serie* b) {
  for (t_serie* s : {a, b})
    if (!s->isordonner(ctx)) s->ordonner(ctx);
}

}  // namespace

bool resultant_verif_univariate(t_cctx* ctx, t_serie* s) {
  if (s->getcoef().flag == BH_DIVISOR) {
    zlk_runerror(271, s->getfirstvar() ? s->getfirstvar()->getName() : "");
    return false;
  }
  if (s->getfirstvar() && s->puismin(ctx, s->getfirstvar()) < 0) {
    zlk_runerror(232);
    return false;
  }
  return true;
}

bool resultant_verif_multivariate(t_cctx* ctx, t_serie* s, const t_variable* x, int* low, int* high) {
  const int r = put_x_first(ctx, s, x);
  if (s->getcoef().flag == BH_DIVISOR) {
    zlk_runerror(271, x->getName());
    return false;
  }
  switch (r) {
    case 0: *low = *high = 0; break;
    case 1:
    case 2:
      *low = s->puismin(ctx, x);
      *high = s->puismax(ctx, x);
      break;
    case 3: zlk_runerror(233); return false;
    default: zlk_runerror(473, "resultant_verif_multivariate"); return false;
  }
  if (*low < 0) {
    zlk_runerror(232);
    return false;
  }
  return true;
}

t_resultant_serie_methods& resultant_serie_methods() {
  static t_resultant_serie_methods m = {resultant_bivariate_mpz, resultant_multivariate_mpz,
                                        resultant_multivariate_mpq, resultant_serie_modp_euclid};
  return m;
}

coef resultant_serie(t_cctx* cctx, t_serie* a, t_serie* b, t_variable* x, const long long* prime) {
  // Operands in homogeneous blocks are brought to the recursive form, whose
  // methods are the fast ones and whose products keep no degree bound of the
  // blocks; a dependence on x inside the blocks stays for the checks (233).
  try {
    for (t_serie* s : {a, b})
      if (!zlk_errorflag() && s->haveBH() && !s->getdescripteur()->dependonhomog(x)) s->Vinvhomogene(cctx);
  } catch (...) {
    a->Vdelete();  // memory refused (error 436): the operands go with the unwinding
    b->Vdelete();
    throw;
  }
  if (zlk_errorflag()) {
    a->Vdelete();
    b->Vdelete();
    return coef_zero();
  }
  return prime ? resultant_serie_modp(cctx, a, b, x, *prime) : resultant_serie_classic(cctx, a, b, x);
}

namespace {
// Machine rationals alone (complex ones included): exact values whose
// resultant the GMP numbers compute, where the machine ones would overflow
// into doubles at every step.
bool machine_rationals(const t_serie* s) {
  bool kinds[128] = {};
  coef_rec(s->getcoef()).getring(&s->getcoef(), kinds);
  for (int k = 0; k < 128; ++k)
    if (kinds[k] && k != BH_ZERO && k != BH_RAT && k != BH_ZRAT) return false;
  return true;
}
}  // namespace

namespace {
// The operands a resultant was handed: if memory runs out (error 436) before
// it released them, they go with the unwinding, with the result begun.
struct t_resultant_held {
  t_serie*& a;
  t_serie*& b;
  coef& result;
  bool armed = true;
  int unwinding = std::uncaught_exceptions();
  ~t_resultant_held() {
    if (std::uncaught_exceptions() <= unwinding) return;
    annulcoef(&result);
    if (!armed) return;
    a->Vdelete();
    b->Vdelete();
  }
};
}  // namespace

coef resultant_serie_classic(t_cctx* cctx, t_serie* a, t_serie* b, t_variable* x) {
  coef result = coef_zero();
  t_resultant_held held{a, b, result};
  if (cctx->getModenum() == NUMRAT && machine_rationals(a) && machine_rationals(b)) {
    // computed exactly, then given the mode's numbers: a machine rational
    // when it fits, a double beyond
    t_cctx exact;
    exact.pushandcopyLocalCctx(cctx);
    exact.setModenum(NUMRATMP);
    a = static_cast<t_serie*>(a->Vupdatevalue(&exact, true));
    b = static_cast<t_serie*>(b->Vupdatevalue(&exact, true));
    held.armed = false;
    coef r = resultant_serie_classic(&exact, a, b, x);
    exact.popLocalCctx();
    modenum_convert(cctx, &r);
    return r;
  }
  bool reorder = false, done = false;
  t_cctx local;
  local.pushandcopyLocalCctx(cctx);
  const t_eModeNum num = cctx->getModenum();
  // The numeric polynomials of machine rationals and of residues have no
  // univariate resultant of their own: those take the general path.
  if (a->getcountvar() == 1 && b->getcountvar() == 1 && a->getfirstvar() == x && b->getfirstvar() == x &&
      num != NUMRAT && num != NUMINTMOD) {
    if (local.getMode() != MODE_POLPV) {
      reorder = true;
      local.setMode(MODE_POLPV);
    }
    a->ordonner(&local);
    b->ordonner(&local);
    if (resultant_verif_univariate(&local, a) && resultant_verif_univariate(&local, b)) {
      const coef &ca = a->getcoef(), &cb = b->getcoef();
      // the integers and rationals keep their subresultants, whose answers
      // are integers when the operands are
      const bool subresultants = (ca.flag == BH_POLRDINTMP || ca.flag == BH_POLRDRATMP) &&
                                 (cb.flag == BH_POLRDINTMP || cb.flag == BH_POLRDRATMP);
      if (!subresultants && (a->puismax(&local, x) == 1 || b->puismax(&local, x) == 1))
        result = resultant_serie_linear(&local, a, b, x);
      else
        result = coef_rec(ca).resultant_univariate_samevar[(unsigned char)cb.flag](&local, &ca, &cb);
    }
    done = true;
  }
  int lowa, higha, lowb, highb;
  if (!done && resultant_verif_multivariate(&local, a, x, &lowa, &higha) &&
      resultant_verif_multivariate(&local, b, x, &lowb, &highb)) {
    both_in_order(&local, a, b);
    const t_resultant_serie_methods& m = resultant_serie_methods();
    // a method stopped by an error (a dense form refused) leaves the rest untried
    done = zlk_errorflag() || m.bivariate_mpz(local, a, b, x, reorder, result);
    if (!done && !zlk_errorflag()) done = m.multivariate_mpz(local, a, b, x, reorder, result);
    if (!done && !zlk_errorflag()) done = m.multivariate_mpq(local, a, b, x, reorder, result);
    if (!done && !zlk_errorflag()) {
      if (local.getMode() != MODE_POLP) {
        reorder = true;
        local.setMode(MODE_POLP);
        a->ordonner(&local);
        b->ordonner(&local);
      }
      const coef &ca = a->getcoef(), &cb = b->getcoef();
      if (!zlk_errorflag())
        result = coef_rec(ca).resultant_multivariate_samevar[(unsigned char)cb.flag](&local, &ca, lowa, higha, &cb,
                                                                                    lowb, highb);
    }
  }
  held.armed = false;
  a->Vdelete();
  b->Vdelete();
  local.popLocalCctx();
  if (t_cctx::haveError()) {
    annulcoef(&result);
    return coef_zero();
  }
  return reorder ? ordoncoef(handcoef(&result, 1)) : handcoef(&result, 1);
}

coef resultant_serie_linear(t_cctx* ctx, t_serie* a, t_serie* b, t_variable* x) {
  // Res(A, B) = (-1)^(m n) Res(B, A), and Res(L, P) = l1^d P(-l0 / l1) for
  // L = l1 x + l0 and P of degree d
  const bool blinear = b->puismax(ctx, x) == 1;
  t_serie* L = blinear ? b : a;
  t_serie* P = blinear ? a : b;
  const int d = P->puismax(ctx, x);
  coef l0 = coef_num(ctx, L, cree_varcoef(x, 0));
  t_idcommon* dl = L->Vderiv(ctx, x, 0);
  coef l1 = coef_zero();
  if (dl && (dl->getFlag() == IDF_SERIE || dl->getFlag() == IDF_CONSTANTE))
    l1 = copycoef(static_cast<t_idcoef*>(dl)->getcoef());
  if (dl) dl->Vdelete();
  if (zlk_iszero(l1) || t_cctx::haveError()) {
    annulcoef(&l0);
    annulcoef(&l1);
    if (!t_cctx::haveError()) zlk_runerror(ctx, 473, "resultant_serie_linear");
    return coef_zero();
  }
  coef t = zlk_mulcoef(ctx, divcoef(ctx, l0, 0, l1, 1), 0, copycoef(coef_cctx_getneg1(ctx)), 0);
  coef r = coef_num(ctx, P, cree_varcoef(x, t));
  r = zlk_mulcoef(ctx, r, 0, power_ui(l1, (unsigned)d), 0);
  if (blinear && d % 2) r = zlk_mulcoef(ctx, r, 0, copycoef(coef_cctx_getneg1(ctx)), 0);
  return r;
}

coef resultant_serie_modp(t_cctx* cctx, t_serie* a, t_serie* b, t_variable* x, long long p) {
  coef result = coef_zero();
  // residues in Montgomery form need an odd modulus: 2 is refused with the
  // values out of range
  if (p < 3 || p > PRIME_MAX) {
    zlk_runerror(cctx, 605);
  } else if (!llisprime(p)) {
    zlk_runerror(cctx, 604);
  } else {
    bool reorder = false, done = false;
    t_cctx local;
    local.pushandcopyLocalCctx(cctx);
    if (cctx->getModenum() != NUMRAT && zlk_coef_isringZ(&a->getcoef()) && zlk_coef_isringZ(&b->getcoef())) {
      int lowa, higha, lowb, highb;
      if (resultant_verif_multivariate(&local, a, x, &lowa, &higha) &&
          resultant_verif_multivariate(&local, b, x, &lowb, &highb)) {
        both_in_order(&local, a, b);
        if (local.getMode() != MODE_POLP) {
          reorder = true;
          local.setMode(MODE_POLP);
          a->ordonner(&local);
          b->ordonner(&local);
        }
        if (higha + highb > 8) result = resultant_serie_methods().modp_euclid(&local, a, b, x, p, done);
        if (!done) annulcoef(&result);
        if (!t_cctx::haveError() && !done) result = resultant_serie_modp_sylvester(&local, a, b, x, p);
      }
    } else {
      zlk_runerror(cctx, 602);
    }
    local.popLocalCctx();
    if (reorder) result = ordoncoef(result);
  }
  a->Vdelete();
  b->Vdelete();
  if (t_cctx::haveError()) {
    annulcoef(&result);
    return coef_zero();
  }
  return result;
}

coef resultant_serie_modp_sylvester(t_cctx* ctx, t_serie*& a, t_serie*& b, t_variable* x, long long p) {
  coef result = coef_zero();
  // copied on write: only ctx and the contexts below see the prime
  ctx->getIntModInfo()->setprime<unsigned int>((unsigned int)p);
  t_cctx mod;
  mod.pushandcopyLocalCctx(ctx);
  mod.setModenum(NUMINTMOD);
  t_cctx work;
  work.pushandcopyLocalCctx(&mod);
  a = static_cast<t_serie*>(a->Vupdatevalue(&work, true));
  b = static_cast<t_serie*>(b->Vupdatevalue(&work, true));
  const bool da = a->dependon(x), db = b->dependon(x);
  const int lowa = da ? a->puismin(&work, x) : 0, higha = da ? a->puismax(&work, x) : 0;
  const int lowb = db ? b->puismin(&work, x) : 0, highb = db ? b->puismax(&work, x) : 0;
  const coef &ca = a->getcoef(), &cb = b->getcoef();
  if (da || db)
    result = coef_rec(ca).resultant_multivariate_samevar[(unsigned char)cb.flag](&work, &ca, lowa, higha, &cb, lowb,
                                                                                highb);
  else if (!zlk_iszero(ca) && !zlk_iszero(cb))
    result = constant_one(&work);
  work.popLocalCctx();
  mod.popLocalCctx();
  modenum_convert(ctx, &result);
  return result;
}

// ---- the resultant column of the identifier type table ----
namespace {

t_idcommon* wrap(t_cctx* cctx, coef r) {
  if (t_cctx::haveError()) {
    annulcoef(&r);
    return nullptr;
  }
  (void)cctx;
  return zlk_idcoef_createid(r);
}

t_serie* as_serie(t_idcommon* o, int temporary) {
  if (o->getFlag() == IDF_SERIE) return static_cast<t_serie*>(o)->create_or_use(temporary != 0);
  // a numeric constant: the series of its number
  t_serie* s = new t_serie(nullptr, copycoef(static_cast<t_idcoef*>(o)->getcoef()), 0, 1);
  zlk_id_drop(o, temporary);
  return s;
}

t_idcommon* serie_resultant(t_cctx* cctx, t_idcommon* a, int at, t_idcommon* b, int bt, t_variable* x,
                            const long long* prime) {
  t_serie* sa = as_serie(a, at);
  t_serie* sb = as_serie(b, bt);
  return wrap(cctx, resultant_serie(cctx, sa, sb, x, prime));
}

// A numeric constant with a series or another constant, without a prime: zero
// when a constant is zero, one when nothing depends on x; otherwise the
// resultant of series. With a prime the modular path decides, residues
// included.
t_idcommon* constant_resultant(t_cctx* cctx, t_idcommon* a, int at, t_idcommon* b, int bt, t_variable* x,
                               const long long* prime) {
  if (prime) return serie_resultant(cctx, a, at, b, bt, x, prime);
  auto zero = [](const t_idcommon* o) {
    return o->getFlag() == IDF_CONSTANTE && zlk_iszero(static_cast<const t_idcoef*>(o)->getcoef());
  };
  auto free_of_x = [x](const t_idcommon* o) {
    return o->getFlag() == IDF_CONSTANTE || !static_cast<const t_serie*>(o)->dependon(x);
  };
  if (zero(a) || zero(b) || (free_of_x(a) && free_of_x(b))) {
    const bool nul = zero(a) || zero(b);
    zlk_id_drop(a, at);
    zlk_id_drop(b, bt);
    return zlk_idcoef_createid(nul ? coef_zero() : constant_one(cctx));
  }
  return serie_resultant(cctx, a, at, b, bt, x, prime);
}

void resultant_vtable_init() {
  t_id_vtable* v = g_zlk_id_vtable;
  const short S = IDF_SERIE, K = IDF_CONSTANTE;
  v[S].resultant[S] = serie_resultant;
  v[S].resultant[K] = constant_resultant;
  v[K].resultant[S] = constant_resultant;
  v[K].resultant[K] = constant_resultant;
}

}  // namespace

void resultant_serie_register() { zlk_id_register_typeinit(ZLK_IDINIT_RESULTANT, resultant_vtable_init); }
