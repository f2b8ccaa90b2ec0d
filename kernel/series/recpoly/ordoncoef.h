// Rebuilding a coefficient in the variable order of a context.
#pragma once
#include "runtime/objects/objects.h"
#include "runtime/records/records.h"

class t_cctx;
class t_variable;

// c rebuilt in the order and representation of the calling thread's context,
// in a private copy with truncations off; c is consumed.
coef ordoncoef(coef c);
// The same in a private copy of ctx.
coef ordoncoef(t_cctx* ctx, coef c);
// The same for a value read in a mode other than the one it was made in: where
// ctx's leaves are series polynomials (POLY, POLP), numeric-polynomial leaves
// become series polynomials too. The kernel's own private contexts reorder
// with ordoncoef and keep such leaves as they are.
coef ordoncoef_leaves(t_cctx* ctx, coef c);
// True while ordoncoef_leaves runs on the calling thread.
bool ordoncoef_leaves_follow_mode();
// The functions of series take one road in every representation mode: in
// POLPV and POLYV, f runs on the values of c[0..n) in a private copy of ctx
// whose mode keeps the storage form and has numbers as leaves (POLP for
// POLPV, POLY for POLYV), and its result comes back in ctx's representation,
// so that it is the value, or the refusal, the series polynomials give. In the
// other modes f runs on c in ctx. f takes the values over; so does this.
typedef coef (*t_seriesleaves_fn)(t_cctx* ctx, coef* c, void* arg);
coef zlk_in_seriesleaves(t_cctx* ctx, coef* c, int n, t_seriesleaves_fn f, void* arg);
template <class F>
coef zlk_in_seriesleaves(t_cctx* ctx, coef* c, int n, F& f) {
  return zlk_in_seriesleaves(ctx, c, n, [](t_cctx* x, coef* a, void* u) { return (*static_cast<F*>(u))(x, a); }, &f);
}
// Whether ctx's mode has numeric polynomials as leaves (POLPV, POLYV); read
// inline, as the products ask it of every node they finish.
inline bool zlk_mode_numleaves(const t_cctx* ctx) {
  const int mode = ctx->getMode();
  return mode == ZLK_MODE_POLPV || mode == ZLK_MODE_POLYV;
}
// The monomial v^d in the representation of x's mode.
coef monomial_of_mode(t_cctx* x, t_variable* v, int d);
// The recursive rebuild in context x; c is consumed.
coef ordonneran(t_cctx* x, coef c);
// True when the rebuild in x would give c back as it is: x's leaves are
// sparse polynomials, and c is made of sparse polynomials in variables that x
// ranks before every variable inside them, each with terms of ascending
// degrees, no zero term and not one term of degree 0, over number leaves.
// Anything else (blocks, fractions, dense cells) answers false.
bool ordoncoef_isordered(t_cctx* x, const coef& c);

// Reorder limited to the variables ranked from first's rank to last's (context
// indices): polynomials in a later variable are kept as they are.
coef polynome_ordvar(t_cctx* x, coef* c, int keep, int first, int last, bool parallel);
