#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>
#include "numbers/machine/machine.h"
#include "series/values/idobject.h"
#include "runtime/varworld.h"

namespace {
using namespace varworld;
using zlk::t_idobjectref;
using zlk::t_idobjectro;
using zlk::t_idobjectrw;

constexpr short kVal = 20;  // flag of the test values

// Values of flag kVal carrying a number; the add, sub, mul and div cells
// record the temporary flags they were given and consume the temporaries.
struct t_val : t_standin {
  double x;
  t_val(double v, int* d = nullptr) : t_standin(nullptr, kVal, d), x(v) {}
  t_idcommon* Vcopy() const override { return new t_val(x, deleted); }
  bool Visinteger() const override { return x == (int)x; }
  int Vgetinteger() const override { return (int)x; }
};
double xof(const t_idcommon* v) {
  return v->getFlag() == kVal ? static_cast<const t_val*>(v)->x : num(static_cast<const t_constante*>(v)->getcoef());
}

std::vector<std::pair<int, int>>* g_flags;
template <int OP>
t_idcommon* cell(t_cctx*, t_idcommon* a, int ta, t_idcommon* b, int tb) {
  g_flags->push_back({ta, tb});
  const double x = xof(a), y = xof(b);
  const double r = OP == 0 ? x + y : OP == 1 ? x - y : OP == 2 ? x * y : x / y;
  if (ta) a->Vdelete();
  if (tb) b->Vdelete();
  return new t_val(r);
}

class Facade : public World {
 protected:
  std::vector<std::pair<int, int>> flags;
  void SetUp() override {
    World::SetUp();
    static bool dbl = [] {
      coefdbl_vtable_init();
      return true;
    }();
    (void)dbl;
    g_flags = &flags;
    // kVal needs a row and column of its own in the fresh table.
    while (zlk_id_vtable_count() <= kVal) zlk_id_getnewtypeflag();
    for (short a : {(short)3, kVal})
      for (short b : {(short)3, kVal}) {
        g_zlk_id_vtable[a].add[b] = cell<0>;
        g_zlk_id_vtable[a].sub[b] = cell<1>;
        g_zlk_id_vtable[a].mul[b] = cell<2>;
        g_zlk_id_vtable[a].div[b] = cell<3>;
      }
  }
  t_idobjectrw val(double x, int* d = nullptr) { return t_idobjectrw(&ctx, new t_val(x, d)); }
};

TEST_F(Facade, IntegerConstants) {
  EXPECT_TRUE(t_idobjectrw(&ctx, 0).zero_p());
  EXPECT_FALSE(t_idobjectrw(&ctx, 3).zero_p());
  EXPECT_FALSE(t_idobjectrw().zero_p());
  t_idobjectrw three(&ctx, 3);
  EXPECT_EQ(three.getid()->getFlag(), 3);
  EXPECT_EQ(three.getid()->Vgetinteger(), 3);
  // No power cell for constants yet: the table's error, and an empty result.
  t_idobjectrw p;
  EXPECT_TRUE(raises(208, [&] { p = three.readonly2().pow_si(2); }));
  EXPECT_EQ(p.getid(), nullptr);
}

TEST_F(Facade, MovesLeaveTheSourceEmpty) {
  int deleted = 0;
  {
    t_idobjectrw b = val(2, &deleted);
    const t_idcommon* held = b.getid();
    t_idobjectrw a(std::move(b));
    EXPECT_EQ(b.getid(), nullptr);
    EXPECT_EQ(a.getid(), held);
    t_idobjectrw c;
    c = std::move(a);
    EXPECT_EQ(a.getid(), nullptr);
    EXPECT_EQ(c.getid(), held);
    t_idobjectrw d = val(9, &deleted);
    c.swap(d);
    EXPECT_EQ(d.getid(), held);
  }
  EXPECT_EQ(deleted, 2);  // each value once
}

// Each operator hands its operands to the table with the documented flags.
TEST_F(Facade, TemporaryFlags) {
  int deleted = 0;
  t_idobjectrw a = val(6, &deleted), b = val(3, &deleted);
  t_idobjectro va = a.readonly2(), vb = b.readonly2();
  struct Case {
    const char* what;
    std::function<t_idobjectrw()> op;
    int ta, tb;
    double want;
    bool b_emptied;
  };
  auto fresh = [&] { return val(3, &deleted); };
  const Case cases[] = {
      {"view+view", [&] { return va + vb; }, 0, 0, 9, false},
      {"view+rvalue", [&] { return va + fresh(); }, 0, 1, 9, false},
      {"view-int", [&] { return va - 1; }, 0, 1, 5, false},
      {"view-rw", [&] { return va - b; }, 0, 0, 3, false},
      {"view*rvalue", [&] { return va * fresh(); }, 0, 1, 18, false},
      {"view/rw", [&] { return va / b; }, 0, 0, 2, false},
      {"rw+rvalue", [&] { return a + fresh(); }, 0, 1, 9, false},
      {"rvalue+rw", [&] { return t_idobjectrw(a) + b; }, 1, 0, 9, false},
      {"rvalue-rvalue", [&] { return t_idobjectrw(a) - fresh(); }, 1, 1, 3, false},
      {"rw*rw", [&] { return a * b; }, 0, 0, 18, false},
      {"rvalue*view", [&] { return t_idobjectrw(a) * vb; }, 1, 0, 18, false},
      {"rvalue/rvalue", [&] { return t_idobjectrw(a) / fresh(); }, 1, 1, 2, false},
      {"a+move(b)", [&] { return a + std::move(b); }, 0, 1, 9, true},
  };
  for (const auto& c : cases) {
    flags.clear();
    t_idobjectrw r = c.op();
    ASSERT_EQ(flags.size(), 1u) << c.what;
    EXPECT_EQ(flags[0], std::make_pair(c.ta, c.tb)) << c.what;
    ASSERT_NE(r.getid(), nullptr) << c.what;
    EXPECT_EQ(xof(r.getid()), c.want) << c.what;
    EXPECT_EQ(xof(a.getid()), 6) << c.what;  // the left operand is never touched
    EXPECT_EQ(b.getid() == nullptr, c.b_emptied) << c.what;
  }
  // Compound assignment gives up the receiver's own value.
  t_idobjectrw s = val(1);
  flags.clear();
  s += va;
  s *= fresh();
  s -= fresh();
  EXPECT_EQ(flags, (std::vector<std::pair<int, int>>{{1, 0}, {1, 1}, {1, 1}}));
  EXPECT_EQ(xof(s.getid()), (1 + 6) * 3 - 3);
}

// The forms that work in place or give an operand up: what each leaves in the
// receiver and in its operands.
TEST_F(Facade, InPlaceQuotientAndGivenUpOperands) {
  int deleted = 0;
  t_idobjectrw a = val(12, &deleted), b = val(3, &deleted), x = val(2, &deleted), y = val(5, &deleted);
  const t_idcommon* bheld = b.getid();
  flags.clear();
  a /= b.readonly2();
  EXPECT_EQ(xof(a.getid()), 4);  // the quotient is left in a
  EXPECT_EQ(b.getid(), bheld);
  EXPECT_EQ(xof(b.getid()), 3);
  a /= val(2, &deleted);
  EXPECT_EQ(xof(a.getid()), 2);
  EXPECT_EQ(flags, (std::vector<std::pair<int, int>>{{1, 0}, {1, 1}}));
  // a view minus a given-up value leaves that value empty
  t_idobjectrw d = x.readonly2() - std::move(b);
  EXPECT_EQ(b.getid(), nullptr);
  EXPECT_EQ(xof(d.getid()), -1);
  // the fused update keeps both views
  const t_idcommon *xheld = x.getid(), *yheld = y.getid();
  a.fma(x.readonly2(), y.readonly2());
  EXPECT_EQ(xof(a.getid()), 2 + 2 * 5);
  EXPECT_EQ(x.getid(), xheld);
  EXPECT_EQ(y.getid(), yheld);
  EXPECT_EQ(xof(x.getid()), 2);
  EXPECT_EQ(xof(y.getid()), 5);
  // a copy from a const value copies; only a move empties the source
  const t_idobjectrw& cx = x;
  t_idobjectrw copy(cx);
  EXPECT_EQ(x.getid(), xheld);
  EXPECT_NE(copy.getid(), xheld);
  t_idobjectrw moved(std::move(x));
  EXPECT_EQ(x.getid(), nullptr);
  EXPECT_EQ(moved.getid(), xheld);
}

TEST_F(Facade, Negation) {
  int deleted = 0;
  t_idobjectrw a = val(4, &deleted);
  flags.clear();
  t_idobjectrw n1 = -a.readonly2();
  t_idobjectrw n2 = -a;
  EXPECT_EQ(flags, (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}}));
  EXPECT_EQ(xof(n1.getid()), -4);
  EXPECT_EQ(xof(n2.getid()), -4);
  EXPECT_EQ(deleted, 0);
}

TEST_F(Facade, ReferenceStoresACopy) {
  int deleted = 0;
  t_idcommon* slot = new t_val(1, &deleted);
  t_idobjectrw v = val(5, &deleted);
  t_idobjectref ref(&ctx, &slot);
  ref = v.readonly2();
  EXPECT_EQ(deleted, 1);  // the old slot value
  EXPECT_NE(slot, v.getid());
  static_cast<t_val*>(v.unprotectid())->x = 7;
  EXPECT_EQ(xof(slot), 5);  // later changes of the source do not reach the slot
  ref = std::move(v);
  EXPECT_EQ(v.getid(), nullptr);
  EXPECT_EQ(xof(slot), 7);
  ref.clearid();
  EXPECT_EQ(slot, nullptr);
}

// A variable's copy is the variable: an owning value built from one holds a
// copy of its value and never deletes the variable.
TEST_F(Facade, VariablesAreNeverOwned) {
  t_variable* x = var("x");
  {
    t_idobjectrw w(t_idobjectro(&ctx, x));
    ASSERT_NE(w.getid(), x);
    EXPECT_EQ(w.getid()->getFlag(), 1);
    t_idcommon* slot = nullptr;
    t_idobjectref(&ctx, &slot) = t_idobjectro(&ctx, x);
    EXPECT_NE(slot, x);
    slot->Vdelete();
  }
  EXPECT_EQ(lookup("x"), x);
  EXPECT_STREQ(x->getName(), "x");
  // The empty identifier is shared: owning it deletes nothing.
  { t_idobjectrw e(t_idobjectro(&ctx, zlk_emptyid_get())); }
  EXPECT_STREQ(zlk_emptyid_get()->Vgettypename(), "");
}

TEST_F(Facade, CoefTabvarNeverEmpty) {
  t_idobjectrw a = val(1);
  t_idobjectrw r = zlk::coef_tabvar(a);
  ASSERT_NE(r.getid(), nullptr);
  EXPECT_EQ(r.getid()->getFlag(), 3);
  EXPECT_TRUE(r.zero_p());
}

}  // namespace
