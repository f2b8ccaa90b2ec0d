// The script library: folders of ".t" files whose "//!zelk extern_function"
// comments export procedures, the context's table of library procedures, their
// calls with in, out and in-out arguments, and the procedures run at start-up.
#include "language/interp/libstl.h"
#include <dirent.h>
#include <sys/stat.h>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include "language/interp/arbreid.h"
#include "language/interp/macro.h"
#include "language/interp/macroarg.h"
#include "language/interp/parse_entry.h"
#include "language/interp/runpile.h"
#include "language/interp/tree_control.h"
#include "language/interp/tree_int.h"
#include "language/frontend/tree_object.h"
#include "language/interp/tree_run.h"
#include "language/frontend/treeparse.h"
#include "runtime/objects/objects.h"
#include "runtime/console/console.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "runtime/containers/containers.h"
#include "language/interp/interp_startup.h"
#include "treeabs_kinds.h"

// Binds call arguments to parameter names in a new locals table (procedure calls).
t_genarbre<t_idcommon*>* macro_affect_list_parametre_valeur(t_cctx* cctx, const cellule_parametre* parameters,
                                                            t_vectorptr<t_macroarg*>& args,
                                                            const char* procedurename);

namespace {

constexpr int LIBSTL_PATHMAX = 520;
constexpr char ACTIVE_PREFIX[] = "//!zelk ";
// sizeof also counts the closing NUL: 9 - 1 = 8 characters to compare, the final space included.
constexpr size_t ACTIVE_PREFIX_LEN = sizeof ACTIVE_PREFIX - 1;

t_genarbre<t_macrostl*>** table(t_cctx* cctx) { return cctx->getMacroSTL(); }

// Text of item n, counted from 1. Null when the item is absent, is not ep_char or holds no object,
// so a caller tests the pointer alone.
const char* item_text(const lparaabs* list, int n) {
  const paraabs* item = lpara_getitem(list, n);
  return item && item->tag == ep_char && item->u.obj ? tree_object_text(item->u.obj) : nullptr;
}

const char* skipspace(const char* p) {
  while (*p && isspace((unsigned char)*p)) ++p;
  return p;
}

}  // namespace

// ---------------------------------------------------------------- one variant

t_macrostl1::t_macrostl1(const char* name, cellule_parametre* parameters, treesharedcode* code,
                         const treeabs* body, const char* intents)
    : m_macro(new t_macro(name, parameters, code, body, false, nullptr)),
      m_nbargs(std::abs(m_macro->getnbargs())),
      m_intents(size_t(m_nbargs), eintent_in),
      m_prototype(zlk_strdup(m_macro->getPrototype())) {
  // Words missing, unknown or after a stray space leave the argument "in".
  const char* p = intents ? strchr(intents, '"') : nullptr;
  if (p) {
    ++p;
    // "inout" is tested before "in", its own beginning, or it would be taken for "in". With three
    // arguments, "in,out,inout" gives in, out and inout in turn; a list shorter than the arguments
    // ends with p null, and words past the last argument are not read.
    for (int i = 0; i < m_nbargs && p; ++i) {
      if (strncmp(p, "inout", 5) == 0)
        m_intents[i] = eintent_inout;
      else if (strncmp(p, "in", 2) == 0)
        m_intents[i] = eintent_in;
      else if (strncmp(p, "out", 3) == 0)
        m_intents[i] = eintent_out;
      const char* comma = strpbrk(p, ",\"");
      p = comma && *comma == ',' ? comma + 1 : nullptr;
    }
  }
  // Library procedures are shown with round brackets: f[a,b] becomes f(a,b). The change is made in
  // this object's own copy, so the prototype held by m_macro keeps its square ones.
  if (char* open = strchr(m_prototype, '[')) *open = '(';
  if (char* close = strchr(m_prototype, ']')) *close = ')';
}

// Released, not deleted: a call in progress holds its own reference (see zlk_libstlmacro_run), and
// the procedure has to outlive this variant until that call ends.
t_macrostl1::~t_macrostl1() {
  m_macro->release();
  free(m_prototype);
}

// ---------------------------------------------------------------- one name

t_macrostl::t_macrostl(const char* name, bool userfunc) : m_name(zlk_strdup(name)), m_userfunc(userfunc) {}

t_macrostl::~t_macrostl() {
  for (t_macrostl1* v : m_entries) delete v;
  free(m_name);
  free(m_prototype);
}

// Variants are told apart by their number of arguments alone. When two have the same number, the
// one added first is found.
t_macrostl1* t_macrostl::findmacro(int n) const {
  for (t_macrostl1* v : m_entries)
    if (v->getnbargs() == n) return v;
  return nullptr;
}

// Adds a variant and appends its prototype on a new line of the joined text. With "f(a)" present,
// old is 5; adding "f(a,b)" asks for 5 + 6 + 1 = 12 bytes, and the newline takes the place of the
// old NUL at index 4.
int t_macrostl::addmacro(const char* name, cellule_parametre* parameters, treesharedcode* code,
                         const treeabs* body, const char* intents) {
  auto* v = new t_macrostl1(name, parameters, code, body, intents);
  m_entries.push_back(v);
  const size_t old = m_prototype ? strlen(m_prototype) + 1 : 0;
  const size_t n = old + strlen(v->getPrototype()) + 1;
  char* joined = static_cast<char*>(zlk_realloc(m_prototype, n, "SYSCHECKMALLOCSIZE"));
  if (old) {
    joined[old - 1] = '\n';
    strcpy(joined + old, v->getPrototype());
  } else {
    strcpy(joined, v->getPrototype());
  }
  m_prototype = joined;
  return 1;
}

// Reads comma-separated words up to end, a NUL or a quote: oninit,private sets both flags. Flags
// are only turned on here, never off.
void t_macrostl::setattribute(t_cctx* cctx, const char* text, const char* end) {
  const char* p = text;
  while (p < end && *p && *p != '"') {
    const char* w = p;
    while (p < end && *p && *p != '"' && *p != ',') ++p;
    const std::string word(w, size_t(p - w));
    if (word.compare(0, 6, "oninit") == 0 && word.size() >= 6)
      m_oninit = true;
    else if (word.compare(0, 7, "private") == 0 && word.size() >= 7)
      m_private = true;
    else
      // The word comes from a library file, maybe the user's: reported, then ignored.
      zlk_runwarning(cctx, 50, m_name, word.c_str());
    if (p < end && *p == ',') ++p;
  }
}

// ---------------------------------------------------------------- reading files

void commentactive_find(t_cctx* cctx, const treeabs* tree, const treesharedcode* code, std::vector<char*>& list) {
  // Collects heap copies of the active comments below and at this node; the caller frees them.
  // Offsets are inclusive, hence the + 1 in the length, and a range outside the file's text is
  // ignored.
  if (!tree) return;
  for (const lparaabs* c = tree->children; c; c = c->next)
    if (c->item && c->item->tag == ep_tree) commentactive_find(cctx, c->item->u.tree, code, list);
  if (tree->kind != et_commentaire || !code || !code->text) return;
  const int first = tree->loc.tl_first_offset, last = tree->loc.tl_last_offset;
  if (first < 0 || last < first || last >= code->length) return;
  const size_t n = size_t(last - first + 1);
  if (n < ACTIVE_PREFIX_LEN || strncmp(code->text + first, ACTIVE_PREFIX, ACTIVE_PREFIX_LEN) != 0) return;
  char* text = static_cast<char*>(zlk_malloc(n + 1, "SYSCHECKMALLOCSIZE"));
  memcpy(text, code->text + first, n);
  text[n] = '\0';
  // Inserting at the front makes the list the reverse of the visiting order. As findmacro returns
  // the first variant added, the comment visited last wins when two of one file export the same
  // name with the same number of arguments.
  list.insert(list.begin(), text);
}

// Depth-first search for the declaration of that name, a node being tested before its children, so
// the outermost or earliest one is returned. The name is given by pointer and length; comparing
// the lengths first keeps "foo" from matching "foobar".
treeabs* zlk_libstlmacro_locate(t_cctx* cctx, treeabs* tree, const char* name, int len) {
  if (!tree) return nullptr;
  if (tree->kind == et_macro_declare) {
    const char* declared = item_text(tree->children, 1);
    if (declared && strlen(declared) == size_t(len) && strncmp(declared, name, size_t(len)) == 0) return tree;
  }
  for (const lparaabs* c = tree->children; c; c = c->next)
    if (c->item && c->item->tag == ep_tree)
      if (treeabs* found = zlk_libstlmacro_locate(cctx, c->item->u.tree, name, len)) return found;
  return nullptr;
}

namespace {

// An export declaration read from an active comment.
struct t_export {
  std::string name;        // the declared procedure
  std::string exportname;  // the name the library knows it by
  bool hasattributes = false;
  std::string attributes;  // the words between the quotes
  const char* intents = nullptr;  // from the quoted intent list on, or null
};

// Reads "name [overload="x"] [attribute="w,..."] "intents"" after " extern_function ".
// False when the comment exports nothing or a quoted part is left open.
bool read_export(const char* comment, t_export& e) {
  // The key starts with the space that ends the active prefix, so the word is found straight after
  // it. For //!zelk extern_function foo overload="bar" attribute="oninit" "in,out" the result is
  // name foo, exportname bar, attributes oninit, and intents pointing at the quote before in,out.
  static const char key[] = " extern_function ";
  const char* p = strstr(comment, key);
  if (!p) return false;
  p = skipspace(p + sizeof key - 1);
  const char* s = p;
  while (*p && !isspace((unsigned char)*p)) ++p;
  if (p == s) return false;
  e.name.assign(s, size_t(p - s));
  e.exportname = e.name;
  p = skipspace(p);
  // Reads one optional part at p: 0 when the prefix is not there, with p unmoved, -1 when its
  // closing quote is missing, 1 when read, with p on the next word. The calls below therefore fix
  // the order of the parts: overload, then attribute, then intents.
  auto quoted = [&p](const char* prefix, std::string& out) {
    const size_t n = strlen(prefix);
    if (strncmp(p, prefix, n) != 0) return 0;
    const char* q = p + n;
    const char* close = strchr(q, '"');
    if (!close) return -1;
    out.assign(q, size_t(close - q));
    p = skipspace(close + 1);
    return 1;
  };
  const int o = quoted("overload=\"", e.exportname);
  if (o < 0 || (o > 0 && e.exportname.empty())) return false;
  const int a = quoted("attribute=\"", e.attributes);
  if (a < 0) return false;
  e.hasattributes = a > 0;
  // Points into the comment's own text and is not a copy, so the comment must stay allocated until
  // addmacro has read the intents; processfile frees the comments after its loop for that reason.
  e.intents = strchr(p, '"');
  return true;
}

// Loads one file and enters its exports in the context's table. The children of a declaration are
// used by position: 1 the name, 2 the parameters, 3 the body. A comment whose procedure is not
// declared in the same file is passed over.
void processfile(t_cctx* cctx, const char* path, bool userfunc) {
  // Only regular files: a FIFO or a device named "x.t" would block the load.
  FILE* f = zlk_fopen_regular(path, nullptr);
  if (!f) return;
  sttreeparse parse{};
  if (!tree_loadfile(cctx, f, path, parse)) return;
  std::vector<char*> comments;
  commentactive_find(cctx, parse.root, parse.code, comments);
  for (char* comment : comments) {
    t_export e;
    if (!read_export(comment, e)) continue;
    treeabs* decl = zlk_libstlmacro_locate(cctx, parse.root, e.name.data(), int(e.name.size()));
    if (!decl) continue;
    treeabs* body = lpara_gettree(decl->children, 3);
    cellule_parametre* parameters = nullptr;
    if (treeabs* list = lpara_gettree(decl->children, 2)) {
      // The parameter list is evaluated like an expression, with its result in slot 0. A kr_par
      // result is taken over as the list of cells, any other is cleaned; the slot is then marked
      // empty so that it no longer refers to what was taken.
      tree_int(cctx, 0, list);
      absrun_enum* tag;
      absrun_data* value;
      tree_getedparam_int(cctx, 0, tag, value);
      if (*tag == kr_par) parameters = static_cast<cellule_parametre*>(value->p);
      else tree_run_cleanres(*tag, value);
      absrun_setend(*tag, *value);
    }
    if (zlk_errorflag()) {
      macro_detruit_parametre(parameters);
      continue;
    }
    const char* exportname = e.exportname.c_str();
    t_genarbre<t_macrostl*>* node = zlk_genarbre_find(exportname, *table(cctx));
    // An entry belongs either to the user's libraries or to the system's. An export from the other
    // side replaces the whole entry with all its variants, whereas one from the same side adds a
    // variant to it.
    if (node && node->getData()->isuserfunc() != userfunc) {
      zlk_genarbre_delete(table(cctx), node);
      node = nullptr;
    }
    if (!node) {
      auto* entry = new t_macrostl(exportname, userfunc);
      node = zlk_genarbre_insert(entry, table(cctx));
      if (!node) {
        delete entry;
        macro_detruit_parametre(parameters);
        zlk_runerror(cctx, 9, exportname);
        continue;
      }
      // Attributes are read only when the entry is created: those given with a later variant of
      // the same name have no effect, so they belong on the export that is processed first.
      if (e.hasattributes) {
        const char* a = e.attributes.c_str();
        entry->setattribute(cctx, a, a + e.attributes.size());
      }
    }
    if (!node->getData()->addmacro(exportname, parameters, parse.code, body, e.intents))
      zlk_runerror(cctx, 9, exportname);
  }
  for (char* comment : comments) free(comment);
  tree_unloadfile(cctx, parse);
}

}  // namespace

namespace {

// Folders already read by this load: a link back to a parent folder is read once.
typedef std::set<std::pair<dev_t, ino_t>> t_folders;

// Moves a pending error into failed and clears the flag, so that the next file starts without it.
// failed is never set back to false here, so one bad file marks the whole load.
void note_failure(bool& failed) {
  if (!zlk_errorflag()) return;
  failed = true;
  zlk_seterrorflag(0);
}

// Each file is read on its own: one that fails (its messages already shown, the
// file named in them) does not stop the others; failed tells the caller.
void loadfolder(t_cctx* cctx, const char* dir, bool report, bool userfunc, t_folders& seen, bool& failed) {
  DIR* d = opendir(dir);
  if (!d) {
    if (report) zlk_runerror(cctx, 307, dir, strerror(errno));
    return;
  }
  struct stat self;
  // Folders are known by device and inode, not by path: stat below follows links, and a link to a
  // parent would otherwise recurse through ever longer paths.
  if (fstat(dirfd(d), &self) == 0 && !seen.emplace(self.st_dev, self.st_ino).second) {
    closedir(d);
    return;
  }
  char path[LIBSTL_PATHMAX + 1];
  for (const dirent* entry; (entry = readdir(d));) {
    const char* name = entry->d_name;
    const int n = snprintf(path, sizeof path, "%s%s", dir, name);
    if (n < 0 || n > LIBSTL_PATHMAX) continue;  // never a cut path
    const size_t len = strlen(name);
    // The length test leaves out a file named just ".t". A folder named x.t gets past it, but
    // processfile opens regular files only, and the folder is then entered below.
    if (len > 2 && strcmp(name + len - 2, ".t") == 0) {
      processfile(cctx, path, userfunc);
      note_failure(failed);
    }
    struct stat st;
    // The stricter bound on n leaves room for the added slash: at 519 characters the path becomes
    // 520, and with its NUL fills the 521 bytes of the buffer.
    if (strcmp(name, ".") != 0 && strcmp(name, "..") != 0 && stat(path, &st) == 0 && S_ISDIR(st.st_mode) &&
        n < LIBSTL_PATHMAX) {
      // A sub-folder belongs to its folder: same reporting, same owner.
      strcat(path, "/");
      loadfolder(cctx, path, report, userfunc, seen, failed);
      note_failure(failed);
    }
  }
  closedir(d);
}

}  // namespace

void zlk_libstlmacro_load(t_cctx* cctx, const char* dir, bool report, bool userfunc) {
  // Paths are joined to the folder's: a folder named without its separator gets one.
  std::string folder = dir ? dir : "";
  if (folder.empty()) return;
  if (folder.back() != '/') folder += '/';
  t_folders seen;
  bool failed = false;
  loadfolder(cctx, folder.c_str(), report, userfunc, seen, failed);
  note_failure(failed);
  // The load went on past a failed file; the statement that asked for it still fails.
  if (failed) zlk_seterrorflag(1);
}

void zlk_libstlmacro_unload(t_cctx* cctx) {
  zlk_genarbre_destroy(*table(cctx));
  *table(cctx) = nullptr;
}

// ---------------------------------------------------------------- calls

namespace {

// Set while the on-init procedures run: the library itself calls them.
thread_local bool s_running_oninit = false;

// One library frame anywhere on the run stack is enough, so a private procedure can also be
// reached through a user procedure that the library called.
bool inlibrary(t_cctx* cctx) {
  if (s_running_oninit) return true;
  for (const elt_runpile* p = tree_run_getpile(cctx); p; p = p->previous)
    if (p->kind == erunpile_macrostl) return true;
  return false;
}

// Argument i of the call: a value for "in", a reference to the caller's
// identifier for "out" and "inout".
t_macroarg* argument(t_cctx* cctx, bool isout, paraabs* item, int index, const t_tree_loc& loc) {
  // Returns null whenever an error was raised. For "in", the item is evaluated into slot index and
  // turned into an object if it is not one yet; for "out" and "inout", it must yield a reference,
  // or error 14 is shown at the call's location.
  absrun_enum* tag;
  absrun_data* value;
  if (!isout) {
    para_int(cctx, index, item);
    if (zlk_errorflag()) return nullptr;
    tree_getedparam_int(cctx, index, tag, value);
    if (*tag == kr_end) {
      zlk_runerror(cctx, 102);
      return nullptr;
    }
    if (*tag != kr_opaque && *tag != kr_nd_opaque) tree_default2opaque_run(cctx, tag, value);
    if (zlk_errorflag()) return nullptr;
    // The slot is read again because the conversion may have changed its tag. A kr_nd_opaque
    // object is copied, as the argument must own what it wraps, while a kr_opaque one is taken
    // over; marking the slot empty leaves the argument as its one holder.
    tree_getedparam_int(cctx, index, tag, value);
    t_idcommon* obj = *tag == kr_nd_opaque ? value->obj->Vcopy() : *tag == kr_opaque ? value->obj : nullptr;
    if (!obj) tree_runiceerror(1000, "tree_liste_macro_passage_val_elt_run", "eparam[0]", *tag);
    absrun_setend(*tag, *value);
    return new t_macroarg(nullptr, obj);
  }
  treeabs* t = item && item->tag == ep_tree ? item->u.tree : nullptr;
  treeabs* operand = t ? lpara_gettree(t->children, 1) : nullptr;
  if (!operand) {
    zlk_runlocerror(cctx, loc, 14);
    return nullptr;
  }
  tree_operandeadr_new(operand);
  if (zlk_errorflag()) return nullptr;
  para_int(cctx, index, item);
  if (zlk_errorflag()) return nullptr;
  tree_getedparam_int(cctx, index, tag, value);
  if (*tag != kr_id_elt_tab && *tag != kr_id_elt_tab_nom && *tag != kr_id_elt_tab_val_nd) {
    tree_run_cleanres(*tag, value);
    absrun_setend(*tag, *value);
    zlk_runlocerror(cctx, loc, 14);
    return nullptr;
  }
  t_id_elt* ref = value->elt;
  absrun_setend(*tag, *value);
  return new t_macroarg(nullptr, &ref);
}

}  // namespace

bool zlk_libstlmacro_run(t_cctx* cctx, t_macrostl* p, treeabs* call, int index, absrun_enum& rtag,
                         absrun_data& rvalue) {
  // The result is emptied first, so each early return, and a procedure that returns nothing,
  // leaves the caller a valid empty result.
  absrun_setend(rtag, rvalue);
  if (p->isprivate() && !inlibrary(cctx)) {
    zlk_runerror(cctx, 676);
    return false;
  }
  // An argument or the body may load a library that replaces this entry: the
  // call keeps its own name, intents and a hold on the procedure.
  const std::string name = p->getName();
  const int n = call ? lpara_getcount(call->children) : 0;
  // The variant is chosen by the number of arguments before they are evaluated, because the
  // evaluation of each one depends on its intent. No call node counts as zero arguments.
  const t_macrostl1* v = p->findmacro(n);
  if (!v) {
    zlk_runerror(cctx, 11, name.c_str());
    return false;
  }
  std::vector<bool> isout(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) isout[size_t(i)] = v->argisout(i);
  t_macro* m = v->getmacro();
  // Paired with the release at the end; a return added between the two would have to release as
  // well. Clearing p and v makes sure that nothing below reads an entry that may be gone by then.
  m->acquire();
  p = nullptr;
  v = nullptr;
  t_genarbre<t_idcommon*>* locals = nullptr;
  if (call) {
    t_vectorptr<t_macroarg*> args{uint64_t(n)};
    const unsigned inuse = tree_get_IdUsed(cctx);
    const t_tree_loc loc = tree_run_getpile(cctx)->loc;
    for (int i = 0; i < n && !zlk_errorflag() && !cctx->getStopLoop(); ++i)
      args[uint64_t(i)] = argument(cctx, isout[size_t(i)], lpara_getitem(call->children, i + 1), index, loc);
    // Drops the in-use entries recorded while the arguments were evaluated. Those that matter for
    // the body, references with accessors, are recorded again just below, before the locals are
    // bound.
    tree_set_IdUsed(cctx, inuse);
    if (!zlk_errorflag() && !cctx->getStopLoop()) {
      for (int i = 0; i < n; ++i) {
        const t_macroarg* a = args[uint64_t(i)];
        if (a && !a->isopaque() && a->getref() && a->getref()->getcountaccessor() > 0)
          tree_int_addIdTabUsed(cctx, a->getref());
      }
      locals = macro_affect_list_parametre_valeur(cctx, m->getParameters(), args, name.c_str());
    }
  }
  if (!zlk_errorflag() && !cctx->getStopLoop() && macro_calldepth_enter(cctx, name.c_str())) {
    elt_runpile* frame = tree_run_setpile(cctx, erunpile_macrostl, name.c_str(), m->getCode(), locals);
    // The table now belongs to the frame. Clearing the pointer keeps detruit_arbre below from
    // destroying it a second time; there it matters only when the body was not run.
    locals = nullptr;
    tree_int(cctx, index, m->getBody());
    absrun_enum* tag;
    absrun_data* value;
    // What the body leaves in the slot is discarded: a library procedure gives its result through
    // the frame's return buffer alone.
    tree_getedparam_int(cctx, index, tag, value);
    tree_run_cleanres(*tag, value);
    absrun_setend(*tag, *value);
    // A stop raised inside the body ends with the call and must not go on to end a loop of the
    // caller.
    cctx->setStopLoop(false);
    if (absrun_enumdata* buffer = frame->returnbuffer) {
      // The buffer is detached before the frame is removed. On success its contents move to the
      // caller and only the shell is freed; after an error the contents are freed with it.
      frame->returnbuffer = nullptr;
      if (zlk_errorflag()) {
        tree_return_free(buffer);
      } else {
        rtag = buffer->tag;
        rvalue = buffer->data;
        free(buffer);
      }
    }
    tree_run_removepile(cctx, frame);
    macro_calldepth_leave();
  }
  detruit_arbre(locals);
  m->release();
  return !zlk_errorflag();
}

bool zlk_libstlmacro_run_oninit(t_cctx* cctx) {
  // The names are copied before any procedure runs, because a procedure may load a library and so
  // change the table being walked. The first error ends the series.
  std::vector<std::string> names;
  auto collect = [&names](t_macrostl* p) {
    if (p->isoninit()) names.emplace_back(p->getName());
  };
  zlk_genarbre_forall(*table(cctx), collect);
  s_running_oninit = true;
  for (const std::string& name : names) {
    if (zlk_errorflag()) break;
    Mzelk(name.c_str(), "();", static_cast<const char*>(nullptr));
  }
  s_running_oninit = false;
  return !zlk_errorflag();
}

// ---------------------------------------------------------------- lookups

t_macrostl* zlk_libstlmacro_find(t_cctx* cctx, const char* name) {
  t_genarbre<t_macrostl*>* node = zlk_genarbre_find(name, *table(cctx));
  return node ? node->getData() : nullptr;
}

t_macrostl* zlk_libstlmacro_getfirstptr(t_cctx* cctx, int& counter) {
  counter = 0;
  return zlk_libstlmacro_getnextptr(cctx, counter);
}

// The counter is the position last asked for, counted from 1: getfirstptr sets 0 and this makes it
// 1. Since only a position is kept, adding or deleting entries during a walk can make it skip or
// repeat some.
t_macrostl* zlk_libstlmacro_getnextptr(t_cctx* cctx, int& counter) {
  int pos = ++counter;
  return zlk_genarbre_finddata(pos, *table(cctx));
}

const char* zlk_libstlmacro_getfirst(t_cctx* cctx, int& counter) {
  t_macrostl* p = zlk_libstlmacro_getfirstptr(cctx, counter);
  return p ? p->getName() : nullptr;
}

const char* zlk_libstlmacro_getnext(t_cctx* cctx, int& counter) {
  t_macrostl* p = zlk_libstlmacro_getnextptr(cctx, counter);
  return p ? p->getName() : nullptr;
}

namespace {
// Offers the public procedures whose names begin with the first len characters of prefix; a len of
// 0 offers all the public ones. Private ones are left out, as a call from outside the library
// would be refused with error 676.
void completion_libmacros(t_cctx* cctx, const char* prefix, int len, t_completion_list& l) {
  if (!cctx) return;
  int counter;
  for (t_macrostl* p = zlk_libstlmacro_getfirstptr(cctx, counter); p; p = zlk_libstlmacro_getnextptr(cctx, counter))
    if (!p->isprivate() && strncmp(p->getName(), prefix, size_t(len)) == 0) l.add(p->getName(), p->getPrototype());
}

}  // namespace

void libstl_register() { zlk_completion_setsource(ZLK_COMPLETION_LIBMACROS, completion_libmacros); }
