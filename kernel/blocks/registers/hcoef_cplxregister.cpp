/*
 * Fills the tables through which operations on coefficient blocks are looked up: one record of
 * function pointers per element kind, with many slots indexed by the other operand's kind, and a
 * register of block products keyed by two factor kinds and a destination kind.
 * hcoef_cplxkernels_numbercells does this for one kind: templates first install the regular cells,
 * then a switch adds or overwrites the special ones, so that order must stay. A cell for a mixed
 * pair often sits in the partner's record, so handling one kind also changes the records of
 * others. The hand-written functions at the top serve mainly elements that own GMP, MPFR or MPC
 * storage, where setting, measuring and narrowing go through library calls.
 */
#include "blocks/registers/hcoef_cplxregister.h"
#include <cassert>
#include <mpfr.h>
#include "blocks/cells/hcoef_cplxkernels.h"
#include "blocks/core/hcoef_elements.h"
#include "blocks/core/hcoef_extract.h"
#include "blocks/cells/hcoef_queries.h"
#include "blocks/core/hterme.h"
#include "blocks/core/hmul2bloc.h"
#include "blocks/homog/hmul2bloc_kernel.h"
#include "coef/coefutil.h"

// ---- hand-written entries ----
namespace {
// The pointee is an array of one struct, the same type as mpc_t, so a reference to an element
// decays to the pointer that MPC calls take.
typedef __mpc_struct (*t_mpcelem)[1];
}  // namespace

// Copies no digits: a nonzero result points at the element inside the block, so it is good only
// while the block keeps that storage. A zero element comes back as the plain zero coefficient,
// with no link to the block.
coef zfpmp_extract_Hcoef(Hcoef const* b, int pos) {
  auto& e = hcoef_elem<t_mpcelem>(const_cast<void*>(b->data), pos);
  return zlk_iszero(e) ? coef_zero() : hcoef_borrowed(BH_ZFPMP, &e);
}
namespace {
// The zero coefficient for a zero element, else a view of kind K into the block.
template <int K>
coef inplace_view(Hcoef const* b, int pos) {
  auto& e = hcoef_elem<t_hcoef_elem<K>>(const_cast<void*>(b->data), pos);
  return zlk_iszero(e) ? coef_zero() : hcoef_borrowed(K, &e);
}
}  // namespace
coef zquad_extract_Hcoef(Hcoef const* b, int pos) { return inplace_view<BH_ZQUAD>(b, pos); }
coef zintdbl_extract_Hcoef(Hcoef const* b, int pos) { return inplace_view<BH_ZINTDBL>(b, pos); }
coef zintquad_extract_Hcoef(Hcoef const* b, int pos) { return inplace_view<BH_ZINTQUAD>(b, pos); }
// Writes into the element as it stands, so it must already be initialised; it keeps its precision.
// 0 and 1 are exact at every precision, so the rounding mode plays no part.
void zfpmp_affect0Hcoef(Hcoef* b, int pos) { mpc_set_si_si(hcoef_elem<t_mpcelem>(b->data, pos), 0, 0, MPC_RNDNN); }
void zfpmp_affect1Hcoef(Hcoef* b, int pos) { mpc_set_si_si(hcoef_elem<t_mpcelem>(b->data, pos), 1, 0, MPC_RNDNN); }
// Rounds n multiprecision complex numbers to complex doubles, from s at sp to d at dp. With dp =
// 2, sp = 5 and n = 3, elements 5 to 7 land in 2 to 4. Both ranges must lie inside their blocks,
// as nothing here checks them; n = 0 writes nothing.
void zdbl_affect_indice_zfpmpHcoef(Hcoef* d, int dp, Hcoef const* s, int sp, int n) {
  for (int64_t i = 0; i < n; ++i) convert(hcoef_elem<complexe*>(d->data, dp + i), hcoef_elem<t_mpcelem>(s->data, sp + i));
}
namespace {
// stat_hcoef, then the heap bytes every element holds, zero or not.
template <class P, class F>
void stat_withlimbs(Hcoef const* b, t_statcount* nonzero, t_statcount* blocks, t_statcount* bytes, F limbs) {
  stat_hcoef(b, nonzero, blocks, bytes);
  t_statcount n = 0;
  // Zeros are visited too, since an MPFR zero still holds the limbs of its full precision. A GMP
  // integer zero adds nothing here, because its size in limbs is 0.
  for (int64_t i = 0; i < b->count; ++i) n += (t_statcount)limbs(hcoef_elem<P>(b->data, i));
  *bytes += n;
}
}  // namespace
void zfpmp_statHcoef(Hcoef const* b, t_statcount* nonzero, t_statcount* blocks, t_statcount* bytes) {
  stat_withlimbs<t_mpcelem>(b, nonzero, blocks, bytes, [](const auto& e) {
    // The size follows from the precision, not the value, and the two parts may differ in
    // precision. With 64-bit limbs, a 100-bit part takes two limbs, 16 bytes, so an element with
    // two such parts adds 32.
    return mpfr_custom_get_size(mpfr_get_prec(mpc_realref(e))) + mpfr_custom_get_size(mpfr_get_prec(mpc_imagref(e)));
  });
}
void fpmp_statHcoef(Hcoef const* b, t_statcount* nonzero, t_statcount* blocks, t_statcount* bytes) {
  stat_withlimbs<__mpfr_struct (*)[1]>(b, nonzero, blocks, bytes,
                                       [](const auto& e) { return mpfr_custom_get_size(mpfr_get_prec(e)); });
}
namespace {
typedef __mpz_struct (*t_mpzelem)[1];
typedef __mpfr_struct (*t_mpfrelem)[1];
}  // namespace
void intmp_affect1Hcoef(Hcoef* b, int pos) { mpz_set_ui(hcoef_elem<t_mpzelem>(b->data, pos), 1); }
void fpmp_affect1Hcoef(Hcoef* b, int pos) { mpfr_set_ui(hcoef_elem<t_mpfrelem>(b->data, pos), 1, MPFR_RNDN); }
namespace {
// The setter is a template argument, so each kind gets its own loop with a direct call. The
// elements must be initialised beforehand; an empty block is left alone.
template <void (*ONE)(Hcoef*, int)>
void setall_1(Hcoef* b) {
  for (int i = 0; i < b->count; ++i) ONE(b, i);
}
}  // namespace
void intmp_setall_1Hcoef(Hcoef* b) { setall_1<intmp_affect1Hcoef>(b); }
void fpmp_setall_1Hcoef(Hcoef* b) { setall_1<fpmp_affect1Hcoef>(b); }
// GMP integers report the mode of GMP rationals, not one of their own. The block is not read, so
// the answer is the same for an empty one.
t_eModeNum* intmp_modenum_descript_Hcoef(Hcoef const*, t_eModeNum* m) { return *m = NUMRATMP, m; }
t_eModeNum* fpmp_modenum_descript_Hcoef(Hcoef const*, t_eModeNum* m) { return *m = NUMFPMP, m; }
// the limbs in use, not those allocated: what the number's value needs
void intmp_statHcoef(Hcoef const* b, t_statcount* nonzero, t_statcount* blocks, t_statcount* bytes) {
  // mpz_size ignores the sign: with 64-bit limbs, 2^64 and -2^64 each count two limbs, 16 bytes.
  stat_withlimbs<__mpz_struct (*)[1]>(b, nonzero, blocks, bytes,
                                      [](const auto& e) { return sizeof(mp_limb_t) * mpz_size(e); });
}
void zintmp_statHcoef(Hcoef const* b, t_statcount* nonzero, t_statcount* blocks, t_statcount* bytes) {
  stat_withlimbs<t_zintmp*>(b, nonzero, blocks, bytes, [](const t_zintmp& e) {
    return sizeof(mp_limb_t) * (mpz_size(e.re) + mpz_size(e.im));
  });
}
void zintmp_affect0Hcoef(Hcoef* b, int pos) {
  const int zero = 0;
  assign(hcoef_elem<t_zintmp*>(b->data, pos), zero);
}
void zintmp_affect1Hcoef(Hcoef* b, int pos) {
  const int one = 1;
  assign(hcoef_elem<t_zintmp*>(b->data, pos), one);
}

// ---- GMP rationals (18) ----
namespace {
typedef __mpq_struct (*t_mpqelem)[1];
// Repeats the typedef made above in the same unnamed namespace, which C++ allows only while both
// name the same type; change them together.
typedef __mpz_struct (*t_mpzelem)[1];
// Element steps whose temporaries live for a whole call: one rational product
// P, and T for the integer read as a rational.
struct t_ratmp_step {
  // Scratch that each call overwrites, so one step object must not serve two threads at once.
  // Keeping it across calls saves an init and a clear per element pair.
  mpq_t p;
  t_ratmp_step() { mpq_init(p); }
  ~t_ratmp_step() { mpq_clear(p); }
  // A member-wise copy would share the limbs of p, and both destructors would then clear them.
  t_ratmp_step(const t_ratmp_step&) = delete;
  void operator()(__mpq_struct* r, const __mpq_struct* a, const __mpq_struct* b) {
    // The product needs its own place because r holds the running sum. With r = 1/2, a = 2/3 and b
    // = 3/4, p becomes 1/2 and r becomes 1. Both GMP calls leave canonical fractions, given
    // canonical operands.
    mpq_mul(p, a, b);
    mpq_add(r, r, p);
  }
};
struct t_ratmp_intmp_step {
  mpq_t t, p;
  t_ratmp_intmp_step() {
    mpq_init(t);
    mpq_init(p);
  }
  ~t_ratmp_intmp_step() {
    mpq_clear(t);
    mpq_clear(p);
  }
  t_ratmp_intmp_step(const t_ratmp_intmp_step&) = delete;
  void operator()(__mpq_struct* r, const __mpq_struct* a, const __mpz_struct* b) {
    // Gives t the denominator 1, so it is canonical without a reduction. With r = 1/6, a = 1/3 and
    // b = 4, t is 4/1, p is 4/3 and r ends as 3/2.
    mpq_set_z(t, b);
    mpq_mul(p, a, t);
    mpq_add(r, r, p);
  }
};
}  // namespace
// The template arguments are first factor, second factor, destination, then the step that adds one
// product into a destination element.
const t_HDALmul2bloc_fn ratmp_hdalmul2bloc_ratmpratmpratmp =
    zlk_Hcoef_hdalmul2bloc<t_mpqelem, t_mpqelem, t_mpqelem, t_ratmp_step>;
// The step takes the integer as its second operand, so this function fits only the key with the
// rational kind first, as it is registered below.
const t_HDALmul2bloc_fn ratmp_hdalmul2bloc_ratmpintmpratmp =
    zlk_Hcoef_hdalmul2bloc<t_mpqelem, t_mpzelem, t_mpqelem, t_ratmp_intmp_step>;

// Zero and one are both written over denominator 1, the canonical form on which the integrality
// tests below depend.
void ratmp_affect0Hcoef(Hcoef* b, int pos) { mpq_set_si(hcoef_elem<t_mpqelem>(b->data, pos), 0, 1); }
void ratmp_affect1Hcoef(Hcoef* b, int pos) { mpq_set_si(hcoef_elem<t_mpqelem>(b->data, pos), 1, 1); }
void ratmp_statHcoef(Hcoef const* b, t_statcount* nonzero, t_statcount* blocks, t_statcount* bytes) {
  stat_withlimbs<t_mpqelem>(b, nonzero, blocks, bytes, [](const auto& e) {
    // A zero rational is stored as 0/1, so it still counts one limb for its denominator, unlike an
    // integer zero.
    return sizeof(mp_limb_t) * (mpz_size(mpq_numref(e)) + mpz_size(mpq_denref(e)));
  });
}
void ratmp_convert_intmpHcoef(Hcoef* b, eBHTypeCoef target) {
  const int64_t n = b->count;
  // The new elements are built beside the old ones, so b stays readable for the whole loop and
  // changes only at the final replacement.
  t_hdalfill data((int)n, target);
  for (int64_t i = 0; i < n; ++i) {
    const __mpq_struct* e = hcoef_elem<t_mpqelem>(b->data, i);
    // reached only through the zero analysis, once every denominator is 1
    assert(mpz_cmp_ui(mpq_denref(e), 1) == 0);
    // The numerator is the whole value only because the denominator is 1: 5/1 becomes 5, while 3/2
    // would become 3. Whoever calls this must have checked every element first.
    mpz_set(hcoef_elem<t_mpzelem>(data.get(), i), mpq_numref(e));
  }
  // take() hands the filled storage over to the block, whose kind becomes target in the same step,
  // so data and kind do not disagree.
  Hcoef_replace(b, data.take(), target);
}
// After the ordinary zero analysis, narrows a block of rationals to GMP integers when no fraction
// is left. The block's kind and storage may therefore change under the caller, and views taken
// into it earlier must not be used afterwards.
void ratmpsupzero_an_Hcoef(Hcoef* b, int* nonzero, int* keepkind) {
  zlk_Hcoef_supzero_an_reel<t_mpqelem>(b, nonzero, keepkind);
  if (!*nonzero) return;
  for (int64_t i = 0; i < b->count; ++i) {
    const __mpq_struct* e = hcoef_elem<t_mpqelem>(b->data, i);
    // One true fraction keeps the whole block rational: 3, 0, 4 narrows, while 3, 1/2, 4 stops at
    // the second element. The test relies on canonical form, since 4/2 would count as a fraction.
    if (mpq_sgn(e) != 0 && mpz_cmp_ui(mpq_denref(e), 1) != 0) return;
  }
  changtype_coef(b, BH_INTMP);
}

// ---- complex GMP rationals (19) ----
void zratmp_affect0Hcoef(Hcoef* b, int pos) {
  const int zero = 0;
  assign(hcoef_elem<t_zratmp*>(b->data, pos), zero);
}
void zratmp_affect1Hcoef(Hcoef* b, int pos) {
  const int one = 1;
  assign(hcoef_elem<t_zratmp*>(b->data, pos), one);
}
void zratmp_statHcoef(Hcoef const* b, t_statcount* nonzero, t_statcount* blocks, t_statcount* bytes) {
  stat_withlimbs<t_zratmp*>(b, nonzero, blocks, bytes, [](const t_zratmp& e) {
    return sizeof(mp_limb_t) * ((t_statcount)mpz_size(mpq_numref(e.re)) + mpz_size(mpq_denref(e.re)) +
                                mpz_size(mpq_numref(e.im)) + mpz_size(mpq_denref(e.im)));
  });
}
namespace {
// Both parts must be integers: 2+3i passes, 2+i/2 does not. A canonical zero is 0/1 in each part
// and passes, so callers need no separate test for zero.
bool zratmp_integral(const t_zratmp& e) {
  return mpz_cmp_ui(mpq_denref(e.re), 1) == 0 && mpz_cmp_ui(mpq_denref(e.im), 1) == 0;
}
}  // namespace
void zratmp_convert_zintmpHcoef(Hcoef* b, eBHTypeCoef target) {
  const int64_t n = b->count;
  // The fill is laid out by target but written through t_zintmp below, so target has to be the
  // kind with that element type.
  t_hdalfill data((int)n, target);
  for (int64_t i = 0; i < n; ++i) {
    const t_zratmp& e = hcoef_elem<t_zratmp*>(b->data, i);
    // reached only through the zero analysis, once every denominator is 1
    assert(zratmp_integral(e));
    t_zintmp& d = hcoef_elem<t_zintmp*>(data.get(), i);
    mpz_set(d.re, mpq_numref(e.re));
    mpz_set(d.im, mpq_numref(e.im));
  }
  Hcoef_replace(b, data.take(), target);
}
void zratmpsupzero_an_Hcoef(Hcoef* b, int* nonzero, int* nonreal) {
  zlk_Hcoef_supzero_an_cplx<t_zratmp*>(b, nonzero, nonreal);
  if (!*nonzero) return;
  // The complex analysis has run by now, and the elements are still read as complex rationals. The
  // first part with a denominator other than 1 ends the search and leaves the kind unchanged.
  for (int64_t i = 0; i < b->count; ++i)
    if (!zratmp_integral(hcoef_elem<t_zratmp*>(b->data, i))) return;
  // Names the target as the complex partner of GMP integers; the conversion installed for that
  // pair is zratmp_convert_zintmpHcoef.
  changtype_coef(b, gc_BHCplx[BH_INTMP]);
}
// Divides n Gaussian integers exactly by a machine integer, giving reduced complex rationals. It
// is installed in the destination kind's record, under the source kind.
void zratmp_div_int_indice_zintmpHcoef(Hcoef* d, int dp, Hcoef const* s, int sp, int divisor, int n) {
  // Tested before anything is initialised, so this return leaves d untouched and has no temporary
  // to clear; GMP itself would stop on a division by zero.
  if (divisor == 0) {
    zlk_runerror(302);
    return;
  }
  mpq_t q;
  mpq_init(q);
  // The divisor goes in as a numerator because that argument is signed, while the denominator of
  // mpq_set_si is unsigned. A negative divisor thus leaves q canonical.
  mpq_set_si(q, divisor, 1);
  for (int64_t i = 0; i < n; ++i) {
    t_zratmp& r = hcoef_elem<t_zratmp*>(d->data, dp + i);
    const t_zintmp& u = hcoef_elem<t_zintmp*>(s->data, sp + i);
    mpq_set_z(r.re, u.re);
    // Divides in place, which GMP allows, and reduces the result. For u = 4+6i and divisor -8 the
    // element becomes -1/2 - (3/4)i.
    mpq_div(r.re, r.re, q);
    mpq_set_z(r.im, u.im);
    mpq_div(r.im, r.im, q);
  }
  mpq_clear(q);
}

// ---- registrations ----
namespace {
// P<K> is the pointer type through which a block of kind K is read; V<K> below is the type used
// for a single constant of that kind.
template <int K>
using P = t_hcoef_elem<K>;
template <int K>
using V = t_hcoef_cst<K>;

template <int K1, int K2, int KD>
void product() {
  // The kinds are passed on in the order given, so the caller must list the factors in the order
  // the lookup uses. KD is part of the key: the same two factors need one entry per destination
  // kind.
  HDALmul2bloc_register(K1, K2, KD, zlk_Hcoef_hdalmul2bloc<P<K1>, P<K2>, P<KD>>);
}
// Record A, second kind B: sums of dense blocks into kind R and of a compacted
// block of kind B into a dense one of kind A.
template <int A, int B, int R>
void addindice(t_coef_vtable& r) {
  // R is not part of the slot, so a pair has one result kind. r must be the record of A; a mixed
  // pair needs a second call with A and B exchanged, on the other record.
  r.Hcoef_add_indice[B] = Hcoef_add_indice<P<A>, P<B>, P<R>>;
}
template <int A, int B>
void addcompactnc(t_coef_vtable& r) {
  // The storage of the positions is a second index, so each pair needs one instance for short
  // indices and one for ordinary ones.
  r.Hcoef_add_compactnc[B][eBHTypeCompact_SHORTINDICE] =
      zlk_Hcoef_add_compactnc_an<P<A>, P<B>, functor_eBHTypeCompact_SHORTINDICE>;
  r.Hcoef_add_compactnc[B][eBHTypeCompact_INDICE] =
      zlk_Hcoef_add_compactnc_an<P<A>, P<B>, functor_eBHTypeCompact_INDICE>;
}
// Block of kind A times a constant of kind C, in place.
template <int A, int C>
void mulcst(t_coef_vtable& r) {
  // Fits only pairs whose product stays in kind A, such as complex rationals times a GMP integer.
  // There is one cell for the whole block and one for a range.
  r.Hcoef_mul_cst[C] = zlk_Hcoef_mul_cst_real<P<A>, V<C>>;
  r.Hcoef_mul_cst_indice[C] = zlk_Hcoef_mul_cst_indice_real<P<A>, V<C>>;
}
// ... rebuilt as a block of kind R.
template <int A, int C, int R>
void mulcst_widen(t_coef_vtable& r) {
  // Used when A cannot hold the product: the integer 3 times 1/2 needs a rational block. R comes
  // last in this template but first in the functions it instantiates.
  r.Hcoef_mul_cst[C] = real_mul_cst_cplxHcoef<R, P<R>, P<A>, V<C>>;
  r.Hcoef_mul_cst_indice[C] = real_mul_cst_indice_cplxHcoef<R, P<R>, P<A>, V<C>>;
}
template <int A>
void zerocells(t_coef_vtable& r) {
  r.Hcoef_mul_cst_indice[BH_ZERO] = zlk_Hcoef_mul_cst_indice_zero<P<A>>;
  r.Hcoef_affectcoef[BH_ZERO] = zlk_Hcoef_affectcoef_zeroHcoef<P<A>>;
}
}  // namespace

template <int KZ, int KR>
void zlk_Hcoef_init_overload_cplx() {
  // Both records are filled together, because a mixed operation is looked up in the record of its
  // first operand, which may be the real or the complex kind.
  t_coef_vtable &z = coef_kindrec(KZ), &re = coef_kindrec(KR);
  addindice<KZ, KZ, KZ>(z);
  addindice<KZ, KR, KZ>(z);
  addindice<KR, KZ, KZ>(re);
  addcompactnc<KZ, KZ>(z);
  addcompactnc<KZ, KR>(z);
  re.Hcoef_convert[KZ] = zlk_Hcoef_convert_cplx<P<KR>, P<KZ>>;
  z.Hcoef_convert[KR] = zlk_Hcoef_convert_cplx2reel<P<KZ>, P<KR>>;
  mulcst<KZ, KR>(z);
  // A real block cannot keep a product with a complex constant, 2 times 1+3i being 2+6i, so this
  // direction rebuilds the block while the two in-place ones do not.
  mulcst_widen<KR, KZ, KZ>(re);
  mulcst<KZ, KZ>(z);
  z.Hcoef_mul_cst_indice[BH_ZERO] = zlk_Hcoef_mul_cst_indice_zero<P<KZ>>;
  z.Hcoef_affect_indice[KZ] = zlk_Hcoef_affect_indice_Hcoef<P<KZ>, P<KZ>>;
  z.Hcoef_affect_indice[KR] = zlk_Hcoef_affect_indice_Hcoef<P<KZ>, P<KR>>;
  re.Hcoef_affectcoef[KZ] = zlk_Hcoef_affectcoef_realcplxHcoef<KZ, P<KZ>, V<KZ>>;
  z.Hcoef_affectcoef[KZ] = zlk_Hcoef_affectcoef_Hcoef<P<KZ>, V<KZ>>;
  z.Hcoef_affectcoef[KR] = zlk_Hcoef_affectcoef_Hcoef<P<KZ>, V<KR>>;
  z.Hcoef_affectcoef[BH_ZERO] = zlk_Hcoef_affectcoef_zeroHcoef<P<KZ>>;
  // The dispatch puts the smaller kind first and KR < KZ: (KZ, KR, KZ) is never
  // looked up.
  product<KZ, KZ, KZ>();
  product<KR, KZ, KZ>();
  // Two real factors can still meet a destination that is already complex, so this combination
  // needs its own entry.
  product<KR, KR, KZ>();
}
// The template's body is in this source file, so the explicit instantiations make it available to
// others. They follow the list of complex kinds and take just the first two of its four columns.
#define ZLK_HCOEF_INSTANCE(Z, R, E, C) template void zlk_Hcoef_init_overload_cplx<Z, R>();
ZLK_COEF_COMPLEXNUMBERS(ZLK_HCOEF_INSTANCE)
#undef ZLK_HCOEF_INSTANCE

template <int K>
void hcoef_cplxkernels_reelcells() {
  t_coef_vtable& r = coef_kindrec(K);
  addindice<K, K, K>(r);
  addcompactnc<K, K>(r);
  r.Hcoef_affect_indice[K] = zlk_Hcoef_affect_indice_Hcoef<P<K>, P<K>>;
  r.Hcoef_affectcoef[K] = zlk_Hcoef_affectcoef_Hcoef<P<K>, V<K>>;
  mulcst<K, K>(r);
  zerocells<K>(r);
  // For GMP integers and rationals, a hand-written product is registered later under the same key
  // and takes its place.
  product<K, K, K>();
}
#define ZLK_HCOEF_INSTANCE(K, Z, E, C) template void hcoef_cplxkernels_reelcells<K>();
ZLK_COEF_REALNUMBERS(ZLK_HCOEF_INSTANCE)
#undef ZLK_HCOEF_INSTANCE

template <int K, int R, int D>
void hcoef_cplxkernels_meetcells() {
  // Despite its name, d is the record of R, the kind being met, and not always that of the result
  // D. For BH_ZRAT meeting BH_DBL with result BH_ZDBL, d is the record of BH_DBL.
  t_coef_vtable &k = coef_kindrec(K), &d = coef_kindrec(R);
  addindice<K, R, D>(k);
  addindice<R, K, D>(d);
  // When the result kind is R, a block of R can take values of K directly. Otherwise, as when a
  // complex rational enters a block of doubles, the block must become D, and no range copy is
  // installed.
  if constexpr (D == R) {
    d.Hcoef_affect_indice[K] = zlk_Hcoef_affect_indice_Hcoef<P<R>, P<K>>;
    d.Hcoef_affectcoef[K] = zlk_Hcoef_affectcoef_Hcoef<P<R>, V<K>>;
  } else {
    d.Hcoef_affectcoef[K] = zlk_Hcoef_affectcoef_realcplxHcoef<D, P<D>, V<K>>;
  }
  // In this direction K never holds the result, so the cell always goes through D: a double put
  // into a block of GMP integers makes it a block of doubles.
  k.Hcoef_affectcoef[R] = zlk_Hcoef_affectcoef_realcplxHcoef<D, P<D>, V<R>>;
  k.Hcoef_convert[D] = zlk_Hcoef_convert_cplx<P<K>, P<D>>;
  // whole blocks only: a range product never meets these kinds
  k.Hcoef_mul_cst[R] = real_mul_cst_cplxHcoef<D, P<D>, P<K>, V<R>>;
  d.Hcoef_mul_cst[K] = real_mul_cst_cplxHcoef<D, P<D>, P<R>, V<K>>;
}
// A combination used from another source file has to be listed here; those used only below are
// instantiated where they are called.
template void hcoef_cplxkernels_meetcells<BH_RAT, BH_DBL, BH_DBL>();
template void hcoef_cplxkernels_meetcells<BH_INTMP, BH_DBL, BH_DBL>();
template void hcoef_cplxkernels_meetcells<BH_INTMP, BH_ZDBL, BH_ZDBL>();
template void hcoef_cplxkernels_meetcells<BH_RAT, BH_ZDBL, BH_ZDBL>();
template void hcoef_cplxkernels_meetcells<BH_ZRAT, BH_DBL, BH_ZDBL>();
template void hcoef_cplxkernels_meetcells<BH_ZRAT, BH_ZDBL, BH_ZDBL>();
template void hcoef_cplxkernels_meetcells<BH_ZINTMP, BH_DBL, BH_ZDBL>();
template void hcoef_cplxkernels_meetcells<BH_ZINTMP, BH_ZDBL, BH_ZDBL>();
template void hcoef_cplxkernels_meetcells<BH_RATMP, BH_DBL, BH_DBL>();
template void hcoef_cplxkernels_meetcells<BH_RATMP, BH_ZDBL, BH_ZDBL>();

namespace {
// The hand-written cells of the GMP-integer and MPFR kinds, and the view of an
// element in place that Hextract gives every kind.
struct t_mpcells {
  // Field types are taken from the record itself, so a changed signature there shows up as a
  // compile error in the lists that fill this struct.
  decltype(t_coef_vtable::Hcoef_stat) stat;
  decltype(t_coef_vtable::Hcoef_affect1) affect1;
  decltype(t_coef_vtable::Hcoef_setall_1) setall_1;
  decltype(t_coef_vtable::Hcoef_modenum_descript) descript;
};
// Overwrites cells of r, so it has to run after the templates have filled that record.
void mp_owncells(t_coef_vtable& r, const t_mpcells& c) {
  r.Hcoef_stat = c.stat;
  r.Hcoef_affect1 = c.affect1;
  r.Hcoef_setall_1 = c.setall_1;
  r.Hcoef_modenum_descript = c.descript;
  r.Hcoef_extract = Hextract;
}
}  // namespace

// Installs the cells of kind a, and for some kinds cells in other records too: BH_RATMP writes
// into those of GMP and Gaussian integers, BH_ZFPMP into that of complex doubles. A kind that
// coefkind_numberpair does not accept gets nothing.
void hcoef_cplxkernels_numbercells(int a) {
  // The one-element reads of kinds held inline in a coefficient (a quad through
  // its double) are copies: no reader of the slot gets a pointer into such a block.
  if (!coefkind_numberpair(
          a, []<int K, int Z>() { hcoef_cplxkernels_reelcells<K>(); },
          []<int Z, int K>() { zlk_Hcoef_init_overload_cplx<Z, K>(); }))
    return;
  // Runs after the templates so that its assignments win where both fill the same slot or product
  // key.
  switch (a) {
    case BH_DBL:
      coef_kindrec(BH_DBL).Hcoef_extract = zlk_Hcoef_extractcopy_cplx<double*>;
      break;
    case BH_QUAD:
      coef_kindrec(BH_QUAD).Hcoef_extract = zlk_Hcoef_extractcopy_reel<double*>;
      break;
    case BH_FPMP:
      mp_owncells(coef_kindrec(BH_FPMP),
                  {fpmp_statHcoef, fpmp_affect1Hcoef, fpmp_setall_1Hcoef, fpmp_modenum_descript_Hcoef});
      break;
    case BH_INTMP:
      mp_owncells(coef_kindrec(BH_INTMP),
                  {intmp_statHcoef, intmp_affect1Hcoef, intmp_setall_1Hcoef, intmp_modenum_descript_Hcoef});
      hcoef_cplxkernels_meetcells<BH_INTMP, BH_DBL, BH_DBL>();
      hcoef_cplxkernels_meetcells<BH_INTMP, BH_ZDBL, BH_ZDBL>();
      product<BH_DBL, BH_INTMP, BH_DBL>();
      product<BH_ZDBL, BH_INTMP, BH_ZDBL>();
      product<BH_DBL, BH_INTMP, BH_ZDBL>();
      // Integer factors may have to add into a sum that is already double or complex double; the
      // destination is part of the key, so each case is registered.
      product<BH_INTMP, BH_INTMP, BH_DBL>();
      product<BH_INTMP, BH_INTMP, BH_ZDBL>();
      // Takes over the all-integer key from the template, so exact integer sums go through the
      // dedicated product.
      HDALmul2bloc_register(BH_INTMP, BH_INTMP, BH_INTMP, intmp_hdalmul2bloc_intmpintmpintmp);
      break;
    case BH_RAT:
      // Covers the meeting with doubles only; the meeting of this kind with complex doubles is
      // installed under BH_ZRAT.
      hcoef_cplxkernels_meetcells<BH_RAT, BH_DBL, BH_DBL>();
      product<BH_DBL, BH_RAT, BH_DBL>();
      coef_kindrec(BH_RAT).Hcoef_extract = zlk_Hcoef_extractcopy_cplx<ratovf*>;
      break;
    case BH_RATMP: {
      // the hand-written products replace the template's (18,18,18)
      HDALmul2bloc_register(BH_RATMP, BH_RATMP, BH_RATMP, ratmp_hdalmul2bloc_ratmpratmpratmp);
      HDALmul2bloc_register(BH_RATMP, BH_INTMP, BH_RATMP, ratmp_hdalmul2bloc_ratmpintmpratmp);
      // Lets a product of two integers be added to a sum that already holds fractions.
      product<BH_INTMP, BH_INTMP, BH_RATMP>();
      // exact pairs met in a destination that an earlier pair made double or complex double
      product<BH_RATMP, BH_RATMP, BH_DBL>();
      product<BH_RATMP, BH_RATMP, BH_ZDBL>();
      product<BH_RATMP, BH_INTMP, BH_DBL>();
      product<BH_RATMP, BH_INTMP, BH_ZDBL>();
      product<BH_RATMP, BH_ZINTMP, BH_ZDBL>();
      product<BH_DBL, BH_RATMP, BH_DBL>();
      product<BH_DBL, BH_RATMP, BH_ZDBL>();
      product<BH_ZDBL, BH_RATMP, BH_ZDBL>();
      hcoef_cplxkernels_meetcells<BH_RATMP, BH_DBL, BH_DBL>();
      hcoef_cplxkernels_meetcells<BH_RATMP, BH_ZDBL, BH_ZDBL>();
      t_coef_vtable &r = coef_kindrec(BH_RATMP), &z = coef_kindrec(BH_INTMP), &g = coef_kindrec(BH_ZINTMP);
      // with GMP integers the sums and products are rationals
      addindice<BH_RATMP, BH_INTMP, BH_RATMP>(r);
      // The sum is filed under the integer kind too, since 1 + 1/2 may be asked for with the
      // integer block first; the result is rational in either order.
      addindice<BH_INTMP, BH_RATMP, BH_RATMP>(z);
      addcompactnc<BH_RATMP, BH_INTMP>(r);
      r.Hcoef_affect_indice[BH_INTMP] = zlk_Hcoef_affect_indice_Hcoef<P<BH_RATMP>, P<BH_INTMP>>;
      r.Hcoef_affectcoef[BH_INTMP] = zlk_Hcoef_affectcoef_Hcoef<P<BH_RATMP>, V<BH_INTMP>>;
      z.Hcoef_affectcoef[BH_RATMP] = zlk_Hcoef_affectcoef_realcplxHcoef<BH_RATMP, P<BH_RATMP>, V<BH_RATMP>>;
      mulcst<BH_RATMP, BH_INTMP>(r);
      mulcst_widen<BH_INTMP, BH_RATMP, BH_RATMP>(z);
      // Completes the narrowing begun by ratmpsupzero_an_Hcoef, which asks for this kind once no
      // fraction is left.
      r.Hcoef_convert[BH_INTMP] = ratmp_convert_intmpHcoef;
      // with Gaussian integers, complex GMP rationals
      mulcst_widen<BH_RATMP, BH_ZINTMP, BH_ZRATMP>(r);
      mulcst_widen<BH_ZINTMP, BH_RATMP, BH_ZRATMP>(g);
      g.Hcoef_affectcoef[BH_RATMP] = zlk_Hcoef_affectcoef_realcplxHcoef<BH_ZRATMP, P<BH_ZRATMP>, V<BH_RATMP>>;
      r.Hcoef_extract = Hextract;
      r.Hcoef_affect0 = ratmp_affect0Hcoef;
      r.Hcoef_affect1 = ratmp_affect1Hcoef;
      r.Hcoef_stat = ratmp_statHcoef;
      r.Hcoef_supzero_an = ratmpsupzero_an_Hcoef;
      break;
    }
    case BH_ZRATMP: {
      t_coef_vtable &z = coef_kindrec(BH_ZRATMP), &q = coef_kindrec(BH_RATMP), &n = coef_kindrec(BH_INTMP),
                    &g = coef_kindrec(BH_ZINTMP);
      // with GMP integers and Gaussian integers: complex GMP rationals
      addindice<BH_ZRATMP, BH_INTMP, BH_ZRATMP>(z);
      addindice<BH_INTMP, BH_ZRATMP, BH_ZRATMP>(n);
      addindice<BH_ZRATMP, BH_ZINTMP, BH_ZRATMP>(z);
      addcompactnc<BH_ZRATMP, BH_INTMP>(z);
      addcompactnc<BH_ZRATMP, BH_ZINTMP>(z);
      mulcst<BH_ZRATMP, BH_INTMP>(z);
      mulcst<BH_ZRATMP, BH_ZINTMP>(z);
      mulcst_widen<BH_INTMP, BH_ZRATMP, BH_ZRATMP>(n);
      mulcst_widen<BH_ZINTMP, BH_ZRATMP, BH_ZRATMP>(g);
      z.Hcoef_affect_indice[BH_ZINTMP] = zlk_Hcoef_affect_indice_Hcoef<P<BH_ZRATMP>, P<BH_ZINTMP>>;
      z.Hcoef_affectcoef[BH_INTMP] = zlk_Hcoef_affectcoef_Hcoef<P<BH_ZRATMP>, V<BH_INTMP>>;
      z.Hcoef_affectcoef[BH_ZINTMP] = zlk_Hcoef_affectcoef_Hcoef<P<BH_ZRATMP>, V<BH_ZINTMP>>;
      n.Hcoef_affectcoef[BH_ZRATMP] = zlk_Hcoef_affectcoef_realcplxHcoef<BH_ZRATMP, P<BH_ZRATMP>, V<BH_ZRATMP>>;
      g.Hcoef_affectcoef[BH_ZRATMP] = zlk_Hcoef_affectcoef_realcplxHcoef<BH_ZRATMP, P<BH_ZRATMP>, V<BH_ZRATMP>>;
      // A rational block that receives a Gaussian integer fits neither kind, as with 1/2 beside
      // 1+i, so it becomes complex rational.
      q.Hcoef_affectcoef[BH_ZINTMP] = zlk_Hcoef_affectcoef_realcplxHcoef<BH_ZRATMP, P<BH_ZRATMP>, V<BH_ZINTMP>>;
      z.Hcoef_convert[BH_ZINTMP] = zratmp_convert_zintmpHcoef;
      // The slot belongs to the destination kind and is indexed by the source: Gaussian integers
      // go in, complex rationals come out.
      z.Hcoef_div_int_indice[BH_ZINTMP] = zratmp_div_int_indice_zintmpHcoef;
      // with doubles and complex doubles, complex doubles (the rationals read as doubles)
      hcoef_cplxkernels_meetcells<BH_ZRATMP, BH_DBL, BH_ZDBL>();
      hcoef_cplxkernels_meetcells<BH_ZRATMP, BH_ZDBL, BH_ZDBL>();
      product<BH_DBL, BH_ZRATMP, BH_ZDBL>();
      product<BH_ZDBL, BH_ZRATMP, BH_ZDBL>();
      // the exact mixed products into complex GMP rationals, smaller kind first
      product<BH_ZRATMP, BH_INTMP, BH_ZRATMP>();
      product<BH_ZRATMP, BH_ZINTMP, BH_ZRATMP>();
      // Here and in the next entries neither factor needs to be a complex rational; the
      // destination became one through another pair of the same sum.
      product<BH_RATMP, BH_INTMP, BH_ZRATMP>();
      product<BH_RATMP, BH_ZINTMP, BH_ZRATMP>();
      product<BH_INTMP, BH_INTMP, BH_ZRATMP>();
      product<BH_INTMP, BH_ZINTMP, BH_ZRATMP>();
      product<BH_ZINTMP, BH_ZINTMP, BH_ZRATMP>();
      product<BH_RATMP, BH_ZRATMP, BH_ZDBL>();
      product<BH_ZRATMP, BH_ZRATMP, BH_ZDBL>();
      product<BH_ZRATMP, BH_INTMP, BH_ZDBL>();
      product<BH_ZRATMP, BH_ZINTMP, BH_ZDBL>();
      z.Hcoef_extract = Hextract;
      z.Hcoef_extractcopy = zlk_Hcoef_extractcopy_cplx<P<BH_ZRATMP>>;
      z.Hcoef_affect0 = zratmp_affect0Hcoef;
      z.Hcoef_affect1 = zratmp_affect1Hcoef;
      z.Hcoef_stat = zratmp_statHcoef;
      z.Hcoef_supzero_an = zratmpsupzero_an_Hcoef;
      break;
    }
    case BH_ZRAT: {
      // with doubles and complex doubles a machine rational block leaves the
      // exact kinds: every result is a complex double
      hcoef_cplxkernels_meetcells<BH_ZRAT, BH_DBL, BH_ZDBL>();
      hcoef_cplxkernels_meetcells<BH_ZRAT, BH_ZDBL, BH_ZDBL>();
      // The real machine rationals meet complex doubles here and not in their own case, so both
      // cases must run for BH_RAT to be complete.
      hcoef_cplxkernels_meetcells<BH_RAT, BH_ZDBL, BH_ZDBL>();
      product<BH_DBL, BH_ZRAT, BH_ZDBL>();
      product<BH_ZDBL, BH_ZRAT, BH_ZDBL>();
      product<BH_ZDBL, BH_RAT, BH_ZDBL>();
      // Two real factors, but the destination may already be complex double.
      product<BH_DBL, BH_RAT, BH_ZDBL>();
      t_coef_vtable& r = coef_kindrec(BH_ZRAT);
      // an exact element is laid out as the kind's cell: the view points into the block
      r.Hcoef_extract = Hextract;
      r.Hcoef_setall_1 = Hcoef_setall_1;
      r.Hcoef_affect0 = Hcoef_affect0;
      r.Hcoef_affect1 = Hcoef_affect1;
      break;
    }
    case BH_ZINTMP: {
      // The template's products are the exact in-place GMP updates (a zero
      // factor skips its update).
      hcoef_cplxkernels_meetcells<BH_ZINTMP, BH_DBL, BH_ZDBL>();
      hcoef_cplxkernels_meetcells<BH_ZINTMP, BH_ZDBL, BH_ZDBL>();
      product<BH_ZDBL, BH_ZINTMP, BH_ZDBL>();
      // exact pairs met in a destination that an earlier pair made complex double
      product<BH_DBL, BH_ZINTMP, BH_ZDBL>();
      product<BH_INTMP, BH_ZINTMP, BH_ZDBL>();
      product<BH_ZINTMP, BH_ZINTMP, BH_ZDBL>();
      t_coef_vtable& r = coef_kindrec(BH_ZINTMP);
      r.Hcoef_convert[BH_DBL] = zlk_Hcoef_convert_cplx2reel<P<BH_ZINTMP>, P<BH_DBL>>;
      r.Hcoef_extract = Hextract;
      r.Hcoef_affect0 = zintmp_affect0Hcoef;
      r.Hcoef_affect1 = zintmp_affect1Hcoef;
      r.Hcoef_stat = zintmp_statHcoef;
      break;
    }
    case BH_ZDBL:
      coef_kindrec(BH_ZDBL).Hcoef_extract = zlk_Hcoef_extractcopy_cplx<complexe*>;
      break;
    case BH_ZINTDBL:
      // This kind has two reads: the copy does not depend on the block, while the view set on the
      // next line points into it.
      coef_kindrec(BH_ZINTDBL).Hcoef_extractcopy = zlk_Hcoef_extractcopy_cplx<P<BH_ZINTDBL>>;
      coef_kindrec(BH_ZINTDBL).Hcoef_extract = zintdbl_extract_Hcoef;
      break;
    case BH_ZINTQUAD:
      coef_kindrec(BH_ZINTQUAD).Hcoef_extractcopy = zlk_Hcoef_extractcopy_cplx<P<BH_ZINTQUAD>>;
      coef_kindrec(BH_ZINTQUAD).Hcoef_extract = zintquad_extract_Hcoef;
      break;
    case BH_ZQUAD:
      coef_kindrec(BH_ZQUAD).Hcoef_extract = zquad_extract_Hcoef;
      break;
    case BH_ZFPMP: {
      t_coef_vtable& r = coef_kindrec(BH_ZFPMP);
      r.Hcoef_extract = zfpmp_extract_Hcoef;
      r.Hcoef_affect0 = zfpmp_affect0Hcoef;
      r.Hcoef_affect1 = zfpmp_affect1Hcoef;
      r.Hcoef_stat = zfpmp_statHcoef;
      // The destination's record holds this cell, but the source's case installs it: complex
      // doubles can take a range of multiprecision values only once BH_ZFPMP has been handled.
      coef_kindrec(BH_ZDBL).Hcoef_affect_indice[BH_ZFPMP] = zdbl_affect_indice_zfpmpHcoef;
      break;
    }
    // Other accepted kinds need nothing special and keep what the templates installed.
    default: break;
  }
}
