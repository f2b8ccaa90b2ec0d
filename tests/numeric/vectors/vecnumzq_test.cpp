// The exact vectors: storage of GMP records, ranges of rationals, elements as
// coefficients, parts, extremes and the entries of the zero coefficient.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "numeric/numeric_startup.h"
#include "numeric/vectors/vecnum_testing.h"
#include "numeric/vectors/vecnum_vtable.h"
#include "numeric/vectors/vecnumzq.h"
#include "runtime/standin.h"

namespace {

class VecnumZQ : public VecnumWorld {
 protected:
  // Runs before each test body, the base set-up first. The tests below can thus index the vector
  // table and create vectors straight away.
  void SetUp() override {
    VecnumWorld::SetUp();
    vecnum_all_test_tables();
  }
};

std::string text(const __mpq_struct& q) {
  // The 3 extra characters are for a sign, the slash and the closing null that mpq_get_str may
  // write. "-1/3" needs 1 + 1 + 3 = 5 bytes, exactly what is reserved.
  std::string buf(mpz_sizeinbase(mpq_numref(&q), 10) + mpz_sizeinbase(mpq_denref(&q), 10) + 3, '\0');
  mpq_get_str(buf.data(), 10, &q);
  // Going through c_str() cuts the result at the null. An integer prints as "2" in a 5-byte
  // buffer, and the padding left behind would make it differ from the expected "2".
  return buf.c_str();
}
std::vector<std::string> texts(const t_vecnumratmp* v) {
  std::vector<std::string> r;
  for (uint32_t i = 0; i < v->getSize(); ++i) r.push_back(text(v->get(i)));
  return r;
}

TEST_F(VecnumZQ, RangesOfRationals) {
  // Each row gives first value, last value and step as numerator and denominator, then the
  // expected elements and the expected error, 0 meaning none. The sums are exact, so a last value
  // that is hit is included: 0, 1/3, 2/3, 1. The final row would need 3000000001 elements.
  const struct {
    std::pair<long, long> a, b, s;
    std::vector<std::string> want;
    int err;
  } cases[] = {
      {{1, 1}, {2, 1}, {1, 2}, {"1", "3/2", "2"}, 0},
      {{0, 1}, {1, 1}, {1, 3}, {"0", "1/3", "2/3", "1"}, 0},
      {{0, 1}, {1, 1}, {2, 3}, {"0", "2/3"}, 0},  // the last value not reached
      {{2, 1}, {1, 1}, {1, 1}, {}, 244},
      {{1, 1}, {2, 1}, {-1, 1}, {}, 245},
      {{1, 1}, {1, 1}, {0, 1}, {}, 246},
      {{0, 1}, {1, 1}, {1, 3000000000L}, {}, 375},
  };
  for (const auto& c : cases) {
    // The bounds and the step are passed by address out of this vector, so it has to live until
    // the range has been built.
    t_vecnumratmp* e = qvec({c.a, c.b, c.s});
    // Starts null so that the error rows can tell that no vector was handed back, whether the call
    // left early or returned null.
    t_vecnumratmp* v = nullptr;
    if (c.err) {
      EXPECT_TRUE(raises(c.err, [&] { v = vecnumratmp_init_vnumr(&e->get(0), &e->get(1), &e->get(2)); })) << c.err;
      EXPECT_EQ(v, nullptr);
    } else {
      v = vecnumratmp_init_vnumr(&e->get(0), &e->get(1), &e->get(2));
      ASSERT_NE(v, nullptr);
      EXPECT_EQ(texts(v), c.want);
      v->Vdelete();
    }
    e->Vdelete();
  }
}

TEST_F(VecnumZQ, StorageAndElementsAsCoefficients) {
  auto* e = static_cast<t_vecnumratmp*>(t_vecnumratmp::new_vecnum(nullptr, 0));
  EXPECT_EQ(e->getData(), nullptr);
  // The last index of an empty vector is 0 - 1 in 32-bit unsigned arithmetic. A loop running up to
  // end() inclusive would therefore not stop at once on an empty vector.
  EXPECT_EQ(e->end(), 0xffffffffu);
  // No result to compare: the point is that clearing a vector whose data pointer is null returns
  // normally.
  e->set0();
  e->Vdelete();
  auto* z = new t_vecnumzratmp(nullptr, 10);
  // 10 elements of two rationals each. A GMP rational is two 16-byte integers on a 64-bit
  // platform, so 10 * 2 * 32 = 640.
  EXPECT_EQ(z->VgetMemsize(), 640u);
  EXPECT_EQ(z->Vwritefile_getcolmax(), 1);
  // Writes the real part alone; the imaginary part has to be zero from construction for the
  // element to count as real below.
  mpq_set_si(z->get(0).re, 1, 2);
  coef c = zlk_vecnum_data2coef(z, 0);
  EXPECT_EQ(c.flag, BH_RATMP);  // (1/2, 0) is real
  annulcoef(&c);
  // Extraction picks the simplest kind that holds the value: 4/2 is reduced to 2 and becomes an
  // integer, 0 the zero kind, and 1/3 stays a rational.
  t_vecnumratmp* q = qvec({{4, 2}, {0, 1}, {1, 3}, {0, 1}, {0, 1}, {0, 1}});
  coef two = zlk_vecnum_data2coef(q, 0), zero = zlk_vecnum_data2coef(q, 1), third = zlk_vecnum_data2coef(q, 2);
  EXPECT_EQ(two.flag, BH_INTMP);
  EXPECT_EQ(zero.flag, BH_ZERO);
  EXPECT_EQ(third.flag, BH_RATMP);
  // a range of positions: 1-based 2, 4 and 6
  q->set(tabnum_borne{2, 6, 2, 1}, *ratmpof(third));
  // Indices 1, 3 and 5 were overwritten. Index 2 already held 1/3 and index 4 keeps its 0, which
  // shows that the step of 2 was respected.
  EXPECT_EQ(texts(q), (std::vector<std::string>{"2", "1/3", "1/3", "1/3", "0", "1/3"}));
  annulcoef(&two);
  annulcoef(&third);
  z->Vdelete();
  q->Vdelete();
}

TEST_F(VecnumZQ, NumericalFileLines) {
  auto* z = new t_vecnumzratmp(nullptr, 1);
  mpq_set_si(z->get(0).re, 1, 2);
  mpq_set_si(z->get(0).im, 3, 1);
  t_vecnumratmp* q = qvec({{-1, 3}});
  struct {
    const t_vecnum* v;
    unsigned long long line;
    const char* text;
  } const cases[] = {{z, 0, "1/2 3\t"}, {z, 1, "0\t0\t"}, {q, 0, "-1/3\t"}, {q, 1, "0\t"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    FILE* t = tmpfile();
    EXPECT_EQ(c.v->Vwritefile_line(t, c.line), 1);
    // After the write, the file position is the number of bytes produced, which sizes the buffer.
    // The rewind is also what permits switching from writing to reading on the same stream.
    std::string out((size_t)ftell(t), '\0');
    rewind(t);
    out.resize(fread(out.data(), 1, out.size(), t));
    fclose(t);
    EXPECT_EQ(out, c.text);
  }
  z->Vdelete();
  q->Vdelete();
}

TEST_F(VecnumZQ, PartsAbsoluteValuesAndExtremes) {
  auto* z = new t_vecnumzratmp(nullptr, 2);
  mpq_set_si(z->get(0).re, 1, 2);
  mpq_set_si(z->get(0).im, 3, 1);
  mpq_set_si(z->get(1).im, -1, 1);
  // The last argument 0 keeps z alive, since the next call still reads its imaginary parts.
  auto* re = static_cast<t_vecnumratmp*>(z->Vreal(&ctx, 0));
  auto* im = static_cast<t_vecnumratmp*>(z->Vimag(&ctx, 1));  // releases z
  EXPECT_EQ(texts(re), (std::vector<std::string>{"1/2", "0"}));
  EXPECT_EQ(texts(im), (std::vector<std::string>{"3", "-1"}));
  auto* a = static_cast<t_vecnumratmp*>(im->Vabs(&ctx, 1));  // a new vector; im released
  EXPECT_EQ(texts(a), (std::vector<std::string>{"3", "1"}));
  // the extremes are constants of the mode
  ctx.setModenum(NUMRATMP);
  // The minimum occurs twice, so the search also meets a tie.
  t_vecnumratmp* m = qvec({{1, 2}, {1, 3}, {1, 3}});
  t_idcommon* lo = m->Vmin(0);
  t_idcommon* hi = m->Vmax(1);
  ASSERT_NE(lo, nullptr);
  ASSERT_NE(hi, nullptr);
  EXPECT_EQ(text(*ratmpof(static_cast<t_constante*>(lo)->getcoef())), "1/3");
  EXPECT_EQ(text(*ratmpof(static_cast<t_constante*>(hi)->getcoef())), "1/2");
  t_vecnumratmp* empty = qvec({});
  // Maximum and minimum of an empty vector have separate error numbers. The inner check applies if
  // the call returns after reporting: the result must then be null.
  EXPECT_TRUE(raises(149, [&] { EXPECT_EQ(empty->Vmax(0), nullptr); }));
  EXPECT_TRUE(raises(146, [&] { EXPECT_EQ(empty->Vmin(1), nullptr); }));
  // z, im, m and empty are absent because their last call was passed 1, which gives them up.
  // Deleting them here would free them twice.
  for (t_idcommon* p : {(t_idcommon*)re, (t_idcommon*)a, lo, hi}) p->Vdelete();
  ctx.setModenum(NUMDBL);
}

TEST_F(VecnumZQ, ZeroCoefficientEntries) {
  const short f = t_vecnumratmp::getregisteredflag();
  // The registered flag selects the row for rational vectors and the second index selects the
  // entry. The kind of the coefficient passed plays no part in that choice: the BH_RATMP power
  // below is called with a zero coefficient.
  t_vecnum_vtable& r = g_zlk_vecnum_vtable[f];
  const coef zero = coef_zero();
  t_vecnumratmp* v = qvec({{1, 2}, {0, 1}, {-3, 1}});
  // v + 0 not handed over: a new equal vector; handed over: the operand itself
  int reuse = 0;
  t_vecnum* n = r.create_or_use_coef[BH_ZERO](v, &reuse, BH_ZERO);
  ASSERT_NE(n, v);
  r.add_coef[BH_ZERO](n, v, zero);
  EXPECT_EQ(texts(static_cast<t_vecnumratmp*>(n)), texts(v));
  reuse = 1;
  EXPECT_EQ(r.create_or_use_coef[BH_ZERO](v, &reuse, BH_ZERO), v);
  // Cleared to tell the caller that the operand has been taken as the result. It must then be
  // released once, not as operand and result both.
  EXPECT_EQ(reuse, 0);
  // 0 - v, v * 0, v ^ 0 with a zero element (208, all ones all the same), v / 0 (302)
  r.coef_sub[BH_ZERO](n, zero, v);
  EXPECT_EQ(texts(static_cast<t_vecnumratmp*>(n)), (std::vector<std::string>{"-1/2", "0", "3"}));
  EXPECT_TRUE(raises(208, [&] { r.pow_coef[BH_ZERO](n, v, zero); }));
  EXPECT_EQ(texts(static_cast<t_vecnumratmp*>(n)), (std::vector<std::string>{"1", "1", "1"}));
  // n holds ones from the power just above, so three zeros prove that the product wrote all the
  // elements.
  r.mul_coef[BH_ZERO](n, v, zero);
  EXPECT_EQ(texts(static_cast<t_vecnumratmp*>(n)), (std::vector<std::string>{"0", "0", "0"}));
  EXPECT_TRUE(raises(302, [&] { r.div_coef[BH_ZERO](n, v, zero); }));
  // an exponent that is no integer
  EXPECT_TRUE(raises(175, [&] { r.pow_coef[BH_RATMP](n, v, zero); }));
  // a complex constant makes a complex rational vector and leaves the operand
  reuse = 1;
  t_vecnum* c = r.create_or_use_coef[BH_ZRATMP](v, &reuse, BH_ZRATMP);
  // Still 1: a rational vector cannot hold complex results, so v was not taken and remains the
  // caller's to delete, beside n and c.
  EXPECT_EQ(reuse, 1);
  EXPECT_TRUE(t_vecnumzratmp::issametype(c));
  for (t_idcommon* p : {(t_idcommon*)v, (t_idcommon*)n, (t_idcommon*)c}) p->Vdelete();
}

}  // namespace
