// OpenMath objects of the sparse and dense series polynomials: the dictionary
// the context allows, the terms in ascending degree, the inner levels.
#include <string>
#include "scscp/om_capture.h"
#include "series/recpoly/recpoly.h"
#include "series/poly_testing.h"

namespace {

class PolrOpenMath : public PolyTest {
 protected:
  PolrOpenMath() {
    polp_test_tables();
  }
};

std::string oms(const std::string& cd, const std::string& name) {
  return "<OMS cd=\"" + cd + "\" name=\"" + name + "\" />";
}
std::string omv(const std::string& x) { return "<OMV name=\"" + x + "\" />"; }
std::string omi(int k) { return "<OMI>" + std::to_string(k) + "</OMI>"; }
std::string omf(const std::string& dec) { return om_float(dec); }
std::string oma(const std::string& inner) { return "<OMA>" + inner + "</OMA>"; }
// A polynomial of the dictionary cd over terms (degree, element).
std::string poly(const std::string& cd, const std::string& x, std::initializer_list<std::pair<int, std::string>> terms) {
  std::string s = oms(cd, cd == "polyr" ? "poly_r_rep" : "poly_u_rep") + omv(x);
  for (auto& [k, e] : terms) s += oma(oms(cd, "term") + omi(k) + e);
  return oma(s);
}
// The same as a sum of arith1 products.
std::string sum(const std::string& x, std::initializer_list<std::pair<int, std::string>> terms) {
  std::string s = oms("arith1", "plus");
  for (auto& [k, e] : terms) s += oma(oms("arith1", "times") + e + oma(oms("arith1", "power") + omv(x) + omi(k)));
  return oma(s);
}

TEST_F(PolrOpenMath, SparseAndDenseInEachDictionary) {
  coef p = make({{{0, 0, 0, 0, 0}, 2.5}, {{2, 0, 0, 0, 0}, 3}});
  // x y + 1: the coefficient of x is a polynomial in y
  coef q = make({{{0, 0, 0, 0, 0}, 1}, {{1, 1, 0, 0, 0}, 1}});
  coef sparse45 = make({{{2, 0, 0, 0, 0}, 2}, {{4, 0, 0, 0, 0}, 5}});
  coef dense45 = polplein_todense(sparse45);
  ASSERT_EQ(dense45.flag, BH_POLP);
  const std::string inner = poly("polyr", "y", {{1, omf("1")}});
  struct {
    const char* what;
    const coef& c;
    bool multivariate;
    const char* refused;  // a dictionary the context does not allow, or null
    std::string want;
  } cases[] = {
      {"one variable", p, false, nullptr, poly("polyu", "x", {{0, omf("2.5")}, {2, omf("3")}})},
      {"flagged multivariate", p, true, nullptr, poly("polyr", "x", {{0, omf("2.5")}, {2, omf("3")}})},
      {"polyu refused", p, false, "polyu", sum("x", {{0, omf("2.5")}, {2, omf("3")}})},
      {"polyr refused, polyu allowed", p, false, "polyr", poly("polyu", "x", {{0, omf("2.5")}, {2, omf("3")}})},
      {"nested", q, true, nullptr, poly("polyr", "x", {{0, omf("1")}, {1, inner}})},
      {"nested, polyr refused", q, true, "polyr",
       sum("x", {{0, omf("1")}, {1, sum("y", {{1, omf("1")}})}})},
      {"sparse skips the missing degree", sparse45, false, nullptr, poly("polyu", "x", {{2, omf("2")}, {4, omf("5")}})},
      {"dense writes its zero cell", dense45, false, nullptr,
       poly("polyu", "x", {{2, omf("2")}, {3, omi(0)}, {4, omf("5")}})},
      {"dense, polyu refused", dense45, false, "polyu", sum("x", {{2, omf("2")}, {3, omi(0)}, {4, omf("5")}})},
  };
  for (const auto& k : cases) {
    t_cctx local;
    local.pushandcopyLocalCctx(&ctx);
    if (k.refused) local.SCSCP_disable_cd(k.refused);
    t_omcapture cap;
    const int r = coef_rec(k.c).export_openmath(&local, &k.c, cap.handle(), k.multivariate);
    EXPECT_EQ(cap.text(), k.want) << k.what;
    EXPECT_EQ(r, 1) << k.what;
    local.popLocalCctx();
  }
  // a stream that cannot be written gives 0
  SCSCP_stFileclient* stream = nullptr;
  EXPECT_EQ(coef_rec(p).export_openmath(&ctx, &p, &stream, false), 0);
  for (coef* c : {&p, &q, &sparse45, &dense45}) annulcoef(c);
}

}  // namespace
