// Building, copying and showing degree truncation lists.
#pragma once
#include <cstdint>
#include <cstdio>
#include "runtime/records/records.h"

class t_cctx;
class t_variable;
struct couple;

troncature* cree_tronc();
void cretronc_adr(troncature* t, int degmax, t_variable* v);
// The variable goes to the front of the group's list unless already there.
void addcell(troncature* t, t_variable* v);
troncature* duptronc(const troncature* t);
// Copies the group records only: the copies share the variable lists.
troncature* copytronc(const troncature* t);
void annultronc(troncature* t);
// One group with that order over every variable of the pair list.
troncature* addtronc(const couple* list, int order);
// Frees the first variable cell of a group made on a caller's stack.
void deltronc(troncature* t);
int sizetronc(const troncature* t);
int var_in_tronc(const t_variable* v, const troncature* t);
void usetronc(t_cctx* ctx, troncature* t);
// Run-time error 172: an operation that needs v truncated (a division by a
// series of several terms, a power to a negative or fractional exponent, exp)
// found it is not; the text shows how to declare a truncation in v.
void runerror_nottruncated(t_cctx* ctx, const t_variable* v);
// Plain-text display of a non-empty list, with "\n<name> = " before it when named.
void aff_tronc(FILE* f, const char* name, const troncature* t);
// The display without name and final line feeds, as a new text (free()).
char* display_resume(const troncature* t);
