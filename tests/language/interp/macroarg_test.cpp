// Procedure arguments in two-operand operations: the operation runs on what the
// argument stands for, and the target is never consumed.
#include "coef/coefcree.h"
#include "language/interp_testing.h"
#include "language/interp/macroarg.h"
#include "numbers/machine/machine.h"
#include "series/values/values.h"

namespace {

class MacroargOps : public InterpWorld {
 protected:
  void SetUp() override {
    InterpWorld::SetUp();
    macroarg_vtable_init();
  }
  static t_constante* num(double x) { return new t_constante(nullptr, coef_dbl2coef(x)); }
  static double value(const t_idcommon* o) {
    EXPECT_TRUE(o && o->getFlag() == 3);
    return o && o->getFlag() == 3 ? coef2dbl(static_cast<const t_constante*>(o)->getcoef()) : -1;
  }
};

// Each pair of argument and plain operands gives what the plain operands give,
// whether the argument is temporary or not, and the targets keep their values.
TEST_F(MacroargOps, OperationsForwardToTheTargets) {
  struct {
    bool leftarg, rightarg;
  } const cases[] = {{true, false}, {false, true}, {true, true}};
  for (const auto& c : cases) {
    for (int temporary = 0; temporary <= 1; ++temporary) {
      t_constante* x = num(6);
      t_constante* y = num(4);
      t_idcommon* a = c.leftarg ? static_cast<t_idcommon*>(new t_macroarg(nullptr, static_cast<t_idcommon*>(x))) : x;
      t_idcommon* b = c.rightarg ? static_cast<t_idcommon*>(new t_macroarg(nullptr, static_cast<t_idcommon*>(y))) : y;
      t_idcommon* sum = zlk_id_add(&ctx, a, 0, b, 0);
      t_idcommon* prod = zlk_id_mul(&ctx, a, 0, b, 0);
      t_idcommon* diff = zlk_id_sub(&ctx, a, 0, b, 0);
      EXPECT_EQ(value(sum), 10);
      EXPECT_EQ(value(prod), 24);
      EXPECT_EQ(value(diff), 2);
      EXPECT_EQ(value(x), 6);
      EXPECT_EQ(value(y), 4);
      for (t_idcommon* r : {sum, prod, diff})
        if (r) r->Vdelete();
      // A temporary argument goes with the operation; its target with it.
      if (temporary && c.leftarg && !c.rightarg) {
        t_idcommon* r = zlk_id_add(&ctx, a, 1, b, 0);
        EXPECT_EQ(value(r), 10);
        r->Vdelete();
        b->Vdelete();
        continue;
      }
      a->Vdelete();
      b->Vdelete();
    }
  }
  EXPECT_EQ(zlk_errorflag(), 0);
}

TEST_F(MacroargOps, TypeTableCreatesAnEmptyArgument) {
  t_idcommon* a = g_zlk_id_vtable[11].create(nullptr, 11);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->getFlag(), 11);
  EXPECT_EQ(static_cast<t_macroarg*>(a)->getopaque(), nullptr);
  a->Vdelete();
}

}  // namespace
