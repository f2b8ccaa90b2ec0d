// Number literals and small constants, made in the numeric mode of a context.
#pragma once
#include <cstdint>
#include "coef/coefkind.h"
#include "runtime/records/records.h"

class t_cctx;
class t_variable;
template <class T>
class t_basicvector;

coef coef_creenum_init(int a);
coef coef_creenum_init0(int a);
coef coef_creenumlong_init(t_cctx* ctx, long long a);
coef coef_creenumlong_init0(t_cctx* ctx, long long a);
// re + i im in the numeric mode of ctx, else of the calling thread's context.
coef coef_creenumcplx_init(t_cctx* ctx, int re, int im);
// The integer a (re + i im) as a number of kind k: its record's int2coef
// (zint2coef) when it has one, else its mode's integer; a cell shared with
// another kind of the same value type gives k's pair, so that a kind made by
// copying another's initialiser makes numbers of its own.
coef coef_kindint(int k, int a);
coef coef_kindzint(int k, int re, int im);
// n/d in lowest terms; a zero denominator is the division-by-zero error 302.
coef coef_creenumden_init(int n, int d);
// As above, but in the exact modes a zero denominator gives the double n/d.
coef coef_creenumden_init0(int n, int d);
coef coef_creenumdencplx_init(long long rn, long long rd, long long in, long long id);
coef coef_dbl2coef(double x);
// n/d in lowest terms with a positive denominator; false when the sign cannot be
// moved to the numerator (-2^63). d must not be zero.
bool rat_canonical(int64_t& n, int64_t& d);
// Reads a base-10 integer; 0 when it does not fit in 64 bits (out then holds the
// saturated limit).
int strentier2entier(const char* text, long long* out);
coef strentierlong2coef(const char* text);
coef strreal2coef(const char* text);
// c * prod vars[i]^exps[i] in the context's representation; c is taken over.
coef zlk_coef_cree_rec(t_cctx* ctx, const t_basicvector<t_variable*>& vars, const t_basicvector<int>& exps,
                       coef* c);

// Whether mode m can make numbers: its kind is built and has an integer constructor.
bool coef_creenum_available(t_eModeNum m);

// The kind of the new numbers of a numeric mode, and the mode's name: the number
// layer owns the modes and registers both at start-up.
typedef eBHTypeCoef (*t_modenum_kind_fn)(t_eModeNum m);
typedef const char* (*t_modenum_name_fn)(t_eModeNum m);
void coefcree_register_modenum(t_modenum_kind_fn kind, t_modenum_name_fn name);
