// The steps both vector drivers of the frequency analysis share: argument
// checks and windows, the sample table, the order of the values handed back
// and the residual vectors.
#pragma once
#include <cstdint>
#include "coef/coef_numtypes.h"
#include "runtime/records/records.h"

class t_vecnumdbl;
struct list_fenetre_naf;

struct t_naf_tabrun {
  bool complex = true;
  int n = 0;                     // samples copied
  int ktabs = 0;                 // n-1 rounded down to a multiple of 6
  int32_t nterm = 0;             // raised to the windows' total: the values the outputs hold
  int32_t capacity = 0;          // the terms the core may find
  complexe* table = nullptr;     // the samples, then the residual
  list_fenetre_naf* windows = nullptr;
};

// Errors 322, 361, 770, 323 and 324; windows swapped, counted and, for a real
// signal, halved; the term count and the core's capacity. False on a refusal.
bool naf_tab_prepare(stnaf& s, t_naf_tabrun& run, int n, const t_vecnumdbl* re, const t_vecnumdbl* im,
                     list_fenetre_naf* windows, int nterm);
// The first n samples into a new table; false after error 768.
bool naf_tab_copysamples(t_naf_tabrun& run, const t_vecnumdbl* re, const t_vecnumdbl* im);
// Messages 70 and 69 when n-1 is no multiple of 6; false after error 460 when
// no interval is left.
bool naf_tab_intervals(const t_naf_tabrun& run);
// Both residual vectors, when given: KTABS+1 values of signal, or none.
void naf_tab_residual(const t_naf_tabrun& run, const complexe* signal, t_vecnumdbl* resre, t_vecnumdbl* resim,
                      bool fill);

// Receives output value number at: term j, or its conjugate.
struct t_naf_tabput {
  void (*f)(void* data, int at, int j, bool conjugate) = nullptr;
  void* data = nullptr;
  void term(int at, int j, bool conjugate) const;
};
// The values of k terms in the order handed back: a complex signal's terms; a
// real signal's terms each followed by its conjugate when its frequency is not
// 0 and two values fit, at most min(nterm, 2k) in all. Returns the count.
int naf_tab_values(const t_naf_tabrun& run, int k, const double* freq, t_naf_tabput put);
int naf_tab_count(const t_naf_tabrun& run, int k, const double* freq);
