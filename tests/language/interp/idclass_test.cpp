// Structure types: their description, refused field groups and the inspection
// of their objects.
#include <cstdlib>
#include <string>
#include "language/interp/idclass.h"
#include "language/interp/macro_parametre.h"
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

class StructureType : public InterpWorld {};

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

}  // namespace
