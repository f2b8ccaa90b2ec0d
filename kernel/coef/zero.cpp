// The zero kind: record 0, and the row-0 and column-0 cells of the division,
// Euclidean division, gcd and fused rows. The layers above add the cells that
// need them (printing as a double, arrays of roots, block kernels).
#include <cmath>
#include "coef/bool_struct.h"
#include "coef/clean.h"
#include "coef/coef_cctxsettings.h"
#include "coef/coefnum_shared.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "coef/coefzero.h"
#include "coef/division.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "scscp/protocol/scscp_omi.h"

// Serves the functions that map 0 to 0, so the operand is itself the result.
coef zero_func_gen_coef_bool(t_cctx*, coef* c, int keep) { return takecoef(c, keep); }
// For functions with no real value at 0, such as acosh. The NaN is first converted to the
// context's number mode, and only then can its kind tell whether an interval came out; in that
// case the result is zero with error 135.
coef zero_func_gen_coef_bool_nan(t_cctx* ctx, coef*, int) {
  coef r = doublcoef(NAN);
  zlk_coef_modenum(ctx, &r);
  if (coefkind_isinterval(r.flag)) {
    // an interval of NaN encloses nothing: outside the domain is an error
    annulcoef(&r);
    zlk_runerror(ctx, 135);
  }
  return r;
}
// Serves exp and cos, both 1 at 0. The result is a copy of the context's one, so the caller owns
// it.
coef zero_func_gen_coef_bool_un(t_cctx*, coef*, int) { return copycoef(coef_cctx_get1(t_cctx::getLocalCctx())); }
// A zero writes no term and reports success, which is what export_level expects of a zero cell.
int zero_export_coef(t_cctx*, coef const*, void*, t_output_info*, t_export_emit, int) { return 1; }
// The zero kind is the OpenMath integer 0.
int zero_export_openmath(t_cctx*, coef const*, SCSCP_stFileclient** client, bool) {
  return SCSCP_io_writeOMIint(client, 0, nullptr, nullptr);
}
void zero_creedescriptcoef(t_cctx*, coef*, list_variable**, list_variable**, int32_t*, int) {}
// A zero owns no memory, so the plain structure copy is a full copy and the deleter has nothing to
// release.
coef zero_copycoef(coef c) { return c; }
void zero_deletecoef(coef*) {}
bool zero_isentierlongcoef(coef const*) { return true; }
long long zero_coef2ll(coef const*) { return 0; }
void zero_statcoef(coef const*, t_statcount*, t_statcount*, t_statcount*, t_statcount*) {}
int zero_sortie_dist_coef(t_cctx*, FILE*, coef const*, list_sortie*, list_sortie*, int) { return 0; }
void zero_float2rat_coef(coef*) {}
void zero_modulo_coefnum_coef(coef*, coef const*) {}
void zero_gcd_allcoef(coef const*, coef*, bool&) {}
int zero_cmp_egal_zerocoef(coef const*, coef const*) { return 1; }
void zero_ppcm_denominateur_coef(t_cctx*, coef*, coef const*) {}
coef zero_cherchecoeflien_ext2_ser(t_cctx*, coef const&, list_varval const*, t_basicvector<int>&, t_basicmatrix<int> const&,
                                   t_basicmatrix<int> const&, t_basicvector<t_variable const*> const&, t_basicvector<int>&) {
  return coef_zero();
}

// With a zero dividend both quotient and remainder are zero. The remainder is optional, and its
// flag is overwritten without a release, so r must not hold an owned value on entry.
coef zero_division_euclid(t_cctx*, coef const*, coef const*, coef* r) {
  if (r) r->flag = BH_ZERO;
  return coef_zero();
}
coef zero_division_euclid_zero(t_cctx* ctx, coef const*, coef const*, coef* r) {
  zlk_runerror(ctx, 302);
  if (r) r->flag = BH_ZERO;
  return coef_zero();
}

// The entry takes a non-const operand, hence the local shallow copy; the keep flag 1 leaves the
// memory it shares with x to its owner.
static coef absnumber(t_cctx* ctx, const coef* x) {
  coef t = *x;  // kept: the abs entry copies what it needs
  return coef_rec(*x).abs(ctx, &t, 1);
}
// gcd(0, x) is x up to sign: a number gives its absolute value, so 0 and -6 give 6, and anything
// else is copied unchanged. When both are zero, b is taken and the result is zero.
coef zero_gcd_zero_coef(t_cctx* ctx, coef const* a, coef const* b) {
  const coef* x = zlk_iszero(*a) ? b : a;
  if (coef_idflag(*x) == IDF_CONSTANTE) return absnumber(ctx, x);
  return copycoef(*x);
}
// Finds g = u*a + v*b when one operand is zero. The cofactor of the non-zero operand x is computed
// into u as g/x or its equal x/g, since g is x or -x. For a = 0 and b = -6, g is 6 and u is -6/6 =
// -1; the final exchange then gives u = 0 and v = -1.
void zero_gcdext_zero_coef(t_cctx* ctx, coef const* a, coef const* b, coef* g, coef* u, coef* v) {
  const coef* x = zlk_iszero(*a) ? b : a;
  if (coef_idflag(*x) == IDF_CONSTANTE) {
    *g = absnumber(ctx, x);
    // Both operands are zero here, and dividing by g would be a division by zero.
    if (zlk_iszero(*g)) {
      *u = coef_zero();
    } else {
      // Shallow copies passed with keep flags of 1: x stays the caller's and g stays valid as a
      // result.
      coef xx = *x, gg = *g;
      *u = coef_rec(*x).division[(unsigned char)g->flag](ctx, &xx, 1, &gg, 1);
    }
  } else {
    *g = copycoef(*x);
    *u = copycoef(coef_cctx_get1(ctx));
  }
  *v = coef_zero();
  // Until here u belongs to x. When a is zero x was b, so the cofactors change places.
  if (zlk_iszero(*a)) {
    coef t = *u;
    *u = *v;
    *v = t;
  }
}

// A product with a zero factor leaves the accumulator untouched, but the other operand must still
// be dropped according to its keep flag, or a handed-over value would leak. The zero factor owns
// nothing.
void fmacc_zerocoef(t_cctx*, coef*, coef&, int, coef& b, int kb, int) {
  dropcoef(&b, kb);
}
void fmacc_coefzero(t_cctx*, coef*, coef& a, int ka, coef&, int, int) {
  dropcoef(&a, ka);
}
void fmacctr_zerocoef(t_cctx*, coef*, coef&, int, coef& b, int kb, t_troncworkstack const*, int) {
  dropcoef(&b, kb);
}
void fmacctr_coefzero(t_cctx*, coef*, coef& a, int ka, coef&, int, t_troncworkstack const*, int) {
  dropcoef(&a, ka);
}

void coefzero_vtable_init() {
  t_coef_vtable* t = g_zlk_coef_vtable;
  // Runs before the assignments below, so that the zero kind's own entries replace what it sets
  // for a real number kind.
  coef_vtable_init_coefnum_reel(0);
  g_BHSize[0] = 0;
  gc_BHReel[0] = 0;
  gc_BHCplx[0] = 0;
  t_coef_vtable& z = t[0];
  // messages about an operation on a zero operand name its kind
  z.name = "ZERO";
  z.clean_eps = clean_coef_eps_default;
  z.clean_rateps = clean_coef_rateps_default;
  z.egal_other = egal_other_zero;
  z.realvalue = realvalue_zero;
  z.Hcoef_stat = stat_hcoef;
  z.abs = z.sqrt = z.sin = z.tanh = z.asinh = z.atanh = z.arg = zero_func_gen_coef_bool;
  z.acosh = zero_func_gen_coef_bool_nan;
  z.exp = z.cos = zero_func_gen_coef_bool_un;
  z.export_coef = zero_export_coef;
  z.export_openmath = zero_export_openmath;
  z.creedescript = zero_creedescriptcoef;
  z.copycoef = zero_copycoef;
  z.deletecoef = zero_deletecoef;
  z.isentierlong = zero_isentierlongcoef;
  z.coef2ll = zero_coef2ll;
  z.foreach_cmtabanstat = zero_statcoef;
  coef_vtable_setnumberkind(BH_ZERO);
  z.sortie_dist = zero_sortie_dist_coef;
  z.float2rat = zero_float2rat_coef;
  z.modulo_coefnum = zero_modulo_coefnum_coef;
  z.gcd_allcoef = zero_gcd_allcoef;
  z.cmpeq[0] = z.cmple[0] = z.cmpge[0] = zero_cmp_egal_zerocoef;
  z.cmplt[0] = z.cmpgt[0] = egal_t_coef_default;
  z.ppcm_denominateur = zero_ppcm_denominateur_coef;
  z.cherchecoeflien_ext2_ser = z.cherchecoeflien_ext2_varser = zero_cherchecoeflien_ext2_ser;
  // Records copied from the shared default record already hold the zero's
  // column: writing it again would give each of them private pages.
  const int others = coef_vtable_shareddefaults() ? 1 : ZLK_COEF_NKIND;
  // Row 0: the zero is the left operand, whatever the kind of the right one.
  for (int k = 0; k < ZLK_COEF_NKIND; ++k) {
    t[0].division_euclid[k] = zero_division_euclid;
    t[0].division[k] = zero_div_coef;
    t[0].gcd[k] = zero_gcd_zero_coef;
    t[0].gcdext[k] = zero_gcdext_zero_coef;
  }
  t[0].fmaccnotr.fill(fmacc_zerocoef);
  t[0].fmacctr.fill(fmacctr_zerocoef);
  // Column 0: the zero is the right operand. This loop must follow the row loop, because both
  // write the cell [0][0] and the later one wins: 0 divided by 0 then goes to the division-by-zero
  // entries rather than giving 0.
  for (int k = 0; k < others; ++k) {
    t[k].division_euclid[0] = zero_division_euclid_zero;
    t[k].division[0] = coef_div_zero;
    t[k].gcd[0] = zero_gcd_zero_coef;
    t[k].gcdext[0] = zero_gcdext_zero_coef;
    t[k].fmaccnotr.setrow(0, fmacc_coefzero);
    t[k].fmacctr.setrow(0, fmacctr_coefzero);
  }
  // What the layers above give the zero kind: printing, arrays, blocks.
  coef_vtable_init_owncells(BH_ZERO);
}
