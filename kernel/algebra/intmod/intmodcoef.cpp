// The modular setting's primality test and the residue kinds (integers modulo
// p of 8, 16 and 32 bits): registration, arithmetic, conversions, printing and
// statistics. Every cell reads p from the context it runs in (the calling
// thread's when none is passed); a residue 0 is never stored.
#include <climits>
#include <gmp.h>
#include "algebra/intmod/intmod.h"
#include "algebra/intmod/intmodinfo.h"
#include "algebra/intmod/modtyped.h"
#include "blocks/cells/cells.h"
#include "blocks/registers/registers.h"
#include "blocks/core/core.h"
#include "blocks/homog/homog.h"
#include "coef/clean.h"
#include "coef/coefnum_shared.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "coef/intmodcoef.h"
#include "numbers/mp/mp.h"
#include "numbers/modes/modes.h"
#include "output/affiche.h"
#include "output/affmod.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"

bool llisprime(int64_t n) {
  if (n < 2) return false;
  mpz_t x, q;
  mpz_init(x);
  mpz_init(q);
  mpz_set_si(x, (long)n);
  mpz_sub_ui(q, x, 1);
  mpz_nextprime(q, q);
  bool prime = mpz_cmp(q, x) == 0;
  if (!prime) {
    int answer = 1;
    for (int i = 1; i <= 9 && answer == 1; ++i) answer = mpz_probab_prime_p(x, 50 * i);
    prime = answer != 0;
  }
  mpz_clear(q);
  mpz_clear(x);
  return prime;
}

namespace {

template <class T>
using K = t_intmodcoef<T>;

// The element step of a residue block product: product and sum modulo the
// prime of the calling thread's context, read for every product (a worker
// computes on its copy of the context, which holds the same prime).
template <class T>
struct t_residue_fminc {
  void operator()(T& r, const T& x, const T& y) const { fminc(r, x, y); }
};

template <class T>
T res(const coef& c) {
  T r;
  K<T>::coef2data(r, c);
  return r;
}

// The balanced integer -h .. h of a residue, h = (p - 1) / 2.
template <class T>
long long balanced(T r, const t_modscalar1<T>& s) {
  const long long v = s.to_ext(r), n = s.getN();
  return v <= (n >> 1) ? v : v - n;
}

// A residue owns nothing: copies are its bytes, releasing is the zero kind.
coef intmod_copycoef(coef c) { return c; }
void intmod_deletecoef(coef* c) { coef_setzero(*c); }
void release(coef* c, int keep) {
  if (!keep) coef_setzero(*c);
}

template <class T>
coef int2coef(int a) {
  const t_modscalar1<T> s = zlk_modscalar<T>();
  return K<T>::copy2coef(t_intmodinfo::from_ext<T>(a, s));
}
template <class T>
coef ll2coef(long long a) {
  mpz_t z;
  mpz_init_set_si(z, (long)a);
  const T r = t_intmodinfo::from_ext<T>(z, zlk_modscalar<T>());
  mpz_clear(z);
  return K<T>::copy2coef(r);
}
template <class T>
long long coef2ll(const coef* c) {
  return balanced(K<T>::coef2type(*c), zlk_modscalar<T>());
}
template <class T>
double coef2dbl(const coef* c) {
  return (double)coef2ll<T>(c);
}

template <class T>
coef add(t_cctx* ctx, coef* a, int ka, coef* b, int kb, int) {
  const coef r = K<T>::copy2coef(modadd(res<T>(*a), res<T>(*b), zlk_modscalar<T>(ctx)));
  release(a, ka);
  release(b, kb);
  return r;
}
template <class T>
coef mulnotr(t_cctx* ctx, coef* a, int ka, coef* b, int kb, int) {
  const coef r = K<T>::copy2coef(modmul(res<T>(*a), res<T>(*b), zlk_modscalar<T>(ctx)));
  release(a, ka);
  release(b, kb);
  return r;
}
template <class T>
coef multr(t_cctx* ctx, coef* a, int ka, coef* b, int kb, t_troncworkstack const*, int) {
  return mulnotr<T>(ctx, a, ka, b, kb, 0);
}
template <class T>
void fmaccnotr(t_cctx* ctx, coef* dest, coef& a, int ka, coef& b, int kb, int) {
  const t_modscalar1<T> s = zlk_modscalar<T>(ctx);
  *dest = K<T>::copy2coef(modadd(res<T>(*dest), modmul(res<T>(a), res<T>(b), s), s));
  release(&a, ka);
  release(&b, kb);
}

// The residue of a GMP integer under the context's record of width T.
template <class T>
T reduce(t_cctx* ctx, const coef& z) {
  return t_intmodinfo::from_ext<T>(intmpof(z), zlk_modscalar<T>(ctx));
}
void release_intmp(coef* z, int keep) {
  if (!keep) dropcoef(z, 0);
}
template <class T>
coef mul_intmp(t_cctx* ctx, coef* a, int ka, coef* z, int kz, int) {
  const t_modscalar1<T> s = zlk_modscalar<T>(ctx);
  const coef r = K<T>::copy2coef(modmul(res<T>(*a), reduce<T>(ctx, *z), s));
  release(a, ka);
  release_intmp(z, kz);
  return r;
}
template <class T>
coef intmp_mul(t_cctx* ctx, coef* z, int kz, coef* a, int ka, int) {
  return mul_intmp<T>(ctx, a, ka, z, kz, 0);
}

template <class T>
coef power_ui(t_cctx* ctx, coef* a, int ka, unsigned int e) {
  const coef r = K<T>::copy2coef(modpow1(res<T>(*a), e, zlk_modscalar<T>(ctx)));
  release(a, ka);
  return r;
}

// a^e for an exponent of any size (a GMP integer): a nonzero residue has an
// order dividing p - 1, so the exponent counts modulo p - 1 (a negative one
// too); zero to a positive power is zero, to a negative one error 302. The
// exponent stays the caller's.
template <class T>
coef power_intmp(coef* a, int ka, coef const* e) {
  t_cctx* ctx = t_cctx::getLocalCctx();
  const t_modscalar1<T> s = zlk_modscalar<T>(ctx);
  const T x = res<T>(*a);
  release(a, ka);
  const __mpz_struct* z = intmpof(*e);
  const int sign = mpz_sgn(z);
  if (x == 0 || s.getN() < 2) {
    if (sign < 0) {
      zlk_runerror(ctx, 302);
      return coef_zero();
    }
    return K<T>::copy2coef(sign == 0 ? s.one() : x);
  }
  const unsigned long k = mpz_fdiv_ui(z, (unsigned long)(s.getN() - 1));
  return K<T>::copy2coef(modpow1(x, (unsigned int)k, s));
}

// a / b: a times the inverse of b. A zero divisor is run-time error 302, the
// handed-over operands released, no value.
template <class T>
coef division(t_cctx* ctx, coef* a, int ka, coef* b, int kb) {
  const T d = res<T>(*b);
  if (d == 0) {
    zlk_runerror(ctx, 302);
    release(a, ka);
    release(b, kb);
    return coef_zero();
  }
  const t_modscalar1<T> s = zlk_modscalar<T>(ctx);
  const T inv = s.from_ext(modinv(s.to_ext(d), s));
  const coef r = K<T>::copy2coef(modmul(res<T>(*a), inv, s));
  release(a, ka);
  release(b, kb);
  return r;
}

coef ordcoef(coef* c) { return *c; }
coef abs_coef(t_cctx*, coef* c, int) { return *c; }

template <class T>
coef gcd(t_cctx* ctx, coef const*, coef const*) {
  return K<T>::copy2coef(zlk_modscalar<T>(ctx).one());
}
// g = 1 = 0*a + b^-1*b.
template <class T>
void gcdext(t_cctx* ctx, coef const*, coef const* b, coef* g, coef* u, coef* v) {
  const t_modscalar1<T> s = zlk_modscalar<T>(ctx);
  *g = K<T>::copy2coef(s.one());
  *u = coef_zero();
  const T d = res<T>(*b);
  *v = d ? K<T>::copy2coef(s.from_ext(modinv(s.to_ext(d), s))) : coef_zero();
}

template <class T>
int cmpeq(coef const* a, coef const* b) {
  return res<T>(*a) == res<T>(*b);
}
template <class T>
int cmpeq0(coef const* a, coef const*) {
  return res<T>(*a) == 0;
}
template <class T>
int cmp0eq(coef const*, coef const* b) {
  return res<T>(*b) == 0;
}

// One term of a distributed display: the balanced value, a negative one after
// the plus separator.
template <class T>
int dist_coef(t_cctx* ctx, FILE* f, coef const* c, list_sortie* head, list_sortie* tail, int first) {
  return sortie_dist(ctx, f, K<T>::coef2type(*c), head, tail, first);
}

template <class T>
void statcoef(coef const* c, t_statcount* n, t_statcount*, t_statcount*, t_statcount* bytes) {
  if (K<T>::coef2type(*c) != 0) *n += 1;
  *bytes += sizeof(T);
}

// Into the integers of mode 2: the balanced value as a GMP integer.
template <class T>
void to_intmp(coef* c) {
  const long long v = balanced(K<T>::coef2type(*c), zlk_modscalar<T>());
  intmp_setll(*c, v);
}
void keep_residue(coef*) {}
coef copy_residue(coef c) { return c; }

// A GMP integer into mode 7: the residue of the setting's width.
int intmp_residuekind(uint64_t& width) {
  t_cctx* ctx = t_cctx::getLocalCctx();
  const t_intmodinfo* info = ctx ? ctx->cgetIntModInfo() : nullptr;
  width = info ? info->gettypesize() : 0;
  return width;
}
}  // namespace

// Without a modulus (a context put in mode 7 from outside, never given a
// prime) there is no residue to make: run-time error 911, the value zero.
coef intmodcoef_convertmodenumcopy_intmpcoef(coef z) {
  if (z.flag == BH_ZERO) return z;
  uint64_t w;
  intmp_residuekind(w);
  switch (w) {
    case 1: return K<unsigned char>::copy2coef(reduce<unsigned char>(nullptr, z));
    case 2: return K<unsigned short>::copy2coef(reduce<unsigned short>(nullptr, z));
    case 4: return K<unsigned int>::copy2coef(reduce<unsigned int>(nullptr, z));
  }
  zlk_runerror(ZLK_ERR_INTMOD_NOMODULUS);
  return coef_zero();
}
void intmodcoef_convertmodenum_intmpcoef(coef* z) {
  const coef r = intmodcoef_convertmodenumcopy_intmpcoef(*z);
  dropcoef(z, 0);
  *z = r;
}

namespace {

template <class T>
void register_kind() {
  if (!zlk_coefnum_register(sizeof(T), K<T>::s_flag, K<T>::s_type)) return;
  const int k = K<T>::s_type;
  t_intmodcoef_memflag::setflag(sizeof(T), k);
  t_coef_vtable& r = g_zlk_coef_vtable[k];
  coef_vtable_init_coefnum(k);
  r.name = "MOD";
  r.copycoef = intmod_copycoef;
  // a leaf of either recursive form: the dense and sparse conversions copy it
  r.pleintocreu = r.creutoplein = intmod_copycoef;
  r.deletecoef = intmod_deletecoef;
  // residues are exact: cleaning leaves them as they are
  r.clean_eps = clean_coef_eps_default;
  r.clean_rateps = clean_coef_rateps_default;
  r.int2coef = int2coef<T>;
  r.ll2coef = ll2coef<T>;
  r.coef2ll = coef2ll<T>;
  r.coef2dbl = coef2dbl<T>;
  r.convertmodenum[NUMRATMP] = to_intmp<T>;
  r.convertmodenum[NUMINTMOD] = keep_residue;
  r.convertmodenumcopy[NUMINTMOD] = copy_residue;
  r.aff_fact_coef = sortie_fact_reel_file_coef<T>;
  r.MLConcept_write = intmodcoef_MLConcept_write<T>;
  r.sortie_dist = dist_coef<T>;
  r.add[k] = add<T>;
  r.mulnotr[k] = mulnotr<T>;
  r.multr[k] = multr<T>;
  r.fmaccnotr.set(k, k, fmaccnotr<T>);
  r.mulnotr[BH_INTMP] = mul_intmp<T>;
  g_zlk_coef_vtable[BH_INTMP].mulnotr[k] = intmp_mul<T>;
  r.power_ui = power_ui<T>;
  r.power_real[BH_INTMP] = power_intmp<T>;
  // the zero divisor too: 302 whatever cell the zero kind's registration leaves
  r.division[k] = r.division[BH_ZERO] = division<T>;
  r.ord = ordcoef;
  r.abs = abs_coef;
  r.gcd[k] = gcd<T>;
  r.gcd_allcoef = intmp_gcd_allcoef;
  for (const int s : {BH_POLY, BH_POLP}) r.gcd[s] = g_zlk_coef_vtable[s].gcd[k] = intmp_gcd_polrcoef;
  r.gcdext[k] = gcdext<T>;
  r.cmpeq[k] = cmpeq<T>;
  r.cmpeq[BH_ZERO] = cmpeq0<T>;
  g_zlk_coef_vtable[BH_ZERO].cmpeq[k] = cmp0eq<T>;
  r.foreach_cmtabanstat = statcoef<T>;
  // the block cells: queries, compaction, a residue stored into a block of its
  // kind, and the block product of the kind with itself only
  hcoef_compact_residuecells<T>(r);
  hcoef_register_residue<T>(r, k);
  r.Hcoef_affectcoef[k] = zlk_Hcoef_affectcoef_Hcoef<T*, T>;
  HDALmul2bloc_register(k, k, k, zlk_Hcoef_hdalmul2bloc<T*, T*, T*, t_residue_fminc<T>>);
}

eBHTypeCoef modularkind(t_cctx* ctx) {
  const t_intmodinfo* info = ctx ? ctx->getIntModInfo() : nullptr;
  return (eBHTypeCoef)t_intmodcoef_memflag::getflag(info ? info->gettypesize() : 0);
}

}  // namespace

void coefintmod_initvtable(t_cctx*) {
  register_kind<unsigned char>();
  register_kind<unsigned short>();
  register_kind<unsigned int>();
  t_coef_vtable& z = g_zlk_coef_vtable[BH_INTMP];
  z.convertmodenum[NUMINTMOD] = intmodcoef_convertmodenum_intmpcoef;
  z.convertmodenumcopy[NUMINTMOD] = intmodcoef_convertmodenumcopy_intmpcoef;
  modenum_register_modularkind(modularkind);
}
