// The few operations of script values that syntax trees use, for the fuzz build only:
// it compiles the scanner and the grammar without the whole object model.
#pragma once
#include <cstdint>
#include <cstdio>
class t_cctx;
struct SCSCP_stFileclient;
struct SCSCP_omnode_t;

class t_idcommon {
 public:
  t_idcommon(const char* name, short flag) : m_name(const_cast<char*>(name)), m_flag(flag) {}
  virtual ~t_idcommon() {}
  short getFlag() const { return m_flag; }
  virtual t_idcommon* Vcopy() const = 0;
  virtual void Vdelete() { delete this; }
  virtual int Vexport_openmath(t_cctx*, SCSCP_stFileclient**) const { return 0; }
  virtual t_idcommon* Vimport_openmath(t_cctx*, SCSCP_stFileclient**, SCSCP_omnode_t*&) { return nullptr; }
  virtual const char* Vgettypename() const { return ""; }
  virtual void Vdebug(FILE*) const {}
  virtual bool Visconvertibletochar() const { return false; }
  virtual int Vdisplay_resume(t_cctx*, FILE*) const { return 0; }
  virtual int Vinarray_display_resume(t_cctx*, FILE*) const { return 0; }

 private:
  char* m_name;
  short m_flag;
};
