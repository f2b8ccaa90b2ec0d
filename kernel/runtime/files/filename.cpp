// File-name value of the script language.
#include "runtime/files/filename.h"
#include <cstdlib>
#include <cstring>
#include <utility>
#include "runtime/objects/accessor.h"
#include "runtime/objects/cctx.h"
#include "runtime/renderers/render.h"
#include "runtime/errors/zlk_error.h"
#include "runtime/system/zlk_os.h"
#include "runtime/system/zlk_path.h"

namespace {
// Keeps a null text null, distinct from an empty one.
char* copy_or_null(const char* s) { return s ? zlk_strdup(s) : nullptr; }
}  // namespace

t_filename::t_filename(char* name)
    : t_idcommon_tmpl(name), m_path(nullptr, 0, nullptr), m_directory(nullptr, 0, nullptr), m_isabsolute(false) {}

t_filename::t_filename(char* name, t_chaine* path, bool absolute)
    : t_idcommon_tmpl(name),
      m_path(nullptr, 0, copy_or_null(path ? path->getBuffer() : nullptr)),
      m_directory(nullptr, 0, nullptr),
      m_isabsolute(absolute) {
  // This constructor takes over path: its text was already copied in the initializer list, so the
  // string is released here and the caller must not use it again.
  if (path) path->Vdelete();
}

t_filename::t_filename(char* name, const char* path, bool absolute)
    : t_idcommon_tmpl(name),
      m_path(nullptr, 0, copy_or_null(path)),
      m_directory(nullptr, 0, nullptr),
      m_isabsolute(absolute) {}

t_filename::t_filename(const t_filename* other)
    : t_idcommon_tmpl(),
      m_path(nullptr, 0, copy_or_null(other->m_path.getBuffer())),
      m_directory(nullptr, 0, copy_or_null(other->m_directory.getBuffer())),
      m_isabsolute(other->m_isabsolute) {}

// Adopts both buffers without copying them. The path must begin with the directory's text, because
// getrelativefilename finds the name by skipping that many characters.
t_filename::t_filename(char* path, char* directory)
    : t_idcommon_tmpl(), m_path(nullptr, 0, path), m_directory(nullptr, 0, directory), m_isabsolute(false) {}

t_filename::~t_filename() {}

// Joins the two texts as they stand, adding no separator: "lib/" and "a.txt" give the path
// "lib/a.txt" with directory "lib/", while "lib" would give "liba.txt". The directory is kept only
// in this joined case.
t_filename* t_filename::buildfrom(const char* directory, const char* name) {
  // A null name counts as empty, so with a directory the path is the directory itself.
  if (!name) name = "";
  // An absolute name is the file itself, wherever the search path points.
  if (directory && zlk_IsAbsolutePath(name)) return new t_filename(nullptr, name, true);
  // Without a directory the name is not examined and the flag stays false, so getrelativefilename
  // returns the whole name.
  if (!directory) return new t_filename(nullptr, name, false);
  const size_t n = strlen(directory), m = strlen(name);
  char* path = static_cast<char*>(zlk_malloc(n + m + 1, "SYSCHECKMALLOCSIZE"));
  memcpy(path, directory, n);
  // The m + 1 bytes include the ending zero: for "lib/" and "a.txt", 4 + 5 + 1 = 10 bytes are
  // filled.
  memcpy(path + n, name, m + 1);
  // memory refused (error 436): the texts made go (the value adopts them
  // without allocating)
  char* dir = nullptr;
  try {
    dir = zlk_strdup(directory);
    return new t_filename(path, dir);
  } catch (...) {
    // Both texts are still local here. If the copy of the directory was what failed, dir is null
    // and freeing it does nothing.
    free(path);
    free(dir);
    throw;
  }
}

t_filename* t_filename::buildfrom(const char* directory, const t_chaine* name) {
  return buildfrom(directory, name ? name->getBuffer() : nullptr);
}

t_filename* t_filename::checktype(t_idcommon* v) { return zlk_id_checktype<t_filename>(v, 2, 0); }
const t_filename* t_filename::checktype(const t_idcommon* v) { return zlk_id_checktype<t_filename>(v, 2, 0); }

const char* t_filename::getfilenameaschar() const { return m_path.getBuffer() ? m_path.getBuffer() : ""; }

const char* t_filename::getrelativefilename() const {
  // An absolute value has no directory to leave out, so asking for its relative part is an
  // internal error and does not return.
  if (m_isabsolute) zlk_iceerror(1095, "t_filename::getrelativefilename()", 1);
  const char* dir = m_directory.getBuffer();
  const size_t skip = dir ? strlen(dir) : 0;
  const char* path = getfilenameaschar();
  // With path "lib/a.txt" and directory "lib/", skip is 4 and the result is "a.txt". A path
  // shorter than the directory gives its own end, an empty text, instead of a pointer beyond the
  // buffer. The result points into this value and must not be freed.
  return strlen(path) >= skip ? path + skip : path + strlen(path);
}

// The copy duplicates both texts, so it shares no buffer with this value and may outlive it.
t_idcommon* t_filename::Vcopy() const { return new t_filename(this); }

int t_filename::Vdisplay_resume(t_cctx* cctx, FILE* f) const {
  if (!getName()) return Vinarray_display_resume(cctx, f);
  return zlk_cctx_getrender(cctx, f)->Vformat(zlk_getmsginfo(124), getName(), getfilenameaschar());
}

int t_filename::Vinarray_display_resume(t_cctx* cctx, FILE* f) const {
  return zlk_cctx_getrender(cctx, f)->Vformat(zlk_getmsginfo(125), getfilenameaschar());
}

void t_filename::Vstat(t_cctx* cctx, FILE* f) const {
  zlk_cctx_getrender(cctx, f)->Vformat(zlk_getmsginfo(124), getName() ? getName() : "", getfilenameaschar());
}

const char* t_filename::Vgettypename() const { return zlk_getmsginfo(123); }

int t_filename::Vinspect(const char** name, const char** typname, char** details) const {
  *name = getName();
  *typname = Vgettypename();
  *details = zlk_strdup(getfilenameaschar());
  return 1;
}

void t_filename::Vdebug(FILE* f) const {
  fprintf(f, " t_filename{%s,  value={", getName() ? getName() : "");
  m_path.Vdebug(f);
  fputs(",", f);
  m_directory.Vdebug(f);
  fprintf(f, ",%d}}", int(m_isabsolute));
}

int t_filename::Vdisplay_resume_accessor(t_cctx* cctx, FILE* f, const char* printedname, const t_accessor* acc,
                                         int n) const {
  // Only n = 0 is shown as a file name; any other n goes on unchanged to the path, which answers
  // as a string would.
  if (n == 0) return t_idcommon::Vdisplay_resume_accessor(cctx, f, printedname, acc, n);
  return m_path.Vdisplay_resume_accessor(cctx, f, printedname, acc, n);
}

namespace {

const t_chaine& path_of(const t_idcommon* v) { return t_filename::cast_const(v)->getfilename(); }
// A string operand as itself, a file name as its path.
const t_chaine& text_of(const t_idcommon* v) {
  // Whatever is not a file name is taken for a string, so the operations below may be registered
  // for these two types only. The reference lives no longer than the operand.
  return t_filename::issametype(v) ? path_of(v) : *t_chaine::cast_const(v);
}

// file name + string: a file name (no directory) with the longer path.
t_idcommon* filename_add_chaine(t_cctx*, t_idcommon* a, int atemp, t_idcommon* b, int btemp) {
  t_chaine* sum = chaine_concat(&path_of(a), &text_of(b));
  // The new value consumes sum, so it is not released here. The absolute flag comes from the left
  // operand and has to be read before the operands are dropped.
  t_idcommon* r = new t_filename(nullptr, sum, t_filename::cast(a)->isabsolute());
  zlk_id_drop(a, atemp, b, btemp);
  return r;
}

// string + file name and file name + file name: a string.
t_idcommon* text_add_text(t_cctx*, t_idcommon* a, int atemp, t_idcommon* b, int btemp) {
  t_idcommon* r = chaine_concat(&text_of(a), &text_of(b));
  // Dropped only after the concatenation, which reads its texts straight from the operands.
  zlk_id_drop(a, atemp, b, btemp);
  return r;
}

// Only the characters of the paths count: two file names with the same path are equal even if
// their directories or absolute flags differ, and a file name equals a string with the same text.
bool path_cmpeq(const t_idcommon* a, const t_idcommon* b) { return chaine_compare(&text_of(a), &text_of(b)) == 0; }
bool path_cmpne(const t_idcommon* a, const t_idcommon* b) { return chaine_compare(&text_of(a), &text_of(b)) != 0; }

}  // namespace

void filename_vtable_init() {
  zlk_idcommontmpl_vtable_init<t_filename>(152, 0);
  const short f = t_filename::getregisteredflag();
  const short s = t_chaine::getregisteredflag();
  t_id_vtable* v = g_zlk_id_vtable;
  // The first index is the left operand's type, the second the right one's. Order decides the
  // result: only file name + string stays a file name.
  v[f].add[s] = filename_add_chaine;
  v[s].add[f] = text_add_text;
  v[f].add[f] = text_add_text;
  // Covers each pair with at least one file name; string against string is left as it is.
  for (auto [a, b] : {std::pair{f, f}, std::pair{f, s}, std::pair{s, f}}) {
    v[a].cmpeq_bool[b] = path_cmpeq;
    v[a].cmpne_bool[b] = path_cmpne;
  }
}
