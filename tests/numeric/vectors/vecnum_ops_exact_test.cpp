// Element-wise operators between two exact rational vectors, real or complex:
// random operands of random lengths, handed over or not, against exact
// arithmetic on the numbers one by one; a quotient with a zero divisor
// anywhere (a longer left operand included) is error 302 and makes no vector.
#include <gtest/gtest.h>
#include <gmpxx.h>
#include <random>
#include <vector>
#include "numeric/vectors/vecnum_testing.h"
#include "numeric/vectors/vecnumzq.h"
#include "runtime/objects/objects.h"
#include "runtime/standin.h"

namespace {

// Runs the four element-wise operators on exact rational vectors and compares each result with the
// same arithmetic done on GMP rationals. make builds an operand from a list of number pairs, an
// entry of ops combines two operands, read copies the result back, and apply computes the expected
// element. One test draws random operands, the other fixes the quotient cases. Both treat the
// shorter operand as padded with zeros, which is why a short divisor is refused.
class VecnumOpsExact : public VecnumWorld {
 protected:
  void SetUp() override {
    VecnumWorld::SetUp();
    vecnum_all_test_tables();
  }
};

// The int after each operand says whether it is handed over: with 1 the operator releases it, with
// 0 the caller still owns it.
typedef t_idcommon* (*t_op)(t_cctx*, t_idcommon*, int, t_idcommon*, int);
// These values index ops below, so both must keep the same order.
enum { ADD, SUB, MUL, DIV };
const t_op ops[] = {zlk_id_add, zlk_id_sub, zlk_id_mul, zlk_id_div};

struct cq {
  mpq_class re, im;
};
cq apply(int op, const cq& x, const cq& y) {
  switch (op) {
    case ADD: return {x.re + y.re, x.im + y.im};
    case SUB: return {x.re - y.re, x.im - y.im};
    case MUL: return {x.re * y.re - x.im * y.im, x.re * y.im + x.im * y.re};
    default: {
      // Multiplies by the conjugate of y and divides by its squared modulus, which is zero only if
      // both parts are. Callers must rule that out first. For (1+i)/(3i), n is 9 and the result is
      // 3/9 and -3/9, that is 1/3 - i/3.
      const mpq_class n = y.re * y.re + y.im * y.im;
      return {(x.re * y.re + x.im * y.im) / n, (x.im * y.re - x.re * y.im) / n};
    }
  }
}

// Small fractions, zero one time in four.
mpq_class draw(std::mt19937& gen) {
  if (gen() % 4 == 0) return 0;
  // The numerator runs from -9 to 9 and the denominator from 1 to 7. The cast to long comes before
  // the subtraction, which would otherwise wrap in unsigned arithmetic.
  mpq_class q((long)(gen() % 19) - 9, (unsigned long)(gen() % 7) + 1);
  // GMP compares rationals correctly only in lowest terms, so 6/4 has to become 3/2.
  q.canonicalize();
  return q;
}

// With cplx false the imaginary parts are dropped, so callers must pass zeros there.
t_vecnum* make(const std::vector<cq>& x, bool cplx) {
  if (!cplx) {
    auto* v = new t_vecnumratmp(nullptr, x.size());
    for (size_t i = 0; i < x.size(); ++i) mpq_set(&v->get(i), x[i].re.get_mpq_t());
    return v;
  }
  auto* v = new t_vecnumzratmp(nullptr, x.size());
  for (size_t i = 0; i < x.size(); ++i) {
    mpq_set(v->get(i).re, x[i].re.get_mpq_t());
    mpq_set(v->get(i).im, x[i].im.get_mpq_t());
  }
  return v;
}
std::vector<cq> read(const t_vecnum* r, bool cplx) {
  std::vector<cq> out(r->getSize());
  for (uint32_t i = 0; i < r->getSize(); ++i) {
    if (!cplx) {
      out[i].re = mpq_class(&static_cast<const t_vecnumratmp*>(r)->get(i));
    } else {
      const t_zratmp& z = static_cast<const t_vecnumzratmp*>(r)->get(i);
      out[i] = {mpq_class(z.re), mpq_class(z.im)};
    }
  }
  return out;
}

TEST_F(VecnumOpsExact, RandomOperandsMatchExactArithmetic) {
  std::mt19937 gen(82);
  for (int trial = 0; trial < 400; ++trial) {
    const bool cplx = trial % 2;
    // The low bit of trial picks the kind and the next two the operator: trial 5 is a complex MUL.
    // The 400 trials cover each of the eight pairs 50 times.
    const int op = (trial / 2) % 4;
    std::vector<cq> x(gen() % 5), y(gen() % 5);
    for (cq& v : x) v = {draw(gen), cplx ? draw(gen) : mpq_class(0)};
    for (cq& v : y) v = {draw(gen), cplx ? draw(gen) : mpq_class(0)};
    const int tx = gen() % 2, ty = gen() % 2;
    t_vecnum* a = make(x, cplx);
    t_vecnum* b = make(y, cplx);
    // Taken before the call and before the padding, to compare later with operands that were not
    // handed over.
    const std::vector<cq> x0 = read(a, cplx), y0 = read(b, cplx);
    const size_t n = std::max(x.size(), y.size());
    // With three values on the left and two on the right, y gains a zero, so a DIV of that shape
    // must be refused. Two empty operands give an empty result.
    x.resize(n, cq{0, 0});
    y.resize(n, cq{0, 0});
    bool refused = false;
    for (const cq& d : y) refused = refused || (op == DIV && d.re == 0 && d.im == 0);
    t_idcommon* r = reinterpret_cast<t_idcommon*>(1);
    if (refused) {
      // the handed-over operands are released all the same (the leak check sees it)
      ASSERT_TRUE(raises(302, [&] { r = ops[op](&ctx, a, tx, b, ty); })) << trial;
      EXPECT_EQ(r, nullptr) << trial;
    } else {
      ASSERT_TRUE(quiet([&] { r = ops[op](&ctx, a, tx, b, ty); })) << trial;
      ASSERT_NE(r, nullptr);
      const std::vector<cq> got = read(static_cast<t_vecnum*>(r), cplx);
      ASSERT_EQ(got.size(), n) << trial;
      for (size_t i = 0; i < n; ++i) {
        const cq want = apply(op, x[i], y[i]);
        EXPECT_TRUE(got[i].re == want.re && got[i].im == want.im) << trial << " " << i;
      }
    }
    // a named operand is never changed
    if (!tx && r != a) {
      const std::vector<cq> now = read(a, cplx);
      for (size_t i = 0; i < now.size(); ++i) EXPECT_TRUE(now[i].re == x0[i].re && now[i].im == x0[i].im);
      a->Vdelete();
    }
    if (!ty && r != b) {
      const std::vector<cq> now = read(b, cplx);
      for (size_t i = 0; i < now.size(); ++i) EXPECT_TRUE(now[i].re == y0[i].re && now[i].im == y0[i].im);
      b->Vdelete();
    }
    if (r) r->Vdelete();
  }
}

// The quotient's refusals, and complex divisors with one zero part accepted.
TEST_F(VecnumOpsExact, QuotientsRefuseEveryZeroDivisor) {
  const struct {
    std::vector<cq> x, y;
    bool refused;
  } cases[] = {
      {{{1, 0}, {2, 0}}, {{1, 0}, {0, 0}}, true},
      {{{1, 0}, {2, 0}, {3, 0}}, {{1, 0}, {1, 0}}, true},  // past the right end
      {{{1, 0}}, {{2, 0}, {0, 0}}, true},
      {{{1, 0}}, {{2, 0}, {4, 0}}, false},
      {{{1, 1}}, {{0, 3}}, false},
      {{{1, 1}}, {{3, 0}}, false},
      {{}, {}, false},
  };
  for (bool cplx : {false, true})
    for (const auto& c : cases) {
      bool onezero = false;
      for (const cq& v : c.x) onezero = onezero || v.im != 0;
      for (const cq& v : c.y) onezero = onezero || v.im != 0;
      // The real kind would lose the imaginary parts, turning the valid divisor 3i into zero.
      if (onezero && !cplx) continue;
      t_vecnum* a = make(c.x, cplx);
      t_vecnum* b = make(c.y, cplx);
      t_idcommon* r = nullptr;
      if (c.refused) {
        // Both operands are handed over, so nothing is left to delete after the refusal.
        EXPECT_TRUE(raises(302, [&] { r = zlk_id_div(&ctx, a, 1, b, 1); }));
        EXPECT_EQ(r, nullptr);
        continue;
      }
      ASSERT_TRUE(quiet([&] { r = zlk_id_div(&ctx, a, 0, b, 0); }));
      ASSERT_NE(r, nullptr);
      const std::vector<cq> got = read(static_cast<t_vecnum*>(r), cplx);
      ASSERT_EQ(got.size(), c.y.size());
      for (size_t i = 0; i < got.size(); ++i) {
        // Accepted cases have a left operand no longer than the right, and its missing values
        // count as zero: {1} over {2, 4} gives {1/2, 0}.
        const cq want = apply(DIV, i < c.x.size() ? c.x[i] : cq{0, 0}, c.y[i]);
        EXPECT_TRUE(got[i].re == want.re && got[i].im == want.im) << i;
      }
      for (t_idcommon* p : {(t_idcommon*)a, (t_idcommon*)b, r}) p->Vdelete();
    }
}

}  // namespace
