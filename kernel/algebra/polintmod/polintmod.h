// Polynomials over Z/pZ as script values ("POLPFF"): a series or a numeric
// constant whose numbers are residues modulo a word-size prime, carried with
// the prime's modulus record. The value computes nothing itself: every
// operation opens a modular scope for its prime on the calling thread and runs
// the ordinary operation of the held series or constant inside it.
//
// Three widths share the code: residues of 8, 16 and 32 bits, each a type of
// its own. Mod(s, p) makes the 16-bit form for p <= 32765, the 32-bit one
// above; the 8-bit form only arises from values of its own width.
#pragma once
#include <cstdint>
#include <cstdio>
#include "algebra/intmod/intmodinfo.h"
#include "algebra/simodp/modscalar1.h"
#include "runtime/objects/objects.h"
#include "series/values/values.h"

// The prime of the largest 16-bit value and the largest prime a value takes.
inline constexpr int ZLK_POLINTMOD_MAX16 = 32765;
inline constexpr int ZLK_POLINTMOD_MAXPRIME = 1073741823;
// The operation of an empty value (never assigned, or a failed computation).
inline constexpr int ZLK_ERR_POLINTMOD_EMPTY = 721;
// The information heading of the type in the listing of all identifiers.
inline constexpr int ZLK_MSG_POLINTMOD_HEADING = 910;

// The modular scope: a copy of the calling context pushed as the thread's
// current one, in numeric mode 7 with the record's prime, popped when it goes.
template <class M>
class t_idpolintmod_switchcctx : public t_cctx {
 public:
  typedef typename M::t_integer T;
  t_idpolintmod_switchcctx(const M& modp, t_cctx* from) {
    pushandcopyLocalCctx(from ? from : t_cctx::getLocalCctx());
    setModenum(NUMINTMOD);
    getIntModInfo()->template setmodscalar<T>(modp);
  }
  ~t_idpolintmod_switchcctx() { popLocalCctx(); }
  t_idpolintmod_switchcctx(const t_idpolintmod_switchcctx&) = delete;
  t_idpolintmod_switchcctx& operator=(const t_idpolintmod_switchcctx&) = delete;
  t_cctx* getcctx() { return this; }
};

template <class M>
class t_idpolintmod : public t_idcommon_tmpl<t_idpolintmod<M>, t_idcommon> {
  typedef t_idcommon_tmpl<t_idpolintmod<M>, t_idcommon> base;

 public:
  typedef M t_modp;
  typedef typename M::t_integer T;

  t_idpolintmod() {}
  explicit t_idpolintmod(char* name) : base(name) {}
  // Takes id, whose numbers are residues for modp.
  t_idpolintmod(t_idcoef* id, const M& modp) : m_id(id), m_modp(modp) {}
  // The constant a (any int, reduced mod p).
  t_idpolintmod(int a, const M& modp);
  t_idpolintmod(const t_idpolintmod& o) : m_id(o.m_id ? static_cast<t_idcoef*>(o.m_id->Vcopy()) : nullptr),
                                          m_modp(o.m_modp) {}
  t_idpolintmod(t_idpolintmod&& o) noexcept : m_id(o.m_id), m_modp(o.m_modp) { o.m_id = nullptr; }
  t_idpolintmod& operator=(const t_idpolintmod& o);
  t_idpolintmod& operator=(t_idpolintmod&& o) noexcept {
    swap(o);
    return *this;
  }
  ~t_idpolintmod() override;
  static t_idcommon* Create(char* name) { return new t_idpolintmod(name); }

  void swap(t_idpolintmod& o) noexcept;
  t_idpolintmod* copy() const { return new t_idpolintmod(*this); }

  t_idcoef* getid() { return m_id; }
  const t_idcoef* getid_const() const { return m_id; }
  t_idcoef* moveid() {
    t_idcoef* r = m_id;
    m_id = nullptr;
    return r;
  }
  t_idcoef* move_or_getid(bool keep) { return keep ? m_id : moveid(); }
  // The held coefficient taken out; the held identifier keeps zero.
  coef movecoef() { return m_id->movecoef(); }
  const M& getmodp() const { return m_modp; }
  void setmodp(const M& m) { m_modp = m; }
  bool issameprime(const t_idpolintmod& o) const { return m_modp.getN() == o.m_modp.getN(); }
  bool isempty() const { return m_id == nullptr; }
  // Run-time error 721 naming the value when it is empty; whether it holds one.
  bool checkheld() const;

  // A new value from an integer series or constant converted in ctx, which is
  // a modular context for the wanted prime; a temporary id is consumed. Null
  // after an error of the conversion (numbers with no residue form).
  static t_idpolintmod* convertfrom(t_cctx* ctx, t_idcommon* id, bool tmp);
  static t_idpolintmod* convertfrom(t_cctx* ctx, t_idcommon* id, bool tmp, const M& modp);
  static t_idpolintmod* convertfrom(t_cctx* ctx, t_idcommon* id, bool tmp, T prime);
  // A new series or constant of ordinary numbers in the numeric mode of ctx
  // (balanced values -(p-1)/2 .. (p-1)/2); null for an empty value.
  t_idcommon* convert_to_Z(t_cctx* ctx) const;

  // ---- member arithmetic: in the calling thread's context, which the caller
  // made the modular scope of this prime ----
  t_idpolintmod& operator+=(const t_idpolintmod& o);
  t_idpolintmod& operator+=(t_idpolintmod&& o);
  t_idpolintmod& operator-=(const t_idpolintmod& o);
  t_idpolintmod& operator*=(const t_idpolintmod& o);
  t_idpolintmod& operator*=(t_idpolintmod&& o);
  t_idpolintmod& operator+=(int a) { return *this += t_idpolintmod(a, m_modp); }
  t_idpolintmod& operator-=(int a) { return *this -= t_idpolintmod(a, m_modp); }
  t_idpolintmod& operator*=(int a) { return *this *= t_idpolintmod(a, m_modp); }
  void fmadd(const t_idpolintmod& x, const t_idpolintmod& y);
  void fmsub(const t_idpolintmod& x, const t_idpolintmod& y);
  // The coefficient of v^d.
  t_idpolintmod coef_ext(t_variable* v, int d) const;
  // The value at the bindings; GMP integers in the list become residues.
  t_idpolintmod coef_num(t_cctx* ctx, list_varcoef* bindings) const;
  // The leading coefficient in the first variable; a copy for a constant.
  t_idpolintmod coef_leading() const;
  // The leading coefficient with respect to the variables w[0 .. n-1],
  // lexicographic in that order: free of them.
  t_idpolintmod coef_leading(t_variable* const* w, size_t n) const;
  // The residue of the leading number, the first variable first.
  T coef_leading_coefnum() const;
  void div_by_leading_coefnum();
  void set_monic() { div_by_leading_coefnum(); }
  // Multiplies by a/b, residues in the record's form.
  void muldiv(T a, T b);
  // The gcd of the coefficients in v, monic, or 1 when they have none in
  // common; the value is its product with the primitive part in v.
  t_idpolintmod content(t_variable* v) const;
  // The primitive part in v; writes its trace on the standard output while
  // polintmod_trace() is on.
  t_idpolintmod primitive(t_variable* v) const;
  // The residue of a constant (0 for zero); a series is internal error 1007.
  T to_constante() const;
  bool zero_p() const;
  bool one_p() const;
  // Both hold series in one and the same variable.
  bool binop_univ(const t_idpolintmod& o) const;

  // ---- virtual operations ----
  t_idcommon* Vcopy() const override { return copy(); }
  t_idcommon* Vupdatevalue(t_cctx* ctx, bool force) override;
  bool Visinteger() const override;
  int Vgetinteger() const override;
  int Vexport_mlfile(t_cctx* ctx, FILE* f) const override;
  int Vdisplay_resume(t_cctx* ctx, FILE* f) const override;
  // As an element of an array: the value alone, after the element's name.
  int Vinarray_display_resume(t_cctx* ctx, FILE* f) const override;
  void Vstat(t_cctx* ctx, FILE* f) const override;
  // The formatted file of the value with its prime, which idpolintmod_loadF
  // reads back as the same value.
  bool VsaveF(t_cctx* ctx, const char* filename, const char* name, const char* comment) override;
  const char* Vgettypename() const override { return "POLPFF"; }
  int Vsize(int a, int b) const override { return m_id ? m_id->Vsize(a, b) : -1; }
  // -a: a temporary operand becomes the result; nothing after an error.
  t_idcommon* Vneg(t_cctx* ctx, int temporary) override;

  // ---- the script operations: each forwards to the held series or
  // constant, in this value's scope when residues are computed or read, and
  // wraps what comes back as values of this width and prime ----
  t_idcommon* Vcoef_tabvar(t_cctx* ctx) const override;
  t_idcommon* Vderiv(t_cctx* ctx, t_variable* v, int temporary) override;
  t_idcommon* Vpuismin(t_cctx* ctx, const t_variable* v) const override;
  t_idcommon* Vpuismax(t_cctx* ctx, const t_variable* v) const override;
  t_idcommon* Vcoef_ext(t_cctx* ctx, list_varval* l, int temporary) override;
  // Integers bound in the list become residues first.
  t_idcommon* Vcoef_num(t_cctx* ctx, list_varcoef* l, int temporary) override;
  bool Vcoef_tab(t_cctx* ctx, const couple* vars, t_idcommon*& r1, t_idcommon*& r2) override;
  // The exponents (second array) stay integers.
  bool Vcoef_tabexp(t_cctx* ctx, const couple* vars, t_idcommon*& r1, t_idcommon*& r2) override;
  int Vcoef_leading_totaldegree(t_cctx* ctx) const override;
  t_idcommon* Vcoef_leading_coefnum(t_cctx* ctx) const override;
  // One variable: the held series' factors, as values of this prime, and
  // their multiplicities as integers; two: the bivariate factorization;
  // otherwise the held value's refusal (669, or 516 for a constant).
  void Vfactorize(t_cctx* ctx, t_idcommon*& factors, t_idcommon*& powers) const override;
  // this + x*y; a plain operand is first reduced modulo p.
  t_idcommon* Vfmacleancoef(t_cctx* ctx, t_idcommon* x, int tx, t_idcommon* y, int ty) override;
  t_idcommon* Vfmacleancoef_finalize(t_cctx* ctx) override;
  // what replaced by value, which must be a value of this width and prime
  // (error 666 otherwise).
  t_idcommon* Vsubst(t_cctx* ctx, const t_idcommon* what, const t_idcommon* value) override;
  // Every series, variable or constant element becomes a value of this
  // width and prime holding it (its residues computed in the scope).
  void applytabmod(t_idcommon* array) const;

 private:
  // The held value's own operation with this value's name lent for the call.
  template <class F>
  auto named(F&& f) const;
  // The held value replaced by op(held value, scope's context), which takes
  // it over: in this value when temporary, else in a copy. Null, that value
  // deleted, when the value is empty, op gives nothing or raises an error.
  template <class F>
  t_idcommon* inplace(t_cctx* ctx, int temporary, F&& op);

  t_idcoef* m_id = nullptr;
  M m_modp{};
};

template <class M>
template <class F>
t_idcommon* t_idpolintmod<M>::inplace(t_cctx* ctx, int temporary, F&& op) {
  if (!checkheld()) {
    if (temporary) this->Vdelete();
    return nullptr;
  }
  t_idpolintmod* target = temporary ? this : copy();
  target->setName(nullptr);
  {
    t_idpolintmod_switchcctx<M> scope(m_modp, ctx);
    target->m_id = static_cast<t_idcoef*>(op(target->m_id, scope.getcctx()));
  }
  if (!target->m_id || t_cctx::haveError()) {
    target->Vdelete();
    return nullptr;
  }
  return target;
}

template <class M>
t_idpolintmod<M> operator+(const t_idpolintmod<M>& x, const t_idpolintmod<M>& y);
template <class M>
t_idpolintmod<M> operator-(const t_idpolintmod<M>& x, const t_idpolintmod<M>& y);
template <class M>
t_idpolintmod<M> operator*(const t_idpolintmod<M>& x, const t_idpolintmod<M>& y);

typedef t_idpolintmod<t_modscalar1<unsigned char> > t_idpolintmod8;
typedef t_idpolintmod<t_modscalar1<unsigned short> > t_idpolintmod16;
typedef t_idpolintmod<t_modscalar1<unsigned int> > t_idpolintmod32;

// A POLPFF value with each residue taken as its integer -(p-1)/2 .. (p-1)/2
// in the numeric mode of cctx; an array with its POLPFF elements so converted;
// any other value copied. A new object; the argument is left as it is.
t_idcommon* idpolintmod_convert_to_Z(t_cctx* cctx, const t_idcommon* p);

// The error of a series that is not integral, which Mod and the mixed
// operations refuse: 642, or 798 naming the mode in force when that mode
// holds no GMP integers.
void polintmod_runerror_notintegral(t_cctx* ctx);

// Mod(s, p): a new value from an integer series or constant s and a prime p,
// or null after run-time error 642 or 798 (s not integral), 643 (p not an integer),
// 644 (p out of 3 .. 1073741823) or 645 (p not prime). Temporaries are
// consumed whatever the outcome.
// The trace of the factorization in two variables and of primitive parts on
// the standard output (the points tried, the lifting steps, the combinations
// found): for debugging and for the tests that follow the algorithm's road;
// off unless turned on.
void polintmod_settrace(bool on);
bool polintmod_trace();
// The reader of the formatted file of a value modulo a prime, the stream after
// the header (closed here): the type rows' loadF entry.
t_idcommon* idpolintmod_loadF(t_cctx* ctx, FILE* f, const char* filename);
t_idcommon* idpolintmod_convert_from_Z(t_cctx* ctx, t_idcommon* id, bool tmp, t_idcommon* p, bool ptmp);

// Start-up: the cells of the three widths in the identifier type table.
void idpolintmod_vtable_init();

// The type tests of any width.
bool zlk_id_ispolintmod(const t_idcommon* o);
bool zlk_id_polintmod_iscompatible(const t_idcommon* a, const t_idcommon* b);
t_idcoef* zlk_id_polintmod_getid(t_idcommon* o);
const t_idcoef* zlk_id_polintmod_getid(const t_idcommon* o);


extern template class t_idpolintmod<t_modscalar1<unsigned char> >;
extern template class t_idpolintmod<t_modscalar1<unsigned short> >;
extern template class t_idpolintmod<t_modscalar1<unsigned int> >;
