/*
 * Builds, copies, frees and prints linked lists of truncation groups, each a maximum degree with a
 * list of variables. A group starts from cree_tronc or a caller's record, cretronc_adr gives it
 * its order and first variable, and addcell puts in the others. Variables are matched by pointer,
 * not by name. The last part words the error for a variable that is not truncated, proposing a
 * declaration under a name still free.
 */
#include "series/trunc/troncature.h"
#include <cstdlib>
#include <cstring>
#include <string>
#include "runtime/objects/objects.h"
#include "runtime/containers/containers.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"

// Error 172 when a truncation is in use.
constexpr int ZLK_ERR_NOT_TRUNCATED_INUSE = 1481;

static troncature* alloc_group() {
  auto* t = static_cast<troncature*>(zlk_malloc(sizeof(troncature), "SYSCHECKMALLOC"));
  return t;
}

troncature* cree_tronc() {
  troncature* t = alloc_group();
  *t = troncature{nullptr, nullptr, -30000, 30000};
  return t;
}

// Overwrites the whole record without freeing anything, so t must not already own a variable list
// or lead to further groups.
void cretronc_adr(troncature* t, int degmax, t_variable* v) {
  if (!v) zlk_iceerror(1000, "cretronc_adr", "NULL");
  list_variable* l = cree_listvar();
  l->variable = v;
  *t = troncature{nullptr, l, -100, degmax};
}

void addcell(troncature* t, t_variable* v) {
  if (!v) zlk_iceerror(1000, "addcell", "NULL");
  for (list_variable* l = t->variables; l; l = l->next)
    if (l->variable == v) return;
  list_variable* l = cree_listvar();
  l->variable = v;
  l->next = t->variables;
  t->variables = l;
}

// Walks with tail pointing at the link to fill next, so the order is kept and an empty list gives
// null. A shallow copy keeps the source's variables pointer.
static troncature* copy_groups(const troncature* t, bool deep) {
  troncature* head = nullptr;
  troncature** tail = &head;
  for (; t; t = t->next) {
    troncature* g = alloc_group();
    *g = *t;
    if (deep) g->variables = duplist_variable(t->variables);
    // The record copy also took the source's next; cleared here so that the last copy does not run
    // on into the source list.
    g->next = nullptr;
    *tail = g;
    tail = &g->next;
  }
  return head;
}

troncature* duptronc(const troncature* t) { return copy_groups(t, true); }
troncature* copytronc(const troncature* t) { return copy_groups(t, false); }

// Releases the variable lists too, so a copytronc result must not come here while its source is
// still in use.
void annultronc(troncature* t) {
  while (t) {
    troncature* n = t->next;
    list_var_delete(t->variables);
    free(t);
    t = n;
  }
}

// The record itself is not freed, and its pointer is cleared so that nothing follows the released
// cell.
void deltronc(troncature* t) {
  list_var_delete_headonly(t->variables);
  t->variables = nullptr;
}

int sizetronc(const troncature* t) {
  int n = 0;
  for (; t; t = t->next) ++n;
  return n;
}

int var_in_tronc(const t_variable* v, const troncature* t) {
  for (; t; t = t->next)
    for (const list_variable* l = t->variables; l; l = l->next)
      if (l->variable == v) return 1;
  return 0;
}

void usetronc(t_cctx* ctx, troncature* t) { ctx->setTronc(t); }

static const char* varname(const t_variable* v) {
  const char* s = v->getName();
  return (s && *s) ? s : "VAMP";
}

// The groups as " { (x,y), 5 }, ..." between "(" and " )".
static std::string groups_text(const troncature* t) {
  std::string s = "(";
  for (const troncature* g = t; g; g = g->next) {
    s += " { ";
    const bool many = g->variables && g->variables->next;
    if (many) s += "(";
    for (const list_variable* l = g->variables; l; l = l->next) {
      s += varname(l->variable);
      if (l->next) s += ",";
    }
    if (many) s += ")";
    s += ", " + std::to_string(g->degmax) + " }";
    if (g->next) s += ", ";
  }
  return s + " )";
}

void aff_tronc(FILE* f, const char* name, const troncature* t) {
  if (name) fprintf(f, "\n%s = ", name);
  fprintf(f, "%s\n\n", groups_text(t).c_str());
}

char* display_resume(const troncature* t) {
  // An estimate from the name lengths: one group (x,y) of order 5 gives 5 + 40 + 4 + 4 = 53 bytes
  // for a text of 16 characters. The allocation takes the real length plus the terminator whenever
  // that is larger.
  size_t size = 5;
  for (const troncature* g = t; g; g = g->next) {
    size += 40;
    for (const list_variable* l = g->variables; l; l = l->next) size += strlen(varname(l->variable)) + 3;
  }
  std::string s = groups_text(t);
  char* r = static_cast<char*>(zlk_malloc(std::max(size, s.size() + 1)));
  memcpy(r, s.c_str(), s.size() + 1);
  return r;
}

// Needs a non-null list whose pairs all have var1; var2 may be null. Since addcell inserts at the
// front, the pairs (x,y), (z,null) give the variables z, y, x, and a repeated variable is kept
// once.
troncature* addtronc(const couple* list, int order) {
  troncature* t = cree_tronc();
  cretronc_adr(t, order, list->var1);
  if (list->var2) addcell(t, list->var2);
  for (const couple* c = list->next; c; c = c->next) {
    addcell(t, c->var1);
    if (c->var2) addcell(t, c->var2);
  }
  return t;
}

// Whether the name is a global identifier's or a variable's: a hint that
// declared it would overwrite what the user has, or fail on a truncation in use.
static bool name_taken(const t_cctx* ctx, const std::string& name) {
  if (zlk_genarbre_find(name.c_str(), *t_cctx::getGlobalArbreId())) return true;
  // Without a context only the global identifiers can be checked.
  if (!ctx) return false;
  for (int32_t k = 0; k < ctx->getVariableCount(); ++k)
    if (const char* s = ctx->getVariable(k)->getName(); s && name == s) return true;
  return false;
}

// The first of base, base_2, base_3 ... that names nothing.
static std::string free_name(const t_cctx* ctx, const std::string& base) {
  std::string name = base;
  // Ends at the first free name: with T and T_2 taken, the result is T_3.
  for (int k = 2; name_taken(ctx, name); ++k) name = base + "_" + std::to_string(k);
  return name;
}

void runerror_nottruncated(t_cctx* ctx, const t_variable* v) {
  const char* name = v->getDisplayName();
  const troncature* inuse = ctx ? ctx->getTronc() : nullptr;
  if (!inuse) {
    const std::string declared = free_name(ctx, "T");
    return zlk_runerror(ctx, 172, name, declared.c_str(), name, declared.c_str());
  }
  // A truncation in use cannot be changed, and declaring one of x alone would
  // drop it: the hint names a new one that holds its groups and x's.
  std::string groups = "(";
  // With (x,y) at order 5 in use and z missing, the text becomes ({(x, y), 5}, {z, 10}), proposed
  // under the name T_z. Each group leaves a trailing comma, which the final group for v always
  // follows.
  for (const troncature* g = inuse; g; g = g->next) {
    const bool many = g->variables && g->variables->next;
    groups += many ? "{(" : "{";
    for (const list_variable* l = g->variables; l; l = l->next) {
      groups += varname(l->variable);
      if (l->next) groups += ", ";
    }
    groups += (many ? "), " : ", ") + std::to_string(g->degmax) + "}, ";
  }
  groups += std::string("{") + name + ", 10})";
  const std::string declared = free_name(ctx, std::string("T_") + name);
  zlk_runerror(ctx, ZLK_ERR_NOT_TRUNCATED_INUSE, name, declared.c_str(), groups.c_str(), declared.c_str(), name);
}
