// The cells of the identifier type table for POLPFF values: each opens the
// modular scope of its POLPFF operand's prime and runs the ordinary operation
// on the held series or constants. A plain operand is first made a POLPFF
// value of that prime; it must hold GMP integers only (642 otherwise).
//
// Two values of one width with different primes get what two widths get: the
// operation's default error, and unequal in comparisons. An empty value
// (never assigned, or left by a failed computation) is error 721. After an
// error no value is made.
#include "algebra/polintmod/polintmod.h"
#include "algebra/polintmod/polintmod_univ.h"
#include "numbers/mp/mp.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/values/values.h"

namespace {

// Mod of a value already modulo a prime, by another prime.
constexpr int ZLK_ERR_MOD_OF_MOD = 1601;

// An operation of the type table as a function object: the wrappers run it on
// the held series, and its type names the operation to them.
template <t_idcommon* (*F)(t_cctx*, t_idcommon*, int, t_idcommon*, int)>
struct f_arith {
  t_idcommon* operator()(t_cctx* c, t_idcommon* a, int ta, t_idcommon* b, int tb) const {
    return F(c, a, ta, b, tb);
  }
};
using f_add = f_arith<zlk_id_add>;
using f_sub = f_arith<zlk_id_sub>;
using f_mul = f_arith<zlk_id_mul>;
using f_div = f_arith<zlk_id_div>;
struct f_cmpeq {
  bool operator()(const t_idcommon* a, const t_idcommon* b) const { return zlk_id_cmpeq<bool>(a, b); }
};
struct f_cmpne {
  bool operator()(const t_idcommon* a, const t_idcommon* b) const { return zlk_id_cmpne<bool>(a, b); }
};

// The default cells of a pair no entry covers, read from the table before the
// width's own cells are written: what mixed primes get.
struct t_defaults {
  t_id_fA add, sub, mul, div, gcd;
  t_id_fB gcdext;
  t_id_fF div_euclid;
};
template <class P>
t_defaults& defaults() {
  static t_defaults d{};
  return d;
}
template <class P, class F>
t_id_fA default_of() {
  const t_defaults& d = defaults<P>();
  if constexpr (std::is_same_v<F, f_add>) return d.add;
  else if constexpr (std::is_same_v<F, f_sub>) return d.sub;
  else if constexpr (std::is_same_v<F, f_mul>) return d.mul;
  else return d.div;
}
// Mixed primes answer as the defaults do: never equal.
template <class F>
constexpr bool mismatch_answer() {
  return std::is_same_v<F, f_cmpne>;
}

template <class P>
bool held(const P* a) {
  return a->checkheld();
}
void drop(t_idcommon* a, int ta) {
  if (ta) a->Vdelete();
}

// The plain operand c as a POLPFF value of a's prime, or null after the error of
// polintmod_runerror_notintegral (a
// temporary c is consumed either way).
template <class P>
P* convert_plain(t_cctx* ctx, t_idcommon* c, bool tmp, const P* a) {
  if (!zlk_coef_isringZ(&static_cast<const t_idcoef*>(c)->getcoef())) {
    polintmod_runerror_notintegral(ctx);
    if (tmp) c->Vdelete();
    return nullptr;
  }
  return P::convertfrom(ctx, c, tmp, a->getmodp());
}

// The constant partner c of a held value a, made a value of a's prime; null
// when a is not held or c does not convert (both operands then released).
template <class P>
P* partner_constant(t_cctx* ctx, P* a, int ta, t_idcommon* c, int tc) {
  if (!held(a)) {
    drop(a, ta);
    drop(c, tc);
    return nullptr;
  }
  P* cv = convert_plain<P>(ctx, c, tc != 0, a);
  if (!cv) drop(a, ta);
  return cv;
}

// A result of the inner operation as a new value of the record; after an
// error (some operations leave a zero value behind) nothing.
template <class P>
t_idcommon* result(t_idcommon* r, const typename P::t_modp& modp) {
  if (r && zlk_errorflag()) {
    r->Vdelete();
    r = nullptr;
  }
  return r ? new P(static_cast<t_idcoef*>(r), modp) : nullptr;
}

// The gcd over Z/pZ of the held values: without the table where it needs
// none (a constant, or one variable), else the held values' own gcd.
struct f_gcd_values {
  template <class P>
  t_idcommon* operator()(t_cctx* ctx, const P* a, const P* b) const {
    P g;
    // a refused dense image is the answer: the generic gcd would build it again
    if (gcd_direct(*a, *b, g) || zlk_errorflag()) return g.moveid();
    return zlk_id_gcd(ctx, const_cast<t_idcoef*>(a->getid_const()), 0, const_cast<t_idcoef*>(b->getid_const()), 0);
  }
};

// Two held values of one prime: body(scope's context, a, b) in their scope,
// then both operands released and the result made a value of the prime. An
// empty one: both released, nothing. Two primes: the default cell mixed.
template <class P, class Body>
t_idcommon* idpolintmod_sameprime(t_cctx* ctx, t_idcommon* a0, int ta, t_idcommon* b0, int tb, t_id_fA mixed,
                                  Body body) {
  P* a = P::cast(a0);
  P* b = P::cast(b0);
  if (!held(a) || !held(b)) {
    drop(a0, ta);
    drop(b0, tb);
    return nullptr;
  }
  if (!a->issameprime(*b)) return mixed(ctx, a0, ta, b0, tb);
  const typename P::t_modp modp = a->getmodp();
  t_idcommon* r;
  {
    t_idpolintmod_switchcctx<typename P::t_modp> scope(modp, ctx);
    r = body(scope.getcctx(), a, b);
  }
  drop(a0, ta);
  drop(b0, tb);
  return result<P>(r, modp);
}

template <class P, class F>
t_idcommon* idpolintmod_2op(t_cctx* ctx, t_idcommon* a0, int ta, t_idcommon* b0, int tb) {
  return idpolintmod_sameprime<P>(ctx, a0, ta, b0, tb, default_of<P, F>(), [ta, tb](t_cctx* c, P* a, P* b) {
    t_idcoef* idb = b->move_or_getid(!tb);
    t_idcoef* ida = a->move_or_getid(!ta);
    return F()(c, ida, ta, idb, tb);
  });
}

// a op c (LEFT) or c op a: c a constant made a value of a's prime.
template <class P, class F, bool LEFT>
t_idcommon* idpolintmod_cste(t_cctx* ctx, P* a, int ta, t_idcommon* c, int tc) {
  P* cv = partner_constant(ctx, a, ta, c, tc);
  if (!cv) return nullptr;
  const typename P::t_modp modp = a->getmodp();
  t_idcommon* r;
  {
    t_idpolintmod_switchcctx<typename P::t_modp> scope(modp, ctx);
    t_idcoef* idc = cv->moveid();
    t_idcoef* ida = a->move_or_getid(!ta);
    r = LEFT ? F()(scope.getcctx(), ida, ta, idc, 1) : F()(scope.getcctx(), idc, 1, ida, ta);
  }
  drop(a, ta);
  cv->Vdelete();
  return result<P>(r, modp);
}
template <class P, class F>
t_idcommon* idpolintmod_2op_cste(t_cctx* ctx, t_idcommon* a, int ta, t_idcommon* c, int tc) {
  return idpolintmod_cste<P, F, true>(ctx, P::cast(a), ta, c, tc);
}
template <class P, class F>
t_idcommon* cste_2op_idpolintmod(t_cctx* ctx, t_idcommon* c, int tc, t_idcommon* a, int ta) {
  return idpolintmod_cste<P, F, false>(ctx, P::cast(a), ta, c, tc);
}

template <class P>
t_idcommon* idpolintmod_gcd(t_cctx* ctx, t_idcommon* a0, int ta, t_idcommon* b0, int tb) {
  return idpolintmod_sameprime<P>(ctx, a0, ta, b0, tb, defaults<P>().gcd, f_gcd_values());
}
// A constant on either side, made a value of the other's prime.
template <class P, bool LEFT>
t_idcommon* idpolintmod_gcd_cste(t_cctx* ctx, t_idcommon* a0, int ta, t_idcommon* c, int tc) {
  P* cv = partner_constant(ctx, P::cast(a0), ta, c, tc);
  if (!cv) return nullptr;
  return LEFT ? idpolintmod_gcd<P>(ctx, a0, ta, cv, 1) : idpolintmod_gcd<P>(ctx, cv, 1, a0, ta);
}
template <class P>
t_idcommon* idpolintmod_2op_cste_gcd(t_cctx* ctx, t_idcommon* a, int ta, t_idcommon* c, int tc) {
  return idpolintmod_gcd_cste<P, true>(ctx, a, ta, c, tc);
}
template <class P>
t_idcommon* cste_2op_idpolintmod_gcd(t_cctx* ctx, t_idcommon* c, int tc, t_idcommon* a, int ta) {
  return idpolintmod_gcd_cste<P, false>(ctx, a, ta, c, tc);
}

// The exponent goes on as it is: the power is the series power, not reduced.
template <class P>
t_idcommon* idpolintmod_pow(t_cctx* ctx, t_idcommon* a0, int ta, t_idcommon* e, int te) {
  P* a = P::cast(a0);
  if (!held(a)) {
    drop(a0, ta);
    drop(e, te);
    return nullptr;
  }
  const typename P::t_modp modp = a->getmodp();
  t_idcommon* r;
  {
    t_idpolintmod_switchcctx<typename P::t_modp> scope(modp, ctx);
    r = zlk_id_pow(scope.getcctx(), a->move_or_getid(!ta), ta, e, te);
  }
  drop(a0, ta);
  return result<P>(r, modp);
}

// Euclidean division: the operands stay with the caller; the results carry
// the divisor's record.
template <class P>
bool div_euclid_ids(t_cctx* ctx, const P* a, const t_idcommon* ida, const t_idcommon* idb,
                    const typename P::t_modp& outmodp, t_variable* v, t_idcommon*& q, t_idcommon*& r) {
  t_idcommon *q1 = nullptr, *r1 = nullptr;
  bool ok;
  {
    t_idpolintmod_switchcctx<typename P::t_modp> scope(a->getmodp(), ctx);
    ok = zlk_id_div_euclid(scope.getcctx(), ida, idb, v, q1, r1);
  }
  q = r = nullptr;
  if (ok && q1 && r1) {
    q = new P(static_cast<t_idcoef*>(q1), outmodp);
    r = new P(static_cast<t_idcoef*>(r1), outmodp);
    return true;
  }
  if (q1) q1->Vdelete();
  if (r1) r1->Vdelete();
  return false;
}

template <class P>
bool idpolintmod_2op_qr(t_cctx* ctx, const t_idcommon* a0, const t_idcommon* b0, t_variable* v, t_idcommon*& q,
                        t_idcommon*& r) {
  const P* a = P::cast_const(a0);
  const P* b = P::cast_const(b0);
  q = r = nullptr;
  if (!held(a) || !held(b)) return false;
  if (!a->issameprime(*b)) return defaults<P>().div_euclid(ctx, a0, b0, v, q, r);
  return div_euclid_ids<P>(ctx, a, a->getid_const(), b->getid_const(), b->getmodp(), v, q, r);
}

template <class P, bool LEFT>
bool idpolintmod_cste_qr(t_cctx* ctx, const P* a, const t_idcommon* c, t_variable* v, t_idcommon*& q,
                         t_idcommon*& r) {
  q = r = nullptr;
  if (!held(a)) return false;
  P* cv = convert_plain<P>(ctx, const_cast<t_idcommon*>(c), false, a);
  if (!cv) return false;
  const bool ok = LEFT ? div_euclid_ids<P>(ctx, a, a->getid_const(), cv->getid_const(), a->getmodp(), v, q, r)
                       : div_euclid_ids<P>(ctx, a, cv->getid_const(), a->getid_const(), a->getmodp(), v, q, r);
  cv->Vdelete();
  return ok;
}
template <class P>
bool idpolintmod_2op_cste_qr(t_cctx* ctx, const t_idcommon* a, const t_idcommon* c, t_variable* v, t_idcommon*& q,
                             t_idcommon*& r) {
  return idpolintmod_cste_qr<P, true>(ctx, P::cast_const(a), c, v, q, r);
}
template <class P>
bool cste_2op_idpolintmod_qr(t_cctx* ctx, const t_idcommon* c, const t_idcommon* a, t_variable* v, t_idcommon*& q,
                             t_idcommon*& r) {
  return idpolintmod_cste_qr<P, false>(ctx, P::cast_const(a), c, v, q, r);
}

template <class P>
void idpolintmod_2op_3op(t_cctx* ctx, const t_idcommon* a0, const t_idcommon* b0, t_idcommon*& g, t_idcommon*& u,
                         t_idcommon*& w) {
  const P* a = P::cast_const(a0);
  const P* b = P::cast_const(b0);
  g = u = w = nullptr;
  if (!held(a) || !held(b)) return;
  if (!a->issameprime(*b)) return defaults<P>().gcdext(ctx, a0, b0, g, u, w);
  t_idcommon *g1 = nullptr, *u1 = nullptr, *w1 = nullptr;
  {
    t_idpolintmod_switchcctx<typename P::t_modp> scope(a->getmodp(), ctx);
    zlk_id_gcdext(scope.getcctx(), a->getid_const(), b->getid_const(), g1, u1, w1);
  }
  g = result<P>(g1, b->getmodp());
  u = result<P>(u1, b->getmodp());
  w = result<P>(w1, b->getmodp());
}

template <class P, class F>
bool idpolintmod_2op_to_bool(const t_idcommon* a0, const t_idcommon* b0) {
  const P* a = P::cast_const(a0);
  const P* b = P::cast_const(b0);
  if (!held(a) || !held(b)) return mismatch_answer<F>();
  if (!a->issameprime(*b)) return mismatch_answer<F>();
  t_idpolintmod_switchcctx<typename P::t_modp> scope(a->getmodp(), nullptr);
  return F()(a->getid_const(), b->getid_const());
}

// A POLPFF value against a constant or series (either side), the POLPFF
// operand first: the plain one reduced mod p.
template <class P, class F>
bool cmp_plain(const P* a, const t_idcommon* c) {
  if (!held(a)) return mismatch_answer<F>();
  P* cv = convert_plain<P>(t_cctx::getLocalCctx(), const_cast<t_idcommon*>(c), false, a);
  if (!cv) return mismatch_answer<F>();
  bool r;
  {
    t_idpolintmod_switchcctx<typename P::t_modp> scope(a->getmodp(), nullptr);
    r = F()(a->getid_const(), cv->getid_const());
  }
  cv->Vdelete();
  return r;
}
template <class P, class F>
bool idpolintmod_2op_cste_to_bool(const t_idcommon* a, const t_idcommon* c) {
  return cmp_plain<P, F>(P::cast_const(a), c);
}
template <class P, class F>
bool cste_idpolintmod_2op_to_bool(const t_idcommon* c, const t_idcommon* a) {
  return cmp_plain<P, F>(P::cast_const(a), c);
}

template <class A>
t_idcommon* idpolintmod_convert_generic_from_Z(t_cctx* ctx, t_idcommon* a, int ta, t_idcommon* b, int tb) {
  return idpolintmod_convert_from_Z(ctx, a, ta != 0, b, tb != 0);
}

// Mod(u, p) of a value u already modulo a prime: the same prime gives u again;
// another is refused by name, for u no longer holds the integers it came from.
template <class P>
t_idcommon* idpolintmod_remod(t_cctx* ctx, t_idcommon* a0, int ta, t_idcommon* b0, int tb) {
  P* a = P::cast(a0);
  const unsigned long long own = (unsigned long long)a->getmodp().getNscalar();
  t_idcommon* r = nullptr;
  if (b0->Visinteger() && (unsigned long long)b0->Vgetinteger() == own)
    r = ta ? a0 : a0->Vcopy();
  else
    zlk_runerror(ctx, ZLK_ERR_MOD_OF_MOD, own);
  if (!r) drop(a0, ta);
  drop(b0, tb);
  return r;
}

template <class M>
void idpolintmod_vtable_init_tmpl() {
  typedef t_idpolintmod<M> P;
  zlk_idcommontmpl_vtable_init<P>(ZLK_MSG_POLINTMOD_HEADING, 0);
  const short f = P::getregisteredflag();
  t_id_vtable* v = g_zlk_id_vtable;
  v[f].type_name = "POLPFF";
  v[f].loadF = idpolintmod_loadF;
  t_defaults& d = defaults<P>();
  d.add = v[f].add[f];
  d.sub = v[f].sub[f];
  d.mul = v[f].mul[f];
  d.div = v[f].div[f];
  d.gcd = v[f].gcd[f];
  d.gcdext = v[f].gcdext[f];
  d.div_euclid = v[f].div_euclid[f];

  const short S = IDF_SERIE, K = IDF_CONSTANTE;
  v[S].modp[K] = idpolintmod_convert_generic_from_Z<t_serie>;
  v[K].modp[K] = idpolintmod_convert_generic_from_Z<t_constante>;
  v[f].modp[K] = idpolintmod_remod<P>;
  auto arith = [&](t_id_fA* t_id_vtable::*col, t_id_fA pp, t_id_fA pk, t_id_fA kp) {
    (v[f].*col)[f] = pp;
    (v[f].*col)[K] = pk;
    (v[K].*col)[f] = kp;
  };
  arith(&t_id_vtable::mul, idpolintmod_2op<P, f_mul>, idpolintmod_2op_cste<P, f_mul>, cste_2op_idpolintmod<P, f_mul>);
  arith(&t_id_vtable::div, idpolintmod_2op<P, f_div>, idpolintmod_2op_cste<P, f_div>, cste_2op_idpolintmod<P, f_div>);
  arith(&t_id_vtable::add, idpolintmod_2op<P, f_add>, idpolintmod_2op_cste<P, f_add>, cste_2op_idpolintmod<P, f_add>);
  arith(&t_id_vtable::sub, idpolintmod_2op<P, f_sub>, idpolintmod_2op_cste<P, f_sub>, cste_2op_idpolintmod<P, f_sub>);
  arith(&t_id_vtable::gcd, idpolintmod_gcd<P>, idpolintmod_2op_cste_gcd<P>, cste_2op_idpolintmod_gcd<P>);
  v[f].div_euclid[f] = idpolintmod_2op_qr<P>;
  v[f].div_euclid[K] = idpolintmod_2op_cste_qr<P>;
  v[K].div_euclid[f] = cste_2op_idpolintmod_qr<P>;
  v[f].gcdext[f] = idpolintmod_2op_3op<P>;
  v[f].pow[K] = idpolintmod_pow<P>;
  v[f].cmpeq_bool[f] = idpolintmod_2op_to_bool<P, f_cmpeq>;
  v[f].cmpeq_bool[K] = idpolintmod_2op_cste_to_bool<P, f_cmpeq>;
  v[K].cmpeq_bool[f] = cste_idpolintmod_2op_to_bool<P, f_cmpeq>;
  v[f].cmpeq_bool[S] = idpolintmod_2op_cste_to_bool<P, f_cmpeq>;
  v[f].cmpne_bool[f] = idpolintmod_2op_to_bool<P, f_cmpne>;
  v[f].cmpne_bool[K] = idpolintmod_2op_cste_to_bool<P, f_cmpne>;
  v[K].cmpne_bool[f] = cste_idpolintmod_2op_to_bool<P, f_cmpne>;
  v[f].cmpne_bool[S] = idpolintmod_2op_cste_to_bool<P, f_cmpne>;
}

}  // namespace

void idpolintmod_vtable_init() {
  idpolintmod_vtable_init_tmpl<t_modscalar1<unsigned char> >();
  idpolintmod_vtable_init_tmpl<t_modscalar1<unsigned short> >();
  idpolintmod_vtable_init_tmpl<t_modscalar1<unsigned int> >();
}
