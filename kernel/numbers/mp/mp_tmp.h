// Integer, rational and complex rational temporaries for the multiprecision
// members, released on scope exit.
#pragma once
#include <gmp.h>
#include "numbers/mp/mp_convert.h"
#include "numbers/common/numlife.h"

// Initialised, an integer holds no block: one refused (error 436) while it is
// written leaves nothing behind. Moved, the source is left initialised.
struct t_ztmp {
  mpz_t v;
  t_ztmp() { mpz_init(v); }
  ~t_ztmp() { mpz_clear(v); }
  t_ztmp(const t_ztmp&) = delete;
  t_ztmp& operator=(const t_ztmp&) = delete;
  t_ztmp(t_ztmp&& o) noexcept {
    *v = *o.v;
    mpz_init(o.v);
  }
};

struct t_qtmp {
  mpq_t q;
  // part by part: the numerator takes no block until it is written, so a
  // refused denominator (error 436) leaves nothing behind
  t_qtmp() {
    mpz_init(mpq_numref(q));
    mpz_init_set_ui(mpq_denref(q), 1);
  }
  explicit t_qtmp(const __mpz_struct* z) : t_qtmp() { mpq_set_z(q, z); }
  explicit t_qtmp(int k) : t_qtmp() { mpq_set_si(q, k, 1); }
  ~t_qtmp() { mpq_clear(q); }
  t_qtmp(const t_qtmp&) = delete;
  t_qtmp& operator=(const t_qtmp&) = delete;
};

struct t_zqtmp {
  t_zratmp z;
  t_zqtmp() { allocate(z); }
  explicit t_zqtmp(const t_zintmp& u) : t_zqtmp() { assign(z, u); }
  explicit t_zqtmp(const __mpz_struct* x) : t_zqtmp() { assign(z, x); }
  explicit t_zqtmp(const __mpq_struct* x) : t_zqtmp() { assign(z, x); }
  ~t_zqtmp() { clear(z); }
  t_zqtmp(const t_zqtmp&) = delete;
  t_zqtmp& operator=(const t_zqtmp&) = delete;
};
