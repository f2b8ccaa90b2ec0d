// Life cycle of every number type, one overload per type and form, so that a
// template written once over its element type can make, test, hand over, swap
// and destroy numbers:
//   allocate      raw record -> live (GMP 0, MPFR NaN and MPC 0 at the context's
//                 precision); cell forms malloc the cell first
//   copy          raw record -> live copy of a source (MPFR, MPC at its precision)
//   zlk_iszero    exact zero test (a NaN is never zero)
//   clear         live or invalid -> invalid; clearing twice releases once
//   move          live source -> raw or invalid destination; the source becomes
//                 invalid. A destination that owned storage loses it: callers
//                 clear it first (a raw record cannot be told from a live one)
//   move_or_copy  keep true copies, keep false hands over (and frees a cell)
//   swap          exchanges two values, storage included, without allocation
// Cell forms are pointers to one-element library arrays (__mpz_struct (*)[1] ...)
// or to the record; a cell-form clear frees the cell and leaves the pointer
// dangling.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <gmp.h>
#include <mpc.h>
#include <mpfr.h>
#include "runtime/records/records.h"
#include "coef/coef_cctxsettings.h"
#include "coef/coef_numtypes.h"
#include "coef/coefutil.h"
#include "numbers/common/gmpmem.h"
#include "numbers/common/numlife_machine.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"

// MPFR interval: the lower bound rounded toward minus infinity, the upper toward
// plus infinity.
struct t_intfpmp {
  __mpfr_struct inf[1];
  __mpfr_struct sup[1];
};

typedef __mpz_struct (*t_intmpcell)[1];
typedef __mpq_struct (*t_ratmpcell)[1];
typedef __mpfr_struct (*t_fpmpcell)[1];
typedef __mpc_struct (*t_zfpmpcell)[1];

// ---- invalid marker: a null limb pointer; nothing else is touched ----
inline void intmp_invalid(__mpz_struct* x) { x->_mp_d = nullptr; }
inline bool intmp_isinvalid(const __mpz_struct* x) { return x->_mp_d == nullptr; }
inline void ratmp_invalid(__mpq_struct* x) {
  mpq_numref(x)->_mp_d = nullptr;
  mpq_denref(x)->_mp_d = nullptr;
}
inline bool ratmp_isinvalid(const __mpq_struct* x) { return mpq_numref(x)->_mp_d == nullptr; }
inline void mpfr_invalid(__mpfr_struct* x) { x->_mpfr_d = nullptr; }
inline bool mpfr_isinvalid(const __mpfr_struct* x) { return x->_mpfr_d == nullptr; }
inline void intfpmp_invalid(t_intfpmp& x) { mpfr_invalid(x.inf); }
inline bool intfpmp_isinvalid(const t_intfpmp& x) { return mpfr_isinvalid(x.inf); }

// ---- allocate and copy of the records with storage ----
inline void* zlk_numcell(size_t n) {
  return zlk_malloc(n, "fballoc_alloc");
}
inline mpfr_prec_t zlk_numprec() { return (mpfr_prec_t)coef_cctx_getMpfrBitPrecision(nullptr); }

inline void allocate(__mpz_struct* x) { mpz_init(x); }
inline void allocate(__mpq_struct* x) { mpq_init(x); }
inline void allocate(__mpfr_struct* x) { mpfr_init2(x, zlk_numprec()); }
// Part by part: both or neither when memory is refused (error 436).
inline void allocate(__mpc_struct* x) {
  mpfr_init2(mpc_realref(x), zlk_numprec());
  try {
    mpfr_init2(mpc_imagref(x), zlk_numprec());
  } catch (...) {
    mpfr_clear(mpc_realref(x));
    throw;
  }
  mpc_set_ui(x, 0, MPC_RNDNN);
}
inline void allocate(t_zintmp& x) {
  mpz_init(x.re);
  mpz_init(x.im);
}
inline void allocate(t_zratmp& x) {
  mpq_init(x.re);
  try {
    mpq_init(x.im);
  } catch (...) {
    mpq_clear(x.re);  // memory refused (error 436): both parts or none
    throw;
  }
}
inline void allocate(t_intfpmp& x) {
  mpfr_init2(x.inf, zlk_numprec());
  try {
    mpfr_init2(x.sup, zlk_numprec());
  } catch (...) {
    mpfr_clear(x.inf);  // memory refused (error 436): both bounds or none
    throw;
  }
}
inline void allocate(t_intmpcell& p) { p = reinterpret_cast<t_intmpcell>(zlk_mpzcell_alloc()); }
// A cell and its number (made by make(*p), a new one by default), or neither
// when memory is refused (error 436).
template <class P, class R, class F>
inline void allocate_incell(P& p, void* cell, R&& release, F&& make) {
  p = static_cast<P>(cell);
  try {
    make(*p);
  } catch (...) {
    release(cell);
    throw;
  }
}
template <class P, class R>
inline void allocate_incell(P& p, void* cell, R&& release) {
  allocate_incell(p, cell, release, [](auto& v) { allocate(v); });
}
inline void allocate(t_ratmpcell& p) {
  allocate_incell(p, zlk_mpqcell_alloc(), [](void* c) { zlk_mpqcell_free(c); });
}
inline void allocate(t_fpmpcell& p) {
  allocate_incell(p, zlk_numcell(sizeof(*p)), [](void* c) { free(c); });
}
inline void allocate(t_zfpmpcell& p) {
  allocate_incell(p, zlk_numcell(sizeof(*p)), [](void* c) { free(c); });
}
inline void allocate(t_zintmp*& p) {
  p = static_cast<t_zintmp*>(zlk_numcell(sizeof(*p)));
  allocate(*p);
}
inline void allocate(t_zratmp*& p) {
  allocate_incell(p, zlk_numcell(sizeof(*p)), [](void* c) { free(c); });
}

inline void copy(__mpz_struct* d, const __mpz_struct* s) { mpz_init_set(d, s); }
// A fraction made from s, or nothing held when memory is refused (error 436):
// the set would leave the block mpq_init took. Out of line, so that the loops
// copying numbers hold no handler of their own.
void zlk_mpq_initset(__mpq_struct* d, const __mpq_struct* s);
void zlk_mpq_initset(__mpq_struct* d, const __mpz_struct* s);
inline void copy(__mpq_struct* d, const __mpq_struct* s) { zlk_mpq_initset(d, s); }
// n live zeros, each as mpq_init makes it, the one-limb blocks of their
// denominators taken in batches (a block of fractions is mostly zeros).
void zlk_mpq_zeros(__mpq_struct* v, size_t n);
// n live fractions turned into zeros over 1, each denominator's own block
// kept and a numerator's of up to two limbs too (larger ones handed back), so
// that the array serves again without a block taken; false, and every number
// of v a live one still, where a denominator has no block of its own to keep
// (the own limb of a number cell) or the zeros are not made in batches. A zero
// whose numerator never took a block is left as it is, whatever holds its
// denominator's limb: it is a live zero already, and most elements are such.
bool zlk_mpq_rezeros(__mpq_struct* v, size_t n);
// n live integers turned into zeros, a number's block of up to two limbs
// kept (larger ones handed back), as zlk_mpq_rezeros keeps numerators; false,
// with nothing changed, where GMP's zero takes a limb or GMP's blocks are not
// the kernel's.
bool zlk_mpz_rezeros(__mpz_struct* v, size_t n);
// n live numbers destroyed, their limbs handed back in chains.
void zlk_mpz_clears(__mpz_struct* v, size_t n);
void zlk_mpq_clears(__mpq_struct* v, size_t n);
inline void copy(__mpfr_struct* d, const __mpfr_struct* s) {
  mpfr_init2(d, mpfr_get_prec(s));
  mpfr_set(d, s, MPFR_RNDN);
}
inline void copy(__mpc_struct* d, const __mpc_struct* s) {
  copy(mpc_realref(d), mpc_realref(s));
  try {
    copy(mpc_imagref(d), mpc_imagref(s));
  } catch (...) {
    mpfr_clear(mpc_realref(d));  // memory refused (error 436): both parts or none
    throw;
  }
}
// Both parts or none when memory is refused (error 436).
inline void copy(t_zintmp& d, const t_zintmp& s) {
  mpz_init_set(d.re, s.re);
  try {
    mpz_init_set(d.im, s.im);
  } catch (...) {
    mpz_clear(d.re);
    throw;
  }
}
inline void copy(t_zratmp& d, const t_zratmp& s) {
  copy(d.re, s.re);
  try {
    copy(d.im, s.im);
  } catch (...) {
    mpq_clear(d.re);
    throw;
  }
}
inline void copy(t_intfpmp& d, const t_intfpmp& s) {
  mpfr_init2(d.inf, mpfr_get_prec(s.inf));
  try {
    mpfr_init2(d.sup, mpfr_get_prec(s.sup));
  } catch (...) {
    mpfr_clear(d.inf);  // memory refused (error 436): both bounds or none
    throw;
  }
  mpfr_set(d.inf, s.inf, MPFR_RNDD);
  mpfr_set(d.sup, s.sup, MPFR_RNDU);
}
// A cell and its copy, or neither when memory is refused (error 436).
inline void copy(t_intmpcell& d, const t_intmpcell& s) {
  d = reinterpret_cast<t_intmpcell>(zlk_mpzcell_alloc());
  try {
    mpz_set(*d, *s);
  } catch (...) {
    if (!zlk_mpzcell_inown(*d)) mpz_clear(*d);
    zlk_mpzcell_free(d);
    throw;
  }
}
inline void copy(t_ratmpcell& d, const t_ratmpcell& s) {
  d = reinterpret_cast<t_ratmpcell>(zlk_mpqcell_alloc());
  try {
    copy(*d, *s);
  } catch (...) {
    zlk_mpqcell_free(d);
    throw;
  }
}

// ---- zero test ----
inline bool zlk_iszero(const __mpz_struct* x) { return mpz_sgn(x) == 0; }
inline bool zlk_iszero(const t_intmpcell& p) { return zlk_iszero(*p); }
inline bool zlk_iszero(const __mpq_struct* x) { return mpq_sgn(x) == 0; }
inline bool zlk_iszero(const t_ratmpcell& p) { return zlk_iszero(*p); }
inline bool zlk_iszero(const __mpfr_struct* x) { return mpfr_zero_p(x); }
inline bool zlk_iszero(t_fpmpcell p) { return mpfr_zero_p(*p); }
// A NaN part makes the value undefined, never zero (the library comparison would
// report it equal to 0 + 0i).
inline bool zlk_iszero(const __mpc_struct* x) {
  return mpfr_zero_p(mpc_realref(x)) && mpfr_zero_p(mpc_imagref(x));
}
inline bool zlk_iszero(const t_zfpmpcell& p) { return zlk_iszero(*p); }
inline bool zlk_iszero(const t_zintmp& x) { return mpz_sgn(x.re) == 0 && mpz_sgn(x.im) == 0; }
inline bool zlk_iszero(const t_zintmp* p) { return zlk_iszero(*p); }
inline bool zlk_iszero(const t_zratmp& x) { return mpq_sgn(x.re) == 0 && mpq_sgn(x.im) == 0; }
inline bool zlk_iszero(const t_zratmp* p) { return zlk_iszero(*p); }
inline bool zlk_iszero(const t_intfpmp& x) { return mpfr_zero_p(x.inf) && mpfr_zero_p(x.sup); }

// ---- clear ----
inline void clear(__mpz_struct* x) {
  if (!intmp_isinvalid(x)) mpz_clear(x);
  intmp_invalid(x);
}
inline void clear(__mpq_struct* x) {
  if (!ratmp_isinvalid(x)) mpq_clear(x);
  ratmp_invalid(x);
}
inline void clear(__mpfr_struct* x) {
  if (!mpfr_isinvalid(x)) mpfr_clear(x);
  mpfr_invalid(x);
}
inline void clear(__mpc_struct* x) {
  if (mpfr_isinvalid(mpc_realref(x))) return;
  mpc_clear(x);
  mpfr_invalid(mpc_realref(x));
}
inline void clear(t_zintmp& x) {
  if (intmp_isinvalid(x.re)) return;
  clear(x.re);
  clear(x.im);
}
inline void clear(t_zratmp& x) {
  if (ratmp_isinvalid(x.re)) return;
  mpq_clear(x.re);
  mpq_clear(x.im);
  ratmp_invalid(x.re);
}
inline void clear(t_intfpmp& x) {
  if (!intfpmp_isinvalid(x)) {
    mpfr_clear(x.inf);
    mpfr_clear(x.sup);
  }
  intfpmp_invalid(x);
}
inline void clear(t_intmpcell& p) {
  if (zlk_mpzcell_inown(*p)) {
    zlk_mpzcell_free(p, (*p)->_mp_alloc != 1);
    return;
  }
  clear(*p);
  zlk_mpzcell_free(p);
}
inline void clear(t_ratmpcell& p) {
  mpq_clear(*p);
  zlk_mpqcell_free(p);
}
// The same for many numbers in a row, their blocks into chains (the limbs
// as GMP frees them: by their size, none when none were taken).
inline void clear_limbs(__mpz_struct* z, t_gmpmem_chains& chains) {
  if (!intmp_isinvalid(z) && z->_mp_alloc) chains.free(z->_mp_d, (size_t)z->_mp_alloc * sizeof(mp_limb_t));
}
inline void clear(t_intmpcell& p, t_gmpmem_chains& chains) {
  if (zlk_mpzcell_inown(*p)) {
    chains.freecell(p, (*p)->_mp_alloc != 1);
    return;
  }
  clear_limbs(*p, chains);
  chains.freecell(p);
}
inline void clear(t_ratmpcell& p, t_gmpmem_chains& chains) {
  if (!zlk_mpqcell_inown(*p, mpq_numref(*p))) clear_limbs(mpq_numref(*p), chains);
  if (!zlk_mpqcell_inown(*p, mpq_denref(*p))) clear_limbs(mpq_denref(*p), chains);
  chains.freeratcell(p);
}
inline void clear(t_fpmpcell& p) {
  mpfr_clear(*p);
  free(p);
}
inline void clear(t_zfpmpcell& p) {
  mpc_clear(*p);
  free(p);
}
inline void clear(t_zintmp*& p) {
  clear(p->re);
  clear(p->im);
  free(p);
}
inline void clear(t_zratmp*& p) {
  mpq_clear(p->re);
  mpq_clear(p->im);
  free(p);
}
inline void clear(coef& c) { annulcoef(&c); }

// ---- move ----
// The own limb of an integer cell stays with its cell: its value is copied.
inline void move(__mpz_struct* d, __mpz_struct* s) {
  if (zlk_mpz_ownlimb(s))
    mpz_init_set(d, s);
  else
    mpz_swap(d, s);
  intmp_invalid(s);
}
// The own limbs of a rational cell stay with it too: a part held in one is
// copied, the other handed over; s is left whole when a copy is refused.
inline void move(__mpq_struct* d, __mpq_struct* s) {
  __mpz_struct *sn = mpq_numref(s), *sd = mpq_denref(s), *dn = mpq_numref(d), *dd = mpq_denref(d);
  const bool ownn = zlk_mpz_ownlimb(sn);
  if (ownn) mpz_init_set(dn, sn);
  else *dn = *sn;
  try {
    if (zlk_mpz_ownlimb(sd)) mpz_init_set(dd, sd);
    else *dd = *sd;
  } catch (...) {
    if (ownn) mpz_clear(dn);
    throw;
  }
  ratmp_invalid(s);
}
inline void move(__mpfr_struct* d, __mpfr_struct* s) {
  mpfr_swap(d, s);
  mpfr_invalid(s);
}
inline void move(__mpc_struct* d, __mpc_struct* s) {
  mpc_swap(d, s);
  mpfr_invalid(mpc_realref(s));
  mpfr_invalid(mpc_imagref(s));
}
inline void move(t_zintmp& d, t_zintmp& s) {
  d = s;
  intmp_invalid(s.re);
  intmp_invalid(s.im);
}
inline void move(t_zratmp& d, t_zratmp& s) {
  d = s;
  ratmp_invalid(s.re);
  ratmp_invalid(s.im);
}
// The caller's source is passed by value: its storage now belongs to d, and the
// caller neither clears nor uses it afterwards.
inline void move(t_intfpmp& d, t_intfpmp s) {
  mpfr_swap(d.inf, s.inf);
  mpfr_swap(d.sup, s.sup);
  intfpmp_invalid(s);
}
inline void move(t_intmpcell& d, t_intmpcell& s) {
  d = s;
  s = nullptr;
}
inline void move(t_ratmpcell& d, t_ratmpcell& s) {
  d = s;
  s = nullptr;
}

// ---- move_or_copy: keep true copies, keep false hands over ----
inline void move_or_copy(__mpz_struct* d, __mpz_struct* s, bool keep) { keep ? copy(d, s) : move(d, s); }
inline void move_or_copy(__mpq_struct* d, __mpq_struct* s, bool keep) { keep ? copy(d, s) : move(d, s); }
inline void move_or_copy(__mpfr_struct* d, __mpfr_struct* s, bool keep) { keep ? copy(d, s) : move(d, s); }
inline void move_or_copy(__mpc_struct* d, __mpc_struct* s, bool keep) { keep ? copy(d, s) : move(d, s); }
inline void move_or_copy(t_zintmp& d, t_zintmp& s, bool keep) { keep ? copy(d, s) : move(d, s); }
inline void move_or_copy(t_zratmp& d, t_zratmp& s, bool keep) { keep ? copy(d, s) : move(d, s); }
// value <- cell: a handed-over cell is emptied into d and freed
template <class R, class C>
inline void zlk_move_or_copy_fromcell(R* d, C s, bool keep) {
  if (keep) {
    copy(d, *s);
  } else {
    move(d, *s);
    free(s);
  }
}
inline void move_or_copy(__mpz_struct* d, t_intmpcell s, bool keep) {
  if (keep) {
    copy(d, *s);
  } else {
    move(d, *s);
    zlk_mpzcell_free(s);
  }
}
inline void move_or_copy(__mpq_struct* d, t_ratmpcell s, bool keep) {
  if (keep) {
    copy(d, *s);
  } else {
    move(d, *s);
    zlk_mpqcell_free(s);
  }
}
inline void move_or_copy(__mpfr_struct* d, t_fpmpcell s, bool keep) { zlk_move_or_copy_fromcell(d, s, keep); }
inline void move_or_copy(__mpc_struct* d, t_zfpmpcell s, bool keep) { zlk_move_or_copy_fromcell(d, s, keep); }
inline void move_or_copy(t_zintmp& d, t_zintmp* s, bool keep) {
  if (keep) {
    copy(d, *s);
  } else {
    move(d, *s);
    free(s);
  }
}
inline void move_or_copy(t_zratmp& d, t_zratmp* s, bool keep) {
  if (keep) {
    copy(d, *s);
  } else {
    move(d, *s);
    free(s);
  }
}
inline void move_or_copy(t_intmpcell& d, t_intmpcell& s, bool keep) { keep ? copy(d, s) : move(d, s); }
inline void move_or_copy(t_ratmpcell& d, t_ratmpcell& s, bool keep) { keep ? copy(d, s) : move(d, s); }
inline void move_or_copy(coef& d, coef& s, bool keep) {
  if (keep)
    d = copycoef(s);
  else
    move(d, s);
}

// ---- swap: never allocates; the library records by their own swap, the
// composite records header by header ----
class t_idcommon;
class t_variable;
class t_cctx;
struct list_elt_tab;
inline void swap(__mpz_struct* a, __mpz_struct* b) { mpz_swap(a, b); }
inline void swap(__mpq_struct* a, __mpq_struct* b) { mpq_swap(a, b); }
inline void swap(__mpfr_struct* a, __mpfr_struct* b) { mpfr_swap(a, b); }
inline void swap(__mpc_struct* a, __mpc_struct* b) { mpc_swap(a, b); }
inline void swap(t_zintmp& a, t_zintmp& b) { zlk_swapbytes(a, b); }
inline void swap(t_zratmp& a, t_zratmp& b) { zlk_swapbytes(a, b); }
inline void swap(t_intfpmp& a, t_intfpmp& b) { zlk_swapbytes(a, b); }
inline void swap(coef& a, coef& b) { zlk_swapbytes(a, b); }
inline void swap(t_idcommon*& a, t_idcommon*& b) { zlk_swapbytes(a, b); }
inline void swap(t_variable*& a, t_variable*& b) { zlk_swapbytes(a, b); }
inline void swap(list_elt_tab*& a, list_elt_tab*& b) { zlk_swapbytes(a, b); }
inline void swap(coef*& a, coef*& b) { zlk_swapbytes(a, b); }
inline void swap(t_cctx*& a, t_cctx*& b) { zlk_swapbytes(a, b); }
