// The cell forms of the typed number interface. A coefficient of an out-of-line
// kind holds a pointer to its heap cell (the quad real, the complex quad, the
// complex machine rational, the Gaussian integer and the complex GMP rational);
// templated code instantiated for such a kind passes that pointer, by reference
// for a destination. Each member below dereferences every cell pointer among its
// arguments and calls the member of the pointed records, so a cell form exists
// exactly where its value form does; a cell destination is written in place and
// must exist. GMP, MPFR and MPC values are pointers already: their cell form is
// their value form. The interval cells have their own members.
#pragma once
#include <concepts>
#include <type_traits>
#include <utility>
#include "coef/coef_numtypes.h"
#include "numbers/machine/dbl_funcs.h"
#include "coef/dbl_ops.h"
#include "numbers/mp/mp_arith.h"
#include "numbers/mp/mp_fmacc.h"
#include "numbers/common/ratovf.h"
#include "numbers/machine/zdbl_ops.h"
#include "numbers/complex/zquad_ops.h"

namespace typed_cells_detail {
template <class T>
struct iscell : std::false_type {};
template <>
struct iscell<double*> : std::true_type {};
template <>
struct iscell<zquad*> : std::true_type {};
template <>
struct iscell<zrat*> : std::true_type {};
template <>
struct iscell<t_zintmp*> : std::true_type {};
template <>
struct iscell<t_zratmp*> : std::true_type {};
template <class T>
concept cell = iscell<std::remove_cvref_t<T>>::value;

// the pointed record of a cell, any other argument itself
template <class T>
inline decltype(auto) val(T&& x) {
  if constexpr (cell<T>)
    return (*x);
  else
    return std::forward<T>(x);
}

// The machine forms that read a quad cell or a complex machine rational cell
// into a double or complex double destination themselves.
template <class D, class A, class B>
concept machine_direct = (std::same_as<D, double> || std::same_as<D, complexe>) && machine_detail::anyop<A> &&
                         machine_detail::anyop<B>;
template <class D, class A, class B>
concept forwards = (cell<D> || cell<A> || cell<B>) && !machine_direct<D, A, B>;
template <class D, class A>
concept forwards1 = cell<D> || cell<A>;
}  // namespace typed_cells_detail

#define ZLK_TYPED_CELLS_3(F)                                                                  \
  template <class D, class A, class B>                                                        \
    requires typed_cells_detail::forwards<D, A, B> &&                                         \
             requires(D& d, const A& a, const B& b) {                                         \
               F(typed_cells_detail::val(d), typed_cells_detail::val(a), typed_cells_detail::val(b)); \
             }                                                                                \
  inline void F(D& d, const A& a, const B& b) {                                               \
    F(typed_cells_detail::val(d), typed_cells_detail::val(a), typed_cells_detail::val(b));    \
  }
#define ZLK_TYPED_CELLS_2(F)                                                                   \
  template <class D, class A>                                                                  \
    requires typed_cells_detail::forwards1<D, A> &&                                            \
             requires(D& d, const A& a) { F(typed_cells_detail::val(d), typed_cells_detail::val(a)); } \
  inline void F(D& d, const A& a) {                                                            \
    F(typed_cells_detail::val(d), typed_cells_detail::val(a));                                 \
  }
ZLK_TYPED_CELLS_3(add)
ZLK_TYPED_CELLS_3(sub)
ZLK_TYPED_CELLS_3(mul)
ZLK_TYPED_CELLS_3(div)
ZLK_TYPED_CELLS_3(divexact)
ZLK_TYPED_CELLS_3(fminc)
ZLK_TYPED_CELLS_3(fmsub)
ZLK_TYPED_CELLS_2(neg)
ZLK_TYPED_CELLS_2(conj)
ZLK_TYPED_CELLS_2(zlk_abs)
ZLK_TYPED_CELLS_2(norm2)
#undef ZLK_TYPED_CELLS_3
#undef ZLK_TYPED_CELLS_2
