// Content transfer between polynomial containers: the numbers of a dense
// source copied or moved into the cells of a destination the caller has
// sized, a whole polynomial copied or handed over (also into another number
// kind), and for the dense series polynomial the same steps on its cells.
//
// Every cell written must be unset (zero bytes, or left invalid by a move):
// nothing it held is released. A moved-out source keeps its record and array
// with invalid cells; its clear or clear_nocontent then frees only the array.
#pragma once
#include <type_traits>
#include "polynomials/polr_container.h"
#include "series/recpoly/recpoly.h"

// A series cell copied deeply into an unset cell.
inline void polr_copyelem(coef& d, const coef& s) { d = copycoef(s); }

// ---- element move: the source is left invalid (machine numbers unchanged) ----
// One type: the number's own move, which takes the storage over (an integer
// cell's own limb is copied: it stays with its cell).
template <class TD, class TS>
inline void polr_moveelem(TD& d, TS& s) {
  if constexpr (std::is_same_v<TD, TS>) {
    move(d, s);
  } else {
    // the converted copy, then the source released
    polr_copyelem(d, s);
    clear(s);
  }
}
inline void polr_moveelem(coef& d, coef& s) {
  d = s;
  s.flag = BH_ZERO;
}
// Integers into rationals take their limbs over as numerators.
inline void polr_moveelem(__mpq_struct (&d)[1], __mpz_struct (&s)[1]) {
  move(mpq_numref(d), s);
  mpz_init_set_ui(mpq_denref(d), 1);
}
inline void polr_moveelem(t_zratmp& d, t_zintmp& s) {
  move(mpq_numref(d.re), s.re);
  mpz_init_set_ui(mpq_denref(d.re), 1);
  move(mpq_numref(d.im), s.im);
  mpz_init_set_ui(mpq_denref(d.im), 1);
}
inline void polr_moveelem(t_zratmp& d, __mpq_struct (&s)[1]) {
  move(d.re, s);
  mpq_init(d.im);
}

// ---- dense: the source's cells into the destination's cells of the same
// degrees; the destination's variable, bounds and other cells untouched ----
template <class PD, class TD, class AD, class PS, class TS, class AS>
inline void copy_content(t_polrd_base<PD, TD, AD>& dst, const t_polrd_base<PS, TS, AS>& src) {
  auto d = dst.getiter(src.getdegreemin());
  for (auto s = src.getiter(); s.end(); s.next(), d.next()) polr_copyelem(*d.getcoef(), *s.getcoef());
}
template <class PD, class TD, class AD, class PS, class TS, class AS>
inline void move_content(t_polrd_base<PD, TD, AD>& dst, t_polrd_base<PS, TS, AS>& src) {
  auto d = dst.getiter(src.getdegreemin());
  for (auto s = src.getiter(); s.end(); s.next(), d.next()) polr_moveelem(*d.getcoef(), *s.getcoef());
}
template <class PD, class TD, class AD, class PS, class TS, class AS>
inline void move_or_copy_content(t_polrd_base<PD, TD, AD>& dst, t_polrd_base<PS, TS, AS>& src, int keep) {
  if (keep) copy_content(dst, src);
  else move_content(dst, src);
}

// ---- whole polynomial into another number kind: a copy (src kept) or a
// hand-over (src left empty, its numbers moved where the types allow) ----
template <class PD, class TD, class AD, class PS, class TS, class AS>
  requires(!std::is_same_v<PD, PS>)
inline void move_or_copy(t_polrd_base<PD, TD, AD>& dst, t_polrd_base<PS, TS, AS>& src, int keep) {
  if (keep) {
    copy(dst, src);
    return;
  }
  copy_nocontent(dst, src);
  try {
    move_content(dst, src);
  } catch (...) {
    // a number refused (error 436): the numbers moved go with dst's cells,
    // the others are still src's
    dst.clear();
    throw;
  }
  src.clear_nocontent();
}
template <class PD, class CD, class TD, class AD, class PS, class CS, class TS, class AS>
  requires(!std::is_same_v<PD, PS>)
inline void move_or_copy(t_polrs_base<PD, CD, TD, AD>& dst, t_polrs_base<PS, CS, TS, AS>& src, int keep) {
  if (keep) {
    copy(dst, src);
    return;
  }
  copy_nocontent(dst, src);
  TD* d = dst.getrootterm();
  for (TS* s = src.getrootterm(); s; s = s->next, d = d->next) polr_moveelem(d->c, s->c);
  src.clear();  // the moved-out numbers are skipped
}

// ---- the dense series polynomial, cells of any kind ----
inline void init_set0(polplein& p) {
  p.var = nullptr;
  p.cells = nullptr;
  p.degreemin = -1;
  p.degreemax = -2;
}
// The array freed without its cells; the count is left as it was.
inline void clear_nocontent(polplein& p) {
  std::free(p.cells);
  init_set0(p);
}
// The source's variable and range over zero cells; the count is not touched.
inline void copy_nocontent(polplein& dst, const polplein& src) {
  dst.var = src.var;
  dst.degreemin = src.degreemin;
  dst.degreemax = src.degreemax;
  dst.cells = src.cells ? polplein_newcells(src.degreemin, src.degreemax) : nullptr;
}
// The cells of degrees lo..hi (both ranges hold them; none when lo > hi),
// copied deeply.
inline void copy_content(polplein& dst, const polplein& src, int lo, int hi) {
  for (int64_t d = lo; d <= hi; ++d) *dst.getcoef((int)d) = copycoef(*src.getcoef((int)d));
}
inline void copy_content(polplein& dst, const polplein& src) {
  if (src.cells) copy_content(dst, src, src.degreemin, src.degreemax);
}
// The cells taken over, the source's left as zero.
inline void move_content(polplein& dst, polplein& src) {
  if (!src.cells) return;
  for (int64_t d = src.degreemin; d <= src.degreemax; ++d) polr_moveelem(*dst.getcoef((int)d), *src.getcoef((int)d));
}
inline void move_or_copy_content(polplein& dst, polplein& src, int keep) {
  if (keep) copy_content(dst, src);
  else move_content(dst, src);
}
// Whole: a deep copy, or the record taken over and the source left empty.
inline void move_or_copy(polplein& dst, polplein& src, int keep) {
  if (keep) {
    copy_nocontent(dst, src);
    copy_content(dst, src);
  } else {
    dst.var = src.var;
    dst.cells = src.cells;
    dst.degreemin = src.degreemin;
    dst.degreemax = src.degreemax;
    init_set0(src);
  }
}
