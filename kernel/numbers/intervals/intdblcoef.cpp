#include "numbers/intervals/intdblcoef.h"
#include "coef/clean.h"
#include "runtime/hooks/hooks.h"
#include "numbers/intervals/interval_register.h"
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include "coef/coef_cctxsettings.h"
#include "coef/coefarithm.h"
#include "coef/coefcree.h"
#include "coef/coefnum_pairarith.h"
#include "coef/coefnum_register.h"
#include "coef/coefnum_shared.h"
#include "coef/coefnum_stdfunc.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "numbers/intervals/affinterval.h"
#include "numbers/machine/dblcoef.h"
#include "numbers/text/dblcoef_text.h"
#include "numbers/modes/modenum.h"
#include "numbers/machine/quadcoef.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"

t_dbiasinterval* gc_intdblzero = nullptr;
t_dbiasinterval* gc_intdbl1 = nullptr;
t_dbiasinterval* gc_intdblpi = nullptr;
t_ldbiasinterval* gc_intquadzero = nullptr;
t_ldbiasinterval* gc_intquad1 = nullptr;
t_ldbiasinterval* gc_intquadpi = nullptr;
t_dcbiasinterval* gc_zintdblzero = nullptr;
t_ldcbiasinterval* gc_zintquadzero = nullptr;

t_dbiasinterval* intdbl_cree(double inf, double sup) {
  t_dbiasinterval* p;
  zlk_alloccell(p);
  p->inf = inf;
  p->sup = sup;
  return p;
}
t_dbiasinterval* intdbl_copy(const t_dbiasinterval* x) { return intdbl_cree(x->inf, x->sup); }
void intdbl_delete(t_dbiasinterval* x) { free(x); }

coef intdbl2coef(t_dbiasinterval* x) {
  if (zlk_iszero(*x)) {
    intdbl_delete(x);
    return coef_zero();
  }
  return move2coef(x);
}

void convert(t_dbiasinterval& r, long long n) {
  const double d = (double)n;
  r = {d, d};
  // the double nearest n may lie on either side of it: widen that side one step
  const __int128 back = (__int128)d;
  if (back > n) r.inf = std::nextafter(d, -INFINITY);
  if (back < n) r.sup = std::nextafter(d, INFINITY);
}

t_dbiasinterval* intdbl_cree_ll(long long n) {
  t_dbiasinterval* p = intdbl_cree(0, 0);
  convert(*p, n);
  return p;
}

void convert(t_dbiasinterval& r, const rationnel& x) {
  t_dbiasinterval n, d;
  convert(n, (long long)x.num);
  convert(d, (long long)x.den);
  dBiasDivII(&r, &n, &d);
}

coef intdbl_pi2coef() { return move2coef(intdbl_copy(gc_intdblpi)); }

void interval_init() {
  dBiasInit();
  ldBiasInit();
  dBiasFuncInit();
  ldBiasFuncInit();
  if (gc_intdblzero) return;
  gc_intdblzero = intdbl_cree(0.0, 0.0);
  zlk_alloccell(gc_intquadzero);
  *gc_intquadzero = {0.0, 0.0};
  zlk_alloccell(gc_zintdblzero);
  *gc_zintdblzero = {{0.0, 0.0}, {0.0, 0.0}};
  zlk_alloccell(gc_zintquadzero);
  *gc_zintquadzero = {{0.0, 0.0}, {0.0, 0.0}};
  gc_intdbl1 = intdbl_cree(1.0, 1.0);
  zlk_alloccell(gc_intquad1);
  *gc_intquad1 = {1.0, 1.0};
  // pi = 4 atan([1, 1]), each step rounded outward
  const double four = 4.0;
  t_dbiasinterval one{1.0, 1.0}, at;
  dBiasArcTan(&at, &one);
  gc_intdblpi = intdbl_cree(0, 0);
  dBiasMulRI(gc_intdblpi, &four, &at);
  t_ldbiasinterval lone{1.0, 1.0}, lat;
  ldBiasArcTan(&lat, &lone);
  zlk_alloccell(gc_intquadpi);
  ldBiasMulRI(gc_intquadpi, &four, &lat);
}

ZLK_INTREEL_DEFS(t_dbiasinterval, dBias)

void tex_out_coef(t_cctx* ctx, FILE* f, t_dbiasinterval* const& x, int) {
  tex_out_sign(ctx, f, false);
  fputs(" [ ", f);
  intdbl_write(f, x->inf, -1, 15);
  fputs(" , ", f);
  intdbl_write(f, x->sup, 1, 15);
  fputs(" ] ", f);
}
void fortran_write(FILE* f, t_dbiasinterval* const& x) { fortran_write(f, dBiasMid(x)); }
void c_write(FILE* f, t_dbiasinterval* const& x) { c_write(f, dBiasMid(x)); }

namespace {
// One token of at most 255 characters; false when it is longer or missing.
bool readtoken(FILE* f, char (&buf)[256]) {
  if (fscanf(f, "%255s", buf) != 1) return false;
  const int next = fgetc(f);
  if (next == EOF) return true;
  ungetc(next, f);
  return isspace(next) != 0;
}
}  // namespace

int interval_loadbounds(FILE* f, double* bounds, int n) {
  char text[4][256];
  if (n < 1 || n > 4) return 0;
  for (int i = 0; i < n; ++i)
    if (!readtoken(f, text[i])) return 0;
  errno = 0;
  for (int i = 0; i < n; ++i) dBiasReadSR(text[i], &bounds[i], i % 2 ? 1 : -1);
  // the rest of the line
  int c;
  while ((c = fgetc(f)) != EOF && c != '\n') {
  }
  return errno == 0;
}

int loadFcoef(t_dbiasinterval*& x, FILE* f) {
  double b[2];
  if (!interval_loadbounds(f, b, 2)) return 0;
  *x = {b[0], b[1]};
  return 1;
}

namespace {

// A bound of the constructor in an interval mode (kind k, record T), or false
// after the run-time error naming its kind.
template <class T>
bool asbound(const coef& c, T& out, int k, t_eModeNum m) {
  if (c.flag == BH_ZERO) {
    out = {0.0, 0.0};
    return true;
  }
  if (c.flag == k) {
    out = *coef_ptr<T*>(c);
    return true;
  }
  zlk_runerror(708, coef_kindword(c.flag), modenum_getname(m));
  return false;
}

double intdbl_coef2dbl(const coef* c) { return dBiasMid(coef_ptr<t_dbiasinterval*>(*c)); }

// An integer when the midpoint lies within the cleaning threshold of an integer
// of 64 bits and the radius is at most the threshold.
bool intdbl_isentierlong(const coef* c) {
  const t_dbiasinterval* x = coef_ptr<t_dbiasinterval*>(*c);
  double mid, rad;
  dBiasMidRad(&mid, &rad, x);
  const double eps = coef_cctx_getCleaneps(t_cctx::getLocalCctx());
  if (!(mid >= -9223372036854775808.0 && mid < 9223372036854775808.0)) return false;
  return rad <= eps && std::fabs(mid - std::nearbyint(mid)) <= eps;
}
long long intdbl_coef2ll(const coef* c) { return dbl_saturate_ll(dBiasMid(coef_ptr<t_dbiasinterval*>(*c))); }

// a ** b with an interval exponent: an integer exponent keeps the repeated
// product, and one over it for a negative exponent (the real kinds' power, in
// the record before this one replaced it), so that a negative base has its odd
// and even powers; any other one of an interval base is the library's interval
// power, never a power of the midpoints, and a base outside its domain is an
// error, not an interval of NaN. Both operands are consumed.
static coef (*s_exponentiation_next)(coef*, coef*) = nullptr;
ZLK_HOOKSLOT("intdbl_exponentiation (next)", s_exponentiation_next);
coef intdbl_exponentiation(coef* a, coef* b) {
  const bool integer = intdbl_isentierlong(b) && intdbl_coef2ll(b) >= -INT32_MAX && intdbl_coef2ll(b) <= INT32_MAX;
  if (integer || a->flag != BH_INTDBL) return s_exponentiation_next(a, b);
  t_dbiasinterval* r = intdbl_cree(0, 0);
  dBiasPowerI(r, coef_ptr<t_dbiasinterval*>(*a), coef_ptr<t_dbiasinterval*>(*b));
  annulcoef(a);
  annulcoef(b);
  if (std::isnan(r->inf) || std::isnan(r->sup)) {
    zlk_runerror(135);
    intdbl_delete(r);
    return coef_zero();
  }
  return move2coef(r);
}

// The numeric-mode conversions into the double interval mode (the real machine
// kinds) and out of it (the midpoint, a zero midpoint giving the zero kind).
coef intdbl_fromreal(const coef& c) {
  switch (c.flag) {
    case BH_DBL: {
      const double d = coef2type<double>(c);
      return intdbl2coef(intdbl_cree(d, d));
    }
    case BH_QUAD: {
      const double d = *coef_ptr<double*>(c);
      return intdbl2coef(intdbl_cree(d, d));
    }
    case BH_RAT: {
      t_dbiasinterval* p = intdbl_cree(0, 0);
      convert(*p, coef2type<rationnel>(c));
      return intdbl2coef(p);
    }
    default: return copycoef(c);
  }
}
coef intdbl_todbl(const coef& c) { return doublcoef(dBiasMid(coef_ptr<t_dbiasinterval*>(c))); }
coef intdbl_toquad(const coef& c) { return quadstack2coef(dBiasMid(coef_ptr<t_dbiasinterval*>(c))); }


}  // namespace

coef interval_cree(const coef& a, const coef& b) {
  const t_eModeNum m = t_cctx::getLocalCctx()->getModenum();
  switch (m) {
    case NUMDBLINT: {
      t_dbiasinterval x, y;
      if (!asbound(a, x, BH_INTDBL, m) || !asbound(b, y, BH_INTDBL, m)) return coef_zero();
      t_dbiasinterval* r = intdbl_cree(0, 0);
      dBiasHullII(r, &x, &y);
      return move2coef(r);
    }
    case NUMQUADINT: {
      t_ldbiasinterval x, y;
      if (!asbound(a, x, BH_INTQUAD, m) || !asbound(b, y, BH_INTQUAD, m)) return coef_zero();
      if (!coef_kind_isbuilt(BH_INTQUAD)) {
        zlk_runerror(516, "interval_cree", modenum_getname(m));
        return coef_zero();
      }
      t_ldbiasinterval r;
      ldBiasHullII(&r, &x, &y);
      return copy2coef(r);
    }
    case NUMDBL:
    case NUMRAT:
    case NUMRATMP:
    case NUMQUAD:
    case NUMFPMP: {
      // each made value owned till it is handed on: memory refused (error
      // 436) between them leaves nothing
      t_coef_owned half(coef_creenumden_init(1, 2));
      t_coef_owned x(copycoef(a));
      const coef y = copycoef(b);
      const coef sum = addcoef(x.take(), y);
      return zlk_mulcoef(sum, 0, half.take(), 0, {.par = 0});
    }
    default: zlk_iceerror(1042, "interval_cree", (int)m);
  }
}

void coefintdbl_vtable_init() {
  const int k = BH_INTDBL;
  t_coef_vtable& r = interval_vtable_init_reel<t_dbiasinterval>(k, "INTDBL");
  r.clean_eps = r.clean_rateps = clean_eps_intdbl;
  r.pi2coef = intdbl_pi2coef;
  r.aff_fact_coef = sortie_fact_intreel_file_coef;
  r.MLConcept_write = intdbl_MLConcept_write;
  r.saveF = intdbl_saveF_coef;
  r.coef2dbl = intdbl_coef2dbl;
  r.isentierlong = intdbl_isentierlong;
  r.coef2ll = intdbl_coef2ll;
  s_exponentiation_next = r.exponentiation;
  r.exponentiation = intdbl_exponentiation;

  for (int kind : {BH_DBL, BH_RAT, BH_QUAD}) interval_regconv<intdbl_fromreal>(kind, NUMDBLINT);
  for (t_eModeNum m : {NUMDBL, NUMRAT, NUMRATMP}) interval_regconv<intdbl_todbl>(k, m);
  interval_regconv<intdbl_toquad>(k, NUMQUAD);

  interval_init();
  g_BHSize[k] = sizeof(t_dbiasinterval);
  g_BHZero[k] = gc_intdblzero;
  gc_BHUn[k] = gc_intdbl1;
  gc_BHReel[k] = BH_INTDBL;
  gc_BHCplx[k] = BH_ZINTDBL;
}
