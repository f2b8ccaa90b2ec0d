// The gcd of two series with integer coefficients in several variables, from
// their gcds modulo word-size primes: the images are taken in parallel (one
// prime per worker), those of a degree above the smallest are dropped for
// further primes, enough primes for a Mignotte bound are joined by Chinese
// remaindering, and the primitive part of the result is proven by exact
// divisions of both primitive inputs over the integers; a failed proof draws
// more primes. The series gcd reaches it through the hook the
// algebra's start-up registers.
#pragma once
#include <vector>
#include "numbers/libs/libs.h"
#include "runtime/records/records.h"

class t_cctx;
class t_idcommon;
class t_intmp2;
class t_serie;
class t_variable;

// Run-time error 720: the primes of the table are exhausted (the bound asks
// for more, or the valid ones ran out).
inline constexpr int ZLK_ERR_MGCD_NOPRIMES = 720;
// Run-time error 921: a negative power in an operand.
inline constexpr int ZLK_ERR_MGCD_NEGPOWER = 921;

// What one run did, for those who check it.
struct t_mgcd_stats {
  int bound_primes = 0;          // the primes the last bound asked for
  std::vector<unsigned> primes;  // the primes of the images joined, in order
  int dropped = 0;               // images dropped for too large a degree
  int failed_checks = 0;         // rebuilt gcds that did not divide the inputs
  bool coprime = false;          // an image of degree 0 ended the run
};

// True when p divides none of gamma (the gcd of the leading coefficients) and
// the two contents: the images modulo p keep their leading terms and the
// inputs do not vanish.
bool gcd_validate_prime(const t_intmp2& gamma, const t_intmp2& contA, const t_intmp2& contB, unsigned p);

// result := the gcd of A and B (non-zero, dense recursive polynomials over
// vars, every variable of either in the context's order, GMP integers at the
// leaves), its leading coefficient positive. False with result zero after a
// run-time error (720, 921). The images run over the workers the context
// allows.
bool gcd_mgcd2(t_cctx* ctx, const coef& A, const coef& B, const std::vector<t_variable*>& vars, coef& result,
               t_mgcd_stats* stats = nullptr);

// The ways to the gcd of A and B: the images modulo primes above, or FLINT's
// gcd of sparse polynomials (Hensel lifting for inputs of four variables or
// more that fill a quarter or more of the terms their total degree allows,
// its own choice of method otherwise) when the kernel is built with it. Both give the same
// value.
enum class t_mgcd_route { primes, flint };

// The route a script's gcd takes: the primes below some hundred terms, where
// both routes take under a millisecond and FLINT need not be loaded; FLINT
// above, where it is the faster when it can run.
t_mgcd_route gcd_mgcd_route(const coef& A, const coef& B, const std::vector<t_variable*>& vars);

// result := the gcd of A and B (as gcd_mgcd2) by the route asked. False with
// result zero after a run-time error, or, with no error set, when the route
// cannot run: FLINT not built or not loaded, or its methods giving up.
bool gcd_mgcd2_by(t_cctx* ctx, const coef& A, const coef& B, const std::vector<t_variable*>& vars,
                  t_mgcd_route route, coef& result);

// The gcd of two series with integer coefficients as a new identifier, or
// null after a run-time error; the operands are read only. The route is
// gcd_mgcd_route's, the primes when FLINT cannot run.
t_idcommon* gcd_mgcd(t_cctx* ctx, const t_serie* a, const t_serie* b);

#ifdef ZELK_HAVE_FLINT
// The two operands of a call of FLINT and its result, in a lexicographic
// context over vars.size() variables with vars[0] first. A and B (dense
// recursive over vars, nested in their order, the first outermost, integers
// at the leaves) are read in at construction; converted is false at a leaf
// that is no integer or a variable not in vars. All is cleared however the
// call ends, a refused number (error 436) included.
struct t_flint_operands {
  fmpz_mpoly_ctx_t fc;
  fmpz_mpoly_t a, b, r;
  bool converted = false;
  t_flint_operands(const coef& A, const coef& B, const std::vector<t_variable*>& vars);
  ~t_flint_operands();
  t_flint_operands(const t_flint_operands&) = delete;
  t_flint_operands& operator=(const t_flint_operands&) = delete;

 private:
  void clear();
};
// And back: the dense recursive coefficient of G over the same variables.
coef coef_of_flint_mpoly(const fmpz_mpoly_struct* G, const std::vector<t_variable*>& vars,
                         const fmpz_mpoly_ctx_struct* fc);
#endif
