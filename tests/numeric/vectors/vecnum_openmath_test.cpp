// The machine vectors in the form a peer rebuilds them from: every element
// exact in both encodings, the other kinds and malformed forms refused with
// a numbered error.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>
#include "numeric/vectors/vecnum_testing.h"
#include "numeric/vectors/vecnumdbl.h"
#include "numeric/vectors/vecnummp.h"
#include "runtime/standin.h"
#include "scscp/om_capture.h"

namespace {

// Round-trips machine-float vectors, real and complex, through their OpenMath form and checks what
// the exporter and importer refuse. The exporter's output is captured as a string in XML or
// binary, read_back decodes that string and imports a vector from it, and bits turns both vectors
// into integers for an exact comparison. The refusal test feeds hand-written XML through the same
// read_back, so both directions share one import path. The vector tables are set up before each
// test.
class VecnumOpenMath : public VecnumWorld {
 protected:
  void SetUp() override {
    VecnumWorld::SetUp();
    vecnum_all_test_tables();
  }
};

// The bits of each part, so that -0 and a NaN compare as what they are.
std::vector<uint64_t> bits(const t_vecnum* v) {
  // A complex element counts as two parts, so four complex values need eight doubles. The quad
  // copies below write into this same buffer, which has eight bytes per part.
  const bool complex = v->getFlag() == IDF_VECZDBL || v->getFlag() == IDF_VECZQUAD;
  std::vector<double> parts((complex ? 2 : 1) * v->getSize());
  switch (v->getFlag()) {
    case IDF_VECDBL: v->Vcopyto_double(parts.data(), v->getSize()); break;
    case IDF_VECQUAD: v->Vcopyto_float128(parts.data(), v->getSize()); break;
    case IDF_VECZDBL: v->Vcopyto_doubleComplex(reinterpret_cast<complexe*>(parts.data()), v->getSize()); break;
    // Reached by IDF_VECZQUAD; any other kind would also land here, with a buffer sized for real
    // elements.
    default: v->Vcopyto_float128Complex(reinterpret_cast<zquad*>(parts.data()), v->getSize()); break;
  }
  std::vector<uint64_t> r;
  for (double x : parts) {
    uint64_t b;
    memcpy(&b, &x, 8);
    r.push_back(b);
  }
  return r;
}

// Imports one vector of the given kind, which the caller must delete. On success the cursor has to
// be null, meaning that every node was consumed; a null result is exempt, since a refusal may stop
// midway.
t_vecnum* read_back(t_cctx* ctx, int flag, const std::string& object) {
  t_omdecoded d(object);
  EXPECT_TRUE(d.ok()) << object.substr(0, 200);
  SCSCP_omnode_t* cursor = d.inside();
  SCSCP_stFileclient* stream = d.stream();
  t_vecnum* v = vecnum_import_openmath_values(ctx, flag, &stream, cursor);
  EXPECT_TRUE(!v || cursor == nullptr);
  return v;
}

TEST_F(VecnumOpenMath, MachineVectorsComeBackBitForBit) {
  const double inf = std::numeric_limits<double>::infinity();
  // Values that a careless text form would lose: inexact decimals, a negative zero, a subnormal
  // and both infinities. Paired up, they put -0.0 and inf into imaginary parts.
  const std::vector<double> x = {0.1, -0.0, 1e-310, inf, -inf, 1.0 / 3, -2.5e300, 7};
  std::vector<complexe> z;
  for (size_t k = 0; k + 1 < x.size(); k += 2) z.push_back({x[k], x[k + 1]});
  auto* zq = new t_vecnumzquad(nullptr, z.size());
  zq->Vcopyfrom_float128Complex(reinterpret_cast<const zquad*>(z.data()), z.size());
  auto* zd = new t_vecnumzdbl(nullptr, z.size());
  for (size_t k = 0; k < z.size(); ++k) zd->set(k, z[k]);
  t_vecnum* cases[] = {vec(x), vec<t_vecnumquad>(x), zd, zq, vec({})};
  for (t_vecnum* v : cases)
    for (SCSCP_encodingtype encoding : {SCSCP_encodingtype_XML, SCSCP_encodingtype_Binary}) {
      const std::string object = om_object(
          [&](SCSCP_stFileclient** s) { EXPECT_EQ(vecnum_export_openmath_values(&ctx, s, v), 1); }, encoding);
      t_vecnum* back = nullptr;
      EXPECT_TRUE(quiet([&] { back = read_back(&ctx, v->getFlag(), object); })) << v->Vgettypename();
      ASSERT_NE(back, nullptr) << v->Vgettypename();
      EXPECT_EQ(back->getFlag(), v->getFlag());
      EXPECT_EQ(back->getSize(), v->getSize());
      EXPECT_EQ(bits(back), bits(v)) << v->Vgettypename() << " " << encoding;
      back->Vdelete();
    }
  for (t_vecnum* v : cases) v->Vdelete();
}

// What is no such vector: error 516, and no vector.
TEST_F(VecnumOpenMath, OtherKindsAndMalformedFormsAreRefused) {
  t_vecnum* exact = qvec({{1, 3}});
  EXPECT_TRUE(raises(516, [&] {
    om_written([&](SCSCP_stFileclient** s) { EXPECT_EQ(vecnum_export_openmath_values(&ctx, s, exact), 0); });
  })) << last_error_text();
  const std::string head = "<OMOBJ><OMA><OMA><OMS cd=\"zelk_kernel\" name=\"vector\" />";
  const std::string tail = "</OMA></OMA></OMOBJ>";
  const std::string half = "<OMF dec=\"0.5\" />";
  // 4000000000 still fits 32 bits but only one element follows, while 4294967296 is 2^32 and would
  // wrap to 0 in a 32-bit count.
  const struct {
    const char* what;
    int flag;
    std::string object;
  } cases[] = {
      {"an exact kind", exact->getFlag(), head + "<OMI>1</OMI>" + half + tail},
      {"another symbol", IDF_VECDBL, "<OMOBJ><OMA><OMA><OMS cd=\"list1\" name=\"list\" /><OMI>1</OMI>" + half + tail},
      {"not an application", IDF_VECDBL, "<OMOBJ><OMA><OMI>1</OMI></OMA></OMOBJ>"},
      {"a negative count", IDF_VECDBL, head + "<OMI>-1</OMI>" + tail},
      {"more elements than sent", IDF_VECDBL, head + "<OMI>4000000000</OMI>" + half + tail},
      {"more elements than a vector holds", IDF_VECDBL, head + "<OMI>4294967296</OMI>" + half + tail},
      {"a complex element cut short", IDF_VECZDBL, head + "<OMI>1</OMI>" + half + tail},
      {"a node after the elements", IDF_VECDBL, head + "<OMI>1</OMI>" + half + half + tail},
      {"an element that is no float", IDF_VECDBL, head + "<OMI>1</OMI><OMI>1</OMI>" + tail},
  };
  for (const auto& c : cases) {
    // Starts non-null so that the null check below proves the import itself returned null.
    t_vecnum* v = reinterpret_cast<t_vecnum*>(1);
    EXPECT_TRUE(raises(516, [&] { v = read_back(&ctx, c.flag, c.object); })) << c.what << ": " << last_error_text();
    EXPECT_EQ(v, nullptr) << c.what;
  }
  exact->Vdelete();
}

}  // namespace
