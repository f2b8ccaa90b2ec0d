// Script values that carry OpenMath the kernel does not turn into a value of
// its own: an object held as raw text, the server's answers describing its
// service (written when exported), and the list of the heads it serves.
#pragma once
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "scscp/om_registry.h"

class t_openmathobj : public t_idcommon_tmpl<t_openmathobj, t_idcommon> {
 public:
  // The text is adopted.
  t_openmathobj(char* name, char* value) : t_idcommon_tmpl(name), m_value(value) {}
  ~t_openmathobj() override;
  static t_idcommon* Create(char* name) { return new t_openmathobj(name, nullptr); }

  void setValue(const char* text);
  const char* getValue() const { return m_value; }
  char* getValue() { return m_value; }
  const char* getPrintableValue() const { return m_value ? m_value : ""; }

  t_idcommon* Vcopy() const override;
  int Vexport_openmath(t_cctx* cctx, SCSCP_stFileclient** stream) const override;
  int Vdisplay_resume(t_cctx* cctx, FILE* f) const override;
  int Vinarray_display_resume(t_cctx* cctx, FILE* f) const override;
  void Vstat(t_cctx* cctx, FILE* f) const override;
  const char* Vgettypename() const override;
  int Vinspect(const char** name, const char** typname, char** details) const override;
  void Vdebug(FILE* f) const override;

 private:
  char* m_value;
};

class t_openmathobj_get_service_description : public t_openmathobj {
 public:
  t_openmathobj_get_service_description() : t_openmathobj(nullptr, nullptr) {}
  t_idcommon* Vcopy() const override { return new t_openmathobj_get_service_description; }
  int Vexport_openmath(t_cctx* cctx, SCSCP_stFileclient** stream) const override;
};

class t_openmathobj_get_signature : public t_openmathobj {
 public:
  t_openmathobj_get_signature(const char* cd, const char* symbol);
  t_idcommon* Vcopy() const override;
  int Vexport_openmath(t_cctx* cctx, SCSCP_stFileclient** stream) const override;

 private:
  t_chaine m_cd;
  t_chaine m_symbol;
};

class t_openmathobj_get_transient_cd : public t_openmathobj {
 public:
  explicit t_openmathobj_get_transient_cd(const char* cd);
  t_idcommon* Vcopy() const override;
  int Vexport_openmath(t_cctx* cctx, SCSCP_stFileclient** stream) const override;

 private:
  t_chaine m_cd;
};

// Exported, the set of every visible head of the syntax-tree registry.
class t_idscscpallowedhead : public t_idcommon_tmpl<t_idscscpallowedhead, t_idcommon> {
 public:
  explicit t_idscscpallowedhead(char* name) : t_idcommon_tmpl(name) {}
  static t_idcommon* Create(char* name) { return new t_idscscpallowedhead(name); }
  t_idcommon* Vcopy() const override { return new t_idscscpallowedhead(nullptr); }
  int Vexport_openmath(t_cctx* cctx, SCSCP_stFileclient** stream) const override;
  int Vdisplay_resume(t_cctx*, FILE*) const override { return 1; }
  void Vstat(t_cctx*, FILE*) const override {}
  // the name of the OpenMath values: a script may hold one
  const char* Vgettypename() const override;
  void Vdebug(FILE* f) const override;
};

// Their identifier types: openmathobj_vtable_init and
// scscpallowedhead_vtable_init (scscp/scscp_startup.h).

// Tree readers of the requests a client makes of the server.
treeabs* zlk_scscpserver_get_allowedheads(t_tree_loc loc);
treeabs* zlk_scscpserver_get_service_description(t_tree_loc loc);
treeabs* zlk_scscpserver_get_signature(const char* cd, const char* symbol, SCSCP_stFileclient** stream,
                                       SCSCP_omnode_t*& cursor, t_scscperror& error, void* user);
treeabs* zlk_scscpserver_get_transient_cd(const char* cd, const char* symbol, SCSCP_stFileclient** stream,
                                          SCSCP_omnode_t*& cursor, t_scscperror& error, void* user);
// The answers symbol_set and signature of a server, kept as raw OpenMath.
// The same as a value; nothing after the symbol is error 538, recorded.
t_openmathobj* zlk_scscpclient_symbol_set_value(const char* symbol, SCSCP_stFileclient** stream,
                                                SCSCP_omnode_t*& cursor, t_scscperror& error);
treeabs* zlk_scscpclient_symbol_set(const char* cd, const char* symbol, SCSCP_stFileclient** stream,
                                    SCSCP_omnode_t*& cursor, t_scscperror& error, void* user);
