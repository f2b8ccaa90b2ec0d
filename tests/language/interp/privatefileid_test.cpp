// Which file's private table a name resolves in, for the code running now.
#include <string>
#include "language/interp_testing.h"
#include "language/interp/macro_parametre.h"
#include "language/interp/privatefileid.h"
#include "language/frontend/treeparse.h"

namespace {

using FilePrivate = InterpWorld;

cellule_parametre* names(std::initializer_list<const char*> list) {
  cellule_parametre* head = nullptr;
  for (const char* n : list) {
    cellule_parametre* c = macro_enregistre_parametre(n);
    c->next = head;
    head = c;
  }
  return head;
}

TEST_F(FilePrivate, NameResolvesInTheRecordOfTheRunningFileOrItsProcedure) {
  t_list_privatefileid* list = zlk_fileprivateid_list(&ctx);
  cellule_parametre* a = names({"x", "y", "x"});
  t_privatefileid* ra = list->add_private("/d/a.t", a);
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(cellule_parametre_getcount(ra->getPrivName()), 2);  // x once
  t_privatefileid* rb = list->set_allprivate("/d/b.t");
  cellule_parametre* pub = names({"f"});
  rb->append_public(pub);

  // At the console nothing is file-private.
  EXPECT_EQ(zlk_fileprivateid_locate(&ctx, "x"), nullptr);

  treesharedcode* code_b = treesharedcode_new(const_cast<char*>("/d/b.t"), "", 0, 0);
  elt_runpile* file_a = tree_run_setpile(&ctx, erunpile_file, "/d/a.t", nullptr, nullptr);
  // A procedure of b.t called while a.t runs: b.t's record decides.
  elt_runpile* call_b = tree_run_setpile(&ctx, erunpile_macro, "g", code_b, nullptr);
  struct {
    const char* name;
    t_privatefileid* want;
  } in_b[] = {{"x", rb}, {"zz", rb}, {"f", nullptr}};
  for (const auto& c : in_b) EXPECT_EQ(zlk_fileprivateid_locate(&ctx, c.name), c.want) << c.name;
  tree_run_removepile(&ctx, call_b);
  treesharedcode_detach(code_b);
  struct {
    const char* name;
    t_privatefileid* want;
  } in_a[] = {{"x", ra}, {"y", ra}, {"zz", nullptr}, {"f", nullptr}};
  for (const auto& c : in_a) EXPECT_EQ(zlk_fileprivateid_locate(&ctx, c.name), c.want) << c.name;
  // A procedure typed at the console has no file.
  elt_runpile* typed = tree_run_setpile(&ctx, erunpile_macro, "h", nullptr, nullptr);
  EXPECT_EQ(zlk_fileprivateid_locate(&ctx, "x"), nullptr);
  tree_run_removepile(&ctx, typed);
  tree_run_removepile(&ctx, file_a);

  // A reset forgets every file.
  zlk_fileprivateid_reset(&ctx);
  EXPECT_EQ(ctx.getPrivateFileId(), nullptr);
  file_a = tree_run_setpile(&ctx, erunpile_file, "/d/a.t", nullptr, nullptr);
  EXPECT_EQ(zlk_fileprivateid_locate(&ctx, "x"), nullptr);
  tree_run_removepile(&ctx, file_a);
}

}  // namespace
