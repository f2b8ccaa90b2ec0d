// Standard-function cells of the number kinds: the elementary functions, the
// power by an unsigned integer, atan2 and the argument. Each function is an empty
// function object forwarding to the typed function of the value types
// (zlk_cos(r, x), zlk_pow_ui(r, x, n), zlk_atan2(r, y, x), ...: the result first,
// which may share storage with an operand); each adaptor gives a (value type,
// function) pair the one signature of its table cell.
//
// Operands come with a keep flag: non-zero, the caller keeps the operand and it
// is only read; zero, it is handed over and owns nothing afterwards (zero kind).
// Adaptors check no domain and report nothing: the typed function decides.
//
// Typed functions are found where an adaptor is instantiated, through the value
// type's namespace; those of double and of the quad cell (double*) are declared
// before this header.
#pragma once
#include <cstdint>
#include <type_traits>
#include "coef/coefnum_convert.h"
#include "coef/coefnum_valueops.h"
#include "coef/coefvalue.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"

#define ZLK_STDFUNC1(NAME, TYPED)                                                \
  struct NAME {                                                                  \
    template <class T>                                                           \
    void operator()(T& r, const T& x) const {                                    \
      TYPED(r, x);                                                               \
    }                                                                            \
  };
ZLK_STDFUNC1(coef_stdfunc_cos, zlk_cos)
ZLK_STDFUNC1(coef_stdfunc_sin, zlk_sin)
ZLK_STDFUNC1(coef_stdfunc_tan, zlk_tan)
ZLK_STDFUNC1(coef_stdfunc_acos, zlk_acos)
ZLK_STDFUNC1(coef_stdfunc_asin, zlk_asin)
ZLK_STDFUNC1(coef_stdfunc_atan, zlk_atan)
ZLK_STDFUNC1(coef_stdfunc_cosh, zlk_cosh)
ZLK_STDFUNC1(coef_stdfunc_sinh, zlk_sinh)
ZLK_STDFUNC1(coef_stdfunc_tanh, zlk_tanh)
ZLK_STDFUNC1(coef_stdfunc_acosh, zlk_acosh)
ZLK_STDFUNC1(coef_stdfunc_asinh, zlk_asinh)
ZLK_STDFUNC1(coef_stdfunc_atanh, zlk_atanh)
ZLK_STDFUNC1(coef_stdfunc_exp, zlk_exp)
ZLK_STDFUNC1(coef_stdfunc_log, zlk_log)
ZLK_STDFUNC1(coef_stdfunc_log10, zlk_log10)
ZLK_STDFUNC1(coef_stdfunc_abs, zlk_abs)
ZLK_STDFUNC1(coef_stdfunc_sqrt, zlk_sqrt)
ZLK_STDFUNC1(coef_stdfunc_conj, zlk_conj)
ZLK_STDFUNC1(coef_stdfunc_erf, zlk_erf)
ZLK_STDFUNC1(coef_stdfunc_erfc, zlk_erfc)
ZLK_STDFUNC1(coef_stdfunc_arg, zlk_arg)
#undef ZLK_STDFUNC1

struct coef_stdfunc_pow_ui {
  template <class T>
  void operator()(T& r, const T& x, unsigned n) const { zlk_pow_ui(r, x, n); }
  template <class T>
  void operator()(T& x, unsigned n) const { zlk_pow_ui(x, n); }
};
struct coef_stdfunc_atan2 {
  template <class T>
  void operator()(T& r, const T& y, const T& x) const { zlk_atan2(r, y, x); }
};
// Argument of a complex number as a number of its real partner type.
struct coef_stdfuncreel_arg {
  template <class TR, class TC>
  void operator()(TR& r, const TC& z) const { zlk_arg(r, z); }
};

// The elementary functions in the order of their cells, with their objects.
#define ZLK_STDFUNC_ELEMENTARY(X)                                                          \
  X(cos) X(sin) X(tan) X(acos) X(asin) X(atan) X(cosh) X(sinh) X(tanh) X(acosh) X(asinh) \
  X(atanh) X(exp) X(log) X(log10)

// Whether a number of type T that a function was writing when memory ran out
// may be released: exact GMP numbers may be left with the count of limbs they
// asked for and not got, and stay as they are.
template <class T>
constexpr bool coef_stdfunc_releasable =
    !std::is_same_v<T, __mpz_struct (*)[1]> && !std::is_same_v<T, __mpq_struct (*)[1]> &&
    !std::is_same_v<T, t_zintmp*> && !std::is_same_v<T, t_zratmp*>;

// f(a) computed in the kind's own type T; a handed over is computed in place.
// Results take the operand's pair where its value type is shared with another
// kind's (coefnum_askind).
template <class T, class F>
coef coef_functor_stdfunc(t_cctx*, coef* a, int keep) {
  const int k = (unsigned char)a->flag;
  T& x = coef2type<T>(*a);
  T r;
  if (keep) {
    allocate(r);
  } else {
    r = x;
    coef_setzero(*a);
  }
  try {
    if (keep)
      F()(r, x);
    else
      F()(r, r);
    return coefnum_askind(move2coef(r), k);
  } catch (...) {
    // memory refused (error 436): the functions write into storage the number
    // already has, which goes whole
    if constexpr (coef_stdfunc_releasable<T>) clear(r);
    throw;
  }
}

// abs of a machine rational: the negation of the smallest 64-bit numerator does
// not fit in 64 bits, so that one value falls back to a double.
template <>
inline coef coef_functor_stdfunc<rationnel, coef_stdfunc_abs>(t_cctx*, coef* a, int keep) {
  rationnel x = coef2type<rationnel>(*a);
  if (!keep) coef_setzero(*a);
  if (x.num == INT64_MIN) return doublcoef(-((double)x.num / (double)x.den));
  if (x.num < 0) x.num = -x.num;
  return copy2coef(x);
}

// Conversion of an exact number to the type R its functions compute in.
template <class T, class R>
inline void coefnum_stdfunc_convert(R& r, const T& x) { convert(r, x); }

// f(a) of an exact kind, through double or complex double.
template <class T, class R, class F>
coef coef_functor_stdfunccvt(t_cctx*, coef* a, int keep) {
  R x;
  coefnum_stdfunc_convert<T, R>(x, coef2type<T>(*a));
  R r;
  F()(r, x);
  if (!keep) {
    coef_rec(*a).deletecoef(a);
    coef_setzero(*a);
  }
  return move2coef(r);
}

// a^n in the kind's own type; a handed over is raised in place.
template <class T>
coef coef_functor_stdfuncui(t_cctx*, coef* a, int keep, unsigned int n) {
  const int k = (unsigned char)a->flag;
  T& x = coef2type<T>(*a);
  // the power begun, in a number of its own or in the operand handed over,
  // goes when its memory is refused (error 436)
  if (keep) {
    T r;
    allocate(r);
    try {
      coef_stdfunc_pow_ui()(r, x, n);
    } catch (...) {
      clear(r);
      throw;
    }
    return coefnum_askind(move2coef(r), k);
  }
  T r = x;
  coef_setzero(*a);
  try {
    coef_stdfunc_pow_ui()(r, n);
  } catch (...) {
    clear(r);
    throw;
  }
  return coefnum_askind(move2coef(r), k);
}

// atan2(y, x) of two numbers of one real kind, in their own type. The result
// takes y's storage, else x's, else a fresh value.
template <class T>
coef coef_functor_stdfunc2(coef* y, int keepy, coef* x, int keepx) {
  const int k = (unsigned char)y->flag;
  T& vy = coef2type<T>(*y);
  T& vx = coef2type<T>(*x);
  T r;
  if (!keepy) {
    r = vy;
    coef_setzero(*y);
  } else if (keepx) {
    allocate(r);
  } else {
    r = vx;
    coef_setzero(*x);
    keepx = 1;
  }
  coef_stdfunc_atan2()(r, vy, vx);
  coef res = coefnum_askind(move2coef(r), k);
  if (!keepx) {
    coef_rec(*x).deletecoef(x);
    coef_setzero(*x);
  }
  return res;
}

// atan2(y, x) of two exact real numbers of one kind, through double. A handed
// over operand is freed and left with the zero kind.
template <class T, class R>
coef coef_functor_stdfunc2cvt(coef* y, int keepy, coef* x, int keepx) {
  R vy, vx, r;
  coefnum_stdfunc_convert<T, R>(vy, coef2type<T>(*y));
  coefnum_stdfunc_convert<T, R>(vx, coef2type<T>(*x));
  coef_stdfunc_atan2()(r, vy, vx);
  if (!keepy) {
    coef_rec(*y).deletecoef(y);
    coef_setzero(*y);
  }
  if (!keepx) {
    coef_rec(*x).deletecoef(x);
    coef_setzero(*x);
  }
  return move2coef(r);
}

// Argument of a complex number, as a number of the real partner kind.
template <class TC, class TR>
coef coef_functor_stdfunc_cplx_to_reel(t_cctx*, coef* a, int keep) {
  TR r;
  try {
    allocate(r);
  } catch (...) {
    dropcoef(a, keep);  // memory refused (error 436): a handed over goes
    throw;
  }
  try {
    coef_stdfuncreel_arg()(r, coef2type<TC>(*a));
    coef res = coefnum_askind(move2coef(r), (unsigned char)a->flag);
    dropcoef(a, keep);
    return res;
  } catch (...) {
    if constexpr (coef_stdfunc_releasable<TR>) clear(r);
    dropcoef(a, keep);
    throw;
  }
}
