// OpenMath objects of the machine kinds as their export cells write them.
#include <gtest/gtest.h>
#include "numbers/machine_testing.h"
#include "numbers/quadcoef.h"
#include "numbers/zquadcoef.h"
#include "numbers/zratcoef.h"
#include "scscp/scscp_omi.h"

namespace {

// Calls the export cell of c's own kind with a client on a temporary file and returns the text; a
// zero return from the cell fails the test without stopping it.
std::string om(const coef& c) {
  return machine_written([&](FILE* f) {
    SCSCP_stFileclient cl{f}, *pc = &cl;
    EXPECT_NE(g_zlk_coef_vtable[(unsigned char)c.flag].export_openmath(nullptr, &c, &pc, false), 0);
  });
}

TEST(MachineOpenmath, Objects) {
  machine_test_tables();
  t_test_cctx cctx;
  // A denominator of 1 drops out: 5/1 must give the same bytes as the plain integer writer for 5.
  EXPECT_EQ(om(ratc(5, 1)), machine_written([](FILE* f) {
              SCSCP_stFileclient cl{f}, *pc = &cl;
              SCSCP_io_writeOMIlonglong(&pc, 5, nullptr, nullptr);
            }));
  std::string q = om(ratc(3, 4));
  EXPECT_NE(q.find("nums1"), std::string::npos) << q;
  EXPECT_NE(q.find("rational"), std::string::npos) << q;
  std::string z = om(zdblc(1, 2));
  EXPECT_NE(z.find("complex_cartesian"), std::string::npos) << z;
  coef zq = zquadstack2coef({1.5, -1});
  std::string t = om(zq);
  EXPECT_NE(t.find("1.500000E+000"), std::string::npos) << t;
  EXPECT_NE(t.find("-1.000000E+000"), std::string::npos) << t;
  // The quad values are released by hand; ratc and zdblc keep their payload inside the coefficient
  // itself.
  g_zlk_coef_vtable[BH_ZQUAD].deletecoef(&zq);
  coef qd = quadstack2coef(1.5);
  EXPECT_EQ(om(qd), "<OMF dec=\"1.5\"/>");
  quad_deletecoef(&qd);
}

}  // namespace
