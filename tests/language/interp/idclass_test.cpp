// Structure types: their description, refused field groups and the inspection
// of their objects.
#include <cstdlib>
#include <string>
#include "language/interp/idclass.h"
#include "language/interp/macro_parametre.h"
#include "language/frontend/tree_stmt.h"
#include "language/interp/parse_entry.h"
#include "language/interp/tree_stmt_int.h"
#include "runtime/capture.h"
#include "language/interp_testing.h"
#include "../../runtime/standin.h"

namespace {

cellule_parametre* names(std::initializer_list<const char*> l) {
  cellule_parametre* head = nullptr;
  cellule_parametre** tail = &head;
  for (const char* n : l) {
    *tail = macro_enregistre_parametre(n);
    tail = &(*tail)->next;
  }
  return head;
}

std::string described(const t_idclass_type& t) {
  FILE* s = tmpfile();
  t.Vdisplay_std(s);
  std::string r;
  rewind(s);
  for (int c; (c = fgetc(s)) != EOF;) r += char(c);
  fclose(s);
  return r;
}

// Declared structure types are dropped afterwards, as the kernel's reset does,
// so that later tests see only the built-in declarable types.
class StructureType : public InterpWorld {
 protected:
  void TearDown() override {
    zlk_declaretype_reset(&ctx);
    InterpWorld::TearDown();
  }
};

TEST_F(StructureType, DescriptionAndRefusedGroup) {
  t_idclass_type t("pt");
  EXPECT_EQ(t.append_var_public(&ctx, names({"a", "c"})), 2);
  EXPECT_EQ(t.append_var_private(&ctx, names({"b"})), 3);
  // A group repeating a field is dropped whole.
  EXPECT_TRUE(raises(614, [&] { EXPECT_EQ(t.append_var_public(&ctx, names({"d", "a"})), 3); }));
  EXPECT_FALSE(t.check_exist("d"));
  char head[64], pub[64], priv[64];
  snprintf(head, sizeof head, zlk_getmsginfo(168), "pt");
  snprintf(pub, sizeof pub, zlk_getmsginfo(169), "pt");
  snprintf(priv, sizeof priv, zlk_getmsginfo(170), "pt");
  EXPECT_EQ(described(t), std::string(head) + pub + "a, c\n" + priv + "b\n");
  t_idclass_type empty("e");
  EXPECT_EQ(described(empty), std::string(head).replace(std::string(head).find("pt"), 2, "e"));

  t_idclass o(nullptr, 0);
  o.setType(&t);
  const char *name, *type;
  char* details = nullptr;
  o.Vinspect(&name, &type, &details);
  EXPECT_STREQ(type, "pt");
  EXPECT_EQ(std::string(details), std::string(zlk_getmsginfo(173)) + " pt");
  free(details);
}

// The declared types live in the outside-library layer's registry: without it a
// declaration is refused with a numbered error and declares nothing.
TEST_F(StructureType, DeclarationGoesThroughTheTypeRegistry) {
  tree_stmt_init();  // the statement classes, as at start-up
  tree_stmt_int_init();
  const t_idclass_registry* kept = zlk_idclass_setregistry(nullptr);
  ASSERT_NE(kept, nullptr);  // registered when the library loaded
  const bool refused = raises(701, [] { capture_stdout([] { zelk("struct t_unregistered { a; };"); }); });
  zlk_idclass_setregistry(kept);
  EXPECT_TRUE(refused);
  EXPECT_EQ(zlk_idclass_findstruct("t_unregistered"), nullptr);
  EXPECT_FALSE(zlk_declaretype_find(&ctx, "t_unregistered"));

  capture_stdout([] { zelk("struct t_registered { a, b; };"); });
  t_idclass_type* t = zlk_idclass_findstruct("t_registered");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->getcount_var(), 2);
  EXPECT_EQ(zlk_idclass_findstruct(t->getFlag()), t);
  EXPECT_TRUE(zlk_declaretype_find(&ctx, "t_registered"));
}

}  // namespace
