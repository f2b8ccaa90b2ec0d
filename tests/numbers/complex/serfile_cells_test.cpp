// The stored cell of every number kind in a binary series file: two cells of
// one value give one record byte for byte, whatever their memory held before
// and wherever their heap cells lie. A kind kept in a heap cell stores none of
// its cell's payload, a kind kept in the cell its value alone; the record read
// back is written the same.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "coef/coefutil.h"
#include "numbers/complex/intcomplcoef.h"
#include "numbers/intervals/intquadcoef.h"
#include "numbers/machine_testing.h"
#include "numbers/machine/quadcoef.h"
#include "numbers/complex/zquadcoef.h"
#include "numbers/complex/zratcoef.h"
#include "output/serfile.h"

namespace {

struct SerfileCells : testing::Test {
  t_test_cctx cctx;
  void SetUp() override {
    number_test_tables();
    static bool done = [] {
      if (!coef_kind_isbuilt(BH_ZINTDBL)) coefzintdbl_vtable_init();
      if (!coef_kind_isbuilt(BH_INTQUAD)) coefintquad_vtable_init();
      if (!coef_kind_isbuilt(BH_ZINTQUAD)) coefzintquad_vtable_init();
      return true;
    }();
    (void)done;
  }
};

std::string record(const coef& c) {
  return machine_written([&](FILE* f) {
    EXPECT_TRUE(savecell(c, f));
    EXPECT_TRUE(savecoef(c, f));
  });
}

// What the cell's memory held before its value: junk from byte `from` on.
coef soiled(coef c, size_t from, unsigned char junk) {
  memset(c.data + from, junk, sizeof c.data - from);
  memset(c.pad, junk, sizeof c.pad);
  return c;
}

coef with(void* cell, int kind) {
  coef c = coef_zero();
  coef_ptr<void*>(c) = cell;
  c.flag = static_cast<eBHTypeCoef>(kind);
  return c;
}

TEST_F(SerfileCells, OneValueGivesOneRecord) {
  struct {
    const char* what;
    coef (*make)();
    size_t width;  // the bytes of the stored cell's payload that hold the value
  } cases[] = {
      {"zero", [] { return coef_zero(); }, 0},
      {"double", [] { return doublcoef(-2.5); }, 8},
      {"complex double", [] { return zdblc(1.5, -3); }, 16},
      {"rational", [] { return ratc(-3, 7); }, 16},
      {"complex rational", [] { return with(zrat_cree({-1, 2}, {3, 4}), BH_ZRAT); }, 0},
      {"quad", [] { return quadstack2coef(1.5); }, 0},
      {"complex quad", [] { return zquadstack2coef({1, -2}); }, 0},
      {"double interval", [] { return intdbl2coef(intdbl_cree(-1.25, 3)); }, 0},
      {"complex double interval", [] { return zintdbl2coef(zintdbl_cree_infsup(-1, 2, 0.5, 4)); }, 0},
      {"quad interval",
       [] {
         const double a = -0.75, b = 0.5;
         return intquad2coef(intquad_cree(&a, &b));
       },
       0},
      {"complex quad interval",
       [] {
         const double a = -0.75, b = 0.5, c = 1, d = 2;
         return zintquad2coef(zintquad_cree_infsup(&a, &c, &b, &d));
       },
       0},
      {"GMP integer", [] { return intmp_strentierlong2coef("-123456789012345678901234567890"); }, 0},
      {"GMP rational", [] { return ratmp_numdenll2coef(-22, 7); }, 0},
      {"Gaussian GMP integer", [] { return zintmp_zint2coef(5, -9); }, 0},
      {"complex GMP rational", [] { return zratmp_numdencplx2coef(1, 3, -5, 7); }, 0},
      {"MPFR", [] { return fpmp_strreal2coef("-1.2345678901234567890123456789"); }, 0},
      {"MPC",
       [] {
         t_zfpmpcell z = zfpmp_cree();
         mpc_set_d_d(*z, 1.25, -3.5, MPC_RNDNN);
         return with(z, BH_ZFPMP);
       },
       0},
  };
  for (auto& k : cases) {
    coef a = k.make(), b = k.make();
    ASSERT_EQ(a.flag, b.flag) << k.what;
    // a heap cell's address stays where it is; every other byte is soiled
    const size_t from = k.width || a.flag == BH_ZERO ? k.width : 8;
    a = soiled(a, from, 0xa5);
    b = soiled(b, from, 0x5a);
    const std::string ra = record(a);
    EXPECT_EQ(record(b), ra) << k.what;
    ASSERT_GE(ra.size(), sizeof(coef)) << k.what;
    EXPECT_EQ(ra.substr(k.width, 28 - k.width), std::string(28 - k.width, '\0')) << k.what;
    EXPECT_EQ((signed char)ra[28], a.flag) << k.what;
    EXPECT_EQ(ra.substr(29, 3), std::string(3, '\0')) << k.what;

    FILE* f = machine_textfile("");
    fwrite(ra.data(), 1, ra.size(), f);
    rewind(f);
    t_loadcoef_vars vars{nullptr, 0};
    coef r = coef_zero();
    EXPECT_TRUE(loadcell(r, f, vars) && loadcoef(r, f, vars)) << k.what;
    EXPECT_EQ(fgetc(f), EOF) << k.what;
    fclose(f);
    EXPECT_EQ(record(r), ra) << k.what;
    annulcoef(&a);
    annulcoef(&b);
    annulcoef(&r);
  }
}

}  // namespace
