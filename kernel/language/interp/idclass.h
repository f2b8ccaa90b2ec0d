// Structure types declared by scripts and their objects: a type names its fields,
// each public or private; an object holds one value per field.
#pragma once
#include <vector>
#include "runtime/objects/objects.h"

class t_cctx;
struct cellule_parametre;

class t_idclass_field {
 public:
  enum t_evisibilite : int32_t { ePRIVATE = 1, ePUBLIC = 2 };
  t_idclass_field(char* name, t_evisibilite v) : m_name(name), m_visibilite(v) {}
  const char* getName() const { return m_name; }
  t_evisibilite getvisibilite() const { return m_visibilite; }
  bool match(const char* name) const;
  void clear();

 private:
  char* m_name;
  t_evisibilite m_visibilite;
};

class t_idclass_type {
 public:
  explicit t_idclass_type(const char* name);
  ~t_idclass_type();
  t_idclass_type(const t_idclass_type&) = delete;
  t_idclass_type& operator=(const t_idclass_type&) = delete;

  const char* getName() const { return m_name; }
  // Append the names of the list as fields (the list is taken); error 614 and
  // nothing appended when one of them is already a field.
  int append_var_public(t_cctx* cctx, cellule_parametre* names);
  int append_var_private(t_cctx* cctx, cellule_parametre* names);
  bool check_exist(const char* name) const { return getind_var(name) >= 0; }
  const char* getname_var(int index) const;
  int getind_var(const char* name) const;
  int getind_var(const char* name, t_idclass_field::t_evisibilite& v) const;
  int getcount_var() const { return m_count; }
  short getFlag() const { return m_flag; }
  void setFlag(short f) { m_flag = f; }
  // The type's description: its name, then its public and its private fields.
  void Vdisplay_std(FILE* f) const;

 private:
  int append(t_cctx* cctx, cellule_parametre* names, t_idclass_field::t_evisibilite v);
  char* m_name;
  std::vector<t_idclass_field> m_fields;
  short m_flag = 0;
  int m_count = 0;
};

// An object of a structure type: one value per field, the empty identifier
// while a field was never assigned.
class t_idclass : public t_idcommon {
 public:
  t_idclass(char* name, short flag) : t_idcommon(name, flag) {}
  ~t_idclass() override;

  void setType(const t_idclass_type* type);
  const t_idclass_type* getType() const { return m_type; }
  static t_idcommon* Createfromflag(char* name, short flag);

  t_idcommon* Vcopy() const override;
  void Vdelete() override { delete this; }
  t_idcommon* Vgetandcopyvalue(t_cctx* cctx) const override;
  t_idcommon* Vgetvalue(t_cctx* cctx, absrun_enum& tag) override;
  t_idcommon* Vupdatevalue(t_cctx* cctx, bool b) override;
  int Vdisplay_resume(t_cctx* cctx, FILE* f) const override;
  int Vinarray_display_resume(t_cctx* cctx, FILE* f) const override;
  int Vdisplay_resume_accessor(t_cctx* cctx, FILE* f, const char* printedname, const t_accessor* acc,
                               int n) const override;
  void Vstat(t_cctx* cctx, FILE* f) const override;
  void Vstatall(t_cctx* cctx, FILE* f) const override;
  const char* Vgettypename() const override;
  int Vinspect(const char** name, const char** typname, char** details) const override;
  int Vdeletevardep_check(const t_idcommon* v) const override;
  int Vdeletevardep(const t_idcommon* v) override;
  bool Vdependon(const t_idcommon* v) const override;
  bool Vdependontype(int flag) const override;
  void Vbilan_mem(FILE* f, const char* title, unsigned long long& bytes, unsigned long& count) const override;
  void Vchgodval(const t_ordre* order) override;
  t_idcommon* Vextract(t_cctx* cctx, const char* field, bool& isnew) override;
  bool Vsupport_extract(t_cctx* cctx, t_accessor* acc, int n) const override;
  bool Vassign(t_cctx* cctx, t_accessor* acc, int n, t_idcommon* value, bool valuetemporary) override;
  void Vupdatename(const char* name) override;
  void Vdebug(FILE* f) const override;

 private:
  // A field's value may be reached by a private accessor only from a method of
  // this structure.
  bool canaccess(t_cctx* cctx, const char* field, t_idclass_field::t_evisibilite v) const;
  std::vector<t_idcommon*> m_values;
  const t_idclass_type* m_type = nullptr;
};

// True when the name may be declared as a structure type: an earlier type of
// that name loses its objects (warning 38 each) and its declarable name.
bool zlk_idclass_type_checkredeclare(t_cctx* cctx, const char* name);

// The registry of declared types belongs to the outside-library layer, which
// registers it at start-up; the interpreter declares and
// finds its structure types through it.
struct t_idclass_registry {
  void (*declare)(t_idclass_type* type);  // takes the type over
  t_idclass_type* (*find_name)(const char* name);
  t_idclass_type* (*find_flag)(short flag);
};
// Returns the registry it replaces.
const t_idclass_registry* zlk_idclass_setregistry(const t_idclass_registry* registry);
// Whether a registry is there; without one, run-time error 701.
bool zlk_idclass_canregister(t_cctx* cctx);
// Registers the type (taken over) in place of one of the same name; only after
// zlk_idclass_canregister said yes.
void zlk_idclass_declarestruct(t_idclass_type* type);
// The structure type of that name, or of that type flag; null when there is none.
t_idclass_type* zlk_idclass_findstruct(const char* name);
t_idclass_type* zlk_idclass_findstruct(short flag);
