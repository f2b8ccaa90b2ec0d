// The fixed identifier type flags (rows of the identifier type table). Every
// other class takes its flag when it registers at start-up.
#pragma once

enum eIdFlag : short {
  IDF_EMPTY = 0,
  IDF_SERIE = 1,
  IDF_VARIABLE = 2,
  IDF_CONSTANTE = 3,
  IDF_TRONC = 5,
  IDF_TRMON = 6,
  IDF_TABLEAU = 7,
  IDF_TABVAR = 8,
  IDF_VECDBL = 9,
  IDF_VECZDBL = 10,
  IDF_MACROARG = 11,
  IDF_VECZQUAD = 12,
  IDF_VECQUAD = 13,
  IDF_VECFPMP = 14,
  IDF_VECZFPMP = 15,
  IDF_NFIXED = 16,
};

// Numerical vectors of real and of complex numbers.
inline bool idflag_isrealvec(short f) { return f == IDF_VECDBL || f == IDF_VECQUAD || f == IDF_VECFPMP; }
inline bool idflag_iscplxvec(short f) { return f == IDF_VECZDBL || f == IDF_VECZQUAD || f == IDF_VECZFPMP; }
