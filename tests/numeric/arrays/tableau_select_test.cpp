// Selection of array elements by a condition array.
#include <vector>
#include "language/interp_testing.h"
#include "numeric/arrays/tableau.h"
#include "numeric/arrays/tableau_testing.h"
#include "runtime/objects/objects.h"
#include "runtime/containers/containers.h"
#include "runtime/standin.h"
#include "series/values/values.h"

namespace {

using TableauSelect = InterpWorld;

t_tableau* numbers(const std::vector<int>& v) { return tableau_numbers(v); }

// The row {2, -1, 1} gives {30}: an element is kept where the condition equals 1, so 2 and -1
// count as not chosen rather than as true.
TEST_F(TableauSelect, KeepsTheElementsWhoseConditionIsOneInOrder) {
  t_tableau* s = numbers({10, 20, 30});
  const struct {
    std::vector<int> cond;
    std::vector<int> want;  // empty: the constant 0
  } cases[] = {{{1, 0, 1}, {10, 30}}, {{0, 0, 0}, {}}, {{2, -1, 1}, {30}}, {{1, 1, 1}, {10, 20, 30}}};
  for (const auto& c : cases) {
    t_tableau* cond = numbers(c.cond);
    t_idcommon* r = nullptr;
    ASSERT_TRUE(quiet([&] { r = s->Vselect(cond); }));
    ASSERT_NE(r, nullptr);
    // The check compares element pointers of r with those of s as well as the numbers, so s must
    // still be alive here and is deleted after the loop.
    expect_gathered_copies(r, s, c.want);
    r->Vdelete();
    cond->Vdelete();
  }
  s->Vdelete();
}

TEST_F(TableauSelect, RefusesConditionsOfAnotherShapeOrKind) {
  t_tableau* s = numbers({10, 20, 30});
  t_tableau* shorter = numbers({1, 0});
  t_tableau* text = numbers({1, 0, 1});
  // Positions count from 0 here, so the text replaces the middle number. It reads "1", yet a
  // condition element must be a number, and the expected answer is 550.
  init_elt_tab_idc(text, new t_chaine(nullptr, 0, zlk_strdup("1")), 1);
  t_tableau* empty = numbers({1, 0, 1});
  // The third element is emptied again, so the condition has the right length but no value at its
  // end.
  tableau_reset_elt(empty, empty->getelt(2));
  t_constante one(nullptr, 1);
  // A 1..2 by 1..2 array serves as both values and condition. The shapes therefore agree, and
  // error 257 can come only from the two dimensions.
  t_tableau* square = creeinit_tab2D(1, 2, 1, 2);
  const struct {
    const t_idcommon* cond;
    const t_tableau* values;
    int err;
  } cases[] = {{shorter, s, 549}, {&one, s, 550}, {text, s, 550}, {empty, s, 550}, {square, square, 257}};
  for (const auto& c : cases) {
    // The start value is deliberately not null: r == nullptr afterwards proves that Vselect
    // returned null, not that r was left untouched.
    t_idcommon* r = reinterpret_cast<t_idcommon*>(1);
    EXPECT_TRUE(raises(c.err, [&] { r = c.values->Vselect(c.cond); })) << c.err;
    EXPECT_EQ(r, nullptr);
  }
  for (t_tableau* t : {s, shorter, text, empty, square}) t->Vdelete();
}

}  // namespace

namespace {

// The values a procedure returns as a list become an array 1..n: those the
// list owns are taken over, the others copied.
TEST_F(TableauSelect, AListOfValuesBecomesAnArrayTakingWhatItOwns) {
  auto* first = new t_constante(nullptr, 1);
  auto* borrowed = new t_constante(nullptr, 2);
  auto* last = new t_constante(nullptr, 3);
  auto* values = new t_vectorptr<t_detidcommon*>(3);
  (*values)[0] = new t_detidcommon(first, true);
  (*values)[1] = new t_detidcommon(borrowed, false);
  (*values)[2] = new t_detidcommon(last, true);
  t_idcommon* r = nullptr;
  ASSERT_TRUE(quiet([&] { r = cree_tab_from(values); }));
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(r->getFlag(), IDF_TABLEAU);
  auto* t = static_cast<t_tableau*>(r);
  EXPECT_EQ(t->Vinf(1), 1);
  EXPECT_EQ(t->Vsup(1), 3);
  // Ownership is checked by address: an owned value must be the very same object in the array,
  // while the borrowed 2 must be another object with an equal value.
  EXPECT_EQ(t->getid(0), first);
  EXPECT_NE(t->getid(1), borrowed);
  EXPECT_EQ(t->getid(1)->Vgetinteger(), 2);
  EXPECT_EQ(t->getid(2), last);
  // Deleting the array also ends first and last, which it took over. The borrowed constant still
  // belongs to the test and needs its own Vdelete.
  r->Vdelete();
  borrowed->Vdelete();
}

}  // namespace
