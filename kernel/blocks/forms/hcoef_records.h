// Block series in binary series files: the variables and blocks of a kind-5
// value after its cell, each block as its header, its positions and its
// elements. The reader checks every degree, count, compaction, position and
// element against the declared homogeneous representation and the bytes the
// file still holds before it allocates anything, and refuses a hostile file
// with a failed read (the file-level error): nothing half-loaded is kept.
#pragma once
#include <cstdio>
#include "blocks/core/hcoef_storage.h"
#include "coef/hcoef.h"
#include "series/files/files.h"

bool saveHcoef(FILE* f, Hcoef const* b);
// The block of total degree `degree` (its monomial count bounds count and
// positions); false leaves b empty.
bool loadHcoef(FILE* f, Hcoef* b, int degree);
// The same for a block of n monomials: dense with all n elements or none, or
// compacted to positions below n.
bool loadHcoef_count(FILE* f, Hcoef* b, long long n);
bool saveHterme(const Hterme* s, FILE* f);
// The series read (null for the absent series, also after a failure: ok says).
Hterme* loadHterme(FILE* f, bool* ok);
// The payload of a kind-5 or kind-6 value (its cell written or read by the
// caller): the variables, the d'Alembert class, the series.
bool homog_savecoef(const coef& c, FILE* f);
bool homog_loadcoef(coef& c, FILE* f, const t_loadcoef_vars& vars);
// The payload of a Fourier block (its cell written or read by the caller): the
// box over the file's variables, then the block. Read while no declaration or
// another one is active, the block takes the form the variables' order gives it.
bool cf_savecoef(const coef& c, FILE* f);
bool cf_loadcoef(coef& c, FILE* f, const t_loadcoef_vars& vars);

// Slots Hcoef_saveHcoef_num and Hcoef_loadHcoef_num of the multiprecision
// kinds: element after element in the number's own file form, stopping at the
// first that fails (0); the elements after it keep their zeros.
template <class P>
int zlk_Hcoef_saveHcoef_numHcoef(FILE* f, Hcoef const* b) {
  int r = 1;
  for (int i = 0; i < b->count && r; ++i) r = save(hcoef_elem<P>(b->data, i), f) ? 1 : 0;
  return r;
}
template <class P>
int zlk_Hcoef_loadHcoef_numHcoef(FILE* f, Hcoef* b) {
  int r = 1;
  for (int i = 0; i < b->count && r; ++i) r = load(hcoef_elem<P>(b->data, i), f) ? 1 : 0;
  return r;
}
// The element-array cells of number kind a (the multiprecision kinds; the
// others keep the raw arrays of the number entries).
void hcoef_records_numbercells(int a);
