/*
 * Implements the complex double coefficient kind: reading other numeric kinds as complex doubles,
 * powers, text output and input, and the table entries through which generic code reaches the
 * kind. Coefficients arrive as tagged values; the functions copy the complexe out, compute on
 * plain doubles and wrap the result again. coefzdbl_vtable_init ties this together by filling the
 * kind's record and a few slots of the double record, since an operation on two doubles can turn
 * complex. It has to run before generic code dispatches on this kind.
 */
#include "numbers/complex/zdblcoef.h"
#include "coef/clean.h"
#include "coef/bool_struct.h"
#include <cerrno>
#include <cmath>
#include <cstdlib>
// the typed functions and writers of double and complexe, seen by the generic cells below
#include "numbers/machine/dbl_funcs.h"
#include "numbers/text/dblcoef_text.h"
#include "numbers/complex/zdbl_funcs.h"
#include "coef/coefnum_convert.h"
#include "coef/coefnum_pairs.h"
#include "coef/coefnum_loadf.h"
#include "coef/coefnum_pairarith.h"
#include "coef/coefnum_register.h"
#include "coef/coefnum_shared.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "numbers/machine/dblcoef.h"
#include "numbers/text/affnum.h"
#include "coef/savefcoef_exp.h"
#include "coef/coefzero.h"
#include "numbers/intlib/bias.h"

static const complexe gc_zdblzero{0.0, 0.0};

template coef add_coefnum<complexe>(t_cctx*, coef*, int, coef*, int, int);
template coef mul_coefnum<complexe>(t_cctx*, coef*, int, coef*, int, int);
template coef div_coefnum<complexe>(t_cctx*, coef*, int, coef*, int);

int iscoefacplx(coef c) {
  switch (c.flag) {
    case BH_ZDBL: case BH_ZRAT: case BH_ZQUAD: case BH_ZINTDBL: case BH_ZINTQUAD: return 1;
    default: return coef_rec(c).iscplx(&c) ? 1 : 0;
  }
}

complexe coef2zdbl(coef c) {
  switch (c.flag) {
    case BH_ZDBL: return coef2type<complexe>(c);
    case BH_ZRAT: return tozdbl(coef_ptr<zrat*>(c));
    case BH_ZQUAD: return tozdbl(coef_ptr<zquad*>(c));
    case BH_ZINTDBL: {
      const t_dcbiasinterval* z = coef_ptr<t_dcbiasinterval*>(c);
      // An interval has no single value, so the midpoint of each part stands for it.
      return complexe{dBiasMid(&z->re), dBiasMid(&z->im)};
    }
    case BH_ZINTQUAD: {
      const t_ldcbiasinterval* z = coef_ptr<t_ldcbiasinterval*>(c);
      return complexe{ldBiasMid(&z->re), ldBiasMid(&z->im)};
    }
    default:
      // The test for complex comes first, because coef2dbl yields a single double and the
      // imaginary part would be lost.
      if (iscoefacplx(c)) return coef_rec(c).coef2zdbl(&c);
      return complexe{coef2dbl(c), 0.0};
  }
}

void pow_ui(complexe& r, const complexe& base, unsigned int n) {
  // Works on copies, so r may be the same object as base. For n = 5 (binary 101) res takes b, b is
  // squared twice to b^4, and res ends as b^5; n = 0 gives 1, for a zero base too.
  complexe res{1.0, 0.0}, b = base;
  while (n) {
    if (n & 1) mul(res, res, b);
    n >>= 1;
    if (n) mul(b, b, b);
  }
  r = res;
}
void pow_ui(complexe& z, unsigned int n) {
  complexe t;
  pow_ui(t, z, n);
  z = t;
}

complexe zdbl_pow_dbl(complexe z, double p) {
  // atan2 lies in [-pi, pi], which picks the principal branch. For z = -4 and p = 0.5 the modulus
  // is 2 and the angle pi/2, giving about 2i.
  const double m = std::pow(std::hypot(z.re, z.im), p), t = std::atan2(z.im, z.re) * p;
  return complexe{m * std::cos(t), m * std::sin(t)};
}

coef dbl_power_real_dbl_coef(coef* a, int keep, const coef* b) {
  const double x = coef2type<double>(*a), y = coef2type<double>(*b);
  coef r;
  if (x < 0) {
    // A whole exponent within these bounds keeps the result real: (-2)^3 = -8. Otherwise the polar
    // form is used, so -8 to the power 1/3 gives about 1 + 1.732i and not -2.
    if (y == std::nearbyint(y) && y >= -1073741823.0 && y <= 1073741822.0) {
      r = doublcoef(std::pow(x, y));
    } else {
      r = complcoef(zdbl_pow_dbl(complexe{x, 0.0}, y));
    }
  } else {
    r = doublcoef(std::pow(x, y));
  }
  if (!keep) coef_setzero(*a);
  return r;
}

// Sixteen digits after the point make 17 significant ones, enough to read the same double back.
int saveFcoef(const complexe& z, FILE* f) { return fprintf(f, "    %-+23.16E  %-+23.16E", z.re, z.im) > 0; }

int saveFcoef(const complexe& z, FILE* f, int nexp, int ncol, int* exps) {
  saveFcoef_exp(f, BH_ZDBL, nexp, ncol, exps);
  return fprintf(f, "    %-+23.16E  %-+23.16E\n", z.re, z.im) > 0;
}

int zdbl_saveF_coef(const coef* c, FILE* f, int nexp, int ncol, int* exps) {
  return saveFcoef(coef2type<complexe>(*c), f, nexp, ncol, exps);
}

// A range error of the library counts only for a true overflow: a subnormal or
// underflowing part is read as its value, since the writer can produce it.
int loadFcoef(complexe& z, FILE* f) {
  // fscanf does not reset errno, so an old error would otherwise be taken for one of this read.
  errno = 0;
  double re = 0, im = 0;
  int n = fscanf(f, "%le %le\n", &re, &im);
  // ERANGE can be set for overflow and underflow alike, but only overflow leaves an infinity:
  // 1e999 is refused, while 1e-320 is accepted.
  const bool overflow = errno == ERANGE && (std::isinf(re) || std::isinf(im));
  const bool ok = n == 2 && (errno == 0 || (errno == ERANGE && !overflow));
  // Stored even when the read fails, with 0 for a part that was not read, so callers must test the
  // return value.
  z = complexe{re, im};
  return ok ? 1 : 0;
}

void fortran_write(FILE* f, const complexe& z) {
  fputs("+(", f);
  fortran_write(f, z.re);
  fputc(',', f);
  fortran_write(f, z.im);
  fputc(')', f);
}
void c_write(FILE* f, const complexe& z) {
  fputs("+(", f);
  c_write(f, z.re);
  fputs("+_Complex_I*", f);
  c_write(f, z.im);
  fputc(')', f);
}

void zdbl_statcoef(const coef* c, t_statcount* n1, t_statcount* n2, t_statcount* n3, t_statcount* bytes) {
  statcoef(coef2type<complexe>(*c), n1, n2, n3, bytes);
}

numeric zdbl_evalnum_coef2num_coef(HomogFastEval*, const coef* c, list_varval*) {
  numeric n;
  n.v.z = coef2type<complexe>(*c);
  n.kind = BH_ZDBL;
  return n;
}

int export_mlfile(const complexe& z, FILE* f) {
  return fprintf(f, "<cn type='complex-cartesian'> %.*g <sep/> %.*g  </cn>", 17, z.re, 17, z.im) > 0;
}

// Both parts non-zero: "(re +im\imath ) "; one part zero: that part alone.
void tex_out_coef(t_cctx* ctx, FILE* f, const complexe& z, int monomial) {
  if (z.im == 0.0) {
    if (z.re == 0.0) {
      fputs(" 0 ", f);
      return;
    }
    tex_out_coef(ctx, f, z.re, monomial);
    return;
  }
  if (z.re == 0.0) {
    tex_out_sign(ctx, f, z.im < 0 || std::isnan(z.im));
    const double m = std::fabs(z.im);
    if (m == 1.0) {
      fputs("\\imath ", f);
    } else {
      fprintf(f, "%.*g\\imath ", dbl_roundtrip_digits(m), m);
    }
    return;
  }
  // The bracket counts as non-negative, because each part carries its own sign inside it: 2 - 3i
  // gives (2 -3\imath ).
  tex_out_sign(ctx, f, false);
  if (z.im == 1.0 || z.im == -1.0) {
    fprintf(f, "(%.*g %c\\imath ) ", dbl_roundtrip_digits(z.re), z.re, z.im < 0 ? '-' : '+');
  } else {
    fprintf(f, "(%.*g %+.*g\\imath ) ", dbl_roundtrip_digits(z.re), z.re, dbl_roundtrip_digits(z.im), z.im);
  }
}
// The conjugate, computed in the operand's own storage (the value is inline).
static coef zdbl_conjcoef(t_cctx*, coef* c, int keep) {
  const complexe z = coef2type<complexe>(*c);
  if (!keep) coef_setzero(*c);
  return doublcomplcoef(z.re, -z.im);
}

void coefzdbl_vtable_init() {
  const int k = BH_ZDBL, d = BH_DBL;
  coef_vtable_init_coefnum_cplx(k);
  t_coef_vtable* t = g_zlk_coef_vtable;
  t_coef_vtable& r = t[k];
  t_coef_vtable& rd = t[d];
  r.clean_eps = clean_eps_complexe;
  r.clean_rat = clean_rat_complexe;
  r.clean_rateps = clean_rateps_complexe;
  r.egal = egal_zdbl;
  r.egal_other = egal_other_zdblzrat;

  g_BHSize[k] = sizeof(complexe);
  g_BHZero[k] = &gc_zdblzero;
  gc_BHReel[k] = BH_DBL;
  gc_BHCplx[k] = BH_ZDBL;
  r.name = "COMPLEXE";
  r.zint2coef = zint2coef_coefnum<complexe>;
  // The double record gets the same builder, so a pair of integers can be made into a complex
  // value from either kind.
  rd.zint2coef = zint2coef_coefnum<complexe>;
  r.Hcoef_stat = stat_hcoef;

  r.add[k] = add_coefnum<complexe>;
  r.mulnotr[k] = mul_coefnum<complexe>;
  r.multr[k] = multr_coefnum<complexe>;
  r.division[k] = div_coefnum<complexe>;
  coef_vtable_init_widerpair<complexe, double>(k, d);

  // Two doubles can give a complex power, hence this slot of the double record is filled here.
  rd.power_real[d] = dbl_power_real_dbl_coef;
  r.conj = zdbl_conjcoef;

  // The two doubles sit in the coefficient itself, so there is no separate memory to free.
  r.deletecoef = zero_deletecoef;
  r.foreach_cmtabanstat = zdbl_statcoef;
  r.saveF = zdbl_saveF_coef;
  r.chgcoef = coefnum_chgcoef_keep<sizeof(complexe)>;
  r.evalnum_coef2num = zdbl_evalnum_coef2num_coef;
  r.aff_fact_coef = sortie_fact_cplx_buffer_coef<complexe, double>;

  // fused dest += a*b for the pairs (3, 3), (2, 3), (3, 2)
  coef_vtable_init_fmacc<complexe, complexe, complexe>(k, k, k);
  coef_vtable_init_fmacc<double, complexe, complexe>(d, k, k);
  coef_vtable_init_fmacc<complexe, double, complexe>(k, d, k);

  // functions, copies, writers, reader and comparisons last; a complex double is
  // unordered and never equal to a double or to zero
  coef_vtable_init_stdfunc<complexe>(k);
  coef_vtable_init_stdfunc_cplx_to_reel<complexe, double>(k);
  coef_vtable_init_stdfunc_cmp_cplx_reel<complexe, double>(k, d);
}
