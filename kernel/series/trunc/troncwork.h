// Prepared degree truncation (t_troncwork, owned by the context) and one level
// of a truncated product (t_troncworkstack, on the kernel's stack).
//
// A level holds the remaining budget of every group in an int array that its
// maker supplies; a child of a parallel level copies the array into its own
// buffer so that sibling tasks never share budgets, a child of a sequential
// level shares its parent's array and restores every change.
#pragma once
#include <climits>
#include <cstdint>
#include <cstdio>
#include <vector>
#include "runtime/records/records.h"
#include "runtime/containers/containers.h"

struct troncature;
class t_variable;

enum etronccomplex : uint32_t {
  etronccomplex_single = 1,   // one group
  etronccomplex_nodep = 2,    // several groups, no variable in two of them
  etronccomplex_complex = 3,  // some variable in several groups
};

class t_troncwork {
 public:
  t_troncwork(const troncature* t, t_basicvector<int>& flags);
  t_troncwork(const troncature* t, t_basicvector<int>* flags) : t_troncwork(t, *flags) {}
  explicit t_troncwork(const t_troncwork* other);
  // A copy with the budgets left once v took d degrees (a negative d gives
  // degrees back), as a product's level below v^d has them.
  t_troncwork(const t_troncwork* other, const t_variable* v, int64_t d);
  // A copy with the budgets of its groups given (each saturated to the int
  // range); loose: grown past the truncation's own for one product, which
  // the truncation itself cuts after (products made under it are not grown
  // again).
  t_troncwork(const t_troncwork* other, const int64_t* budgets, bool loose);
  ~t_troncwork() {}

  void init(const troncature* t, t_basicvector<int>& flags);
  int getnivh(const t_variable* v) const;
  // Whether a group of v holds another variable (the budgets v takes matter
  // below v only then).
  bool sharesgroup(const t_variable* v) const;
  uint64_t getsizeniv() const { return m_niv.getsize(); }
  uint64_t getsizepos() const { return m_pos.getsize(); }
  int64_t getworksize() const { return 4 * (int64_t)(getsizeniv() + getsizepos()); }
  unsigned getcomplexity() const { return m_complexity; }
  t_basicvector<int>* getflagtrvector() const { return m_flags; }
  const int* getniv() const { return m_niv.getdata(); }
  const int* getpos() const { return m_pos.getdata(); }
  void debug(FILE* f) const;
  bool isloose() const { return m_loose; }
  // The groups of the variable of context index i into g (at most
  // getsizeniv() of them), their count returned: 0 for a variable outside
  // the truncation.
  int groupsof(int i, int* g) const;

 private:
  uint32_t m_complexity;
  bool m_loose = false;
  t_basicvector<int> m_pos;
  t_basicvector<int> m_niv;
  t_basicvector<int> m_shared;  // per group: 1 when it holds several variables
  t_basicvector<int>* m_flags;
};

class t_troncworkstack {
 public:
  // First level: budgets and positions copied from the record into buf.
  t_troncworkstack(const t_troncwork* w, int* buf);
  // Child level: its own copy in buf when the parent is parallel, else shared.
  t_troncworkstack(const t_troncworkstack* parent, int* buf);

  void prepare_updatetr(const t_variable* v, int& budget);
  int getnivh() const;
  int getnivh(const t_variable* v) const;
  void updatetr(int64_t delta) {
    if (m_complexity == etronccomplex_complex) updatetr_complex(delta);
    else spend(m_niv[m_selected], delta);
  }
  void updatetr_complex(int64_t delta);
  void setsequential() { m_parallel = false; }
  bool getparallel() const { return m_parallel; }
  int64_t getworksize() const { return m_worksize; }
  const t_troncwork* gettroncwork() const { return m_work; }
  const int* getniv() const { return m_niv; }

 private:
  int nivh_at(int s) const;
  // A budget moved by a term's degree. A degree so far from the order that the
  // budget would leave the int range (x^-2147483647 under a truncation) stops
  // the operation with a run-time error; the budget saturates.
  static void spend(int& level, int64_t delta) {
    const int64_t moved = level + delta;
    if (moved > INT_MAX || moved < INT_MIN) {
      level = delta > 0 ? INT_MAX : INT_MIN;
      budget_overflow(delta);
    } else {
      level = (int)moved;
    }
  }
  static void budget_overflow(int64_t delta);

  const t_troncwork* m_work;
  int* m_niv;
  int32_t m_nniv;
  int* m_pos;
  int32_t m_npos;
  int64_t m_worksize;
  int32_t m_selected;
  uint32_t m_complexity;
  bool m_parallel;
};

// A stack buffer for a child level of parent when it needs one of its own.
#define ZLK_TRONC_CHILDBUF(parent, forced)                                             \
  (((forced) || (parent)->getparallel())                                              \
       ? static_cast<int*>(__builtin_alloca_with_align((parent)->getworksize() + 16, 128)) \
       : nullptr)

class t_cctx;

// The context in which the coefficient of x^d of a result is computed, so
// that its own products, divisions and powers keep only what the truncation
// leaves beside x^d: a copy of ctx whose budgets x^d has taken, the thread's
// current context while this lives. ctx itself when d is 0 or no group of x
// holds another variable.
class t_tronccell {
 public:
  t_tronccell(t_cctx* ctx, const t_variable* x, int64_t d);
  ~t_tronccell();
  t_tronccell(const t_tronccell&) = delete;
  t_tronccell& operator=(const t_tronccell&) = delete;
  t_cctx* get() const { return m_ctx; }

 private:
  t_cctx* m_ctx;
  t_cctx* m_own = nullptr;
};

// A truncation keeps the terms whose degree in the variables of each group
// (0 for a variable a term lacks) is at most the group's budget. The kernels
// weigh a term's degrees variable by variable as they descend, dropping it at
// the first budget it passes, and never weigh a variable it lacks: that keeps
// exactly those terms only when no budget is negative and no variable of a
// group of several has a negative power in the operands (a lone variable's
// they weigh pair by pair). Otherwise a product is made under budgets grown by
// what those negative powers can give back (and at least 0), which lose no
// kept term, and is then cut by the rule.
//
// The grown budgets of ctx's truncation for the product of a and b, one a
// group: false when the kernels' own way is exact for them (or ctx's
// truncation is already grown), budgets then untouched.
bool zlk_tronc_loosen(t_cctx* ctx, const coef& a, const coef& b, std::vector<int64_t>& budgets);
// c less its terms past the truncation w by the rule above, in place; a
// number is a term of degree 0 (the product whose result it is had a
// variable: a product of two numbers is never grown nor cut).
void zlk_tronc_cutexact(t_cctx* ctx, const t_troncwork* w, coef& c);
// The context of one product under grown budgets: a copy of ctx whose
// truncation is grown as zlk_tronc_loosen says, the thread's current context
// while this lives; active() false (and get() ctx) when no growing is needed.
class t_troncloose {
 public:
  t_troncloose(t_cctx* ctx, const coef& a, const coef& b);
  // The same for base^n made by products: its partial products are cut only
  // at the end, for a term a cut dropped could still meet negative powers.
  t_troncloose(t_cctx* ctx, const coef& base, unsigned n);
  // The same for the quotient a/b, whose cells are cut as they are made:
  // grown by a's negative powers where b has none (where b has some, the
  // quotient's are unbounded, and nothing is grown).
  struct t_quotient {};
  t_troncloose(t_cctx* ctx, const coef& a, const coef& b, t_quotient);
  // The same for base^alpha, alpha not a natural number, made by its
  // recurrence, whose cells are cut as they are made: grown as base^n is for
  // the least n at least |alpha|.
  struct t_power {};
  t_troncloose(t_cctx* ctx, const coef& base, double alpha, t_power);
  ~t_troncloose();
  t_troncloose(const t_troncloose&) = delete;
  t_troncloose& operator=(const t_troncloose&) = delete;
  bool active() const { return m_own != nullptr; }
  t_cctx* get() const { return m_own ? m_own : m_ctx; }
  // The result cut by ctx's own truncation.
  void cut(coef& c) const;

 private:
  void own(const int64_t* budgets);
  t_cctx* m_ctx;
  t_cctx* m_own = nullptr;
};

// Whether ctx's truncation keeps no term of degree d in v (d past v's budget).
bool zlk_tronc_pastbudget(t_cctx* ctx, const t_variable* v, int64_t d);
// c less its terms past ctx's truncation (a product by 1 would keep no more);
// c is consumed. A number is kept whole.
coef zlk_tronc_keep(t_cctx* ctx, coef c);
