// Conjugation, parts, order, statistics and degree bounds of Fourier blocks,
// and the cells of kind 16 after start-up. Each check runs in a child whose
// exit code names the failed step.
#include <gtest/gtest.h>
#include <cmath>
#include <complex>
#include <string>
#include <vector>
#include "blocks/core/blocks.h"
#include "blocks/core/cf.h"
#include "blocks/fourier/cfadd.h"
#include "blocks/fourier/cfmul.h"
#include "blocks/fourier/cfop.h"
#include "blocks/core/hcoef_extract.h"
#include "coef/bool_struct.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "coef/coefvtable_default.h"
#include "coef/intmodcoef.h"
#include "language/interp/arbreid.h"
#include "numbers/complex/complex.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/fractions/fractions.h"
#include "series/values/values.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"
#include "runtime/standin.h"
#include "blocks/cf_testing.h"

namespace {

typedef std::complex<double> cplx;
typedef std::vector<cplx> Z;
typedef std::vector<std::pair<int, int>> B;
t_cctx* ctx() { return t_cctx::getLocalCctx(); }
t_variable* var(const char* n) { return adrvar(ctx(), n, 0); }

fourcoef zblk(const std::vector<t_variable*>& v, const B& r, const Z& x) {
  std::vector<double> re, im;
  for (const cplx& e : x) {
    re.push_back(e.real());
    im.push_back(e.imag());
  }
  return cf_test_block(v, r, BH_ZDBL, re, im);
}
bool names(const char* what) { return last_error_text().find(what) != std::string::npos; }

void conjugation(const char* home) {
  child_start_kernel(home, true);
  child_run("v0 = x + y$ E = expi(lam, 1, 0)$", 3);
  t_variable *x = var("x"), *E = var("E");
  child_check(E->gettype() == t_variable::ekind_angular, 4);
  const cplx i(0, 1);
  // one angular variable: the range and the block reversed, values conjugated
  fourcoef f = zblk({E}, {{-1, 3}}, {1.0 + i, 2, 3.0 - 2.0 * i, 4, 5.0 * i});
  coef k = cf_coef(f);
  t_cf_seen s = cf_test_taken(cf_conj(ctx(), f, 1));
  child_check(s.box == B({{-3, 1}}) && cf_test_near(s.z, {-5.0 * i, 4, 3.0 + 2.0 * i, 2, 1.0 - i}), 10);
  child_check(cf_test_near(cf_test_seen(k).z, {1.0 + i, 2, 3.0 - 2.0 * i, 4, 5.0 * i}), 11);
  // (x, E): x keeps its exponents
  fourcoef g = zblk({x, E}, {{0, 1}, {0, 1}}, {1, i, 2.0 * i, 3});
  s = cf_test_taken(cf_conj(ctx(), g, 0));
  child_check(s.box == B({{0, 1}, {-1, 0}}) && cf_test_near(s.z, {-i, 1, 3, -2.0 * i}), 12);
  // real and imaginary parts of i E over [1, 1]
  annulcoef(&k);
  k = cf_coef(zblk({E}, {{1, 1}}, {i}));
  s = cf_test_taken(cf_real(ctx(), coef_cf(k), 1));
  child_check(s.box == B({{-1, 1}}) && cf_test_near(s.z, {-0.5 * i, 0, 0.5 * i}), 13);
  s = cf_test_taken(cf_imag(ctx(), coef_cf(k), 0));
  child_check(s.box == B({{-1, 1}}) && cf_test_near(s.z, {0.5, 0, 0.5}), 14);
  exit(0);
}
TEST(CfOpDeathTest, ConjugationAndParts) { expect_child_passes(conjugation); }

void queries(const char* home) {
  child_start_kernel(home, true);
  child_run("v0 = x + y + z$", 3);
  t_variable *x = var("x"), *y = var("y"), *z = var("z");
  int code = 10;
  // declared variables out of order: 473, the block unchanged
  child_run("initcf((x, 0, 1), (y, 0, 1))$", 4);
  fourcoef f = cf_test_block({y, x}, {{0, 1}, {0, 0}}, BH_DBL, {1, 2});
  coef r = coef_zero();
  child_check(raises(473, [&] { r = cf_ordonneran(ctx(), f); }) && names("cf_ordonneran"), ++code);
  child_check(r.flag == BH_FOURIER && coef_cf(r).descr->var[0] == y && cf_test_doubles(coef_cf(r)) == std::vector<double>({1, 2}), ++code);
  annulcoef(&r);
  // a variable no longer declared: the block is rebuilt as a polynomial, its
  // declared part as a block again
  child_run("initcf((y, 0, 1))$", 5);
  f = cf_test_block({x, y}, {{0, 1}, {0, 1}}, BH_DBL, {1, 2, 0, 3});
  r = cf_ordonneran(ctx(), f);
  child_check(!zlk_errorflag() && (r.flag == BH_POLY || r.flag == BH_POLP), ++code);
  annulcoef(&r);
  child_run("initcf((z, 0, 1))$", 6);
  // statistics over three variables: the elements' own and 96 bytes
  fourcoef g = cf_test_block({x, y, z}, {{0, 1}, {0, 1}, {0, 1}}, BH_DBL, {1, 0, 2, 0, 0, 0, 0, 3});
  t_statcount a[4] = {0, 7, 0, 0}, b[4] = {0, 7, 0, 0};
  cf_stat(g, &a[0], &a[1], &a[2], &a[3]);
  coef_kindrec(BH_DBL).Hcoef_stat(g.block, &b[0], &b[2], &b[3]);
  child_check(a[0] == b[0] && a[1] == 7 && a[2] == b[2] && a[3] == b[3] + 96, ++code);
  cf_delete(g);
  // degree bounds of x over [-2, 3], non-zero at 0 and 2
  struct {
    fourcoef f;
    int mn, mx;
    bool answer;
    int wantmn, wantmx;
  } rows[] = {
      {cf_test_block({x}, {{-2, 3}}, BH_DBL, {0, 0, 1, 0, 4, 0}), 10, -10, true, 0, 2},
      {cf_test_block({x}, {{-2, 3}}, BH_DBL, {0, 0, 1, 0, 4, 0}), -5, 5, false, -5, 5},
      // x first of two: the groups of y
      {cf_test_block({x, y}, {{-2, 3}, {0, 1}}, BH_DBL, {0, 0, 0, 0, 0, 1, 0, 0, 7, 0, 0, 0}), 10, -10, true, 0, 2},
      {cf_test_block({x}, {{-2, 3}}, BH_INTMP, {0, 3, 0, 0, 0, 1}), 10, -10, true, -1, 3},
      {cf_test_block({x}, {{-2, 3}}, BH_DBL, {0, 0, 0, 0, 0, 0}), 10, -10, false, 10, -10},
  };
  for (auto& row : rows) {
    int mn = row.mn, mx = row.mx;
    const bool got = cf_Min_Max_Polynome(&mn, &mx, row.f, x);
    child_check(got == row.answer && mn == row.wantmn && mx == row.wantmx, ++code);
    cf_delete(row.f);
  }
  int mn = 10, mx = -10;
  fourcoef h = cf_test_block({y}, {{0, 1}}, BH_DBL, {1, 1});
  child_check(!cf_Min_Max_Polynome(&mn, &mx, h, x), ++code);
  // refused operations
  coef c = cf_coef(h), q = doublcoef(1), rest = doublcoef(1);
  child_check(raises(274, [&] { q = g_zlk_coef_vtable[BH_FOURIER].division_euclid[BH_DBL](ctx(), &c, &q, &rest); }) &&
                  q.flag == BH_ZERO && rest.flag == BH_ZERO,
              ++code);
  child_check(raises(473, [&] { r = cf_substcoef(h, q); }) && names("cf_substcoef") && std::isnan(coef2type<double>(r)),
              ++code);
  child_check(raises(275, [&] { r = g_zlk_coef_vtable[BH_FOURIER].substser(ctx(), &c, y, &q, x); }) && names("y") &&
                  r.flag == BH_ZERO,
              ++code);
  annulcoef(&c);
  exit(0);
}
TEST(CfOpDeathTest, OrderStatisticsAndBounds) { expect_child_passes(queries); }

// Blocks of residues (their storage is the test's own: the residue kinds'
// comes with the modular layer) answer the degree bounds and the statistics
// as a double block with the same non-zero elements does, and conjugate as
// themselves.
template <class T>
void residue_block(int& code) {
  const int k = t_intmodcoef<T>::s_type;
  t_variable *x = var("x"), *E = var("E");
  std::vector<T> v = {0, 0, 3, 0, 5, 0};
  Hcoef hb = Hcoef{v.data(), nullptr, (int32_t)v.size(), k, eBHTypeCompact_NO};
  fourcoef res{cf_test_descr({x}, {{-2, 3}}), &hb};
  fourcoef dbl = cf_test_block({x}, {{-2, 3}}, BH_DBL, {0, 0, 3, 0, 5, 0});
  for (const auto& [mn0, mx0] : std::vector<std::pair<int, int>>{{10, -10}, {-5, 5}, {1, 1}}) {
    int a = mn0, b = mx0, c = mn0, d = mx0;
    const bool got = cf_Min_Max_Polynome(&a, &b, res, x), want = cf_Min_Max_Polynome(&c, &d, dbl, x);
    child_check(got == want && a == c && b == d, ++code);
  }
  t_statcount sr[4] = {0, 0, 0, 0}, sd[4] = {0, 0, 0, 0};
  child_check(quiet([&] {
                cf_stat(res, &sr[0], &sr[1], &sr[2], &sr[3]);
                cf_stat(dbl, &sd[0], &sd[1], &sd[2], &sd[3]);
              }),
              ++code);
  child_check(sr[0] == sd[0] && sr[2] == sd[2] && sr[3] - sd[3] == 6 * ((t_statcount)g_BHSize[k] - 8), ++code);
  cf_delete(dbl);
  fvd_delete(res.descr);
  // over an exponential: the range and the elements reversed, each its own conjugate
  std::vector<T> w = {1, 2, 3, 4, 5};
  Hcoef hw = Hcoef{w.data(), nullptr, (int32_t)w.size(), k, eBHTypeCompact_NO};
  fourcoef f{cf_test_descr({E}, {{-1, 3}}), &hw};
  fourcoef r = cf_conj_an(f, 0);
  child_check(!zlk_errorflag() && r.block == &hw && r.descr->lower[0] == -3 && r.descr->upper[0] == 1 &&
                  w == std::vector<T>({5, 4, 3, 2, 1}),
              ++code);
  fvd_delete(r.descr);
}
void residues(const char* home) {
  child_start_kernel(home, true);
  child_run("v0 = x$ E = expi(lam, 1, 0)$", 3);
  int code = 10;
  residue_block<unsigned char>(code);
  residue_block<unsigned short>(code);
  residue_block<unsigned int>(code);
  exit(0);
}
TEST(CfOpDeathTest, ResidueBlocksAnswerAsTheOtherKinds) { expect_child_passes(residues); }

// The cells of kind 16 once the kernel started, and those that a script
// reaches without a product yet.
void cells(const char* home) {
  child_start_kernel(home, true);
  child_run("v0 = x$", 3);
  const t_coef_vtable* t = g_zlk_coef_vtable;
  const t_coef_vtable& f = t[BH_FOURIER];
  child_check((void*)f.mulnotr[16] == (void*)cf_mulnotr_coefcf && (void*)f.multr[16] == (void*)cf_multr_coefcf &&
                  (void*)f.division[16] == (void*)cf_div_coef_cf_coef,
              10);
  // the fraction's handlers with kind 15, written after the block's
  const t_coef_vtable& d = t[BH_DIVISOR];
  child_check((void*)f.add[15] == (void*)cdiv_Padd_cstdiv && (void*)d.add[16] == (void*)cdiv_Padd_divcst &&
                  (void*)f.mulnotr[15] == (void*)cdiv_mulnotr_coefdiv && (void*)d.mulnotr[16] == (void*)cdiv_mulnotr_divcoef &&
                  (void*)f.multr[15] == (void*)cdiv_multr_coefdiv && (void*)d.multr[16] == (void*)cdiv_multr_divcoef &&
                  (void*)f.division[15] == (void*)cdiv_div_coef_cdiv_coef,
              11);
  bool euclid = true;
  for (auto cell : f.division_euclid) euclid = euclid && (void*)cell == (void*)cf_division_euclid;
  child_check(euclid, 12);
  for (int k = 0; k < ZLK_COEF_NKIND; ++k)
    if (coefkind_isnumber(k) && !coefkind_ismachine(k)) child_check((void*)f.cmpeq[k] == (void*)egal_t_coef_default, 13);
  // the name its refusals show
  child_check(f.name && std::string(f.name) == "FOURCOEF", 14);
  // the multiprecision kinds hold their block products
  child_check(cfmul2bloc_get(BH_FPMP, BH_FPMP, BH_FPMP) && cfmul2bloc_get(BH_ZFPMP, BH_ZFPMP, BH_ZFPMP), 23);
  // the monomial truncation and the numeric polynomials: 473, the kernel on
  coef a = cf_coef(cf_test_block({var("x")}, {{0, 1}}, BH_DBL, {1, 2})), b = doublcoef(2), r = coef_zero();
  child_check(raises(473, [&] { r = f.multrmon[BH_DBL](ctx(), &a, 1, &b, 1, nullptr, 0); }) && std::isnan(coef2type<double>(r)), 15);
  child_check(raises(473, [&] { r = t[BH_DBL].multrmon[BH_FOURIER](ctx(), &b, 1, &a, 1, nullptr, 0); }) && std::isnan(coef2type<double>(r)), 16);
  child_check(raises(473, [&] { r = f.add[BH_POLRDDBL](ctx(), &a, 1, &b, 1, 0); }) && r.flag == BH_ZERO, 17);
  child_check(raises(473, [&] { r = t[BH_POLRSDBL].add[BH_FOURIER](ctx(), &b, 1, &a, 1, 0); }) && r.flag == BH_ZERO, 18);
  annulcoef(&a);
  // the ring of an MPFR block: its kind alone
  child_run("_modenum = NUMFPMP$", 19);
  bool ring[ZLK_COEF_NKIND] = {};
  child_run("initcf((x, 0, 1))$ m = convcf(1 + x)$", 20);
  const coef& m = adrser(ctx(), "m", 0)->getcoef();
  child_check(m.flag == BH_FOURIER && coef_cf(m).block->kind == BH_FPMP, 21);
  f.getring(&m, ring);
  int set = 0;
  for (bool flag : ring) set += flag;
  child_check(ring[BH_FPMP] && set == 1 && f.containcplx(&m) == 0, 22);
  exit(0);
}
TEST(CfOpDeathTest, CellsAfterStartUp) { expect_child_passes(cells); }

}  // namespace
