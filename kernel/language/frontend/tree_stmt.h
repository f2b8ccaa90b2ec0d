// Statement objects: the newer statement kinds, carried by a node's single ep_stmt
// item and recognised by class number rather than by node kind.
#pragma once
#include <cstdint>
#include <cstdio>
#include "language/frontend/treeabs.h"
#include "runtime/objects/objects.h"

class t_tree_stmt : public t_idcommon_tmpl<t_tree_stmt, t_idcommon> {
 public:
  t_tree_stmt(int classnumber, const t_tree_loc& loc);
  // A shallow copy (deep false) gets no child list at all; its owner fills it.
  t_tree_stmt(const t_tree_stmt& source, bool deep);
  ~t_tree_stmt() override;

  t_idcommon* Vcopy() const override;
  virtual t_tree_stmt* Vdup(bool deep) const;
  virtual bool Vmatch(int number) const;
  virtual void Vdebugtree(int level, FILE* f, const char* prefix) const;
  virtual const char* VgetclassName() const;

  // The span of the shared source text that the statement covers.
  void getloc(const char* text, int& length, const char*& start) const;
  lparaabs* gettree() { return m_tree; }
  const lparaabs* gettree() const { return m_tree; }
  lparaabs*& gettree_ref() { return m_tree; }
  const t_tree_loc& getlocation() const { return m_loc; }
  int getregisterflag() const { return m_registerflag; }
  void debugtree(int, FILE*, const char*) const {}

  static void setregisterflag(int& flag) { flag = m_registeredcounter++; }
  static int getcountderivedclass() { return m_registeredcounter - m_initialregisteredcounter + 1; }
  static int getinitialcounterderivedclass() { return m_initialregisteredcounter; }

 protected:
  lparaabs* m_tree = nullptr;
  t_tree_loc m_loc;
  int32_t m_registerflag;

 private:
  // Class numbers sit just above the highest node kind, so they never equal one.
  static inline int32_t m_registeredcounter = 0x40000240;
  static inline int32_t m_initialregisteredcounter = 0x40000240;
};

template <class T>
class t_tree_stmt_tmpl : public t_tree_stmt {
 public:
  explicit t_tree_stmt_tmpl(const t_tree_loc& loc) : t_tree_stmt(m_registeredflag, loc) {}
  t_tree_stmt_tmpl(const t_tree_stmt_tmpl& source, bool deep) : t_tree_stmt(source, deep) {}

  int Vexport_openmath(t_cctx* cctx, SCSCP_stFileclient** stream) const override;
  void Vdebug(FILE* f) const override { fprintf(f, "stmt(%d)", int(m_registeredflag)); }
  bool Vmatch(int number) const override { return number == m_registeredflag; }
  const char* VgetclassName() const override { return m_classname; }

  static int getregisterflag() { return m_registeredflag; }
  static void setregisterflag(const char* classname) {
    t_tree_stmt::setregisterflag(m_registeredflag);
    m_classname = classname;
  }
  static bool match(const t_tree_stmt& s) { return s.Vmatch(m_registeredflag); }

 private:
  static inline int32_t m_registeredflag = -1;
  static inline const char* m_classname = nullptr;
};

// Writes the class number, then the child list (or -1 when there is none).
int tree_stmt_export_common(t_cctx* cctx, SCSCP_stFileclient** stream, int classnumber,
                            const lparaabs* list);

template <class T>
int t_tree_stmt_tmpl<T>::Vexport_openmath(t_cctx* cctx, SCSCP_stFileclient** stream) const {
  return tree_stmt_export_common(cctx, stream, m_registeredflag, m_tree);
}

// Member access: an object name followed by selectors (field names or index lists).
class t_extract_symbole : public t_tree_stmt_tmpl<t_extract_symbole> {
 public:
  explicit t_extract_symbole(const t_tree_loc& loc) : t_tree_stmt_tmpl(loc) {}
  t_extract_symbole(const t_extract_symbole& s, bool deep)
      : t_tree_stmt_tmpl(s, deep), m_adr(s.m_adr), m_val_nd(s.m_val_nd) {}
  t_tree_stmt* Vdup(bool deep) const override { return new t_extract_symbole(*this, deep); }

  void setname(const t_tree_loc& loc, treeabs* name);
  void addfields(const t_tree_loc& loc, treeabs* indexlist);
  void addfields(const t_tree_loc& loc, char* field);
  const char* getname() const;
  int getcountfields() const { return lpara_getcount(m_tree) - 1; }
  void setadr() { m_adr = true; }
  void setval() { m_adr = false; }
  void setval_nd() { m_val_nd = true; }
  bool getval() const { return !m_adr; }
  bool getval_nd() const { return m_val_nd; }

 private:
  bool m_adr = false;
  bool m_val_nd = false;
};

// Structure-type declaration: the type name, then one field group per line.
class t_oop_declare_struct : public t_tree_stmt_tmpl<t_oop_declare_struct> {
 public:
  explicit t_oop_declare_struct(const t_tree_loc& loc) : t_tree_stmt_tmpl(loc) {}
  t_oop_declare_struct(const t_oop_declare_struct& s, bool deep) : t_tree_stmt_tmpl(s, deep) {}
  t_tree_stmt* Vdup(bool deep) const override { return new t_oop_declare_struct(*this, deep); }

  void setname(const t_tree_loc& loc, char* name);
  void addfields(const t_tree_loc& loc, treeabs* group);
  int getcountfields() const { return lpara_getcount(m_tree) - 1; }
};

// Numbers the statement classes; run once at start-up.
void tree_stmt_init();

// Node builders of statement objects.
treeabs* tree_oop_declare_struct_new(t_tree_loc loc);
treeabs* tree_oop_declare_struct_setname_new(t_tree_loc loc, treeabs* node, char* name);
treeabs* tree_oop_declare_struct_addfields_new(t_tree_loc loc, treeabs* node, treeabs* group);
treeabs* tree_oop_declare_fields_new(t_tree_loc loc, treeabs* group, int, bool isprivate);
treeabs* tree_extractsymbole_new(t_tree_loc loc);
treeabs* tree_extractsymbole_setname_new(t_tree_loc loc, treeabs* node, treeabs* name);
treeabs* tree_extractsymbole_addfield_new(t_tree_loc loc, treeabs* node, char* field);
treeabs* tree_extractsymbole_addtab_new(t_tree_loc loc, treeabs* node, treeabs* indexlist);
treeabs* tree_extractsymbole_adr_new(treeabs* node);
treeabs* tree_extractsymbole_adr_readonly_new(treeabs* node);
treeabs* tree_extractsymbole_id_new(treeabs* node);
treeabs* tree_extractsymbole_val_new(treeabs* node);
treeabs* tree_extractsymbole_val_nd_new(treeabs* node);
treeabs* tree_extractsymbole_val_new(const t_tree_loc& loc, treeabs* name, treeabs* selector);
