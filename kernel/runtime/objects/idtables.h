// The context's identifier tables belong to the interpreter: the object model
// reaches them through what the interpreter registers when the kernel library
// is loaded.
#pragma once
#include <functional>
#include "runtime/objects/id_elt.h"
#include "runtime/containers/zlk_genarbre.h"

class t_cctx;
class t_idcommon;
class t_variable;

struct t_zlk_idtables {
  // The node of a new symbol of that type flag holding obj (null: a new
  // object of the flag), or null when the name is taken.
  t_genarbre<t_idcommon*>* (*insertsymbol)(t_cctx* cctx, const char* name, short flag, t_idcommon* obj);
  // The variable of that name; with create unset, null when there is none.
  t_variable* (*variable)(t_cctx* cctx, const char* name, int create);
  // Names value after a copy of name and inserts it into *root; null after
  // deleting value when the name is already there.
  t_genarbre<t_idcommon*>* (*insertvalue)(t_cctx* cctx, const char* name, short flag, t_idcommon* value,
                                          t_genarbre<t_idcommon*>** root);
  // The node's object loses its name and is deleted; value takes its place and name.
  t_genarbre<t_idcommon*>* (*replacevalue)(t_genarbre<t_idcommon*>* node, t_idcommon* value);
  // Where the identifier of that name lives, or would be inserted.
  t_identificateur_syntaxe (*lookup)(t_cctx* cctx, const char* name);
  // f on every non-empty table of the context, the global one included.
  void (*foreachtable)(t_cctx* cctx, const std::function<void(t_cctx*, t_genarbre<t_idcommon*>*)>& f);
};
void zlk_idtables_register(const t_zlk_idtables* tables);
// Registered at start-up: a missing record is a build fault.
const t_zlk_idtables& zlk_idtables();
