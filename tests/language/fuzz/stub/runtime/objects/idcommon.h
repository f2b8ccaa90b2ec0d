// The few operations of script values that syntax trees use, for the fuzz build only:
// it compiles the scanner and the grammar without the whole object model.
#pragma once
#include <cstdint>
#include <cstdio>
#include "runtime/containers/tabnum_borne.h"
// Pointers and references to these types need no definition; tabnum_borne is passed by value to an
// inline body below, so its header is included.
class t_cctx;
class t_accessor;
struct filenum_write_format;
struct SCSCP_stFileclient;
struct SCSCP_omnode_t;

// Abstract because of Vcopy: a concrete value must supply that one and inherits defaults for the
// other virtual operations, overriding just what it supports.
class t_idcommon {
 public:
  // The name pointer is kept as given, neither copied nor freed by this class, so the string must
  // stay alive for as long as getName is used.
  t_idcommon(const char* name, short flag) : m_name(const_cast<char*>(name)), m_flag(flag) {}
  virtual ~t_idcommon() {}
  const char* getName() const { return m_name; }
  short getFlag() const { return m_flag; }
  virtual t_idcommon* Vcopy() const = 0;
  // Deleting through a base pointer relies on the virtual destructor; the object must come from
  // new and must not be touched afterwards.
  virtual void Vdelete() { delete this; }
  virtual int Vexport_openmath(t_cctx*, SCSCP_stFileclient**) const { return 0; }
  virtual t_idcommon* Vimport_openmath(t_cctx*, SCSCP_stFileclient**, SCSCP_omnode_t*&) { return nullptr; }
  virtual const char* Vgettypename() const { return ""; }
  virtual void Vdebug(FILE*) const {}
  virtual bool Visconvertibletochar() const { return false; }
  virtual int Vdisplay_resume(t_cctx*, FILE*) const { return 0; }
  virtual int Vinarray_display_resume(t_cctx*, FILE*) const { return 0; }
  virtual int Vwritefile_line(FILE*, unsigned long long) const { return 0; }
  virtual int Vwritefmtfile_line(FILE*, filenum_write_format*&, unsigned long long) const { return 0; }
  virtual int Vexport_msgfmt(FILE*, const char*) const { return 0; }
  virtual char* Vexport_strfmt(const char*) const { return nullptr; }
  virtual int Vwritefile_getlinemax() const { return 0; }
  virtual int Vdisplay_resume_tex(t_cctx*, FILE*) const { return 0; }
  virtual int Vdisplay_resume_ml(t_cctx*, FILE*) const { return 0; }
  virtual int Vdisplay_resume_accessor(t_cctx*, FILE*, const char*, const t_accessor*, int) const { return 0; }
  virtual void Vstat(t_cctx*, FILE*) const {}
  // Returns without writing the three outputs, so a caller that reads them after this default must
  // have set them first.
  virtual int Vinspect(const char**, const char**, char**) const { return 0; }
  // The -1 keeps this default apart from a size of 0.
  virtual int Vsize(int, int) const { return -1; }
  virtual bool Vswitchcase(const t_idcommon*) const { return false; }
  virtual t_idcommon* Vextract_singlevalue(t_cctx*, int, bool&) { return nullptr; }
  virtual t_idcommon* Vextract_multiplevalues(t_cctx*, tabnum_borne, bool&) { return nullptr; }
  virtual bool Vsupport_extract(t_cctx*, t_accessor*, int) const { return false; }
  virtual bool Vsave(t_cctx*, const char*, const char*, const char*) { return false; }
  virtual bool VsaveF(t_cctx*, const char*, const char*, const char*) { return false; }

 private:
  char* m_name;
  short m_flag;
};
