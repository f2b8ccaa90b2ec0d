// Every coefficient kind the kernel knows, and what a kind brings with it. The
// value (runtime/coef.h) only carries the kind byte; what a kind does is found
// through its record of the operation table (coef/coefvtable.h).
//
// A new kind touches this folder and its owner's folder:
// - here, its number: a free one below 64 (the numbers are written into series
//   files: never renumber, never reuse), or, for a kind no file holds, one
//   handed out at start-up (zlk_coefnum_register);
// - in its owner's folder, an initialiser that fills its record: the name,
//   copycoef and deletecoef, its own cells and its rows against the kinds it
//   meets, save and load (binary files), saveF and the text reader (formatted
//   files), aff_fact_coef and sortie_dist (display), and the per-kind facts
//   g_BHSize, g_BHZero, gc_BHUn, gc_BHReel and gc_BHCplx. A number kind starts
//   from the shared numeric entries (coef/coefnum_shared.h), then registers its
//   standard functions in the order coef/coefnum_register.h gives, and calls
//   coef_vtable_init_numberpair for each number kind it meets;
// - the cells that a higher layer owns for the kind (its products with series,
//   its printers) come through coef_vtable_register_kindcells, which that
//   layer calls from its start-up function (coef/coefvtable.h);
// - its owner's start-up function registers the initialiser
//   (coef_register_kindinit, coef/coefvtable.h) after those of the kinds it
//   converts into; the kernel's start-up runs it when it builds the table.
#pragma once
#include "runtime/coef.h"

// The numbers are written into series files: never renumber.
enum eBHTypeCoef : signed char {
  BH_ZERO = 0,
  BH_POLY = 1,      // sparse recursive polynomial
  BH_DBL = 2,
  BH_ZDBL = 3,
  BH_POLP = 4,      // dense recursive polynomial
  BH_HOMOG = 5,     // homogeneous blocks
  BH_HDAL = 6,      // d'Alembert blocks
  BH_RAT = 7,       // machine rational
  BH_ZRAT = 8,
  BH_QUAD = 9,
  BH_ZQUAD = 10,
  BH_INTDBL = 11,
  BH_ZINTDBL = 12,
  BH_INTQUAD = 13,
  BH_ZINTQUAD = 14,
  BH_DIVISOR = 15,  // rational fraction
  BH_FOURIER = 16,
  BH_UNUSED17 = 17,
  BH_RATMP = 18,
  BH_ZRATMP = 19,
  BH_FPMP = 20,
  BH_ZFPMP = 21,
  BH_INTMP = 22,
  BH_ZINTMP = 23,
  BH_UNUSED24 = 24,
  BH_POLRDDBL = 25,
  BH_POLRDZDBL = 26,
  BH_POLRDINTMP = 27,
  BH_POLRDZINTMP = 28,
  BH_POLRDZRATMP = 29,
  BH_POLRDFPMP = 30,
  BH_POLRDZFPMP = 31,
  BH_POLRDQUAD = 32,
  BH_POLRDZQUAD = 33,
  BH_POLRDRATMP = 34,
  BH_POLRSDBL = 35,
  BH_POLRSZDBL = 36,
  BH_POLRSINTMP = 37,
  BH_POLRSZINTMP = 38,
  BH_POLRSRATMP = 39,
  BH_POLRSZRATMP = 40,
  BH_POLRSFPMP = 41,
  BH_POLRSZFPMP = 42,
  BH_POLRSQUAD = 43,
  BH_POLRSZQUAD = 44,
  BH_POLRSINTDBL = 45,
  BH_POLRDINTDBL = 54,
  BH_POLRDINTMODT16 = 57,
  BH_POLRDINTMODT32 = 60,
  BH_POLRDINTMODT8 = 62,
  // 64, 65, 66: residues handed out at start-up (zlk_coefnum_register); read the
  // number from the registration, never from a constant.
  BH_MAXKIND = ZLK_COEF_NKIND - 1,
};

// The numeric univariate polynomial kinds, dense and sparse: the leaves of
// series in the modes POLPV and POLYV.
constexpr bool coefkind_isnumpoly(int k) {
  return (k >= BH_POLRDDBL && k <= BH_POLRSINTDBL) || k == BH_POLRDINTDBL;
}
