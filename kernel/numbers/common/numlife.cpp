#include "numbers/common/numlife.h"

void zlk_mpq_initset(__mpq_struct* d, const __mpq_struct* s) {
  mpq_init(d);
  try {
    mpq_set(d, s);
  } catch (...) {
    mpq_clear(d);  // GMP leaves the parts it could not grow as they were
    throw;
  }
}

void zlk_mpq_initset(__mpq_struct* d, const __mpz_struct* s) {
  mpq_init(d);
  try {
    mpq_set_z(d, s);
  } catch (...) {
    mpq_clear(d);
    throw;
  }
}
