// ADAMS: fixed-step Adams-Bashforth-Moulton predictor-corrector (PECE) in
// backward differences, the state summed in double-double arithmetic.
#pragma once
#include "numeric/integrators/odex1.h"

enum eadamsmethod { ADAMS_PECE = 2 };

// One step of size h (negative backwards) ending at xnew. F holds the k back
// values of f (rows of n doubles, oldest first, row k - 1 at the current point);
// the step rewrites row k - 1. *D is the difference table: null on the first
// step of a request, which builds it; release it with adams_free. y + e is the
// solution (e, the low parts, zero before the first step); 1 <= k <= 20. The
// hook, the method and x are not read. Returns 1, or 0 when the right-hand
// side returned 0 or set the run-time error flag: the request must end there.
int adams(int n, t_integnum_rhs f, t_integnum_solout solout, int k, eadamsmethod method, double* x, double* y,
          double* e, double** F, double** D, double xnew, double h, void* data);
// Frees the difference table of a request and nulls it.
void adams_free(double** D);

// Knuth's two-sum: returns s = a + b with its rounding error in *err.
double two_sum(double a, double b, double* err);
// Dekker's fast two-sum, for |a| >= |b|.
double quick_two_sum(double a, double b, double* err);
// Adds b to the pair (value, valueerr): returns the new high part, the low part
// in *err.
double addrealreal(double value, double valueerr, double b, double* err);
