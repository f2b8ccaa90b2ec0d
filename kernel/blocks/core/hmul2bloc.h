// Block-by-block products: one process-wide table of kernels indexed by the
// element kinds of the two operands and of the result, filled by the number
// kinds at start-up; and the exponent bounds of one variable over a block series.
#pragma once
#include "coef/hcoef.h"

struct HMulTable;

// Adds every product of a stored element pair into the result element that
// the table gives ([row rank][column rank]; exchanged 1: the first operand
// indexes the columns). The result's array and kind stay as they are (the
// driver settles both before the call). The kernels are the instances of
// zlk_Hcoef_hdalmul2bloc (blocks/homog/hmul2bloc_kernel.h).
typedef void (*t_HDALmul2bloc_fn)(void** rdata, int rcount, int* rkind, const void* xdata, int xcount,
                                  const void* xindex, int xcompact, const void* ydata, int ycount, const void* yindex,
                                  int ycompact, const HMulTable* table, int exchanged);

void nc_Hmul2bloc_init();
// A pair needs registering with k1 <= k2 only: the dispatch puts the smaller
// kind first.
void HDALmul2bloc_register(int k1, int k2, int kd, t_HDALmul2bloc_fn kernel);
t_HDALmul2bloc_fn HDALmul2bloc_get(int k1, int k2, int kd);
// result += x·y, x indexing the table's rows. false (run-time error 473
// "HDALmul2bloc", result unchanged) when no kernel serves the three kinds.
bool HDALmul2bloc(Hcoef* result, const Hcoef* x, const Hcoef* y, const HMulTable* table);
// The kernel of the last three kinds looked up, kept by a caller that runs
// many block products of the same kinds.
struct t_HDALmul2bloc_memo {
  int k1 = -1, k2 = -1, kd = -1;
  t_HDALmul2bloc_fn fn = nullptr;
};
bool HDALmul2bloc(Hcoef* result, const Hcoef* x, const Hcoef* y, const HMulTable* table, t_HDALmul2bloc_memo& memo);

// Widens lo and hi with the exponents of v over the non-zero elements; 1 when
// some block reported, 0 (bounds unchanged) when v is not a variable of h.
int HMin_Max_Polynome(int* lo, int* hi, const Hpoly* h, const t_variable* v);
