// Comparisons of numerical vectors with vectors and with numeric constants,
// into vectors of 1 and 0, and the strings' comparisons into such a vector.
#pragma once
#include "runtime/objects/objects.h"

// The comparisons of two strings as a one-element real vector of the mode.
t_idcommon* chaine_cmpeq_chaine_vecnum(const t_idcommon* a, const t_idcommon* b);
t_idcommon* chaine_cmpne_chaine_vecnum(const t_idcommon* a, const t_idcommon* b);
t_idcommon* chaine_cmplt_chaine_vecnum(const t_idcommon* a, const t_idcommon* b);
t_idcommon* chaine_cmple_chaine_vecnum(const t_idcommon* a, const t_idcommon* b);
t_idcommon* chaine_cmpgt_chaine_vecnum(const t_idcommon* a, const t_idcommon* b);
t_idcommon* chaine_cmpge_chaine_vecnum(const t_idcommon* a, const t_idcommon* b);

// The comparison columns of the identifier table, by kind; each kind's
// start-up calls its own (the machine one also fills the strings').
void vecnum_cmp_register_machine();
void vecnum_cmp_register_intdbl();
void vecnum_cmp_register_fpmp();
void vecnum_cmp_register_zfpmp();
