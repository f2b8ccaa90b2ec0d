// Life cycle of the number records that own no storage: machine numbers, their
// heap cells, the interval records and the modular residues. Such a record is
// always live: allocate does nothing, clear releases nothing (a residue is set
// to 0, a cell is freed), move and swap copy. The records with storage and the
// rules every member follows are in numbers/common/numlife.h.
#pragma once
#include <cstdlib>
#include "coef/coef_numtypes.h"
#include "coef/dbl_ops.h"
#include "numbers/common/ratovf.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"

// cells: a failed allocation is fatal
template <class T>
inline void zlk_alloccell(T*& p) {
  // This is raw storage: the cast runs no constructor and nothing is stored here, so a new cell
  // must be written before it is read.
  p = static_cast<T*>(zlk_malloc(sizeof(T), "fballoc_alloc"));
}
// The pointer is overwritten without a look at its old value, so a cell it still owns has to be
// cleared first or it leaks.
inline void allocate(double*& p) { zlk_alloccell(p); }  // quad cell
inline void allocate(zquad*& p) { zlk_alloccell(p); }
inline void allocate(t_dbiasinterval*& p) { zlk_alloccell(p); }
inline void allocate(t_dcbiasinterval*& p) { zlk_alloccell(p); }
inline void allocate(t_ldbiasinterval*& p) { zlk_alloccell(p); }
inline void allocate(t_ldcbiasinterval*& p) { zlk_alloccell(p); }
inline void allocate(complexe&) {}
inline void allocate(zquad&) {}
// Nothing is written, not even a denominator: unlike allocate(ratovf&), which stores 0/1, the
// record has to be assigned before it is used as a number.
inline void allocate(rationnel&) {}
inline void allocate(zrat&) {}
inline void allocate(t_dbiasinterval&) {}
inline void allocate(t_dcbiasinterval&) {}
inline void allocate(t_ldbiasinterval&) {}
inline void allocate(t_ldcbiasinterval&) {}

// Exact tests: -0 is zero, a NaN part or bound never is.
inline bool zlk_iszero(const double* p) { return *p == 0.0; }  // quad cell
inline bool zlk_iszero(const complexe& z) { return z.re == 0.0 && z.im == 0.0; }
inline bool zlk_iszero(const zquad& z) { return z.re == 0.0 && z.im == 0.0; }
// The pointer overloads dereference at once, so the cell must exist; a null pointer does not count
// as zero.
inline bool zlk_iszero(const zquad* p) { return zlk_iszero(*p); }
// The numerator decides alone; the denominator is not looked at.
inline bool zlk_iszero(const rationnel& x) { return x.num == 0; }
inline bool zlk_iszero(const zrat& x) { return x.re.num == 0 && x.im.num == 0; }
inline bool zlk_iszero(const zrat* p) { return zlk_iszero(*p); }
// Both bounds must be zero. [-1, 1] contains zero but is not the number zero, so it gives false,
// while [-0, 0] gives true.
inline bool zlk_iszero(const t_dbiasinterval& x) { return x.inf == 0.0 && x.sup == 0.0; }
inline bool zlk_iszero(const t_dbiasinterval* p) { return zlk_iszero(*p); }
inline bool zlk_iszero(const t_ldbiasinterval& x) { return x.inf == 0.0 && x.sup == 0.0; }
inline bool zlk_iszero(const t_ldbiasinterval* p) { return zlk_iszero(*p); }
inline bool zlk_iszero(const t_dcbiasinterval& x) { return zlk_iszero(x.re) && zlk_iszero(x.im); }
inline bool zlk_iszero(const t_dcbiasinterval* p) { return zlk_iszero(*p); }
inline bool zlk_iszero(const t_ldcbiasinterval& x) { return zlk_iszero(x.re) && zlk_iszero(x.im); }
inline bool zlk_iszero(const t_ldcbiasinterval* p) { return zlk_iszero(*p); }
// The modulus is not known here, so residues must be stored reduced: a non-zero multiple of the
// modulus would count as non-zero.
inline bool zlk_iszero(const unsigned char& x) { return x == 0; }
inline bool zlk_iszero(const unsigned short& x) { return x == 0; }
inline bool zlk_iszero(const unsigned int& x) { return x == 0; }

// free accepts null, so an empty pointer may be cleared. The pointer itself keeps its old value
// and must be given a new cell before it is used or cleared again.
inline void clear(double*& p) { free(p); }  // quad cell
inline void clear(complexe&) {}
inline void clear(zquad&) {}
inline void clear(rationnel&) {}
inline void clear(zrat&) {}
inline void clear(t_dbiasinterval&) {}
inline void clear(t_dcbiasinterval&) {}
inline void clear(t_ldbiasinterval&) {}
inline void clear(t_ldcbiasinterval&) {}
inline void clear(zquad*& p) { free(p); }
inline void clear(t_dbiasinterval*& p) { free(p); }
inline void clear(t_dcbiasinterval*& p) { free(p); }
inline void clear(t_ldbiasinterval*& p) { free(p); }
inline void clear(t_ldcbiasinterval*& p) { free(p); }
// A cleared residue therefore reads as zero in zlk_iszero, whereas the no-op overloads above leave
// the old value in place.
inline void clear(unsigned char& x) { x = 0; }
inline void clear(unsigned short& x) { x = 0; }
inline void clear(unsigned int& x) { x = 0; }

// The source keeps its value and stays usable after a move. Clearing it afterwards cannot disturb
// the destination, since the two share no storage.
inline void move(double& d, const double& s) { d = s; }
inline void move(complexe& d, const complexe& s) { d = s; }
inline void move(zquad& d, const zquad& s) { d = s; }
inline void move(rationnel& d, const rationnel& s) { d = s; }
inline void move(zrat& d, const zrat& s) { d = s; }
inline void move(ratovf& d, const ratovf& s) { d = s; }
// The terms are taken over unreduced, so the source must already have a positive denominator and
// coprime terms; a denominator of -1 would be read as the mark of a double.
inline void move(ratovf& d, const rationnel& s) { d = ratovf{s.num, s.den}; }
inline void move(zratovf& d, const zratovf& s) { d = s; }
inline void move(t_dbiasinterval& d, const t_dbiasinterval& s) { d = s; }
inline void move(t_dcbiasinterval& d, const t_dcbiasinterval& s) { d = s; }
inline void move(t_ldbiasinterval& d, const t_ldbiasinterval& s) { d = s; }
inline void move(t_ldcbiasinterval& d, const t_ldcbiasinterval& s) { d = s; }
inline void move(unsigned char& d, const unsigned char& s) { d = s; }
inline void move(unsigned short& d, const unsigned short& s) { d = s; }
inline void move(unsigned int& d, const unsigned int& s) { d = s; }

// The flag is ignored for sources passed by reference: they have no cell to hand over, so both
// cases are a plain copy.
inline void move_or_copy(double& d, const double& s, bool) { d = s; }
inline void move_or_copy(complexe& d, const complexe& s, bool) { d = s; }
inline void move_or_copy(zquad& d, const zquad& s, bool) { d = s; }
inline void move_or_copy(t_dbiasinterval& d, const t_dbiasinterval& s, bool) { d = s; }
// from a cell: the value is copied, a handed-over cell freed
inline void move_or_copy(zquad& d, zquad* s, bool keep) {
  // The value must be read before the cell is released. With keep false the caller gives up the
  // cell and may not use or clear its pointer again; the pointer is passed by value and cannot be
  // reset here.
  d = *s;
  if (!keep) free(s);
}
inline void move_or_copy(double& d, double* s, bool keep) {  // from a quad cell
  d = *s;
  if (!keep) free(s);
}
inline void move_or_copy(t_dbiasinterval& d, t_dbiasinterval* s, bool keep) {
  d = *s;
  if (!keep) free(s);
}

// The exchange goes through copy assignment and a temporary, so it suits records that own no
// storage, and a and b may be the same object.
template <class T>
inline void zlk_swapbytes(T& a, T& b) {
  T t = a;
  a = b;
  b = t;
}
inline void swap(t_dbiasinterval& a, t_dbiasinterval& b) { zlk_swapbytes(a, b); }
inline void swap(zquad& a, zquad& b) { zlk_swapbytes(a, b); }
inline void swap(complexe& a, complexe& b) { zlk_swapbytes(a, b); }
inline void swap(double& a, double& b) { zlk_swapbytes(a, b); }
inline void swap(int& a, int& b) { zlk_swapbytes(a, b); }
inline void swap(unsigned int& a, unsigned int& b) { zlk_swapbytes(a, b); }
