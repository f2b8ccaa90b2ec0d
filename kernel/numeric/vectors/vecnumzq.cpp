/*
 * Gives the exact vector kinds their display, file output and rational ranges, and enters them in
 * the shared dispatch table g_zlk_vecnum_vtable. Each vtable init function first calls
 * register_exact, which yields the kind's flag and table record, then fills that record with
 * handlers that cast the generic t_vecnum back to the concrete class. Values cross between vectors
 * and coefficients through elt2coef one way and the fromcoef overloads the other. The rational
 * kind has to be registered before the complex rational one, whose init function also writes into
 * the rational record.
 */
#include "numeric/vectors/vecnumzq.h"
#include "coef/coefvalue.h"
#include "language/interp/arbreid.h"
#include "numbers/mp/mp.h"
#include "numbers/complex/complex.h"
#include "numeric/vectors/vectors.h"
#include "numeric/vectors/vecnum_coef.h"
#include "numeric/vectors/vecnum_ops.h"
#include "numeric/vectors/vecnum_vtable.h"
#include "numeric/vectors/vecnumt.h"
#include "output/affiche.h"
#include "runtime/objects/objects.h"
#include "runtime/renderers/renderers.h"
#include "runtime/errors/errors.h"

// ---- display ----

template <class D, class E>
int t_vecnumZQ<D, E>::Vdisplay_resume(t_cctx* cctx, FILE* f) const {
  // The message numbers are static constants of the leaf class D, so one body serves the four
  // kinds without a virtual call.
  t_render* r = zlk_cctx_getrender(cctx, f);
  if (this->getName())
    r->Vformat(zlk_getmsginfo(D::msg_named), this->getName(), getSize());
  else
    r->Vformat(zlk_getmsginfo(D::msg_unnamed), getSize());
  return 1;
}

// A missing name is passed as an empty string because the message takes a name argument either
// way. The memory line is left out for an empty vector.
template <class D, class E>
void t_vecnumZQ<D, E>::Vstat(t_cctx* cctx, FILE* f) const {
  t_render* r = zlk_cctx_getrender(cctx, f);
  r->Vformat(zlk_getmsginfo(D::msg_stat), this->getName() ? this->getName() : "", getSize());
  r->Vline_break();
  if (getSize()) r->Vformat(zlk_getmsginfo(12), (unsigned long long)VgetMemsize());
}

// The two display bodies above are defined in this source and not in the header, so each leaf
// class is instantiated here for other sources to link against.
template class t_vecnumZQ<t_vecnumintmp, __mpz_struct>;
template class t_vecnumZQ<t_vecnumzintmp, t_zintmp>;
template class t_vecnumZQ<t_vecnumratmp, __mpq_struct>;
template class t_vecnumZQ<t_vecnumzratmp, t_zratmp>;

namespace {
// One rational field of a numerical file line: the fraction, then the separator.
int field(FILE* f, const __mpq_struct* q) { return mpq_out_str(f, 10, q) > 0 && fputc('\t', f) != EOF; }
// The element is printed through a coefficient of its own, which annulcoef releases afterwards.
// Success is read from the stream's error indicator, which stays set once raised, so a failure of
// an earlier write on f also gives 0.
template <class V>
int line_sep(const V* v, t_cctx* cctx, FILE* f, uint64_t i) {
  coef c = zlk_vecnum_data2coef(v, i);
  aff_fact_coef(cctx, f, c);
  annulcoef(&c);
  return !ferror(f);
}
}  // namespace

// Past the end the scratch element is written in place of a stored one, so the row still gets its
// field and no element is read out of range.
int t_vecnumratmp::Vwritefile_line(FILE* f, unsigned long long i) const {
  vnelt::scratch<__mpq_struct> z;
  return field(f, i < getSize() ? &get(i) : &z.v);
}
// Both parts in one field, a blank between them; past the end two zero fields.
int t_vecnumzratmp::Vwritefile_line(FILE* f, unsigned long long i) const {
  if (i >= getSize()) return fputs("0\t0\t", f) != EOF;
  const t_zratmp& x = get(i);
  return mpq_out_str(f, 10, x.re) > 0 && fputc(' ', f) != EOF && field(f, x.im);
}
int t_vecnumratmp::Vwritefile_line_sep(t_cctx* cctx, FILE* f, uint64_t i) const { return line_sep(this, cctx, f, i); }
int t_vecnumzratmp::Vwritefile_line_sep(t_cctx* cctx, FILE* f, uint64_t i) const { return line_sep(this, cctx, f, i); }

namespace {
// f(result[i], v[i]) into a new rational vector; a handed-over v is released.
template <class V, class F>
t_idcommon* to_rational(V* v, int temporary, F f) {
  // The result is always rational, while V may be the complex kind. The operand is dropped only
  // after its last element has been read, since that may free it.
  auto* r = static_cast<t_vecnumratmp*>(t_vecnumratmp::new_vecnum(nullptr, v->getSize()));
  for (uint32_t i = 0; i < v->getSize(); ++i) f(r->get(i), v->get(i));
  zlk_id_drop(v, temporary);
  return r;
}
// The first smallest (max false) or largest element.
t_idcommon* extremum(t_vecnumratmp* v, int temporary, bool max, int err) {
  t_idcommon* r = nullptr;
  // An empty vector raises the caller's error number and gives null, but still reaches the drop
  // below, so a handed-over operand is released on both paths.
  if (v->getSize() == 0) {
    zlk_runerror(err);
  } else {
    uint32_t best = 0;
    for (uint32_t i = 1; i < v->getSize(); ++i) {
      // The comparison is strict, so an equal later element does not replace the earlier one: for
      // the largest of 1/2, 3, 3, best goes from 0 to 1 and stays there.
      const int c = mpq_cmp(&v->get(i), &v->get(best));
      if (max ? c > 0 : c < 0) best = i;
    }
    // The constant has to be built before the drop below, as it is taken from an element of v.
    r = zlk_vecnum_coef2constante(zlk_vecnum_data2coef(v, best));
  }
  zlk_id_drop(v, temporary);
  return r;
}
}  // namespace

t_idcommon* t_vecnumratmp::Vabs(t_cctx*, int temporary) {
  return to_rational(this, temporary, [](__mpq_struct& r, const __mpq_struct& x) { mpq_abs(&r, &x); });
}
t_idcommon* t_vecnumratmp::Vmin(int temporary) { return extremum(this, temporary, false, 146); }
t_idcommon* t_vecnumratmp::Vmax(int temporary) { return extremum(this, temporary, true, 149); }
t_idcommon* t_vecnumzratmp::Vreal(t_cctx*, int temporary) {
  return to_rational(this, temporary, [](__mpq_struct& r, const t_zratmp& x) { mpq_set(&r, x.re); });
}
t_idcommon* t_vecnumzratmp::Vimag(t_cctx*, int temporary) {
  return to_rational(this, temporary, [](__mpq_struct& r, const t_zratmp& x) { mpq_set(&r, x.im); });
}

// Builds a, a + s, a + 2s and so on up to b. With a = 1, b = 2, s = 2/5 the quotient is 5/2, cut
// to 2, plus 1 gives 3 elements: 1, 7/5, 9/5. The caller owns the vector.
t_vecnumratmp* vecnumratmp_init_vnumr(const __mpq_struct* a, const __mpq_struct* b, const __mpq_struct* s) {
  const int sign = mpq_sgn(s), order = mpq_cmp(b, a);
  // A zero step must be turned away before the division by s further down, which GMP cannot carry
  // out.
  if (sign == 0) {
    zlk_runerror(246);
    return nullptr;
  }
  // The bounds must follow the direction of the step. Equal bounds pass with either sign and give
  // one element. After both tests the quotient cannot be negative, so cutting its fraction rounds
  // down.
  if (sign < 0 && order > 0) {
    zlk_runerror(245);
    return nullptr;
  }
  if (sign > 0 && order < 0) {
    zlk_runerror(244);
    return nullptr;
  }
  // m = (b - a) / s + 1, exactly; the count is its integer part
  vnelt::scratch<__mpq_struct> m;
  vnelt::scratch<__mpz_struct> n;
  mpq_sub(&m.v, b, a);
  mpq_div(&m.v, &m.v, s);
  mpz_tdiv_q(&n.v, mpq_numref(&m.v), mpq_denref(&m.v));
  mpz_add_ui(&n.v, &n.v, 1);
  // The count is compared as a big integer, before any narrowing, so a huge range cannot wrap into
  // a small one. The largest count accepted is 2147483646; the error reports -1 when the count
  // does not fit a long.
  if (mpz_cmp_ui(&n.v, 2147483647u) >= 0) {
    zlk_runerror(375, mpz_fits_slong_p(&n.v) ? (long long)mpz_get_si(&n.v) : -1LL);
    return nullptr;
  }
  const uint64_t count = mpz_get_ui(&n.v);
  auto* r = static_cast<t_vecnumratmp*>(t_vecnumratmp::new_vecnum(nullptr, count));
  if (!r) return nullptr;  // the block was refused: error 375 or 436
  for (uint64_t i = 0; i < count; ++i) {
    // Each element is computed in place as i * s + a. This relies on new_vecnum having initialised
    // the rationals already; i over 1 is in lowest terms, so no canonicalising is needed.
    mpq_set_ui(&r->get(i), (unsigned long)i, 1);
    mpq_mul(&r->get(i), &r->get(i), s);
    mpq_add(&r->get(i), &r->get(i), a);
  }
  return r;
}

// ---- the dispatch records of the exact kinds ----
namespace {

// An element as a coefficient, normalised: an integral rational is a GMP
// integer, a complex with a zero imaginary part is real.
coef elt2coef(const __mpz_struct& x) { return copy2coef(&x); }
// GMP's mpq_t is an array of one __mpq_struct, so the cast views the element as that array type to
// pick the matching overload, without copying it.
coef elt2coef(const __mpq_struct& x) { return copy2coef(reinterpret_cast<const __mpq_struct(&)[1]>(x)); }
coef elt2coef(const t_zintmp& x) { return copy2coef(x); }
coef elt2coef(const t_zratmp& x) { return copy2coef(&x); }
template <class V>
coef data2coef(const t_vecnum* v, int32_t i) {
  return elt2coef(static_cast<const V*>(v)->get(i));
}

// The coefficient's number, exactly, into an element of the kind.
void fromcoef(__mpq_struct& r, const coef& c) {
  // A coefficient that is neither integer nor rational becomes zero without an error. This serves
  // BH_ZERO, and it means the kinds listed at registration decide which coefficients may arrive
  // here.
  switch (c.flag) {
    case BH_INTMP: mpq_set_z(&r, intmpof(c)); return;
    case BH_RATMP: mpq_set(&r, ratmpof(c)); return;
    default: mpq_set_ui(&r, 0, 1); return;
  }
}
void fromcoef(t_zratmp& r, const coef& c) {
  switch (c.flag) {
    case BH_ZINTMP:
      mpq_set_z(r.re, zintmpof(c)->re);
      mpq_set_z(r.im, zintmpof(c)->im);
      return;
    case BH_ZRATMP:
      mpq_set(r.re, zratmpof(c)->re);
      mpq_set(r.im, zratmpof(c)->im);
      return;
    default:
      // A real coefficient takes the rational overload for the real part and gets a zero imaginary
      // part: 3/4 becomes 3/4 + 0i.
      fromcoef(*r.re, c);
      mpq_set_ui(r.im, 0, 1);
      return;
  }
}
void fromcoef(__mpz_struct& r, const coef& c) {
  if (c.flag == BH_INTMP)
    mpz_set(&r, intmpof(c));
  else
    mpz_set_ui(&r, 0);
}
void fromcoef(t_zintmp& r, const coef& c) {
  if (c.flag == BH_ZINTMP) {
    mpz_set(r.re, zintmpof(c)->re);
    mpz_set(r.im, zintmpof(c)->im);
  } else {
    fromcoef(*r.re, c);
    mpz_set_ui(r.im, 0);
  }
}
template <class V>
void coef2data(t_vecnum* v, int32_t i, const coef& c) {
  fromcoef(static_cast<V*>(v)->get(i), c);
}
// The coefficient is converted once, then assigned to every position of the range. Positions are
// 1-based and the step must be positive: first 2, last 7, step 2 writes the 0-based elements 1, 3
// and 5.
template <class V>
void affect_coef_borne(t_vecnum* v, const coef& c, tabnum_borne r) {
  vnelt::scratch<typename V::datatype> x;
  fromcoef(x.v, c);
  static_cast<V*>(v)->set(r, x.v);
}
template <class V>
void copy_data1(t_vecnum* v, uint64_t i, const t_vecnum* src, uint64_t j) {
  // The source bounds of copyfrom are inclusive, so j, j copies exactly one element.
  static_cast<V*>(v)->copyfrom(i, static_cast<const V*>(src), j, j);
}
template <class V>
uint64_t memsize(const t_vecnum* v) {
  return static_cast<const V*>(v)->VgetMemsize();
}
template <class V>
uint64_t memsize1elt(const t_vecnum*) {
  return sizeof(typename V::datatype);
}

// The result of a vector with a coefficient: a handed-over operand of class V
// is the result (the caller must then keep it); else a new V of its count.
template <class V>
t_vecnum* create_or_use_coef_default(t_vecnum* v, int* reuse, int) {
  // When v is handed over but is of another class, the flag stays set and a new vector is
  // returned, which tells the caller that v is still its to release. This happens for a rational
  // vector combined with a complex coefficient.
  if (*reuse && V::issametype(v)) {
    *reuse = 0;
    return v;
  }
  if (!*reuse) *reuse = 0;
  return V::new_vecnum(nullptr, v->getSize());
}
// v + 0, v - 0: the operand's values.
template <class V>
void add_coef_zero(t_vecnum* r, const t_vecnum* v, const coef&) {
  // When r is v the values are already in place. The size test is needed because the last index,
  // size - 1, would wrap round for an empty vector.
  if (r != v && v->getSize()) static_cast<V*>(r)->copyfrom(0, static_cast<const V*>(v), 0, v->getSize() - 1);
}
template <class V>
void mul_coef_zero(t_vecnum* r, const t_vecnum*, const coef&) {
  static_cast<V*>(r)->set0();
}
void div_coef_zero(t_vecnum*, const t_vecnum*, const coef&) { zlk_runerror(302); }
// 0 - v.
template <class V>
void coef_zero_sub(t_vecnum* r, const coef&, const t_vecnum* v) {
  V* res = static_cast<V*>(r);
  for (uint32_t i = 0; i < v->getSize(); ++i) vnelt::neg(res->get(i), static_cast<const V*>(v)->get(i));
}
// v ^ 0: ones; a zero element is zero to the power zero, error 208.
template <class V>
void pow_coef_zero(t_vecnum* r, const t_vecnum* v, const coef&) {
  // All elements are examined before any is overwritten, so the test also holds when r is v
  // itself. For 2, 0, 5 error 208 is raised once, and the result is still filled with ones.
  bool zero = false;
  for (uint32_t i = 0; i < v->getSize(); ++i) zero = zero || static_cast<const V*>(v)->Viszero(i);
  if (zero) zlk_runerror(208, v->getkindword(), zlk_kindword("CONST"));
  for (uint32_t i = 0; i < r->getSize(); ++i) static_cast<V*>(r)->Vset(i, 1);
}
void pow_coef_error(t_vecnum*, const t_vecnum*, const coef&) { zlk_runerror(175); }

// Returns the operand itself, so no new vector arises; the copying variant below leaves its
// operand alone and returns a separate vector.
t_vecnum* convert_self(t_vecnum* v) { return v; }
t_vecnum* convertcopy_self(const t_vecnum* v) { return static_cast<t_vecnum*>(v->Vcopy()); }

t_vecnum* init_vnumr(const coef& first, const coef& last, const coef& step) {
  vnelt::scratch<__mpq_struct> a, b, s;
  // All three coefficients are checked before any conversion, because fromcoef would turn an
  // unsuitable one into zero. BH_ZERO is accepted, so a zero step gets as far as error 246.
  for (const coef* c : {&first, &last, &step})
    if (c->flag != BH_ZERO && c->flag != BH_INTMP && c->flag != BH_RATMP) {
      // the range of rationals is made in the exact mode, where numbers are exact
      zlk_runerror(175);
      return nullptr;
    }
  fromcoef(a.v, first);
  fromcoef(b.v, last);
  fromcoef(s.v, step);
  return vecnumratmp_init_vnumr(&a.v, &b.v, &s.v);
}

// Either way the caller receives a vector it may own: a temporary is passed on as it is, anything
// else is copied.
t_idcommon* convert_samekind(t_cctx*, t_idcommon* v, bool temporary) { return temporary ? v : v->Vcopy(); }

// What every exact kind registers: its flag and creator, creation by count,
// its elements as coefficients, copies, sizes, and no conversion to the
// machine modes (an exact vector keeps its kind there).
template <class V>
t_vecnum_vtable& register_exact(int heading) {
  // This has to come first, since the flag read on the next line indexes every table entry below.
  zlk_idcommontmpl_vtable_init<V>(heading, 0);
  const short f = V::getregisteredflag();
  // An empty, unnamed instance is made just to ask the class whether it is complex.
  if (V(nullptr, 0).Vvecnumiscplx())
    zlk_id_register_vecnum(f);
  else
    zlk_id_register_realvecnum(f);
  t_vecnum_vtable& r = g_zlk_vecnum_vtable[f];
  r.new_vecnum = V::new_vecnum;
  r.data2coef = data2coef<V>;
  r.getmemsize = memsize<V>;
  r.getmemsize1elt = memsize1elt<V>;
  r.copy_data1[f] = copy_data1<V>;
  r.modenum_convert[f] = convert_self;
  r.modenum_convertcopy[f] = convertcopy_self;
  // These entries go into the records of the double kinds, indexed by the exact flag, so a switch
  // to those modes finds a handler that leaves the vector's kind unchanged.
  for (short m : {IDF_VECDBL, IDF_VECZDBL}) {
    g_zlk_vecnum_vtable[m].modenum_convert[f] = convert_self;
    g_zlk_vecnum_vtable[m].modenum_convertcopy[f] = convertcopy_self;
  }
  for (int mode = NUMDBL; mode <= NUMQUADINT; ++mode)
    zlk_id_register_createdim(f, (t_eModeNum)mode, zlk_vecnum_createdim);
  return r;
}
template <class V>
void register_coefs(t_vecnum_vtable& r, std::initializer_list<int> kinds) {
  // List only kinds that the fromcoef overload of V represents: another kind would be stored as
  // zero, or lose its imaginary part, without an error.
  for (int k : kinds) {
    r.coef2data[k] = coef2data<V>;
    r.affect_coef_borne[k] = affect_coef_borne<V>;
  }
}
// The entries of the zero coefficient, and the exponents that are no integer.
template <class V>
void register_zero(t_vecnum_vtable& r) {
  r.add_coef[BH_ZERO] = r.sub_coef[BH_ZERO] = add_coef_zero<V>;
  r.mul_coef[BH_ZERO] = mul_coef_zero<V>;
  r.div_coef[BH_ZERO] = div_coef_zero;
  r.coef_sub[BH_ZERO] = coef_zero_sub<V>;
  // The integer exponent slot is skipped and keeps whatever it held; the zero slot is filled just
  // below.
  for (int k = 0; k < ZLK_VECNUM_NBCOEFKIND; ++k)
    if (k != BH_ZERO && k != BH_INTMP) r.pow_coef[k] = pow_coef_error;
  r.pow_coef[BH_ZERO] = pow_coef_zero<V>;
}

}  // namespace

void vecnumintmp_vtable_init() {
  t_vecnum_vtable& r = register_exact<t_vecnumintmp>(991);
  register_coefs<t_vecnumintmp>(r, {BH_ZERO, BH_INTMP});
}
void vecnumzintmp_vtable_init() {
  t_vecnum_vtable& r = register_exact<t_vecnumzintmp>(992);
  register_coefs<t_vecnumzintmp>(r, {BH_ZERO, BH_INTMP, BH_ZINTMP});
}
void vecnumratmp_vtable_init() {
  t_vecnum_vtable& r = register_exact<t_vecnumratmp>(990);
  const short f = t_vecnumratmp::getregisteredflag();
  zlk_register_declaretype(f, "vnumQ", true, true, true, true, false);
  // Converting a rational vector to its own kind gets an explicit entry, which reuses a temporary
  // and copies anything else.
  g_zlk_id_vtable[f].convert[f] = convert_samekind;
  r.init_vnumr = init_vnumr;
  register_coefs<t_vecnumratmp>(r, {BH_ZERO, BH_INTMP, BH_RATMP});
  register_zero<t_vecnumratmp>(r);
  for (int k : {BH_ZERO, BH_RATMP, BH_INTMP}) r.create_or_use_coef[k] = create_or_use_coef_default<t_vecnumratmp>;
  vecnum_coef_register_ratmp();
  vecnumratmp_ops_register();
}
void vecnumzratmp_vtable_init() {
  t_vecnum_vtable& r = register_exact<t_vecnumzratmp>(993);
  register_coefs<t_vecnumzratmp>(r, {BH_ZERO, BH_INTMP, BH_RATMP, BH_ZINTMP, BH_ZRATMP});
  register_zero<t_vecnumzratmp>(r);
  for (int k : {BH_ZERO, BH_RATMP, BH_ZRATMP, BH_INTMP, BH_ZINTMP})
    r.create_or_use_coef[k] = create_or_use_coef_default<t_vecnumzratmp>;
  // A rational vector combined with a complex coefficient needs a complex result, so these two
  // entries of the rational record create a t_vecnumzratmp. The rational flag must already be
  // registered when this line runs.
  t_vecnum_vtable& q = g_zlk_vecnum_vtable[t_vecnumratmp::getregisteredflag()];
  for (int k : {BH_ZRATMP, BH_ZINTMP}) q.create_or_use_coef[k] = create_or_use_coef_default<t_vecnumzratmp>;
  vecnum_coef_register_zratmp();
  vecnumzratmp_ops_register();
}
