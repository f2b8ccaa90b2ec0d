// Cosine display: the comparison of two angles, and a kind with no entry of
// its own stopping the walk with a run-time error while what was written stays.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "output/affcos.h"
#include "output/output_testing.h"
#include "runtime/standin.h"
#include "series/poly_testing.h"
#include "series/recpoly/recpoly.h"

namespace {

class AffCos : public PolyTest {
 protected:
  std::unique_ptr<t_render> render{zlk_render_new(0)};
  t_capture cap;
  AffCos() {
    ctx.setRender(render.get());
    ctx.setAffdist(eaffdist_cosine);
  }
  // An angle list of the fixture's variables with double multipliers (0 stays
  // the zero kind), the first variable first.
  list_double_sortie* angle(const std::vector<double>& m) {
    list_double_sortie* l = nullptr;
    for (size_t i = m.size(); i-- > 0;) l = s_list_double_sortie_add(vars[i].get(), m[i] == 0 ? coef_zero() : dbl(m[i]), l);
    return l;
  }
};

TEST_F(AffCos, AnglesCompareEqualOppositeOrDifferent) {
  struct {
    std::vector<double> a, b;
    int want;
  } rows[] = {
      {{1, 2}, {1, 2}, 1},       {{1, -2}, {-1, 2}, 0},   {{1, 2}, {1, -2}, 2},  {{1, 0}, {-1, 0}, 0},
      {{0, 3}, {0, 3}, 1},       {{0, 0}, {0, 0}, 1},     {{}, {}, 1},           {{1}, {1, 2}, 2},
      {{2, 1}, {1, 2}, 2},       {{0, 1}, {0, -1}, 0},    {{1, 0}, {1, 0}, 1},
  };
  for (const auto& r : rows) {
    list_double_sortie *a = angle(r.a), *b = angle(r.b);
    EXPECT_EQ(s_find_list_double_diff(a, b), r.want) << r.a.size() << " " << r.b.size();
    s_list_double_sortie_delete(a, 1);
    s_list_double_sortie_delete(b, 1);
  }
}

// The dense modular polynomial kinds have no entry of this display: the walk
// reports 516 naming the entry, writes nothing after it and keeps what it wrote.
TEST_F(AffCos, KindWithoutEntryStopsTheWalk) {
  const int kind = BH_POLRDINTMODT16;
  coef probe = coef_zero();
  probe.flag = (eBHTypeCoef)kind;
  ASSERT_FALSE(g_zlk_coef_vtable[kind].isrealorcplx(&probe));
  coef c = make({{{0, 0, 0, 0, 0}, 1}, {{1, 0, 0, 0, 0}, 2}, {{2, 0, 0, 0, 0}, 3}});
  terme* second = coef2poly(c).getrootterm()->next;
  const coef kept = second->c;
  second->c = coef_zero();
  second->c.flag = (eBHTypeCoef)kind;
  int first = 1;
  EXPECT_TRUE(raises(516, [&] {
    printcoef_bycos(&ctx, cap.out(), &c, nullptr, nullptr, nullptr, coef_zero(), &first);
  }));
  EXPECT_NE(last_error_text().find(zlk_operationword("print_bycos")), std::string::npos) << last_error_text();
  EXPECT_EQ(cap.outtext(), "   1");
  second->c = kept;
  annulcoef(&c);
}

}  // namespace
