// Term-by-term export of a coefficient: every non-zero numeric term reaches the
// writer's emit function with the exponent of every variable of the series in
// the export record, whatever representations nest on the way.
#pragma once
#include <cstdint>
#include "coef/coefkind.h"
#include "coef/coefvtable.h"
#include "runtime/containers/containers.h"

class t_variable;

struct t_varindex {
  t_variable const* var;
  int value;
};
// Variable to index, linear lookup; a variable that is not there is internal error 1000.
class t_vectorindexvar : public t_basicvector<t_varindex> {
 public:
  explicit t_vectorindexvar(uint64_t n = 0) : t_basicvector<t_varindex>(n) {}
  void set(uint64_t i, t_variable const* v, int value) { (*this)[i] = t_varindex{v, value}; }
  int findvar_getval(t_variable const* v) const;
  void replace(t_variable const* v, int value);
};

// The record a writer builds once per series: expo holds 2n elements, the
// exponent of variable i at i and its angular multiple at n + i.
struct t_output_info {
  const char* angtext = nullptr;
  coef coefterm;  // borrowed: the coefficient inside the series, never freed here
  int32_t countvar;
  int32_t firstterm = 1;
  int32_t fracpart = -1;  // 1 in a fraction's numerator, 0 in its denominator
  t_basicvector<int> expo;
  t_basicvector<t_variable const*> listvar;
  t_vectorindexvar indexvar;

  // The variables of the series in the order of its descriptor.
  t_output_info(int n, t_variable const* const* vars);
  int findvar_getval(t_variable const* v) const { return indexvar.findvar_getval(v); }
};

// Exponents and angular multiples of the variables from..to-1 set to 0.
void export_coefini0(t_output_info* info, int from, int to);
// Every term of c (only read); first is the index of the first variable whose
// exponent this level owns. 1 when the last step succeeded.
int export_coef(t_cctx* ctx, coef c, void* user, t_output_info* info, t_export_emit emit, int first);
// One level of a polynomial in v: each(f) hands f every term (degree, cell) in
// ascending degree; each cell is walked with v's exponent set (a zero cell
// writes nothing). The last walk's result, 1 for no term.
template <class Each>
int export_level(t_cctx* ctx, t_variable const* v, void* user, t_output_info* info, t_export_emit emit, int first,
                 Each each) {
  const int k = info->findvar_getval(v);
  export_coefini0(info, first, k);
  int r = 1;
  each([&](int d, const coef& c) {
    info->expo[k] = d;
    info->expo[info->countvar + k] = 0;
    r = export_coef(ctx, c, user, info, emit, k + 1);
  });
  return r;
}
// The export entry of every number kind: the number is one term.
int export_coefnum(t_cctx* ctx, coef const* c, void* user, t_output_info* info, t_export_emit emit, int first);

// ---- per-monomial walks over chosen variables ----
// c is written as a sum of A*B, each B a distinct monomial in the listed
// variables and A free of them; the callback receives every pair. A walk keeps
// all its state in its own frames: walks on several threads do not meet.
// The top of the recursion: the coefficient and monomial factors are 1.
int foreach_cmtaban_root(t_cctx* ctx, coef* c, couple const* list, t_foreach_callback cb, void* user,
                         t_variable const* blockvar);
// One level: F is the product of the factors met so far outside the list, M the
// monomial met so far; both are lent and left as they are.
int foreach_cmtaban(t_cctx* ctx, coef* c, couple const* list, t_foreach_callback cb, void* user, coef const* F,
                    coef const* M, t_variable const* blockvar);
// A pure coefficient c (free of the listed variables) reaching the callback:
// (c lent; 1 lent) at the root, (F*c handed over; M lent) inside. 1 unless the
// callback raised an error.
int foreach_cmtab_pure_root(t_cctx* ctx, coef* c, t_foreach_callback cb, void* user);
int foreach_cmtab_pure(t_cctx* ctx, coef* c, t_foreach_callback cb, void* user, coef const* F, coef const* M);
// The walk entries of every number kind: a number is a pure coefficient.
int foreach_cmtaban_root_coefnum(t_cctx* ctx, coef* c, couple const* list, t_foreach_callback cb, void* user,
                                 t_variable const* blockvar);
int foreach_cmtaban_coefnum(t_cctx* ctx, coef* c, couple const* list, t_foreach_callback cb, void* user, coef const* F,
                            coef const* M, t_variable const* blockvar);

// The block variables of a block value against the list: all listed, out
// receives vars; none listed, out receives null (the block is a pure
// coefficient); some but not all listed, run-time error 402 and 0, since the
// walk cannot split a block along part of its variables.
int foreach_cmtabHanprep(int count, t_variable* const* vars, couple const* list, t_variable* const** out);

// ---- grouping, for values whose listed block variables lie below unlisted
// recursive variables: two branches may give one monomial ----
// Walks c with the grouping callback into a list of the caller's frame, then
// hands every group (sum of its coefficients times F; monomial times M) to cb,
// the most recent group first. 0 when the inner walk stopped.
int foreach_cmtaban_root2(t_cctx* ctx, coef* c, couple const* list, t_foreach_callback cb, void* user,
                          t_variable const* blockvar);
int foreach_cmtaban2(t_cctx* ctx, coef* c, couple const* list, t_foreach_callback cb, void* user, coef const* F,
                     coef const* M, t_variable const* blockvar);
// The grouping callback: user is the walk's own group list.
void foreach_cman2_list(t_cctx* ctx, coef a, int owna, coef b, int ownb, void* user);
