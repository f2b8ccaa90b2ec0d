/*
 * Checks the shared empty id, the holder that may own the value it points to, and a vector of such
 * holders. Ownership is observed through the counter that t_standin raises in Vdelete, so each
 * test compares that count with the number of values the holders owned.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include "runtime/objects/emptyid.h"
#include "runtime/objects/id_vtable.h"
#include "runtime/objects/idvectordetidc.h"
#include "runtime/standin.h"
#include "runtime/capture.h"

namespace {


TEST(EmptyId, SharedInstance) {
  t_emptyid* e = zlk_emptyid_get();
  EXPECT_EQ(zlk_emptyid_get(), e);
  EXPECT_EQ(e->Vcopy(), e);
  char n[] = "ignored";
  EXPECT_EQ(t_emptyid::Create(n), e);
  EXPECT_EQ(e->getFlag(), 0);
  EXPECT_EQ(e->getName(), nullptr);
  e->Vdelete();  // ignored: still usable
  EXPECT_STREQ(e->Vgettypename(), "");
  EXPECT_EQ(capture_file([&](FILE* f) { e->Vdisplay_resume(nullptr, f); }), "\n");
  EXPECT_EQ(capture_file([&](FILE* f) { e->Vinarray_display_resume(nullptr, f); }), "\n");
  EXPECT_EQ(capture_file([&](FILE* f) { e->Vdebug(f); }), "emptyid");
}

TEST(EmptyId, RegisteredAsFlagZero) {
  // The table pointer is global, so it is put aside here and restored after the free; otherwise it
  // would be left pointing at a freed table.
  t_id_vtable* saved = g_zlk_id_vtable;
  id_vtable_init();
  emptyid_vtable_init();
  EXPECT_EQ(g_zlk_id_vtable[0].create(nullptr, 0), zlk_emptyid_get());
  EXPECT_EQ(g_zlk_id_vtable[0].stat_heading, 0);
  id_vtable_free(g_zlk_id_vtable);
  g_zlk_id_vtable = saved;
}

TEST(DetIdcommon, Ownership) {
  const struct {
    bool owner, move;
    int deleted;
  } cases[] = {{true, false, 1}, {false, false, 0}, {true, true, 0}};
  for (const auto& c : cases) {
    int deleted = 0;
    auto* v = new t_standin(nullptr, 3, &deleted);
    t_idcommon* taken = nullptr;
    {
      t_detidcommon h(v, c.owner);
      EXPECT_EQ(h.getIdc(), v);
      EXPECT_EQ(h.getDelete(), c.owner);
      if (c.move) {
        // moveIdc leaves the holder empty and not owning, so its destructor at the closing brace
        // deletes nothing and the third row counts 0.
        taken = h.moveIdc();
        EXPECT_EQ(h.getIdc(), nullptr);
        EXPECT_FALSE(h.getDelete());
      }
    }
    EXPECT_EQ(deleted, c.deleted);
    // The value outlives a holder that did not own it or gave it up. It is deleted only after the
    // count was compared, since this deletion raises the counter too.
    if (!c.owner || c.move) (taken ? taken : v)->Vdelete();
  }
}

TEST(IdVectorDetIdc, DeletesOwnedValuesOnly) {
  int deleted = 0;
  // This value is on the stack and its Vdelete does "delete this", so its holder must not own it.
  t_standin kept(nullptr, 3, &deleted);
  auto* holders = new t_vectorptr<t_detidcommon*>(3);
  (*holders)[0] = new t_detidcommon(new t_standin(nullptr, 3, &deleted), true);
  (*holders)[1] = new t_detidcommon(&kept, false);
  (*holders)[2] = new t_detidcommon(new t_standin(nullptr, 1, &deleted), true);
  auto* v = new t_idvectordetidc(holders);
  EXPECT_EQ(v->getFlag(), 127);  // never registered, never an operand of the table
  v->Vdelete();
  EXPECT_EQ(deleted, 2);
}

}  // namespace
