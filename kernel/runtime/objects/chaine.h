// String value of the script language, also the kernel's owned-text holder.
// A null buffer means "no text": it shows as "" but does not equal "".
#pragma once
#include "runtime/objects/idcommon_tmpl.h"

class t_chaine;

// How strings save and load themselves in the series files, which the output
// layer writes and reads: registered by its start-up function.
struct t_chaine_fileops {
  bool (*save)(t_cctx* cctx, const t_chaine* s, const char* path, const char* name, const char* comment);
  bool (*saveF)(t_cctx* cctx, const t_chaine* s, const char* path, const char* name, const char* comment);
  t_idcommon* (*load)(t_cctx* cctx, FILE* f, const char* filename, const char* version);
  t_idcommon* (*loadF)(t_cctx* cctx, FILE* f, const char* filename);
};
void chaine_setfileops(const t_chaine_fileops& ops);

class t_chaine : public t_idcommon_tmpl<t_chaine, t_idcommon> {
 public:
  // size 0 adopts buffer (may be null); otherwise a buffer of size bytes holding "".
  t_chaine(char* name, unsigned long long size, char* buffer);
  ~t_chaine() override;

  static t_idcommon* Create(char* name) { return new t_chaine(name, 0, nullptr); }
  static t_chaine* Format(int n);
  static t_chaine* Format(const char* text);
  // A value printed with a user format holding one conversion (530 for more).
  static t_chaine* Format(const char* format, const t_idcommon* value);

  t_chaine* copy() const;
  // Newly allocated copy of the text: null when none, or "" for duplicatenonnull.
  char* duplicate() const;
  char* duplicatenonnull() const;
  // The string must be without text.
  void copyfrom(const t_chaine& other);

  char* getBuffer() const { return m_buffer; }
  // The previous buffer is not freed: the caller has taken it.
  void setBuffer(char* text) { m_buffer = text; }
  char* moveBuffer() {
    char* b = m_buffer;
    m_buffer = nullptr;
    return b;
  }
  void Empty();
  void resizeBuffer(unsigned long long size);
  unsigned long long Len() const;
  // Appends the text (running out of memory is fatal).
  void Strcat(const char* text);
  void ConcatSet(const char* a, const char* b);
  void FormatSet(const char* format, const char* a);
  void FormatSet(const char* format, const char* a, const char* b);
  t_chaine& operator=(const char* text);
  bool cmpeq(const char* text) const;
  // Characters first to last, counted from 1; run-time error and null when out of range.
  t_chaine* Extract(int first, int last) const;

  t_idcommon* Vcopy() const override;
  const char* Vgettypename() const override { return "STRING"; }
  // An OMSTR (the empty text too: the writer frames it).
  int Vexport_openmath(t_cctx* cctx, SCSCP_stFileclient** stream) const override;
  void Vdebug(FILE* f) const override;
  bool Visconvertibletochar() const override { return true; }
  // The text as an OpenMath string, and back (the bodies of distributed loops hold strings).
  t_idcommon* Vimport_openmath(t_cctx* cctx, SCSCP_stFileclient** client, SCSCP_omnode_t*& node) override;
  int Vwritefile_line(FILE* f, unsigned long long line) const override;
  int Vwritefmtfile_line(FILE* f, filenum_write_format*& fmt, unsigned long long line) const override;
  // A text in a %s conversion of msg and str (error 529 for another conversion).
  using t_idcommon::Vexport_msgfmt;
  int Vexport_msgfmt(FILE* f, const char* format) const override;
  char* Vexport_strfmt(const char* format) const override;
  int Vwritefile_getlinemax() const override { return 1; }
  int Vdisplay_resume(t_cctx* cctx, FILE* f) const override;
  int Vdisplay_resume_tex(t_cctx* cctx, FILE* f) const override;
  int Vdisplay_resume_ml(t_cctx* cctx, FILE* f) const override;
  int Vinarray_display_resume(t_cctx* cctx, FILE* f) const override;
  int Vdisplay_resume_accessor(t_cctx* cctx, FILE* f, const char* printedname, const t_accessor* acc,
                               int n) const override;
  void Vstat(t_cctx* cctx, FILE* f) const override;
  int Vinspect(const char** name, const char** typname, char** details) const override;
  int Vsize(int dim, int) const override;
  bool Vswitchcase(const t_idcommon* value) const override;
  t_idcommon* Vextract_singlevalue(t_cctx* cctx, int index, bool& isnew) override;
  t_idcommon* Vextract_multiplevalues(t_cctx* cctx, tabnum_borne r, bool& isnew) override;
  bool Vsupport_extract(t_cctx* cctx, t_accessor* acc, int n) const override;
  bool Vsave(t_cctx* cctx, const char* filename, const char* name, const char* comment) override;
  bool VsaveF(t_cctx* cctx, const char* filename, const char* name, const char* comment) override;

 private:
  char* m_buffer;
};

inline char* chaine_getbuffer(const t_chaine* s) { return s->getBuffer(); }
inline char* chaine_getwritablebuffer(t_chaine* s) { return s->getBuffer(); }
inline void chaine_setbuffer(t_chaine* s, char* text) { s->setBuffer(text); }
t_chaine* chaine_from_int(int n);
t_chaine* cree_chaine(char* name, unsigned size, char* buffer);

// Appends a text to a string; the appended length.
int zlk_fputs(const char* text, t_chaine* s);
// Appends a format printed without arguments ("%%" gives "%"); the appended length.
int zlk_fprintf(t_chaine* s, const char* format);

// a followed by b as a new anonymous string; no text when neither has one.
t_chaine* chaine_concat(const t_chaine* a, const t_chaine* b);
// Order of strings: no text sorts before every text, texts by strcmp.
int chaine_compare(const t_chaine* a, const t_chaine* b);
bool chaine_cmpeq(const t_idcommon* a, const t_idcommon* b);
bool chaine_cmpne(const t_idcommon* a, const t_idcommon* b);
bool chaine_cmplt(const t_idcommon* a, const t_idcommon* b);
bool chaine_cmple(const t_idcommon* a, const t_idcommon* b);
bool chaine_cmpgt(const t_idcommon* a, const t_idcommon* b);
bool chaine_cmpge(const t_idcommon* a, const t_idcommon* b);
// Type-table cells: operands with their temporary flags.
t_idcommon* chaine_add_chaine(t_cctx* cctx, t_idcommon* a, int atemp, t_idcommon* b, int btemp);
t_idcommon* chaine_mul_cste(t_cctx* cctx, t_idcommon* s, int stemp, t_idcommon* c, int ctemp);
t_idcommon* cste_mul_chaine(t_cctx* cctx, t_idcommon* c, int ctemp, t_idcommon* s, int stemp);
t_idcommon* chaine_mul_default(t_cctx* cctx, t_idcommon* a, int atemp, t_idcommon* b, int btemp);
void chaine_vtable_addtype(short own, short newflag);
void chaine_vtable_init();
