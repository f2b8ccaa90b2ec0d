// Open-file value of the script language. Copies share one stream through a
// counted record, so closing through any copy closes it for all of them.
#pragma once
#include <cstdint>
#include <cstdio>
#include "runtime/objects/chaine.h"
#include "runtime/objects/idcommon_tmpl.h"

enum t_estatus : int32_t { eOPENREAD = 0, eOPENWRITE = 1, eCLOSE = 2 };

class t_sharedfileio {
 public:
  t_sharedfileio(FILE* stream, const char* filename, t_estatus status);
  ~t_sharedfileio();
  t_sharedfileio(const t_sharedfileio&) = delete;
  t_sharedfileio& operator=(const t_sharedfileio&) = delete;

  t_sharedfileio* attach() {
    ++m_count;
    return this;
  }
  // Destroys the record (closing the stream) when the last holder leaves.
  void detach();
  // 1 when it closed the stream now, 0 when it was already closed, -1 when
  // it closed it now but what was written could not all go out (the older
  // file is kept).
  int close();
  FILE* getFile() const { return m_file; }
  const char* getFilename() const;
  t_estatus getStatus() const { return m_status; }
  const char* getStatusname() const;
  const char* getStatusIO() const;

 private:
  int64_t m_count = 0;
  FILE* m_file;
  t_chaine m_filename;
  t_estatus m_status;
};

class t_fileio : public t_idcommon_tmpl<t_fileio, t_idcommon> {
 public:
  explicit t_fileio(char* name);
  t_fileio(FILE* stream, const char* filename, t_estatus status);
  explicit t_fileio(t_sharedfileio* shared);
  ~t_fileio() override;

  static t_idcommon* Create(char* name) { return new t_fileio(name); }
  // The value as an open file, or run-time error 490 and null.
  static t_fileio* checktype(t_idcommon* v);

  int close() { return m_shared->close(); }
  FILE* getFile() const { return m_shared->getFile(); }
  const char* getFilename() const { return m_shared->getFilename(); }
  const char* getStatusname() const { return m_shared->getStatusname(); }
  const char* getStatusIO() const { return m_shared->getStatusIO(); }
  bool hasrecord() const { return m_shared != nullptr; }
  bool isopenread() const { return m_shared && m_shared->getStatus() == eOPENREAD; }
  bool isopenwrite() const { return m_shared && m_shared->getStatus() == eOPENWRITE; }

  t_idcommon* Vcopy() const override;
  int Vdisplay_resume(t_cctx* cctx, FILE* f) const override;
  int Vinarray_display_resume(t_cctx* cctx, FILE* f) const override;
  void Vstat(t_cctx* cctx, FILE* f) const override;
  const char* Vgettypename() const override;
  int Vinspect(const char** name, const char** typname, char** details) const override;
  void Vdebug(FILE* f) const override;

 private:
  t_sharedfileio* m_shared;
};

void fileio_vtable_init();

// The file functions of the script's file commands. Opening failures are
// reported (error 254) and give null. A file opened for writing replaces the
// older one when it is closed, and only when every write went out.
t_fileio* filerw_openwrite(const char* path);
t_fileio* filerw_openread(const char* path);
// 1 when closed now; error 490 for a value that is not a file, 70 when it was
// already closed, 338 when what was written could not all go out, and 0.
int filerw_close(t_idcommon* file);
// The stream of a file open for writing, or error 490, 491 (open for reading)
// or 72 (closed) and null.
FILE* filerw_getwritestream(t_idcommon* file);
