#include "coef/coefvalue.h"
#include "coef/intmodcoef.h"
#include <cstdlib>
#include "coef/coef_cctxsettings.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"

static void* cell(size_t n) {
  void* p = zlk_malloc(n, "fballoc_alloc");
  return p;
}
static const __mpz_struct* mpzof(const coef& c) { return *coef_ptr<__mpz_struct (*)[1]>(c); }
static const __mpq_struct* mpqof(const coef& c) { return *coef_ptr<__mpq_struct (*)[1]>(c); }
static const t_zintmp* zintof(const coef& c) { return coef_ptr<t_zintmp*>(c); }

void coef2data(t_zintmp& out, const coef& c) {
  switch (c.flag) {
    case BH_ZERO: mpz_set_ui(out.re, 0), mpz_set_ui(out.im, 0); break;
    case BH_INTMP: mpz_set(out.re, mpzof(c)), mpz_set_ui(out.im, 0); break;
    case BH_ZINTMP: mpz_set(out.re, zintof(c)->re), mpz_set(out.im, zintof(c)->im); break;
    default: zlk_iceerror(1007, "coef2data<t_zintmp>", (int)c.flag);
  }
}
void coef2data(__mpz_struct (&out)[1], const coef& c) {
  switch (c.flag) {
    case BH_ZERO: mpz_set_ui(out, 0); break;
    case BH_INTMP: mpz_set(out, mpzof(c)); break;
    default: zlk_iceerror(1007, "coef2data<t_intmp>", (int)c.flag);
  }
}
void coef2data(__mpq_struct (&out)[1], const coef& c) {
  switch (c.flag) {
    case BH_ZERO: mpq_set_ui(out, 0, 1); break;
    case BH_INTMP: mpq_set_z(out, mpzof(c)); break;
    case BH_RATMP: mpq_set(out, mpqof(c)); break;
    default: zlk_iceerror(1007, "coef2data<t_ratmp>", (int)c.flag);
  }
}

void coef2data(t_zratmp& out, const coef& c) {
  switch (c.flag) {
    case BH_ZERO: mpq_set_ui(out.re, 0, 1), mpq_set_ui(out.im, 0, 1); break;
    case BH_INTMP: mpq_set_z(out.re, mpzof(c)), mpq_set_ui(out.im, 0, 1); break;
    case BH_ZINTMP: mpq_set_z(out.re, zintof(c)->re), mpq_set_z(out.im, zintof(c)->im); break;
    case BH_RATMP: mpq_set(out.re, mpqof(c)), mpq_set_ui(out.im, 0, 1); break;
    case BH_ZRATMP: {
      const t_zratmp* z = coef_ptr<t_zratmp*>(c);
      mpq_set(out.re, z->re), mpq_set(out.im, z->im);
      break;
    }
    default: zlk_iceerror(1007, "coef2data<t_zratmp>", (int)c.flag);
  }
}
void coef2data(t_dbiasinterval& out, const coef& c) { out = *coef_ptr<t_dbiasinterval*>(c); }
void coef2data(t_dcbiasinterval& out, const coef& c) {
  switch (c.flag) {
    case BH_ZERO: out = {{0, 0}, {0, 0}}; break;
    case BH_INTDBL: out = {*coef_ptr<t_dbiasinterval*>(c), {0, 0}}; break;
    case BH_ZINTDBL: out = *coef_ptr<t_dcbiasinterval*>(c); break;
    default: zlk_iceerror(1007, "coef2data<t_zintdbl_stack>", (int)c.flag);
  }
}
void coef2data(t_ldcbiasinterval& out, const coef& c) {
  switch (c.flag) {
    case BH_ZERO: out = {{0, 0}, {0, 0}}; break;
    case BH_INTQUAD: out = {*coef_ptr<t_ldbiasinterval*>(c), {0, 0}}; break;
    case BH_ZINTQUAD: out = *coef_ptr<t_ldcbiasinterval*>(c); break;
    default: zlk_iceerror(1007, "coef2data<t_zintquad_stack>", (int)c.flag);
  }
}
void coef2data(double& out, const coef& c) { out = coef_rec(c).coef2dbl(&c); }
void coef2data(double*& out, const coef& c) { *out = coef_rec(c).coef2dbl(&c); }
void coef2data(complexe& out, const coef& c) { out = coef_rec(c).coef2zdbl(&c); }

template <class T>
static coef withcell(T* p, eBHTypeCoef kind) {
  coef c = coef_zero();
  coef_ptr<T*>(c) = p;
  c.flag = kind;
  return c;
}
template <class T>
static T* newcell() {
  return static_cast<T*>(cell(sizeof(T)));
}

coef copy2coef(const complexe& z) { return complcoef(z); }
coef move2coef(complexe& z) { return complcoef(z); }

coef copy2coef(const rationnel& x) {
  coef c = coef_zero();
  if (x.num == 0) return c;
  memcpy(c.data, &x, sizeof x);
  c.flag = BH_RAT;
  return c;
}
coef move2coef(rationnel& x) { return copy2coef(x); }

coef copy2coef(const double* x) {
  if (*x == 0.0) return coef_zero();
  double* p = newcell<double>();
  *p = *x;
  return withcell(p, BH_QUAD);
}
coef move2coef(double* x) { return withcell(x, BH_QUAD); }

// A quad with a zero imaginary part is a real quad in its own 8-byte cell.
coef copy2coef(const zquad& z) {
  if (z.im != 0.0 || z.im != z.im) {
    zquad* p = newcell<zquad>();
    *p = z;
    return withcell(p, BH_ZQUAD);
  }
  if (z.re == 0.0) return coef_zero();
  double* p = newcell<double>();
  *p = z.re;
  return withcell(p, BH_QUAD);
}
coef move2coef(zquad* z) {
  if (z->im != 0.0 || z->im != z->im) return withcell(z, BH_ZQUAD);
  coef c = copy2coef(*z);
  free(z);
  return c;
}

coef move2coef(__mpz_struct (&x)[1]) {
  if (mpz_sgn(x) == 0) {
    mpz_clear(x);
    mpz_init(x);
    return coef_zero();
  }
  auto* z = reinterpret_cast<__mpz_struct(*)[1]>(zlk_mpzcell_alloc());
  // a word goes to the cell's own limb; larger values hand their limbs over
  if (mpz_size(x) == 1) {
    mpz_set(*z, x);
    mpz_set_ui(x, 0);
  } else {
    mpz_clear(*z);
    mpz_init(*z);
    mpz_swap(*z, x);
  }
  return withcell(z, BH_INTMP);
}
coef move2coef(__mpq_struct (&x)[1]) {
  if (mpq_sgn(x) == 0) return coef_zero();
  if (mpz_cmp_ui(mpq_denref(x), 1) == 0) return move2coef(*reinterpret_cast<__mpz_struct(*)[1]>(mpq_numref(x)));
  if (zlk_mpz_ownlimb(mpq_numref(x)) || zlk_mpz_ownlimb(mpq_denref(x))) {
    // the record of a rational cell holding a part in its own limbs: those
    // stay with the cell, the value is copied
    coef c = copy2coef(x);
    mpq_set_ui(x, 0, 1);
    return c;
  }
  auto* q = reinterpret_cast<__mpq_struct(*)[1]>(zlk_mpqcell_alloc());
  // 0/1 in the cell, part by part: the cell goes back when a part is refused
  // (error 436), and x is still the caller's
  bool numerator = false;
  try {
    mpz_init(mpq_numref(*q));
    numerator = true;
    mpz_init_set_ui(mpq_denref(*q), 1);
  } catch (...) {
    if (numerator) mpz_clear(mpq_numref(*q));
    zlk_mpqcell_free(q);
    throw;
  }
  mpq_swap(*q, x);
  return withcell(q, BH_RATMP);
}

coef copy2coef(const __mpfr_struct* x) {
  if (mpfr_zero_p(x)) return coef_zero();
  auto* f = newcell<__mpfr_struct[1]>();
  try {
    mpfr_init2(*f, (mpfr_prec_t)coef_cctx_getMpfrBitPrecision(nullptr));
  } catch (...) {
    free(f);  // no limbs for it (error 436)
    throw;
  }
  mpfr_set(*f, x, MPFR_RNDN);
  return withcell(f, BH_FPMP);
}
coef move2coef(__mpfr_struct (&x)[1]) {
  if (mpfr_zero_p(x)) {
    mpfr_set_ui(x, 0, MPFR_RNDN);
    return coef_zero();
  }
  auto* f = newcell<__mpfr_struct[1]>();
  try {
    mpfr_init2(*f, mpfr_get_prec(x));
  } catch (...) {
    free(f);  // error 436: x is still the caller's
    throw;
  }
  mpfr_swap(*f, x);
  return withcell(f, BH_FPMP);
}

// A new MPC cell, both parts initialised at prec, or nothing held (error 436).
static __mpc_struct (*newmpc(mpfr_prec_t prec))[1] {
  auto* z = newcell<__mpc_struct[1]>();
  try {
    mpfr_init2(mpc_realref(*z), prec);
  } catch (...) {
    free(z);
    throw;
  }
  try {
    mpfr_init2(mpc_imagref(*z), prec);
  } catch (...) {
    mpfr_clear(mpc_realref(*z));
    free(z);
    throw;
  }
  return z;
}
static void freempc(__mpc_struct (*z)[1]) {
  mpc_clear(*z);
  free(z);
}

coef zfpmpcell2coef(__mpc_struct (*z)[1]) {
  if (!mpfr_zero_p(mpc_imagref(*z))) return withcell(z, BH_ZFPMP);
  if (mpfr_zero_p(mpc_realref(*z))) {
    freempc(z);
    return coef_zero();
  }
  // the real part's record moves to a cell of its own, its limbs with it
  auto* f = newcell<__mpfr_struct[1]>();
  **f = *mpc_realref(*z);
  mpfr_clear(mpc_imagref(*z));
  free(z);
  return withcell(f, BH_FPMP);
}
coef copy2coef(const __mpc_struct* x) {
  auto* z = newmpc((mpfr_prec_t)coef_cctx_getMpfrBitPrecision(nullptr));
  mpc_set(*z, x, MPC_RNDNN);
  try {
    return zfpmpcell2coef(z);
  } catch (...) {
    freempc(z);
    throw;
  }
}
coef move2coef(__mpc_struct (&x)[1]) {
  auto* z = newmpc(MPFR_PREC_MIN);
  mpc_swap(*z, x);
  try {
    return zfpmpcell2coef(z);
  } catch (...) {
    mpc_swap(*z, x);  // error 436: x is still the caller's
    freempc(z);
    throw;
  }
}

// Takes the cell: a zero imaginary part leaves a GMP integer.
static coef normalise(t_zintmp* z) {
  if (mpz_sgn(z->im) != 0) return withcell(z, BH_ZINTMP);
  coef c;
  try {
    c = move2coef(z->re);
  } catch (...) {
    // memory refused (error 436): the cell goes with its parts
    mpz_clear(z->re);
    mpz_clear(z->im);
    free(z);
    throw;
  }
  mpz_clear(z->re);
  mpz_clear(z->im);
  free(z);
  return c;
}
coef copy2coef(const t_zintmp& x) {
  t_zintmp* z = newcell<t_zintmp>();
  try {
    mpz_init_set(z->re, x.re);
  } catch (...) {
    free(z);
    throw;
  }
  try {
    mpz_init_set(z->im, x.im);
  } catch (...) {
    // memory refused (error 436): the cell goes, and the part it had
    mpz_clear(z->re);
    free(z);
    throw;
  }
  return normalise(z);
}
coef move2coef(t_zintmp& x) {
  t_zintmp* z = newcell<t_zintmp>();
  mpz_init(z->re);
  mpz_init(z->im);
  mpz_swap(z->re, x.re);
  mpz_swap(z->im, x.im);
  return normalise(z);
}

// Takes the cell: a real value becomes a GMP rational or integer, integral parts
// a Gaussian integer.
coef move2coef(t_zratmp* z) {
  coef c;
  try {
    if (mpq_sgn(z->im) == 0) {
      c = move2coef(z->re);
    } else if (mpz_cmp_ui(mpq_denref(z->re), 1) == 0 && mpz_cmp_ui(mpq_denref(z->im), 1) == 0) {
      t_zintmp* g = newcell<t_zintmp>();
      mpz_init(g->re);
      mpz_init(g->im);
      mpz_swap(g->re, mpq_numref(z->re));
      mpz_swap(g->im, mpq_numref(z->im));
      c = withcell(g, BH_ZINTMP);
    } else {
      return withcell(z, BH_ZRATMP);
    }
  } catch (...) {
    // the cell is taken also when its new form is refused memory (error 436)
    mpq_clear(z->re);
    mpq_clear(z->im);
    free(z);
    throw;
  }
  mpq_clear(z->re);
  mpq_clear(z->im);
  free(z);
  return c;
}
coef copy2coef(const t_zratmp* x) {
  t_zratmp* z = newcell<t_zratmp>();
  // GMP leaves a part it could not grow as it was: a refusal (error 436)
  // frees the parts made so far and the cell
  int made = 0;
  try {
    mpq_init(z->re);
    made = 1;
    mpq_init(z->im);
    made = 2;
    mpq_set(z->re, x->re);
    mpq_set(z->im, x->im);
  } catch (...) {
    if (made > 0) mpq_clear(z->re);
    if (made > 1) mpq_clear(z->im);
    free(z);
    throw;
  }
  return move2coef(z);
}

template <class T>
static coef copycell(const T& x, eBHTypeCoef kind) {
  T* p = newcell<T>();
  *p = x;
  return withcell(p, kind);
}
coef copy2coef(const t_dbiasinterval& x) { return copycell(x, BH_INTDBL); }
coef copy2coef(const t_ldbiasinterval& x) { return copycell(x, BH_INTQUAD); }
coef move2coef(t_dbiasinterval* x) { return withcell(x, BH_INTDBL); }
coef move2coef(t_ldbiasinterval* x) { return withcell(x, BH_INTQUAD); }

// A complex interval with the imaginary part [0, 0] is its real part's kind, or
// zero when that is [0, 0] too; the complex record is freed.
template <class TC, class TR>
static coef complexinterval(TC* x, eBHTypeCoef kind, eBHTypeCoef realkind) {
  if (!(x->im.inf == 0.0 && x->im.sup == 0.0)) return withcell(x, kind);
  const TR re = x->re;
  free(x);
  if (re.inf == 0.0 && re.sup == 0.0) return coef_zero();
  return copycell(re, realkind);
}
coef move2coef(t_dcbiasinterval* x) {
  return complexinterval<t_dcbiasinterval, t_dbiasinterval>(x, BH_ZINTDBL, BH_INTDBL);
}
coef move2coef(t_ldcbiasinterval* x) {
  return complexinterval<t_ldcbiasinterval, t_ldbiasinterval>(x, BH_ZINTQUAD, BH_INTQUAD);
}
coef copy2coef(const t_dcbiasinterval& x) {
  t_dcbiasinterval* p = newcell<t_dcbiasinterval>();
  *p = x;
  return move2coef(p);
}
coef copy2coef(const t_ldcbiasinterval& x) {
  t_ldcbiasinterval* p = newcell<t_ldcbiasinterval>();
  *p = x;
  return move2coef(p);
}

template <class T>
static coef residue(T x) {
  coef c = coef_zero();
  if (x == 0) return c;
  t_intmodcoef<T>::coef2type(c) = x;
  c.flag = t_intmodcoef<T>::s_type;
  return c;
}
coef copy2coef(const unsigned char& x) { return residue(x); }
coef copy2coef(const unsigned short& x) { return residue(x); }
coef copy2coef(const unsigned int& x) { return residue(x); }
coef move2coef(unsigned char& x) { return residue(x); }
coef move2coef(unsigned short& x) { return residue(x); }
coef move2coef(unsigned int& x) { return residue(x); }

coef copy2coef(const coef& c) { return copycoef(c); }
coef move2coef(coef& c) {
  coef r;
  move(r, c);
  return r;
}

coef copy2coef(const __mpz_struct* x) {
  coef c = coef_zero();
  if (mpz_sgn(x) == 0) return c;
  auto* z = reinterpret_cast<__mpz_struct(*)[1]>(zlk_mpzcell_alloc());
  try {
    mpz_set(*z, x);
  } catch (...) {
    // limbs refused (error 436): the cell goes back, and any it had taken
    if (!zlk_mpzcell_inown(*z)) mpz_clear(*z);
    zlk_mpzcell_free(z);
    throw;
  }
  coef_ptr<__mpz_struct(*)[1]>(c) = z;
  c.flag = BH_INTMP;
  return c;
}
coef copy2coef(const __mpq_struct (&x)[1]) {
  if (mpz_cmp_ui(mpq_denref(x), 1) == 0) return copy2coef(mpq_numref(x));
  coef c = coef_zero();
  auto* q = reinterpret_cast<__mpq_struct(*)[1]>(zlk_mpqcell_alloc());
  // part by part; GMP counts the limbs a part asks for before it has them, so
  // a part whose limbs were refused (error 436) is given back its count
  mpz_init(mpq_numref(*q));
  mpz_init(mpq_denref(*q));
  const int alloc[2] = {mpq_numref(*q)->_mp_alloc, mpq_denref(*q)->_mp_alloc};
  const mp_limb_t* limbs[2] = {mpq_numref(*q)->_mp_d, mpq_denref(*q)->_mp_d};
  try {
    mpq_set(*q, x);
  } catch (...) {
    __mpz_struct* part[2] = {mpq_numref(*q), mpq_denref(*q)};
    for (int k = 0; k < 2; ++k)
      if (part[k]->_mp_d == limbs[k]) part[k]->_mp_alloc = alloc[k];
    mpq_clear(*q);
    zlk_mpqcell_free(q);
    throw;
  }
  coef_ptr<__mpq_struct(*)[1]>(c) = q;
  c.flag = BH_RATMP;
  return c;
}

zrat* zrat_cree(rationnel re, rationnel im) {
  zrat* p = static_cast<zrat*>(zlk_calloc(1, sizeof(zrat), "trat_gencalloc"));
  p->re = re;
  p->im = im;
  return p;
}
