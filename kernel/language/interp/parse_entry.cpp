// Script text entering the interpreter: the console read-eval loop, script files
// with the include search path, strings built by the kernel, and pause.
#include "language/interp/parse_entry.h"
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include "language/interp/arbreid.h"
#include "runtime/console/console.h"
#include "language/interp/macroarg.h"
#include "language/interp/runpile.h"
#include "language/interp/tree_int.h"
#include "language/frontend/treeparse.h"
#include "runtime/objects/objects.h"
#include "runtime/files/files.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"

namespace {

// Path of the last script file included from the console; it grows with the path.
std::string s_arLastFileInclude;

const char* default_prompt(const sttreeparse* parse) {
  if (treeisyylex_in_maplestate(parse)) return getdefaultprompt_maplestate();
  if (treeisyylex_in_mathematicastate(parse)) return getdefaultprompt_mathematicastate();
  if (treeisyylex_in_gnuplotstate(parse)) return getdefaultprompt_gnuplotstate();
  if (treeisyylex_in_gracestate(parse)) return getdefaultprompt_gracestate();
  return getdefaultprompt_zelkstate();
}

// Runs a parsed statement list in a fresh temporary-scope frame.
void run_root(t_cctx* cctx, sttreeparse& parse, t_genarbre<t_idcommon*>* locals) {
  elt_runpile* pile = tree_run_setpile(cctx, erunpile_eval, nullptr, parse.code, locals);
  tree_run_addstack(pile);
  tree_int(cctx, 0, parse.root);
  tree_run_removepile(cctx, pile);
}

// The statement begun goes, none of it run: its tree, the scanner's state,
// its comments and its text.
void dropstatement(sttreeparse& parse) {
  tree_delete(parse.root);
  parse.root = nullptr;
  tree_yylex_onerror(&parse);
  tree_delete(treeyylex_set_commentaire(&parse, nullptr));
  treesharedcode_detach(parse.code);
  parse.code = nullptr;
}

// What was being read when memory ran out goes, as after a syntax error: the
// statement begun and the rest of its line.
void dropread(t_cctx* cctx, sttreeparse& parse, const std::bad_alloc& e, bool interactive) {
  zlk_runnomemory(e);
  dropstatement(parse);
  try {
    t_zlk_recoverable recoverable;
    if (interactive) {
      zlk_flushreadchar(parse.stream);
      clearerr(parse.stream);
    } else if (!feof(parse.stream) && !ferror(parse.stream)) {
      zlk_droprestofline(parse.stream);
    }
  } catch (const std::bad_alloc&) {
    // what was typed ahead stays to be read
  }
  zlk_flushstreams();
  zlk_seterrorflag(0);
  cctx->setStopLoop(false);
}

// The status a quit statement asked for (-1 for none); the session's stop
// goes with it.
int takequitstatus(t_cctx* cctx) {
  const int asked = cctx->getQuitStatus();
  cctx->setQuitStatus(-1);
  cctx->setStopLoop(false);
  return asked;
}

}  // namespace

// ---------------------------------------------------------------- console

int yy_startparse() {
  t_cctx* cctx = t_cctx::getLocalCctx();
  elt_runpile* pile = tree_run_setpile(cctx, erunpile_console, nullptr, nullptr, nullptr);
  tree_run_addstack(pile);
  sttreeparse parse{};
  parse.code = nullptr;
  parse.scanner = nullptr;
  tree_yylex_set_buffer(&parse);
  // A person sees the error and retypes; lines from a pipe or a file were written
  // beforehand and must all run.
  const bool interactive = zlk_readchar_interactive(stdin);
  bool failed = false;
  int status = 0;
  // The scanner depth inside a block whose program could not start, 0 when
  // there is none: the block's lines are the program's, so none of them runs.
  int deadblock = 0;
  do {
    // Memory running out between statements (reading, parsing, the text kept
    // for the next one) fails what was being read with error 436 rather than
    // ending the session; a statement's own run catches its own.
    try {
      t_zlk_recoverable recoverable;
      tree_initparse_common(parse);
      parse.stream = stdin;
      tree_run_setparse(pile, &parse);
      setprompt(default_prompt(&parse));
      zlk_flushstreams();
      const int depth = treeyylex_depth(&parse);
      if (deadblock > 0 && (depth < deadblock || !treeisyylex_in_passthroughstate(&parse))) deadblock = 0;
      const bool discarded = deadblock > 0;
      treebisonparse(&parse);
      if (parse.abandoned) {
        // dropped at the console (Ctrl-C), or its line could not be read
        // (error 436): none of it runs, the next line starts a statement afresh
        if (zlk_errorflag()) failed = true;
        dropstatement(parse);
        zlk_seterrorflag(0);
        continue;
      }
      const bool syntaxerror = !parse.root || zlk_errorflag();
      if (!syntaxerror && !discarded) {
        tree_run_setsharedcode(pile, parse.code);
        zlk_failalloc_statement(true);
        status = tree_int(cctx, 0, parse.root);
        zlk_failalloc_statement(false);
        tree_run_setsharedcode(pile, nullptr);
      }
      tree_delete(parse.root);
      parse.root = nullptr;
      // Lines written beforehand: a syntax error takes the rest of its statement
      // along, however many lines that spans, so that no part of it runs on its own.
      const bool skipped = zlk_errorflag() && syntaxerror && !interactive;
      if (skipped) {
        tree_yylex_skipstatement(&parse);
        // and, as after any error, the rest of the line where it ends; lines the
        // scanner read ahead are kept
        const treesharedcode* c = parse.code;
        const int32_t len = c && c->text && c->length > 0 ? c->length - 1 : 0;
        while (parse.position < len && c->text[parse.position] != '\n') ++parse.position;
        if (parse.position < len) ++parse.position;
        else zlk_droprestofline(parse.stream);
      }
      if (zlk_errorflag()) {
        failed = true;
        // After a run-time error the rest of the line goes with the failed statement;
        // at a terminal, so does whatever was typed ahead.
        if (interactive && !feof(parse.stream) && !ferror(parse.stream)) {
          zlk_flushreadchar(parse.stream);
          clearerr(parse.stream);
        }
        tree_yylex_onerror(&parse);
        // A block start that failed leaves its lines to be read up to its end
        // and dropped.
        if (treeyylex_depth(&parse) > depth && treeisyylex_in_passthroughstate(&parse))
          deadblock = treeyylex_depth(&parse);
        tree_delete(treeyylex_set_commentaire(&parse, nullptr));
        if (!skipped) {
          treesharedcode_detach(parse.code);
          parse.code = nullptr;
          // the text ends inside a line longer than one read: its rest goes too
          if (!interactive) zlk_droprestofline(parse.stream);
        }
      }
      if (parse.code) {
        treesharedcode* old = parse.code;
        const int32_t pos = parse.position;
        // the text ends in its terminating zero; a zero byte before it is input
        const int32_t len = old->text && old->length > 0 ? old->length - 1 : 0;
        parse.code = nullptr;
        if (pos < len) {
          char* rest = static_cast<char*>(zlk_malloc(size_t(len - pos) + 1, "SYSCHECKMALLOCSIZE"));
          memcpy(rest, old->text + pos, size_t(len - pos));
          rest[len - pos] = '\0';
          parse.code = treesharedcode_new(nullptr, rest, len - pos + 1, 1);
        }
        treesharedcode_detach(old);
      }
      zlk_flushstreams();
      zlk_seterrorflag(0);
      // A stop request ends the loops of one statement; the next statement starts afresh.
      if (status == 0) cctx->setStopLoop(false);
    } catch (const std::bad_alloc& e) {
      dropread(cctx, parse, e, interactive);
      failed = true;
    }
  } while (!parse.endofinput && !ferror(parse.stream) && status == 0 && cctx->getQuitStatus() < 0);
  if (status == 0 && treeisyylex_in_commentairestate(&parse)) {
    // the input ended inside a comment: what it held was never run
    treeyylex_set_zelkstate(&parse);
    zlk_runerror(cctx, 476, "stdin");
    zlk_seterrorflag(0);
    failed = true;
  }
  tree_run_setparse(pile, nullptr);
  treesharedcode_detach(parse.code);
  parse.code = nullptr;
  tree_delete(treeyylex_set_commentaire(&parse, nullptr));
  lpara_delete(parse.savedcomments);
  parse.savedcomments = nullptr;
  tree_yylex_restore_buffer(&parse);
  tree_run_removepile(cctx, pile);
  if (const int asked = takequitstatus(cctx); asked >= 0) return asked;
  return failed && !interactive ? ZLK_EXIT_FAILED : ZLK_EXIT_SUCCESS;
}

int zlk_run_program(t_cctx* cctx, const char* script) {
  if (!script) return yy_startparse();
  // A script stopped by an error leaves the error flag set: no statement clears
  // it inside a file.
  int status = ZLK_EXIT_SUCCESS;
  if (zlk_include(cctx, script, true) < 0)
    status = ZLK_EXIT_NOSCRIPT;
  else if (zlk_errorflag())
    status = ZLK_EXIT_FAILED;
  zlk_seterrorflag(0);
  if (const int asked = takequitstatus(cctx); asked >= 0) status = asked;
  return status;
}

// ---------------------------------------------------------------- files

bool tree_loadfile(t_cctx* cctx, FILE* f, const char* name, sttreeparse& parse) {
  clearerr(f);
  long size = -1;
  if (fseek(f, 0, SEEK_END) == 0) size = ftell(f);
  if (size < 0 || size >= INT_MAX) {
    fclose(f);
    return false;
  }
  rewind(f);
  char* text = static_cast<char*>(zlk_malloc(size_t(size) + 1, "SYSCHECKMALLOCSIZE"));
  const bool failed = fread(text, 1, size_t(size), f) != size_t(size) || ferror(f);
  fclose(f);
  if (failed) {
    free(text);
    return false;
  }
  text[size] = '\0';
  // Offsets stay those of the file: CR LF reads as a blank and a line end, a lone CR
  // as a line end.
  for (long k = 0; k < size; ++k)
    if (text[k] == '\r') text[k] = text[k + 1] == '\n' ? ' ' : '\n';

  tree_initparse_common(parse);
  parse.code = treesharedcode_new(const_cast<char*>(name), text, int(size), 1);
  parse.scanner = nullptr;
  tree_yylex_set_buffer(&parse);
  elt_runpile* pile = tree_run_setpile(cctx, erunpile_file, name, parse.code, nullptr);
  tree_run_addstack(pile);
  treebisonparse(&parse);
  bool ok = true;
  if (!parse.root || zlk_errorflag()) {
    if (treeisyylex_in_commentairestate(&parse)) treeyylex_set_zelkstate(&parse);
    tree_delete(treeyylex_set_commentaire(&parse, nullptr));
    ok = false;
  } else if (treeisyylex_in_commentairestate(&parse)) {
    treeyylex_set_zelkstate(&parse);
    zlk_runerror(cctx, 476, name);
    ok = false;
  }
  if (!ok) tree_unloadfile(cctx, parse);
  tree_yylex_restore_buffer(&parse);
  return ok;
}

void tree_unloadfile(t_cctx* cctx, sttreeparse& parse) {
  tree_run_removepile(cctx, tree_run_getpile(cctx));
  tree_delete(parse.root);
  parse.root = nullptr;
  tree_delete(treeyylex_set_commentaire(&parse, nullptr));
  lpara_delete(parse.savedcomments);
  parse.savedcomments = nullptr;
  treesharedcode_detach(parse.code);
  parse.code = nullptr;
}

int yy_startparsefile(t_cctx* cctx, FILE* f, const char* name) {
  sttreeparse parse{};
  if (tree_loadfile(cctx, f, name, parse)) {
    tree_int(cctx, 0, parse.root);
    tree_unloadfile(cctx, parse);
  }
  zlk_flushstreams();
  return 0;
}

namespace {
// Files being included in this thread: a file that includes itself stops with an
// error instead of overflowing the thread's stack.
constexpr int INCLUDE_MAXDEPTH = 200;
thread_local int s_includedepth = 0;

// The first file of a search that exists but did not open, and why.
struct t_unopened {
  std::string path;
  int why = 0;
};
thread_local t_unopened s_unopened;

// Run-time error of a search where nothing opened: 254 with the reason for a file
// that is there, else 6 (not found) with the name.
void include_notfound(t_cctx* cctx, const char* name) {
  if (s_unopened.path.empty())
    zlk_runerror(cctx, 6, name);
  else
    zlk_runerror(cctx, 254, s_unopened.path.c_str(), strerror(s_unopened.why));
  s_unopened = {};
}

// One attempt of the include search: prefix and name joined, opened and run.
bool include_try(t_cctx* cctx, const char* prefix, const char* name, bool remember) {
  if (!*name) return false;
  const std::string path = std::string(prefix ? prefix : "") + name;
  bool notregular = false;
  FILE* f = zlk_fopen_regular(path.c_str(), &notregular);
  if (notregular) {
    // A folder or a FIFO under that name is what the user named: said, not skipped.
    zlk_runerror(cctx, 710, path.c_str());
    return true;
  }
  if (!f) {
    // A file that is there but cannot be opened (permission, a loop of links ...)
    // is what the search reports, with the reason, when no other place has one.
    const int why = errno;
    if (why != ENOENT && why != ENOTDIR && s_unopened.path.empty()) s_unopened = {path, why};
    return false;
  }
  if (s_includedepth >= INCLUDE_MAXDEPTH) {
    fclose(f);
    zlk_runerror(cctx, 703, path.c_str(), INCLUDE_MAXDEPTH);
    return true;
  }
  const elt_runpile* pile = tree_run_getpile(cctx);
  if (remember || (pile && pile->kind == erunpile_console)) s_arLastFileInclude = path;
  ++s_includedepth;
  yy_startparsefile(cctx, f, path.c_str());
  --s_includedepth;
  return true;
}
}  // namespace

int zlk_include(t_cctx* cctx, const char* name, bool remember) {
  if (!cctx) cctx = t_cctx::getLocalCctx();
  if (!name) {
    if (s_arLastFileInclude.empty()) return 0;
    // The stored path is run as it is; a copy, because the run may store another.
    const std::string last = s_arLastFileInclude;
    include_try(cctx, nullptr, last.c_str(), remember);
    return 0;
  }
  s_unopened = {};
  if (include_try(cctx, cctx->getPath(), name, remember) || include_try(cctx, nullptr, name, remember) ||
      include_try(cctx, zlk_getzelkdir_sharelib(), name, remember))
    return 0;
  // only a name found nowhere is "not found" to the caller
  const bool exists = !s_unopened.path.empty();
  include_notfound(cctx, name);
  return exists ? 0 : -1;
}

int zlk_include(t_cctx* cctx, const t_filename* file) {
  if (!cctx) cctx = t_cctx::getLocalCctx();
  if (!file) return zlk_include(cctx, nullptr, false);
  const char* path = file->getfilenameaschar();
  s_unopened = {};
  if (include_try(cctx, nullptr, path, false)) return 0;
  if (!file->isabsolute()) {
    const char* relative = file->getrelativefilename();
    if (include_try(cctx, nullptr, relative, false) ||
        include_try(cctx, zlk_getzelkdir_sharelib(), relative, false))
      return 0;
  }
  include_notfound(cctx, path);
  return 0;
}

const char* zlk_include_getlast() { return s_arLastFileInclude.c_str(); }

// ---------------------------------------------------------------- kernel strings

int zelk(const char* text) {
  t_cctx* cctx = t_cctx::getLocalCctx();
  sttreeparse parse{};
  tree_parse_text(parse, text, nullptr);
  if (!parse.root || zlk_errorflag())
    tree_delete(treeyylex_set_commentaire(&parse, nullptr));
  else
    run_root(cctx, parse, nullptr);
  tree_parse_release(parse);
  zlk_flushstreams();
  return 0;
}

void Mzelk(const char* first, ...) {
  // The pieces may come from outside (names from user library files): the joined
  // text grows with them.
  std::string text = first ? first : "";
  va_list ap;
  va_start(ap, first);
  if (first)
    for (const char* s = va_arg(ap, const char*); s; s = va_arg(ap, const char*)) text += s;
  va_end(ap);
  zelk(text.c_str());
}

namespace {
// The (name, kind, object) triples up to a null name, each object taken over by a
// procedure argument bound under its name in a new local table.
t_arbreid* bind_parameters(t_cctx* cctx, const char* fn, va_list ap) {
  t_arbreid* locals = nullptr;
  for (const char* name = va_arg(ap, const char*); name; name = va_arg(ap, const char*)) {
    const int kind = va_arg(ap, int);
    t_idcommon* object = va_arg(ap, t_idcommon*);
    if (kind != 2) {
      detruit_arbre(locals);
      zlk_iceerror(1010, fn, kind);
    }
    insere_elt_arbre_id(cctx, name, 11, macroarg_create(object), &locals);
  }
  return locals;
}

// Parses text and runs it with the local table; a copy of the value of name (when
// given) is taken before the frame and its table go.
t_idcommon* run_with_parameters(const char* text, t_arbreid* locals, const char* name) {
  t_cctx* cctx = t_cctx::getLocalCctx();
  sttreeparse parse{};
  tree_parse_text(parse, text, nullptr);
  t_idcommon* result = nullptr;
  if (!parse.root || zlk_errorflag()) {
    detruit_arbre(locals);
    tree_delete(treeyylex_set_commentaire(&parse, nullptr));
  } else {
    elt_runpile* pile = tree_run_setpile(cctx, erunpile_eval, nullptr, parse.code, locals);
    tree_run_addstack(pile);
    tree_int(cctx, 0, parse.root);
    if (name) {
      const t_identificateur_syntaxe ids = recherche_id(cctx, name);
      if (ids.getNode()) result = ids.getNode()->getData()->Vcopy();
    }
    tree_run_removepile(cctx, pile);
  }
  tree_parse_release(parse);
  zlk_flushstreams();
  return result;
}
}  // namespace

void Mzelkpar(const char* text, ...) {
  va_list ap;
  va_start(ap, text);
  t_arbreid* locals = bind_parameters(t_cctx::getLocalCctx(), "Mzelkpar", ap);
  va_end(ap);
  run_with_parameters(text, locals, nullptr);
}

t_idcommon* Mzelkparandreturnid(const char* name, const char* text, ...) {
  va_list ap;
  va_start(ap, text);
  t_arbreid* locals = bind_parameters(t_cctx::getLocalCctx(), "Mzelkparandreturnid", ap);
  va_end(ap);
  return run_with_parameters(text, locals, name);
}

// ---------------------------------------------------------------- pause

void zlk_pause(t_cctx* cctx) {
  fputs(zlk_getmsginfo(54), g_stdout);
  fflush(g_stdout);
  for (elt_runpile* p = tree_run_getpile(cctx); p; p = p->previous) {
    if (p->kind == erunpile_console) {
      if (p->parse) tree_yylex_flushgetchar(p->parse);
      break;
    }
  }
  zlk_pause_an(stdin);
}

// ---------------------------------------------------------------- current file

char* zlk_run_getcurrentfilename(const t_tree_loc* loc) {
  if (!loc || loc->tl_first_line == -1 || loc->tl_first_offset == -1 || loc->tl_last_line == -1 ||
      loc->tl_last_offset == -1)
    return nullptr;
  const elt_runpile* p = tree_run_getpile(t_cctx::getLocalCctx());
  while (p && p->kind != erunpile_file) p = p->previous;
  if (!p || !p->name || !*p->name) return nullptr;
  if (zlk_IsAbsolutePath(p->name)) return zlk_strdup(p->name);
  char cwd[ZLK_PATH_BUFSIZE + 1];
  zlk_pwd(cwd);
  return zlk_strdup((std::string(cwd) + p->name).c_str());
}
