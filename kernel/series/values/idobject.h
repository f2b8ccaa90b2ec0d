// Value facade for the algebra algorithms: script values paired with a
// computation context, every operator routed through the identifier type
// table. An operand given up by the caller (an rvalue owning value) goes to
// the dispatch with temporary flag 1, so the operation may reuse it; every
// other operand goes with flag 0 and stays with its owner.
#pragma once
#include <utility>
#include "runtime/records/records.h"
#include "runtime/objects/objects.h"

class t_cctx;
struct list_varcoef;
struct list_varval;
struct couple;

namespace zlk {

class t_idobjectrw;

// A read-only view: owns nothing and must not outlive the value.
class t_idobjectro {
 public:
  t_idobjectro(t_cctx* cctx, const t_idcommon* id) : m_cctx(cctx), m_id(id) {}
  t_idobjectro(t_cctx* cctx, const t_idobjectro& o) : m_cctx(cctx), m_id(o.m_id) {}

  t_cctx* getcctx() const { return m_cctx; }
  const t_idcommon* getid() const { return m_id; }
  // For operations that take a non-const value without changing it.
  t_idcommon* unprotectid() const { return const_cast<t_idcommon*>(m_id); }
  bool zero_p() const { return m_id->zero_p(); }

  t_idobjectrw operator-() const;
  t_idobjectrw pow_si(int n) const;
  t_idobjectrw operator+(const t_idobjectro& b) const;
  t_idobjectrw operator+(t_idobjectrw&& b) const;
  t_idobjectrw operator-(int b) const;
  t_idobjectrw operator-(const t_idobjectro& b) const;
  t_idobjectrw operator-(const t_idobjectrw& b) const;
  t_idobjectrw operator-(t_idobjectrw&& b) const;
  t_idobjectrw operator*(const t_idobjectro& b) const;
  t_idobjectrw operator*(const t_idobjectrw& b) const;
  t_idobjectrw operator*(t_idobjectrw&& b) const;
  t_idobjectrw operator/(const t_idobjectro& b) const;
  t_idobjectrw operator/(const t_idobjectrw& b) const;
  t_idobjectrw operator/(t_idobjectrw&& b) const;

 private:
  t_cctx* m_cctx;
  const t_idcommon* m_id;
};

bool operator==(const t_idobjectro& a, const t_idobjectro& b);

// An owning value (possibly empty).
class t_idobjectrw {
 public:
  t_idobjectrw() : m_cctx(nullptr), m_id(nullptr) {}
  // A new anonymous constant holding n.
  t_idobjectrw(t_cctx* cctx, int n);
  // Takes id over.
  t_idobjectrw(t_cctx* cctx, t_idcommon* id) : m_cctx(cctx), m_id(id) {}
  // Copies of the viewed or owned value.
  explicit t_idobjectrw(const t_idobjectro& o) : m_cctx(o.getcctx()), m_id(copyof(o.getcctx(), o.getid())) {}
  t_idobjectrw(t_cctx* cctx, const t_idobjectro& o) : m_cctx(cctx), m_id(copyof(cctx, o.getid())) {}
  t_idobjectrw(const t_idobjectrw& o) : m_cctx(o.m_cctx), m_id(copyof(o.m_cctx, o.m_id)) {}
  t_idobjectrw(t_idobjectrw&& o) noexcept : m_cctx(o.m_cctx), m_id(o.m_id) { o.m_id = nullptr; }
  ~t_idobjectrw() { clearid(); }

  t_idobjectrw& operator=(t_idobjectrw&& o) noexcept {
    if (&o != this) {
      clearid();
      m_id = o.moveid();
      m_cctx = o.m_cctx;
    }
    return *this;
  }
  t_idobjectrw& operator=(const t_idobjectro& o) {
    t_idcommon* c = copyof(o.getcctx(), o.getid());
    clearid();
    m_id = c;
    m_cctx = o.getcctx();
    return *this;
  }
  t_idobjectrw& operator=(const t_idobjectrw&) = delete;

  // Through Vdelete, which a shared value (the empty identifier) ignores.
  void clearid() {
    if (m_id) m_id->Vdelete();
    m_id = nullptr;
  }
  // The value handed over; this is left empty.
  t_idcommon* moveid() {
    t_idcommon* r = m_id;
    m_id = nullptr;
    return r;
  }
  // The coefficient of a series or constant value, leaving it zero.
  coef movecoef();

  t_cctx* getcctx() const { return m_cctx; }
  const t_idcommon* getid() const { return m_id; }
  t_idcommon* unprotectid() const { return m_id; }
  t_idobjectro readonly2() const { return t_idobjectro(m_cctx, m_id); }
  void swap(t_idobjectrw& o) {
    std::swap(m_cctx, o.m_cctx);
    std::swap(m_id, o.m_id);
  }
  bool zero_p() const { return m_id && m_id->Visinteger() && m_id->Vgetinteger() == 0; }

  t_idobjectrw operator-() const;
  t_idobjectrw pow_si(int n) const;
  void div_exact_eq(const t_idobjectro& divisor);
  void div_exact_eq(const t_idobjectrw& divisor) { div_exact_eq(divisor.readonly2()); }
  // this += a*b, small coefficients cleaned.
  void fma(const t_idobjectro& a, const t_idobjectro& b);
  void fma(const t_idobjectrw& a, const t_idobjectrw& b) { fma(a.readonly2(), b.readonly2()); }

  t_idobjectrw& operator+=(const t_idobjectro& b);
  t_idobjectrw& operator+=(t_idobjectrw&& b);
  t_idobjectrw operator+(t_idobjectrw&& b) const;
  t_idobjectrw& operator-=(t_idobjectrw&& b);
  t_idobjectrw operator-(t_idobjectrw&& b) const;
  t_idobjectrw& operator*=(const t_idobjectro& b);
  t_idobjectrw& operator*=(const t_idobjectrw& b) { return *this *= b.readonly2(); }
  t_idobjectrw& operator*=(t_idobjectrw&& b);
  // The quotient is left in this.
  t_idobjectrw& operator/=(const t_idobjectro& b);
  t_idobjectrw& operator/=(t_idobjectrw&& b);

 private:
  // A variable's copy is the variable itself, which an owning value must
  // never delete: it owns a copy of the variable's value instead.
  static t_idcommon* copyof(t_cctx* cctx, const t_idcommon* id);
  friend class t_idobjectref;

  t_cctx* m_cctx;
  t_idcommon* m_id;
};

t_idobjectrw operator+(t_idobjectrw&& a, const t_idobjectrw& b);
t_idobjectrw operator-(t_idobjectrw&& a, t_idobjectrw&& b);
t_idobjectrw operator-(t_idobjectrw&& a, const t_idobjectrw& b);
t_idobjectrw operator*(const t_idobjectrw& a, t_idobjectrw&& b);
t_idobjectrw operator*(t_idobjectrw&& a, t_idobjectrw&& b);
t_idobjectrw operator*(t_idobjectrw&& a, const t_idobjectro& b);
t_idobjectrw operator*(t_idobjectrw&& a, const t_idobjectrw& b);
t_idobjectrw operator*(const t_idobjectrw& a, const t_idobjectrw& b);
t_idobjectrw operator/(t_idobjectrw&& a, const t_idobjectro& b);
t_idobjectrw operator/(t_idobjectrw&& a, const t_idobjectrw& b);
t_idobjectrw operator/(t_idobjectrw&& a, t_idobjectrw&& b);

// A slot holding a value elsewhere (an array element): assignment replaces and
// deletes the slot's value.
class t_idobjectref {
 public:
  t_idobjectref(t_cctx* cctx, t_idcommon** slot) : m_cctx(cctx), m_slot(slot) {}
  t_idobjectref& operator=(const t_idobjectro& o);
  t_idobjectref& operator=(const t_idobjectrw& o) { return *this = o.readonly2(); }
  t_idobjectref& operator=(t_idobjectrw&& o);
  void clearid();
  t_cctx* getcctx() const { return m_cctx; }

 private:
  t_cctx* m_cctx;
  t_idcommon** m_slot;
};

template <class A, class B>
class tuple {
 public:
  tuple() {}
  tuple(const A& a, const B& b) : m_first(a), m_second(b) {}
  const A& get0() const { return m_first; }
  const B& get1() const { return m_second; }

 private:
  A m_first;
  B m_second;
};
template <class A, class B>
tuple<A, B> make_tuple(const A& a, const B& b) {
  return tuple<A, B>(a, b);
}
template <class T>
T&& move(T& x) {
  return static_cast<T&&>(x);
}

// ---- free functions: each result is a new owning value in the argument's context ----
t_idobjectrw coef_num(const t_idobjectro& a, list_varcoef* l);
t_idobjectrw coef_num(const t_idobjectrw& a, list_varcoef* l);
t_idobjectrw coef_num(const t_idobjectrw& a, const t_idobjectro& var, const t_idobjectrw& value);
t_idobjectrw coef_ext(const t_idobjectro& a, list_varval* l);
t_idobjectrw substvar(const t_idobjectro& a, couple* pairs);
t_idobjectrw substvar(const t_idobjectrw& a, couple* pairs);
t_idobjectrw coef_tabvar(const t_idobjectrw& a);
t_idobjectrw coef_leading_coefnum(const t_idobjectrw& a);
int coef_leading_totaldegree(const t_idobjectrw& a);
t_idobjectrw coef_modulo_coefnum(const t_idobjectrw& a, const t_idobjectrw& m);
t_idobjectrw abs(const t_idobjectrw& a);
t_idobjectrw trunc(const t_idobjectrw& a);
t_idobjectrw norm_infinity(const t_idobjectrw& a);
t_idobjectrw puismin(const t_idobjectrw& a, const t_idobjectro& var);
t_idobjectrw puismax(const t_idobjectrw& a, const t_idobjectro& var);
void primitive_cont(const t_idobjectrw& a, t_idobjectrw& prim, t_idobjectrw& cont);
t_idobjectrw gcd(const t_idobjectrw& a, const t_idobjectrw& b);
t_idobjectrw Modp(const t_idobjectrw& a, const t_idobjectrw& b);
bool div_euclid(const t_idobjectrw& a, const t_idobjectrw& b, t_idobjectrw& q, t_idobjectrw& r);
inline bool div(const t_idobjectrw& a, const t_idobjectrw& b, t_idobjectrw& q, t_idobjectrw& r) {
  return div_euclid(a, b, q, r);
}
void print(const t_idobjectrw& a);
void stat(const t_idobjectrw& a);
bool saveF(const char* filename, const t_idobjectrw& a);
// What the formatted series file holds (the name taken relative to the
// context's search path); empty when it cannot be read.
t_idobjectrw loadF(t_cctx* cctx, const char* filename);

}  // namespace zlk

// The reader of formatted series files belongs to the printing layer, which
// registers it at start-up.
typedef t_idcommon* (*t_loadidcF_fn)(t_cctx* ctx, const char* path, bool usepath);
void zlk_register_loadidcF(t_loadidcF_fn f);
