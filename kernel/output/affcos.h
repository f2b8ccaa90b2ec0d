// Display by cosines and sines (styles 3, 4 and 5): a series whose
// exponential variables x = exp(i*(m*t + p)) stand for angles is written as
// terms coefficient * monomial * cos(angle) and * sin(angle). The walks carry
// the pending powers of the ordinary variables (innermost first), the angle
// being built (a multiplier per angle variable) and a phase; the powers x^-k
// and x^k are walked together so that their leaves combine.
#pragma once
#include <cstdio>
#include "runtime/records/records.h"

class t_cctx;
class t_variable;
struct list_sortie;

// One angle variable of the angle under construction and its multiplier
// (owned); the angle variable met deepest in the walk comes first.
struct list_double_sortie {
  t_variable* variable;
  list_double_sortie* next;
  coef coefficient;
};

// Writes c in the style _affdist (3, 4 or 5); c is not changed.
void printcos(t_cctx* cctx, FILE* f, const coef* c);

// The single walk: c under the pending powers, the angle and the phase.
void printcoef_bycos(t_cctx* cctx, FILE* f, coef* c, list_sortie* pending, list_sortie* tail,
                     list_double_sortie* angle, coef phase, int* first);
// The entry of every number kind: c * exp(i*phase) as a cosine and a sine term.
void printcoef_bycos_coefnum(t_cctx* cctx, FILE* f, coef* c, list_sortie* pending, list_sortie* tail,
                             list_double_sortie* angle, coef phase, int* first);
// The paired walk: A under (l2, p2) together with B under (l1, p1), the two
// angle lists holding the same angle variables in the same order.
void printcoef_bycosdual(t_cctx* cctx, FILE* f, coef* A, coef* B, list_sortie* pending, list_sortie* tail,
                         list_double_sortie* l1, list_double_sortie* l2, coef p1, coef p2, int* first);

// Lists of the walks. The add functions push in front; delete with all set
// frees the whole list, else the head only and returns its successor.
list_sortie* s_list_sortie_add(t_variable* v, int exponent, list_sortie* l);
list_sortie* s_list_sortie_delete(list_sortie* l, int all);
list_double_sortie* s_find_ptr_in_listvarang(const t_variable* angle, list_double_sortie* l);
// c is taken over.
list_double_sortie* s_list_double_sortie_add(t_variable* angle, coef c, list_double_sortie* l);
list_double_sortie* s_list_double_sortie_delete(list_double_sortie* l, int all);
// A copy of l with every multiplier copied; *mark gets the copy of node `of`.
list_double_sortie* s_list_double_sortie_copy(const list_double_sortie* l, const list_double_sortie* of,
                                              list_double_sortie** mark);

// saved + d*m and p + d*phi, in the calling thread's context.
coef affcos_step(t_cctx* cctx, const coef& saved, int d, const coef& m);

// Term writers. simple: c*exp(i*angle), c taken over. two: c1*exp(i*angle1) +
// c2*exp(i*angle2), combined when the angles are equal or opposite; c1 and c2
// stay the caller's.
void s_print_prepare_simple(t_cctx* cctx, FILE* f, coef c, const list_sortie* pending,
                            const list_double_sortie* angle, int* first);
void s_print_prepare_2_exp(t_cctx* cctx, FILE* f, coef c1, coef c2, const list_sortie* pending,
                           const list_double_sortie* angle1, const list_double_sortie* angle2, int* first);
// 1 same angle, 0 opposite angles, 2 different.
int s_find_list_double_diff(const list_double_sortie* a, const list_double_sortie* b);
// One term: c, the pending monomial and name(angle) when an angle is given; c
// is taken over.
void printexpression_cos(t_cctx* cctx, FILE* f, coef c, const list_double_sortie* angle,
                         const list_sortie* pending, int* first, const char* name);

// The column at which the function of a term starts in style 5 (one per thread:
// a display runs on one thread).
int& affcos_column();

// The conversion of a numeric polynomial kind into a series polynomial (the
// paired walk meets two of one kind); its layer registers one per kind.
typedef coef (*t_affcos_numpoly)(const coef& c);
void affcos_setnumpoly(int kind, t_affcos_numpoly f);
