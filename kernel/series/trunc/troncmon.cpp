/*
 * Handles the cell lists of a monomial truncation: making, copying and freeing them, deriving one
 * from truncation groups, sorting one, and installing it in a context. Cells point to variables
 * they do not own, so freeing a list leaves the variables alone.
 */
#include "series/trunc/troncmon.h"
#include <cstdlib>
#include "runtime/objects/objects.h"
#include "runtime/containers/containers.h"
#include "runtime/errors/errors.h"
#include "series/trunc/troncature.h"
#include "runtime/system/system.h"

troncmon* cretrmon(t_variable* v, int d) {
  auto* c = static_cast<troncmon*>(zlk_malloc(sizeof(troncmon), "SYSCHECKMALLOC"));
  c->next = nullptr;
  c->variable = v;
  c->degree = d;
  return c;
}

troncmon* copytrmon(const troncmon* l) {
  troncmon* r = nullptr;
  troncmon** tail = &r;
  for (; l; l = l->next) {
    *tail = cretrmon(l->variable, l->degree);
    tail = &(*tail)->next;
  }
  return r;
}

void annultrmon(troncmon* l) {
  while (l) {
    troncmon* n = l->next;
    free(l);
    l = n;
  }
}

troncmon* tronctotrmon(const troncature* t) {
  troncmon* r = nullptr;
  troncmon** tail = &r;
  for (; t; t = t->next) {
    // A group without a variable adds no cell and tail stays put. In a group built with addcell,
    // the first variable is the last one added.
    if (!t->variables || !t->variables->variable) continue;
    *tail = cretrmon(t->variables->variable, t->degmax);
    tail = &(*tail)->next;
  }
  return r;
}

// Insertion sort into a new list; l is left unchanged.
troncmon* zlk_troncmon_sortdup(const troncmon* l, const t_cctx* ctx) {
  troncmon* r = nullptr;
  for (; l; l = l->next) {
    troncmon** link = &r;
    const int i = l->variable->getcctxindex();
    while (*link) {
      const int o = ctx->compareOrder((*link)->variable->getcctxindex(), i);
      if (o == 0) {
        const char* a = l->variable->getDisplayName();
        const char* b = (*link)->variable->getDisplayName();
        // The names are read before this call because b is reached through a cell it frees.
        annultrmon(r);
        zlk_iceerror(1025, "zlk_troncmon_sortdup", a, b);
      }
      // The cell at link comes later in the order, so the new one goes in before it.
      if (o > 0) break;
      link = &(*link)->next;
    }
    troncmon* c = cretrmon(l->variable, l->degree);
    c->next = *link;
    *link = c;
  }
  return r;
}

// Compares each group only with later ones, so a variable repeated inside one group is not
// reported.
t_variable* zlk_trmon_verif_doublon(const troncature* t) {
  for (; t; t = t->next)
    for (const list_variable* v = t->variables; v; v = v->next)
      for (const troncature* u = t->next; u; u = u->next)
        for (const list_variable* w = u->variables; w; w = w->next)
          if (w->variable == v->variable) return v->variable;
  return nullptr;
}

int var_in_trmon(const t_variable* v, const troncmon* l) {
  for (; l; l = l->next)
    if (l->variable == v) return 1;
  return 0;
}

void usetrmon(t_cctx* ctx, troncmon* l) { ctx->setTrmon(l); }
void efftrmon(t_cctx* ctx) { ctx->setTrmon(nullptr); }
