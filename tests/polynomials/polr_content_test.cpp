// Content transfer between polynomial containers: cells copied or moved into
// a sized destination, whole polynomials copied or handed over into another
// number kind, the shape copy, and the dense series polynomial's cells (what a
// move leaves behind checked under ASan).
#include <gtest/gtest.h>
#include <cmath>
#include <random>
#include <vector>
#include "coef/coefvalue.h"
#include "numbers/machine_testing.h"
#include "polynomials/polr_content.h"
#include "polynomials/polr_testing.h"

namespace {

// ---- every pair the callers use is built (the modular classes come with
// their own kinds) ----
typedef void (*t_inst)();
// The tables below take the address of each inst_ body, which makes the compiler instantiate the
// transfer call for that pair, so a pair with no matching overload fails the build. Nothing here
// calls the bodies, which is why the destination can be left unsized.
template <class D, class S>
void inst_copy_content() {
  D d;
  S s{};
  copy_content(d, s);
}
template <class D, class S>
void inst_move_content() {
  D d;
  S s{};
  move_content(d, s);
}
// keep is an ordinary run-time argument, so one instantiation compiles the copying and the moving
// path together; the 1 has no further meaning here.
template <class D, class S>
void inst_move_or_copy_content() {
  D d;
  S s{};
  move_or_copy_content(d, s, 1);
}
// Unlike the content calls, this one takes an unsized destination: the shape travels with the
// values. That makes it the form the sparse classes use too, while the content tables hold dense
// classes only.
template <class D, class S>
void inst_move_or_copy() {
  D d;
  S s{};
  move_or_copy(d, s, 0);
}
// Gives the destination the source's variable, degrees and room for its terms, but none of its
// values. The dense tests call it right before copy_content or move_content, which need a sized
// destination.
template <class D, class S>
void inst_copy_nocontent() {
  D d;
  S s{};
  copy_nocontent(d, s);
}
// Releases the cell array without releasing the numbers in it, so it fits a polynomial whose cells
// were already moved out.
template <class P>
void inst_clear_nocontent() {
  P p;
  clear_nocontent(p);
}
// The overload with a first and a last degree is used for polplein alone, so a plain function is
// enough. Its single entry sits in kCopyRange and is counted together with kCopyContent.
void inst_copy_range() {
  polplein d, s{};
  copy_content(d, s, 0, 1);
}
// Integers into rationals, also complex: moves beyond the ones listed above.
constexpr t_inst kIntegersIntoRationals[] = {
    &inst_move_content<t_polrdratmp, t_polrdintmp>,   &inst_move_content<t_polrdzratmp, t_polrdzintmp>,
    &inst_move_or_copy<t_polrdratmp, t_polrdintmp>,   &inst_move_or_copy<t_polrdzratmp, t_polrdzintmp>,
    &inst_move_or_copy<t_polrsratmp, t_polrsintmp>,   &inst_move_or_copy<t_polrszratmp, t_polrszintmp>,
    &inst_move_or_copy_content<t_polrdratmp, t_polrdintmp>,
};
// Destination first, source second. The pairs go from real to complex and from integer to rational
// to double; no entry drops an imaginary part.
constexpr t_inst kCopyContent[] = {
    &inst_copy_content<t_polrddbl, t_polrddbl>,
    &inst_copy_content<t_polrddbl, t_polrdintmp>,
    &inst_copy_content<t_polrddbl, t_polrdratmp>,
    &inst_copy_content<t_polrdquad, t_polrdquad>,
    &inst_copy_content<t_polrdzdbl, t_polrddbl>,
    &inst_copy_content<t_polrdzdbl, t_polrdzdbl>,
    &inst_copy_content<t_polrdzdbl, t_polrdintmp>,
    &inst_copy_content<t_polrdzdbl, t_polrdzintmp>,
    &inst_copy_content<t_polrdzdbl, t_polrdratmp>,
    &inst_copy_content<t_polrdzdbl, t_polrdzratmp>,
    &inst_copy_content<t_polrdzquad, t_polrdquad>,
    &inst_copy_content<t_polrdzquad, t_polrdzquad>,
    &inst_copy_content<t_polrdintmp, t_polrdintmp>,
    &inst_copy_content<t_polrdzintmp, t_polrdintmp>,
    &inst_copy_content<t_polrdzintmp, t_polrdzintmp>,
    &inst_copy_content<t_polrdratmp, t_polrdintmp>,
    &inst_copy_content<t_polrdratmp, t_polrdratmp>,
    &inst_copy_content<t_polrdzratmp, t_polrdintmp>,
    &inst_copy_content<t_polrdzratmp, t_polrdzintmp>,
    &inst_copy_content<t_polrdzratmp, t_polrdratmp>,
    &inst_copy_content<t_polrdzratmp, t_polrdzratmp>,
    &inst_copy_content<t_polrdfpmp, t_polrdfpmp>,
    &inst_copy_content<t_polrdzfpmp, t_polrdfpmp>,
    &inst_copy_content<t_polrdzfpmp, t_polrdzfpmp>,
    &inst_copy_content<t_polrdintdbl, t_polrdintdbl>,
    &inst_copy_content<polplein, polplein>,
};
// Twelve pairs of equal classes, then seven that change the number kind. Integers into rationals
// are moved as well, but those pairs are kept in kIntegersIntoRationals.
constexpr t_inst kMoveContent[] = {
    &inst_move_content<t_polrddbl, t_polrddbl>,
    &inst_move_content<t_polrdzdbl, t_polrdzdbl>,
    &inst_move_content<t_polrdintmp, t_polrdintmp>,
    &inst_move_content<t_polrdzintmp, t_polrdzintmp>,
    &inst_move_content<t_polrdzratmp, t_polrdzratmp>,
    &inst_move_content<t_polrdfpmp, t_polrdfpmp>,
    &inst_move_content<t_polrdzfpmp, t_polrdzfpmp>,
    &inst_move_content<t_polrdquad, t_polrdquad>,
    &inst_move_content<t_polrdzquad, t_polrdzquad>,
    &inst_move_content<t_polrdratmp, t_polrdratmp>,
    &inst_move_content<t_polrdintdbl, t_polrdintdbl>,
    &inst_move_content<polplein, polplein>,
    &inst_move_content<t_polrddbl, t_polrdintmp>,
    &inst_move_content<t_polrddbl, t_polrdratmp>,
    &inst_move_content<t_polrdzdbl, t_polrdintmp>,
    &inst_move_content<t_polrdzdbl, t_polrdzintmp>,
    &inst_move_content<t_polrdzdbl, t_polrdratmp>,
    &inst_move_content<t_polrdzdbl, t_polrdzratmp>,
    &inst_move_content<t_polrdzratmp, t_polrdratmp>,
};
// Holds the same pairs as kMoveContent in the same order, so a pair added to one table normally
// belongs in the other, with the shared count check raised for both.
constexpr t_inst kMoveOrCopyContent[] = {
    &inst_move_or_copy_content<t_polrddbl, t_polrddbl>,
    &inst_move_or_copy_content<t_polrdzdbl, t_polrdzdbl>,
    &inst_move_or_copy_content<t_polrdintmp, t_polrdintmp>,
    &inst_move_or_copy_content<t_polrdzintmp, t_polrdzintmp>,
    &inst_move_or_copy_content<t_polrdzratmp, t_polrdzratmp>,
    &inst_move_or_copy_content<t_polrdfpmp, t_polrdfpmp>,
    &inst_move_or_copy_content<t_polrdzfpmp, t_polrdzfpmp>,
    &inst_move_or_copy_content<t_polrdquad, t_polrdquad>,
    &inst_move_or_copy_content<t_polrdzquad, t_polrdzquad>,
    &inst_move_or_copy_content<t_polrdratmp, t_polrdratmp>,
    &inst_move_or_copy_content<t_polrdintdbl, t_polrdintdbl>,
    &inst_move_or_copy_content<polplein, polplein>,
    &inst_move_or_copy_content<t_polrddbl, t_polrdintmp>,
    &inst_move_or_copy_content<t_polrddbl, t_polrdratmp>,
    &inst_move_or_copy_content<t_polrdzdbl, t_polrdintmp>,
    &inst_move_or_copy_content<t_polrdzdbl, t_polrdzintmp>,
    &inst_move_or_copy_content<t_polrdzdbl, t_polrdratmp>,
    &inst_move_or_copy_content<t_polrdzdbl, t_polrdzratmp>,
    &inst_move_or_copy_content<t_polrdzratmp, t_polrdratmp>,
};
// The first 19 entries repeat the dense pairs of kMoveContent, the other 17 are sparse: twelve of
// equal classes and five that change the kind.
constexpr t_inst kMoveOrCopy[] = {
    &inst_move_or_copy<t_polrddbl, t_polrddbl>,
    &inst_move_or_copy<t_polrdzdbl, t_polrdzdbl>,
    &inst_move_or_copy<t_polrdintmp, t_polrdintmp>,
    &inst_move_or_copy<t_polrdzintmp, t_polrdzintmp>,
    &inst_move_or_copy<t_polrdzratmp, t_polrdzratmp>,
    &inst_move_or_copy<t_polrdfpmp, t_polrdfpmp>,
    &inst_move_or_copy<t_polrdzfpmp, t_polrdzfpmp>,
    &inst_move_or_copy<t_polrdquad, t_polrdquad>,
    &inst_move_or_copy<t_polrdzquad, t_polrdzquad>,
    &inst_move_or_copy<t_polrdratmp, t_polrdratmp>,
    &inst_move_or_copy<t_polrdintdbl, t_polrdintdbl>,
    &inst_move_or_copy<polplein, polplein>,
    &inst_move_or_copy<t_polrddbl, t_polrdintmp>,
    &inst_move_or_copy<t_polrddbl, t_polrdratmp>,
    &inst_move_or_copy<t_polrdzdbl, t_polrdintmp>,
    &inst_move_or_copy<t_polrdzdbl, t_polrdzintmp>,
    &inst_move_or_copy<t_polrdzdbl, t_polrdratmp>,
    &inst_move_or_copy<t_polrdzdbl, t_polrdzratmp>,
    &inst_move_or_copy<t_polrdzratmp, t_polrdratmp>,
    &inst_move_or_copy<t_polrsdbl, t_polrsdbl>,
    &inst_move_or_copy<t_polrszdbl, t_polrszdbl>,
    &inst_move_or_copy<t_polrsintmp, t_polrsintmp>,
    &inst_move_or_copy<t_polrszintmp, t_polrszintmp>,
    &inst_move_or_copy<t_polrszratmp, t_polrszratmp>,
    &inst_move_or_copy<t_polrsfpmp, t_polrsfpmp>,
    &inst_move_or_copy<t_polrszfpmp, t_polrszfpmp>,
    &inst_move_or_copy<t_polrsquad, t_polrsquad>,
    &inst_move_or_copy<t_polrszquad, t_polrszquad>,
    &inst_move_or_copy<t_polrsratmp, t_polrsratmp>,
    &inst_move_or_copy<t_polrsintdbl, t_polrsintdbl>,
    &inst_move_or_copy<polynome, polynome>,
    &inst_move_or_copy<t_polrsdbl, t_polrsratmp>,
    &inst_move_or_copy<t_polrszdbl, t_polrszintmp>,
    &inst_move_or_copy<t_polrszdbl, t_polrsratmp>,
    &inst_move_or_copy<t_polrszdbl, t_polrszratmp>,
    &inst_move_or_copy<t_polrszratmp, t_polrsratmp>,
};
// Reaches further than the content tables, for instance from complex to real or from quad to
// double. No value is carried over, so a caller can take the shape here and fill the cells with
// its own conversion.
constexpr t_inst kCopyNocontent[] = {
    &inst_copy_nocontent<t_polrddbl, t_polrddbl>,
    &inst_copy_nocontent<t_polrddbl, t_polrdquad>,
    &inst_copy_nocontent<t_polrddbl, t_polrdzdbl>,
    &inst_copy_nocontent<t_polrddbl, t_polrdintmp>,
    &inst_copy_nocontent<t_polrddbl, t_polrdratmp>,
    &inst_copy_nocontent<t_polrddbl, t_polrdfpmp>,
    &inst_copy_nocontent<t_polrddbl, t_polrdintdbl>,
    &inst_copy_nocontent<t_polrdquad, t_polrddbl>,
    &inst_copy_nocontent<t_polrdquad, t_polrdquad>,
    &inst_copy_nocontent<t_polrdquad, t_polrdzquad>,
    &inst_copy_nocontent<t_polrdquad, t_polrdintmp>,
    &inst_copy_nocontent<t_polrdquad, t_polrdratmp>,
    &inst_copy_nocontent<t_polrdquad, t_polrdfpmp>,
    &inst_copy_nocontent<t_polrdzdbl, t_polrddbl>,
    &inst_copy_nocontent<t_polrdzdbl, t_polrdzdbl>,
    &inst_copy_nocontent<t_polrdzdbl, t_polrdzquad>,
    &inst_copy_nocontent<t_polrdzdbl, t_polrdintmp>,
    &inst_copy_nocontent<t_polrdzdbl, t_polrdzintmp>,
    &inst_copy_nocontent<t_polrdzdbl, t_polrdratmp>,
    &inst_copy_nocontent<t_polrdzdbl, t_polrdzratmp>,
    &inst_copy_nocontent<t_polrdzdbl, t_polrdzfpmp>,
    &inst_copy_nocontent<t_polrdzquad, t_polrdquad>,
    &inst_copy_nocontent<t_polrdzquad, t_polrdzdbl>,
    &inst_copy_nocontent<t_polrdzquad, t_polrdzquad>,
    &inst_copy_nocontent<t_polrdzquad, t_polrdzintmp>,
    &inst_copy_nocontent<t_polrdzquad, t_polrdzratmp>,
    &inst_copy_nocontent<t_polrdzquad, t_polrdzfpmp>,
    &inst_copy_nocontent<t_polrdintmp, t_polrdintmp>,
    &inst_copy_nocontent<t_polrdintmp, t_polrdzintmp>,
    &inst_copy_nocontent<t_polrdzintmp, t_polrdintmp>,
    &inst_copy_nocontent<t_polrdzintmp, t_polrdzintmp>,
    &inst_copy_nocontent<t_polrdratmp, t_polrdintmp>,
    &inst_copy_nocontent<t_polrdratmp, t_polrdratmp>,
    &inst_copy_nocontent<t_polrdratmp, t_polrdzratmp>,
    &inst_copy_nocontent<t_polrdzratmp, t_polrdintmp>,
    &inst_copy_nocontent<t_polrdzratmp, t_polrdzintmp>,
    &inst_copy_nocontent<t_polrdzratmp, t_polrdratmp>,
    &inst_copy_nocontent<t_polrdzratmp, t_polrdzratmp>,
    &inst_copy_nocontent<t_polrdfpmp, t_polrddbl>,
    &inst_copy_nocontent<t_polrdfpmp, t_polrdquad>,
    &inst_copy_nocontent<t_polrdfpmp, t_polrdintmp>,
    &inst_copy_nocontent<t_polrdfpmp, t_polrdratmp>,
    &inst_copy_nocontent<t_polrdfpmp, t_polrdfpmp>,
    &inst_copy_nocontent<t_polrdfpmp, t_polrdzfpmp>,
    &inst_copy_nocontent<t_polrdfpmp, t_polrdintdbl>,
    &inst_copy_nocontent<t_polrdzfpmp, t_polrdzquad>,
    &inst_copy_nocontent<t_polrdzfpmp, t_polrdzintmp>,
    &inst_copy_nocontent<t_polrdzfpmp, t_polrdzratmp>,
    &inst_copy_nocontent<t_polrdzfpmp, t_polrdfpmp>,
    &inst_copy_nocontent<t_polrdzfpmp, t_polrdzfpmp>,
    &inst_copy_nocontent<t_polrdintdbl, t_polrddbl>,
    &inst_copy_nocontent<t_polrdintdbl, t_polrdquad>,
    &inst_copy_nocontent<t_polrdintdbl, t_polrdintmp>,
    &inst_copy_nocontent<t_polrdintdbl, t_polrdfpmp>,
    &inst_copy_nocontent<t_polrdintdbl, t_polrdintdbl>,
    &inst_copy_nocontent<t_polrdintfpmp, t_polrddbl>,
    &inst_copy_nocontent<t_polrdintfpmp, t_polrdquad>,
    &inst_copy_nocontent<t_polrdintfpmp, t_polrdfpmp>,
    &inst_copy_nocontent<t_polrdintfpmp, t_polrdintdbl>,
    &inst_copy_nocontent<t_polrdintfpmp, t_polrdintfpmp>,
    &inst_copy_nocontent<polplein, polplein>,
    &inst_copy_nocontent<t_polrsdbl, t_polrsdbl>,
    &inst_copy_nocontent<t_polrsdbl, t_polrsquad>,
    &inst_copy_nocontent<t_polrsdbl, t_polrsintmp>,
    &inst_copy_nocontent<t_polrsdbl, t_polrsratmp>,
    &inst_copy_nocontent<t_polrsdbl, t_polrsfpmp>,
    &inst_copy_nocontent<t_polrsdbl, t_polrsintdbl>,
    &inst_copy_nocontent<t_polrsquad, t_polrsdbl>,
    &inst_copy_nocontent<t_polrsquad, t_polrsintmp>,
    &inst_copy_nocontent<t_polrsquad, t_polrsratmp>,
    &inst_copy_nocontent<t_polrsquad, t_polrsfpmp>,
    &inst_copy_nocontent<t_polrszdbl, t_polrsdbl>,
    &inst_copy_nocontent<t_polrszdbl, t_polrszdbl>,
    &inst_copy_nocontent<t_polrszdbl, t_polrszquad>,
    &inst_copy_nocontent<t_polrszdbl, t_polrsintmp>,
    &inst_copy_nocontent<t_polrszdbl, t_polrszintmp>,
    &inst_copy_nocontent<t_polrszdbl, t_polrsratmp>,
    &inst_copy_nocontent<t_polrszdbl, t_polrszratmp>,
    &inst_copy_nocontent<t_polrszdbl, t_polrszfpmp>,
    &inst_copy_nocontent<t_polrszquad, t_polrsquad>,
    &inst_copy_nocontent<t_polrszquad, t_polrszquad>,
    &inst_copy_nocontent<t_polrszquad, t_polrszintmp>,
    &inst_copy_nocontent<t_polrszquad, t_polrszratmp>,
    &inst_copy_nocontent<t_polrszquad, t_polrszfpmp>,
    &inst_copy_nocontent<t_polrszintmp, t_polrsintmp>,
    &inst_copy_nocontent<t_polrszintmp, t_polrszintmp>,
    &inst_copy_nocontent<t_polrsratmp, t_polrsintmp>,
    &inst_copy_nocontent<t_polrsratmp, t_polrsratmp>,
    &inst_copy_nocontent<t_polrszratmp, t_polrsintmp>,
    &inst_copy_nocontent<t_polrszratmp, t_polrszintmp>,
    &inst_copy_nocontent<t_polrszratmp, t_polrsratmp>,
    &inst_copy_nocontent<t_polrszratmp, t_polrszratmp>,
    &inst_copy_nocontent<t_polrsfpmp, t_polrsdbl>,
    &inst_copy_nocontent<t_polrsfpmp, t_polrsquad>,
    &inst_copy_nocontent<t_polrsfpmp, t_polrsintmp>,
    &inst_copy_nocontent<t_polrsfpmp, t_polrsratmp>,
    &inst_copy_nocontent<t_polrsfpmp, t_polrsintdbl>,
    &inst_copy_nocontent<t_polrszfpmp, t_polrszquad>,
    &inst_copy_nocontent<t_polrszfpmp, t_polrszintmp>,
    &inst_copy_nocontent<t_polrszfpmp, t_polrszratmp>,
    &inst_copy_nocontent<t_polrszfpmp, t_polrsfpmp>,
    &inst_copy_nocontent<t_polrszfpmp, t_polrszfpmp>,
    &inst_copy_nocontent<t_polrsintdbl, t_polrsdbl>,
    &inst_copy_nocontent<t_polrsintdbl, t_polrsquad>,
    &inst_copy_nocontent<t_polrsintdbl, t_polrsintmp>,
    &inst_copy_nocontent<t_polrsintdbl, t_polrsfpmp>,
    &inst_copy_nocontent<polynome, polynome>,
};
// Dense classes only: they keep their numbers in one array that can be freed by itself, whereas a
// sparse polynomial holds each number inside a node.
constexpr t_inst kClearNocontent[] = {
    &inst_clear_nocontent<t_polrddbl>,
    &inst_clear_nocontent<t_polrdzdbl>,
    &inst_clear_nocontent<t_polrdintmp>,
    &inst_clear_nocontent<t_polrdzintmp>,
    &inst_clear_nocontent<t_polrdzratmp>,
    &inst_clear_nocontent<t_polrdfpmp>,
    &inst_clear_nocontent<t_polrdzfpmp>,
    &inst_clear_nocontent<t_polrdquad>,
    &inst_clear_nocontent<t_polrdzquad>,
    &inst_clear_nocontent<t_polrdratmp>,
    &inst_clear_nocontent<t_polrdintdbl>,
    &inst_clear_nocontent<t_polrdintfpmp>,
    &inst_clear_nocontent<polplein>,
};
constexpr t_inst kCopyRange[] = {&inst_copy_range};
// The counts catch an entry added or lost by accident: 26 pairs plus the range overload make 27.
// They do not notice one pair replaced by another or listed twice, so compare the entries when a
// table changes.
static_assert(std::size(kCopyContent) + std::size(kCopyRange) == 27);
static_assert(std::size(kMoveContent) == 19 && std::size(kMoveOrCopyContent) == 19);
static_assert(std::size(kMoveOrCopy) == 36);
static_assert(std::size(kCopyNocontent) == 107);
static_assert(std::size(kClearNocontent) == 13);
// Two content moves, four whole hand-overs and one move-or-copy of content.
static_assert(std::size(kIntegersIntoRationals) == 7);

class PolrContent : public PolrTest {
 protected:
  // gtest builds a new fixture for each test, so this setup is done before any test body creates a
  // coef.
  PolrContent() { machine_test_tables(); }
};

// An untouched sentinel in every destination cell outside the source's range.
TEST_F(PolrContent, OnlyTheSourceDegreesAreWritten) {
  struct Case {
    const char* what;
    // Degree of the first source cell; the cells of src follow upward from it. It is ignored when
    // src is empty.
    int sdmin;
    std::vector<long> src;  // empty: the empty source
    // Lowest degree, highest degree, then the six cells for degrees -2 to 3. In the nested case
    // the source covers degrees 0 to 2, so 1, 2, 3 land at positions 2 to 4 and the 9s around them
    // must survive.
    t_dense want;
  } cases[] = {
      {"empty source", 0, {}, {-2, 3, {9, 9, 9, 9, 9, 9}}},
      {"nested", 0, {1, 2, 3}, {-2, 3, {9, 9, 1, 2, 3, 9}}},
      {"at the bottom", -2, {4}, {-2, 3, {4, 9, 9, 9, 9, 9}}},
      {"whole range", -2, {1, 0, 0, 0, 0, 6}, {-2, 3, {1, 0, 0, 0, 0, 6}}},
  };
  for (const Case& c : cases)
    for (int keep : {1, 0}) {
      t_polrdintmp s, d;
      if (c.src.empty()) init_set0(s);
      else dense_set(s, x, c.sdmin, c.src);
      d.init_set(x, -2, 3);
      // Only cells outside the source's range get a number here. Those inside stay as init_set
      // left them, because the transfer creates the numbers there. The test for an empty src turns
      // all six cells into sentinels whatever bounds the empty source reports.
      for (int deg = -2; deg <= 3; ++deg)
        if (deg < s.getdegreemin() || deg > s.getdegreemax() || c.src.empty()) setv(*d.getcoef(deg), 9);
      move_or_copy_content(d, s, keep);
      EXPECT_EQ(dense_of(d), c.want) << c.what << " keep " << keep;
      EXPECT_EQ(d.getvar(), x);
      // A copy must leave the source as it was: three values from degree 0 still end at 0 + 3 - 1
      // = 2. After a move the source's cells are not read again.
      if (keep && !c.src.empty()) {
        EXPECT_EQ(dense_of(s), (t_dense{c.sdmin, c.sdmin + (int)c.src.size() - 1, c.src})) << c.what;
      }
      clear(s);  // after a move: the array only
      clear(d);
    }
}

// A value of an integer cell (kind 22) moved into an array, along a second
// array and back into a cell: one limb lives inside its cell and is copied,
// larger values travel by their limbs. A freed limb read or freed twice shows
// under ASan.
TEST_F(PolrContent, IntegerCellValuesTravelThroughArrays) {
  // One limb and three limbs take the two different paths through an integer cell.
  for (int limbs : {1, 3}) {
    mpz_t v;
    mpz_init_set_si(v, -12345);
    // For three limbs the shift is 64 * 2 = 128 bits; 12345 needs 14 bits, so the product has 142
    // bits and fills three 64-bit limbs. For one limb the shift is 0.
    mpz_mul_2exp(v, v, 64 * (limbs - 1));
    ASSERT_EQ(mpz_size(v), (size_t)limbs);
    // v stays a separate number: it is the reference for every comparison below and is cleared at
    // the end of the round.
    coef cell = copy2coef(v);
    ASSERT_EQ(cell.flag, BH_INTMP);
    t_polrdintmp a, b;
    a.init_set(x, 4, 5);
    // move_content walks the whole range 4 to 5, so the neighbour needs a live number as well.
    mpz_init_set_ui(*a.getcoef(5), 7);
    // The target cell is raw and receives the value without being initialised first. With keep
    // false the coef gives up its value, so cell must not be used or released after this line.
    move_or_copy(*a.getcoef(4), coef_ptr<t_intmpcell>(cell), false);  // the cell is freed
    b.init_set(x, 4, 5);
    move_content(b, a);
    // Clearing a before b is read makes the check meaningful: a value in b that still relied on
    // a's storage would be a read of freed memory.
    clear(a);
    EXPECT_EQ(mpz_cmp(*b.getcoef(4), v), 0) << limbs;
    coef back = move2coef(*b.getcoef(4));
    // The value at degree 4 already belongs to back, so this releases the 7 at degree 5 and the
    // array. Reading back afterwards proves that it holds its own limbs.
    clear(b);
    ASSERT_EQ(back.flag, BH_INTMP);
    EXPECT_EQ(mpz_cmp(*coef_ptr<t_intmpcell>(back), v), 0) << limbs;
    // and a cell's value through a hand-over between containers
    t_polrdratmp r;
    t_polrdintmp c;
    c.init_set(x, 1, 1);
    move_or_copy(*c.getcoef(1), coef_ptr<t_intmpcell>(back), false);
    // An integer handed over to a rational becomes its numerator over a denominator of 1.
    move_or_copy(r, c, 0);
    // The hand-over also disposes of c's array, which is why c has no clear of its own.
    EXPECT_EQ(c.getvar(), nullptr);
    EXPECT_EQ(mpz_cmp(mpq_numref(*r.getcoef(1)), v), 0) << limbs;
    EXPECT_EQ(mpz_cmp_ui(mpq_denref(*r.getcoef(1)), 1), 0) << limbs;
    clear(r);
    mpz_clear(v);
  }
}

TEST_F(PolrContent, SameClassHandOverKeepsTheStorage) {
  t_polrdfpmp d, e;
  d.init_set(x, 0, 1);
  mpfr_init_set_ui(*d.getcoef(0), 1, MPFR_RNDN);
  mpfr_init_set_ui(*d.getcoef(1), 2, MPFR_RNDN);
  // Keeping the address shows that the array itself changes owner; equal values alone would also
  // pass after a cell-by-cell copy.
  auto* arr = d.getarray();
  move_or_copy(e, d, 0);
  EXPECT_EQ(e.getarray(), arr);
  EXPECT_EQ(d.getvar(), nullptr);
  EXPECT_EQ(d.getarray(), nullptr);
  // The empty state has its highest degree below its lowest, so a loop from -1 to -2 does nothing.
  EXPECT_EQ(d.getdegreemin(), -1);
  EXPECT_EQ(d.getdegreemax(), -2);
  clear(e);

  t_polrsintmp s, t;
  // For a sparse polynomial the numbers after the variable are the highest degree and the term
  // count, here 8 and 2, not a lowest and a highest degree as in the dense classes.
  s.init_set(x, 8, 2);
  // insertnext puts the new node after the given one, or at the head for nullptr, and returns it.
  // The number in the node still has to be initialised by the caller.
  auto* n = s.insertnext(3, nullptr);
  mpz_init_set_ui(n->c, 3);
  mpz_init_set_ui(s.insertnext(8, n)->c, 8);
  move_or_copy(t, s, 0);
  EXPECT_EQ(t.getrootterm(), n);
  EXPECT_EQ(s.getrootterm(), nullptr);
  EXPECT_EQ(s.getvar(), nullptr);
  EXPECT_EQ(s.gettotalterm(), 0u);
  clear(t);

  polplein p, q;
  // The aggregate takes over the new cell array for degrees 2 to 3, and both cells are filled
  // before the hand-over.
  p = polplein{x, polplein_newcells(2, 3), 2, 3, 0};
  *p.getcoef(2) = coef_zero();
  double three = 3;
  *p.getcoef(3) = doublcoef(three);
  coef* cells = p.cells;
  move_or_copy(q, p, 0);
  EXPECT_EQ(q.cells, cells);
  EXPECT_EQ(p.cells, nullptr);
  EXPECT_EQ(p.var, nullptr);
  // Releases q's cells and array; p holds nothing any more and needs no release.
  effpolp(q);
}

TEST_F(PolrContent, ElementConversions) {
  t_polrddbl d;
  d.init_set(x, 0, 0);
  *d.getcoef(0) = -2.5;
  t_polrdzdbl z;
  // The shape has to come first: copy_content writes into cells that must already exist.
  copy_nocontent(z, d);
  copy_content(z, d);
  EXPECT_EQ(z.getcoef(0)->re, -2.5);
  EXPECT_EQ(z.getcoef(0)->im, 0.0);
  // -0.0 compares equal to 0.0, so the line above cannot see a wrong sign. The negative source
  // value would reveal a sign carried into the imaginary part.
  EXPECT_FALSE(std::signbit(z.getcoef(0)->im));
  t_polrdquad qd;
  qd.init_set(x, 0, 0);
  *qd.getcoef(0) = 4;
  t_polrdzquad zq;
  copy_nocontent(zq, qd);
  copy_content(zq, qd);
  EXPECT_EQ(zq.getcoef(0)->re, 4);
  EXPECT_EQ(zq.getcoef(0)->im, 0);
  clear(d), clear(z), clear(qd), clear(zq);

  // GMP to double truncates toward zero, copied or moved
  for (int keep : {1, 0}) {
    t_polrdintmp g;
    g.init_set(x, 0, 0);
    mpz_init_set_ui(*g.getcoef(0), 1);
    mpz_mul_2exp(*g.getcoef(0), *g.getcoef(0), 53);
    // The value is 2^53 + 3 = 9007199254740995, halfway between the doubles ending in 994 and 996.
    // Rounding to nearest even would give 996, so the expected 994 can only come from truncation.
    mpz_add_ui(*g.getcoef(0), *g.getcoef(0), 3);
    t_polrddbl r;
    move_or_copy(r, g, keep);
    EXPECT_EQ(*r.getcoef(0), 9007199254740994.0) << keep;
    clear(g), clear(r);
  }

  // MPC from MPFR at the MPFR value's precision, not the context's
  ASSERT_NE(ctx.getMpfrBitPrecision(), 300);
  t_polrdfpmp f;
  f.init_set(x, 0, 0);
  // 300 bits differ from the context's precision, as asserted above; otherwise the test could not
  // tell which of the two was used.
  mpfr_init2(*f.getcoef(0), 300);
  mpfr_set_ui(*f.getcoef(0), 1, MPFR_RNDN);
  // 1/3 has no finite binary form, so a copy made with fewer bits would differ in value and fail
  // the exact comparison below.
  mpfr_div_ui(*f.getcoef(0), *f.getcoef(0), 3, MPFR_RNDN);
  t_polrdzfpmp c;
  copy_nocontent(c, f);
  copy_content(c, f);
  EXPECT_EQ(mpfr_get_prec(mpc_realref(*c.getcoef(0))), 300);
  EXPECT_EQ(mpfr_cmp(mpc_realref(*c.getcoef(0)), *f.getcoef(0)), 0);
  // The imaginary part needs its own check because a newly initialised MPC number is NaN, not
  // zero.
  EXPECT_TRUE(mpfr_zero_p(mpc_imagref(*c.getcoef(0))));
  clear(f), clear(c);
}

TEST_F(PolrContent, SeriesCellsByRange) {
  polplein s, d;
  s = polplein{x, polplein_newcells(0, 3), 0, 3, 0};
  // Cell k holds k + 1, so a value written to the wrong degree is noticed.
  for (int k = 0; k <= 3; ++k) {
    double v = k + 1;
    *s.getcoef(k) = doublcoef(v);
  }
  copy_nocontent(d, s);
  // A first degree above the last is an empty range, and the cells keep the zero that the shape
  // copy gave them.
  copy_content(d, s, 2, 1);  // nothing
  for (int k = 0; k <= 3; ++k) EXPECT_EQ(d.getcoef(k)->flag, BH_ZERO);
  // Both ends are included: degrees 1 and 2 are written, 0 and 3 stay zero.
  copy_content(d, s, 1, 2);
  EXPECT_EQ(d.getcoef(0)->flag, BH_ZERO);
  for (int k : {1, 2}) {
    ASSERT_EQ(d.getcoef(k)->flag, BH_DBL);
    EXPECT_EQ(*reinterpret_cast<const double*>(d.getcoef(k)->data), k + 1.0);
  }
  EXPECT_EQ(d.getcoef(3)->flag, BH_ZERO);
  // d must be released before the next shape copy, which gives it a new array.
  effpolp(d);
  // moved: the source's cells become zero and its array alone is freed
  copy_nocontent(d, s);
  move_content(d, s);
  for (int k = 0; k <= 3; ++k) EXPECT_EQ(s.getcoef(k)->flag, BH_ZERO);
  // Enough for s because the move left nothing but zero cells; for a source that still held
  // values, the cells would have to be released too.
  clear_nocontent(s);
  EXPECT_EQ(s.cells, nullptr);
  EXPECT_EQ(s.degreemax, -2);
  effpolp(d);
}

// In a cell, the dense count word after the record is the destination's own;
// a sparse shape copy takes the source's count.
TEST_F(PolrContent, ShapeCopyAndTheTermCount) {
  coef cell = coef_zero();
  // d is a view into cell and not a separate object, so the count written below lies in the cell
  // itself.
  t_polrddbl& d = coef2type<t_polrddbl>(cell);
  init_set0(d);
  // A marker unrelated to the source's two terms; finding 7 afterwards shows that the shape copy
  // did not touch the word.
  d.settotalterm(7);
  t_polrdintmp s;
  dense_set(s, x, -1, {1, 2});
  copy_nocontent(d, s);
  EXPECT_EQ(d.gettotalterm(), 7u);
  EXPECT_EQ(d.getdegreemin(), -1);
  EXPECT_EQ(d.getdegreemax(), 0);
  EXPECT_EQ(*d.getcoef(0), 0.0);  // zero bytes
  clear(d), clear(s);

  t_polrsratmp r;
  // The count says 5 although just one node follows, so the test can tell a count taken from the
  // source from one made by counting nodes.
  r.init_set(x, 12, 5);
  mpq_init(r.insertnext(4, nullptr)->c);
  t_polrsdbl e;
  // Starts with another variable, bound and count, so each of them has to be replaced by the
  // source's.
  e.init_set(y, 0, 1);
  copy_nocontent(e, r);
  EXPECT_EQ(e.gettotalterm(), 5u);
  EXPECT_EQ(e.getdegreemax(), 12);
  EXPECT_EQ(e.getvar(), x);
  ASSERT_NE(e.getrootterm(), nullptr);
  EXPECT_EQ(e.getrootterm()->deg, 4);
  EXPECT_EQ(e.getrootterm()->next, nullptr);
  e.getrootterm()->c = 0;
  clear(e), clear(r);
  t_polrsdbl empty, f;
  init_set0(empty);
  copy_nocontent(f, empty);
  EXPECT_EQ(f.getrootterm(), nullptr);
  EXPECT_EQ(f.getdegreemax(), -2);
}

// Random polynomials handed over into another number kind end equal to their
// copies, dense and sparse; the moved source is empty and ASan sees every
// number released once.
template <class D, class S>
void copy_equals_move(t_variable* x, std::mt19937& rng, bool (*same)(const typename D::elem_t&, const typename D::elem_t&),
                      void (*set)(typename S::elem_t&, long, long)) {
  // Both ends are included, so a polynomial of zero terms is among the cases.
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int round = 0; round < 50; ++round) {
    S a, b;
    const int n = pick(0, 5), dmin = pick(-3, 3);
    // Having an array marks the dense classes; the other branch builds the sparse ones. With n = 3
    // and dmin = -1, the dense degrees are -1, 0, 1 and the sparse ones -1, 1, 3.
    if constexpr (requires { a.getarray(); }) {
      if (n == 0) init_set0(a);
      else {
        a.init_set(x, dmin, dmin + n - 1);
        for (int i = 0; i < n; ++i) set(*a.getcoef(dmin + i), pick(-40, 40), pick(-9, 9));
      }
    } else {
      // The bound may lie above the last term: for n = 3 and dmin = -1 it is 5 while the last
      // degree is 3. With n = 0 the null variable and -2 describe the empty polynomial.
      a.init_set(n ? x : nullptr, n ? dmin + 2 * n : -2, (uint32_t)n);
      typename S::node_t* last = nullptr;
      for (int i = 0; i < n; ++i) {
        // Passing the previous node each time appends, which keeps the degrees in ascending order.
        last = a.insertnext(dmin + 2 * i, last);
        set(last->c, pick(-40, 40), pick(1, 9));
      }
    }
    // The move empties its source, so the two transfers need equal but separate inputs.
    copy(b, a);
    D copied, moved;
    move_or_copy(copied, a, 1);
    move_or_copy(moved, b, 0);
    ASSERT_EQ(b.getvar(), nullptr);
    ASSERT_TRUE(zlk_iszero(b));
    ASSERT_EQ(moved.getvar(), copied.getvar());
    ASSERT_EQ(moved.getdegreemax(), copied.getdegreemax());
    auto m = moved.getiter();
    // end() is true while the iterator stands on a term, so it serves as the loop's condition for
    // continuing. Both iterators advance together, and the check after the loop catches extra
    // terms in the moved result.
    for (auto c = copied.getiter(); c.end(); c.next(), m.next()) {
      ASSERT_TRUE(m.end());
      ASSERT_EQ(m.getdegree(), c.getdegree());
      ASSERT_TRUE(same(*m.getcoef(), *c.getcoef())) << round;
    }
    ASSERT_FALSE(m.end());
    // b is left out because the hand-over emptied it; a was only copied and still owns its
    // numbers.
    clear(a), clear(copied), clear(moved);
  }
}
// The factor 2^100 makes each non-zero value longer than one 64-bit limb, so its limbs really have
// to change owner. The last parameter is unused and only fits the signature of set.
void setz(__mpz_struct (&c)[1], long a, long) {
  mpz_init_set_si(c, a);
  mpz_mul_2exp(c, c, 100);
}
void setzz(t_zintmp& c, long a, long b) {
  setz(c.re, a, 0);
  setz(c.im, b, 0);
}
// The denominator |b| + 1 is never zero, even for b = 0. Canonical form is required by mpq_equal:
// a = 4, b = -9 gives 4/10, stored as 2/5.
void setq(__mpq_struct (&c)[1], long a, long b) {
  mpq_init(c);
  mpq_set_si(c, a, (unsigned long)(b < 0 ? -b : b) + 1);
  mpq_canonicalize(c);
}
// The arguments are swapped for the imaginary part, so the two parts normally differ and a mix-up
// of them shows.
void setzq(t_zratmp& c, long a, long b) {
  setq(c.re, a, b);
  setq(c.im, b, a);
}
bool sameq(const __mpq_struct (&a)[1], const __mpq_struct (&b)[1]) { return mpq_equal(a, b); }
bool samezq(const t_zratmp& a, const t_zratmp& b) { return mpq_equal(a.re, b.re) && mpq_equal(a.im, b.im); }
// Exact equality is right here: both results come from the same source values by the same
// conversion, so they must not differ even by rounding.
bool samed(const double& a, const double& b) { return a == b; }
bool samezd(const complexe& a, const complexe& b) { return a.re == b.re && a.im == b.im; }

TEST_F(PolrContent, HandOverIntoAnotherKindEqualsTheCopy) {
  // The fixed seed makes a failing round repeatable. All calls below share the generator, so
  // adding or reordering them changes the polynomials of the later ones.
  std::mt19937 rng(17);
  copy_equals_move<t_polrdratmp, t_polrdintmp>(x, rng, sameq, setz);
  copy_equals_move<t_polrsratmp, t_polrsintmp>(x, rng, sameq, setz);
  copy_equals_move<t_polrdzratmp, t_polrdzintmp>(x, rng, samezq, setzz);
  copy_equals_move<t_polrszratmp, t_polrszintmp>(x, rng, samezq, setzz);
  copy_equals_move<t_polrdzratmp, t_polrdratmp>(x, rng, samezq, setq);
  copy_equals_move<t_polrszratmp, t_polrsratmp>(x, rng, samezq, setq);
  copy_equals_move<t_polrddbl, t_polrdratmp>(x, rng, samed, setq);
  copy_equals_move<t_polrsdbl, t_polrsratmp>(x, rng, samed, setq);
  copy_equals_move<t_polrdzdbl, t_polrdzratmp>(x, rng, samezd, setzq);
  copy_equals_move<t_polrszdbl, t_polrszintmp>(x, rng, samezd, setzz);
}

}  // namespace
