// Sums and products of Fourier blocks in a started kernel (every number
// kind's block cells, the scheduler, variables in a real ordering). Each
// check runs in a child whose exit code names the failed step.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>
#include "blocks/core/blocks.h"
#include "blocks/core/cf.h"
#include "blocks/fourier/cfadd.h"
#include "blocks/fourier/cfmul.h"
#include "blocks/fourier/cfmul_leaves.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "language/interp/arbreid.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "numbers/machine/machine.h"
#include "series/arith/arith.h"
#include "series/values/values.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"
#include "runtime/standin.h"
#include "blocks/cf_testing.h"
#include "blocks/cf_walk_testing.h"

namespace {

t_cctx* ctx() { return t_cctx::getLocalCctx(); }
t_variable* var(const char* n) { return adrvar(ctx(), n, 0); }
typedef std::vector<double> V;
typedef std::vector<std::pair<int, int>> B;

// The value's elements (real parts), its ranges and its kind.
struct t_seen {
  int kind = -1;
  V re, im;
  B box;
  std::vector<const t_variable*> vars;
};
t_seen seen(const coef& c) {
  t_seen s;
  s.kind = c.flag;
  if (c.flag != BH_FOURIER) return s;
  const fourcoef& f = coef_cf(c);
  s.kind = f.block->kind;
  s.re = cf_test_doubles(f);
  if (f.block->kind == BH_ZDBL) s.im = cf_test_imag(f);
  for (uint32_t i = 0; i < f.descr->count; ++i) {
    s.box.push_back({f.descr->lower[i], f.descr->upper[i]});
    s.vars.push_back(f.descr->var[i]);
  }
  return s;
}
// The same, the value released.
t_seen taken(coef c) {
  const t_seen s = seen(c);
  annulcoef(&c);
  return s;
}
bool raised(int n) {
  const bool r = zlk_errorflag() != 0;
  zlk_seterrorflag(0);
  (void)n;
  return r;
}
coef blk(const std::vector<t_variable*>& v, const B& r, int kind, const V& x, const V& im = {}) {
  return cf_coef(cf_test_block(v, r, kind, x, im));
}
coef add(coef a, coef b) { return g_zlk_coef_vtable[a.flag].add[b.flag](ctx(), &a, 0, &b, 0, 0); }
coef mul(coef a, coef b, int par = 0) { return g_zlk_coef_vtable[a.flag].mulnotr[b.flag](ctx(), &a, 0, &b, 0, par); }
bool isnan(const coef& c) { return c.flag == BH_DBL && std::isnan(coef2type<double>(c)); }
coef series(const char* name) { return copycoef(adrser(ctx(), name, 0)->getcoef()); }

void sums(const char* home) {
  child_start_kernel(home, true);
  child_run("v0 = x + y + z$", 3);
  t_variable *x = var("x"), *y = var("y"), *z = var("z");
  struct {
    coef a, b;
    B box;
    V want;
  } rows[] = {
      // overlapping ranges: a alone below, b alone above, sums between
      {blk({x}, {{0, 2}}, BH_DBL, {1, 2, 3}), blk({x}, {{1, 4}}, BH_DBL, {10, 20, 30, 40}), {{0, 4}}, {1, 12, 23, 30, 40}},
      // disjoint ranges: zero between
      {blk({x}, {{0, 1}}, BH_DBL, {1, 2}), blk({x}, {{3, 4}}, BH_DBL, {3, 4}), {{0, 4}}, {1, 2, 0, 3, 4}},
      // other variables: a at y = 0, b at x = 0
      {blk({x}, {{1, 2}}, BH_DBL, {1, 2}), blk({y}, {{-1, 3}}, BH_DBL, {5, 6, 7, 8, 9}), {{0, 2}, {-1, 3}},
       {5, 6, 7, 8, 9, 0, 1, 0, 0, 0, 0, 2, 0, 0, 0}},
      // a number widens the box to degree 0
      {blk({x}, {{2, 5}}, BH_DBL, {1, 2, 3, 4}), doublcoef(1), {{0, 5}}, {1, 0, 1, 2, 3, 4}},
      {doublcoef(1), blk({x}, {{-1, 1}}, BH_DBL, {1, 2, 3}), {{-1, 1}}, {1, 3, 3}},
  };
  int code = 10;
  for (auto& r : rows) {
    const t_seen s = taken(add(r.a, r.b));
    child_check(s.kind == BH_DBL && s.box == r.box && s.re == r.want, ++code);
  }
  // (x, y) + (y, z): the union in the ordering, y covering both
  t_seen s = taken(add(blk({x, y}, {{1, 1}, {0, 1}}, BH_DBL, {1, 2}), blk({y, z}, {{2, 3}, {1, 1}}, BH_DBL, {3, 4})));
  child_check(s.vars == std::vector<const t_variable*>({x, y, z}) && s.box == B({{0, 1}, {0, 3}, {0, 1}}), 20);
  // a block and its negative, and imaginary parts that cancel
  coef c = add(blk({x}, {{0, 1}}, BH_DBL, {1, 2}), blk({x}, {{0, 1}}, BH_DBL, {-1, -2}));
  child_check(c.flag == BH_ZERO, 21);
  coef i = coef_zero();
  coef2type<complexe>(i) = {0, -2};
  i.flag = BH_ZDBL;
  s = taken(add(blk({x}, {{0, 1}}, BH_ZDBL, {1, 3}, {2, 0}), i));
  child_check(s.kind == BH_DBL && s.re == V({1, 3}), 22);
  // the keep flags: kept operands unchanged, a handed-over one left zero
  coef a = blk({x}, {{0, 1}}, BH_DBL, {1, 2}), b = blk({x}, {{0, 2}}, BH_DBL, {1, 1, 1});
  coef r = g_zlk_coef_vtable[16].add[16](ctx(), &a, 1, &b, 1, 0);
  child_check(seen(a).re == V({1, 2}) && seen(b).re == V({1, 1, 1}) && seen(r).re == V({2, 3, 1}), 23);
  annulcoef(&r);
  r = g_zlk_coef_vtable[16].add[16](ctx(), &a, 0, &b, 1, 0);
  child_check(a.flag == BH_ZERO && seen(b).re == V({1, 1, 1}), 24);
  annulcoef(&r);
  annulcoef(&b);
  // what the block layer cannot combine: 473, zero, the operands released
  zlk_seterrorflag(0);
  r = add(blk({x}, {{0, 1}}, BH_DBL, {1, 2}), cf_coef(cf_cree_init(BH_INTDBL, cf_test_descr({x}, {{0, 1}}))));
  child_check(raised(473) && r.flag == BH_ZERO, 25);
  coef h = coef_zero();
  h.flag = BH_HOMOG;  // kept: never read
  a = blk({x}, {{0, 1}}, BH_DBL, {1, 2});
  r = g_zlk_coef_vtable[16].add[BH_HOMOG](ctx(), &a, 0, &h, 1, 0);
  child_check(raised(473) && r.flag == BH_ZERO && a.flag == BH_ZERO, 26);
  exit(0);
}
TEST(CfAddDeathTest, BoxesVariablesNumbersAndRefusals) { expect_child_passes(sums); }

// A polynomial meets a block with no declaration active: converted under the
// block's own box, refused when it has a variable the block lacks.
void polynomials(const char* home) {
  child_start_kernel(home, true);
  child_run("p = 1 + 2*x + 7*x^5$", 3);
  t_variable* x = var("x");
  child_run("q = x + w$", 4);
  for (int product = 0; product <= 1; ++product) {
    coef b = blk({x}, {{0, 2}}, BH_DBL, {1, 1, 1});
    coef r = product ? mul(b, series("p")) : add(b, series("p"));
    const t_seen s = seen(r);
    annulcoef(&r);
    child_check(s.kind == BH_DBL && s.box == B({{0, 2}}) && s.re == (product ? V({1, 3, 3}) : V({2, 3, 1})), 10 + product);
    zlk_seterrorflag(0);
    b = blk({x}, {{0, 2}}, BH_DBL, {1, 1, 1});
    r = product ? mul(b, series("q")) : add(b, series("q"));
    child_check(raised(473) && (product ? isnan(r) : r.flag == BH_ZERO), 20 + product);
  }
  exit(0);
}
TEST(CfArithDeathTest, PolynomialsWithoutADeclaration) { expect_child_passes(polynomials); }

// The product over the hull, against every product term of the two blocks
// kept when it falls inside the hull, added in the first operand's element
// order.
V reference(const fourcoef& a, const fourcoef& b, const fourvardeg* r) {
  V out(fvd_getsize(r), 0.0);
  const int n = (int)r->count;
  int32_t* ea = fvd_initexpo(a.descr);
  for (int i = 0; i < a.block->count; ++i, fvd_incexpo(a.descr, ea, n - 1)) {
    int32_t* eb = fvd_initexpo(b.descr);
    for (int j = 0; j < b.block->count; ++j, fvd_incexpo(b.descr, eb, n - 1)) {
      std::vector<int32_t> e(n);
      bool in = true;
      for (int v = 0; v < n; ++v) {
        e[v] = ea[v] + eb[v];
        in = in && e[v] >= r->lower[v] && e[v] <= r->upper[v];
      }
      if (in) out[fvd_indice(r, e.data())] += cf_test_doubles(a)[i] * cf_test_doubles(b)[j];
    }
    free(eb);
  }
  free(ea);
  return out;
}

void products(const char* home) {
  child_start_kernel(home, true);
  child_run("v0 = x + y + z$", 3);
  child_run_workers(5);
  t_variable *x = var("x"), *y = var("y"), *z = var("z");
  std::mt19937 g(22105);
  auto random = [&](int n) {
    V v(n);
    for (double& e : v) e = std::ldexp((double)(g() % 2001) - 1000, -(int)(g() % 9)) / 7;
    return v;
  };
  struct {
    std::vector<t_variable*> v;
    B a, b;
  } const shapes[] = {
      {{x}, {{-2, 2}}, {{1, 5}}},
      {{x}, {{0, 3}}, {{0, 3}}},
      {{x, y}, {{0, 1}, {0, 1}}, {{0, 1}, {0, 1}}},
      // four tasks, d = -1 .. 2
      {{x, y}, {{0, 2}, {0, 0}}, {{-1, 0}, {-3, 3}}},
      // an element of a whose y range misses b's
      {{x, y, z}, {{0, 1}, {-3, 3}, {0, 2}}, {{-1, 2}, {4, 6}, {-1, 1}}},
  };
  int code = 10;
  child_check(ctx()->couldbeparallel(), 4);
  for (const auto& s : shapes) {
    int na = 1, nb = 1;
    for (auto [lo, hi] : s.a) na *= hi - lo + 1;
    for (auto [lo, hi] : s.b) nb *= hi - lo + 1;
    for (int round = 0; round < 3; ++round) {
      const fourcoef a = cf_test_block(s.v, s.a, BH_DBL, random(na)), b = cf_test_block(s.v, s.b, BH_DBL, random(nb));
      fourvardeg* hull = cf_test_descr(s.v, s.a);
      for (uint32_t i = 0; i < hull->count; ++i) {
        hull->lower[i] = std::min(a.descr->lower[i], b.descr->lower[i]);
        hull->upper[i] = std::max(a.descr->upper[i], b.descr->upper[i]);
      }
      const V want = reference(a, b, hull);
      fvd_delete(hull);
      coef seq = cf_mul(ctx(), a, 1, b, 1, 0), par = cf_mul(ctx(), a, 1, b, 1, 1);
      const t_seen ss = seen(seq), sp = seen(par);
      // bit for bit: the same terms in the same order
      child_check(ss.re == want && sp.re == want, ++code);
      annulcoef(&seq);
      annulcoef(&par);
      cf_delete(a);
      cf_delete(b);
    }
  }
  // the script's powers keep the hull: x^4 is dropped
  child_run("initcf((x, 0, 3))$ a = convcf(1 + x)$ b = a*a*a*a$", 30);
  const t_seen p = seen(adrser(ctx(), "b", 0)->getcoef());
  child_check(p.re == V({1, 4, 6, 4}), 31);
  exit(0);
}
TEST(CfMulDeathTest, KernelsMatchTheTermsSequentialAndParallel) { expect_parallel_child_passes(products); }

// The product of E-kind blocks by every pair of elements, zeros included, in
// a's element order: the element walk's terms and numbers.
template <class E>
std::vector<E> walked(const fourcoef& a, const fourcoef& b, const fourvardeg* r) {
  fourcoef w = cf_cree_init(a.block->kind, fvd_copy(r));
  cf_test_walk(&w, a, b);
  const E* v = static_cast<const E*>(w.block->data);
  std::vector<E> out(v, v + w.block->count);
  cf_delete(w);
  return out;
}
bool same_bits(const double& x, const double& y) { return memcmp(&x, &y, sizeof x) == 0; }
bool same_bits(const complexe& x, const complexe& y) { return same_bits(x.re, y.re) && same_bits(x.im, y.im); }

// Blocks holding few numbers for their boxes multiply pair of non-zero
// elements by pair: the terms formed are those pairs whose sum lies in the
// hull, never the boxes' products, and every element has the element walk's
// bits, sequential and parallel. The cube of such a block of complex
// fractions equals the recursive cube.
template <class E>
void sparse_shapes(int kind, int& code) {
  t_variable *x = var("x"), *y = var("y"), *z = var("z");
  std::mt19937 g(4417 + kind);
  struct {
    std::vector<t_variable*> v;
    B a, b;
    int na, nb;  // non-zero elements
  } const shapes[] = {
      {{x}, {{-40, 40}}, {{-30, 50}}, 7, 5},
      {{x, y}, {{-12, 12}, {-12, 12}}, {{-12, 12}, {-9, 15}}, 9, 6},
      // a lone element, and elements whose sums all leave the hull's corner
      {{x, y}, {{-20, 20}, {-20, 20}}, {{-20, 20}, {-20, 20}}, 1, 8},
      {{x, y, z}, {{-5, 5}, {-5, 5}, {-5, 5}}, {{-4, 6}, {-5, 5}, {-6, 4}}, 12, 10},
  };
  auto sparse = [&](const std::vector<t_variable*>& v, const B& box, int count) {
    fourcoef f = cf_cree_init(kind, cf_test_descr(v, box));
    for (int k = 0; k < count; ++k) {
      const double re = std::ldexp((double)(g() % 2001) - 1000, -(int)(g() % 9)) / 7;
      const double im = kind == BH_ZDBL ? std::ldexp((double)(g() % 2001) - 1000, -(int)(g() % 9)) / 3 : 0;
      const int i = (int)(g() % (unsigned)f.block->count);
      if (kind == BH_ZDBL) hcoef_elem<complexe*>(f.block->data, i) = {re, im};
      else hcoef_elem<double*>(f.block->data, i) = re;
    }
    // a negative zero is a zero
    if (kind == BH_DBL) hcoef_elem<double*>(f.block->data, 0) = -0.0;
    return f;
  };
  for (const auto& s : shapes)
    for (int round = 0; round < 3; ++round) {
      const fourcoef a = sparse(s.v, s.a, s.na), b = sparse(s.v, s.b, s.nb);
      fourvardeg* hull = cf_test_descr(s.v, s.a);
      for (uint32_t i = 0; i < hull->count; ++i) {
        hull->lower[i] = std::min(a.descr->lower[i], b.descr->lower[i]);
        hull->upper[i] = std::max(a.descr->upper[i], b.descr->upper[i]);
      }
      const std::vector<E> want = walked<E>(a, b, hull);
      // the pairs of non-zero elements whose sum lies in the hull
      long inside = 0;
      const int n = (int)hull->count;
      int32_t* ea = fvd_initexpo(a.descr);
      for (int i = 0; i < a.block->count; ++i, fvd_incexpo(a.descr, ea, n - 1)) {
        int32_t* eb = fvd_initexpo(b.descr);
        for (int j = 0; j < b.block->count; ++j, fvd_incexpo(b.descr, eb, n - 1)) {
          bool in = !zlk_iszero(hcoef_elem<E*>(a.block->data, i)) && !zlk_iszero(hcoef_elem<E*>(b.block->data, j));
          for (int v = 0; v < n; ++v) in = in && ea[v] + eb[v] >= hull->lower[v] && ea[v] + eb[v] <= hull->upper[v];
          inside += in;
        }
        free(eb);
      }
      free(ea);
      fvd_delete(hull);
      for (int par = 0; par <= 1; ++par) {
        const long before = g_zlk_cf_sparse_terms.load();
        coef r = cf_mul(ctx(), a, 1, b, 1, par);
        const long formed = g_zlk_cf_sparse_terms.load() - before;
        bool ok = formed == inside;
        if (r.flag == BH_FOURIER) {
          const fourcoef& f = coef_cf(r);
          ok = ok && f.block->kind == kind && f.block->count == (int)want.size();
          for (size_t i = 0; ok && i < want.size(); ++i) ok = same_bits(hcoef_elem<E*>(f.block->data, i), want[i]);
        } else {
          // every term cancelled or left the hull
          ok = ok && r.flag == BH_ZERO && inside == 0;
        }
        if (!ok) child_fail(code, "kind " + std::to_string(kind) + " par " + std::to_string(par) + ": " +
                                      std::to_string(formed) + " terms formed, " + std::to_string(inside) + " pairs");
        annulcoef(&r);
      }
      cf_delete(a);
      cf_delete(b);
    }
  ++code;
}
void sparse_products(const char* home) {
  child_start_kernel(home, true);
  child_run("v0 = x + y + z$", 3);
  child_run_workers(5);
  child_check(ctx()->couldbeparallel(), 4);
  // the doubles' lone blocks through the kernels, not the recursive product;
  // the parallel form at any size
  g_zlk_cf_leaves_recursive = false;
  g_zlk_polymul_parpairs = 0;
  int code = 10;
  sparse_shapes<double>(BH_DBL, code);
  sparse_shapes<complexe>(BH_ZDBL, code);
  g_zlk_cf_leaves_recursive = true;
  g_zlk_polymul_parpairs = ZLK_POLYMUL_PARTHRESHOLD;
  // a cube of five complex fractions in a box of 3375 elements: the terms of
  // the non-zero pairs (5*5, then 5*15), where the box walk formed 2*3375^2
  child_run("_modenum = NUMRATMP$ E = expi(t,2,0)$ F = expi(u,3,0)$ G = expi(v,1,0)$ "
            "p = (1/2+i/3)*E*F + (2/3-i)*F/G + (1/5+2*i/7)*G^2/E + (3-i/4)*E*G + (5/6)*F^-2$ "
            "initcf((E,-7,7),(F,-7,7),(G,-7,7))$ Pb = convcf(p)$",
            20);
  const long before = g_zlk_cf_sparse_terms.load();
  child_run("R = Pb^3$", 21);
  const long formed = g_zlk_cf_sparse_terms.load() - before;
  if (formed <= 0 || formed > 100) child_fail(22, std::to_string(formed) + " terms formed for the cube");
  child_run("S = invcf(R)$", 23);
  child_check(child_printed("S - p^3;") == "0", 24);
  child_check(coeffs_count(&adrser(ctx(), "S", 0)->getcoef()) == 35, 25);
  exit(0);
}
TEST(CfMulDeathTest, SparseBlocksPairNonZeroElements) { expect_parallel_child_passes(sparse_products); }

void dispatch(const char* home) {
  child_start_kernel(home, true);
  child_run("v0 = x + y$", 3);
  t_variable *x = var("x"), *y = var("y");
  // a double block with a complex one: (2, 3, 3) whichever comes first
  const V re = {1, 2}, im = {3, -1};
  for (int order = 0; order <= 1; ++order) {
    coef d = blk({x}, {{0, 1}}, BH_DBL, {2, 5}), c = blk({x}, {{0, 1}}, BH_ZDBL, re, im);
    const t_seen s = taken(order ? mul(c, d) : mul(d, c));
    child_check(s.kind == BH_ZDBL && s.re == V({2, 9}) && s.im == V({6, 13}), 10 + order);
  }
  child_check(cfmul2bloc_get(BH_DBL, BH_ZDBL, BH_ZDBL) != nullptr, 12);
  // the same variables in another order: 473 and NaN
  zlk_seterrorflag(0);
  coef r = mul(blk({x, y}, {{0, 0}, {0, 0}}, BH_DBL, {1}), blk({y, x}, {{0, 0}, {0, 0}}, BH_DBL, {1}));
  child_check(raised(473) && isnan(r), 13);
  // a number with both flags 0: the block's own storage is the result
  coef b = blk({x}, {{0, 1}}, BH_DBL, {1, 2}), two = doublcoef(2);
  const Hcoef* storage = coef_cf(b).block;
  r = g_zlk_coef_vtable[BH_FOURIER].mulnotr[BH_DBL](ctx(), &b, 0, &two, 0, 0);
  child_check(r.flag == BH_FOURIER && coef_cf(r).block == storage && seen(r).re == V({2, 4}) && b.flag == BH_ZERO, 14);
  annulcoef(&r);
  // no kernel for the pair: in the product kind when both convert to it
  r = mul(blk({x}, {{0, 1}}, BH_DBL, {1, 2}), blk({x}, {{0, 1}}, BH_INTMP, {3, 4}));
  child_check(seen(r).kind == BH_DBL && seen(r).re == V({3, 10}), 15);
  annulcoef(&r);
  // and refused otherwise: double interval by quad interval
  zlk_seterrorflag(0);
  child_check(raises(473, [&] {
                r = mul(cf_coef(cf_cree_init(BH_INTDBL, cf_test_descr({x}, {{0, 1}}))),
                        cf_coef(cf_cree_init(BH_INTQUAD, cf_test_descr({x}, {{0, 1}}))));
              }) && last_error_text().find("cf_mul_samevar") != std::string::npos && isnan(r),
              16);
  // the registry: (r, r, r) of every real kind, (c, c, c) and (r, c, c) of
  // every complex pair, 6 mixed GMP cells
  const int cells = ZLK_COEF_NREALNUMBERS + 2 * ZLK_COEF_NCOMPLEXNUMBERS + 6;
  int filled = 0;
  for (int a = 0; a < ZLK_COEF_NKIND; ++a)
    for (int k = 0; k < ZLK_COEF_NKIND; ++k)
      for (int q = 0; q < ZLK_COEF_NKIND; ++q) filled += cfmul2bloc_get(a, k, q) != nullptr;
  child_check(filled == cells, 17);
  for (auto [a, k, q] : {std::tuple{18, 22, 18}, {22, 18, 18}, {19, 22, 19}, {22, 19, 19}, {19, 23, 19}, {23, 19, 19},
                         {9, 9, 9}, {13, 14, 14}, {14, 14, 14}, {11, 11, 11}, {13, 13, 13}, {22, 22, 22}, {20, 20, 20},
                         {18, 18, 18}, {19, 19, 19}, {18, 19, 19}, {12, 12, 12}, {11, 12, 12}})
    child_check(cfmul2bloc_get(a, k, q) != nullptr, 18);
  // the two interval precisions have no common kind
  for (int q = 0; q < ZLK_COEF_NKIND; ++q)
    child_check(!cfmul2bloc_get(BH_INTDBL, BH_INTQUAD, q) && !cfmul2bloc_get(BH_INTQUAD, BH_INTDBL, q), 19);
  // a second registration changes nothing
  const t_cfmul2bloc_fn rat = cfmul2bloc_get(BH_RATMP, BH_RATMP, BH_RATMP);
  cf_mul2bloc_numbercells(BH_RATMP);
  filled = 0;
  for (int a = 0; a < ZLK_COEF_NKIND; ++a)
    for (int k = 0; k < ZLK_COEF_NKIND; ++k)
      for (int q = 0; q < ZLK_COEF_NKIND; ++q) filled += cfmul2bloc_get(a, k, q) != nullptr;
  child_check(filled == cells && cfmul2bloc_get(BH_RATMP, BH_RATMP, BH_RATMP) == rat, 20);
  // every number kind scans its blocks for the degree bounds
#define ZLK_TEST_KIND(K, R, Z, ELEMENT, VALUE) child_check(coef_kindrec(K).cf_Min_Max_Polynome_an != nullptr, 21);
  ZLK_COEF_NUMBERS(ZLK_TEST_KIND)
#undef ZLK_TEST_KIND
  exit(0);
}
TEST(CfMulDeathTest, DispatchKindsAndRegistry) { expect_child_passes(dispatch); }

}  // namespace
