// Entries that every numeric kind shares: a number is a leaf of every recursive
// structure, has no variable and no degree. The layers above write the cells
// through which it meets their representations (coef_vtable_register_kindcells).
#pragma once
#include <cstring>
#include "coef/coefvtable.h"

class t_idcommon;

// Registration, called first by each numeric kind's initialiser: the real and
// complex forms also tell the owners of the kinds' cells which one it is.
void coef_vtable_init_coefnum(int kind);
void coef_vtable_init_coefnum_reel(int kind);
// A new constant identifier holding zero: the series layer, which owns constants,
// registers its maker at start-up.
void coefnum_register_zeroconstant(t_idcommon* (*make)());
void coef_vtable_init_coefnum_cplx(int kind);
// Whether a value of a real or of a complex kind holds a complex number.
// The reorder entry of the number kinds: a number stays as it is.
coef coefvtable_coefnum_ord(coef* c);
int coef_vtable_coefnum_reel_containcplx(coef const*);
int coef_vtable_coefnum_cplx_containcplx(coef const*);
// The chgcoef entry of a number kind whose value lies in the first N bytes of
// its cell: the rest of the payload is what the memory held before (an older
// value, an address), so the stored cell has zeros there. A kind that keeps
// its number in a heap cell stores none of it (N = 0): the address means
// nothing in a series file and would disclose the process's memory.
template <size_t N>
void coefnum_chgcoef_keep(coef* c) {
  static_assert(N <= sizeof c->data);
  memset(c->data + N, 0, sizeof c->data - N);
}
// Any real number read as a double, and a double written with a user's format:
// the real kinds' text entries use them; the number layer registers them at
// start-up.
void coefnum_register_realtext(double (*todbl)(coef), char* (*strfmt)(const char*, double));
// The printer of a number in the display style (_affdist): the printing layer
// registers it at start-up.
void coefnum_setprinter_dist(decltype(t_coef_vtable::sortie_dist) f);

coef coefvtable_coefnum_division_euclid(t_cctx* ctx, coef const* a, coef const* b, coef* rem);
void coefvtable_coefnum_division_exact(t_cctx* ctx, coef* a, coef const* b);
char* coefvtable_coefnum_reel_coef2str(coef const* c);
char* coefvtable_coefnum_reel_coef2strfmt(char const* fmt, coef const* c);
int coefvtable_coefnum_reel_cmp_egal_1(coef const* c);
void coefvtable_coefnum_reel_norm_infinity(coef const* c, coef* m);
bool coefvtable_coefnum_pseudo_div_rec(coef* c, coef*, coef* rem, t_basicvector<t_variable const*> const& vars,
                                       t_basicvector<int> const& e, t_basicvector<int>& e2, coef*& out, int s);
