// OpenMath objects of the machine kinds as their export cells write them, byte
// for byte.
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include "coef/coefutil.h"
#include "numbers/machine_testing.h"
#include "numbers/machine/quadcoef.h"
#include "numbers/complex/zquadcoef.h"
#include "numbers/complex/zratcoef.h"
#include "scscp/om_capture.h"

namespace {

// Picks the export cell by c's own flag and returns what that cell wrote. The cast to unsigned
// char keeps the table index from going negative. c is only borrowed, so the caller still has to
// delete it.
std::string om(const coef& c) {
  return om_written([&](SCSCP_stFileclient** s) {
    EXPECT_NE(g_zlk_coef_vtable[(unsigned char)c.flag].export_openmath(nullptr, &c, s, false), 0);
  });
}

coef zratc(rationnel re, rationnel im) {
  coef z = coef_zero();
  coef_ptr<zrat*>(z) = zrat_cree(re, im);
  // The flag selects the table row, so without it om and deletecoef would go to another kind's
  // cells.
  z.flag = BH_ZRAT;
  return z;
}

// Both prefixes leave their OMA open, and the expected texts close it. In the complex rational
// case the real part 1/2 opens and closes a nested rational, while -5/1 is a bare OMI.
const std::string cart = "<OMA><OMS cd=\"complex1\" name=\"complex_cartesian\" />";
const std::string rat = "<OMA><OMS cd=\"nums1\" name=\"rational\" />";

TEST(MachineOpenmath, ObjectsOfEachKind) {
  machine_test_tables();
  t_test_cctx cctx;
  struct {
    const char* what;
    coef c;
    std::string text;
  } cases[] = {
      {"double", doublcoef(-0.1), "<OMF dec=\"-1.0000000000000001E-01\" />"},
      {"complex double", zdblc(1, -2.5), cart + "<OMF dec=\"+1.0000000000000000E+00\" /><OMF dec=\"-2.5000000000000000E+00\" /></OMA>"},
      {"rational 3/1", ratc(3, 1), "<OMI>3</OMI>"},
      {"rational -3/4", ratc(-3, 4), rat + "<OMI>-3</OMI><OMI>4</OMI></OMA>"},
      {"complex rational", zratc({1, 2}, {-5, 1}),
       cart + rat + "<OMI>1</OMI><OMI>2</OMI></OMA><OMI>-5</OMI></OMA>"},
      {"quad", quadstack2coef(1.5), "<OMF dec=\"+1.5000000000000000E+00\" />"},
      // each part of a complex quad carries 17 significant digits
      {"complex quad", zquadstack2coef({1.5, -0.1}),
       cart + "<OMF dec=\"1.5000000000000000E+000\" /><OMF dec=\"-1.0000000000000001E-001\" /></OMA>"},
  };
  for (auto& t : cases) {
    EXPECT_EQ(om(t.c), t.text) << t.what;
    g_zlk_coef_vtable[(unsigned char)t.c.flag].deletecoef(&t.c);
  }
}

// The texts of a complex quad read back to the very parts that were sent.
TEST(MachineOpenmath, ComplexQuadPartsReadBackExactly) {
  machine_test_tables();
  // Seventeen significant digits identify a double uniquely. The last pair is the smallest
  // subnormal and the lowest finite double.
  const double parts[][2] = {{1.0 / 3, -2.0 / 7}, {1e-300, 6.02214076e23}, {4.9406564584124654e-324, -1.7976931348623157e308}};
  for (auto& p : parts) {
    coef z = zquadstack2coef({p[0], p[1]});
    const std::string t = om(z);
    g_zlk_coef_vtable[BH_ZQUAD].deletecoef(&z);
    // If the first search fails, a + 1 wraps to 0 and the second fails too, so checking b covers
    // both.
    size_t a = t.find("dec=\""), b = t.find("dec=\"", a + 1);
    ASSERT_NE(b, std::string::npos) << t;
    EXPECT_EQ(strtod(t.c_str() + a + 5, nullptr), p[0]) << t;
    EXPECT_EQ(strtod(t.c_str() + b + 5, nullptr), p[1]) << t;
  }
}

}  // namespace
