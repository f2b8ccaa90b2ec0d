// Array literals: each item becomes a small array, and the small arrays are
// joined beside (columns appended) or below (rows appended) each other.
#pragma once
#include <cstdint>

class t_cctx;
class t_idcommon;
class t_tableau;

// A literal's partial result: the array built so far (null when none) and
// whether the literal owns it.
struct dettableau {
  t_tableau* tab;
  int32_t temporary;
};

// One evaluated item of a literal of the kind; the value is taken over.
dettableau cree_tab_elt(t_idcommon* value, short kind);
// b placed beside a (columns appended) and below a (rows appended); temporary
// operands are deleted by the join.
dettableau cree_tab_colonne(dettableau a, dettableau b);
dettableau cree_tab_ligne(dettableau a, dettableau b);
// The items placed below each other, as the joins two at a time from the
// first would place them, in time linear in their elements.
dettableau cree_tab_lignes(dettableau* items, int n);
// The items placed beside each other, as the joins two at a time from the
// first would place them, in time linear in their elements.
dettableau cree_tab_colonnes(dettableau* items, int n);
// 1 when the array can serve as a numerical matrix: kind is the accumulated
// element kind (3 at the start, 0 on failure), rows and cols its shape.
int tableau_check(const t_tableau* array, short& kind, int32_t& rows, int32_t& cols, bool strict);
// Whether every element is a numerical vector (kinds 9, 10, 12, 13, 14, 15).
bool tableau_havetabnum(const t_tableau* array);
// k vectors of length m become m vectors of length k, of the numeric mode's
// kind (complex when one of them is); null after errors 464 to 467.
t_tableau* tabnum_transpose(t_cctx* cctx, const t_tableau* array);
