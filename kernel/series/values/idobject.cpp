/*
 * Turns operators and algebra calls on script values into calls of the zlk_id_* dispatch functions
 * or of virtual methods on the identifier, then wraps the returned pointer in an owning value.
 * What varies between overloads is ownership: moveid() empties the operand and goes with flag 1,
 * while unprotectid() leaves it with its owner and goes with flag 0, and the two must stay paired.
 * A result takes the context of the left operand or first argument; the right operand's context is
 * not consulted. Reading a file goes through a function pointer that must be registered before
 * loadF is called.
 */
#include "series/values/idobject.h"
#include <cstdio>
#include "coef/coefvtable.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "series/values/constante.h"
#include "series/values/idcoef.h"

namespace {
// Null until a reader is registered; loadF tests it before calling.
t_loadidcF_fn s_loadidcF = nullptr;
}  // namespace

// A later registration replaces the earlier one, and passing null makes loadF report error 473
// again.
void zlk_register_loadidcF(t_loadidcF_fn f) { s_loadidcF = f; }

namespace zlk {

namespace {
// The new constant belongs to the caller, which must either pass it on with flag 1 or delete it.
t_idcommon* cst(int n) { return new t_constante(nullptr, n); }
}  // namespace

// The result may be the same pointer as id, so callers rely on Vdelete ignoring such shared
// values.
t_idcommon* t_idobjectrw::copyof(t_cctx* cctx, const t_idcommon* id) {
  if (!id) return nullptr;
  t_idcommon* c = id->Vcopy();
  // Both tests matter: Vcopy can also return the object itself for a shared value that is not a
  // variable, and that pointer is kept as it is. Only a variable is replaced by a copy of its
  // value, evaluated in cctx.
  if (c == id && id->getFlag() == IDF_VARIABLE) c = id->Vgetandcopyvalue(cctx);
  return c;
}

// ---- views ----

t_idobjectrw t_idobjectro::operator-() const {
  t_idcommon* m1 = cst(-1);
  t_idcommon* r = zlk_id_mul(m_cctx, unprotectid(), 0, m1, 0);
  // The constant was passed with flag 0, so it still belongs to this function and is deleted once
  // the product exists. The owning version of this operator passes flag 1 instead and has nothing
  // to delete.
  m1->Vdelete();
  return t_idobjectrw(m_cctx, r);
}
t_idobjectrw t_idobjectro::pow_si(int n) const {
  return t_idobjectrw(m_cctx, zlk_id_pow(m_cctx, unprotectid(), 0, cst(n), 1));
}
t_idobjectrw t_idobjectro::operator+(const t_idobjectro& b) const {
  return t_idobjectrw(m_cctx, zlk_id_add(m_cctx, unprotectid(), 0, b.unprotectid(), 0));
}
t_idobjectrw t_idobjectro::operator+(t_idobjectrw&& b) const {
  return t_idobjectrw(m_cctx, zlk_id_add(m_cctx, unprotectid(), 0, b.moveid(), 1));
}
t_idobjectrw t_idobjectro::operator-(int b) const {
  return t_idobjectrw(m_cctx, zlk_id_sub(m_cctx, unprotectid(), 0, cst(b), 1));
}
t_idobjectrw t_idobjectro::operator-(const t_idobjectro& b) const {
  return t_idobjectrw(m_cctx, zlk_id_sub(m_cctx, unprotectid(), 0, b.unprotectid(), 0));
}
// An owning value does not convert to a view implicitly, so this overload makes the view itself; b
// keeps its value.
t_idobjectrw t_idobjectro::operator-(const t_idobjectrw& b) const { return *this - b.readonly2(); }
t_idobjectrw t_idobjectro::operator-(t_idobjectrw&& b) const {
  return t_idobjectrw(m_cctx, zlk_id_sub(m_cctx, unprotectid(), 0, b.moveid(), 1));
}
t_idobjectrw t_idobjectro::operator*(const t_idobjectro& b) const {
  return t_idobjectrw(m_cctx, zlk_id_mul(m_cctx, unprotectid(), 0, b.unprotectid(), 0));
}
t_idobjectrw t_idobjectro::operator*(const t_idobjectrw& b) const { return *this * b.readonly2(); }
t_idobjectrw t_idobjectro::operator*(t_idobjectrw&& b) const {
  return t_idobjectrw(m_cctx, zlk_id_mul(m_cctx, unprotectid(), 0, b.moveid(), 1));
}
t_idobjectrw t_idobjectro::operator/(const t_idobjectro& b) const {
  return t_idobjectrw(m_cctx, zlk_id_div(m_cctx, unprotectid(), 0, b.unprotectid(), 0));
}
t_idobjectrw t_idobjectro::operator/(const t_idobjectrw& b) const { return *this / b.readonly2(); }
t_idobjectrw t_idobjectro::operator/(t_idobjectrw&& b) const {
  return t_idobjectrw(m_cctx, zlk_id_div(m_cctx, unprotectid(), 0, b.moveid(), 1));
}

// Only the identifiers are compared; two views with different contexts can be equal.
bool operator==(const t_idobjectro& a, const t_idobjectro& b) { return zlk_id_cmpeq<bool>(a.getid(), b.getid()); }

// ---- owning values ----

t_idobjectrw::t_idobjectrw(t_cctx* cctx, int n) : m_cctx(cctx), m_id(cst(n)) {}

// The cast is unchecked: the value must be non-empty and really be a t_idcoef. The emptied
// identifier stays owned here until clearid() or the destructor deletes it.
coef t_idobjectrw::movecoef() { return static_cast<t_idcoef*>(m_id)->movecoef(); }

t_idobjectrw t_idobjectrw::operator-() const {
  return t_idobjectrw(m_cctx, zlk_id_mul(m_cctx, cst(-1), 1, m_id, 0));
}
t_idobjectrw t_idobjectrw::pow_si(int n) const { return readonly2().pow_si(n); }

// The coefficient is taken out, divided, and wrapped in a new identifier. With 12 held and a
// divisor of 4, the old identifier drops to zero, q goes from 12 to 3, and the new identifier
// holds 3. The divisor must not view this same value, because its coefficient would be gone before
// it is read.
void t_idobjectrw::div_exact_eq(const t_idobjectro& divisor) {
  // divided in place: the value goes when memory is refused (error 436)
  t_coef_owned q(movecoef());
  const coef& d = static_cast<const t_idcoef*>(divisor.getid())->getcoef();
  // The routine is picked by the kind of the dividend and then by the divisor's flag; the cast to
  // unsigned char keeps that index from being negative. The quotient overwrites q.
  coef_rec(q.get()).division_exact[(unsigned char)d.flag](m_cctx, &q.get(), &d);
  // Deletes only the emptied identifier, since the coefficient now lives in q.
  clearid();
  m_id = zlk_idcoef_createid(q.take());
}

// Runs in two steps because the addition leaves a series with a provisional descriptor, which the
// finalize step completes. This value must not be empty on entry.
void t_idobjectrw::fma(const t_idobjectro& a, const t_idobjectro& b) {
  t_idcommon* r = m_id->Vfmacleancoef(m_cctx, a.unprotectid(), 0, b.unprotectid(), 0);
  m_id = nullptr;  // consumed by the addition, also when it failed
  // A null result skips the finalize step and leaves this value empty.
  if (r) r = r->Vfmacleancoef_finalize(m_cctx);
  m_id = r;
}

t_idobjectrw& t_idobjectrw::operator+=(const t_idobjectro& b) {
  // moveid() has already set m_id to null when the operation runs, so if it throws, the destructor
  // finds nothing to delete a second time. The other compound operators work the same way.
  m_id = zlk_id_add(m_cctx, moveid(), 1, b.unprotectid(), 0);
  return *this;
}
t_idobjectrw& t_idobjectrw::operator+=(t_idobjectrw&& b) {
  m_id = zlk_id_add(m_cctx, moveid(), 1, b.moveid(), 1);
  return *this;
}
// Here the left operand is kept, hence m_id with flag 0, and only b is given up.
t_idobjectrw t_idobjectrw::operator+(t_idobjectrw&& b) const {
  return t_idobjectrw(m_cctx, zlk_id_add(m_cctx, m_id, 0, b.moveid(), 1));
}
t_idobjectrw& t_idobjectrw::operator-=(t_idobjectrw&& b) {
  m_id = zlk_id_sub(m_cctx, moveid(), 1, b.moveid(), 1);
  return *this;
}
t_idobjectrw t_idobjectrw::operator-(t_idobjectrw&& b) const {
  return t_idobjectrw(m_cctx, zlk_id_sub(m_cctx, m_id, 0, b.moveid(), 1));
}
t_idobjectrw& t_idobjectrw::operator*=(const t_idobjectro& b) {
  m_id = zlk_id_mul(m_cctx, moveid(), 1, b.unprotectid(), 0);
  return *this;
}
t_idobjectrw& t_idobjectrw::operator*=(t_idobjectrw&& b) {
  m_id = zlk_id_mul(m_cctx, moveid(), 1, b.moveid(), 1);
  return *this;
}

t_idobjectrw& t_idobjectrw::operator/=(const t_idobjectro& b) {
  m_id = zlk_id_div(m_cctx, moveid(), 1, b.unprotectid(), 0);
  return *this;
}
t_idobjectrw& t_idobjectrw::operator/=(t_idobjectrw&& b) {
  m_id = zlk_id_div(m_cctx, moveid(), 1, b.moveid(), 1);
  return *this;
}

t_idobjectrw operator+(t_idobjectrw&& a, const t_idobjectrw& b) {
  // moveid() clears the identifier but not the context, so a's context remains readable after the
  // move.
  t_cctx* c = a.getcctx();
  return t_idobjectrw(c, zlk_id_add(c, a.moveid(), 1, b.unprotectid(), 0));
}
t_idobjectrw operator-(t_idobjectrw&& a, t_idobjectrw&& b) {
  t_cctx* c = a.getcctx();
  return t_idobjectrw(c, zlk_id_sub(c, a.moveid(), 1, b.moveid(), 1));
}
t_idobjectrw operator-(t_idobjectrw&& a, const t_idobjectrw& b) {
  t_cctx* c = a.getcctx();
  return t_idobjectrw(c, zlk_id_sub(c, a.moveid(), 1, b.unprotectid(), 0));
}
t_idobjectrw operator*(const t_idobjectrw& a, t_idobjectrw&& b) {
  t_cctx* c = a.getcctx();
  return t_idobjectrw(c, zlk_id_mul(c, a.unprotectid(), 0, b.moveid(), 1));
}
t_idobjectrw operator*(t_idobjectrw&& a, t_idobjectrw&& b) {
  t_cctx* c = a.getcctx();
  return t_idobjectrw(c, zlk_id_mul(c, a.moveid(), 1, b.moveid(), 1));
}
t_idobjectrw operator*(t_idobjectrw&& a, const t_idobjectro& b) {
  t_cctx* c = a.getcctx();
  return t_idobjectrw(c, zlk_id_mul(c, a.moveid(), 1, b.unprotectid(), 0));
}
// Inside the function the named parameter a is an lvalue, so move(a) is needed to reach the
// overload that consumes it.
t_idobjectrw operator*(t_idobjectrw&& a, const t_idobjectrw& b) { return move(a) * b.readonly2(); }
t_idobjectrw operator*(const t_idobjectrw& a, const t_idobjectrw& b) {
  t_cctx* c = a.getcctx();
  return t_idobjectrw(c, zlk_id_mul(c, a.unprotectid(), 0, b.unprotectid(), 0));
}
t_idobjectrw operator/(t_idobjectrw&& a, const t_idobjectro& b) {
  t_cctx* c = a.getcctx();
  return t_idobjectrw(c, zlk_id_div(c, a.moveid(), 1, b.unprotectid(), 0));
}
t_idobjectrw operator/(t_idobjectrw&& a, const t_idobjectrw& b) { return move(a) / b.readonly2(); }
t_idobjectrw operator/(t_idobjectrw&& a, t_idobjectrw&& b) {
  t_cctx* c = a.getcctx();
  return t_idobjectrw(c, zlk_id_div(c, a.moveid(), 1, b.moveid(), 1));
}

// ---- references ----

void t_idobjectref::clearid() {
  // Only the value is deleted; the slot belongs to the array or other holder and is left null.
  if (*m_slot) (*m_slot)->Vdelete();
  *m_slot = nullptr;
}
t_idobjectref& t_idobjectref::operator=(const t_idobjectro& o) {
  // The copy is made before the slot is cleared, so o may view the very value the slot holds, and
  // a copy that throws leaves the old value in place.
  t_idcommon* c = t_idobjectrw::copyof(o.getcctx(), o.getid());
  clearid();
  *m_slot = c;
  m_cctx = o.getcctx();
  return *this;
}
t_idobjectref& t_idobjectref::operator=(t_idobjectrw&& o) {
  // The value is taken out of o first, so o is left empty and its destructor will not delete what
  // the slot now owns.
  t_idcommon* v = o.moveid();
  clearid();
  *m_slot = v;
  return *this;
}

// ---- free functions ----

t_idobjectrw coef_num(const t_idobjectro& a, list_varcoef* l) {
  return t_idobjectrw(a.getcctx(), a.unprotectid()->Vcoef_num(a.getcctx(), l, 0));
}
t_idobjectrw coef_num(const t_idobjectrw& a, list_varcoef* l) { return coef_num(a.readonly2(), l); }
// var must view a t_variable, as the cast is unchecked. It is a view because an owning copy of a
// variable would hold the variable's value instead.
t_idobjectrw coef_num(const t_idobjectrw& a, const t_idobjectro& var, const t_idobjectrw& value) {
  t_cctx* c = a.getcctx();
  // movecoef() empties its source, so it works on a copy and the caller's value stays unchanged.
  t_idobjectrw v(value);
  list_varcoef* l = cree_varcoef(static_cast<t_variable*>(var.unprotectid()), v.movecoef());
  // The call below passes flag 1 and gives its operand up, so a copy is sent and a survives.
  t_idobjectrw ac(a);
  return t_idobjectrw(c, ac.moveid()->Vcoef_num(c, l, 1));
}
// For a series the list is taken over by the call, so the caller must not use or free l
// afterwards.
t_idobjectrw coef_ext(const t_idobjectro& a, list_varval* l) {
  return t_idobjectrw(a.getcctx(), a.unprotectid()->Vcoef_ext(a.getcctx(), l, 0));
}
t_idobjectrw substvar(const t_idobjectro& a, couple* pairs) {
  return t_idobjectrw(a.getcctx(), a.unprotectid()->Vsubstvar(a.getcctx(), pairs, 0));
}
t_idobjectrw substvar(const t_idobjectrw& a, couple* pairs) { return substvar(a.readonly2(), pairs); }
t_idobjectrw coef_tabvar(const t_idobjectrw& a) {
  t_idcommon* r = a.getid()->Vcoef_tabvar(a.getcctx());
  // A null answer is replaced by a default unnamed constant, so the caller gets a non-empty value.
  if (!r) r = new t_constante(nullptr);
  return t_idobjectrw(a.getcctx(), r);
}
t_idobjectrw coef_leading_coefnum(const t_idobjectrw& a) {
  return t_idobjectrw(a.getcctx(), a.getid()->Vcoef_leading_coefnum(a.getcctx()));
}
int coef_leading_totaldegree(const t_idobjectrw& a) { return a.getid()->Vcoef_leading_totaldegree(a.getcctx()); }
t_idobjectrw coef_modulo_coefnum(const t_idobjectrw& a, const t_idobjectrw& m) {
  return t_idobjectrw(a.getcctx(), a.getid()->Vcoef_modulo_coefnum(a.getcctx(), m.getid()));
}
// Flag 0 keeps a intact. As in the other functions that call a method directly on the identifier,
// a must not be empty.
t_idobjectrw abs(const t_idobjectrw& a) { return t_idobjectrw(a.getcctx(), a.unprotectid()->Vabs(a.getcctx(), 0)); }
t_idobjectrw trunc(const t_idobjectrw& a) {
  return t_idobjectrw(a.getcctx(), a.unprotectid()->Vpent(a.getcctx(), 0));
}
t_idobjectrw norm_infinity(const t_idobjectrw& a) { return t_idobjectrw(a.getcctx(), a.getid()->Vnorm_infinity()); }
// var must view a t_variable, since the cast is unchecked; the same holds for puismax.
t_idobjectrw puismin(const t_idobjectrw& a, const t_idobjectro& var) {
  return t_idobjectrw(a.getcctx(),
                      a.getid()->Vpuismin(a.getcctx(), static_cast<const t_variable*>(var.getid())));
}
t_idobjectrw puismax(const t_idobjectrw& a, const t_idobjectro& var) {
  return t_idobjectrw(a.getcctx(),
                      a.getid()->Vpuismax(a.getcctx(), static_cast<const t_variable*>(var.getid())));
}
void primitive_cont(const t_idobjectrw& a, t_idobjectrw& prim, t_idobjectrw& cont) {
  t_idcommon* p = nullptr;
  t_idcommon* c = nullptr;
  a.getid()->Vprimitive_cont(a.getcctx(), p, c);
  // Both parts are computed before either output is assigned, so prim or cont may be the same
  // object as a.
  prim = t_idobjectrw(a.getcctx(), p);
  cont = t_idobjectrw(a.getcctx(), c);
}
t_idobjectrw gcd(const t_idobjectrw& a, const t_idobjectrw& b) {
  return t_idobjectrw(a.getcctx(), zlk_id_gcd(a.getcctx(), a.unprotectid(), 0, b.unprotectid(), 0));
}
t_idobjectrw Modp(const t_idobjectrw& a, const t_idobjectrw& b) {
  return t_idobjectrw(a.getcctx(), zlk_id_modp(a.getcctx(), a.unprotectid(), 0, b.unprotectid(), 0));
}
bool div_euclid(const t_idobjectrw& a, const t_idobjectrw& b, t_idobjectrw& q, t_idobjectrw& r) {
  t_idcommon* vq = nullptr;
  t_idcommon* vr = nullptr;
  // The quotient and remainder go to local pointers first, so q or r may be the same object as a
  // or b. They are assigned whether or not the division succeeds, and a pointer left null gives an
  // empty value.
  const bool ok = zlk_id_div_euclid(a.getcctx(), a.getid(), b.getid(), nullptr, vq, vr);
  q = t_idobjectrw(a.getcctx(), vq);
  r = t_idobjectrw(a.getcctx(), vr);
  return ok;
}
void print(const t_idobjectrw& a) { a.getid()->Vdisplay_resume(a.getcctx(), zlk_getstdout()); }
void stat(const t_idobjectrw& a) { a.getid()->Vstat(a.getcctx(), zlk_getstdout()); }
bool saveF(const char* filename, const t_idobjectrw& a) {
  // The two literals fill the name and comment arguments, as an owning value carries no name of
  // its own to pass.
  return a.unprotectid()->VsaveF(a.getcctx(), filename, "unamed", "unamed");
}

// A null from the registered reader becomes an empty value, so callers should test getid() before
// using the result.
t_idobjectrw loadF(t_cctx* cctx, const char* filename) {
  if (!s_loadidcF) {
    zlk_runerror(473, "zlk::loadF");
    return t_idobjectrw(cctx, (t_idcommon*)nullptr);
  }
  return t_idobjectrw(cctx, s_loadidcF(cctx, filename, true));
}

}  // namespace zlk
