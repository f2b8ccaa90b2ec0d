/*
 * Manages a list of identifiers that it owns: clearing deletes them, and copying the list copies
 * each one. Lookup is by name, and a separate copy yields only the names, as a parameter list.
 */
#include "language/interp/idlist.h"
#include <cstring>
#include "language/interp/macro_parametre.h"

void t_idlist::clear() {
  for (auto it = m_members.begin(); it.end(); it.next())
    if (*it.get()) (*it.get())->Vdelete();
  m_members.clear();
}

// Returns the first member of that name; unnamed members are passed over.
t_idcommon* t_idlist::find(const char* name) const {
  for (auto it = m_members.begin(); it.end(); it.next()) {
    const t_idcommon* id = *it.get();
    if (id->getName() && strcmp(id->getName(), name) == 0) return const_cast<t_idcommon*>(id);
  }
  return nullptr;
}

cellule_parametre* t_idlist::copy() const {
  cellule_parametre* head = nullptr;
  // tail points to the link to fill next, so order is kept and an empty list gives null without a
  // special case.
  cellule_parametre** tail = &head;
  for (auto it = m_members.begin(); it.end(); it.next()) {
    const char* n = (*it.get())->getName();
    *tail = macro_enregistre_parametre(n ? n : "");
    tail = &(*tail)->next;
  }
  return head;
}

t_idcommon* t_idlist::Vcopy() const {
  auto* r = new t_idlist();
  auto out = r->m_members.begin();
  for (auto it = m_members.begin(); it.end(); it.next()) out.insert((*it.get())->Vcopy());
  return r;
}

void t_idlist::Vdebug(FILE* f) const {
  fprintf(f, "t_idlist('%s' = {", getName() ? getName() : "");
  for (auto it = m_members.begin(); it.end(); it.next()) {
    const char* n = (*it.get())->getName();
    fprintf(f, "%s,", n ? n : "");
  }
  fputs("})", f);
}
