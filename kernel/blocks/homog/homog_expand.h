// Block series back to recursive values: each block expanded by its element
// kind's kernel and the blocks added up, in ascending degree.
#pragma once
#include "runtime/records/records.h"

class t_cctx;

// The kind-5 value c in the current representation mode, c consumed. After an
// error c is left as it was and zero is returned.
coef homogenetopl(coef* c);
// The kind-5 value c as a sparse recursive polynomial; c stays its owner's.
coef homogenetocr(const coef& c);
// The same as a dense recursive polynomial.
coef homogenetoplein(const coef& c);
// The kind-5 value c in the current representation mode; c stays its owner's
// (zero after an error).
coef homogene_expanded(const coef& c);
// false: kind-5 values expand element by element through the products and
// sums of their monomials, not built in one pass (tests compare both ways).
extern bool g_zlk_homog_expand_direct;
// Every block part of the tree c in the current representation mode, in place;
// an error leaves the part it stopped at as it was.
void changcoef_plein(coef* c);

struct HDALcoef;
// The d'Alembert series h expanded into monomials of kind target under the
// current context; as a sparse (HDAL2cr) or dense (HDAL2plein) polynomial
// under a private context of that mode. h stays its owner's.
coef HDAL2modes(const HDALcoef& h, char target);
coef HDAL2cr(const HDALcoef& h);
coef HDAL2plein(const HDALcoef& h);
// Every d'Alembert part of the tree c in the form of the current mode (kind-5
// blocks in POLH), in place; in another mode run-time error 473 and c as it was.
void HDALinv(coef* c);

// The sums and products of dense polynomials with d'Alembert series.
void hdal_polp_cells();

struct couple;
// Renames the variables of a kind-5 value in place: each one that is the
// first variable of a cell of the list becomes that cell's second (the first
// matching cell wins).
void Hcoef_substvar_coef(t_cctx*, coef* c, couple const* list);

struct t_coef_vtable;
// The recursive forms of kind 5 in its record.
void homog_expand_cells(t_coef_vtable& r);
