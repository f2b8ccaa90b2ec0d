// Sums of numeric polynomials of one class over one variable, dense and
// sparse, in a result container the caller passes fresh or empty.
//
// Keep flags: a kept operand is left as it was and whatever the result needs of
// it is copied; an operand handed over gives the result its array, cells or
// nodes and is left empty. The dense form reuses the wider operand's array when
// one range holds the other; the sparse form relinks the nodes of the operand
// handed over and allocates only copies of a kept one.
//
// An empty operand gives the other operand, moved or copied by its own keep
// flag. A dense result has non-zero end cells (interior zeros stay); a sparse
// result has no zero node and its degreemax is the degree of its last node (0
// when none is left), provided the operands' degreemax were theirs.
#pragma once
#include <algorithm>
#include <type_traits>
#include "polynomials/polr_content.h"
#include "polynomials/polr_fmacc_elem.h"
#include "series/recpoly/recpoly.h"

class t_cctx;

namespace polr_add_detail {
// A raw cell set from a live one: a copy (s kept) or a hand-over.
template <class T>
inline void cell_move_or_copy(T& d, T& s, int keep) {
  if (keep) polr_copyelem(d, s);
  else polr_moveelem(d, s);
}
template <class T>
inline void addin(T& r, const T& y) {
  add(r, r, y);
}
}  // namespace polr_add_detail

// ---- dense ----
template <class P, class T, class A>
void polr_add_polr_same(t_cctx*, t_polrd_base<P, T, A>& res, t_polrd_base<P, T, A>& x, int keepx,
                        t_polrd_base<P, T, A>& y, int keepy, int) {
  using namespace polr_add_detail;
  P& r = static_cast<P&>(res);
  if (zlk_iszero(x) || zlk_iszero(y)) {
    auto& other = zlk_iszero(x) ? y : x;
    move_or_copy(r, static_cast<P&>(other), &other == &x ? keepx : keepy);
    return;
  }
  t_polr_roundkeep<T> round;
  const int ax = x.getdegreemin(), bx = x.getdegreemax(), ay = y.getdegreemin(), by = y.getdegreemax();
  // One range holds the other (x on a tie): the wider one becomes the result
  // and the narrower one is added into it; only here can an end cancel.
  const bool xwide = ax <= ay && by <= bx;
  if (xwide || (ay <= ax && bx <= by)) {
    auto& w = xwide ? x : y;
    auto& n = xwide ? y : x;
    const int keepn = xwide ? keepy : keepx;
    move_or_copy(r, static_cast<P&>(w), xwide ? keepx : keepy);
    T* c = r.getcoef(n.getdegreemin());
    for (auto it = n.getiter(); it.end(); it.next(), ++c) addin(*c, *it.getcoef());
    if (!keepn) n.clear();
    r.remove0();
    return;
  }
  // Neither holds the other: the union range, each end cell from one operand.
  if (!zlk_densespan_fits(std::min(ax, ay), std::max(bx, by), sizeof(T))) {
    if (!keepx) x.clear();
    if (!keepy) y.clear();
    r.setempty();
    return;
  }
  r.init_set(x.getvar(), std::min(ax, ay), std::max(bx, by));
  if (ax > by || ay > bx) {
    move_or_copy_content(r, x, keepx);
    move_or_copy_content(r, y, keepy);
    for (int64_t d = (int64_t)std::min(bx, by) + 1; d < std::max(ax, ay); ++d) polr_zero(*r.getcoef((int)d));
  } else {
    const int lo = std::max(ax, ay), hi = std::min(bx, by);
    auto& first = ax < ay ? x : y;  // holds the degrees below lo
    auto& last = bx > by ? x : y;   // holds the degrees above hi
    const int keepf = ax < ay ? keepx : keepy, keepl = bx > by ? keepx : keepy;
    for (int d = first.getdegreemin(); d < lo; ++d) cell_move_or_copy(*r.getcoef(d), *first.getcoef(d), keepf);
    for (int d = lo; d <= hi; ++d) {
      T& c = *r.getcoef(d);
      polr_allocate(c);
      add(c, *x.getcoef(d), *y.getcoef(d));
    }
    for (int64_t d = (int64_t)hi + 1; d <= last.getdegreemax(); ++d)
      cell_move_or_copy(*r.getcoef((int)d), *last.getcoef((int)d), keepl);
  }
  // moved-out cells are invalid: clear releases only what stayed
  if (!keepx) x.clear();
  if (!keepy) y.clear();
}

// ---- sparse ----
template <class P, class C, class T, class A>
void polr_add_polr_same(t_cctx* ctx, t_polrs_base<P, C, T, A>& res, t_polrs_base<P, C, T, A>& x, int keepx,
                        t_polrs_base<P, C, T, A>& y, int keepy, int par) {
  P& r = static_cast<P&>(res);
  if (!x.getrootterm() || !y.getrootterm()) {
    auto& other = !x.getrootterm() ? y : x;
    r.move_or_copy(static_cast<P&>(other), &other == &x ? keepx : keepy);
    return;
  }
  // The operand handed over is the one whose nodes are relinked.
  if (keepx && !keepy) return polr_add_polr_same(ctx, res, y, 0, x, keepx, par);
  if (keepx) {
    P t;
    t.copy(static_cast<P&>(x));
    try {
      return polr_add_polr_same(ctx, res, t, 0, y, keepy, par);
    } catch (...) {
      t.clear();
      throw;
    }
  }
  t_polr_roundkeep<C> round;
  T* px = x.getrootterm();
  T* py = y.getrootterm();
  T* head = nullptr;
  T** tail = &head;
  T* lastnode = nullptr;
  auto append = [&](T* n) {
    *tail = n;
    tail = &n->next;
    lastnode = n;
  };
  int dmax;
  try {
    // a node is taken from its list only once the step that may be refused
    // memory (error 436) is done: an unwinding finds each in one list
    while (px && py) {
      if (px->deg < py->deg) {
        T* n = px;
        px = px->next;
        append(n);
      } else if (py->deg < px->deg) {
        T* s = py;
        T* next = py->next;
        T* n;
        polrs_term_move_or_copy(n, s, keepy);
        py = next;
        append(n);
      } else {
        T* n = px;
        T* s = py;
        polr_add_detail::addin(n->c, s->c);
        px = px->next;
        py = py->next;
        if (!keepy) polrs_term_free(s);
        if (zlk_iszero(n->c)) polrs_term_free(n);
        else append(n);
      }
    }
    dmax = lastnode ? lastnode->deg : 0;
    if (px) {
      *tail = px;
      dmax = x.getdegreemax();
    } else if (py) {
      polrs_lterm_move_or_copy(tail, &py, keepy);
      dmax = y.getdegreemax();
    } else {
      *tail = nullptr;
    }
  } catch (...) {
    // x holds the sum so far and the rest of its nodes, y the nodes not taken
    *tail = px;
    x.setrootterm(head);
    if (!keepy) y.setrootterm(py);
    throw;
  }
  r.init_set(x.getvar(), dmax, 0);
  r.setrootterm(head);
  // every node is in the result or freed
  x.setempty();
  if (!keepy) y.setempty();
}

// The dense GMP integer polynomial negated cell by cell; range and variable
// stay (no non-zero cell becomes zero).
inline void polr_negate_inplace(t_polrdintmp& p) {
  for (auto it = p.getiter(); it.end(); it.next()) mpz_neg(*it.getcoef(), *it.getcoef());
}

// ---- a constant of the polynomial's own number kind, added at degree 0 ----
// The constant is the payload of its cell: the number itself or the pointer to
// its heap cell. A constant handed over ends in the result or is released, its
// heap cell freed; whatever the variable's truncation, degree 0 takes it.
namespace polr_add_detail {
template <class K>
inline decltype(auto) cstval(K& k) {
  if constexpr (std::is_pointer_v<K>) return (*k);
  else return (k);
}
template <class K>
inline void cstclear(K& k) {
  if constexpr (std::is_pointer_v<K>) clear(k);
}
}  // namespace polr_add_detail

template <class P, class T, class A, class K>
void polr_add_polr_cst_same(t_cctx*, t_polrd_base<P, T, A>& res, t_polrd_base<P, T, A>& p, int keepp, K& cst,
                            int keepc, int) {
  using namespace polr_add_detail;
  P& r = static_cast<P&>(res);
  t_polr_roundkeep<T> round;
  const int lo = p.getdegreemin(), hi = p.getdegreemax();
  if (lo <= 0 && 0 <= hi) {
    move_or_copy(r, static_cast<P&>(p), keepp);
    T& c = *r.getcoef(0);
    addin(c, cstval(cst));
    if (!keepc) cstclear(cst);
    if ((lo == 0 || hi == 0) && zlk_iszero(c)) r.remove0();
    return;
  }
  // Degree 0 outside the range: the union range, zero cells in the gap, the
  // constant alone at its end.
  if (!zlk_densespan_fits(std::min(lo, 0), std::max(hi, 0), sizeof(T))) {
    if (!keepp) p.clear();
    if (!keepc) cstclear(cst);
    r.setempty();
    return;
  }
  r.init_set(p.getvar(), std::min(lo, 0), std::max(hi, 0));
  for (int64_t d = (int64_t)hi + 1; d < 0; ++d) polr_zero(*r.getcoef((int)d));
  for (int d = 1; d < lo; ++d) polr_zero(*r.getcoef(d));
  move_or_copy_content(r, p, keepp);
  if (!keepp) p.clear_nocontent();
  move_or_copy(*r.getcoef(0), cst, keepc);
}

template <class P, class C, class T, class A, class K>
void polr_add_polr_cst_same(t_cctx*, t_polrs_base<P, C, T, A>& res, t_polrs_base<P, C, T, A>& p, int keepp,
                            K& cst, int keepc, int) {
  using namespace polr_add_detail;
  P& r = static_cast<P&>(res);
  t_polr_roundkeep<C> round;
  r.move_or_copy(static_cast<P&>(p), keepp);
  bool found;
  T* t = polrs_term_resize<T>(r.getprootterm(), 0, nullptr, found);
  if (found) {
    addin(t->c, cstval(cst));
    if (!keepc) cstclear(cst);
    if (zlk_iszero(t->c)) r.remove0();
    return;
  }
  move_or_copy(t->c, cst, keepc);
  // the new node may lie after every other one
  if (r.getdegreemax() < 0) r.setdegreemax(0);
}

// ---- a constant of another number kind, the result in the promoted class R ----
// The result is always a new container, a converting copy of the polynomial;
// a polynomial or constant handed over is released afterwards. The constant
// is converted to R's numbers (GMP to double truncates toward zero) and then
// added; a new dense cell keeps the constant's own MPFR precision, a new
// sparse node takes the context's. A constant whose conversion is zero leaves
// no zero cell or node behind.
namespace polr_add_detail {
template <class U, class V>
inline void addconverted(U& c, const V& k) {
  if constexpr (std::is_same_v<std::remove_cvref_t<U>, std::remove_cvref_t<V>>) {
    add(c, c, k);
  } else {
    U t;
    polr_copyelem(t, k);
    try {
      add(c, c, t);
    } catch (...) {
      clear(t);  // memory refused (error 436): the converted constant goes
      throw;
    }
    clear(t);
  }
}
}  // namespace polr_add_detail

template <class PR, class U, class AR, class P, class T, class A, class K>
void polr_add_polr_cst_diff(t_cctx*, t_polrd_base<PR, U, AR>& res, t_polrd_base<P, T, A>& p, int keepp, K& cst,
                            int keepc, int) {
  using namespace polr_add_detail;
  t_polr_roundkeep<U> round;
  const int lo = p.getdegreemin(), hi = p.getdegreemax();
  if (lo <= 0 && 0 <= hi) {
    copy(res, p);
    U& c = *res.getcoef(0);
    addconverted(c, cstval(cst));
    if ((lo == 0 || hi == 0) && zlk_iszero(c)) res.remove0();
  } else if (!zlk_densespan_fits(std::min(lo, 0), std::max(hi, 0), sizeof(U))) {
    res.setempty();
  } else {
    res.init_set(p.getvar(), std::min(lo, 0), std::max(hi, 0));
    for (int64_t d = (int64_t)hi + 1; d < 0; ++d) polr_zero(*res.getcoef((int)d));
    for (int d = 1; d < lo; ++d) polr_zero(*res.getcoef(d));
    copy_content(res, p);
    polr_copyelem(*res.getcoef(0), cstval(cst));
    if (zlk_iszero(*res.getcoef(0))) res.remove0();
  }
  if (!keepp) p.clear();
  if (!keepc) cstclear(cst);
}

template <class PR, class U, class NR, class AR, class P, class C, class T, class A, class K>
void polr_add_polr_cst_diff(t_cctx*, t_polrs_base<PR, U, NR, AR>& res, t_polrs_base<P, C, T, A>& p, int keepp,
                            K& cst, int keepc, int) {
  using namespace polr_add_detail;
  t_polr_roundkeep<U> round;
  copy(res, p);
  bool found;
  NR* t = polrs_term_resize<NR>(res.getprootterm(), 0, nullptr, found);
  if (!found) {
    polr_zero(t->c);
    // the new node may lie after every other one
    if (res.getdegreemax() < 0) res.setdegreemax(0);
  }
  addconverted(t->c, cstval(cst));
  if (zlk_iszero(t->c)) res.remove0();
  if (!keepp) p.clear();
  if (!keepc) cstclear(cst);
}

// ---- two classes over one variable, the result in class R ----
// An operand of another class than R is first brought to R (converted, its
// numbers moved when it is handed over); then the sum of one class.
template <class R, class A, class B>
void polr_add_polr_same_difftype(t_cctx* ctx, R& res, A& x, int keepx, B& y, int keepy, int par) {
  if constexpr (std::is_same_v<A, R> && std::is_same_v<B, R>) {
    polr_add_polr_same(ctx, res, x, keepx, y, keepy, par);
  } else if constexpr (std::is_same_v<A, R>) {
    R t;
    move_or_copy(t, y, keepy);
    try {
      polr_add_polr_same(ctx, res, x, keepx, t, 0, par);
    } catch (...) {
      clear(t);  // the converted operand, left whole by the sum
      throw;
    }
  } else if constexpr (std::is_same_v<B, R>) {
    R t;
    move_or_copy(t, x, keepx);
    try {
      polr_add_polr_same(ctx, res, t, 0, y, keepy, par);
    } catch (...) {
      clear(t);
      throw;
    }
  } else {
    R t, u;
    move_or_copy(t, x, keepx);
    try {
      move_or_copy(u, y, keepy);
    } catch (...) {
      clear(t);
      throw;
    }
    try {
      polr_add_polr_same(ctx, res, t, 0, u, 0, par);
    } catch (...) {
      clear(t);
      clear(u);
      throw;
    }
  }
}
