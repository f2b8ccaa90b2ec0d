/*
 * Keeps a series' variable list, term count and mode stamp in step with its coefficient, and tells
 * whether a context can read that coefficient as it stands. An update clears everything, stamps
 * the context's modes and order, then lets the coefficient's own walk insert the variables it
 * meets; the list is sorted again if that walk left it out of order. Insertion swaps links
 * atomically, so threads may share one list. A thread-local table, installed for one walk,
 * remembers cells found far from their link.
 */
#include "series/recpoly/descript.h"
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <unordered_map>
#include <vector>
#include "coef/coefvtable.h"
#include "runtime/objects/objects.h"
#include "runtime/containers/containers.h"
#include "runtime/renderers/renderers.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"

namespace {

// The cells of the main list that the walk on this thread found beyond a few
// steps of its link, by variable; cells stay put until the walk ends.
struct t_walkcells {
  std::unordered_map<const t_variable*, list_variable*> far;
};
// Null outside a walk and during a pause; descript_walk_insertvar then searches the list itself.
thread_local t_walkcells* tl_walk = nullptr;
// Steps from the link that are walked before the cells found far are asked.
constexpr int kNearSteps = 8;

// The walk of one descriptor's variables: the cells found far are its own.
class t_walkscope {
 public:
  // The previous table is put back by the destructor, so a walk nested in another on this thread
  // does not mix its cells with those of the outer walk's list.
  t_walkscope() : m_saved(tl_walk) { tl_walk = &m_cells; }
  ~t_walkscope() { tl_walk = m_saved; }
  t_walkscope(const t_walkscope&) = delete;
  t_walkscope& operator=(const t_walkscope&) = delete;

 private:
  t_walkcells m_cells;
  t_walkcells* m_saved;
};

}  // namespace

t_descript::t_descript()
    : m_listvar(nullptr), m_listvarhomog(nullptr), m_modenum(NUMDBL), m_nbterm(0), m_mode(2), m_ordered(1),
      m_future(0), m_futurecctx(nullptr) {
  if (const t_cctx* c = t_cctx::getLocalCctx()) {
    m_modenum = c->getModenum();
    m_mode = c->getMode();
    m_ordre.init(c->getpOrder());
  }
}

t_descript::~t_descript() { reset(); }

// The order becomes null, so isordonner fails against a context that has an order until
// update_fast stamps one.
void t_descript::reset() {
  list_var_delete(m_listvar);
  list_var_delete(m_listvarhomog);
  m_listvar = m_listvarhomog = nullptr;
  m_nbterm = 0;
  m_ordered = 1;
  m_ordre.reset();
  if (const t_cctx* c = t_cctx::getLocalCctx()) m_mode = c->getMode();
  m_future = 0;
  delete m_futurecctx;
  m_futurecctx = nullptr;
}

// The old pointers are overwritten without being freed, which is why the target must be empty. The
// lists and the saved context are duplicated, while the order pointer is shared.
void t_descript::copy(const t_descript& d) {
  m_mode = d.m_mode;
  m_nbterm = d.m_nbterm;
  m_ordre = d.m_ordre;
  m_ordered = d.m_ordered;
  m_modenum = d.m_modenum;
  m_future = d.m_future;
  m_listvar = duplist_variable(d.m_listvar);
  m_listvarhomog = duplist_variable(d.m_listvarhomog);
  if (d.m_futurecctx) {
    m_futurecctx = new t_cctx();
    m_futurecctx->copyfrom(d.m_futurecctx);
  } else {
    m_futurecctx = nullptr;
  }
}

// The reset has to come first: it clears the order and takes the mode from the local context,
// which may differ from c. The lines after it put c's values in place.
void t_descript::update_fast(t_cctx* c) {
  reset();
  m_ordre.init(c->getpOrder());
  m_ordered = 1;
  m_modenum = c->getModenum();
  m_nbterm = 0;
  m_mode = c->getMode();
}

void t_descript::update(t_cctx* c, coef& v) {
  update_fast(c);
  append(c, v);
}

void t_descript::append(t_cctx* c, coef& v) {
  {
    // The scope closes before the list is relinked below, because that step may free duplicate
    // cells the table still points to.
    t_walkscope walk;
    coef_rec(v).creedescript(c, &v, &m_listvar, &m_listvarhomog, &m_nbterm, zlk_get_gcpu() != 1);
  }
  // A fraction is a leaf: the walk meets the variables of its parts below
  // polynomials that may come later in the order, and lists them there, some
  // a second time. Each variable is listed once, in the context's order.
  std::vector<list_variable*> cells;
  bool sorted = true;
  for (list_variable* l = m_listvar; l; l = l->next) {
    // The test is strict, so two equal neighbours also count as unsorted and send the list through
    // the rebuild.
    sorted = sorted && (cells.empty() || c->compareOrder(cells.back()->variable, l->variable) < 0);
    cells.push_back(l);
  }
  if (sorted) return;
  std::stable_sort(cells.begin(), cells.end(), [c](const list_variable* a, const list_variable* b) {
    return c->compareOrder(a->variable, b->variable) < 0;
  });
  // Relinks the cells through the address of the last next pointer. Cells x, y, x are sorted to x,
  // x, y and come out as x, y: the second x is freed without moving tail.
  list_variable** tail = &m_listvar;
  list_variable* kept = nullptr;
  for (list_variable* l : cells) {
    if (kept && l->variable == kept->variable) {
      list_var_delete_headonly(l);
      continue;
    }
    *tail = kept = l;
    tail = &l->next;
  }
  *tail = nullptr;
}

void t_descript::update(t_cctx* c, const t_variable* x, long count) {
  update_fast(c);
  m_nbterm = (int32_t)count;
  if (x) append(c, x);
}

list_variable* t_descript::append(t_cctx* c, const t_variable* x) { return descript_insertvar(*c, &m_listvar, x); }

void t_descript::append(t_cctx* c, std::vector<t_variable*> vars) {
  // vars is a copy, so the caller's sequence is untouched. unique drops only neighbours, hence the
  // sort before it.
  std::sort(vars.begin(), vars.end(), [c](const t_variable* a, const t_variable* b) { return c->compareOrder(a, b) < 0; });
  vars.erase(std::unique(vars.begin(), vars.end()), vars.end());
  // every cell up to the last one found or linked ranks below the next variable
  list_variable** at = &m_listvar;
  for (const t_variable* v : vars) at = &descript_insertvar(*c, at, v)->next;
}

// c must not be this descriptor's own saved context, which is deleted before c is copied.
void t_descript::update_future(t_cctx* c) {
  m_future = 1;
  delete m_futurecctx;
  m_futurecctx = new t_cctx();
  m_futurecctx->copyfrom(c);
}

// The saved context is detached first, because update resets the descriptor and would otherwise
// delete the context it is about to read. Afterwards m_future is 0 and comparisons use the fresh
// stamp.
void t_descript::update_future(const coef& v) {
  t_cctx* f = m_futurecctx;
  m_futurecctx = nullptr;
  coef w = v;
  if (f) {
    update(f, w);
    delete f;
  } else {
    update(t_cctx::getLocalCctx(), w);
  }
}

t_variable* t_descript::getvar(int i) const {
  const list_variable* l = m_listvar;
  for (int k = 1; l && k < i; ++k) l = l->next;
  return l ? l->variable : nullptr;
}

bool t_descript::dependon(const t_variable* x) const { return var_in_listvar(x, m_listvar) != nullptr; }
bool t_descript::dependonhomog(const t_variable* x) const { return var_in_listvar(x, m_listvarhomog) != nullptr; }

// The exception runs one way: a NUMDBL series passes in a NUMRAT context, but a NUMRAT series
// fails in a NUMDBL one.
bool t_descript::ismodenum(const t_cctx* c) const {
  const t_eModeNum m = c->getModenum();
  return m_modenum == m || (m_modenum == NUMDBL && (m == NUMRAT || m == NUMRATMP));
}

bool t_descript::ismode(const t_cctx* c) const { return m_mode == c->getMode(); }

bool t_descript::isordonner(const t_cctx* c) const { return m_ordre.getOrdre() == c->getpOrder() && m_ordered; }

// With a saved context, its settings are compared instead of the stamp, and by strict equality:
// the NUMDBL exception does not apply there.
bool t_descript::iscompatible_modes(const t_cctx* c) const {
  if (m_future && m_futurecctx)
    return m_futurecctx->getModenum() == c->getModenum() && m_futurecctx->getpOrder() == c->getpOrder() &&
           m_ordered && m_futurecctx->getMode() == c->getMode();
  return ismodenum(c) && isordonner(c) && ismode(c);
}

// Both results are true when nothing changed. The saved context is not consulted, and ordered also
// covers the representation mode.
void t_descript::modeshavechanged(const t_cctx* c, bool& ordered, bool& numericmodeok) const {
  ordered = isordonner(c) && ismode(c);
  numericmodeok = ismodenum(c);
}

int t_descript::cmp(t_cctx& c, const t_descript& d) const {
  if (m_nbterm != d.m_nbterm) return m_nbterm < d.m_nbterm ? -1 : 1;
  return cmpvar(c, d);
}

// The shorter list ranks first; at equal length the first differing variable decides, so (x, y)
// against (x, z) compares y with z.
int t_descript::cmpvar(t_cctx& c, const t_descript& d) const {
  const int n = getcountvar(), m = d.getcountvar();
  if (n != m) return n < m ? -1 : 1;
  const list_variable* a = m_listvar;
  const list_variable* b = d.m_listvar;
  while (a && b && a->variable == b->variable) {
    a = a->next;
    b = b->next;
  }
  if (!a || !b) return 0;
  return c.compareOrder(a->variable, b->variable);
}

// An order changed in place keeps its address, so the identity test alone would still pass;
// clearing the flag makes isordonner fail until the next reset or update.
void t_descript::chgodval(const t_ordre* o) {
  if (m_ordre.getOrdre() == o) m_ordered = 0;
}

void t_descript::stat(FILE* f, const char* name, unsigned long long& bytes) const {
  t_cctx* ctx = t_cctx::getLocalCctx();
  t_render* r = zlk_cctx_getrender(ctx, f);
  const char* n = name ? name : "";
  const int kind = r ? r->getkind() : 0;
  if (kind == 1 || kind == 2 || kind == 4) {
    r->Vformat(" serie ");
    r->Vvar(n);
    r->Vparenthese_begin();
    for (const list_variable* l = m_listvar; l; l = l->next) {
      r->Vvar(l->variable->getName());
      if (l->next) r->Vespacesigne_virgule();
    }
    r->Vparenthese_end();
    r->Vline_break();
  } else {
    fprintf(f, " serie %s ( ", n);
    for (const list_variable* l = m_listvar; l; l = l->next) {
      fprintf(f, " %s ", l->variable->getName());
      if (l->next) fputs(",", f);
    }
    fputs(")\n", f);
  }
  const int nv = getcountvar();
  if (r) r->Vformat(zlk_getmsginfo(139), nv);
  bytes = sizeof(t_descript) + sizeof(list_variable) * (unsigned long long)(nv + getcountvarhomog());
  if (r) r->Vformat(zlk_getmsginfo(140), bytes);
}

void t_descript::stat(char*& text, const char* name) const {
  const char* n = name ? name : "";
  // For name s and variables x, y this gives 1 + 10 + 4 + 4 = 19 bytes, where "s (x, y)" needs 9
  // with its terminator.
  size_t size = strlen(n) + 10;
  for (const list_variable* l = m_listvar; l; l = l->next) size += strlen(l->variable->getName()) + 3;
  text = static_cast<char*>(zlk_malloc(size));
  char* p = text;
  p += sprintf(p, "%s (", n);
  for (const list_variable* l = m_listvar; l; l = l->next) p += sprintf(p, l->next ? "%s, " : "%s", l->variable->getName());
  strcpy(p, ")");
}

// Searches for x's place and links a new cell there with one atomic swap. If another thread links
// x first, the swap fails, the search finds that cell, and the spare one is freed.
list_variable* descript_insertvar(const t_cctx& c, list_variable** head, const t_variable* x) {
  list_variable** link = head;
  list_variable* cell = nullptr;
  for (;;) {
    // Acquire pairs with the release in the swap below: a cell reached through a link already has
    // its variable and next written.
    list_variable* cur = __atomic_load_n(link, __ATOMIC_ACQUIRE);
    int cmp = -1;
    while (cur && (cmp = c.compareOrder(cur->variable, x)) < 0) {
      link = &cur->next;
      cur = __atomic_load_n(link, __ATOMIC_ACQUIRE);
    }
    if (cur && cmp == 0) {
      // The spare cell's next may point into the live list, so the cell is freed alone.
      if (cell) list_var_delete_headonly(cell);
      return cur;
    }
    if (!cell) {
      cell = cree_listvar();
      cell->variable = const_cast<t_variable*>(x);
    }
    // Must be set before the swap publishes the cell, and again on each retry, since cur may have
    // changed.
    cell->next = cur;
    // Another thread may have linked a cell here meanwhile: walk on from it.
    if (__atomic_compare_exchange_n(link, &cur, cell, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE)) return cell;
  }
}

list_variable* descript_walk_insertvar(const t_cctx& c, list_variable** link, const t_variable* x) {
  list_variable* cur = __atomic_load_n(link, __ATOMIC_ACQUIRE);
  for (int k = 0; k < kNearSteps; ++k) {
    // The insertion starts again from link, repeating at most eight comparisons.
    if (!cur) return descript_insertvar(c, link, x);
    const int cmp = c.compareOrder(cur->variable, x);
    if (cmp == 0) return cur;
    if (cmp > 0) return descript_insertvar(c, link, x);
    cur = __atomic_load_n(&cur->next, __ATOMIC_ACQUIRE);
  }
  t_walkcells* w = tl_walk;
  if (!w) return descript_insertvar(c, link, x);
  // The table is keyed by variable alone, so within one scope all calls must concern the same
  // list.
  if (auto it = w->far.find(x); it != w->far.end()) return it->second;
  list_variable* cell = descript_insertvar(c, link, x);
  w->far.emplace(x, cell);
  return cell;
}

// Must be destroyed on the thread that built it, as the saved pointer belongs to that thread's
// walk.
t_descript_walk_pause::t_descript_walk_pause() : m_saved(tl_walk) { tl_walk = nullptr; }
t_descript_walk_pause::~t_descript_walk_pause() { tl_walk = static_cast<t_walkcells*>(m_saved); }
