// Identifier tables of the interpreter: insertion, replacement, lookup and the
// walk over every table of a context.
#pragma once
#include <functional>
#include "runtime/id_elt.h"
#include "runtime/zlk_genarbre.h"

class t_cctx;
class t_idcommon;
class t_variable;

typedef t_genarbre<t_idcommon*> t_arbreid;

// Names value after a copy of name and inserts it; null after deleting value
// when the name is already there.
t_arbreid* insere_elt_arbre_id(t_cctx* cctx, const char* name, short flag, t_idcommon* value, t_arbreid** root);
// The node's object loses its name and is deleted; value takes its place and name.
t_arbreid* init_elt_arbre_id(t_arbreid* node, t_idcommon* value);
// Where the identifier of that name lives, or would be inserted.
t_identificateur_syntaxe recherche_id(t_cctx* cctx, const char* name);
// Calls f on every identifier table of the context.
void foreacharbre_run_void(t_cctx* cctx, const std::function<void(t_cctx*, t_arbreid*)>& f);
// A new identifier of that flag (obj, or made by the flag's create function);
// null when the name is already present.
t_arbreid* insere_symbole(t_cctx* cctx, const char* name, short flag, t_idcommon* obj);
// The variable bound to name; null for another type, or for an absent name
// unless create is set (then a new variable).
t_variable* adrvar(t_cctx* cctx, const char* name, int create);
// Type flag of the object holding a coefficient of that kind.
short flag_id(int kind);
