// Open-file value of the script language.
#include "runtime/files/fileio.h"
#include <cstdlib>
#include <cstring>
#include "runtime/objects/cctx.h"
#include "runtime/files/newfile.h"
#include "runtime/errors/zlk_error.h"
#include "runtime/system/zlk_os.h"
#include "runtime/system/zlk_state.h"

// The count starts at 0, not 1: whoever creates a record must attach to it before any detach,
// because a detach from 0 gives -1 and the record would never be deleted.
t_sharedfileio::t_sharedfileio(FILE* stream, const char* filename, t_estatus status)
    : m_file(stream), m_filename(nullptr, 0, nullptr), m_status(status) {
  m_filename = filename ? filename : "";
}

// A file still open when its last holder leaves is closed here, so one open for writing is
// committed even without an explicit close.
t_sharedfileio::~t_sharedfileio() { close(); }

void t_sharedfileio::detach() {
  // The record may be gone after this, so the holder must not use its pointer again.
  if (--m_count == 0) delete this;
}

int t_sharedfileio::close() {
  // Makes a repeated close harmless: the destructor runs this again after an explicit close and
  // finds nothing to do.
  if (m_status == eCLOSE || !m_file) return 0;
  // A file written whole replaces the older one; else the older one stays.
  const bool ok = m_status == eOPENWRITE ? zlk_newfile_commit(m_file, true) : fclose(m_file) == 0;
  // The stream is given up whether or not closing succeeded; clearing it and the status together
  // keeps the other holders of this record from using a dead FILE.
  m_file = nullptr;
  m_status = eCLOSE;
  return ok ? 1 : -1;
}

const char* t_sharedfileio::getFilename() const { return m_filename.getBuffer(); }

const char* t_sharedfileio::getStatusname() const {
  switch (m_status) {
    case eOPENREAD: return zlk_getmsginfo(76);
    case eOPENWRITE: return zlk_getmsginfo(77);
    case eCLOSE: return zlk_getmsginfo(78);
  }
  // Reached only if the status holds a value outside the enumeration; the call does not return, so
  // no result is needed.
  zlk_iceerror(1095, "t_sharedfileio::getStatusname", (int)m_status);
}

const char* t_sharedfileio::getStatusIO() const {
  // A closed record has no stream to ask, so it shows the same message as a stream without error.
  return zlk_getmsginfo(m_file && ferror(m_file) ? 82 : 83);
}

t_fileio::t_fileio(char* name) : t_idcommon_tmpl(name), m_shared(nullptr) {}
// The attach takes the new record's count from 0 to 1, making this value its first holder.
t_fileio::t_fileio(FILE* stream, const char* filename, t_estatus status)
    : t_idcommon_tmpl(), m_shared((new t_sharedfileio(stream, filename, status))->attach()) {}
t_fileio::t_fileio(t_sharedfileio* shared) : t_idcommon_tmpl(), m_shared(shared ? shared->attach() : nullptr) {}

t_fileio::~t_fileio() {
  if (m_shared) m_shared->detach();
}

t_fileio* t_fileio::checktype(t_idcommon* v) { return zlk_id_checktype<t_fileio>(v, 490, 0); }

t_idcommon* t_fileio::Vcopy() const { return new t_fileio(m_shared); }

const char* t_fileio::Vgettypename() const { return zlk_getmsginfo(75); }

// A value made by Create has no record: it shows as the empty file name.
namespace {
const char* name_or_empty(const t_idcommon* v) { return v->getName() ? v->getName() : ""; }
}  // namespace

int t_fileio::Vdisplay_resume(t_cctx* cctx, FILE* f) const {
  // The array form needs no name and copes with a missing record, so both incomplete cases go
  // there.
  if (!getName() || !m_shared) return Vinarray_display_resume(cctx, f);
  return zlk_cctx_format(cctx, f, zlk_getmsginfo(79), getName(), getFilename(), getStatusname());
}

int t_fileio::Vinarray_display_resume(t_cctx* cctx, FILE* f) const {
  if (!m_shared) return zlk_cctx_format(cctx, f, zlk_getmsginfo(80), "", "");
  return zlk_cctx_format(cctx, f, zlk_getmsginfo(80), getFilename(), getStatusname());
}

void t_fileio::Vstat(t_cctx* cctx, FILE* f) const {
  if (!m_shared) {
    zlk_cctx_format(cctx, f, zlk_getmsginfo(81), name_or_empty(this), "", "", "");
    return;
  }
  zlk_cctx_format(cctx, f, zlk_getmsginfo(81), name_or_empty(this), getFilename(), getStatusname(),
                                       getStatusIO());
}

int t_fileio::Vinspect(const char** name, const char** typname, char** details) const {
  *name = getName();
  *typname = Vgettypename();
  // Must come before the getters below, which go through m_shared without a test.
  if (!m_shared) {
    *details = zlk_strdup("");
    return 1;
  }
  // The 4 extra bytes are two quotes, one space and the ending zero: a name of 5 characters and a
  // status of 6 need 15 bytes.
  const size_t n = strlen(getFilename()) + strlen(getStatusname()) + 4;
  char* t = static_cast<char*>(zlk_malloc(n));
  snprintf(t, n, "\"%s\" %s", getFilename(), getStatusname());
  *details = t;
  return 1;
}

void t_fileio::Vdebug(FILE* f) const {
  fprintf(f, " t_fileio{%s, %p value={", name_or_empty(this), static_cast<const void*>(m_shared));
  if (m_shared) fprintf(f, "\"%s\",%s,%s", getFilename(), getStatusname(), getStatusIO());
  fputs("}}", f);
}

void fileio_vtable_init() { zlk_idcommontmpl_vtable_init<t_fileio>(151, 0); }

namespace {
t_fileio* openfile(const char* path, const char* mode, t_estatus status) {
  // The opener must match the status, since close() later picks zlk_newfile_commit or fclose by
  // that status alone.
  FILE* f = status == eOPENWRITE ? zlk_newfile_open(path, mode) : zlk_open(path, mode);
  return f ? new t_fileio(f, path, status) : nullptr;
}
}  // namespace

t_fileio* filerw_openwrite(const char* path) { return openfile(path, "w+", eOPENWRITE); }
t_fileio* filerw_openread(const char* path) { return openfile(path, "r", eOPENREAD); }

int filerw_close(t_idcommon* file) {
  t_fileio* f = t_fileio::checktype(file);
  // The record is tested here because close() and getFilename() use it unchecked.
  if (!f || !f->hasrecord()) return 0;
  const int closed = f->close();
  if (closed > 0) return 1;
  if (closed < 0)
    zlk_runerror(338, f->getFilename());
  else
    zlk_runerror(70);
  return 0;
}

FILE* filerw_getwritestream(t_idcommon* file) {
  t_fileio* f = t_fileio::checktype(file);
  if (!f || !f->hasrecord()) return nullptr;
  if (f->isopenwrite()) return f->getFile();
  // The record exists but is not open for writing, so only two states remain: open for reading
  // gives 491, closed gives 72.
  zlk_runerror(f->isopenread() ? 491 : 72, f->getFilename());
  return nullptr;
}
