// The owner of an operation's temporaries: what the operation had not freed
// when it ran out of memory goes with the unwinding, and only that.
#include <gtest/gtest.h>
#include <new>
#include "runtime/objects/id_taken.h"
#include "runtime/objects/idcommon.h"

namespace {

struct Counted : t_idcommon {
  explicit Counted(int& live) : t_idcommon(nullptr, 0), m_live(live) { ++m_live; }
  ~Counted() override { --m_live; }
  int& m_live;
};

// What an operation does before a block is refused inside it.
enum class Before { nothing, dropsleft, dropsboth, handsleftinward };

// An operation given a and b (temporaries when ta, tb) that runs out of
// memory after `before`; the inner operation it hands a to frees a and
// returns, as a two-operand dispatch does.
void failing_op(t_idcommon* a, bool ta, t_idcommon* b, bool tb, Before before) {
  t_zlk_id_taken taken(ta ? a : nullptr, tb ? b : nullptr);
  switch (before) {
    case Before::nothing: break;
    case Before::dropsleft: zlk_id_drop(a, ta); break;
    case Before::dropsboth: zlk_id_drop(a, ta, b, tb); break;
    case Before::handsleftinward: {
      t_zlk_id_taken inner(a, nullptr);
      zlk_id_drop(a, 1);
      inner.release();
      break;
    }
  }
  throw std::bad_alloc();
}

TEST(IdTaken, RefusedBlockFreesWhatTheOperationStillHeld) {
  struct {
    Before before;
    bool ta, tb;
    int left;  // values alive afterwards: the borrowed ones
  } cases[] = {
      {Before::nothing, true, true, 0},        {Before::nothing, true, false, 1},
      {Before::nothing, false, false, 2},      {Before::dropsleft, true, true, 0},
      {Before::dropsboth, true, true, 0},      {Before::dropsleft, true, false, 1},
      {Before::handsleftinward, true, true, 0}, {Before::handsleftinward, true, false, 1},
  };
  for (const auto& c : cases) {
    int live = 0;
    Counted* a = new Counted(live);
    Counted* b = new Counted(live);
    EXPECT_THROW(failing_op(a, c.ta, b, c.tb, c.before), std::bad_alloc);
    EXPECT_EQ(live, c.left) << int(c.before) << c.ta << c.tb;
    if (!c.ta) delete a;
    if (!c.tb) delete b;
    EXPECT_EQ(live, 0);
  }
}

TEST(IdTaken, OneValueAsBothOperandsGoesOnce) {
  int live = 0;
  Counted* a = new Counted(live);
  EXPECT_THROW(failing_op(a, true, a, true, Before::nothing), std::bad_alloc);
  EXPECT_EQ(live, 0);
}

TEST(IdTaken, AReturningOperationKeepsItsTemporaries) {
  int live = 0;
  Counted* a = new Counted(live);
  Counted* b = new Counted(live);
  {
    t_zlk_id_taken taken(a, b);
    zlk_id_drop(b, 1);
    taken.release();
  }
  // a is the operation's result: still alive, and no owner frees it later
  EXPECT_EQ(live, 1);
  delete a;
  EXPECT_EQ(live, 0);
}

}  // namespace
