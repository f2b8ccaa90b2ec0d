// File-name value of the script language: the full path, the directory it was built
// from, and whether it was given as an absolute name.
#pragma once
#include "runtime/objects/chaine.h"
#include "runtime/objects/idcommon_tmpl.h"

class t_filename : public t_idcommon_tmpl<t_filename, t_idcommon> {
 public:
  explicit t_filename(char* name);
  // Takes the text out of path and deletes path.
  t_filename(char* name, t_chaine* path, bool absolute);
  t_filename(char* name, const char* path, bool absolute);
  explicit t_filename(const t_filename* other);
  ~t_filename() override;

  static t_idcommon* Create(char* name) { return new t_filename(name); }
  // The name appended directly to the directory (no separator added); an
  // absolute name is taken as it is (and is absolute), whatever the directory.
  static t_filename* buildfrom(const char* directory, const char* name);
  static t_filename* buildfrom(const char* directory, const t_chaine* name);
  // The value as a file name, or run-time error 2 and null.
  static t_filename* checktype(t_idcommon* v);
  static const t_filename* checktype(const t_idcommon* v);

  const t_chaine& getfilename() const { return m_path; }
  t_chaine& getfilename() { return m_path; }
  const char* getfilenameaschar() const;
  bool isabsolute() const { return m_isabsolute; }
  // The path after the directory it was built from.
  const char* getrelativefilename() const;

  t_idcommon* Vcopy() const override;
  bool Visconvertibletochar() const override { return true; }
  int Vdisplay_resume(t_cctx* cctx, FILE* f) const override;
  int Vinarray_display_resume(t_cctx* cctx, FILE* f) const override;
  void Vstat(t_cctx* cctx, FILE* f) const override;
  const char* Vgettypename() const override;
  int Vinspect(const char** name, const char** typname, char** details) const override;
  void Vdebug(FILE* f) const override;
  // Length, indexing and the display of a part are those of the path.
  int Vsize(int dim, int b) const override { return m_path.Vsize(dim, b); }
  t_idcommon* Vextract_singlevalue(t_cctx* cctx, int index, bool& isnew) override {
    return m_path.Vextract_singlevalue(cctx, index, isnew);
  }
  t_idcommon* Vextract_multiplevalues(t_cctx* cctx, tabnum_borne r, bool& isnew) override {
    return m_path.Vextract_multiplevalues(cctx, r, isnew);
  }
  bool Vsupport_extract(t_cctx* cctx, t_accessor* acc, int n) const override {
    return m_path.Vsupport_extract(cctx, acc, n);
  }
  int Vdisplay_resume_accessor(t_cctx* cctx, FILE* f, const char* printedname, const t_accessor* acc,
                               int n) const override;

 private:
  // Adopts both texts.
  t_filename(char* path, char* directory);
  t_chaine m_path;
  t_chaine m_directory;
  bool m_isabsolute;
};

void filename_vtable_init();
