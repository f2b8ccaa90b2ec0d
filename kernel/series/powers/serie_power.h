// Powers of coefficients of every kind by integer, real and complex exponents.
// Non-negative 32-bit integer powers are products; any other real exponent
// expands the base by J.C.P. Miller's recurrence on the dense recursive form,
// as far as the degree truncation of the context allows.
#pragma once
#include <cstdint>
#include <vector>
#include "runtime/records/records.h"

class t_cctx;

// The parallel flags of a recurrence's cell operations: the products of the
// operand's cells a by the result's cells b made before, and the sum of a
// result cell's products. Each cell is counted once, and only when the
// context could run in parallel at all; an operation gets the workers only
// when its pairs of numbers are worth them. (Asked by each product itself, the
// count of its operands costs, on the many small cells of a series truncated
// in a few degrees, more than a worker ever gives back.)
class t_recurflags {
 public:
  // na cells of a and nb of b, the cells of b only read once made
  t_recurflags(t_cctx* ctx, const coef* a, int na, const coef* b, int nb);
  // A result cell's sum begins.
  void begin() { m_held = 0; }
  // The flag of the product a[i] * b[k], whose terms the sum then holds.
  int product(int i, int k);
  // The flag of the sum of the products since begin.
  int sum() const;

 private:
  uint64_t count(std::vector<uint64_t>& counted, const coef* cells, int k);
  bool m_could;
  const coef* m_a;
  const coef* m_b;
  std::vector<uint64_t> m_na, m_nb;  // UINT64_MAX: not counted yet
  uint64_t m_held = 0;
};

// s to the integer power n (negative allowed); s is consumed.
coef puissance(coef s, int n);
// s to the real power alpha; s is consumed, alpha stays the caller's.
coef puissance_alpha(coef s, coef alpha);
// The recurrence itself, in ctx (dense mode, truncated variables first); base
// and alpha stay the caller's.
coef puissance_polynome(t_cctx* ctx, const coef& base, const coef& alpha);
// f(ctx, s', arg) with s' the value of s in a private context ctx switched to
// the dense form with the truncated variables first; the result comes back in
// the caller's order and form. s is consumed.
coef zlk_dense_truncated(coef s, coef (*f)(t_cctx*, const coef&, const void*), const void* arg);
// The same for a value holding blocks, which the blocks above register at
// start-up: the expansion runs on their recursive form and comes back in blocks.
typedef coef (*t_dense_truncated_blocks_fn)(coef s, coef (*f)(t_cctx*, const coef&, const void*), const void* arg);
void zlk_serie_setdensetruncated_blocks(t_dense_truncated_blocks_fn f);
// Whether the power x^n of a value holding blocks can be held, which the
// blocks above register at start-up: the tables of the result's degree are
// sized before any product builds the lower ones (false after the run-time
// error that says why).
typedef bool (*t_power_blocks_fit_fn)(const coef& x, unsigned int n);
void zlk_serie_setpower_blocksfit(t_power_blocks_fit_fn f);
// Whether a coefficient of kind1 or kind2 lies anywhere in the polynomial tree
// of c (c itself included).
bool zlk_coef_treeholds(const coef& c, int kind1, int kind2 = -1);
// The variables of ctx's truncation take its first ranks, in the order they
// have among themselves, in a private order; homogeneous ones too (for values
// without blocks).
void zlk_reorder_truncated_first(t_cctx* ctx);
// base to the power expo, picked by the exponent's kind; both are consumed.
coef exponentiation(coef base, coef expo);
