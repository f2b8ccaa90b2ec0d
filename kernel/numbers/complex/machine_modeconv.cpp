// Conversion entries of the machine kinds to the numeric modes: each kind's value
// taken into the kind of the mode (double, machine rational, GMP rational, quad,
// MPFR). The exact kinds keep their value exactly where the target can hold it.
#include <gmp.h>
#include <mpc.h>
#include <mpfr.h>
#include "coef/coef_cctxsettings.h"
#include "coef/coefcree.h"
#include "coef/coefutil.h"
#include "coef/coefvalue.h"
#include "coef/coefvtable.h"
#include "numbers/machine/dblcoef.h"
#include "numbers/intervals/intdblcoef.h"
#include "numbers/common/numlife.h"
#include "numbers/modes/modenum.h"
#include "numbers/modes/modenum_convert.h"
#include "numbers/machine/quadcoef.h"
#include "numbers/common/ratovf.h"
#include "numbers/complex/zdblcoef.h"
#include "numbers/complex/zquadcoef.h"
#include "numbers/complex/zratcoef.h"
#include "runtime/errors/errors.h"


namespace {

inline const rationnel& ratof(const coef& c) { return *reinterpret_cast<const rationnel*>(c.data); }
inline coef rawzdbl(complexe z) {
  coef c = coef_zero();
  memcpy(c.data, &z, sizeof z);
  c.flag = BH_ZDBL;
  return c;
}

// The value of a machine coefficient (kinds 2, 3, 7 to 10) in the kind of mode m;
// the source is only read.
coef convertto(t_eModeNum m, const coef& c) {
  const bool cplx = c.flag == BH_ZDBL || c.flag == BH_ZRAT || c.flag == BH_ZQUAD;
  switch (m) {
    case NUMDBL:
    case NUMRAT:
    case NUMRATMP:
      if (c.flag == BH_QUAD) return doublcoef(*coef_ptr<double*>(c));
      if (c.flag == BH_ZQUAD) return rawzdbl(tozdbl(coef_ptr<zquad*>(c)));
      if (m == NUMDBL && c.flag == BH_RAT) return doublcoef(rat2dbl(ratof(c)));
      if (m == NUMDBL && c.flag == BH_ZRAT) return rawzdbl(zrat2zdbl(coef_ptr<zrat*>(c)));
      if (m == NUMRATMP && c.flag == BH_RAT) {
        mpq_t q;
        mpq_init(q);
        mpz_set_si(mpq_numref(q), ratof(c).num);
        mpz_set_si(mpq_denref(q), ratof(c).den);
        coef r = copy2coef(q);
        mpq_clear(q);
        return r;
      }
      if (m == NUMRATMP && c.flag == BH_ZRAT) {
        const zrat* z = coef_ptr<zrat*>(c);
        t_zratmp v;
        mpq_init(v.re);
        mpq_init(v.im);
        mpq_set_si(v.re, z->re.num, (unsigned long)z->re.den);
        mpq_set_si(v.im, z->im.num, (unsigned long)z->im.den);
        coef r = copy2coef(&v);
        mpq_clear(v.re);
        mpq_clear(v.im);
        return r;
      }
      return copycoef(c);
    case NUMQUAD:
      if (cplx) {
        complexe z = coef2zdbl(c);
        return zquadstack2coef(zquad{z.re, z.im});
      }
      return quadstack2coef(coef2dbl(c));
    case NUMFPMP: {
      // the temporaries go also when the copy is refused memory (error 436)
      if (cplx) {
        mpc_t z;
        allocate(z);
        try {
          if (c.flag == BH_ZRAT) {
            const zrat* q = coef_ptr<zrat*>(c);
            mpfr_set_si(mpc_realref(z), q->re.num, MPFR_RNDN);
            mpfr_div_si(mpc_realref(z), mpc_realref(z), q->re.den, MPFR_RNDN);
            mpfr_set_si(mpc_imagref(z), q->im.num, MPFR_RNDN);
            mpfr_div_si(mpc_imagref(z), mpc_imagref(z), q->im.den, MPFR_RNDN);
          } else {
            complexe v = coef2zdbl(c);
            mpc_set_d_d(z, v.re, v.im, MPC_RNDNN);
          }
          coef r = copy2coef(z);
          mpc_clear(z);
          return r;
        } catch (...) {
          mpc_clear(z);
          throw;
        }
      }
      mpfr_t x;
      allocate(x);
      try {
        if (c.flag == BH_RAT) {
          mpfr_set_si(x, ratof(c).num, MPFR_RNDN);
          mpfr_div_si(x, x, ratof(c).den, MPFR_RNDN);
        } else {
          mpfr_set_d(x, coef2dbl(c), MPFR_RNDN);
        }
        coef r = copy2coef(x);
        mpfr_clear(x);
        return r;
      } catch (...) {
        mpfr_clear(x);
        throw;
      }
    }
    case NUMDBLINT: {
      // each part enclosed: a double part exactly, a rational part outward
      t_dcbiasinterval v;
      if (c.flag == BH_ZRAT) {
        const zrat* q = coef_ptr<zrat*>(c);
        convert(v.re, q->re);
        convert(v.im, q->im);
      } else {
        const complexe z = coef2zdbl(c);
        v.re = t_dbiasinterval{z.re, z.re};
        v.im = t_dbiasinterval{z.im, z.im};
      }
      return copy2coef(v);
    }
    default: return copycoef(c);
  }
}

// The multiprecision and complex interval targets exist only once their kinds
// are registered.
bool targetready(t_eModeNum m) {
  if (m == NUMDBLINT) return coef_kind_isbuilt(BH_ZINTDBL);
  return (m != NUMRATMP && m != NUMFPMP) || coef_creenum_available(m);
}
void refuse(const coef& c, t_eModeNum m) {
  const int kind = (unsigned char)c.flag;
  zlk_runerror(ZLK_ERR_MODENUM_CONVERT, coef_kindword(kind),
               modenum_getname(m));
}

template <int M>
coef convertcopy(coef c) {
  if (!targetready((t_eModeNum)M)) {
    refuse(c, (t_eModeNum)M);
    return copycoef(c);
  }
  return convertto((t_eModeNum)M, c);
}
template <int M>
void convertinplace(coef* c) {
  if (!targetready((t_eModeNum)M)) return refuse(*c, (t_eModeNum)M);
  coef r = convertto((t_eModeNum)M, *c);
  coef_rec(*c).deletecoef(c);
  *c = r;
}

template <int M>
void reg(int kind) {
  g_zlk_coef_vtable[kind].convertmodenum[M] = convertinplace<M>;
  g_zlk_coef_vtable[kind].convertmodenumcopy[M] = convertcopy<M>;
}

}  // namespace

// Registered after the machine kinds: each row for the modes 0 to 4 where the
// mode changes the kind, the quad column of the double kinds and the double
// interval column of the complex kinds.
void machine_modeconv_init() {
  for (int k : {BH_DBL, BH_ZDBL}) reg<NUMQUAD>(k);
  // the real kinds go into the double interval mode with that kind's entries
  for (int k : {BH_ZDBL, BH_ZRAT, BH_ZQUAD}) reg<NUMDBLINT>(k);
  for (int k : {BH_RAT, BH_ZRAT}) {
    reg<NUMDBL>(k);
    reg<NUMRATMP>(k);
    reg<NUMQUAD>(k);
    reg<NUMFPMP>(k);
  }
  for (int k : {BH_QUAD, BH_ZQUAD}) {
    reg<NUMDBL>(k);
    reg<NUMRAT>(k);
    reg<NUMRATMP>(k);
    reg<NUMFPMP>(k);
  }
}
