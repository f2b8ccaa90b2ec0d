// A list of named identifiers owned by the list (the global identifiers that
// a parallel loop reads and writes).
#pragma once
#include "runtime/objects/objects.h"
#include "runtime/containers/containers.h"

struct cellule_parametre;

class t_idlist : public t_idcommon_tmpl<t_idlist, t_idcommon> {
 public:
  // Anonymous whatever the name.
  explicit t_idlist(const char* = nullptr) {}
  ~t_idlist() override { clear(); }

  // The list owns id from then on.
  void addhead(t_idcommon* id) { m_members.addhead(id); }
  // Deletes every member (Vdelete) and empties the list.
  void clear();
  // The first member with exactly that name, or null.
  t_idcommon* find(const char* name) const;
  int32_t getcount() const { return m_members.getcount(); }
  t_simplelist<t_idcommon*>::iterator begin() { return m_members.begin(); }
  t_simplelist<t_idcommon*>::const_iterator begin() const { return m_members.begin(); }
  // Copies of the members' names in list order; null for an empty list.
  cellule_parametre* copy() const;

  t_idcommon* Vcopy() const override;
  void Vdebug(FILE* f) const override;

 private:
  t_simplelist<t_idcommon*> m_members;
};
