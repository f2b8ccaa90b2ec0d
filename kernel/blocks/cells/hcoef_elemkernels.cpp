#include "blocks/core/hcoef_elemkernels.h"
#include "blocks/core/hterme.h"
#include "coef/coefvtable_default.h"
#include "numbers/mp/mp.h"
#include "runtime/errors/errors.h"

void intmp_ppcm_denominateur_Hcoef(t_cctx*, coef*, Hcoef const*) {}
void ratmp_ppcm_denominateur_Hcoef(t_cctx*, coef* lcm, Hcoef const* b) {
  __mpz_struct* m = intmpof(*lcm);
  for (int64_t i = 0; i < b->count; ++i) mpz_lcm(m, m, mpq_denref(hcoef_elem<t_hcoef_elem<BH_RATMP>>(b->data, i)));
}
void zratmp_ppcm_denominateur_Hcoef(t_cctx*, coef* lcm, Hcoef const* b) {
  __mpz_struct* m = intmpof(*lcm);
  for (int64_t i = 0; i < b->count; ++i) {
    const t_zratmp& e = hcoef_elem<t_zratmp*>(b->data, i);
    mpz_lcm(m, m, mpq_denref(e.re));
    mpz_lcm(m, m, mpq_denref(e.im));
  }
}

void intmp_div_int_indice_intmpHcoef(Hcoef* r, int ir, Hcoef const* s, int is, int divisor, int n) {
  // the quotients are rationals: the result block becomes one first (s too,
  // when it is the same block)
  if (divisor == 0) {
    zlk_runerror(302);
    return;
  }
  const int sk = s == r ? BH_RATMP : s->kind;
  auto cell = coef_kindrec(BH_RATMP).Hcoef_div_int_indice[sk];
  if (!Hcell_ready(cell, coefvtable_default_Hcoef_div_int_indice, "intmp_div_int_indice_intmpHcoef")) return;
  coef_kindrec(BH_INTMP).Hcoef_convert[BH_RATMP](r, BH_RATMP);
  cell(r, ir, s, is, divisor, n);
}

int64_t Hcoef_count_nonzero(const Hcoef& b) {
  auto zero = coef_kindrec(b.kind).Hcoef_cmp_egal0_indice;
  if (!zero || zero == coefvtable_default_Hcoef_cmp_egal0_indice) return -1;
  int64_t n = -1;
  if (b.count > 0 && b.data)
    hcoef_forkind(b.kind, [&]<class P>() {
      if (zero != zlk_Hcoef_cmp_egal0_indice_Hcoef<P>) return;
      n = 0;
      for (int i = 0; i < b.count; ++i) n += !zlk_iszero(hcoef_elem<P>(b.data, i));
    });
  if (n >= 0 || b.count <= 0) return n < 0 ? 0 : n;
  n = 0;
  for (int i = 0; i < b.count; ++i) n += !zero(&b, i);
  return n;
}

namespace {

// The cells of record B against second kind K.
template <int B, int K>
void addcst(t_coef_vtable& r) {
  r.Hcoef_add_cst_indice[K] = zlk_Hcoef_add_cst_indice_Hcoef<t_hcoef_elem<B>, t_hcoef_cst<K>>;
}
// A constant of kind K makes a block of kind B a block of kind T.
template <int B, int K, int T>
void promote(t_coef_vtable& r) {
  r.Hcoef_add_cst_indice[K] = zlk_Hcoef_add_cst_indice_cplx_Hcoef<T, t_hcoef_elem<T>, t_hcoef_cst<K>>;
}
template <int B, int T>
void convert(t_coef_vtable& r) {
  r.Hcoef_convert[T] = zlk_Hcoef_convert_cplx<t_hcoef_elem<B>, t_hcoef_elem<T>>;
}
// a of kind B times an element of kind K into a block of kind R
template <int B, int K, int R>
void mulnc(t_coef_vtable& r) {
  r.Hcoef_mul_nc_indice[K] = zlk_Hcoef_mul_nc_indice_Hcoef<t_hcoef_elem<B>, t_hcoef_elem<K>, t_hcoef_elem<R>>;
}
// The cells of a kind with itself.
template <int K>
void own(t_coef_vtable& r) {
  addcst<K, K>(r);
  mulnc<K, K, K>(r);
  r.Hcoef_mul_int_indice[K] = zlk_Hcoef_mul_int_indice_coef<t_hcoef_elem<K>>;
  r.Hcoef_cmp_egal0_indice = zlk_Hcoef_cmp_egal0_indice_Hcoef<t_hcoef_elem<K>>;
}
// A complex kind C and its real kind R, in the record of C and in that of R.
template <int C, int R>
void complexcells(t_coef_vtable& r) {
  own<C>(r);
  addcst<C, R>(r);
  mulnc<C, R, C>(r);
}
template <int C, int R>
void realcells(t_coef_vtable& r) {
  own<R>(r);
  mulnc<R, C, C>(r);
  promote<R, C, C>(r);
  convert<R, C>(r);
}

}  // namespace

void hcoef_elemkernels_numbercells(int a) {
  t_coef_vtable& r = coef_kindrec(a);
  // every real kind with its complex kind, every complex kind with its real one
  if (!coefkind_numberpair(
          a, [&]<int K, int Z>() { realcells<Z, K>(r); }, [&]<int Z, int K>() { complexcells<Z, K>(r); }))
    return;
  // and the cells of a kind with the others
  switch (a) {
    case BH_DBL:
      // the sum is a double: the rational or integer is read as one, the
      // block stays; a Gaussian number makes the block complex
      promote<BH_DBL, BH_RATMP, BH_DBL>(r);
      promote<BH_DBL, BH_INTMP, BH_DBL>(r);
      promote<BH_DBL, BH_ZRATMP, BH_ZDBL>(r);
      promote<BH_DBL, BH_ZINTMP, BH_ZDBL>(r);
      promote<BH_DBL, BH_RAT, BH_DBL>(r);
      promote<BH_DBL, BH_ZRAT, BH_ZDBL>(r);
      break;
    case BH_ZDBL:
      promote<BH_ZDBL, BH_RATMP, BH_ZDBL>(r);
      promote<BH_ZDBL, BH_ZRATMP, BH_ZDBL>(r);
      promote<BH_ZDBL, BH_INTMP, BH_ZDBL>(r);
      promote<BH_ZDBL, BH_ZINTMP, BH_ZDBL>(r);
      promote<BH_ZDBL, BH_RAT, BH_ZDBL>(r);
      promote<BH_ZDBL, BH_ZRAT, BH_ZDBL>(r);
      break;
    case BH_RAT:
      // machine rationals with doubles, as the GMP rationals
      promote<BH_RAT, BH_DBL, BH_DBL>(r);
      promote<BH_RAT, BH_ZDBL, BH_ZDBL>(r);
      convert<BH_RAT, BH_DBL>(r);
      convert<BH_RAT, BH_ZDBL>(r);
      break;
    case BH_ZRAT:
      promote<BH_ZRAT, BH_DBL, BH_ZDBL>(r);
      promote<BH_ZRAT, BH_ZDBL, BH_ZDBL>(r);
      convert<BH_ZRAT, BH_ZDBL>(r);
      break;
    case BH_FPMP:
      r.Hcoef_div_int_indice[BH_FPMP] = zlk_Hcoef_div_int_indice_Hcoef<t_hcoef_elem<BH_FPMP>, t_hcoef_elem<BH_FPMP>>;
      break;
    case BH_ZFPMP:
      r.Hcoef_div_int_indice[BH_ZFPMP] = zlk_Hcoef_div_int_indice_Hcoef<t_hcoef_elem<BH_ZFPMP>, t_hcoef_elem<BH_ZFPMP>>;
      r.Hcoef_div_int_indice[BH_FPMP] = zlk_Hcoef_div_int_indice_Hcoef<t_hcoef_elem<BH_ZFPMP>, t_hcoef_elem<BH_FPMP>>;
      break;
    case BH_RATMP:
      addcst<BH_RATMP, BH_INTMP>(r);
      // a double or complex double constant makes the block a double or complex double one
      promote<BH_RATMP, BH_DBL, BH_DBL>(r);
      promote<BH_RATMP, BH_ZDBL, BH_ZDBL>(r);
      convert<BH_RATMP, BH_DBL>(r);
      convert<BH_RATMP, BH_ZDBL>(r);
      promote<BH_RATMP, BH_ZINTMP, BH_ZRATMP>(r);
      r.Hcoef_div_int_indice[BH_RATMP] = zlk_Hcoef_div_int_indice_Hcoef<t_hcoef_elem<BH_RATMP>, t_hcoef_elem<BH_RATMP>>;
      r.Hcoef_div_int_indice[BH_INTMP] = zlk_Hcoef_div_int_indice_Hcoef<t_hcoef_elem<BH_RATMP>, t_hcoef_elem<BH_INTMP>>;
      r.Hcoef_ppcm_denominateur = ratmp_ppcm_denominateur_Hcoef;
      break;
    case BH_ZRATMP:
      addcst<BH_ZRATMP, BH_INTMP>(r);
      addcst<BH_ZRATMP, BH_ZINTMP>(r);
      promote<BH_ZRATMP, BH_DBL, BH_ZDBL>(r);
      promote<BH_ZRATMP, BH_ZDBL, BH_ZDBL>(r);
      r.Hcoef_ppcm_denominateur = zratmp_ppcm_denominateur_Hcoef;
      break;
    case BH_INTMP:
      promote<BH_INTMP, BH_RATMP, BH_RATMP>(r);
      promote<BH_INTMP, BH_ZRATMP, BH_ZRATMP>(r);
      convert<BH_INTMP, BH_RATMP>(r);
      convert<BH_INTMP, BH_ZRATMP>(r);
      promote<BH_INTMP, BH_DBL, BH_DBL>(r);
      promote<BH_INTMP, BH_ZDBL, BH_ZDBL>(r);
      r.Hcoef_div_int_indice[BH_INTMP] = intmp_div_int_indice_intmpHcoef;
      r.Hcoef_ppcm_denominateur = intmp_ppcm_denominateur_Hcoef;
      break;
    case BH_ZINTMP:
      promote<BH_ZINTMP, BH_ZRATMP, BH_ZRATMP>(r);
      promote<BH_ZINTMP, BH_RATMP, BH_ZRATMP>(r);
      convert<BH_ZINTMP, BH_ZRATMP>(r);
      promote<BH_ZINTMP, BH_DBL, BH_ZDBL>(r);
      promote<BH_ZINTMP, BH_ZDBL, BH_ZDBL>(r);
      r.Hcoef_ppcm_denominateur = intmp_ppcm_denominateur_Hcoef;
      break;
    default: break;
  }
}

