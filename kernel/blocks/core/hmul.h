// Products of block series: one multiply-accumulate driver, D += A·B, shared by
// every block representation (it differs between them only by the table and
// size callbacks), running one task per result degree; the truncated products
// that narrow its range of degrees; and products by numbers.
//
// A result or fused destination is zero after run-time errors 217-219 and
// 222-223, and after a missing kernel (473): the operands stay valid.
#pragma once
#include <climits>
#include <vector>
#include <gmp.h>
#include "blocks/core/blocks.h"
#include "blocks/core/homoginfo.h"
#include "coef/hcoef.h"
#include "runtime/records/records.h"

class t_cctx;
class t_troncworkstack;
struct troncmon;

typedef HMulTable* (*t_Hgettab)(int d1, int d2, void* userdata, int* swap);
typedef int (*t_Hgetsize)(int d, void* userdata);
struct t_Hmulcb {
  t_Hgettab gettab;
  t_Hgetsize getsize;
  void* userdata;
};
// The homogeneous kind's callbacks.
inline t_Hmulcb Hmulcb_homog() { return {Hgettabmul, Hgetsize, nullptr}; }

// The least pairs of numbers of a product whose degrees the workers share
// weighed by their pairs (fewer: a loop of equal degrees; tests lower it).
extern double g_zlk_hmul_weighed_pairs;
// The least elements of a product of fractions whose sums are reduced in
// words (fewer: by GMP's divisor, without the set-up; tests lower it).
extern int64_t g_zlk_hmul_wordreduce_least;

// ---- series level; false after an error (D then freed and null) ----
// D += A·B over the result degrees lo..hi (D covers them).
bool Hterme_fmacc_range(t_cctx* cctx, Hterme*& d, const Hterme* a, const Hterme* b, t_Hmulcb cb, int lo, int hi);
bool Hterme_fmaccnotr_an(t_cctx* cctx, Hterme*& d, const Hterme* a, const Hterme* b, t_Hmulcb cb);
bool Hterme_fmaccnotr(t_cctx* cctx, Hterme*& d, const Hterme* a, const Hterme* b, t_Hmulcb cb);
// D += A·B over the result degrees lo..hi for operands of GMP integers alone
// and D's blocks there that the pairs reach dense GMP integers: the packed
// product where it pays, else degree by degree; D is not cleaned. false after
// an error (D to be dropped).
bool Hterme_fmacc_integers(t_cctx* cctx, Hterme* d, const Hterme* a, const Hterme* b, int lo, int hi);
// An operand of GMP rationals and integers as GMP integers over one
// denominator that each of its denominators divides (blocks/homog/ratmp_cd.h): the
// least common multiple of its own, or one given; blocks of numerators with
// the operand's positions (its index arrays lent, not copied).
struct t_Hnumerators {
  Hterme* s;
  mpz_t den;
  explicit t_Hnumerators(const Hterme* a);
  t_Hnumerators(const Hterme* a, const __mpz_struct* den);
  ~t_Hnumerators();
  t_Hnumerators(const t_Hnumerators&) = delete;
  t_Hnumerators& operator=(const t_Hnumerators&) = delete;

 private:
  void make(const Hterme* a);
};
// A·B in a fresh series (error 219 past the maximum degree); null with ok set
// when everything cancelled.
Hterme* Hmulterme(t_cctx* cctx, const Hterme* a, const Hterme* b, t_Hmulcb cb, bool* ok);

// ---- kind-5 values ----
coef Hmulpoly(t_cctx* cctx, const Hpoly& a, const Hpoly& b);
coef Hcoef_mulnotr_homog_homog(t_cctx* cctx, coef* a, int keepa, coef* b, int keepb, int par);
void Hcoef_fmaccnotr_homog_homog_homog(t_cctx* cctx, coef* d, coef& a, int keepa, coef& b, int keepb, int par);

// ---- products by numbers ----
// A ·= c in place (A becomes zero when nothing remains).
void HmcoefC(coef* a, const coef* c);
bool Hmultermecst(Hterme* s, const coef* c);
bool HmulHcoefcst(Hcoef* b, const coef* c);
bool HmulHcoefcst_indice(Hcoef* b, const coef* c, int first, int n);
bool HmulHcoefint_indice(Hcoef* b, int k, int first, int n);
bool hmulcoef_homog_nc_indice(Hcoef* d, int dp, const Hcoef* a, int ap, const Hcoef* b, int bp, int n);

// ---- truncation: the variable named "VHOMOG" bounds the total homogeneous
// degree while it takes part in the current truncation ----
int Homogistronc(t_cctx* cctx, t_variable** v);
// Whether the current truncation names a declared homogeneous variable itself.
bool Hvars_truncated(t_cctx* cctx);
Hterme* Hmultrterme(t_cctx* cctx, t_variable* v, const Hterme* a, const Hterme* b, t_Hmulcb cb,
                    const t_troncworkstack* stack, bool* ok);
bool Hterme_fmacctr(t_cctx* cctx, Hterme*& d, const Hterme* a, const Hterme* b, t_Hmulcb cb,
                    const t_troncworkstack* stack);
coef Hmultrpoly(t_cctx* cctx, const Hpoly& a, const Hpoly& b, const t_troncworkstack* stack);
coef Hcoef_multr_homog_homog(t_cctx* cctx, coef* a, int keepa, coef* b, int keepb, const t_troncworkstack* stack,
                             int par);
void Hcoef_fmacctr_homog_homog_homog(t_cctx* cctx, coef* d, coef& a, int keepa, coef& b, int keepb,
                                     const t_troncworkstack* stack, int par);
void HmcoeftrC(t_cctx* cctx, coef* a, const coef* c, const t_troncworkstack* stack);
Hterme* HmultrterC(t_cctx* cctx, Hterme* s, const coef* c, const t_troncworkstack* stack, bool* ok);

// The groups of a truncation that name variables of a block series
// themselves: a monomial stays when its degree in each group's variables is
// within the budget the group has left, as a term does in the recursive
// kernels. A group that names every variable bounds the total degree; one
// that names some of them is weighed monomial by monomial.
class t_Hgroupcut {
 public:
  t_Hgroupcut(t_cctx* cctx, t_variable* const* var, int nvar, const t_troncworkstack* stack);
  // Whether a group names one of the variables.
  bool active() const { return !m_budget.empty(); }
  // The highest total degree a monomial can have and stay; below the lowest
  // when a budget is negative (no monomial stays).
  int highest() const { return m_none ? -1 : m_highest; }
  // The exponent table of the blocks of degree d of the series being cut
  // (null, with the error said, when it cannot be had): the homogeneous
  // blocks' by default, those of a d'Alembert class otherwise.
  struct t_tables {
    const t_homogtabexp_base* (*get)(const void* user, int d);
    const void* user;
  };
  static t_tables homogeneous();
  // s less its monomials past the budgets, null when none stays; false in ok
  // (s freed) when a degree's table cannot be had.
  Hterme* cut(Hterme* s, bool* ok, t_tables tables = homogeneous()) const;
  // The product a·b over the degrees a group naming every variable leaves,
  // not yet cut (null when none is left); false in ok when it cannot be made
  // (error 219 past the maximum degree).
  Hterme* product(t_cctx* cctx, const Hterme* a, const Hterme* b, t_Hmulcb cb, bool* ok) const;

 private:
  bool keepsall(int d) const;
  bool keeps(const t_homogtabexp_base* t, int r) const;
  bool cut(Hcoef* b, int d, t_tables tables) const;
  std::vector<int> m_budget;             // one a group naming a variable
  std::vector<std::vector<int>> m_vars;  // the group's variables, by position
  int m_highest = INT_MAX;
  bool m_none = false;
};

// ---- monomial truncation: only the terms with the listed exponents ----
coef HmultrmonC(t_cctx* cctx, coef* a, int keepa, coef* c, int keepc, const troncmon* mon);
bool HmultrmonterC(t_cctx* cctx, Hcoef* b, int degree, const t_homogtabexp_base* table, const coef* c,
                   const int* flags, int nvar, const unsigned* e);
coef Hcoef_multrmon_homog_homog(t_cctx* cctx, coef* a, int keepa, coef* b, int keepb, const troncmon* mon, int par);

// What the monomial-truncated products ask of a block kind whose payload
// begins as Hpoly does (variables, series, count): its operand copies, the
// exponent table of a degree of a value (null after a run-time error), the
// cleaning of a result, the value of a product series of two operands, and the
// product callbacks of two operands (their userdata kept in the holder).
struct t_Hmulcb_holder {
  t_Hmulcb cb;
  alignas(8) unsigned char room[16];
};
struct t_Hmonops {
  coef (*take)(coef* a, int keep);
  const t_homogtabexp_base* (*table)(const coef& a, int d);
  void (*clean)(coef* a);
  coef (*wrap)(const coef& a, const coef& b, Hterme* r);
  void (*callbacks)(const coef& a, const coef& b, t_Hmulcb_holder& h);
};
// A times the number c, only the terms with the exponents mon lists.
coef Hmultrmon_cst(t_cctx* cctx, coef* a, int keepa, coef* c, int keepc, const troncmon* mon, const t_Hmonops& ops);
// A times B, the same terms.
coef Hmultrmon_pair(t_cctx* cctx, coef* a, int keepa, coef* b, int keepb, const troncmon* mon, int par,
                    const t_Hmonops& ops);

// A kind-5 operand as the callee holds it: a copy when the caller keeps it,
// else the caller's value (left zero).
coef Htake_homog(coef* a, int keep);
// A kind-5 operand released when the caller does not keep it (once when it is
// given twice).
void Hrelease2(coef* a, int keepa, coef* b, int keepb);
