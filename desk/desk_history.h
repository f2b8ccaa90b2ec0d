// The line-editing record behind the kernel's read-line hook, and the command
// history that the console browses and the history pane shows.
#pragma once
#include <cstdio>
#include <wx/arrstr.h>
#include <wx/string.h>

class ZelkThread;
struct ideeditline;

typedef int (*t_idehistoryfn)(void* data, ideeditline* rec, int op, ...);
typedef const char* (*t_idepromptfn)(ideeditline* rec);

// Operations of the history function.
enum e_idehistory_op : int {
  IDEHIST_ENTER = 3,   // text: add as newest entry
  IDEHIST_PREV = 4,    // index, wxString* out
  IDEHIST_NEXT = 5,    // index, wxString* out
  IDEHIST_LOAD = 6,    // path
  IDEHIST_SAVE = 7,    // path
  IDEHIST_COUNT = 8,
};
enum e_ideel_set : int { IDEEL_PROMPT = 1, IDEEL_HIST = 2 };

struct ideeditline {
  ZelkThread* runner = nullptr;
  void* histdata = nullptr;
  t_idehistoryfn histfn = nullptr;
  t_idepromptfn promptfn = nullptr;
  void* reserved = nullptr;
};

// Entries, newest first (entry 1 = newest).
struct idehistory_t {
  wxArrayString entries;
};

// The history file keeps the newest entries, oldest first.
constexpr int IDEHIST_SAVEMAX = 501;

ideeditline* ideel_init(const char* prog, FILE* in, FILE* out, FILE* err);
int ideel_set(ideeditline* rec, int kind, ...);
// The next line from the console, with its line feed, in the local encoding.
const char* ideel_gets(ideeditline* rec, int* count);
idehistory_t* idehistory_init();
int idehistory(void* data, ideeditline* rec, int op, ...);
// The process's record and history, made at the first line read or pause.
void ideiniteditline();
ideeditline* idegeteditline();
const char* idereadchar(FILE* in);
// The directory of the history file, with its final "/": $XDG_DATA_HOME/zelk/,
// else $HOME/.local/share/zelk/; created when missing. Empty when neither is set.
wxString idehistorydir(bool create);
void iderun_loadhistory();
void iderun_savehistory();
