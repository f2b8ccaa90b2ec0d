// The operator cells of arrays in the identifier type table, and the selection
// entries other kinds install for their own pairs of branches.
#pragma once

class t_cctx;
class t_idcommon;
class t_tableau;

// a^-1 and a &* b are matrix algebra, which sits above the arrays: the
// matrices hand in their inverse and product at start-up.
struct t_tableau_matrixops {
  t_tableau* (*inverse)(t_cctx* cctx, t_tableau* m, int temp);
  t_tableau* (*multiply)(t_cctx* cctx, t_tableau* a, int atemp, t_tableau* b, int btemp);
};
void tableau_setmatrixops(t_tableau_matrixops ops);

// Fills row and column flag of the table (and, through the add-type callback,
// the cells of every type added later).
void tabser_vtable_init_cmn(short flag);
void tabser_vtable_addtype(short own, short other);
// Element-wise selection under a condition array of integer constants: 1
// takes the first branch; a condition element that is no integer constant is
// error 485, shapes that differ error 549; null after an error.
t_idcommon* tab_condternaire_tabtab(const t_idcommon* cond, const t_idcommon* a, const t_idcommon* b);
t_idcommon* tab_condternaire_tabconst(const t_idcommon* cond, const t_idcommon* a, const t_idcommon* b);
t_idcommon* tab_condternaire_consttab(const t_idcommon* cond, const t_idcommon* a, const t_idcommon* b);
// The array's element where the condition equals selector, the value elsewhere.
t_idcommon* tab_condternaire_tabconst_an(const t_idcommon* cond, const t_idcommon* array, const t_idcommon* value,
                                        int selector);
t_idcommon* tab_condternaire_constconst(const t_idcommon* cond, const t_idcommon* a, const t_idcommon* b);
// Two values that are not arrays under a condition: an array condition selects
// element-wise, any other is error 485 and null.
t_idcommon* tab_cmpcondternaire_idid(const t_idcommon* cond, const t_idcommon* a, const t_idcommon* b);
// The array to the power -1 is its inverse; any other exponent is error 410.
t_idcommon* tabser_pow(t_cctx* cctx, t_idcommon* a, int atemp, t_idcommon* e, int etemp);
