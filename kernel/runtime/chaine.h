// String value of the script language (thin form: an owned text).
#pragma once
#include "runtime/idcommon_tmpl.h"

class t_chaine : public t_idcommon_tmpl<t_chaine, t_idcommon> {
 public:
  // size 0 adopts buffer (may be null); otherwise a buffer of size bytes holding "".
  t_chaine(char* name, unsigned long long size, char* buffer);
  ~t_chaine() override;
  t_idcommon* Vcopy() const override;
  const char* Vgettypename() const override { return "STRING"; }
  void Vdebug(FILE* f) const override;
  bool Visconvertibletochar() const override { return true; }
  int Vdisplay_resume(t_cctx* cctx, FILE* f) const override;
  int Vinarray_display_resume(t_cctx* cctx, FILE* f) const override;
  char* getBuffer() const { return m_buffer; }
  // Appends the text; false, with the string unchanged, when memory runs out.
  bool Strcat(const char* text);

 private:
  char* m_buffer;
};

inline char* chaine_getwritablebuffer(t_chaine* s) { return s->getBuffer(); }
