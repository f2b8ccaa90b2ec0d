/*
 * Fills the table record through which the generic coefficient layer works on doubles held in
 * place, and supplies the entries that record points to. The initialiser takes the shared defaults
 * for real numbers first and then replaces single slots with the double's own functions. Two
 * readers accept a coefficient of any kind: they settle the real number kinds by a switch on the
 * flag and send the rest to the record of the coefficient's own kind. The small per-coefficient
 * entries unpack the double without looking at the flag, so they must be reached only for this
 * kind.
 */
#include "numbers/machine/dblcoef.h"
#include "coef/clean.h"
#include "coef/bool_struct.h"
// the typed functions and writers of double, seen by the generic cells below
#include "numbers/machine/dbl_funcs.h"
#include "numbers/text/dblcoef_text.h"
#include "coef/coefnum_fmacc.h"
#include "coef/coefnum_pairarith.h"
#include "coef/coefnum_pairs.h"
#include "coef/coefnum_register.h"
#include "coef/coefnum_shared.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "numbers/text/affnum.h"
#include "coef/coefzero.h"
#include "numbers/intlib/bias.h"
#include "numbers/machine/machine.h"

const double gc_dblzero = 0.0;
const double gc_dbl1 = 1.0;

// Explicit instantiations: the bodies are emitted here, so code that sees only a declaration of
// these templates can still link to them.
template coef add_coefnum<double>(t_cctx*, coef*, int, coef*, int, int);
template coef mul_coefnum<double>(t_cctx*, coef*, int, coef*, int, int);
template coef multr_coefnum<double>(t_cctx*, coef*, int, coef*, int, const t_troncworkstack*, int);
template coef div_coefnum<double>(t_cctx*, coef*, int, coef*, int);
template coef coefnum_copycoef<double>(coef);

static double rat2dbl_local(const rationnel& r) { return (double)r.num / (double)r.den; }

double coef2dbl(coef c) {
  switch (c.flag) {
    case BH_ZERO: return 0.0;
    case BH_DBL: return coef2type<double>(c);
    case BH_RAT: return rat2dbl_local(coef2type<rationnel>(c));
    case BH_QUAD: return *coef_ptr<double*>(c);
    case BH_INTDBL: return dBiasMid(coef_ptr<t_dbiasinterval*>(c));
    case BH_INTQUAD: return ldBiasMid(coef_ptr<t_ldbiasinterval*>(c));
    default: return coef_rec(c).coef2dbl(&c);
  }
}

namespace {
// The coefficient layer writes every real kind through these.
}  // namespace

int iscoefadbl(coef c) {
  switch (c.flag) {
    case BH_ZERO: case BH_DBL: case BH_RAT: case BH_QUAD: case BH_INTDBL: case BH_INTQUAD:
      return 1;
    default: return coef_rec(c).isreal(&c) ? 1 : 0;
  }
}

int dblcoef_export_msgfmt(const coef* c, FILE* f, const char* fmt) {
  return dblcoef_export_msgfmt(coef2type<double>(*c), f, fmt);
}

int dbl_saveF_coef(const coef* c, FILE* f, int nexp, int ncol, int* exps) {
  return saveFcoef(coef2type<double>(*c), f, nexp, ncol, exps);
}

coef dblcoef_pi2coef() { return doublcoef(gc_pi); }

bool dbl_isentierlongcoef(const coef* c) {
  // The range test is written as a negation so that a NaN, which fails both comparisons, is
  // refused too. It has to precede the cast, since converting a double outside the int64 range is
  // undefined. 2.5 is cut to 2, and 2.0 differs from 2.5, so the answer is false.
  double x = coef2type<double>(*c);
  // the double range of int64 is [-2^63, 2^63): -2^63 itself converts exactly
  if (!(x >= -9223372036854775808.0 && x < 9223372036854775808.0)) return false;
  return (double)(long long)x == x;
}

long long dbl_saturate_ll(double x) {
  // 1e19 gives INT64_MAX and -1e19 gives INT64_MIN; a NaN fails x > 0 as well and so takes the
  // second branch. Inside the range -2.7 gives -2.
  if (!(x >= -9223372036854775808.0 && x < 9223372036854775808.0)) return x > 0 ? INT64_MAX : INT64_MIN;
  return (long long)x;
}
long long dbl_coef2ll(const coef* c) { return dbl_saturate_ll(coef2type<double>(*c)); }

void dbl_statcoef(const coef* c, t_statcount* n1, t_statcount* n2, t_statcount* n3, t_statcount* bytes) {
  statcoef(coef2type<double>(*c), n1, n2, n3, bytes);
}

numeric dbl_evalnum_coef2num_coef(HomogFastEval*, const coef* c, list_varval*) {
  numeric n;
  n.v.d = coef2type<double>(*c);
  n.kind = BH_DBL;
  return n;
}

static double dbl_coef2dbl(const coef* c) { return coef2type<double>(*c); }

void coefdbl_vtable_init() {
  const int k = BH_DBL;
  coef_vtable_init_coefnum_reel(k);
  t_coef_vtable& r = g_zlk_coef_vtable[k];
  r.clean_eps = clean_eps_dbl;
  r.clean_rat = clean_rat_dbl;
  r.clean_rateps = clean_rateps_dbl;
  r.egal_other = egal_other_dbl;
  r.heldzero = heldzero_dbl;
  r.egal_1 = egal1_dbl;
  r.realvalue = realvalue_dbl;

  g_BHSize[k] = sizeof(double);
  // The tables keep addresses, so the two constants must live as long as the program.
  g_BHZero[k] = &gc_dblzero;
  gc_BHUn[k] = &gc_dbl1;
  gc_BHReel[k] = BH_DBL;
  gc_BHCplx[k] = BH_ZDBL;
  r.Hcoef_stat = stat_hcoef;

  r.add[k] = add_coefnum<double>;
  r.mulnotr[k] = mul_coefnum<double>;
  r.multr[k] = multr_coefnum<double>;
  r.division[k] = div_coefnum<double>;

  r.export_msgfmt = dblcoef_export_msgfmt;
  r.pi2coef = dblcoef_pi2coef;
  r.deletecoef = zero_deletecoef;
  r.isentierlong = dbl_isentierlongcoef;
  r.coef2ll = dbl_coef2ll;
  r.coef2dbl = dbl_coef2dbl;
  r.name = "DBL";
  r.foreach_cmtabanstat = dbl_statcoef;
  r.saveF = dbl_saveF_coef;
  r.chgcoef = coefnum_chgcoef_keep<sizeof(double)>;
  r.evalnum_coef2num = dbl_evalnum_coef2num_coef;

  r.aff_fact_coef = sortie_fact_reel_buffer_coef<double>;

  coef_vtable_init_fmacc<double, double, double>(k, k, k);

  // functions, copies, writers, reader and comparisons last
  coef_vtable_init_stdfunc<double>(k);
  coef_vtable_init_stdfunc_reel_to_reel<double>(k);
}

void dblcoef_register() { coefnum_register_realtext(coef2dbl, dblcoef_export_strfmt); }
