// The records of the vector kinds: their defaults, the wrappers over their
// entries, and the initialiser of each machine and multiprecision kind, which
// fills the kind's record with the kernels of every room (vectors, evaluators,
// data files, arrays). It reaches them all, so it sits beside the rooms, above
// them, as the layer's start-up does.
#include "numeric/vectors/vecnum_vtable.h"
#include "numeric/datafiles/filenum.h"
#include <algorithm>
#include <type_traits>
#include <vector>
#include "coef/coefvtable.h"
#include "numeric/arrays/tableau_literal.h"
#include "numeric/vectors/vecnum_cmp.h"
#include "numeric/vectors/vecnum_coef.h"
#include "numeric/vectors/vecnum_cond.h"
#include "numeric/vectors/vecnum_ops.h"
#include "numeric/evaluators/vecnum_evalpol.h"
#include "numeric/vectors/vecnum_fft.h"
#include "numeric/evaluators/vecnum_poleval.h"
#include "coef/coefutil.h"
#include "language/interp/arbreid.h"
#include "numbers/machine/machine.h"
#include "numbers/modes/modes.h"
#include "numbers/complex/complex.h"
#include "numeric/numeric_startup.h"
#include "numeric/arrays/tableau.h"
#include "numeric/vectors/vecnumdbl.h"
#include "numeric/vectors/vecnummp.h"
#include "coef/coefvalue.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/values/values.h"

// Reserved before any start-up, zero until vecnum_vtable_init fills it; whole
// pages, so that they can be mapped (start-up below).
t_vecnum_vtable* const g_zlk_vecnum_vtable =
    static_cast<t_vecnum_vtable*>(zlk_maptable(sizeof(t_vecnum_vtable) * ZLK_VECNUM_NBKIND, "vecnum_vtable"));
// Gives the base of the table; a record is reached by indexing it with a vector's kind flag.
extern "C" t_vecnum_vtable* zlk_vecnum_getvtable() { return g_zlk_vecnum_vtable; }

// ---- the defaults ----
// An entry that script input can reach on a kind without it reports a run-time
// error, releases what it was handed and gives no result: the arithmetic ones
// the number of the identifier table's same operation, the conversions 582,
// the others 485. Entries no input reaches keep an internal error.
namespace {

// Its address also marks a kind that cannot be created by number: zlk_vecnum_cancreate compares
// the slot with it, so a kind must not register it on purpose.
t_vecnum* d_new(const char*, uint64_t) {
  // creation by number is asked only of kinds that registered a creator
  zlk_iceerror(1090, "vecnum_vtable_default_new_vecnum", 0);
}
t_vecnum* d_init(const coef&, const coef&, const coef&) {
  zlk_runerror(485);
  return nullptr;
}
// The error number is a template argument because the slot's signature has no room for it:
// d_opcoef<205> and d_opcoef<206> are two functions of one type. The kind words go out in operand
// order, vector first.
template <int ERR>
void d_opcoef(t_vecnum*, const t_vecnum* v, const coef& c) {
  zlk_runerror(ERR, v->getkindword(), coef_kindword(c.flag));
}
// The mirror of d_opcoef for a coefficient on the left, so its kind word comes first: a
// coefficient minus a vector gives error 204 with the coefficient named before the vector.
template <int ERR>
void d_coefop(t_vecnum*, const coef& c, const t_vecnum* v) {
  zlk_runerror(ERR, coef_kindword(c.flag), v->getkindword());
}
// Drops v under the same temporary flag as the real expi, so a caller treats v alike whether the
// entry worked or not.
t_vecnum* d_expi(t_vecnum* v, int temporary) {
  zlk_runerror(485);
  zlk_id_drop(v, temporary);
  return nullptr;
}
coef d_sum(const t_vecnum*) {
  zlk_runerror(485);
  return coef_zero();
}
// npoints is an output the caller may read even after the error, so it gets a value here; the zero
// coefficient is only a filler.
coef d_integral(const t_vecnum*, const coef&, int& npoints, t_idcommon::esum_method, int) {
  zlk_runerror(485);
  npoints = 0;
  return coef_zero();
}
bool d_fft2(t_cctx*, const t_vecnum*, const t_vecnum*, t_vecnum*& s, t_vecnum*& f, const coef&, const coef&,
            const coef&, int) {
  // Both outputs are set to null besides returning false, so the caller never holds an unset
  // pointer.
  zlk_runerror(485);
  s = f = nullptr;
  return false;
}
bool d_ifft2(t_cctx*, const t_vecnum*, t_vecnum*& re, t_vecnum*& im, const coef&, const coef&) {
  zlk_runerror(485);
  re = im = nullptr;
  return false;
}
void d_affvb(t_vecnum*, const t_vecnum*, tabnum_borne) { zlk_runerror(485); }
void d_affcb(t_vecnum*, const coef&, tabnum_borne) { zlk_runerror(485); }
void d_affvv(t_vecnum*, const t_vecnum*, const t_vecnum*) { zlk_runerror(485); }
void d_affcv(t_vecnum*, const coef&, const t_vecnum*) { zlk_runerror(485); }
t_vecnum* d_laphyp(const coef&, int, const t_vecnum*) {
  zlk_runerror(485);
  return nullptr;
}
t_vecnum* d_evalcoef(t_cctx*, const coef&, list_vartabnum*) {
  zlk_runerror(485);
  return nullptr;
}
void d_evalan(t_cctx*, t_vecnum*, t_vecnum**, const coef&, list_vartabnum*) { zlk_runerror(485); }
// The modenum_convert entries own their argument, so the failing one must delete v, or it would
// leak. The modenum_convertcopy default below only borrows v and leaves it alone.
t_vecnum* d_convert(t_vecnum* v) {
  zlk_runerror(582, v->getkindword());
  v->Vdelete();
  return nullptr;
}
t_vecnum* d_convertcopy(const t_vecnum* v) {
  zlk_runerror(582, v->getkindword());
  return nullptr;
}
uint64_t d_memsize(const t_vecnum* v) {
  // read only for the kinds that registered their sizes
  zlk_iceerror(1012, "vecnum_vtable_default_getmemsize", (int)v->getFlag());
}
coef d_data2coef(const t_vecnum*, int32_t) {
  zlk_runerror(485);
  return coef_zero();
}
void d_coef2data(t_vecnum*, int32_t, const coef&) { zlk_runerror(485); }
t_vecnum* d_createuse(t_vecnum*, int*, int) {
  zlk_runerror(485);
  return nullptr;
}
void d_copydata1(t_vecnum*, uint64_t, const t_vecnum*, uint64_t) { zlk_runerror(485); }
int d_readfile(t_cctx*, FILE*, const char*, tabnum_borne, list_filenum_action*, int) {
  zlk_runerror(485);
  return 0;
}
int d_readfmtfile(t_cctx*, FILE*, const char*, const char*, tabnum_borne, list_filenum_action*, int) {
  zlk_runerror(485);
  return 0;
}
t_idcommon* d_dim2vnum(t_cctx*, const t_idcommon*) {
  zlk_runerror(485);
  return nullptr;
}
bool d_polsingle(t_cctx*, t_polevalsingle*, const t_vecnum*) {
  zlk_runerror(485);
  return false;
}
bool d_polgrid(t_cctx*, t_polevalsingle*, const t_vectorptr<t_vecnum*>&, t_vecnum*) {
  zlk_runerror(485);
  return false;
}
bool d_polgridsparse(t_cctx*, t_polevalsingle*, const t_vectorptr<t_vecnum*>&, const t_basicvector<bool>&,
                     t_vecnum*) {
  zlk_runerror(485);
  return false;
}

// The array length is deduced from the member, so a slot array that grows with the number of kinds
// stays fully covered without a change here.
template <class E, size_t N>
void fill(E (&a)[N], E f) {
  for (auto& e : a) e = f;
}

// Writes the same content whatever the kind, which is what lets map_default_table share one image
// among the records. It overwrites whole slot arrays, so it has to run before any registration;
// run later, it would wipe the kinds' own entries.
void set_defaults(t_vecnum_vtable& r) {
  r.new_vecnum = d_new;
  r.init_vnumr = d_init;
  fill(r.add_coef, &d_opcoef<205>);
  fill(r.mul_coef, &d_opcoef<206>);
  fill(r.div_coef, &d_opcoef<207>);
  fill(r.sub_coef, &d_opcoef<204>);
  fill(r.pow_coef, &d_opcoef<208>);
  fill(r.coef_div, &d_coefop<207>);
  fill(r.coef_sub, &d_coefop<204>);
  fill(r.coef_pow, &d_coefop<208>);
  r.expi = d_expi;
  r.sum_normal = r.sum_kahan = r.prod = d_sum;
  r.integral = d_integral;
  r.fft2 = d_fft2;
  r.ifft2 = d_ifft2;
  fill(r.affect_vecnum_borne, &d_affvb);
  fill(r.affect_coef_borne, &d_affcb);
  fill(r.affect_vecnum_vind, &d_affvv);
  fill(r.affect_coef_vind, &d_affcv);
  r.lapHyp_coef = d_laphyp;
  r.evalcoef_vecnum = d_evalcoef;
  fill(r.evalcoef_tabnum_an, &d_evalan);
  fill(r.modenum_convert, &d_convert);
  fill(r.modenum_convertcopy, &d_convertcopy);
  r.getmemsize = r.getmemsize1elt = d_memsize;
  r.data2coef = d_data2coef;
  fill(r.coef2data, &d_coef2data);
  fill(r.create_or_use_coef, &d_createuse);
  fill(r.copy_data1, &d_copydata1);
  r.readfile = d_readfile;
  r.readfmtfile = d_readfmtfile;
  r.dim2vnum = d_dim2vnum;
  r.poleval_evalsingle = d_polsingle;
  r.poleval_evalgrid = d_polgrid;
  r.poleval_evalgridsparse = d_polgridsparse;
}

// ---- typed entries, one instance per vector class ----

template <class V>
coef elt2coef(const V*, const typename V::datatype& x);
// The double and the quad vectors have the same element type, double, so the element alone cannot
// tell which coefficient to make. The unnamed vector pointer selects the specialisation: doublcoef
// here, quadstack2coef for the quad class.
template <>
coef elt2coef(const t_vecnumdbl*, const double& x) {
  return doublcoef(x);
}
template <>
coef elt2coef(const t_vecnumquad*, const double& x) {
  return quadstack2coef(x);
}
template <>
coef elt2coef(const t_vecnumzdbl*, const complexe& x) {
  return complcoef(x);
}
template <>
coef elt2coef(const t_vecnumzquad*, const zquad& x) {
  return zquadstack2coef(x);
}
template <>
coef elt2coef(const t_vecnumintdbl*, const t_dbiasinterval& x) {
  return copy2coef(x);
}
// The reductions pass a scratch element that is cleared as soon as they return, so the coefficient
// made here must not refer to the limbs of x.
template <>
coef elt2coef(const t_vecnumfpmp*, const __mpfr_struct& x) {
  return copy2coef(&x);
}
template <>
coef elt2coef(const t_vecnumzfpmp*, const __mpc_struct& x) {
  return copy2coef(&x);
}

// The cast to V is unchecked: it holds because the entry sits in V's record and is reached through
// the flag of v. Positions count from 0.
template <class V>
coef data2coef(const t_vecnum* v, int32_t i) {
  const V* t = static_cast<const V*>(v);
  return elt2coef(t, t->get(i));
}
// Converts into a scratch first and writes element i only on success, so a refused coefficient
// leaves the vector as it was. The scratch also gives an MPFR or MPC conversion an initialised
// destination.
template <class V>
void coef2data(t_vecnum* v, int32_t i, const coef& c) {
  vnelt::scratch<typename V::datatype> x;
  if (zlk_vecnum_coef2elt(c, x.v)) static_cast<V*>(v)->set(i, x.v);
}
template <class V>
t_vecnum* new_vecnum(const char* name, uint64_t n) {
  return zlk_vecnum_new<V>(name, n);
}
// The result needs a made element to be written into, at the context precision for the
// multiprecision kinds. The coefficient is built before the scratch goes out of scope; the same
// pattern serves sum_kahan and prod.
template <class V>
coef sum_normal(const t_vecnum* v) {
  vnelt::scratch<typename V::datatype> r;
  static_cast<const V*>(v)->sum(r.v);
  return elt2coef(static_cast<const V*>(v), r.v);
}
template <class V>
coef sum_kahan(const t_vecnum* v) {
  vnelt::scratch<typename V::datatype> r;
  static_cast<const V*>(v)->sum_kahan(r.v);
  return elt2coef(static_cast<const V*>(v), r.v);
}
template <class V>
coef prod(const t_vecnum* v) {
  vnelt::scratch<typename V::datatype> r;
  static_cast<const V*>(v)->prod(r.v);
  return elt2coef(static_cast<const V*>(v), r.v);
}
template <class V>
coef integral(const t_vecnum* v, const coef& h, int& npoints, t_idcommon::esum_method method, int order) {
  vnelt::scratch<typename V::steptype> step;
  // coef2dbl has no status to return, so a double step relies on the error flag test below, while
  // the other step types report failure through zlk_vecnum_coef2elt. Either way npoints is 0 when
  // the step is bad.
  if constexpr (std::is_same_v<typename V::steptype, double>) {
    step.v = coef2dbl(h);
  } else if (!zlk_vecnum_coef2elt(h, step.v)) {
    npoints = 0;
    return coef_zero();
  }
  if (zlk_errorflag()) {
    npoints = 0;
    return coef_zero();
  }
  vnelt::scratch<typename V::datatype> r;
  static_cast<const V*>(v)->integ_newtoncotes(r.v, step.v, npoints, method, order);
  coef c = elt2coef(static_cast<const V*>(v), r.v);
  // Unlike sum and prod, which return the coefficient of the element kind as it is, the integral
  // goes through modenum_convert before it is handed back.
  modenum_convert(&c);
  return c;
}
// The coefficient is converted once, before the range is touched: if the conversion fails no
// element changes, and a long range costs one conversion.
template <class V>
void affect_coef_borne(t_vecnum* v, const coef& c, tabnum_borne r) {
  vnelt::scratch<typename V::datatype> x;
  if (zlk_vecnum_coef2elt(c, x.v)) static_cast<V*>(v)->set(r, x.v);
}
template <class V>
void affect_coef_vind(t_vecnum* v, const coef& c, const t_vecnum* vind) {
  vnelt::scratch<typename V::datatype> x;
  if (zlk_vecnum_coef2elt(c, x.v)) static_cast<V*>(v)->set_vind(vind, x.v);
}
// V is the destination class and S the source class. Both casts are right only if the instance is
// stored in the record of V's flag at the slot of S's flag, as register_typed and register_pair
// do.
template <class V, class S>
void affect_vecnum_borne(t_vecnum* v, const t_vecnum* src, tabnum_borne r) {
  static_cast<V*>(v)->copyfrom(static_cast<const S*>(src), r);
}
template <class V, class S>
void affect_vecnum_vind(t_vecnum* v, const t_vecnum* src, const t_vecnum* vind) {
  static_cast<V*>(v)->set_vind(vind, static_cast<const S*>(src));
}
template <class V, class S>
void copy_data1(t_vecnum* v, uint64_t i, const t_vecnum* src, uint64_t j) {
  // The source range j..j is the single element j, which lands at position i.
  static_cast<V*>(v)->copyfrom(i, static_cast<const S*>(src), j, j);
}
// Ignores its argument, which allows zlk_vecnum_requestbytes to pass null. For an MPFR or MPC
// element this is the size of the struct alone, without the limbs it points to.
template <class V>
uint64_t memsize1elt(const t_vecnum*) {
  return sizeof(typename V::datatype);
}
// One function serves the kinds of register_kind, since the element size comes from the record:
// 1000 doubles of 8 bytes give 8000.
uint64_t fixedsize_getmemsize(const t_vecnum* v) {
  return (uint64_t)v->getSize() * g_zlk_vecnum_vtable[v->getFlag()].getmemsize1elt(v);
}
// exp(i x) into the complex kind Z: in place for a handed-over complex vector.
template <class Z, class S>
t_vecnum* expi(t_vecnum* v, int temporary) {
  S* s = static_cast<S*>(v);
  // Only a complex source can be reused, as a real element has no room for the imaginary part. The
  // choice is made at compile time, because create_or_use returns the source's own kind.
  if constexpr (std::is_same_v<Z, S>) {
    Z* r = static_cast<Z*>(s->create_or_use(temporary != 0));
    // r may be s itself, so f_expi must have read both parts of an element before it writes the
    // result; the MPC version builds its exponent in a scratch for this reason.
    for (uint32_t i = 0; i < s->getSize(); ++i) vnelt::f_expi(r->get(i), s->get(i));
    return r;
  } else {
    Z* r = new Z(nullptr, s->getSize());
    for (uint32_t i = 0; i < s->getSize(); ++i) vnelt::f_expi(r->get(i), s->get(i));
    // The source is given up only after the loop has read it. A real 0 has become 1 + 0i by then:
    // cosine in the real part, sine in the imaginary one.
    zlk_id_drop(v, temporary);
    return r;
  }
}
template <class V>
t_vecnum* init_vnumr(const coef& first, const coef& last, const coef& step) {
  const double a = coef2dbl(first), b = coef2dbl(last), s = coef2dbl(step);
  // One test after the three conversions catches a failure in any of them, before a builder sees a
  // meaningless bound or step.
  if (zlk_errorflag()) return nullptr;
  // Every class other than t_vecnumdbl falls into the quad builder, so this template fits just the
  // two real machine kinds; the MPFR kind registers vnfpmp_init_vnumr instead.
  if constexpr (std::is_same_v<V, t_vecnumdbl>)
    return tabnum_reel_init(a, b, s);
  else
    return tabnum_quad_init(a, b, s);
}
template <class V>
t_idcommon* create(char* name, short) {
  return V::Create(name);
}

// The modes in which the double vectors, real and complex, get their creator from dimensions; the
// rational modes and the double interval mode share them with the plain double mode.
const t_eModeNum modes_dbl[] = {NUMDBL, NUMRAT, NUMRATMP, NUMDBLINT};
const t_eModeNum modes_quad[] = {NUMQUAD, NUMQUADINT};

// What every kind of the typed template registers in its record f: its
// creator, reductions, same-kind copies and the coefficient assignments.
template <class V>
t_vecnum_vtable& register_typed(short f, int message) {
  // The flag comes in as an argument because the interval kind receives its own only at start-up.
  // The record must already hold the defaults, since only some of its slots are written here.
  t_vecnum_vtable& r = g_zlk_vecnum_vtable[f];
  zlk_id_register_create(f, create<V>, message, 0);
  r.data2coef = data2coef<V>;
  r.sum_normal = sum_normal<V>;
  r.sum_kahan = sum_kahan<V>;
  r.prod = prod<V>;
  r.integral = integral<V>;
  // Converting a vector to its own kind hands the same pointer back, so ownership passes straight
  // through and no element is copied.
  r.modenum_convert[f] = zlk_vecnum_self;
  r.affect_vecnum_borne[f] = affect_vecnum_borne<V, V>;
  r.affect_vecnum_vind[f] = affect_vecnum_vind<V, V>;
  r.copy_data1[f] = copy_data1<V, V>;
  // Every coefficient kind gets the same entry, as the element conversion inside it decides what
  // it accepts and reports the rest. The coef2data slots are left to the caller, which may open
  // fewer of them.
  for (int k = 0; k < ZLK_VECNUM_NBCOEFKIND; ++k) {
    r.affect_coef_borne[k] = affect_coef_borne<V>;
    r.affect_coef_vind[k] = affect_coef_vind<V>;
  }
  return r;
}
// The machine kinds also create by number, know their sizes and take every
// numeric coefficient.
template <class V>
void register_kind(int message) {
  // An unnamed vector of no elements is built only to read the flag of its class; it is gone at
  // the end of the statement.
  const short f = V(nullptr, 0).getFlag();
  t_vecnum_vtable& r = register_typed<V>(f, message);
  r.new_vecnum = new_vecnum<V>;
  r.getmemsize = fixedsize_getmemsize;
  r.getmemsize1elt = memsize1elt<V>;
  for (int k = 0; k < ZLK_VECNUM_NBCOEFKIND; ++k) r.coef2data[k] = coef2data<V>;
}
// A complex kind Z takes the elements of its real partner R too.
template <class Z, class R>
void register_pair() {
  // Works in one direction: the complex record learns to take real elements, but nothing is
  // written for storing complex elements in a real vector, so those slots keep what they had.
  const short z = Z(nullptr, 0).getFlag(), r = R(nullptr, 0).getFlag();
  t_vecnum_vtable& rec = g_zlk_vecnum_vtable[z];
  rec.affect_vecnum_borne[r] = affect_vecnum_borne<Z, R>;
  rec.affect_vecnum_vind[r] = affect_vecnum_vind<Z, R>;
  rec.copy_data1[r] = copy_data1<Z, R>;
  // The real kind's expi is entered here and not in register_kind because its result has the
  // complex class. The complex kind then gets the version that can reuse its argument.
  g_zlk_vecnum_vtable[r].expi = expi<Z, R>;
  rec.expi = expi<Z, Z>;
}

}  // namespace

// ---- wrappers ----

void zlk_vecnum_coef2data(t_vecnum* v, uint64_t i, const coef& c) {
  // The cast keeps the slot index from going negative if the flag's type is signed. The position
  // is narrowed to 32 bits, so i must stay below 2^31.
  g_zlk_vecnum_vtable[v->getFlag()].coef2data[(unsigned char)c.flag](v, (int32_t)i, c);
}
// The range is tested first, so any short may be asked about, and the table is read only for a
// kind it has.
bool zlk_vecnum_cancreate(short kind) {
  return kind >= 0 && kind < ZLK_VECNUM_NBKIND && g_zlk_vecnum_vtable[kind].new_vecnum != d_new;
}
// Asks the copying slot, not the consuming one: the complex double kind, for example, gets
// tabnum_reel_to_compl as a copying conversion from the real one, while start-up below enters no
// consuming form for that pair.
bool zlk_vecnum_canconvert(short to, short from) {
  return to >= 0 && to < ZLK_VECNUM_NBKIND && from >= 0 && from < ZLK_VECNUM_NBKIND &&
         g_zlk_vecnum_vtable[to].modenum_convertcopy[from] != d_convertcopy;
}
bool zlk_vecnum_caninit(int kind) {
  return kind >= 0 && kind < ZLK_VECNUM_NBKIND && g_zlk_vecnum_vtable[kind].init_vnumr != d_init;
}
coef zlk_vecnum_data2coef(const t_vecnum* v, uint64_t i) {
  return g_zlk_vecnum_vtable[v->getFlag()].data2coef(v, (int32_t)i);
}
// The coefficient stays the caller's, in contrast to zlk_vecnum_affect_coef_vind, which takes it
// over.
void zlk_vecnum_affect_coef_borne(t_vecnum* v, const coef& c, tabnum_borne r) {
  g_zlk_vecnum_vtable[v->getFlag()].affect_coef_borne[(unsigned char)c.flag](v, c, r);
}
void zlk_vecnum_affect_coef_vind(t_vecnum* v, coef c, const t_vecnum* vind) {
  g_zlk_vecnum_vtable[v->getFlag()].affect_coef_vind[(unsigned char)c.flag](v, c, vind);
  // The entry only borrows c, so this one release covers both a stored and a refused coefficient.
  annulcoef(&c);
}
void zlk_vecnum_affect_vind(t_vecnum* v, const t_vecnum* value, const t_vecnum* vind) {
  // The destination picks the record and the source picks the slot; the kind of vind plays no part
  // in the choice, so the entry has to cope with it.
  g_zlk_vecnum_vtable[v->getFlag()].affect_vecnum_vind[value->getFlag()](v, value, vind);
}
// The record is that of the target kind. A double source finds the copy function there, so the
// result is a new vector even when nothing needs converting; a kind without a conversion gives
// error 582 and null.
t_vecnum* zlk_vecnum_todbl(const t_vecnum* v) { return g_zlk_vecnum_vtable[IDF_VECDBL].modenum_convertcopy[v->getFlag()](v); }
t_vecnum* zlk_vecnum_expi(t_vecnum* v, int temporary) { return g_zlk_vecnum_vtable[v->getFlag()].expi(v, temporary); }
t_vecnum* zlk_vecnum_self(t_vecnum* v) { return v; }

// The null argument works only for a kind set up by register_kind, whose memsize1elt never looks
// at it. The default entry would read the flag through it, so flag must be such a kind.
uint64_t zlk_vecnum_requestbytes(short flag, uint64_t n) {
  // the kinds that create by number read their element size from no vector
  return zlk_requestbytes(n, g_zlk_vecnum_vtable[flag].getmemsize1elt(nullptr));
}

t_idcommon* zlk_vecnum_createdim(char* name, short flag, int ndim, list_dim_tab* dims) {
  t_idcommon* r = nullptr;
  // No dimension means an empty vector. With one, the bounds must be 1..n in steps of 1: 1..5
  // makes 5 elements, 0..4 is error 583 and so is 1..0.
  if (ndim == 0)
    r = g_zlk_vecnum_vtable[flag].new_vecnum(name, 0);
  else if (ndim > 1)
    zlk_runerror(257);
  else if (dims->first != 1 || dims->step != 1 || dims->last <= 0)
    zlk_runerror(583);
  else
    r = g_zlk_vecnum_vtable[flag].new_vecnum(name, (uint64_t)dims->last);
  // dims is taken over and released on every path, errors included, and only after its last bound
  // has been read.
  delete_dim_tab(dims);
  return r;
}

// ---- the element conversions the templates use ----

bool zlk_vecnum_coef2elt(const coef& c, double& r) {
  // Converts into a local and tests the flag before writing, so r keeps its old value on failure.
  // The complex and quad complex versions below do the same.
  const double x = coef2dbl(c);
  if (zlk_errorflag()) return false;
  r = x;
  return true;
}
bool zlk_vecnum_coef2elt(const coef& c, complexe& r) {
  const complexe x = coef2zdbl(c);
  if (zlk_errorflag()) return false;
  r = x;
  return true;
}
bool zlk_vecnum_coef2elt(const coef& c, zquad& r) {
  const zquad x = coef2zquadstack(c);
  if (zlk_errorflag()) return false;
  r = x;
  return true;
}
// An interval takes zero, a double and an interval; another kind is refused.
bool zlk_vecnum_coef2elt(const coef& c, t_dbiasinterval& r) {
  switch (c.flag) {
    case BH_ZERO: r = {0.0, 0.0}; return true;
    case BH_DBL: {
      const double x = coef2dbl(c);
      // A double becomes the interval with equal bounds: 2.5 gives [2.5, 2.5], with no widening.
      r = {x, x};
      return true;
    }
    // This is an overload on an interval and a coefficient, not the template above, which writes
    // into a vector.
    case BH_INTDBL: coef2data(r, c); return true;
    default: zlk_runerror(485); return false;
  }
}
t_idcommon* zlk_vecnum_coef2constante(coef c) {
  // The conversion comes before the wrapping, so the constant already holds the converted
  // coefficient.
  modenum_convert(&c);
  return new t_constante(nullptr, c);
}
// iscplx and c are written only when the answer is true; a null value simply gives false.
bool zlk_vecnum_isconstante(const t_idcommon* value, bool& iscplx, coef& c) {
  if (!value || value->getFlag() != IDF_CONSTANTE) return false;
  const auto* k = static_cast<const t_constante*>(value);
  iscplx = k->iscplx();
  c = k->getcoef();
  return true;
}
t_idcommon* zlk_vecnum_todim1(const t_vecnum* v) {
  // An empty vector is refused with error 424 before an array is created; otherwise element i of
  // the vector goes to element i of the array, both counted from 0.
  if (v->getSize() == 0) {
    zlk_runerror(424);
    return nullptr;
  }
  t_tableau* a = creeinit_tab((int32_t)v->getSize());
  for (uint32_t i = 0; i < v->getSize(); ++i) init_elt_tab_coef(a, zlk_vecnum_data2coef(v, i), a->getelt((int32_t)i));
  return a;
}

namespace {
// Each element through a constant of its coefficient into the string form s;
// null when one gives none.
template <class S>
t_idcommon* strings(const t_vecnum* v, S s) {
  // An empty vector gives one string object and not an array, so a caller has to expect either
  // type.
  if (v->getSize() == 0) return t_chaine::Format("");
  t_tableau* a = creeinit_tab((int32_t)v->getSize());
  for (uint32_t i = 0; i < v->getSize(); ++i) {
    t_constante k(nullptr, zlk_vecnum_data2coef(v, i));
    t_idcommon* e = s(k);
    // One missing string abandons the whole export: the partly filled array is deleted, so the
    // caller gets a complete array or null.
    if (!e) {
      delete_tab(a);
      return nullptr;
    }
    init_elt_tab_idc(a, e, (int32_t)i);
  }
  return a;
}
}  // namespace

t_idcommon* t_vecnum::Vexport_strfmt_idc(const char* format) const {
  // Only real vectors are exported element by element; complex ones keep the behaviour of the base
  // class, in both export functions.
  if (Vvecnumiscplx()) return t_idcommon::Vexport_strfmt_idc(format);
  return strings(this, [format](const t_constante& k) { return k.Vexport_strfmt_idc(format); });
}
t_idcommon* t_vecnum::Vexport_str_idc() const {
  if (Vvecnumiscplx()) return t_idcommon::Vexport_str_idc();
  return strings(this, [](const t_constante& k) { return k.Vexport_str_idc(); });
}

// ---- arrays of numbers to vectors ----

namespace {

// A one-dimensional array of numeric constants as one vector of V, a
// two-dimensional one as the array 1..columns of its column vectors. An
// element that is no numeric constant, or (real V) a complex one, is error
// err, reported once; more than two dimensions is 563; a step other than 1
// cannot be stored in vectors: err too.
template <class V>
t_idcommon* dim2vnum(t_cctx* cctx, const t_idcommon* object) {
  // Decided from the base class at compile time. It sets the error number, 261 for a complex V and
  // 260 for a real one, and whether complex elements are acceptable further down.
  constexpr bool cplx = std::is_base_of_v<t_vecnumtcplx<t_zdbltype, t_vecnumdbl>, V> ||
                        std::is_base_of_v<t_vecnumtcplx<t_zquadtype, t_vecnumquad>, V> ||
                        std::is_base_of_v<t_vecnumtcplx_zfpmp, V>;
  const int err = cplx ? 261 : 260;
  if (!object || object->getFlag() != IDF_TABLEAU) {
    zlk_runerror(cctx, 51);
    return nullptr;
  }
  const auto* t = static_cast<const t_tableau*>(object);
  if (zlk_errorflag()) return nullptr;
  // This and the tests that follow run before anything is allocated, so each can leave with a
  // plain return. The loop checks all elements first, which lets the filling loops below treat
  // them as constants.
  for (const list_elt_tab* e = t->getelts(); e; e = e->next)
    if (e->data->getFlag() != IDF_CONSTANTE) {
      zlk_runerror(cctx, err);
      return nullptr;
    }
  if (t->getnbdim() > 2) {
    zlk_runerror(cctx, 563);
    return nullptr;
  }
  for (const list_dim_tab* d = t->getdims(); d; d = d->next)
    if (d->step != 1) {
      zlk_runerror(cctx, err);
      return nullptr;
    }
  short kind = 3;
  int32_t rows = 0, cols = 0;
  // tableau_check fills kind, rows and cols, which are used only if it succeeds. A real V also
  // turns away the kind that modenum_gettabnumcompl gives for the current mode.
  if (!tableau_check(t, kind, rows, cols, true) || kind == 1 || (!cplx && kind == modenum_gettabnumcompl(cctx))) {
    // tableau_check may already have reported its own error, and a second one on top is avoided.
    if (!zlk_errorflag()) zlk_runerror(cctx, err);
    return nullptr;
  }
  auto* array = const_cast<t_tableau*>(t);
  if (t->getnbdim() == 1) {
    V* v = new V(nullptr, (uint64_t)rows);
    int32_t i = 0;
    for (list_elt_tab* e = array->getelts(); e; e = e->next, ++i)
      zlk_vecnum_coef2data(v, (uint64_t)i, valeur_id_tab(cctx, e));
    return v;
  }
  t_tableau* r = creeinit_tab(cols);
  // These pointers do not own the columns: each is stored in the array r as soon as it is made.
  // They only save a search through r's element list for each number.
  std::vector<V*> columns((size_t)cols);
  list_elt_tab* d = r->getelts();
  for (int32_t c = 0; c < cols; ++c, d = d->next) {
    columns[(size_t)c] = new V(nullptr, (uint64_t)rows);
    init_elt_tab_idc(r, columns[(size_t)c], d);
  }
  list_elt_tab* e = array->getelts();
  // The element list runs row by row, the column changing fastest. In a 2 by 3 array the fourth
  // element comes at i = 1, c = 0 and becomes the second entry of the first column.
  for (int32_t i = 0; i < rows; ++i)
    for (int32_t c = 0; c < cols && e; ++c, e = e->next)
      zlk_vecnum_coef2data(columns[(size_t)c], (uint64_t)i, valeur_id_tab(cctx, e));
  return r;
}

}  // namespace

// ---- start-up ----

namespace {
// A handed-over vector is itself the result, so the caller must not release it as well; otherwise
// the original stays untouched and a copy goes out.
t_idcommon* convert_samekind(t_cctx*, t_idcommon* v, bool temporary) { return temporary ? v : v->Vcopy(); }
// The copying conversion runs first and the source is dropped after it, only if it was handed
// over. convert_tozdbl follows the same order.
t_idcommon* convert_todbl(t_cctx*, t_idcommon* v, bool temporary) {
  t_vecnum* r = tabnum_quad_to_reel(static_cast<t_vecnum*>(v));
  zlk_id_drop(v, temporary);
  return r;
}
t_idcommon* convert_tozdbl(t_cctx*, t_idcommon* v, bool temporary) {
  t_vecnum* r = tabnum_zquad_to_compl(static_cast<t_vecnum*>(v));
  zlk_id_drop(v, temporary);
  return r;
}
}  // namespace

namespace {
// Every record becomes a private (copy-on-write) mapping of one default record:
// the table then costs the pages that the vector kinds write, not its
// megabyte. False when that cannot be set up, before any record was touched.
bool map_default_table() {
  // The lambda captures nothing, so it can be passed as a plain function; it fills the one image
  // that all records start from.
  return zlk_maprecords(
      g_zlk_vecnum_vtable, sizeof(t_vecnum_vtable), ZLK_VECNUM_NBKIND,
      [](void* image, void*) { set_defaults(*static_cast<t_vecnum_vtable*>(image)); }, nullptr);
}
}  // namespace

void vecnum_vtable_init() {
  // Must come first: the registrations below write single slots on top of the defaults. If the
  // mapping fails, each record is filled in place, with the same content at a higher memory cost.
  if (!map_default_table())
    for (int k = 0; k < ZLK_VECNUM_NBKIND; ++k) set_defaults(g_zlk_vecnum_vtable[k]);
  zlk_register_declaretype(IDF_VECDBL, "vnumR", true, true, true, true, false);
  zlk_register_declaretype(IDF_VECZDBL, "vnumC", true, true, true, true, false);
  register_kind<t_vecnumdbl>(156);
  register_kind<t_vecnumzdbl>(157);
  register_kind<t_vecnumquad>(158);
  register_kind<t_vecnumzquad>(159);
  // Follows the creation of both partners' entries but depends only on the defaults being there,
  // since the slots of a pair are other ones than those of register_kind.
  register_pair<t_vecnumzdbl, t_vecnumdbl>();
  register_pair<t_vecnumzquad, t_vecnumquad>();
  vecnum_ops_register();
  filenum_read_register_machine();
  vecnum_coef_register_machine();
  vecnum_cmp_register_machine();
  vecnum_cond_register();
  vecnum_poleval_register();
  vecnum_evalpol_register();
  vecnum_fft_register_machine();
  t_vecnum_vtable* tv = g_zlk_vecnum_vtable;
  tv[IDF_VECDBL].dim2vnum = dim2vnum<t_vecnumdbl>;
  tv[IDF_VECQUAD].dim2vnum = dim2vnum<t_vecnumquad>;
  tv[IDF_VECZDBL].dim2vnum = dim2vnum<t_vecnumzdbl>;
  tv[IDF_VECZQUAD].dim2vnum = dim2vnum<t_vecnumzquad>;
  t_vecnum_vtable* t = g_zlk_vecnum_vtable;
  // Only the real kinds build a vector from first, last and step here; the complex machine kinds
  // are given no such entry in this function.
  t[IDF_VECDBL].init_vnumr = init_vnumr<t_vecnumdbl>;
  t[IDF_VECQUAD].init_vnumr = init_vnumr<t_vecnumquad>;
  for (t_eModeNum m : modes_dbl) {
    zlk_id_register_createdim(IDF_VECDBL, m, zlk_vecnum_createdim);
    zlk_id_register_createdim(IDF_VECZDBL, m, zlk_vecnum_createdim);
  }
  for (t_eModeNum m : modes_quad) {
    zlk_id_register_createdim(IDF_VECQUAD, m, zlk_vecnum_createdim);
    zlk_id_register_createdim(IDF_VECZQUAD, m, zlk_vecnum_createdim);
  }
  // the copies and the conversions between the machine modes
  t[IDF_VECDBL].modenum_convertcopy[IDF_VECDBL] = tabnum_reel_copy;
  t[IDF_VECZDBL].modenum_convertcopy[IDF_VECZDBL] = tabnum_compl_copy;
  t[IDF_VECQUAD].modenum_convertcopy[IDF_VECQUAD] = tabnum_quad_copy;
  t[IDF_VECZQUAD].modenum_convertcopy[IDF_VECZQUAD] = tabnum_zquad_copy;
  // The first index is the target kind and the second the source. The nocopy functions go into
  // modenum_convert, which owns its argument, and the others into modenum_convertcopy, which must
  // leave it intact; swapping them would leak or free a vector still in use.
  t[IDF_VECQUAD].modenum_convert[IDF_VECDBL] = tabnum_reel_to_quad_nocopy;
  t[IDF_VECQUAD].modenum_convertcopy[IDF_VECDBL] = tabnum_reel_to_quad;
  t[IDF_VECZDBL].modenum_convertcopy[IDF_VECDBL] = tabnum_reel_to_compl;
  t[IDF_VECZQUAD].modenum_convert[IDF_VECZDBL] = tabnum_compl_to_zquad_nocopy;
  t[IDF_VECZQUAD].modenum_convertcopy[IDF_VECZDBL] = tabnum_compl_to_zquad;
  t[IDF_VECDBL].modenum_convert[IDF_VECQUAD] = tabnum_quad_to_reel_nocopy;
  t[IDF_VECDBL].modenum_convertcopy[IDF_VECQUAD] = tabnum_quad_to_reel;
  t[IDF_VECZQUAD].modenum_convertcopy[IDF_VECQUAD] = tabnum_quad_to_zquad;
  t[IDF_VECZDBL].modenum_convert[IDF_VECZQUAD] = tabnum_zquad_to_compl_nocopy;
  t[IDF_VECZDBL].modenum_convertcopy[IDF_VECZQUAD] = tabnum_zquad_to_compl;
  // vnumR(v) and vnumC(v) of a vector of their own kind: a copy
  for (short f : {IDF_VECDBL, IDF_VECZDBL}) g_zlk_id_vtable[f].convert[f] = convert_samekind;
  // vnumR of a quad vector really converts to double, unlike vnumR of an MPFR vector, which keeps
  // its kind.
  g_zlk_id_vtable[IDF_VECDBL].convert[IDF_VECQUAD] = convert_todbl;
  g_zlk_id_vtable[IDF_VECZDBL].convert[IDF_VECZQUAD] = convert_tozdbl;
  g_zlk_id_vtable[IDF_VECZDBL].convert[IDF_VECDBL] = vecnum_vtable_convert_tovnum_dbl;
  g_zlk_id_vtable[IDF_VECZDBL].convert[IDF_VECQUAD] = vecnum_vtable_convert_tovnum_quad;
}

void vecnumintdbl_vtable_init() {
  // The flag is not a constant like those of the other kinds but is handed out at run time, so it
  // is stored in t_intdbltype before anything is registered under it.
  const short f = (short)zlk_id_getnewtypeflag();
  t_intdbltype::flag = f;
  // no creation by number and no sizes; its elements read as coefficients
  // for their extremes and their display
  t_vecnum_vtable& r = register_typed<t_vecnumintdbl>(f, 156);
  r.dim2vnum = dim2vnum<t_vecnumintdbl>;
  vecnumintdbl_ops_register();
  vecnum_coef_register_intdbl();
  vecnum_cmp_register_intdbl();
  vecnumintdbl_cond_register();
  r.modenum_convertcopy[f] = [](const t_vecnum* v) -> t_vecnum* { return static_cast<const t_vecnumintdbl*>(v)->copy(); };
  // These are the three kinds that the interval version of zlk_vecnum_coef2elt accepts. The other
  // slots keep the default, which reports the same error 485.
  for (int k : {BH_ZERO, BH_DBL, BH_INTDBL}) r.coef2data[k] = coef2data<t_vecnumintdbl>;
}

namespace {
// The converting function f of the real source into a new complex vector; a
// handed-over source is released.
t_idcommon* tovnum(t_idcommon* v, bool temporary, t_vecnum* (*f)(const t_vecnum*)) {
  // Only the copying conversions fit f, since v is released separately afterwards; a consuming one
  // would release it twice when temporary is set.
  t_vecnum* r = f(static_cast<t_vecnum*>(v));
  zlk_id_drop(v, temporary);
  return r;
}
}  // namespace
t_idcommon* vecnum_vtable_convert_tovnum_dbl(t_cctx*, t_idcommon* v, bool temporary) {
  return tovnum(v, temporary, tabnum_reel_to_compl);
}
t_idcommon* vecnum_vtable_convert_tovnum_quad(t_cctx*, t_idcommon* v, bool temporary) {
  return tovnum(v, temporary, tabnum_quad_to_zquad);
}

// ---- the multiprecision floating kinds, in the MPFR mode ----

void vecnumfpmp_vtable_init() {
  // Needs the records already filled by vecnum_vtable_init, whose defaults would otherwise erase
  // these entries.
  register_kind<t_vecnumfpmp>(160);
  t_vecnum_vtable* t = g_zlk_vecnum_vtable;
  t_vecnum_vtable& r = t[IDF_VECFPMP];
  r.init_vnumr = vnfpmp_init_vnumr;
  vecnum_coef_register_fpmp();
  vecnum_cmp_register_fpmp();
  filenum_read_register_fpmp();
  r.dim2vnum = dim2vnum<t_vecnumfpmp>;
  zlk_id_register_createdim(IDF_VECFPMP, NUMFPMP, zlk_vecnum_createdim);
  r.modenum_convertcopy[IDF_VECFPMP] = tabnum_fpmp_copy;
  r.modenum_convertcopy[IDF_VECDBL] = tabnum_reel_to_fpmp;
  r.modenum_convert[IDF_VECDBL] = tabnum_reel_to_fpmp_nocopy;
  r.modenum_convertcopy[IDF_VECQUAD] = tabnum_quad_to_fpmp;
  r.modenum_convert[IDF_VECQUAD] = tabnum_quad_to_fpmp_nocopy;
  // Conversions out of the MPFR kind belong to the target's record, so this function also writes
  // into the double vectors' record.
  t[IDF_VECDBL].modenum_convertcopy[IDF_VECFPMP] = tabnum_fpmp_to_reel;
  t[IDF_VECDBL].modenum_convert[IDF_VECFPMP] = tabnum_fpmp_to_reel_nocopy;
  // vnumR(v) copies, vnumC(v) makes the MPC vector of the values
  g_zlk_id_vtable[IDF_VECDBL].convert[IDF_VECFPMP] = convert_samekind;
  g_zlk_id_vtable[IDF_VECZDBL].convert[IDF_VECFPMP] = [](t_cctx*, t_idcommon* v, bool temporary) {
    return tovnum(v, temporary, tabnum_fpmp_to_zfpmp);
  };
}

void vecnumzfpmp_vtable_init() {
  register_kind<t_vecnumzfpmp>(161);
  // Also sets expi in the MPFR record, because the result of a real MPFR vector is an MPC one and
  // needs that class.
  register_pair<t_vecnumzfpmp, t_vecnumfpmp>();
  vecnum_coef_register_zfpmp();
  vecnumfpmp_ops_register();
  vecnumfpmp_cond_register();
  vecnum_cmp_register_zfpmp();
  vecnum_fft_register_fpmp();
  t_vecnum_vtable* t = g_zlk_vecnum_vtable;
  t_vecnum_vtable& r = t[IDF_VECZFPMP];
  r.dim2vnum = dim2vnum<t_vecnumzfpmp>;
  zlk_id_register_createdim(IDF_VECZFPMP, NUMFPMP, zlk_vecnum_createdim);
  r.modenum_convertcopy[IDF_VECZFPMP] = vnzfpmp_copy;
  // the real vectors of the mode, as the complex double vectors take the
  // real ones (evalnum binds real and complex vectors side by side)
  r.modenum_convertcopy[IDF_VECFPMP] = tabnum_fpmp_to_zfpmp;
  // The machine complex kinds can be widened to MPC and, for the double one below, narrowed back,
  // each in a copying and a consuming form.
  r.modenum_convertcopy[IDF_VECZDBL] = tabnum_compl_to_zfpmp;
  r.modenum_convert[IDF_VECZDBL] = tabnum_compl_to_zfpmp_nocopy;
  r.modenum_convertcopy[IDF_VECZQUAD] = tabnum_zquad_to_zfpmp;
  r.modenum_convert[IDF_VECZQUAD] = tabnum_zquad_to_zfpmp_nocopy;
  t[IDF_VECZDBL].modenum_convertcopy[IDF_VECZFPMP] = tabnum_zfpmp_to_compl;
  t[IDF_VECZDBL].modenum_convert[IDF_VECZFPMP] = tabnum_zfpmp_to_compl_nocopy;
  // vnumC of an MPC vector keeps its kind and precision: the vector itself if handed over, else a
  // copy.
  g_zlk_id_vtable[IDF_VECZDBL].convert[IDF_VECZFPMP] = convert_samekind;
}
