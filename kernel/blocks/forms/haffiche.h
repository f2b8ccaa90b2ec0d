// Display of homogeneous and d'Alembert block series (kinds 5 and 6).
#pragma once
#include <cstdio>
#include "runtime/records/records.h"

class t_cctx;
class t_variable;
struct Hcoef;
struct list_sortie;
struct t_homogtabexp_base;

// c in the form of _affhomog, after the pending powers (head, tail); in a
// product the whole between parentheses. The layout is not used.
int affhomogene(t_cctx* ctx, FILE* f, coef c, list_sortie* head, list_sortie* tail, int first, bool inproduct,
                int layout);
// One element as a distributed leaf, the powers of its monomial (rank in the
// table) after the pending ones; the caller's list is left as it was.
int affhomogene_an1(t_cctx* ctx, FILE* f, const coef* element, const t_homogtabexp_base* table, int rank, int nvar,
                    t_variable** vars, list_sortie* head, list_sortie* tail, int first);
// The monomial of a one-monomial block: "*x**2*y" through the renderer.
int sortie_semidist_an_hcoef(t_cctx* ctx, FILE* f, const Hcoef* b, const t_homogtabexp_base* table, int nvar,
                             t_variable** vars);
// The printers of both kinds' records.
int haffiche_aff_fact(t_cctx* ctx, FILE* f, const coef* c, bool printone, bool first, bool inproduct, int layout,
                      bool& numberwritten);
int haffiche_sortie_dist(t_cctx* ctx, FILE* f, const coef* c, list_sortie* head, list_sortie* tail, int first);
