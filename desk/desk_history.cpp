/*
 * Keeps the process's editing record and its command history, and moves that history to and from a
 * file. The first call to ideiniteditline makes both and loads the file; after that idereadchar
 * hands each non-empty line it reads to idehistory. That function carries out every history
 * operation, on a variable argument list whose types depend on the op. Entries stand newest first
 * in memory but oldest first in the file, so loading and saving both reverse the order.
 */
#include "desk_history.h"
#include <sys/stat.h>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <wx/textfile.h>
#include "desk_runner.h"
#include "startup/zelk.h"

namespace {
ideeditline* s_editline = nullptr;
idehistory_t* s_history = nullptr;

const char* ide_prompt(ideeditline*) { return zelk_prompt(); }

bool ide_mkdir(const wxString& dir) {
  const wxCharBuffer p = dir.fn_str();
  // An existing directory counts as success, since the same path is asked for at every save; a new
  // one is open to its owner alone.
  return mkdir(p.data(), 0700) == 0 || errno == EEXIST;
}
}  // namespace

ideeditline* ideel_init(const char*, FILE*, FILE*, FILE*) {
  ideeditline* rec = new ideeditline;
  rec->runner = ZelkThread::instance();
  return rec;
}

int ideel_set(ideeditline* rec, int kind, ...) {
  va_list ap;
  va_start(ap, kind);
  int r = 0;
  if (kind == IDEEL_PROMPT) {
    rec->promptfn = va_arg(ap, t_idepromptfn);
  } else if (kind == IDEEL_HIST) {
    // The function is read first, then its data. Callers must pass both in this order and with
    // these types, because a variable list checks neither.
    rec->histfn = va_arg(ap, t_idehistoryfn);
    rec->histdata = va_arg(ap, void*);
  } else {
    printf("unknwon el_set %d\n", kind);
    fflush(stdout);
    r = -1;
  }
  va_end(ap);
  return r;
}

idehistory_t* idehistory_init() { return new idehistory_t; }

int idehistory(void* data, ideeditline*, int op, ...) {
  idehistory_t* h = static_cast<idehistory_t*>(data);
  va_list ap;
  va_start(ap, op);
  int r = 0;
  switch (op) {
    case IDEHIST_ENTER: {
      wxString s = wxString::FromUTF8(va_arg(ap, const char*));
      if (s.EndsWith("\n")) s.RemoveLast();
      h->entries.Insert(s, 0);
      break;
    }
    case IDEHIST_PREV:
    case IDEHIST_NEXT: {
      const int n = va_arg(ap, int);
      wxString* out = va_arg(ap, wxString*);
      // Entry n is stored at n - 1, so 1 reads the newest. With 3 entries, 0 or 4 gives -1 and
      // leaves *out as it was.
      if (n >= 1 && size_t(n) <= h->entries.size())
        *out = h->entries[n - 1];
      else
        r = -1;
      break;
    }
    case IDEHIST_LOAD: {
      wxTextFile f;
      const wxString path = wxString::FromUTF8(va_arg(ap, const char*));
      // A missing file adds nothing and still returns 0, as on a first run.
      if (wxFileExists(path) && f.Open(path)) {
        for (size_t i = 0; i < f.GetLineCount(); ++i) h->entries.Insert(f[i], 0);
      }
      break;
    }
    case IDEHIST_SAVE: {
      wxTextFile f;
      const wxString path = wxString::FromUTF8(va_arg(ap, const char*));
      const bool opened = wxFileExists(path) ? f.Open(path) : f.Create(path);
      if (opened) {
        f.Clear();
        // the newest entries are kept, written oldest first
        const size_t n = std::min<size_t>(h->entries.size(), IDEHIST_SAVEMAX);
        // With 600 entries n is 501 and i runs from 500 down to 0, so the newest becomes the last
        // line and the 99 oldest are dropped.
        for (size_t i = n; i-- > 0;) f.AddLine(h->entries[i]);
        if (!f.Write(wxTextFileType_Dos, wxConvUTF8)) r = -1;
        f.Close();
      } else {
        r = -1;
      }
      break;
    }
    case IDEHIST_COUNT:
      r = int(h->entries.size());
      break;
    default:
      printf("unknown history %d\n", op);
      fflush(stdout);
      r = -1;
  }
  va_end(ap);
  return r;
}

void ideiniteditline() {
  if (s_editline) return;
  s_editline = ideel_init("zelk", stdin, stdout, nullptr);
  ideel_set(s_editline, IDEEL_PROMPT, &ide_prompt);
  if (!s_history) {
    s_history = idehistory_init();
    ideel_set(s_editline, IDEEL_HIST, &idehistory, static_cast<void*>(s_history));
    // Must follow the assignment of s_history, without which the load returns at once.
    iderun_loadhistory();
  }
}

ideeditline* idegeteditline() { return s_editline; }

const char* idereadchar(FILE*) {
  ideiniteditline();
  int count = 0;
  const char* line = ideel_gets(s_editline, &count);
  if (line && count > 0) idehistory(s_history, s_editline, IDEHIST_ENTER, line);
  return line;
}

wxString idehistorydir(bool create) {
  wxString dir;
  const char* xdg = getenv("XDG_DATA_HOME");
  const char* home = getenv("HOME");
  if (xdg && *xdg) {
    dir = wxString(xdg, wxConvFile);
  } else if (home && *home) {
    dir = wxString(home, wxConvFile) + "/.local";
    // mkdir makes one level at a time, so each parent comes before its child.
    if (create) ide_mkdir(dir);
    dir += "/share";
  } else {
    return wxString();
  }
  if (create) ide_mkdir(dir);
  dir += "/zelk";
  if (create) ide_mkdir(dir);
  return dir + "/";
}

void iderun_loadhistory() {
  const wxString dir = idehistorydir(false);
  if (dir.empty() || !s_history) return;
  idehistory(s_history, s_editline, IDEHIST_LOAD, (const char*)(dir + "history.zelkdesk").utf8_str());
}

void iderun_savehistory() {
  if (!s_history) return;
  const wxString dir = idehistorydir(true);
  if (dir.empty()) return;
  idehistory(s_history, s_editline, IDEHIST_SAVE, (const char*)(dir + "history.zelkdesk").utf8_str());
}
