/*
 * Builds, searches, copies and frees singly linked lists that pair variables with numbers,
 * coefficients or vectors, and uses them to link variables to series. Variables are borrowed by
 * every list, while coefficients belong to their cells and vectors only to cells marked as owners.
 * A link is stored on both sides, in the variable and in the series, so link_make and
 * link_killserie change the two together. Cycles are refused before a link is set, which is what
 * lets the dependence search recurse without marking what it visited.
 */
#include "runtime/objects/listvar.h"
#include <cmath>
#include <cstdlib>
#include "runtime/objects/cctx.h"
#include "runtime/objects/coefhooks.h"
#include "runtime/objects/idtables.h"
#include "runtime/objects/seriehooks.h"
#include "runtime/objects/variable.h"
#include "runtime/errors/zlk_error.h"
#include "runtime/system/zlk_os.h"

namespace {
// Gives raw memory without running a constructor, so each caller must set every field before the
// cell is read. Callers use the result without a null test.
template <class N>
N* alloc_or_fatal() {
  N* n = static_cast<N*>(zlk_malloc(sizeof(N), "SYSCHECKMALLOC"));
  return n;
}
}  // namespace

// ---- list_variable ----

list_variable* list_var_addtail(list_variable* l, t_variable* v) {
  // When no cell can be had, the list comes back unchanged and v is not in it.
  list_variable* n = cree_listvar();
  if (!n) return l;
  n->variable = v;
  if (!l) return n;
  list_variable* p = l;
  while (p->next) p = p->next;
  p->next = n;
  return l;
}

list_variable* list_var_addhead(list_variable* l, t_variable* v) {
  list_variable* n = cree_listvar();
  if (!n) return l;
  n->variable = v;
  n->next = l;
  return n;
}

void list_var_insertafter(list_variable* node, t_variable* v) {
  list_variable* n = cree_listvar();
  if (!n) return;
  n->variable = v;
  // The new cell takes over the rest of the list before node is redirected; the other order would
  // lose that rest.
  n->next = node->next;
  node->next = n;
}

list_variable* var_in_listvar(const t_variable* v, const list_variable* l) {
  for (; l; l = l->next)
    if (l->variable == v) return const_cast<list_variable*>(l);
  return nullptr;
}

// ---- list_varval ----

list_varval* cree_varval(t_variable* v, double re, double im) {
  auto* n = alloc_or_fatal<list_varval>();
  n->variable = v;
  n->next = nullptr;
  n->inuse = 0;
  n->value[0] = re;
  n->value[1] = 0;
  n->kind = 2;
  // The kind follows from the imaginary part alone: (1.5, 0) gives kind 2 with value {1.5, 0}, and
  // (1.5, 2) gives kind 3 with value {1.5, 2}.
  if (im != 0 || std::isnan(im)) {
    n->value[1] = im;
    n->kind = 3;
  }
  return n;
}

list_varval* list_varval::copy() const {
  list_varval* head = nullptr;
  // tail is the address of the link to fill next, first head and then the last cell's next, so the
  // first cell needs no special case. The inuse marks are copied along with the values.
  list_varval** tail = &head;
  for (const list_varval* p = this; p; p = p->next) {
    auto* n = alloc_or_fatal<list_varval>();
    *n = *p;
    n->next = nullptr;
    *tail = n;
    tail = &n->next;
  }
  return head;
}

list_varval* var_in_listvarval(const t_variable* v, const list_varval* l) {
  for (; l; l = l->next)
    if (l->variable == v) return const_cast<list_varval*>(l);
  return nullptr;
}

list_varval* varconj_in_listvarval(const t_variable* v, const list_varval* l) {
  // A variable without a conjugate gives null here, and the test on c keeps that null from
  // matching a cell whose variable is null.
  const t_variable* c = v->getconj();
  for (; l; l = l->next)
    if (l->variable == v || (c && l->variable == c)) return const_cast<list_varval*>(l);
  return nullptr;
}

int32_t listvarval_getsize(const list_varval* l) {
  int32_t n = 0;
  for (; l; l = l->next) ++n;
  return n;
}

void delete_listvarval(list_varval* l) {
  while (l) {
    list_varval* n = l->next;
    free(l);
    l = n;
  }
}

int verif_listvarval_doublon(const list_varval* l, int conjcheck) {
  for (const list_varval* a = l; a; a = a->next) {
    // Starting after a compares each pair once, from its earlier cell. For x, y, x the first x
    // meets the third cell, and error 398 ends the search.
    for (const list_varval* b = a->next; b; b = b->next) {
      if (b->variable == a->variable) {
        zlk_runerror(398, a->variable->getName());
        return 0;
      }
      if (conjcheck && a->variable->getconj() == b->variable) {
        zlk_runerror(427, a->variable->getName(), a->variable->getconj()->getName());
        return 0;
      }
    }
  }
  return 1;
}

// ---- list_varcoef ----

list_varcoef* cree_varcoef(t_variable* v, coef c) {
  auto* n = static_cast<list_varcoef*>(zlk_malloc(sizeof(list_varcoef)));
  n->variable = v;
  n->value = c;
  n->next = nullptr;
  return n;
}

list_varcoef* cree_varcoef(t_variable* v, int k) {
  // The new cell owns this coefficient, which delete_listvarcoef later frees.
  coef c = zlk_coef_fromint(nullptr, k);
  list_varcoef* n = cree_varcoef(v, c);
  if (!n) zlk_coef_free(&c);
  return n;
}

list_varcoef* list_varcoef::copy() const {
  list_varcoef* head = nullptr;
  list_varcoef** tail = &head;
  for (const list_varcoef* p = this; p; p = p->next) {
    auto* n = alloc_or_fatal<list_varcoef>();
    n->variable = p->variable;
    // Each cell needs a coefficient of its own, since deleting either list frees the values it
    // holds.
    n->value = zlk_coef_copy(p->value);
    n->next = nullptr;
    *tail = n;
    tail = &n->next;
  }
  return head;
}

void delete_listvarcoef(list_varcoef* l) {
  while (l) {
    // The next link is read before the cell is freed, as it can't be read afterwards.
    list_varcoef* n = l->next;
    zlk_coef_free(&l->value);
    free(l);
    l = n;
  }
}

// ---- list_vartabnum, list_pcoefdeg, list_var_lien ----

list_vartabnum* cree_list_vartabnum(t_variable* v, int32_t owner, t_idcommon* vector, list_vartabnum* next) {
  auto* n = alloc_or_fatal<list_vartabnum>();
  n->variable = v;
  n->vector = vector;
  n->owner = owner;
  n->next = next;
  return n;
}

void delete_list_vartabnum(list_vartabnum* l) {
  while (l) {
    list_vartabnum* n = l->next;
    // A vector with owner 0 is left alone, so whoever holds it must keep it alive as long as the
    // list uses it.
    if (l->owner && l->vector) l->vector->Vdelete();
    free(l);
    l = n;
  }
}

list_pcoefdeg* listecoef_cree(coef* c, int32_t degree, list_pcoefdeg* next) {
  auto* n = alloc_or_fatal<list_pcoefdeg>();
  n->coefficient = c;
  n->degree = degree;
  n->next = next;
  return n;
}

list_var_lien* cree_varlien(t_variable* v, int32_t linkkind) {
  auto* n = alloc_or_fatal<list_var_lien>();
  *n = list_var_lien{nullptr, v, 0, linkkind, 0};
  return n;
}

void delete_list_var_lien(list_var_lien* l) {
  while (l) {
    list_var_lien* n = l->next;
    free(l);
    l = n;
  }
}

list_var_lien* list_var_lien::copy() const {
  list_var_lien* head = nullptr;
  list_var_lien** tail = &head;
  for (const list_var_lien* p = this; p; p = p->next) {
    auto* n = alloc_or_fatal<list_var_lien>();
    *n = *p;
    n->next = nullptr;
    *tail = n;
    tail = &n->next;
  }
  return head;
}

// ---- series links ----

namespace {
// Whether some variable of the series, or recursively of the series of its
// linked variables, is found by bound(). link_make refuses cycles, so the
// recursion ends.
template <class F>
int checkdep(const t_variable* v, F bound) {
  // Only kind 3, a linked variable, has a series to search. v itself is not tested against the
  // bindings: an unlinked v gives 0 even when it is bound.
  if (v->gettype() != 3) return 0;
  const list_variable* l = zlk_serie_variables(v->getlinkserie());
  // The series' own variables are all tried first, so a direct hit is found before any recursion.
  for (const list_variable* p = l; p; p = p->next)
    if (bound(p->variable)) return 1;
  for (const list_variable* p = l; p; p = p->next)
    if (checkdep(p->variable, bound)) return 1;
  return 0;
}
}  // namespace

int link_checkdep(const t_variable* v, const list_varval* b) {
  return checkdep(v, [b](const t_variable* x) { return var_in_listvarval(x, b) != nullptr; });
}

int link_checkdepcoef(const t_variable* v, const list_varcoef* b) {
  return checkdep(v, [b](const t_variable* x) {
    for (const list_varcoef* p = b; p; p = p->next)
      if (p->variable == x) return true;
    return false;
  });
}

bool link_make(list_varserie* req) {
  // Each link is made before the next request is checked, so a cycle formed by two requests of one
  // call is caught as well.
  for (; req; req = req->next) {
    t_variable* v = req->variable;
    t_serie* s = req->series;
    if (v->gettype() == 1) {
      zlk_runerror(177, v->getName());
      return false;
    }
    if (v->gettype() == 3) {
      zlk_runerror(178, v->getName());
      return false;
    }
    if (t_variable* linked = zlk_serie_linkvar(s)) {
      zlk_runerror(179, linked->getName(), zlk_serie_name(s));
      return false;
    }
    // A one-cell list on the stack lets link_checkdep search for v alone.
    list_varval one{v, nullptr, {0, 0}, false, 2};
    for (const list_variable* p = zlk_serie_variables(s); p; p = p->next) {
      // If y is linked to a series in x, linking x to a series that contains y would close a loop:
      // the search from y finds x, and error 180 refuses it.
      if (p->variable == v || link_checkdep(p->variable, &one)) {
        zlk_runerror(180, zlk_serie_name(s), v->getName());
        return false;
      }
    }
    v->setlink(s);
    zlk_serie_setlinkvar(s, v);
  }
  return true;
}

void link_killserie(t_serie* s) {
  // The variable is fetched from the series before the series forgets it. A series with no linked
  // variable passes through without harm.
  if (t_variable* v = zlk_serie_linkvar(s)) v->setlink(nullptr);
  zlk_serie_setlinkvar(s, nullptr);
}

bool link_kill(t_cctx* cctx, list_varserie* req) {
  if (!req) {
    zlk_idtables().foreachtable(cctx, [](t_cctx*, t_genarbre<t_idcommon*>* root) {
      auto f = [](t_idcommon* id) {
        // The tables hold identifiers of other types too, so the flag must be tested before the
        // cast.
        if (id->getFlag() == IDF_VARIABLE) {
          auto* v = static_cast<t_variable*>(id);
          if (v->gettype() == 3) link_killserie(v->getlinkserie());
        }
      };
      zlk_genarbre_forall(root, f);
    });
    return true;
  }
  for (; req; req = req->next) {
    t_variable* v = req->variable;
    if (v->gettype() != 3) {
      zlk_runerror(181, v->getName());
      return false;
    }
    // The series comes from the variable; the request's own series field is not read here.
    link_killserie(v->getlinkserie());
  }
  return true;
}
