// Whole-polynomial operations of the numeric classes, dense and sparse, held
// anywhere (a local, a cell's payload seen through coef2type): the empty
// state, release, deep copy (also converted to another number kind, element by
// element), hand-over, and the shape copy.
//
// A destination is overwritten without being released: pass an empty or a
// fresh one. A source handed over is left empty.
#pragma once
#include <type_traits>
#include "polynomials/polrd.h"
#include "polynomials/polrs.h"

// Whether P is a dense class (an array of cells) rather than a sparse one.
template <class P>
inline constexpr bool polr_isdense = requires(const P& p) { p.getarray(); };

// ---- sparse empty state and release (the dense ones are in polrd_base.h) ----
template <class P, class C, class T, class A>
inline void init_set0(t_polrs_base<P, C, T, A>& p) {
  p.setempty();
}
template <class P, class C, class T, class A>
inline void clear(t_polrs_base<P, C, T, A>& p) {
  p.clear();
}

// The nodes of p freed and p left empty, the numbers of the nodes before
// `unset` released (none when it is null: no number was made).
template <class P, class C, class T, class A>
inline void polrs_freenodes(t_polrs_base<P, C, T, A>& p, const T* unset) {
  T* t = p.getrootterm();
  bool made = unset != nullptr;
  while (t) {
    T* n = t->next;
    if (t == unset) made = false;
    if (made) polrs_coefclear(t->c);
    T::allocator_t::free(t);
    t = n;
  }
  p.setempty();
}

// ---- shape copy: the source's variable and degrees, raw numbers ----
// Dense: zero-filled storage of the source's range (none for an empty
// source); the destination's term count word is not touched.
template <class PD, class TD, class AD, class PS, class TS, class AS>
inline void copy_nocontent(t_polrd_base<PD, TD, AD>& dst, const t_polrd_base<PS, TS, AS>& src) {
  dst.init_set(src.getvar(), src.getdegreemin(), src.getdegreemax());
}
// Sparse: the source's variable, highest degree and count, and a chain of its
// degrees whose coefficients the caller writes before anything reads them.
// A node refused (error 436) leaves dst empty, the nodes made freed.
template <class PD, class CD, class TD, class AD, class PS, class CS, class TS, class AS>
inline void copy_nocontent(t_polrs_base<PD, CD, TD, AD>& dst, const t_polrs_base<PS, CS, TS, AS>& src) {
  dst.init_set(src.getvar(), src.getdegreemax(), src.gettotalterm());
  TD* last = nullptr;
  try {
    for (const TS* t = src.getrootterm(); t; t = t->next) last = dst.insertnext(t->deg, last);
  } catch (...) {
    polrs_freenodes(dst, static_cast<const TD*>(nullptr));
    throw;
  }
}

// ---- deep copy, element by element converted to the destination's numbers ----
// A number refused (error 436) leaves dst empty, every number and cell or node
// made released.
template <class PD, class TD, class AD, class PS, class TS, class AS>
inline void copy(t_polrd_base<PD, TD, AD>& dst, const t_polrd_base<PS, TS, AS>& src) {
  copy_nocontent(dst, src);
  auto d = dst.getiter();
  TD* const first = d.getcoef();
  try {
    for (auto s = src.getiter(); s.end(); s.next(), d.next()) polr_copyelem(*d.getcoef(), *s.getcoef());
  } catch (...) {
    for (TD* c = first; c != d.getcoef(); ++c) ::clear(*c);
    dst.clear_nocontent();
    throw;
  }
}
template <class PD, class CD, class TD, class AD, class PS, class CS, class TS, class AS>
inline void copy(t_polrs_base<PD, CD, TD, AD>& dst, const t_polrs_base<PS, CS, TS, AS>& src) {
  copy_nocontent(dst, src);
  TD* d = dst.getrootterm();
  try {
    for (const TS* s = src.getrootterm(); s; s = s->next, d = d->next) polr_copyelem(d->c, s->c);
  } catch (...) {
    polrs_freenodes(dst, d);
    throw;
  }
}

// ---- hand-over: the same class takes the storage as it is, another class
// gets the converted copy and the source is released ----
template <class PD, class TD, class AD, class PS, class TS, class AS>
inline void move(t_polrd_base<PD, TD, AD>& dst, t_polrd_base<PS, TS, AS>& src) {
  if constexpr (std::is_same_v<PD, PS>) {
    static_cast<PD&>(dst).take(static_cast<PS&>(src));
  } else {
    copy(dst, src);
    src.clear();
  }
}
template <class PD, class CD, class TD, class AD, class PS, class CS, class TS, class AS>
inline void move(t_polrs_base<PD, CD, TD, AD>& dst, t_polrs_base<PS, CS, TS, AS>& src) {
  if constexpr (std::is_same_v<PD, PS>) {
    dst.move(static_cast<PS&>(src));
  } else {
    copy(dst, src);
    src.clear();
  }
}
template <class P>
  requires std::is_base_of_v<t_polr<P>, P>
inline void move_or_copy(P& dst, P& src, int keep) {
  if (keep) copy(dst, src);
  else move(dst, src);
}
// Out of a cell and back: the polynomial is handed over as it is.
template <class P>
  requires std::is_base_of_v<t_polr<P>, P>
inline void ord(P& dst, P& src) {
  move(dst, src);
}
