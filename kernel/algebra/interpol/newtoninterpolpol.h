// A polynomial in one variable rebuilt from its values at n distinct points
// by Newton's divided differences. The values are series or numeric constants
// (numbers, or series in other variables) held by value facades; the result
// has degree at most n - 1 in the variable and takes every value at its point.
// f is overwritten: on return f[l] holds the divided difference over the
// points l ... n - 1. Everything runs on the calling thread. A repeated point
// is error 302 (a division by zero); after it, or after a run-time error of
// an operation, the result is empty, and the plain forms return zero.
#pragma once
#include <cstdint>
#include "runtime/records/records.h"
#include "runtime/containers/containers.h"
#include "series/values/values.h"

class t_cctx;
class t_variable;

// What the form with integer points did in its divided differences.
struct t_newton_divisions {
  uint64_t nodivision = 0;  // points at distance 1: a difference alone
  uint64_t cachefills = 0;  // the inverse of a small distance computed
  uint64_t cachehits = 0;   // ... and used again
  uint64_t general = 0;     // a division by the points' difference
  uint64_t firstpass = 0;   // divisions (fills and general ones) of the first pass
};

// Points 0, 1, ..., n - 1.
zlk::t_idobjectrw rebuild_from_f_seq_rw(t_cctx* ctx, t_basicvector<zlk::t_idobjectrw>& f, const t_variable* v,
                                        int n);
coef rebuild_from_f_seq(t_cctx* ctx, t_basicvector<zlk::t_idobjectrw>& f, const t_variable* v, int n);

// Points x[0], ..., x[n - 1] given as values.
zlk::t_idobjectrw rebuild_from_f_seq_rw(t_cctx* ctx, const t_basicvector<zlk::t_idobjectrw>& x,
                                        t_basicvector<zlk::t_idobjectrw>& f, const t_variable* v, int n);
coef rebuild_from_f_seq(t_cctx* ctx, const t_basicvector<zlk::t_idobjectrw>& x, t_basicvector<zlk::t_idobjectrw>& f,
                        const t_variable* v, int n);

// Points given twice: as integers xi[l] and as the values x[l] of xi[l] in
// the context's numeric mode. A distance xi[l + i] - xi[l] of 1 needs no
// division, one up to 999 is divided by through a cache of inverses, and any
// other one (a smaller later point wraps around to a large distance) by the
// difference of the values. counts, when given, receives what was done.
zlk::t_idobjectrw rebuild_from_f_seq_rw(t_cctx* ctx, const t_basicvector<unsigned long long>& xi,
                                        const t_basicvector<zlk::t_idobjectrw>& x,
                                        t_basicvector<zlk::t_idobjectrw>& f, const t_variable* v, int n,
                                        t_newton_divisions* counts = nullptr);
coef rebuild_from_f_seq(t_cctx* ctx, const t_basicvector<unsigned long long>& xi,
                        const t_basicvector<zlk::t_idobjectrw>& x, t_basicvector<zlk::t_idobjectrw>& f,
                        const t_variable* v, int n, t_newton_divisions* counts = nullptr);
