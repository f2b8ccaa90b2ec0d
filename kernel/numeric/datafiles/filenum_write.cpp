// Numerical text files, writing: every value is a column; line L holds
// element L of each value, in the default layout or cut by a user format.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include "numeric/datafiles/filenum.h"
#include "numeric/arrays/tableau.h"
#include "numeric/arrays/tableau_literal.h"
#include "numeric/vectors/vecnumzq.h"
#include "runtime/objects/objects.h"
#include "runtime/messages/messages.h"
#include "runtime/files/files.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"

namespace {

// The last line of the range: the longest value for -1; -1 after error 581.
int64_t last_line(tabnum_borne r, const t_filenum_columns* columns) {
  if (r.last != -1) return r.last;
  int64_t last = 0;
  for (uint64_t k = 0; k < columns->getsize(); ++k) {
    const t_idcommon* v = (*columns)[k]->getIdc();
    const int n = v->Vwritefile_getlinemax();
    if (n < 0) {
      zlk_runerror(581, (int)(k + 1), v->getName() ? v->getName() : "", v->getkindword());
      return -1;
    }
    if (n > last) last = n;
  }
  return last;
}

// Whether the value has a line writer for the layout: the exact vectors have
// no formatted one, the integer ones no plain one either; an array writes
// through its elements.
bool haswriter(const t_idcommon* v, bool formatted) {
  if (v->getFlag() == IDF_TABLEAU) {
    const auto* t = static_cast<const t_tableau*>(v);
    for (int32_t i = 0; i < t->getSize(); ++i)
      if (!haswriter(t->getid(i), formatted)) return false;
    return true;
  }
  if (t_vecnumintmp::issametype(v) || t_vecnumzintmp::issametype(v)) return false;
  return !formatted || !(t_vecnumratmp::issametype(v) || t_vecnumzratmp::issametype(v));
}

// Error 581 for the first value without a writer, before anything is written.
bool writers(const t_filenum_columns* columns, bool formatted) {
  for (uint64_t k = 0; k < columns->getsize(); ++k) {
    const t_idcommon* v = (*columns)[k]->getIdc();
    if (haswriter(v, formatted)) continue;
    zlk_runerror(581, (int)(k + 1), v->getName() ? v->getName() : "", v->getkindword());
    return false;
  }
  return true;
}

// Whether the cut format ends its lines itself.
bool ends_lines(const filenum_write_format* pieces) {
  for (const filenum_write_format* p = pieces; p; p = p->next)
    if (strchr(p->str, '\n')) return true;
  return false;
}

bool write_lines(FILE* f, const char* file, tabnum_borne r, int64_t last, t_filenum_columns* columns,
                 const char* format) {
  filenum_write_format* pieces = format ? filenum_extract_format(format) : nullptr;
  // a format without a line feed, as "%.17g", still writes one line a row,
  // which read takes back
  const bool endline = pieces && !ends_lines(pieces);
  bool ok = true;
  for (int64_t line = (int64_t)r.first - 1; ok && line <= last - 1; line += r.step) {
    if (!pieces) {
      for (uint64_t k = 0; ok && k < columns->getsize(); ++k)
        ok = (*columns)[k]->getIdc()->Vwritefile_line(f, (unsigned long long)line) == 1;
      if (ok) ok = fputs("\n", f) >= 0;
      if (!ok) zlk_runerror(290, file);
      continue;
    }
    ok = fprintf(f, pieces->str, "") >= 0;
    filenum_write_format* cursor = pieces->next;
    uint64_t k = 0;
    for (; ok && cursor && k < columns->getsize(); ++k)
      ok = (*columns)[k]->getIdc()->Vwritefmtfile_line(f, cursor, (unsigned long long)line) == 1;
    if (!ok) {
      if (!zlk_errorflag()) zlk_runerror(290, file);
    } else if (cursor || k < columns->getsize()) {
      zlk_runerror(545);
      ok = false;
    } else if (endline && fputs("\n", f) < 0) {
      zlk_runerror(290, file);
      ok = false;
    }
  }
  filenum_write_format_free(pieces);
  return ok;
}

}  // namespace

bool filenum_rangeok(tabnum_borne r) {
  if (r.first >= 1 && r.step >= 1) return true;
  zlk_runerror(122);
  return false;
}

bool filenum_writefile(FILE* f, const char* file, tabnum_borne r, t_filenum_columns* columns, const char* format) {
  // the line loop steps by r.step
  if (!filenum_rangeok(r)) return false;
  const bool console = !file || !*file;
  t_cctx* cctx = t_cctx::getLocalCctx();
  if (console) zlk_cctx_consoletext_begin(cctx, f);
  bool ok = false;
  const int64_t last = writers(columns, format != nullptr) ? last_line(r, columns) : -1;
  if (last == 0) {
    zlk_runinfoid(0, 130);
    ok = true;
  } else if (last > 0) {
    ok = write_lines(f, file, r, last, columns, format);
  }
  if (console) zlk_cctx_consoletext_end(cctx, f);
  return ok;
}

bool filenum_write(const char* file, tabnum_borne r, t_filenum_columns* columns, const char* format) {
  if (!filenum_rangeok(r)) return false;
  FILE* f = zlk_newfile_open(file, "wt");
  if (!f) return false;
  bool ok = filenum_writefile(f, file, r, columns, format);
  // A file that is not whole never replaces the older one.
  const bool done = zlk_newfile_commit(f, ok);
  if (ok && !done) zlk_runerror(290, file);
  ok = done;
  return ok;
}

// ---- arrays ----

namespace {

// Every element writes its own columns side by side when all are floating
// vectors or all have columns; otherwise the array is one column.
bool bycolumns(const t_tableau* t) { return tableau_havetabnum(t) || t->Vwritefile_getcolmax() != -1; }

}  // namespace

int t_tableau::Vwritefile_getlinemax() const {
  int n = 0;
  for (const list_elt_tab* e = getelts(); e; e = e->next) {
    const int k = e->data->Vwritefile_getlinemax();
    if (k < 0) return -1;
    n = std::max(n, k);
  }
  return n;
}

int t_tableau::Vwritefile_getcolmax() const {
  int64_t n = 0;
  for (const list_elt_tab* e = getelts(); e; e = e->next) {
    const int k = e->data->Vwritefile_getcolmax();
    // a count past 32 bits cannot be written either
    if (k < 0 || (n += k) > INT32_MAX) return -1;
  }
  return (int)n;
}

int t_tableau::Vwritefile_line(FILE* f, unsigned long long line) const {
  if (!bycolumns(this)) return line < (unsigned long long)m_size ? getelts()[line].data->Vwritefile_line(f, 0) : 1;
  for (const list_elt_tab* e = getelts(); e; e = e->next)
    if (e->data->Vwritefile_line(f, line) != 1) return 0;
  return 1;
}

int t_tableau::Vwritefmtfile_line(FILE* f, filenum_write_format*& fmt, unsigned long long line) const {
  if (!bycolumns(this)) {
    if (!fmt) {
      zlk_runerror(545);
      return 0;
    }
    return line < (unsigned long long)m_size ? getelts()[line].data->Vwritefmtfile_line(f, fmt, 0) : 1;
  }
  int r = 1;
  for (const list_elt_tab* e = getelts(); e && r == 1; e = e->next) {
    if (!fmt) {
      zlk_runerror(545);
      return 0;
    }
    r = e->data->Vwritefmtfile_line(f, fmt, line);
  }
  return r;
}
