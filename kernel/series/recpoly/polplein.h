// Dense recursive polynomial (coefficient kind 4): a polynomial in one main
// variable whose coefficients, one cell per degree from degreemin to degreemax,
// are numbers or polynomials in later variables.
//
// Normal form: neither end cell is zero (interior zero cells are allowed),
// never all-zero (that is the zero kind), never a single cell at degree 0
// (that is the cell itself), and every polynomial cell's variable comes later
// in the context order.
#pragma once
#include <cstddef>
#include <cstdint>
#include "coef/coef_reptypes.h"
#include "coef/coefvtable.h"
#include "runtime/records/records.h"

class t_cctx;
class t_variable;
class t_troncworkstack;

// Packed to 28 bytes: the kind byte of the holding coefficient follows.
#pragma pack(push, 4)
struct polplein {
  t_variable* var;
  coef* cells;  // cell i holds the coefficient of var^(degreemin + i)
  int32_t degreemin;
  int32_t degreemax;
  uint32_t totalterm;  // numbers below, as the last descriptor walk counted them; 0: not counted

  t_variable* getvar() const { return var; }
  int getdegreemin() const { return degreemin; }
  int getdegreemax() const { return degreemax; }
  int getlen() const { return cells ? degreemax - degreemin + 1 : 0; }
  coef* getcoef(int d) { return &cells[d - degreemin]; }
  const coef* getcoef(int d) const { return &cells[d - degreemin]; }
  uint32_t gettotalterm() const { return totalterm; }
  void settotalterm(uint32_t n) { totalterm = n; }

  // Walk of the printers: every cell from the lowest degree up.
  struct iter {
    const polplein* p;
    int64_t d;  // 64 bits: the step past degree 2^31 - 1 ends the walk
    bool end() const { return d <= p->degreemax; }
    void next() { ++d; }
    const coef* getcoef() const { return p->getcoef((int)d); }
    int getdegree() const { return (int)d; }
  };
  iter getiter() const { return iter{this, degreemin}; }
};
#pragma pack(pop)
static_assert(sizeof(polplein) <= 28, "a dense polynomial header fits in a coefficient");

inline polplein& coef2polp(coef& c) { return coef2type<polplein>(c); }
inline const polplein& coef2polp(const coef& c) { return coef2type<polplein>(c); }

// ---- building ----
// dmax - dmin + 1 cells whose kind bytes are zero (fatal error 436 when memory fails).
coef* polplein_newcells(int dmin, int dmax);
// Whether a dense polynomial may span the degrees lo..hi, which come from a
// script or a file: each degree takes a cell, so the span must fit in memory
// (run-time error 375 with the size, 436 when the system refuses the block)
// and in 32 bits (run-time error 705).
bool polplein_spanfits(int64_t lo, int64_t hi);
// c becomes a kind-4 coefficient over v with that range and array; count 0.
void polplein_set(coef* c, int dmin, int dmax, t_variable* v, coef* cells);
// The same with a new array of zero cells.
void polplein_allocate(coef* c, int dmin, int dmax, t_variable* v);
// The monomial 1*v^d.
coef polplein_monomial(t_variable* v, int d);
// Widens p's range to contain [lo, hi]; never shrinks.
void polplein_resize(polplein& p, int lo, int hi);
// Releases every cell and the array.
void effpolp(polplein& p);

// ---- normal form ----
// The normal form of c (consumed); other kinds come back unchanged.
coef supzero(coef c);
// supzero, first on every cell when rec is non-zero.
coef polplein_supzero(coef c, int rec);

// ---- the two recursive forms ----
// In place, every nested level converted; keep 0 releases what *c held.
void creutoplein(coef* c, int keep);
void pleintocreu(coef* c, int keep);
// The converted value of c, which is only read.
coef polplein_todense(const coef& c);
coef polplein_tosparse(const coef& c);

// Variable order of the context: negative when a comes first (outer).
int polplein_cmpvar(const t_cctx* ctx, const t_variable* a, const t_variable* b);
// Numbers below c (the cached count when there is one).
uint64_t polplein_leafcount(const coef& c);

// The slot of dest that accumulates a polynomial in v over [lo, hi], widened to
// that range and created as needed (dest zero, a number, or a dense polynomial
// in an earlier variable or in v); null when dest cannot hold one.
coef* fmacc_polpinsert(t_cctx* ctx, coef* dest, int lo, int hi, t_variable* v);

// Kind-4 record of the coefficient table and the "POLP" representation mode.
void coefpolp_vtable_init();
// The printing entries of the kind-4 record: the printing layer registers them
// at start-up, and coefpolp_vtable_init writes them into
// the record.
void coefpolp_setprinters(decltype(t_coef_vtable::aff_fact_coef) aff_fact_coef,
                          decltype(t_coef_vtable::sortie_dist) sortie_dist);
