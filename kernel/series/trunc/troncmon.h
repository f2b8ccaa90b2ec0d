// Monomial truncation: a list of (variable, exponent) cells naming the
// monomial whose terms a monomial-truncated product keeps.
#pragma once
#include <cstdint>

class t_cctx;
class t_variable;
struct troncature;

struct troncmon {
  troncmon* next;  // the list owns the cells that follow
  t_variable* variable;
  int32_t degree;
};

troncmon* cretrmon(t_variable* v, int d);
troncmon* copytrmon(const troncmon* l);
void annultrmon(troncmon* l);
// One cell per group holding a variable, in group order: the group's first
// variable with the group's maximum degree.
troncmon* tronctotrmon(const troncature* t);
// A copy sorted by the context's variable order, earliest first; a variable
// named twice is internal error 1025.
troncmon* zlk_troncmon_sortdup(const troncmon* l, const t_cctx* ctx);
// The first variable, in group order, that also belongs to a later group.
t_variable* zlk_trmon_verif_doublon(const troncature* t);
int var_in_trmon(const t_variable* v, const troncmon* l);
// The context borrows the list; efftrmon clears it.
void usetrmon(t_cctx* ctx, troncmon* l);
void efftrmon(t_cctx* ctx);
