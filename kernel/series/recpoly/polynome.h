// Sparse recursive polynomial (coefficient kind 1): a polynomial in one main
// variable whose term coefficients are numbers or sparse polynomials in later
// variables, stored as an ascending list of the present terms.
//
// Normal form: degrees strictly ascending, no zero coefficient, never empty
// (that is the zero kind), never a lone degree-0 term (that is its coefficient),
// and every polynomial coefficient's variable comes later in the context order.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include "runtime/records/records.h"
#include "coef/coef_reptypes.h"
#include "coef/coefvtable.h"
#include "series/recpoly/polrs_base.h"
#include "runtime/errors/errors.h"
#include "runtime/containers/containers.h"

class t_cctx;
class t_variable;
struct terme;

// Terms are nodes of the runtime's slab of term nodes.
struct polynome_allocator_t {
  static terme* malloc();
  static void free(terme* t);
};

struct terme {
  typedef polynome_allocator_t allocator_t;
  terme* next;
  coef c;
  int32_t deg;

  coef* getcoef() { return &c; }
  const coef* getcoef() const { return &c; }
  int getdegree() const { return deg; }
};
static_assert(sizeof(terme) == ZLK_TERMNODE_SIZE, "a term is one node of the slab");

inline terme* polynome_allocator_t::malloc() { return static_cast<terme*>(zlk_termnode_alloc()); }
inline void polynome_allocator_t::free(terme* t) { zlk_termnode_free(t); }

struct polynome : public t_polrs_base<polynome, coef, terme, polynome_allocator_t> {};
static_assert(sizeof(polynome) <= 28, "a polynomial header fits in a coefficient");

inline polynome& coef2poly(coef& c) { return coef2type<polynome>(c); }
inline const polynome& coef2poly(const coef& c) { return coef2type<polynome>(c); }
// Same variable and the same terms, coefficients compared by egal_t_coef.
int egal_t_polynome(const polynome& p, const polynome& q);
// Each term coefficient through the cleaning rule, then the zero terms dropped
// (p may collapse to a number or to zero); the eps rule as the kind's cell.
void polynome_clean(t_cctx* ctx, coef& p, coef (*rule)(t_cctx*, coef));
void polr_clean_eps_coef(t_cctx* ctx, coef* p);
// Export cell: the exponent of the polynomial's variable term by term, the
// coefficients exported from the next variable on.
int polr_export_coef(t_cctx* ctx, coef const* c, void* user, t_output_info* info, t_export_emit emit, int first);


// ---- building and inspecting ----
// c becomes an empty polynomial in v; what it held is overwritten, not freed.
void polynome_set(coef& c, t_variable* v);
// c becomes a polynomial in v with one term of degree d and zero coefficient.
void polynome_allocate(coef& c, int d, t_variable* v);
template <class P>
P init_set1(t_variable* v, int d);
template <>
polynome init_set1<polynome>(t_variable* v, int d);
// A new unlinked term holding the 32 bytes of c.
terme* terme_allocate(coef c, int d);
// Links t into p in degree order; an equal degree is merged: the coefficients
// are added, t is freed, and the term goes when the sum is zero.
void polynome_add(polynome& p, terme* t);
// The term of degree d, created with a zero coefficient when absent; the search
// starts after hint (a term of lower degree) or at the root.
inline terme* polynome_resize(polynome& p, int d, terme* hint) {
  bool found;
  terme* t = polrs_term_resize(p.getprootterm(), d, hint, found);
  if (!found) t->c = coef_zero();
  return t;
}
inline terme* polynome_resize(coef& p, int d, terme* hint) { return polynome_resize(coef2poly(p), d, hint); }
// The slot of v^d inside the recursive coefficient c, levels created as needed.
coef* polynome_insert(t_cctx* ctx, coef& c, t_variable* v, int d);
// The innermost non-polynomial slot reached through degree-0 terms.
coef* polynome_insert_cst(coef& c);

// ---- normalising and freeing ----
// Removes zero terms; no term left gives zero, a lone degree-0 term gives its
// coefficient. Term coefficients are not examined.
void supzero_poly(coef& p);
// supzero_poly, first on every term coefficient when rec is non-zero. Returns
// the new value of p (p is updated in place too).
coef polynome_supzero(coef& p, int rec);
// Frees the nodes of a list without touching their coefficients.
void delter(terme* t);
// The list reversed, nodes new, coefficients shared bitwise.
terme* invpoly(const terme* t);

// A coefficient of a polynomial: zero when empty, the lone degree-0 coefficient,
// else kind 1. move2coef takes the list (p left empty).
coef move2coef(polynome& p);
coef copy2coef(const polynome& p);

// Variable order of the context: negative when a comes first (outer).
int polynome_cmpvar(const t_cctx* ctx, const t_variable* a, const t_variable* b);

// Kind-1 record of the coefficient table and the "POLY" representation mode.
void coefpoly_vtable_init();
// The printing entries of the kind-1 record: the printing layer registers them
// at start-up, and coefpoly_vtable_init writes them into
// the record.
void coefpoly_setprinters(decltype(t_coef_vtable::aff_fact_coef) aff_fact_coef,
                          decltype(t_coef_vtable::sortie_dist) sortie_dist);

// Table entries of the sparse kind: descriptor and degree range, statistics,
// and the series-file record with its coefficient renaming.
struct list_variable;
void polynome_creedescript(t_cctx*, coef*, list_variable**, list_variable**, int32_t*, int);
void polynome_chgcoef(coef*);
void polynome_chgcoefinv(coef*, t_variable**);
int polynome_saveF(const coef*, FILE*, int, int, int*);
bool polynome_puisminmax(t_cctx*, coef const*, t_variable const*, int&, int&);
void polynome_statcoef(coef const*, t_statcount*, t_statcount*, t_statcount*, t_statcount*);
