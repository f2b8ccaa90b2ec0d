// What the GMP kinds have in common: releasing handed-over operands, GMP's
// formatted text, the head of a kind's table row and the in-place form of a
// numeric-mode conversion.
#pragma once
#include <cstddef>
#include <cstdio>
#include "coef/coefnum_fmacc.h"
#include "coef/coefvtable.h"
#include "runtime/records/records.h"

namespace gmpcoef {

// A handed-over operand (keep 0) is freed through its kind's entry and left zero.
void release(coef* c, int keep);

// GMP's text of one value: fmt is a user format whose conversion starts at pos,
// type the GMP letter inserted before it ('Z' for mpz, 'Q' for mpq). The result
// is malloc'd, nullptr when GMP fails.
char* strfmt(const char* fmt, const char* pos, char type, const void* value);
// The same text written to f; 1 when written.
int fprintfmt(FILE* f, const char* fmt, const char* pos, char type, const void* value);
// A text GMP allocated, copied to the C heap and freed with GMP's own function.
char* take_text(char* gmptext);

// Name, cell size, zero and one of kind k, with its real and complex partners,
// and its cleaning cells, which keep the exact value.
void register_head(int k, const char* name, size_t cellsize, const void* zero, const void* one, int reel, int cplx);

// In-place form of a copying numeric-mode conversion.
template <coef (*F)(coef)>
void convert_inplace(coef* c) {
  coef r = F(*c);
  coef_rec(*c).deletecoef(c);
  *c = r;
}
inline void convert_nothing(coef*) {}

// The numeric-mode conversions of a GMP kind: the double and quad modes take
// its double copy, the fraction and double-interval modes their own copies, and
// the GMP fraction mode keeps the value (a copy when one is asked for).
template <coef (*DBL)(coef), coef (*RAT)(coef), coef (*INTDBL)(coef), coef (*COPY)(coef)>
void register_modenum_conversions(t_coef_vtable& r) {
  r.convertmodenumcopy[NUMDBL] = DBL;
  r.convertmodenum[NUMDBL] = convert_inplace<DBL>;
  r.convertmodenumcopy[NUMQUAD] = DBL;
  r.convertmodenum[NUMQUAD] = convert_inplace<DBL>;
  r.convertmodenumcopy[NUMRAT] = RAT;
  r.convertmodenum[NUMRAT] = convert_inplace<RAT>;
  r.convertmodenumcopy[NUMDBLINT] = INTDBL;
  r.convertmodenum[NUMDBLINT] = convert_inplace<INTDBL>;
  r.convertmodenumcopy[NUMRATMP] = COPY;
  r.convertmodenum[NUMRATMP] = convert_nothing;
}

}  // namespace gmpcoef
