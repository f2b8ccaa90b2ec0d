// User procedures: one procedure (a variant of a name), the variants of one name,
// and the context's table of procedures.
#pragma once
#include <atomic>
#include <vector>
#include "language/interp/macro_parametre.h"
#include "runtime/containers/containers.h"

class t_cctx;
struct treeabs;
struct treesharedcode;

class t_macro {
 public:
  // Takes the parameter list over; the body is copied and optimised.
  t_macro(const char* name, cellule_parametre* parameters, treesharedcode* code, const treeabs* body,
          bool isprivate, const char* structure);
  t_macro(const t_macro&) = delete;
  t_macro& operator=(const t_macro&) = delete;

  // A running call holds the procedure: a redeclaration while it runs takes the
  // table's place at once and the old variant goes when its last call ends.
  // Parallel loop bodies call the same procedure from several threads, hence
  // the atomic count.
  void acquire() { m_refs.fetch_add(1, std::memory_order_relaxed); }
  void release() {
    if (m_refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }

  const char* getName() const { return m_name; }
  const char* getPrototype() const { return m_prototype; }
  const char* getStructure() const { return m_structure; }
  const char* getFilename() const;
  const cellule_parametre* getParameters() const { return m_parameters; }
  const cellule_parametre* getGlobalReadonly() const { return m_globalread; }
  treeabs* getBody() const { return m_body; }
  treesharedcode* getCode() const { return m_code; }
  bool isprivate() const { return m_private; }
  bool isstructure() const { return m_structure != nullptr; }

  // True without parameters or when the first is "...".
  bool canbecalledwith0arg() const;
  // Whether parallel iterations may call the procedure now: its own verdict,
  // the globals it reads still exist, and the procedures it calls pass too
  // (warnings 41 and 29 say why not).
  bool checkthreadsafe(t_cctx* cctx) const;
  bool isthreadsafe() const { return m_threadsafe; }
  const cellule_parametre* getGlobalWrite() const { return m_globalwrite; }
  const cellule_parametre* getCalled() const { return m_called; }
  // Parameters before "...", negated when "..." is there.
  int getnbargs() const;
  bool isprivateforfile(const char* file) const;
  bool ismemberofsamestructure(const char* framename) const;
  void display(t_cctx* cctx) const;

 private:
  ~t_macro();
  bool checkthreadsafe(t_cctx* cctx, std::vector<const t_macro*>& visited) const;
  std::atomic<int> m_refs{1};
  treesharedcode* m_code;
  cellule_parametre* m_parameters;
  treeabs* m_body;
  char* m_prototype;
  char* m_name;
  bool m_threadsafe = true;
  cellule_parametre* m_globalread = nullptr;
  cellule_parametre* m_globalwrite = nullptr;
  cellule_parametre* m_called = nullptr;
  char* m_structure;
  bool m_private;
};

// All variants of one procedure name.
class t_macro_user {
 public:
  explicit t_macro_user(const char* name);
  ~t_macro_user();
  t_macro* get(int i) const { return m_entries[i]; }
  int getsize() const { return int(m_entries.size()); }
  const char* getName() const { return m_name; }
  void destroy() { delete this; }

  t_macro* findmacro(t_cctx* cctx) const;
  t_macro* findstructure(const char* structure) const;
  bool addmacro(const char* name, cellule_parametre* parameters, treesharedcode* code, const treeabs* body,
                bool isprivate, const char* structure);

 private:
  std::vector<t_macro*> m_entries;
  char* m_name;
};

void macro_lecture(t_cctx* cctx, const char* name, cellule_parametre* parameters, treesharedcode* code,
                   const treeabs* body, bool isprivate, const char* structure);
t_macro* macro_find(t_cctx* cctx, const char* name);
// All variants of the name, or null.
t_macro_user* macro_find_user(t_cctx* cctx, const char* name);
// The method of the structure, errors reported (633, 10, 635).
t_macro* macro_find_struct(t_cctx* cctx, const char* structure, const char* method);
// Reads of the structure's fields in a method body become self@field.
class t_idclass_type;
struct lparaabs;
void macro_add_implicitself(treeabs*& node, const t_idclass_type* type);
void macro_add_implicitself(lparaabs* list, const t_idclass_type* type);
bool macro_add_implicitself_generic(treeabs*& node, const t_idclass_type* type);
void macro_listall(t_cctx* cctx);
void enleve_macro(t_cctx* cctx, t_macro* p);
void macro_efface_tout(t_cctx* cctx);
// The optimised copy of a procedure body.
treeabs* tree_opt_macro(const treeabs* body);

// Depth of procedure calls beyond which a call is refused.
constexpr int MACRO_MAXDEPTH = 10000;
// Guard of one call of a procedure run outside the user-procedure path (the
// script library): false, after error 702, when the call would go too deep;
// otherwise macro_calldepth_leave ends it.
bool macro_calldepth_enter(t_cctx* cctx, const char* name);
void macro_calldepth_leave();

extern "C" {
t_macro* macro_getfirstptr(t_cctx* cctx, int* cursor);
t_macro* macro_getnextptr(t_cctx* cctx, int* cursor);
const char* macro_getfirst(t_cctx* cctx, int* cursor);
const char* macro_getnext(t_cctx* cctx, int* cursor);
}
