// The ring of an array's coefficients, which chooses exact methods for the
// systems of equations it holds: every coefficient must qualify, and an array
// without coefficients is in no ring.
#include <functional>
#include <vector>
#include "language/interp_testing.h"
#include "numbers/machine_testing.h"
#include "numeric/arrays/tableau.h"
#include "runtime/objects/objects.h"
#include "runtime/standin.h"
#include "series/values/values.h"

namespace {

// The base SetUp has to run before number_test_tables(), since it prepares the interpreter world
// in which the number tables are then set up.
class TableauRing : public InterpWorld {
 protected:
  void SetUp() override {
    InterpWorld::SetUp();
    number_test_tables();
  }
};

using Maker = std::function<t_idcommon*()>;

// A maker that returns nullptr leaves its element as creeinit_tab made it, which is how the table
// below gets an empty element. Makers are called once per position, so {text, text} yields two
// separate objects and no element is shared when the array is deleted.
t_tableau* array_of(const std::vector<Maker>& makers) {
  t_tableau* t = creeinit_tab((int32_t)makers.size());
  for (size_t k = 0; k < makers.size(); ++k)
    if (t_idcommon* v = makers[k]()) init_elt_tab_idc(t, v, (int32_t)k);
  return t;
}

TEST_F(TableauRing, EveryCoefficientMustBeInTheRing) {
  const Maker half = [] { return new t_constante(nullptr, ratmp_numden2coef(1, 2)); };
  const Maker three = [] { return new t_constante(nullptr, intmp_int2coef(3)); };
  const Maker gauss = [] { return new t_constante(nullptr, zratmp_numdencplx2coef(1, 2, 3, 4)); };
  const Maker dbl = [] { return new t_constante(nullptr, dblc(0.5)); };
  const Maker text = [] { return new t_chaine(nullptr, 0, zlk_strdup("s")); };
  const Maker empty = [] { return nullptr; };
  // The mixed pair of half and dbl stands in both orders, so an answer taken from the first or the
  // last element alone would fail one of the rows. With {three, gauss} the two questions part: the
  // complex value rules out Q but not QI.
  const struct {
    const char* what;
    std::vector<Maker> elts;
    bool q, qi;
  } cases[] = {
      {"rationals and integers", {half, three}, true, true},
      {"a rational, then a double", {half, dbl}, false, false},
      {"a double, then a rational", {dbl, half}, false, false},
      {"a complex rational", {three, gauss}, false, true},
      {"strings only", {text, text}, false, false},
      {"an empty element only", {empty}, false, false},
      {"strings are not tested", {text, half, empty}, true, true},
  };
  for (const auto& c : cases) {
    t_tableau* t = array_of(c.elts);
    EXPECT_TRUE(quiet([&] {
      EXPECT_EQ(t->isringQ(), c.q) << c.what;
      EXPECT_EQ(t->isringQI(), c.qi) << c.what;
    }));
    t->Vdelete();
  }
}

}  // namespace
