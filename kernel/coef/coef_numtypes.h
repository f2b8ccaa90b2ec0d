// Value types of the number kinds as the coefficient layer sees them. The
// machine, multiprecision and interval kinds own these records; until their
// headers land, the layouts are declared here (their sizes are fixed by the
// coefficient storage) and this file is the one place to switch.
#pragma once
#include <cstdint>
#include <gmp.h>
#include <mpfr.h>
#include <mpc.h>
#include "runtime/zlk_termslab.h"

struct complexe {
  double re;
  double im;
};
struct rationnel {
  int64_t num;
  int64_t den;
};
struct zrat {  // complex machine rational, 32-byte heap cell
  rationnel re;
  rationnel im;
};
struct zquad {  // complex quad, 16-byte heap cell
  double re;
  double im;
};
struct t_dbiasinterval {
  double inf;
  double sup;
};
struct t_dcbiasinterval {
  t_dbiasinterval re;
  t_dbiasinterval im;
};
struct t_ldbiasinterval {
  double inf;
  double sup;
};
struct t_ldcbiasinterval {
  t_ldbiasinterval re;
  t_ldbiasinterval im;
};
struct t_zintmp {  // Gaussian GMP integer, 32-byte heap cell
  __mpz_struct re[1];
  __mpz_struct im[1];
};
struct t_zratmp {  // complex GMP rational, 64-byte heap cell
  __mpq_struct re[1];
  __mpq_struct im[1];
};

// The fast evaluator's number: a double (kind 2) or a complex double (kind 3).
union t_unumeric {
  double d;
  complexe z;
};
typedef int32_t t_enumeric;
struct numeric {
  t_unumeric v;
  t_enumeric kind;
};

static_assert(sizeof(zrat) == 32 && sizeof(zquad) == 16 && sizeof(t_dbiasinterval) == 16 &&
              sizeof(t_dcbiasinterval) == 32 && sizeof(t_zintmp) == 32 && sizeof(t_zratmp) == 64,
              "heap cell sizes of the number kinds");

// The cell of a GMP integer coefficient is a small block: made and freed only
// through these two.
inline __mpz_struct* zlk_mpzcell_alloc() {
  return static_cast<__mpz_struct*>(zlk_smallblock_alloc(sizeof(__mpz_struct)));
}
inline void zlk_mpzcell_free(void* p) { zlk_smallblock_free(p, sizeof(__mpz_struct)); }
