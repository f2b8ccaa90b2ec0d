// Directive comments in procedure bodies: finding them, giving each its loop,
// checking what runs in the region, and the procedures a region calls.
#include "language/interp/omp_pragma.h"
#include <cstdlib>
#include <cstring>
#include "language/frontend/tree_match.h"
#include "language/frontend/treeabs.h"
#include "language/frontend/treesharedcode.h"
#include "language/interp/omp_directive.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "treeabs_kinds.h"

namespace {

// Null covers both a null item and one that holds something other than a clause, so callers use
// the result as the test and the cast at once.
t_omp_clause* clause_of(const paraabs* item) {
  if (!item || !t_tree_visitor::match<t_omp_clause>(*item)) return nullptr;
  return static_cast<t_omp_clause*>(item->u.stmt);
}

// Gives the visitors one way down through both kinds of item. The link chain is null for an item
// of any other tag or with a null pointer, which leaves nothing to descend into.
lparaabs* chain_of(paraabs& item) {
  if (item.tag == ep_tree) return item.u.tree ? item.u.tree->children : nullptr;
  if (item.tag == ep_stmt) return item.u.stmt ? item.u.stmt->gettree() : nullptr;
  return nullptr;
}

// ---------------------------------------------------------------- find

class t_omp_find_pragma_openmp {
 public:
  explicit t_omp_find_pragma_openmp(const treesharedcode& code) : m_code(&code) {}
  bool haveOpenMPClause() const { return m_found; }
  // Each comment node is offered to the directive parser. One that parses is swapped in place for
  // a clause, so the surrounding chain keeps its cells; one that doesn't stays an ordinary
  // comment.
  void visit(paraabs& item) {
    if (item.tag == ep_tree && item.u.tree && item.u.tree->kind == et_commentaire) {
      t_langomp_yy value;
      if (zlk_omp_analyse_commentaire(item.u.tree, *m_code, value)) {
        m_found = true;
        // The clause takes over the comment's location, which lets a later warning quote the
        // directive as it was written.
        para_replacestmt(&item, new t_omp_clause(item.u.tree->loc, value.token));
      }
      return;
    }
    tree_visitor_accept_replace(chain_of(item), *this);
  }

 private:
  const treesharedcode* m_code;
  bool m_found = false;
};

// ---------------------------------------------------------------- move

void warning_37(const t_omp_clause& c, const treesharedcode& code) {
  // The start pointer comes with a length rather than a terminator, so trimming the line end only
  // shortens the count and leaves the source text untouched.
  int length;
  const char* start;
  c.getloc(code.text, length, start);
  while (length > 0 && (start[length - 1] == '\n' || start[length - 1] == '\r')) --length;  // a line comment's end
  zlk_runwarning(37, length, start);
}

// Looks at the list's own cells only; a clause nested deeper is found when the walk reaches the
// list that holds it.
bool list_has_clause(const treeabs* t) {
  if (!t || t->kind != et_lpara_int) return false;
  for (const lparaabs* c = t->children; c; c = c->next)
    if (clause_of(c->item)) return true;
  return false;
}

// Null for a missing cell, an empty cell or an item that is not a tree. A clause is a statement
// item, so it gives null here too.
treeabs* tree_of(const lparaabs* cell) {
  return cell && cell->item && cell->item->tag == ep_tree ? cell->item->u.tree : nullptr;
}

// Hands each clause the loop it governs by moving along the chains through pointers to links, so
// that a chain can be changed at the point the walk has reached. A failure is reported and the
// walk goes on, so one run can warn about several directives.
class t_omp_move_pragma_openmp {
 public:
  explicit t_omp_move_pragma_openmp(const treesharedcode& code) : m_code(&code) {}
  bool haveError() const { return m_error; }

  // The body's own list: a clause there takes the for loop that follows it
  // (the directive may come first in a procedure), else it is reported;
  // everything below is walked.
  void run_body(treeabs* body) {
    if (!body) return;
    if (body->kind != et_lpara_int) return walk_node(body);
    tree_preparetoappend(body);
    // The next link is read from the current cell only after the body has run, so a change that
    // placing makes to that link is seen by the walk.
    for (lparaabs** link = &body->children; *link; link = &(*link)->next) {
      lparaabs* cell = *link;
      if (t_omp_clause* clause = clause_of(cell->item)) {
        // A clause that already has a tree is left alone; trying again would make it claim a
        // second loop.
        if (!clause->gettree() && !place(*clause, cell->next)) fail(*clause);
        continue;
      }
      treeabs* t = tree_of(cell);
      if (list_has_clause(t)) place_list(t, cell->next);
      else if (cell->item) walk_item(*cell->item);
    }
  }

 private:
  void fail(const t_omp_clause& c) {
    warning_37(c, *m_code);
    m_error = true;
  }

  void walk_item(paraabs& item) {
    // Both branches end in walk_chain, which needs the chain's real head by reference because
    // placing may alter links; hence gettree_ref for statements.
    if (item.tag == ep_tree) walk_node(item.u.tree);
    else if (item.tag == ep_stmt && item.u.stmt) walk_chain(item.u.stmt->gettree_ref());
  }
  void walk_node(treeabs* t) {
    if (!t) return;
    if (t->kind == et_lpara_int) tree_preparetoappend(t);
    walk_chain(t->children);
  }

  // Walks the links of a chain; a statement list holding clauses places them on
  // the statements that follow, in that list or else in this chain.
  void walk_chain(lparaabs*& head) {
    for (lparaabs** link = &head; *link; link = &(*link)->next) {
      lparaabs* cell = *link;
      treeabs* t = tree_of(cell);
      if (!list_has_clause(t)) {
        if (cell->item) walk_item(*cell->item);
        continue;
      }
      place_list(t, cell->next);
    }
  }

  // The clauses of a statement list: each takes the statement after it, in
  // the list or else the one after the list (after).
  void place_list(treeabs* t, lparaabs*& after) {
    tree_preparetoappend(t);
    for (lparaabs** k = &t->children; *k; k = &(*k)->next) {
      t_omp_clause* clause = clause_of((*k)->item);
      if (!clause) {
        if ((*k)->item) walk_item(*(*k)->item);
        continue;
      }
      if (clause->gettree()) continue;  // placed already
      // For a list holding a directive as its last cell, followed in the outer chain by a for,
      // next is null and the for is taken from the outer chain. With two directives in a row, the
      // first sees the second as its candidate and fails, since a clause is no tree.
      lparaabs*& candidate = (*k)->next ? (*k)->next : after;
      if (!place(*clause, candidate)) fail(*clause);
    }
  }

  bool place(t_omp_clause& clause, lparaabs*& candidate) {
    // The pattern asks for a for under a command node; any other statement, or none, leaves the
    // clause without a loop.
    static const t_treeabs_match pattern[] = {{et_cmd, 1}, {et_for, 0}, {etreeabs(0), 0}};
    treeabs* statement = tree_of(candidate);
    treeabs* captures[2] = {};
    if (!statement || !treeabs_match(statement, pattern, captures)) return false;
    // This must come before the append: the loops above step over a clause that has its tree, so
    // directives nested in this loop would otherwise not get theirs.
    walk_node(statement);  // clauses of the loop's body first
    clause.append(candidate);
    return true;
  }

  const treesharedcode* m_code;
  bool m_error = false;
};

// Clauses whose loop did not reach them are reported.
class t_omp_check_placed {
 public:
  explicit t_omp_check_placed(const treesharedcode& code) : m_code(&code) {}
  bool haveError() const { return m_error; }
  void visit(paraabs& item) {
    // Disabled clauses are exempt, but the walk still goes down into them to reach nested ones.
    if (t_omp_clause* c = clause_of(&item); c && c->isenable()) {
      static const t_treeabs_match pattern[] = {{et_cmd, 1}, {et_for, 0}, {etreeabs(0), 0}};
      treeabs* first = tree_of(c->gettree());
      treeabs* captures[2] = {};
      if (!first || !treeabs_match(first, pattern, captures)) {
        // Only the first failure is warned about, while the error flag covers them all.
        if (!m_error) warning_37(*c, *m_code);
        m_error = true;
      }
    }
    tree_visitor_accept_replace(chain_of(item), *this);
  }

 private:
  const treesharedcode* m_code;
  bool m_error = false;
};

// ---------------------------------------------------------------- procedure names

class t_omp_macro_pragma_openmp {
 public:
  bool haveError() const { return false; }
  void visit(paraabs& item) {
    if (t_omp_clause* c = clause_of(&item)) {
      // Saving and restoring the list makes nested regions separate: names called inside an inner
      // clause go to that clause's list, and the outer list resumes afterwards.
      t_list_omp_private* saved = m_current;
      m_current = c->get_ptr_listmacro();
      ++m_depth;
      tree_visitor_accept_replace(c->gettree(), *this);
      --m_depth;
      m_current = saved;
      return;
    }
    if (item.tag == ep_tree && item.u.tree && m_depth > 0 && m_current) {
      treeabs* t = item.u.tree;
      if (t->kind == et_check_macro_existant || t->kind == et_macro_execute_struct) {
        const int n = t->kind == et_check_macro_existant ? 1 : 2;
        const paraabs* p = lpara_getitem(t->children, n);
        // Only a name present as a character constant can be recorded; a name that is computed at
        // run time is passed over.
        if (p && p->tag == ep_char && p->u.obj) m_current->addhead(lpara_getachar(t->children, n), true);
        return;
      }
    }
    tree_visitor_accept_replace(chain_of(item), *this);
  }

 private:
  int m_depth = 0;
  t_list_omp_private* m_current = nullptr;
};

// ---------------------------------------------------------------- disable

class t_omp_disable_pragma_openmp {
 public:
  void visit(paraabs& item) {
    // Going on into the clause's own tree disables nested clauses as well.
    if (t_omp_clause* c = clause_of(&item)) c->disable();
    tree_visitor_accept_replace(chain_of(item), *this);
  }
};

// ---------------------------------------------------------------- compliance

// The kinds the table of words marks omp=refused and omp=contextsafe.
bool refused_in_region(etreeabs kind) {
  // The macro defined just before the include turns the marked rows into case labels, so the set
  // of refused kinds is changed in the table and not here.
  switch (kind) {
#define ZLK_KIND_REFUSED(kind) case kind:
#include "words_rows.inc"
      return true;
    default: return false;
  }
}

bool refused_unless_contextsafe(etreeabs kind) {
  switch (kind) {
#define ZLK_KIND_CONTEXTSAFE(kind) case kind:
#include "words_rows.inc"
      return true;
    default: return false;
  }
}

// A structure declaration registers a type in the process-wide registries.
bool declares_structure(const treeabs* node) {
  const paraabs* p = lpara_getitem(node->children, 1);
  return p && t_tree_visitor::match<t_oop_declare_struct>(*p);
}

}  // namespace

// The depth counts enclosing clauses, so leaving an inner region does not end the outer one. Other
// statement objects are walked without changing it.
void t_omp_compliant_pragma_openmp::visit(paraabs& item) {
  if (item.tag == ep_tree) return visit_node(item.u.tree);
  if (item.tag != ep_stmt || !item.u.stmt) return;
  const bool isclause = clause_of(&item) != nullptr;
  if (isclause) ++m_depth;
  visit_list(item.u.stmt->gettree());
  if (isclause) --m_depth;
}

void t_omp_compliant_pragma_openmp::visit_list(lparaabs* list) {
  for (; list; list = list->next)
    if (list->item) visit(*list->item);
}

void t_omp_compliant_pragma_openmp::visit_node(treeabs* node) {
  if (!node) return;
  // Outside a region nothing is judged; the walk only looks for clauses further down.
  if (m_depth <= 0) return visit_list(node->children);
  // The flags hold for one subtree. With flags 0, a return directly in the region is refused;
  // below an et_sumfor node bit 0 is set and it is accepted, and the old value is back for the
  // node's siblings.
  const int saved = m_flags;
  if (node->kind == et_sumfor || node->kind == et_sumforfma) m_flags |= 1;
  bool refused = refused_in_region(node->kind) || declares_structure(node);
  if (!m_contextsafe && refused_unless_contextsafe(node->kind)) refused = true;
  if (node->kind == et_return && !(m_flags & 1)) refused = true;
  if (refused) m_offending = node;
  // Once an offence is known, going deeper could not change the verdict.
  if (!m_offending) visit_list(node->children);
  m_flags = saved;
}

void t_omp_compliant_pragma_openmp::display() const {
  if (m_offending) tree_omp_display_notcompliant(m_offending, *m_code);
}

void tree_omp_display_notcompliant(treeabs* node, const treesharedcode& code) {
  if (!node) return;
  const int first = node->loc.tl_first_offset, last = node->loc.tl_last_offset;
  // Both offsets are inclusive, so last must stay below the length. Offsets 4 to 9 give n = 6
  // bytes plus the terminator. A range outside the text still produces the warning, with an empty
  // quotation.
  if (!code.text || first < 0 || last < first || last >= code.length) return zlk_runwarning(28, "");
  const size_t n = size_t(last - first + 1);
  char* text = static_cast<char*>(zlk_malloc(n + 1, "SYSCHECKMALLOCSIZE"));
  memcpy(text, code.text + first, n);
  text[n] = '\0';
  zlk_runwarning(28, text);
  free(text);
}

void tree_omp_macro(treeabs*& body, const treesharedcode& code) {
  if (!body) return;
  t_omp_find_pragma_openmp find(code);
  tree_visitor_accept_replace(body, find);
  // A body without directives leaves here, before the costlier passes.
  if (!find.haveOpenMPClause()) return;

  t_omp_move_pragma_openmp move(code);
  move.run_body(body);
  // From here each pass runs only if those before it succeeded, because it relies on their result:
  // the region checks need every loop already inside its clause.
  bool error = move.haveError();
  if (!error) {
    t_omp_check_placed placed(code);
    tree_visitor_accept_replace(body, placed);
    error = placed.haveError();
  }
  if (!error) {
    t_omp_compliant_pragma_openmp compliant(code, 0);
    tree_visitor_accept_replace(body, compliant);
    if (compliant.haveError()) {
      compliant.display();
      error = true;
    }
  }
  if (!error) {
    t_omp_variable_globale_pragma_openmp globals(code);
    tree_visitor_accept_replace(body, globals);
    if (globals.haveError()) {
      globals.display();
      error = true;
    }
  }
  if (!error) {
    // Names are gathered last, so the lists are filled only for bodies that passed all the checks.
    t_omp_macro_pragma_openmp names;
    tree_visitor_accept_replace(body, names);
  }
  // One bad directive disables every clause of the procedure, including those that passed on their
  // own.
  if (error) {
    t_omp_disable_pragma_openmp disable;
    tree_visitor_accept_replace(body, disable);
  }
}
