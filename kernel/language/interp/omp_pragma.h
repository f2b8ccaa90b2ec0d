// Passes over procedure bodies for parallel loops: directive comments become
// clauses, clauses take their loops, regions are checked, accepted loops become
// parallel-loop nodes; and the thread safety of procedures.
#pragma once
#include "language/frontend/omp_clause.h"
#include "language/interp/macro_parametre.h"
#include "language/interp/idlist.h"

struct treeabs;
struct paraabs;
struct lparaabs;
struct treesharedcode;

// The whole pipeline over an optimised procedure body, changed in place.
void tree_omp_macro(treeabs*& body, const treesharedcode& code);
// Warning 28 with the node's source text.
void tree_omp_display_notcompliant(treeabs* node, const treesharedcode& code);

// Statements that may not run in a parallel region.
class t_omp_compliant_pragma_openmp {
 public:
  // Bit 0 of flags: return statements are allowed.
  t_omp_compliant_pragma_openmp(const treesharedcode& code, int flags) : m_code(&code), m_flags(flags) {}
  void setparallel() { m_depth = 1; }
  void setcontextsafe(bool b) { m_contextsafe = b; }
  void visit(paraabs& item);
  bool haveError() const { return m_offending != nullptr; }
  treeabs* getoffending() const { return m_offending; }
  void display() const;

 private:
  void visit_list(lparaabs* list);
  void visit_node(treeabs* node);
  const treesharedcode* m_code;
  treeabs* m_offending = nullptr;
  int m_flags;
  int m_depth = 0;
  bool m_contextsafe = false;
};

// The global variables used in parallel regions.
class t_omp_variable_globale_pragma_openmp {
 public:
  explicit t_omp_variable_globale_pragma_openmp(const treesharedcode& code) : m_code(&code) {}
  void setparallel() { m_depth = 1; }
  void setcontinueonerror() { m_continue = true; }
  void addprivate(const cellule_parametre* names);
  void visit(paraabs& item);
  bool haveError() const { return m_error != 0; }
  treeabs* getoffending() const { return m_offending; }
  void display() const;
  int get_count_readglobal() const { return m_read.getcount(); }
  int get_count_writeglobal() const { return m_write.getcount() + m_indexed.getcount(); }
  cellule_parametre* copy_readglobal() const { return m_read.copy(); }
  cellule_parametre* copy_writeglobal() const;

 private:
  void visit_list(lparaabs* list);
  void visit_node(treeabs* node);
  void visit_children(treeabs* node, bool readonly);
  void visit_clause(t_omp_clause& clause);
  void offence(treeabs* node);
  bool isprivate(const char* name) const { return name && m_private.find(name); }
  void symbol_rule(treeabs* node, bool byid);
  void value_rule(treeabs* node);
  void extract_rule(treeabs* node, bool adr);
  void readonly_extract_rule(treeabs* node);

  const treesharedcode* m_code;
  treeabs* m_offending = nullptr;
  int m_depth = 0;
  int m_error = 0;
  bool m_continue = false;
  bool m_readonly = false;
  // m_indexed: the global arrays reached element-wise through the loop
  // variable; m_indexedwritten: those of them reached by address, which a
  // distributed loop could not send back
  t_idlist m_read, m_write, m_indexed, m_indexedwritten;
  t_list_omp_private m_private;
  const char* m_loopvar = nullptr;
};

// The names of a node's texts added to the list (private or public part); an
// empty name list at the top makes every name private.
void tree_omp_memprivate(treeabs* node, t_list_omp_private& list, bool isprivate, bool top);

// Whether the procedure may be called from parallel iterations; fills the globals
// it reads and writes and the procedures it calls (new lists or null, the
// caller's).
bool tree_omp_macro_checkthreadsafe(treeabs* body, const treesharedcode& code, const cellule_parametre* parameters,
                                    cellule_parametre*& read, cellule_parametre*& written,
                                    cellule_parametre*& called);
