// The bridge between a numeric polynomial and a coefficient cell. A polynomial
// enters a cell only through copy2coef (the caller keeps it) or move2coef (it
// is handed over), normalised on the way, the first rule that holds deciding:
//   1. empty (dense: no variable; sparse: no term): the zero cell;
//   2. its only degree is 0: the cell of that number, by the number's own
//      bridge (zero gives the zero cell, a real complex its real kind, an
//      integral rational a GMP integer; a copied MPFR or MPC takes the
//      thread's precision, a moved one keeps its own);
//   3. complex with every imaginary part zero (a NaN is not zero): the real
//      twin; GMP rational with every denominator 1: the GMP integer twin;
//   4. the polynomial under its own kind, in bytes 0-23 (bytes 24-27, the
//      dense term count, are not written).
// The bridge does not trim: its callers do.
#pragma once
#include <cstring>
#include <type_traits>
#include "coef/coef_reptypes.h"
#include "coef/coefnum_valueops.h"
#include "coef/coefvalue.h"
#include "polynomials/polr_container.h"

// ---- twins: the real class of a complex one, the integer class of a rational ----
template <class P>
struct polr_demoted {
  typedef void type;
};
#define ZLK_POLR_DEMOTED(P, R) \
  template <>                  \
  struct polr_demoted<P> {     \
    typedef R type;            \
  };
ZLK_POLR_DEMOTED(t_polrdzdbl, t_polrddbl)
ZLK_POLR_DEMOTED(t_polrdzintmp, t_polrdintmp)
ZLK_POLR_DEMOTED(t_polrdzratmp, t_polrdratmp)
ZLK_POLR_DEMOTED(t_polrdzfpmp, t_polrdfpmp)
ZLK_POLR_DEMOTED(t_polrdzquad, t_polrdquad)
ZLK_POLR_DEMOTED(t_polrdratmp, t_polrdintmp)
ZLK_POLR_DEMOTED(t_polrszdbl, t_polrsdbl)
ZLK_POLR_DEMOTED(t_polrszintmp, t_polrsintmp)
ZLK_POLR_DEMOTED(t_polrszratmp, t_polrsratmp)
ZLK_POLR_DEMOTED(t_polrszfpmp, t_polrsfpmp)
ZLK_POLR_DEMOTED(t_polrszquad, t_polrsquad)
ZLK_POLR_DEMOTED(t_polrsratmp, t_polrsintmp)
#undef ZLK_POLR_DEMOTED

// ---- views and the store ----
template <class P>
inline P& polrdimm_coef2type(coef& c) {
  return coef2type<P>(c);
}
template <class P>
inline const P& polrdimm_coef2type(const coef& c) {
  return coef2type<P>(c);
}
// The kind byte and the record's 24 bytes; bytes 24-27 keep what they held.
template <class P>
inline void polrdimm_castcoef_an(coef& c, signed char kind, const P* p) {
  static_assert(sizeof(P) == 24, "a polynomial record is 24 bytes");
  std::memcpy(c.data, p, sizeof(P));
  c.flag = (eBHTypeCoef)kind;
}

namespace polr_bridge_detail {

inline bool imagzero(const complexe& z) { return z.im == 0.0; }
inline bool imagzero(const zquad& z) { return z.im == 0.0; }
inline bool imagzero(const t_zintmp& z) { return mpz_sgn(z.im) == 0; }
inline bool imagzero(const t_zratmp& z) { return mpq_sgn(z.im) == 0; }
inline bool imagzero(const __mpc_struct* z) { return mpfr_zero_p(mpc_imagref(z)) != 0; }
inline bool denisone(const __mpq_struct* q) { return mpz_cmp_ui(mpq_denref(q), 1) == 0; }

template <class P, class C, class T, class A>
inline bool isconstant(const t_polrs_base<P, C, T, A>& p) {
  const T* h = p.getrootterm();
  return h && !h->next && h->deg == 0;
}
template <class P, class T, class A>
inline bool isconstant(const t_polrd_base<P, T, A>& p) {
  return p.getdegreemin() == 0 && p.getdegreemax() == 0;
}
template <class P, class C, class T, class A>
inline C& constant(t_polrs_base<P, C, T, A>& p) {
  return p.getrootterm()->c;
}
template <class P, class T, class A>
inline T& constant(t_polrd_base<P, T, A>& p) {
  return *p.getcoef(0);
}

// The cell of one number: copied (the number kept), or handed over.
template <class T>
inline coef num2coef(T& x, bool keep) {
  if constexpr (std::is_same_v<T, t_zratmp>) {
    if (keep) return copy2coef(&x);
    auto* z = static_cast<t_zratmp*>(zlk_numcell(sizeof(t_zratmp)));
    move(*z, x);
    return move2coef(z);
  } else if constexpr (polr_ownsmem<T> || std::is_same_v<T, complexe> || std::is_same_v<T, double>) {
    if (keep) return copy2coef(x);
    return move2coef(x);
  } else {
    return copy2coef(x);
  }
}

// The cell of one number for a walk that only reads it: a GMP integer or
// rational lent as it lies (the cell points at the polynomial's own number, a
// rational of denominator 1 at its numerator as the integer kind, the kinds
// its copy would have), never to be freed; any other number copied, lent
// false, to be freed. A walk over a long polynomial (the bound of a power)
// spent as long making and freeing the copies as the product itself took.
template <class T>
inline coef lent2coef(T& x, bool& lent) {
  coef c = coef_zero();
  if constexpr (std::is_same_v<T, __mpz_struct[1]>) {
    coef_ptr<t_intmpcell>(c) = &x;
    c.flag = BH_INTMP;
  } else if constexpr (std::is_same_v<T, __mpq_struct[1]>) {
    if (mpz_cmp_ui(mpq_denref(x), 1) == 0) {
      coef_ptr<t_intmpcell>(c) = reinterpret_cast<t_intmpcell>(mpq_numref(x));
      c.flag = BH_INTMP;
    } else {
      coef_ptr<t_ratmpcell>(c) = &x;
      c.flag = BH_RATMP;
    }
  } else {
    lent = false;
    return num2coef(x, true);
  }
  lent = true;
  return c;
}

// Every imaginary part zero, or every denominator 1: the walk stops at the
// first coefficient that says otherwise.
template <class P>
inline bool demotable(const P& p) {
  for (auto it = p.getiter(); it.end(); it.next()) {
    if constexpr (std::is_same_v<typename P::elem_t, __mpq_struct[1]>) {
      if (!denisone(*it.getcoef())) return false;
    } else {
      if (!imagzero(*it.getcoef())) return false;
    }
  }
  return true;
}

// The integer twin of a rational polynomial whose denominators are all 1:
// the numerators over the same variable and degrees.
template <class R, class P>
inline void numerators(R& r, const P& p) {
  if constexpr (requires { p.getarray(); }) {
    r.init_set(p.getvar(), p.getdegreemin(), p.getdegreemax());
    auto d = r.getiter();
    for (auto s = p.getiter(); s.end(); s.next(), d.next()) mpz_init_set(*d.getcoef(), mpq_numref(*s.getcoef()));
  } else {
    r.init_set(p.getvar(), p.gettermedegreemax()->deg, p.gettotalterm());
    typename R::node_t* last = nullptr;
    for (auto s = p.getiter(); s.end(); s.next()) {
      last = r.insertnext(s.getdegree(), last);
      mpz_init_set(last->c, mpq_numref(*s.getcoef()));
    }
  }
}

// The decision order, for a copy (keep) or a hand-over of p.
template <class P>
inline coef tocoef(P& p, bool keep) {
  if (zlk_iszero(p)) return coef_zero();
  if (isconstant(p)) {
    coef c = num2coef(constant(p), keep);
    if (!keep) p.clear();
    return c;
  }
  coef c = coef_zero();
  typedef typename polr_demoted<P>::type D;
  if constexpr (!std::is_void_v<D>) {
    if (demotable(p)) {
      D d;
      if constexpr (std::is_same_v<typename P::elem_t, __mpq_struct[1]>) numerators(d, p);
      else copy(d, p);
      if (!keep) p.clear();
      polrdimm_castcoef_an(c, D::kind, &d);
      return c;
    }
  }
  if (keep) {
    P d;
    copy(d, p);
    polrdimm_castcoef_an(c, P::kind, &d);
  } else {
    polrdimm_castcoef_an(c, P::kind, &p);
  }
  return c;
}

}  // namespace polr_bridge_detail

// ---- the into-cell forms of the numeric classes ----
#define ZLK_POLR_BRIDGE(P)                                                                              \
  inline coef copy2coef(const P& p) { return polr_bridge_detail::tocoef(const_cast<P&>(p), true); }     \
  inline coef move2coef(P p) { return polr_bridge_detail::tocoef(p, false); }
ZLK_POLR_BRIDGE(t_polrddbl)
ZLK_POLR_BRIDGE(t_polrdzdbl)
ZLK_POLR_BRIDGE(t_polrdintmp)
ZLK_POLR_BRIDGE(t_polrdzintmp)
ZLK_POLR_BRIDGE(t_polrdzratmp)
ZLK_POLR_BRIDGE(t_polrdfpmp)
ZLK_POLR_BRIDGE(t_polrdzfpmp)
ZLK_POLR_BRIDGE(t_polrdquad)
ZLK_POLR_BRIDGE(t_polrdzquad)
ZLK_POLR_BRIDGE(t_polrdratmp)
ZLK_POLR_BRIDGE(t_polrdintdbl)
ZLK_POLR_BRIDGE(t_polrsdbl)
ZLK_POLR_BRIDGE(t_polrszdbl)
ZLK_POLR_BRIDGE(t_polrsintmp)
ZLK_POLR_BRIDGE(t_polrszintmp)
ZLK_POLR_BRIDGE(t_polrsratmp)
ZLK_POLR_BRIDGE(t_polrszratmp)
ZLK_POLR_BRIDGE(t_polrsfpmp)
ZLK_POLR_BRIDGE(t_polrszfpmp)
ZLK_POLR_BRIDGE(t_polrsquad)
ZLK_POLR_BRIDGE(t_polrszquad)
ZLK_POLR_BRIDGE(t_polrsintdbl)
#undef ZLK_POLR_BRIDGE

// work(d) on the destination's polynomial, taken over: dest gets it back (a
// widening may have moved it) whether work returns or unwinds (error 436).
template <class P, class W>
void polr_ontodest(coef* dest, W&& work) {
  P d = coef2type<P>(*dest);
  try {
    work(d);
  } catch (...) {
    *dest = move2coef(d);
    throw;
  }
  *dest = move2coef(d);
}

// ---- table slots of the polynomial kinds ----
// A deep copy of the cell's polynomial, normalised (it may change kind).
template <class P>
inline coef polr_copycoef(coef c) {
  P d;
  copy(d, coef2type<P>(static_cast<const coef&>(c)));
  return move2coef(d);
}
// The cell's polynomial released; the cell left as zero over an empty record.
template <class P>
inline void polr_deletecoef(coef* c) {
  clear(coef2type<P>(*c));
  coef_setzero(*c);
}
// The in-place conversion into a numeric mode that keeps the kind.
inline void polr_self(coef*) {}
