// Global variables in parallel regions: which a region reads, which it writes,
// which arrays it writes element-wise through the loop variable; the conversion
// of accepted loops into parallel-loop nodes; the thread safety of procedures.
#include <cstdlib>
#include <cstring>
#include "language/frontend/tree_match.h"
#include "language/frontend/treeabs.h"
#include "language/interp/omp_pragma.h"
#include "parallel/velta.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "treeabs_kinds.h"

namespace {

// A name of the read, write and indexed lists; it owns its text.
class t_omp_globalname : public t_idcommon_tmpl<t_omp_globalname, t_idcommon> {
 public:
  // The text is duplicated so that an entry does not depend on the node it was read from; the
  // destructor frees this copy.
  explicit t_omp_globalname(const char* name) : t_idcommon_tmpl(zlk_strdup(name)) {}
  ~t_omp_globalname() override { deleteName(); }
  t_idcommon* Vcopy() const override { return new t_omp_globalname(getName()); }
};

bool has(const t_idlist& l, const char* name) { return name && l.find(name) != nullptr; }
// There is no duplicate test here: callers check with has() first, so each list holds a name once.
// A null name is ignored.
void add(t_idlist& l, const char* name) {
  if (name) l.addhead(new t_omp_globalname(name));
}

// The first text item of a node, or null.
const char* text_of(const treeabs* node, int n = 1) {
  // Positions count from 1. The tag is tested before the text is fetched, so a node whose item is
  // a tree or a number gives null, which callers take as "not a plain name".
  if (!node) return nullptr;
  const paraabs* p = lpara_getitem(node->children, n);
  if (!p || p->tag != ep_char || !p->u.obj) return nullptr;
  return lpara_getachar(node->children, n);
}

// For these kinds visit_node takes the node's first text as the loop variable and makes it private
// while the loop is visited.
bool is_loop(etreeabs k) { return k == et_for || k == et_sumfor || k == et_omp_parallel_for || k == et_sumforfma; }

// Below these kinds a symbol given by address counts as a read. For example, an et_symbole x
// directly under et_check_reel enters m_read only, while under a kind not listed it enters m_write
// and is an offence.
bool readonly_children(etreeabs k) {
  switch (k) {
    case et_var: case et_check_entier: case et_check_entierlong: case et_check_reel: case et_check_double:
    case et_operation_coef: case et_operation_coefnum: case et_operation_chaine: case et_operation_tab:
    case et_operation_tab_tabnum: case et_operation_tab_or_tabnum: case et_operation_tabnum_coef:
    case et_operation_tabnum_coefnum: case et_operation_tabnum_coef_reel: case et_operation_tabnum:
    case et_operation_tabnum_reel: case et_operation_tabnum_compl: case et_operation_tabnum_reel_nd:
    case et_operation_tabnum_compl_nd: case et_check_variable_or_tabvar:
      return true;
    default: return false;
  }
}

// The index name of an index symbol: an et_bornetabisole node around a read of
// one name.
const char* index_name(const treeabs* node) {
  // Only a bare name qualifies: a computed index gives null, since nothing then shows that two
  // iterations reach different elements.
  if (!node || node->kind != et_bornetabisole || lpara_getcount(node->children) != 1) return nullptr;
  const treeabs* s = lpara_gettree(node->children, 1);
  if (!s || (s->kind != et_symboleval_nd && s->kind != et_symboleval)) return nullptr;
  return text_of(s);
}

// The elements of an extraction: those of its statement object when it holds one.
lparaabs* extraction_elements(treeabs* node) {
  lparaabs* list = node->children;
  if (list && !list->next && list->item && list->item->tag == ep_stmt && list->item->u.stmt)
    return list->item->u.stmt->gettree();
  return list;
}

treeabs* element(lparaabs* list, int n) {
  const paraabs* p = lpara_getitem(list, n);
  return p && p->tag == ep_tree ? p->u.tree : nullptr;
}

// An et_liste_borne node holding exactly one index symbol: its name.
const char* single_index(const treeabs* list) {
  if (!list || list->kind != et_liste_borne || lpara_getcount(list->children) != 1) return nullptr;
  return index_name(lpara_gettree(list->children, 1));
}

}  // namespace

void t_omp_variable_globale_pragma_openmp::addprivate(const cellule_parametre* names) {
  for (; names; names = names->next) m_private.addhead(names->name, true);
}

// Joins the names of m_write and m_indexed without repeats: with a in m_write and both a and t in
// m_indexed, the result is t, a. The caller owns the new list.
cellule_parametre* t_omp_variable_globale_pragma_openmp::copy_writeglobal() const {
  cellule_parametre* head = m_write.copy();
  for (auto it = m_indexed.begin(); it.end(); it.next()) {
    const char* n = (*it.get())->getName();
    if (has(m_write, n)) continue;
    cellule_parametre* c = macro_enregistre_parametre(n);
    c->next = head;
    head = c;
  }
  return head;
}

// Shows nothing when the error has no offending node, as when visit_clause refuses a distributed
// loop and has already given warning 32.
void t_omp_variable_globale_pragma_openmp::display() const {
  if (m_offending) tree_omp_display_notcompliant(m_offending, *m_code);
}

// A later offence replaces the node, so the last one met is the one displayed.
void t_omp_variable_globale_pragma_openmp::offence(treeabs* node) {
  m_offending = node;
  m_error = 1;
}

void t_omp_variable_globale_pragma_openmp::visit(paraabs& item) {
  if (item.tag == ep_tree) return visit_node(item.u.tree);
  if (item.tag != ep_stmt || !item.u.stmt) return;
  t_tree_stmt* s = item.u.stmt;
  if (t_tree_visitor::match<t_omp_clause>(item)) {
    auto& clause = *static_cast<t_omp_clause*>(s);
    if (clause.isenable()) visit_clause(clause);
  } else if (t_tree_visitor::match<t_extract_symbole>(item)) {
    const treeabs* first = element(s->gettree(), 1);
    const char* name = first && first->kind == et_symbole ? text_of(first) : nullptr;
    // An extraction from self is skipped whole, its other elements included.
    if (name && strcmp(name, "self") == 0) return;
  }
  // This also runs after visit_clause. Once m_depth is back at 0, visit_node applies no rule and
  // only looks for clauses further down, so a loop nested in a converted one is then examined as a
  // region of its own.
  visit_list(s->gettree());
}

void t_omp_variable_globale_pragma_openmp::visit_clause(t_omp_clause& clause) {
  // A depth above 0 switches the rules of visit_node on. A nested clause only raises it further,
  // and its accesses are gathered in the lists of the outermost region.
  ++m_depth;
  const char* savedloop = m_loopvar;
  treeabs* cmd = element(clause.gettree(), 1);
  treeabs* loop = cmd && cmd->kind == et_cmd && lpara_getcount(cmd->children) == 1 ? element(cmd->children, 1) : nullptr;
  // The clause must hold one command made of one loop. The already converted kind is accepted too,
  // because a tree can be walked again after its loop was changed.
  if (!loop || (loop->kind != et_for && loop->kind != et_omp_parallel_for))
    zlk_iceerror(1000, "t_omp_variable_globale_pragma_openmp::visit0", "NULL");
  // Element accesses are judged against the variable of the innermost clause; the enclosing one is
  // put back afterwards.
  m_loopvar = text_of(loop);
  visit_list(clause.gettree());
  m_loopvar = savedloop;
  --m_depth;
  // Conversion and the reset of the lists wait for the outermost clause, and an offence leaves the
  // loop unconverted.
  if (m_depth != 0 || m_offending) return;
  // reading elements travels with the array; only writing them stays local
  if (clause.getdirective() == elangomp_parallel_for_distribute && m_indexedwritten.getcount() != 0) {
    zlk_runwarning(32);
    m_error = 1;
  } else {
    // The fallback to local workers comes before the directive is stored in the loop node, so the
    // node records the one that will be run.
    if (clause.getdirective() == elangomp_parallel_for_distribute && !VELTA_dist_issupported())
      clause.setdirective(elangomp_parallel_for);
    if (clause.getdirective() != elangomp_parallel_for && clause.getdirective() != elangomp_parallel_for_distribute)
      zlk_iceerror(1017, "t_omp_variable_globale_pragma_openmp::visit", clause.getdirective());
    // A loop that is already converted is left alone; otherwise a second read list and directive
    // would be appended to it.
    if (loop->kind == et_for) {
      loop->kind = et_omp_parallel_for;
      tree_preparetoappend(loop);
      // The read list and then the directive become the last two children;
      // tree_omp_parallel_for_int finds them by counting back from the end. A copy is stored
      // because m_read is cleared below.
      loop->children = lpara_addopaque(loop->children, m_read.Vcopy());
      loop->children = lpara_addint(loop->children, clause.getdirective());
    }
  }
  // The next region of the same tree must start with empty lists, or names from this one would
  // raise offences there.
  m_read.clear();
  m_indexed.clear();
  m_indexedwritten.clear();
  m_loopvar = nullptr;
  m_readonly = false;
  m_private.clear();
}

void t_omp_variable_globale_pragma_openmp::visit_list(lparaabs* list) {
  for (; list; list = list->next)
    if (list->item) visit(*list->item);
}

void t_omp_variable_globale_pragma_openmp::visit_children(treeabs* node, bool readonly) {
  // After an offence the descent stops, unless m_continue asks for complete lists despite the
  // error.
  if (m_offending && !m_continue) return;
  const bool saved = m_readonly;
  m_readonly = readonly;
  visit_list(node->children);
  m_readonly = saved;
}

void t_omp_variable_globale_pragma_openmp::visit_node(treeabs* node) {
  if (!node) return;
  if (m_depth < 1) return visit_list(node->children);
  switch (node->kind) {
    case et_private:
    // A declaration changes m_private for the nodes visited after it, and its own names are not
    // counted as accesses.
    case et_public: tree_omp_memprivate(node, m_private, node->kind == et_private, true); return;
    case et_macro_declare: return;
    case et_symbole:
    case et_symbolealiasaffect: symbol_rule(node, false); break;
    case et_symboleid: symbol_rule(node, true); break;
    case et_symboleval:
    case et_symboleval_nd: value_rule(node); break;
    case et_extractsymbole_adr_readonly: return readonly_extract_rule(node);
    case et_extractsymbole_adr: return extract_rule(node, true);
    case et_extractsymbole_val: return extract_rule(node, false);
    default: break;
  }
  if (node->kind == et_whiledo || is_loop(node->kind)) {
    // The private names are restored after the loop, so neither its variable nor a declaration
    // made inside it affects the code that follows. A while loop has no variable but can hold
    // declarations.
    t_list_omp_private saved;
    m_private.copyto(saved);
    if (is_loop(node->kind))
      if (const char* v = text_of(node)) m_private.addhead(v, true);
    visit_children(node, false);
    saved.copyto(m_private);
    return;
  }
  visit_children(node, readonly_children(node->kind));
}

// Operand by address (byid false) or as an identifier.
void t_omp_variable_globale_pragma_openmp::symbol_rule(treeabs* node, bool byid) {
  const char* name = text_of(node);
  if (!name) return;
  // Outside a read-only node a global is entered in m_write even when it turns out to be an
  // offence, so the written list stays complete for a caller that continues on errors.
  const bool priv = isprivate(name);
  if (!priv && !m_readonly && !has(m_write, name)) add(m_write, name);
  if (!priv && !has(m_read, name)) {
    // On its first meeting a global passes as an identifier, or as a read-only operand. By address
    // outside a read-only node, it could be changed by several iterations at once, which is an
    // offence.
    if (byid || (m_readonly && !has(m_indexed, name)))
      add(m_read, name);
    else
      offence(node);
  } else if (has(m_indexed, name) || (!m_readonly && has(m_read, name))) {
    // An array accessed by element through the loop variable may not also be used whole, even to
    // read it, and a name already read may not be written afterwards.
    offence(node);
  }
}

// Operand by value.
void t_omp_variable_globale_pragma_openmp::value_rule(treeabs* node) {
  // Reading a global by value is accepted, except when the array was first met by element: t[i]
  // followed by the whole of t would see elements that other iterations may be changing.
  const char* name = text_of(node);
  if (!name) return;
  if (!isprivate(name) && !has(m_read, name))
    add(m_read, name);
  else if (has(m_indexed, name))
    offence(node);
}

void t_omp_variable_globale_pragma_openmp::readonly_extract_rule(treeabs* node) {
  lparaabs* elements = extraction_elements(node);
  treeabs* first = element(elements, 1);
  const char* name = first && first->kind == et_symbole ? text_of(first) : nullptr;
  if (!name) return visit_children(node, false);
  if (!isprivate(name) && !has(m_read, name)) add(m_read, name);
  if (paraabs* second = lpara_getitem(elements, 2)) {
    const bool saved = m_readonly;
    // The index is an expression of its own and does not inherit the read-only state of the array
    // around it.
    m_readonly = false;
    visit(*second);
    m_readonly = saved;
  }
}

// Element access of a global array through the loop variable: the array is
// read and written element-wise, never as a whole.
void t_omp_variable_globale_pragma_openmp::extract_rule(treeabs* node, bool adr) {
  const bool ro = !adr;
  // Without a loop variable no element can be tied to one iteration, so the general rules apply to
  // the array itself.
  if (!m_loopvar) return visit_children(node, ro);
  lparaabs* elements = extraction_elements(node);
  const int count = lpara_getcount(elements);
  treeabs* array = element(elements, 1);
  const char* name = array && array->kind == et_symbole ? text_of(array) : nullptr;
  if (!name) return visit_children(node, ro);
  treeabs* second = element(elements, 2);
  auto indexed = [&]() {
    // Kept apart from m_indexed, which also receives arrays whose elements are only read:
    // visit_clause refuses to distribute a loop for the written ones alone.
    if (adr && !has(m_indexedwritten, name)) add(m_indexedwritten, name);
  };
  // One index, the loop variable.
  if (count == 2) {
    const char* index = single_index(second);
    if (index && strcmp(index, m_loopvar) == 0 && !isprivate(name)) {
      indexed();
      if (!has(m_read, name)) {
        add(m_read, name);
        add(m_indexed, name);
      } else if (adr ? !has(m_indexed, name) : has(m_write, name)) {
        // The name was met before. Writing t[i] after t was read whole is an offence, as t is in
        // m_read but not in m_indexed; reading t[i] is one only when t is in m_write.
        offence(array);
      }
      return;
    }
  }
  // A list of indices, one of them the loop variable.
  if (!m_offending && count == 2 && second && second->kind == et_liste_borne) {
    // One index equal to the loop variable is enough: with t[j, i], two iterations have different
    // i and so reach different elements, whatever j is.
    bool withloop = false;
    for (lparaabs* c = second->children; c && !withloop; c = c->next) {
      const char* index = c->item && c->item->tag == ep_tree ? index_name(c->item->u.tree) : nullptr;
      withloop = index && strcmp(index, m_loopvar) == 0;
    }
    if (withloop) {
      if (!isprivate(name)) indexed();
      if (!isprivate(name) && !has(m_read, name)) {
        add(m_read, name);
        add(m_indexed, name);
      } else {
        visit_children(second, ro);
      }
      return;
    }
  }
  // Three elements: the array, then one index list of the loop variable among
  // the next two.
  if (!m_offending && count == 3) {
    const char* a = single_index(second);
    const char* b = single_index(element(elements, 3));
    const char* index = a ? a : b;
    if (index && strcmp(index, m_loopvar) == 0) {
      if (!isprivate(name)) indexed();
      if (!isprivate(name) && !has(m_read, name)) {
        add(m_read, name);
        add(m_indexed, name);
      }
      return;
    }
  }
  // In all other cases the array is visited like any operand, so writing an element not selected
  // by the loop variable meets symbol_rule as a write of the whole array.
  const bool saved = m_readonly;
  m_readonly = ro;
  if (!m_offending || m_continue) visit_list(elements);
  m_readonly = saved;
}

void tree_omp_memprivate(treeabs* node, t_list_omp_private& list, bool isprivate, bool top) {
  if (!node) return;
  for (lparaabs* c = node->children; c; c = c->next) {
    if (!c->item || c->item->tag != ep_tree) continue;
    if (!c->item->u.tree) {
      // A null tree directly below the declaration stands for all names; further down it is
      // ignored, since the recursion passes top as false.
      if (top) list.setprivateall();
      continue;
    }
    tree_omp_memprivate(c->item->u.tree, list, isprivate, false);
  }
  if (node->kind == et_texte)
    if (const char* name = text_of(node)) list.addhead(name, isprivate);
}

// ---------------------------------------------------------------- thread safety

namespace {

// The procedures a body calls, in the order of their first call.
class t_macro_find_exec_macro {
 public:
  t_macro_find_exec_macro() = default;
  ~t_macro_find_exec_macro() { macro_detruit_parametre(m_list); }
  t_macro_find_exec_macro(const t_macro_find_exec_macro&) = delete;
  t_macro_find_exec_macro& operator=(const t_macro_find_exec_macro&) = delete;
  cellule_parametre* movelist() {
    // Ownership passes to the caller; the member is emptied so that the destructor does not free
    // the list as well.
    cellule_parametre* l = m_list;
    m_list = nullptr;
    return l;
  }
  void visit(paraabs& item) {
    if (item.tag == ep_tree && item.u.tree && item.u.tree->kind == et_check_macro_existant) {
      if (const char* name = text_of(item.u.tree)) {
        // Walking to the end finds repeats and keeps the order of first calls; holding the address
        // of the link makes an empty list no special case.
        cellule_parametre** tail = &m_list;
        for (; *tail; tail = &(*tail)->next)
          if (strcmp((*tail)->name, name) == 0) return;
        *tail = macro_enregistre_parametre(name);
      }
      return;
    }
    if (item.tag == ep_tree && item.u.tree) tree_visitor_accept_replace(item.u.tree, *this);
    else if (item.tag == ep_stmt && item.u.stmt) tree_visitor_accept_replace(item.u.stmt, *this);
  }

 private:
  cellule_parametre* m_list = nullptr;
};

bool is_parameter(const char* name, const cellule_parametre* parameters) {
  for (; parameters; parameters = parameters->next)
    if (strcmp(parameters->name, name) == 0) return true;
  return false;
}

// Removes the cells whose name is a parameter.
void remove_parameters(cellule_parametre*& list, const cellule_parametre* parameters) {
  for (cellule_parametre** c = &list; *c;) {
    if (is_parameter((*c)->name, parameters)) {
      cellule_parametre* gone = *c;
      *c = gone->next;
      // The cell is cut from the list first, because macro_detruit_parametre frees a whole chain
      // and would take the remaining cells along.
      gone->next = nullptr;
      macro_detruit_parametre(gone);
    } else {
      c = &(*c)->next;
    }
  }
}

}  // namespace

bool tree_omp_macro_checkthreadsafe(treeabs* body, const treesharedcode& code, const cellule_parametre* parameters,
                                    cellule_parametre*& read, cellule_parametre*& written,
                                    cellule_parametre*& called) {
  // The three lists belong to the caller and stay null when there is nothing to report. They are
  // filled even when the body is found unsafe.
  read = written = called = nullptr;
  bool safe = true;
  {
    t_omp_compliant_pragma_openmp compliant(code, 1);
    compliant.setparallel();
    compliant.setcontextsafe(true);
    tree_visitor_accept_replace(body, compliant);
    if (compliant.haveError()) safe = false;
  }
  t_omp_variable_globale_pragma_openmp globals(code);
  globals.setparallel();
  // The caller wants every name, not just those met before the first offence.
  globals.setcontinueonerror();
  globals.addprivate(parameters);
  tree_visitor_accept_replace(body, globals);
  if (globals.haveError()) safe = false;
  int writtenparameters = 0;
  if (globals.get_count_writeglobal() != 0) {
    written = globals.copy_writeglobal();
    for (const cellule_parametre* c = written; c; c = c->next) writtenparameters += is_parameter(c->name, parameters);
  }
  if (globals.get_count_readglobal() != 0) {
    read = globals.copy_readglobal();
    // Parameters are removed here and from the called names, but not from the written ones, where
    // they are only counted.
    remove_parameters(read, parameters);
  }
  t_macro_find_exec_macro calls;
  tree_visitor_accept_replace(body, calls);
  called = calls.movelist();
  remove_parameters(called, parameters);
  // Writes to parameters are tolerated. With p and x written and p a parameter, the count is 2
  // against 1, and the body is not thread-safe.
  return safe && globals.get_count_writeglobal() == writtenparameters;
}
