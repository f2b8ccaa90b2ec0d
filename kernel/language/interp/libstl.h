// The script library: procedures written in the script language, read from the
// ".t" files of a folder tree and exported by "//!zelk " comments, and the list of
// native extension libraries loaded at start-up.
#pragma once
#include <cstdint>
#include <vector>
#include "language/interp/absrun.h"
#include "runtime/containers/containers.h"

class t_cctx;
class t_macro;
class t_externfunc_polymorphic_base;
struct cellule_parametre;
struct treeabs;
struct treesharedcode;

// One variant of a library procedure: the procedure and how each argument passes.
class t_macrostl1 {
 public:
  enum eintent : int32_t { eintent_in = 0, eintent_inout = 1, eintent_out = 2 };

  // Takes the parameter list over; the body is copied. intents: text holding the
  // double-quoted intent list ("in,out,inout").
  t_macrostl1(const char* name, cellule_parametre* parameters, treesharedcode* code, const treeabs* body,
              const char* intents);
  ~t_macrostl1();
  t_macrostl1(const t_macrostl1&) = delete;
  t_macrostl1& operator=(const t_macrostl1&) = delete;

  t_macro* getmacro() const { return m_macro; }
  int getnbargs() const { return m_nbargs; }
  eintent getintent(int i) const { return m_intents[i]; }
  // Whether argument i (0-based) is out or in-out.
  bool argisout(int i) const { return m_intents[i] != eintent_in; }
  // The procedure's prototype with its parameters in parentheses.
  const char* getPrototype() const { return m_prototype; }

 private:
  t_macro* m_macro;
  int32_t m_nbargs;
  std::vector<eintent> m_intents;
  char* m_prototype;
};

// One library procedure name with its variants.
class t_macrostl {
 public:
  t_macrostl(const char* name, bool userfunc);
  ~t_macrostl();
  t_macrostl(const t_macrostl&) = delete;
  t_macrostl& operator=(const t_macrostl&) = delete;

  const char* getName() const { return m_name; }
  void destroy() { delete this; }
  int getsize() const { return int(m_entries.size()); }
  t_macrostl1* get(int i) const { return m_entries[i]; }
  // The first variant added that takes n arguments, or null.
  t_macrostl1* findmacro(int n) const;
  int addmacro(const char* name, cellule_parametre* parameters, treesharedcode* code, const treeabs* body,
               const char* intents);
  // Reads the comma-separated attribute words of text up to a double quote or end.
  void setattribute(t_cctx* cctx, const char* text, const char* end);

  bool isprivate() const { return m_private; }
  bool isoninit() const { return m_oninit; }
  bool isuserfunc() const { return m_userfunc; }
  // The prototypes of the variants joined by "\n"; null before the first variant.
  const char* getPrototype() const { return m_prototype; }

 private:
  std::vector<t_macrostl1*> m_entries;
  char* m_name;
  char* m_prototype = nullptr;
  bool m_private = false;
  bool m_oninit = false;
  bool m_userfunc;
};

// Loads every ".t" file under the folder (path ending with a separator). report:
// an unreadable folder is error 307; userfunc: the procedures are the user's.
void zlk_libstlmacro_load(t_cctx* cctx, const char* dir, bool report, bool userfunc);
void zlk_libstlmacro_unload(t_cctx* cctx);
// The declaration of the procedure named name[0..len) in the tree, or null.
treeabs* zlk_libstlmacro_locate(t_cctx* cctx, treeabs* tree, const char* name, int len);
// Runs the procedure with the argument list call (null: no argument); the value
// goes to (tag, value), kr_end without one. False when an error is set.
bool zlk_libstlmacro_run(t_cctx* cctx, t_macrostl* p, treeabs* call, int index, absrun_enum& tag,
                         absrun_data& value);
bool zlk_libstlmacro_run_oninit(t_cctx* cctx);

// The active comments of a tree (texts beginning "//!zelk "), each owned; the
// last met comes first.
void commentactive_find(t_cctx* cctx, const treeabs* tree, const treesharedcode* code, std::vector<char*>& list);

t_macrostl* zlk_libstlmacro_find(t_cctx* cctx, const char* name);
t_macrostl* zlk_libstlmacro_getfirstptr(t_cctx* cctx, int& counter);
t_macrostl* zlk_libstlmacro_getnextptr(t_cctx* cctx, int& counter);
const char* zlk_libstlmacro_getfirst(t_cctx* cctx, int& counter);
const char* zlk_libstlmacro_getnext(t_cctx* cctx, int& counter);

// Extension libraries: each name N listed in the folder's "libstldll.dat" is the
// library N.so whose entry point N_init(context) registers its functions.
void zlk_libstldll_load(t_cctx* cctx, const char* dir);
bool zlk_libstldll_find(t_cctx* cctx, const char* name);
t_externfunc_polymorphic_base* zlk_libstldll_getfirstptr(t_cctx* cctx, int& counter);
t_externfunc_polymorphic_base* zlk_libstldll_getnextptr(t_cctx* cctx, int& counter);
const char* zlk_libstldll_getfirst(t_cctx* cctx, int& counter);
const char* zlk_libstldll_getnext(t_cctx* cctx, int& counter);
