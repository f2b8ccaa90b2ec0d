// Identifier tables and scoping: the table a new name goes to, the scoped lookup,
// procedure frames, deletion with its callbacks, and the vetoes of the stack.
#include <cstring>
#include "language/interp_testing.h"
#include "language/interp/macro_parametre.h"
#include "runtime/objects/objects.h"
#include "runtime/standin.h"

namespace {

using Scope = InterpWorld;

// Looks in one given tree and no other, so a test can tell which table holds a name;
// recherche_symbole would find it through the frames. Gives null when the tree has no node of that
// name.
t_idcommon* in(t_arbreid* root, const char* name) {
  t_arbreid* n = zlk_genarbre_find(name, root);
  return n ? n->getData() : nullptr;
}

TEST_F(Scope, NewNamesGoToTheOwningFrameOrTheGlobalTable) {
  elt_runpile* outer = pile;
  outer->privatenames = macro_enregistre_parametre("p");
  elt_runpile* loop = tree_run_setpile(&ctx, erunpile_for, "k", nullptr, nullptr);
  // With allprivate set, the loop frame takes each new name except those in publicnames: "a" lands
  // in loop->locals, while "g" passes on to the global table.
  loop->allprivate = 1;
  loop->publicnames = macro_enregistre_parametre("g");
  insere_symbole(&ctx, "a", 42, new t_standin(nullptr, 42));
  insere_symbole(&ctx, "g", 42, new t_standin(nullptr, 42));
  insere_symbole(&ctx, "p", 42, new t_standin(nullptr, 42));
  EXPECT_NE(in(loop->locals, "a"), nullptr);
  EXPECT_NE(in(*t_cctx::getGlobalArbreId(), "g"), nullptr);
  // p is private to the outer frame, but the loop frame takes every name it does
  // not list public.
  EXPECT_NE(in(loop->locals, "p"), nullptr);
  // Removing the frame drops its locals, "p" among them. The next insertion of "p" therefore meets
  // no taken name and reaches the outer frame, which lists it in privatenames.
  tree_run_removepile(&ctx, loop);
  EXPECT_EQ(recherche_symbole(&ctx, "a"), nullptr);  // gone with its frame
  insere_symbole(&ctx, "p", 42, new t_standin(nullptr, 42));
  EXPECT_NE(in(outer->locals, "p"), nullptr);
}

TEST_F(Scope, ProcedureFramesHideTheirCallers) {
  insere_symbole(&ctx, "glob", 42, new t_standin(nullptr, 42));
  // Set only after "glob" is inserted, so "glob" is global while "callerlocal" belongs to the
  // calling frame.
  pile->allprivate = 1;
  insere_symbole(&ctx, "callerlocal", 42, new t_standin(nullptr, 42));
  elt_runpile* proc = tree_run_setpile(&ctx, erunpile_macro, "f", nullptr, nullptr);
  EXPECT_EQ(recherche_symbole(&ctx, "callerlocal"), nullptr);
  EXPECT_NE(recherche_symbole(&ctx, "glob"), nullptr);
  // A new name inside the procedure is global unless the procedure owns it.
  t_identificateur_syntaxe ids = recherche_id(&ctx, "fresh");
  EXPECT_EQ(ids.getNode(), nullptr);
  // The insert tree is compared by address: recherche_id reports where a new name would go without
  // inserting it, so the same name can be asked again once allprivate changes.
  EXPECT_EQ(ids.getInsertTree(), t_cctx::getGlobalArbreId());
  proc->allprivate = 1;
  ids = recherche_id(&ctx, "fresh");
  EXPECT_EQ(ids.getInsertTree(), &proc->locals);
  tree_run_removepile(&ctx, proc);
  // The procedure frame only hid the caller's local; it is visible again as soon as that frame is
  // gone.
  EXPECT_NE(recherche_symbole(&ctx, "callerlocal"), nullptr);
}

TEST_F(Scope, InsertingATakenNameKeepsTheOldObject) {
  int deleted = 0;
  t_standin* first = new t_standin(nullptr, 42, &deleted);
  ASSERT_NE(insere_symbole(&ctx, "x", 42, first), nullptr);
  EXPECT_EQ(insere_symbole(&ctx, "x", 42, new t_standin(nullptr, 42, &deleted)), nullptr);
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(recherche_symbole(&ctx, "x")->getData(), first);
  EXPECT_STREQ(first->getName(), "x");
}

int s_inserted = 0;
void count_insert(t_cctx*, t_identificateur_syntaxe* ids) {
  // Nothing here unregisters the callback, so the name test keeps other insertions out of the
  // count.
  if (strcmp(ids->getName(), "counted") == 0) ++s_inserted;
}

TEST_F(Scope, DeletionAsksTheVetoesUnlessForced) {
  s_inserted = 0;
  add_functions_registered_insere_arbre(count_insert);
  insere_symbole(&ctx, "counted", 42, new t_standin(nullptr, 42));
  EXPECT_EQ(s_inserted, 1);
  // A reference waiting on the stack protects the identifier.
  t_id_elt* held = new t_id_elt(recherche_id(&ctx, "counted"));
  tree_run_addIdUsed(&ctx, held);
  // The last argument 0 lets the stack refuse, with error 97, and the identifier stays. The same
  // waiting reference also blocks an assignment, with error 98.
  EXPECT_TRUE(raises(97, [&] { supprime_symbolenom(&ctx, "counted", 0); }));
  EXPECT_NE(recherche_symbole(&ctx, "counted"), nullptr);
  EXPECT_TRUE(raises(98, [&] { tree_run_canaffect(&ctx, held); }));
  // Clears the waiting references; without this step the second unforced deletion would be refused
  // like the first. The element itself still belongs to the test, which deletes it below.
  tree_set_IdUsed(&ctx, 0);
  supprime_symbolenom(&ctx, "counted", 0);
  EXPECT_EQ(recherche_symbole(&ctx, "counted"), nullptr);
  delete held;
}

TEST_F(Scope, ADeleteListNamingOneIdentifierTwiceDeletesNothing) {
  insere_symbole(&ctx, "u", 42, new t_standin(nullptr, 42));
  insere_symbole(&ctx, "v", 42, new t_standin(nullptr, 42));
  t_arbreid* u = recherche_symbole(&ctx, "u");
  t_arbreid* v = recherche_symbole(&ctx, "v");
  list_arbre_id* l = list_arbre_id_add(v, list_arbre_id_add(u, list_arbre_id_add(u, nullptr)));
  // The duplicate is found before anything is removed: even "v", named once, survives. The list
  // cells stay with the caller, after a failure and after a success alike, hence the two
  // list_arbre_id_delete calls.
  EXPECT_TRUE(raises(527, [&] { supprime_list_elt_arbre_id(&ctx, l); }));
  EXPECT_NE(recherche_symbole(&ctx, "u"), nullptr);
  EXPECT_NE(recherche_symbole(&ctx, "v"), nullptr);
  list_arbre_id_delete(l);
  l = list_arbre_id_add(v, list_arbre_id_add(u, nullptr));
  EXPECT_TRUE(quiet([&] { supprime_list_elt_arbre_id(&ctx, l); }));
  EXPECT_EQ(recherche_symbole(&ctx, "u"), nullptr);
  EXPECT_EQ(recherche_symbole(&ctx, "v"), nullptr);
  list_arbre_id_delete(l);
}

TEST_F(Scope, DeclarableTypes) {
  // The two entries differ in their second and last flags; zlk_declaretype_reset drops the second
  // entry and keeps this one, which needs an explicit removal.
  zlk_register_declaretype(77, "t_scope_a", true, false, false, false, false);
  zlk_register_declaretype(78, "t_scope_user", true, true, false, false, true);
  EXPECT_TRUE(zlk_declaretype_find(&ctx, "t_scope_user"));
  EXPECT_EQ(zlk_declaretype_getflag(&ctx, "t_scope_a"), 77);
  // INT_MIN is the answer for an unknown type name, so it cannot serve as a registered flag.
  EXPECT_EQ(zlk_declaretype_getflag(&ctx, "t_scope_none"), INT_MIN);
  // The 8 is the length of the prefix "t_scope_", which both registered names share.
  EXPECT_EQ(zlk_declaretype_completion_match("t_scope_", 8), 2);
  zlk_declaretype_reset(&ctx);
  EXPECT_FALSE(zlk_declaretype_find(&ctx, "t_scope_user"));
  EXPECT_TRUE(zlk_declaretype_find(&ctx, "t_scope_a"));
  zlk_declaretype_remove(&ctx, "t_scope_a");
  EXPECT_FALSE(zlk_declaretype_find(&ctx, "t_scope_a"));
}

}  // namespace
