// The rows of the identifier type table for series and constants, and the
// two-operand instances they hold.
#include "series/scriptops/idcoef_ops.h"
#include "coef/coefcree.h"
#include "series/recpoly/polplein.h"
#include "series/recpoly/polynome.h"
#include "series/scriptops/crochet_poisson.h"
#include "series/fractions/fraction.h"
#include "series/scriptops/idcoef_multrmon.h"
#include "runtime/objects/objects.h"

t_idcommon* idcoef_newid(coef& r) { return zlk_idcoef_createid(r); }

// The reference points at a value the context owns, so callers pass it on with the keep flag set
// and must not free it.
const coef& idcoef_neg1(t_cctx* cctx) { return *(cctx ? cctx : t_cctx::getLocalCctx())->getneg1(); }

// Zero is tested first so that two zeros compare equal whatever kind each is stored as. Two
// constants are compared directly. As soon as a series is involved the test costs a full product
// and sum, but both operands are only read.
bool idcoef_equal(const coef& a, const coef& b) {
  if (zlk_iszero(a) && zlk_iszero(b)) return true;
  if (idcoef_classflag(a) == IDF_CONSTANTE && idcoef_classflag(b) == IDF_CONSTANTE) return egal_t_coef(a, b) != 0;
  // Series: both sides are in normal form, so they are equal when their difference vanishes.
  coef n = zlk_mulcoef(b, 1, idcoef_neg1(), 1);
  // The flags say keep: 1 leaves a with its owner, 0 gives n up to the sum. That leaves d as the
  // one temporary to free before returning.
  coef d = zlk_addcoef(a, 1, n, 0);
  const bool zero = zlk_iszero(d);
  annulcoef(&d);
  return zero;
}

// The class pair only names an instance. idcoef_2op_to_bool casts both operands to t_idcoef
// without looking at their flags, so the caller must pass identifiers that hold a coefficient.
bool zlk_id_cmpand(const t_idcommon* a, const t_idcommon* b) {
  return idcoef_2op_to_bool<idcoefcmpand<t_constante, t_constante>>(a, b);
}
bool zlk_id_cmpor(const t_idcommon* a, const t_idcommon* b) {
  return idcoef_2op_to_bool<idcoefcmpor<t_constante, t_constante>>(a, b);
}

// The variable itself must survive the operation, so its own temporary flag is ignored. A copy of
// its value goes to zlk_id_pow marked as temporary and is consumed there, while the exponent keeps
// the flag it came with.
t_idcommon* idvarcoef_pow(t_cctx* cctx, t_idcommon* x, int, t_idcommon* e, int te) {
  t_idcommon* s = x->Vgetandcopyvalue(cctx);
  return zlk_id_pow(cctx, s, 1, e, te);
}

// Two variables are equal when they are the same object; their values are not compared.
bool idvarcoef_cmpeq(const t_idcommon* a, const t_idcommon* b) { return a == b; }

namespace {

typedef t_serie S;
typedef t_constante K;

// The three class pairs with a series of one two-operand functor into one column.
template <template <class, class> class G>
void fill3(t_id_fA* t_id_vtable::*col) {
  // The row is the class of the left operand and the index in the column is the class of the right
  // one. The cell for two constants is not set here; constante_vtable_init fills it for these
  // operations.
  t_id_vtable* v = g_zlk_id_vtable;
  (v[IDF_SERIE].*col)[IDF_SERIE] = idcoef_2op<G<S, S>>;
  (v[IDF_SERIE].*col)[IDF_CONSTANTE] = idcoef_2op<G<S, K>>;
  (v[IDF_CONSTANTE].*col)[IDF_SERIE] = idcoef_2op<G<K, S>>;
}

// With series false only the cell for two constants is filled. The orderings and the logical tests
// are registered that way, while equality with a series gets its cells in serie_vtable_init.
template <template <class, class> class C>
void fillbool(t_id_fC* t_id_vtable::*col, bool series) {
  t_id_vtable* v = g_zlk_id_vtable;
  (v[IDF_CONSTANTE].*col)[IDF_CONSTANTE] = idcoef_2op_to_bool<C<K, K>>;
  if (!series) return;
  (v[IDF_SERIE].*col)[IDF_SERIE] = idcoef_2op_to_bool<C<S, S>>;
  (v[IDF_SERIE].*col)[IDF_CONSTANTE] = idcoef_2op_to_bool<C<S, K>>;
  (v[IDF_CONSTANTE].*col)[IDF_SERIE] = idcoef_2op_to_bool<C<K, S>>;
}

}  // namespace

void serie_vtable_init() {
  zlk_id_register_create(IDF_SERIE, [](char* name, short) { return t_serie::Create(name); }, 31, 0);
  t_id_vtable* v = g_zlk_id_vtable;
  v[IDF_SERIE].type_name = "SERIE";
  v[IDF_SERIE].load = t_serie::load;
  v[IDF_SERIE].loadF = t_serie::loadF;
  fill3<idcoefmul>(&t_id_vtable::mul);
  fill3<idcoefadd>(&t_id_vtable::add);
  fill3<idcoefdiv>(&t_id_vtable::div);
  fill3<idcoefsub>(&t_id_vtable::sub);
  fill3<idcoefgcd>(&t_id_vtable::gcd);
  // The extended gcd goes into the table without the idcoef_2op wrapper, because it gives back
  // three identifiers and consumes neither operand.
  v[IDF_SERIE].gcdext[IDF_SERIE] = idcoefgcdext<S, S>;
  v[IDF_SERIE].gcdext[IDF_CONSTANTE] = idcoefgcdext<S, K>;
  v[IDF_CONSTANTE].gcdext[IDF_SERIE] = idcoefgcdext<K, S>;
  serie_algebra_init();
  // Power and remainder are registered here with a constant on the right only.
  v[IDF_SERIE].pow[IDF_CONSTANTE] = idcoef_2op<idcoefpow<S, K>>;
  v[IDF_SERIE].mod[IDF_CONSTANTE] = idcoef_2op<idcoefmod<S, K>>;
  v[IDF_VARIABLE].pow[IDF_CONSTANTE] = idvarcoef_pow;
  v[IDF_VARIABLE].cmpeq_bool[IDF_VARIABLE] = idvarcoef_cmpeq;
  v[IDF_SERIE].cmpeq_bool[IDF_SERIE] = idcoef_2op_to_bool<idcoefcmpeq<S, S>>;
  v[IDF_SERIE].cmpeq_bool[IDF_CONSTANTE] = idcoef_2op_to_bool<idcoefcmpeq<S, K>>;
  v[IDF_CONSTANTE].cmpeq_bool[IDF_SERIE] = idcoef_2op_to_bool<idcoefcmpeq<K, S>>;
  idcoef_multrmon_init();
  crochet_poisson_init();
  v[IDF_SERIE].cmpne_bool[IDF_SERIE] = idcoef_2op_to_bool<idcoefcmpne<S, S>>;
  v[IDF_SERIE].cmpne_bool[IDF_CONSTANTE] = idcoef_2op_to_bool<idcoefcmpne<S, K>>;
  v[IDF_CONSTANTE].cmpne_bool[IDF_SERIE] = idcoef_2op_to_bool<idcoefcmpne<K, S>>;
}

namespace {
// c, taken, with its numbers replaced by their remainders; false at a leaf
// that has none (error 214 for a number that is not real, 33 for a kind of
// leaf that has no remainder)
bool leaves_mod(t_cctx* cctx, coef& c, const coef& m) {
  // Recurses down to the numbers and reduces them in place. With m = 2, 5*x^2 + 4*x + 3 gets the
  // remainders 1, 0 and 1 and ends as x^2 + 1. After a false return c may be reduced in part, and
  // it still belongs to the caller, who frees it.
  switch (c.flag) {
    case BH_ZERO: return true;
    case BH_POLY:
      for (terme* t = coef2poly(c).getrootterm(); t; t = t->next)
        if (!leaves_mod(cctx, t->c, m)) return false;
      // Terms whose remainder is zero are removed after the loop, since removing one during the
      // walk would pull the chain away from under t.
      supzero_poly(c);
      return true;
    case BH_POLP: {
      polplein& p = coef2polp(c);
      for (int i = 0, n = p.getlen(); i < n; ++i)
        if (!zlk_iszero(p.cells[i]) && !leaves_mod(cctx, p.cells[i], m)) return false;
      // The result is stored back in c, as it may differ from what went in; p refers to the former
      // contents and must not be used after this.
      c = supzero(c);
      return true;
    }
    default:
      if (coef_rec(c).idflag != IDF_CONSTANTE) {
        zlk_runerror(cctx, 33, coef_kindword(c.flag), zlk_kindword("CONST"));
        return false;
      }
      if (!coef_rec(c).isreal(&c)) {
        zlk_runerror(cctx, 214);
        return false;
      }
      // Both operands are handed over, so m is copied for each number: the next leaf and the
      // caller still need it.
      c = coef_mod(c, 1, copycoef(m), 1);
      return !zlk_errorflag();
  }
}
}  // namespace

// c is owned from the first line on, so each failing path frees it and returns zero with the error
// raised. The expansion of fractions has to come before leaves_mod, which reduces plain numbers
// only.
coef idcoef_seriemod(t_cctx* cctx, coef c, const coef& m) {
  // a series written with fractions over numbers is the polynomial it is
  if (cdiv_anymade() && cdiv_holdsfraction(c)) {
    coef p;
    const bool polynomial = cdiv_aspolynomial(cctx, c, p);
    annulcoef(&c);
    if (!polynomial) {
      // An error already raised by the conversion is kept; 1560 is raised only when there is none.
      if (!zlk_errorflag()) zlk_runerror(cctx, 1560, "mod");
      return coef_zero();
    }
    c = p;
  }
  if (!leaves_mod(cctx, c, m)) {
    annulcoef(&c);
    return coef_zero();
  }
  // a polynomial left with its constant alone is that constant
  return ordoncoef(cctx, c);
}

void constante_vtable_init() {
  zlk_id_register_create(IDF_CONSTANTE, [](char* name, short) { return t_constante::Create(name); }, 143, 0);
  t_id_vtable* v = g_zlk_id_vtable;
  v[IDF_CONSTANTE].type_name = "CONST";
  v[IDF_CONSTANTE].load = t_constante::load;
  v[IDF_CONSTANTE].loadF = t_constante::loadF;
  v[IDF_CONSTANTE].mul[IDF_CONSTANTE] = idcoef_2op<idcoefmul<K, K>>;
  v[IDF_CONSTANTE].add[IDF_CONSTANTE] = idcoef_2op<idcoefadd<K, K>>;
  v[IDF_CONSTANTE].sub[IDF_CONSTANTE] = idcoef_2op<idcoefsub<K, K>>;
  v[IDF_CONSTANTE].div[IDF_CONSTANTE] = idcoef_2op<idcoefdiv<K, K>>;
  v[IDF_CONSTANTE].pow[IDF_CONSTANTE] = idcoef_2op<idcoefpow<K, K>>;
  v[IDF_CONSTANTE].mod[IDF_CONSTANTE] = idcoef_2op<idcoefmod<K, K>>;
  v[IDF_CONSTANTE].atan2[IDF_CONSTANTE] = idcoef_2op<idcoefatan2<K, K>>;
  v[IDF_CONSTANTE].gcd[IDF_CONSTANTE] = idcoef_2op<idcoefgcd<K, K>>;
  v[IDF_CONSTANTE].gcdext[IDF_CONSTANTE] = idcoefgcdext<K, K>;
  fillbool<idcoefcmpeq>(&t_id_vtable::cmpeq_bool, false);
  fillbool<idcoefcmpne>(&t_id_vtable::cmpne_bool, false);
  fillbool<idcoefcmpgt>(&t_id_vtable::cmpgt_bool, false);
  fillbool<idcoefcmpge>(&t_id_vtable::cmpge_bool, false);
  fillbool<idcoefcmplt>(&t_id_vtable::cmplt_bool, false);
  fillbool<idcoefcmple>(&t_id_vtable::cmple_bool, false);
  fillbool<idcoefcmpand>(&t_id_vtable::cmpand_bool, false);
  fillbool<idcoefcmpor>(&t_id_vtable::cmpor_bool, false);
}
