// Directive clauses and the name lists of parallel regions.
#include "language/frontend/omp_clause.h"
#include <cstdlib>
#include <cstring>
#include "runtime/system/system.h"

// ---------------------------------------------------------------- name lists

void t_list_omp_private::addhead(const char* name, bool isprivate) {
  // The newest name comes first: adding a, then b, gives b, a. Only the pointer is stored, so the
  // text must outlive the list; duplicates are not looked for.
  node*& head = isprivate ? m_private : m_public;
  head = new node{t_omp_private(name), head};
}

// The answer depends on the flag. With public names {n} and all-private set, n gives false and x
// gives true; without the flag, only names in the private list give true. entry is written only
// when a private node matches, so under the flag a true result leaves it as the caller set it.
bool t_list_omp_private::find(const char* name, const t_omp_private*& entry) const {
  if (m_all) {
    for (const node* n = m_public; n; n = n->next)
      if (strcmp(n->entry.getname(), name) == 0) return false;
    return true;
  }
  for (const node* n = m_private; n; n = n->next)
    if (strcmp(n->entry.getname(), name) == 0) {
      entry = &n->entry;
      return true;
    }
  return false;
}

// tail points at the link to fill next, so the copy keeps the order without reversing. Nodes are
// new, but their entries hold the same name pointers as the source.
t_list_omp_private::node* t_list_omp_private::duplicate(const node* l) {
  node* head = nullptr;
  node** tail = &head;
  for (; l; l = l->next) {
    *tail = new node{l->entry, nullptr};
    tail = &(*tail)->next;
  }
  return head;
}

void t_list_omp_private::release(node*& l) {
  while (l) {
    // Read before the delete, since the node is gone afterwards. The loop ends with l null, so
    // releasing the same list again does nothing.
    node* next = l->next;
    delete l;
    l = next;
  }
}

void t_list_omp_private::clear() { release(m_private); }

// Leaves m_all as it is; copyto and moveto overwrite it right after.
void t_list_omp_private::clearall() {
  release(m_private);
  release(m_public);
}

void t_list_omp_private::copyto(t_list_omp_private& other) const {
  // Without this test, clearall would destroy the names about to be copied.
  if (&other == this) return;
  other.clearall();
  other.m_private = duplicate(m_private);
  other.m_public = duplicate(m_public);
  other.m_all = m_all;
}

t_list_omp_private* t_list_omp_private::copy() const {
  auto* l = new t_list_omp_private();
  copyto(*l);
  return l;
}

void t_list_omp_private::moveto(t_list_omp_private& other) {
  if (&other == this) return;
  other.clearall();
  other.m_private = m_private;
  // Ownership has passed to other; keeping the pointer here would free the nodes twice.
  m_private = nullptr;
  other.m_public = duplicate(m_public);
  other.m_all = m_all;
  m_all = false;
}

// ---------------------------------------------------------------- token

t_langomp_token::t_langomp_token(const t_langomp_token& o)
    : directive(o.directive),
      workshare(o.workshare),
      subsection(o.subsection),
      identifier(o.identifier ? zlk_strdup(o.identifier) : nullptr),
      privatelist(o.privatelist ? o.privatelist->copy() : nullptr) {}

t_langomp_token& t_langomp_token::operator=(const t_langomp_token& o) {
  if (this == &o) return *this;
  // The copy is made before anything changes; after the swaps it holds the old values, and its
  // destructor frees them.
  t_langomp_token copy(o);
  std::swap(directive, copy.directive);
  std::swap(workshare, copy.workshare);
  std::swap(subsection, copy.subsection);
  std::swap(identifier, copy.identifier);
  std::swap(privatelist, copy.privatelist);
  return *this;
}

t_langomp_token::~t_langomp_token() {
  free(identifier);
  delete privatelist;
}

// ---------------------------------------------------------------- clause

t_omp_clause::t_omp_clause(const t_tree_loc& loc, t_langomp_token& token)
    : t_tree_stmt_tmpl(loc),
      m_private(token.privatelist),
      m_directive(token.directive),
      m_workshare(token.workshare),
      m_subsection(token.subsection) {
  // The clause owns the list now, and the token's destructor must not delete it.
  token.privatelist = nullptr;
}

// Both name lists start empty here; Vdup fills them.
t_omp_clause::t_omp_clause(const t_omp_clause& c, bool deep)
    : t_tree_stmt_tmpl(c, deep),
      m_directive(c.m_directive),
      m_workshare(c.m_workshare),
      m_subsection(c.m_subsection),
      m_enable(c.m_enable) {}

t_omp_clause::~t_omp_clause() { delete m_private; }

t_tree_stmt* t_omp_clause::Vdup(bool deep) const {
  auto* c = new t_omp_clause(*this, deep);
  if (m_private) c->m_private = m_private->copy();
  m_listmacro.copyto(c->m_listmacro);
  return c;
}

void t_omp_clause::Vdebug(FILE* f) const {
  const char* name = m_directive == elangomp_parallel_for            ? "parallel for"
                     : m_directive == elangomp_parallel_for_distribute ? "parallel for_distribute"
                                                                       : "unknown";
  fprintf(f, "OpenMP %s", name);
  if (m_private) {
    fputs(" private (", f);
    for (const t_list_omp_private::node* n = m_private->begin(); n; n = n->next)
      fprintf(f, " '%s' ", n->entry.getname());
    fputs(")", f);
  }
  fputs(" {macro=(", f);
  for (const t_list_omp_private::node* n = m_listmacro.begin(); n; n = n->next)
    fprintf(f, " '%s' ", n->entry.getname());
  fputs(")}", f);
  if (!m_enable) fputs(" disabled ", f);
}

void t_omp_clause::append(lparaabs*& link) {
  lparaabs* cell = link;
  if (!cell) return;
  // link moves on before the cell's next is cleared, or the rest of the chain would be lost. With
  // link at A in A, B, link ends at B and A becomes the last cell of m_tree.
  link = cell->next;
  cell->next = nullptr;
  lparaabs** tail = &m_tree;
  while (*tail) tail = &(*tail)->next;
  *tail = cell;
}
