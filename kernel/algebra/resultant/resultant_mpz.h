// Resultants of integer and rational series by primes: the forms of a series
// that the modular library reads (term lists in two variables, prefix trees
// of the terms in more), the task of one prime that evaluates the variables
// above the second at points modulo the prime and interpolates them back, and
// what the last run did, for those who check it.
#pragma once
#include <gmp.h>
#include <atomic>
#include <vector>
#include "algebra/simodp/modscalar1.h"
#include "algebra/simodp/precomputepoint.h"
#include "algebra/simodp/upolymodp.h"
#include "parallel/zlk_parallel.h"
#include "runtime/records/records.h"

class t_cctx;
class t_idcommon;
class t_variable;

// Two script arrays of Vcoef_tabexp (coefficients; one exponent vector per
// listed variable) as n integer coefficients with the exponents of the first
// two listed variables. Both arrays are deleted and the pointers nulled; c
// holds t initialised integers (release with resultant_mpz_free).
void convert_bivariate_to_bipolympz(t_idcommon*& coefficients, t_idcommon*& exponents, __mpz_struct*& c, int*& ex,
                                    int*& ey, int& t);

// The terms as the leaves of a prefix tree over x1, ..., xn (n the number of
// exponent vectors): a node of level j (1 <= j < n) is a run of consecutive
// terms with the same exponents of x1..x(j+1). size[j] nodes at level j
// (size[0] = size[1], size[n] = t); exp[j][m] the exponent of x(j+1) in node m
// of level j, exp[0][m] that of x1 in node m of level 1, exp[n] that of x1 in
// every term, exp[n + j][m] that of x1 in node m of level j; par[j][m] the
// node of level j - 1 that node m of level j continues (par[0], par[1]: the
// identity). Both arrays are deleted and the pointers nulled.
void convert_multivariate_to_multipolympz(t_idcommon*& coefficients, t_idcommon*& exponents, __mpz_struct*& c,
                                          int**& exp, int**& par, int*& size, int& t);
// td[j][m], the total degree in x1..x(j+1) of node m of level j, for the
// levels 1 .. n - 1 of a prefix tree (td[0] empty).
void multipolympz_totaldegrees(const int* const* exp, const int* const* par, const int* size, int n,
                               std::vector<std::vector<int>>& td);
// Releases what the conversions made (null pointers are skipped); n is the
// number of variables of a prefix tree.
void resultant_mpz_free(__mpz_struct*& c, int t);
void resultant_mpz_free_tree(int**& exp, int**& par, int*& size, int n);

// One operand in the prefix-tree form.
struct t_multipolympz {
  __mpz_struct* c = nullptr;
  int** exp = nullptr;
  int** par = nullptr;
  int* size = nullptr;
  int t = 0;
  int n = 0;
  int high = 0;  // the highest power of x1
  // td[j][m] (1 <= j < n): the total degree in x1..x(j+1) of node m of level j
  std::vector<std::vector<int>> td;
  t_multipolympz() = default;
  t_multipolympz(const t_multipolympz&) = delete;
  t_multipolympz& operator=(const t_multipolympz&) = delete;
  ~t_multipolympz() {
    resultant_mpz_free(c, t);
    resultant_mpz_free_tree(exp, par, size, n);
  }
};

typedef t_modscalar1<unsigned int> t_resmod;
typedef simodp::t_upolymodp<unsigned int> t_respoly;
typedef t_precomputepoint<unsigned int, t_resmod> t_respowers;

// The evaluation of one prime: the level buffers of both operands (buffer j
// one residue per node of level j), the tables they are read through, the
// workspace of the library's bivariate resultant and the power table. The
// master borrows the prime task's buffers; each copy (one per worker, made
// with the master) owns its own and is claimed by one point task at a time.
class t_resultant_multivariate_evalprime_par {
 public:
  struct t_side {
    t_respoly* buf = nullptr;  // n buffers
    const int* const* exp = nullptr;
    const int* const* par = nullptr;
    const int* size = nullptr;
    int t = 0;
    int high = 0;  // the degree in x1 a lucky point keeps
    const std::vector<std::vector<int>>* td = nullptr;
  };
  // parallel: whether the points of the top level may run on the workers,
  // each of which then gets its copy
  t_resultant_multivariate_evalprime_par(const t_side& a, const t_side& b, int top, const int* levelmax, void* work,
                                         const t_respowers* table, const std::vector<t_variable*>& vars,
                                         bool parallel);
  // a copy of the master for another worker
  t_resultant_multivariate_evalprime_par(const t_resultant_multivariate_evalprime_par& master, int m);
  ~t_resultant_multivariate_evalprime_par();
  t_resultant_multivariate_evalprime_par& operator=(const t_resultant_multivariate_evalprime_par&) = delete;

  // The resultant with x(level+1) at the point (replaced, both forms, when
  // unlucky) and every variable above already set.
  coef eval(unsigned& point, unsigned& pointM, int level, t_cctx& ctx, std::atomic<int>* counter,
            std::atomic<bool>* cancel);
  // The same at the level of x3, as the residues of its coefficients in x2
  // (element i that of x2^i); empty with the flag set when cancelled.
  std::vector<unsigned> eval_dense(unsigned& point, unsigned& pointM, std::atomic<int>* counter,
                                   std::atomic<bool>* cancel);
  // eval on a copy, after the master's buffers of this level are copied in
  coef copy_eval(t_resultant_multivariate_evalprime_par& copy, unsigned& point, unsigned& pointM, int level,
                 t_cctx& ctx, std::atomic<int>* counter, std::atomic<bool>* cancel);
  // The resultant as a polynomial in x(level+1) and the variables below, for
  // the values set above; zero with the flag set when cancelled.
  coef eval_loop(int level, t_cctx& ctx, std::atomic<bool>* cancel);

  std::vector<unsigned> copy_eval_dense(t_resultant_multivariate_evalprime_par& copy, unsigned& point,
                                        unsigned& pointM, std::atomic<int>* counter, std::atomic<bool>* cancel);
  // Claims the instance for one point task (false when another holds it).
  bool claim() { return !m_busy.exchange(true, std::memory_order_acquire); }
  void release() { m_busy.store(false, std::memory_order_release); }
  int getworkercount() const { return m_workers; }
  std::vector<t_resultant_multivariate_evalprime_par*>& getcopies() { return m_copies; }
  int getlargestmax() const { return m_largest; }

 private:
  // x(a+1) at the point (replaced when unlucky), the level below evaluated;
  // the degrees in x2 of both operands there, or false when cancelled.
  bool setpoint(unsigned& point, unsigned& pointM, int a, std::atomic<int>* counter, std::atomic<bool>* cancel,
                int& dya, int& dyb);
  // The values at the points of the level of x3 interpolated into a
  // polynomial in x3 and x2.
  coef interpolate_dense(std::vector<std::vector<unsigned>>& values, const std::vector<unsigned>& pointsM,
                         t_variable* v, t_cctx& ctx);

  t_side m_a, m_b;
  int m_top;
  void* m_work;
  const int* m_levelmax;
  const t_respowers* m_table;
  std::vector<unsigned> m_power;
  std::vector<t_resultant_multivariate_evalprime_par*> m_copies;
  const std::vector<t_variable*>* m_vars;
  bool m_iscopy;
  int m_workers;
  int m_largest;
  std::atomic<bool> m_busy{false};
};

// The point task of the top level: values[index] := the evaluation at point
// index, on the master or on a free copy; at the level of x3, dense[index].
class t_resultant_multivariate_overeval_par
    : public t_parallelloop<t_resultant_multivariate_overeval_par, int> {
 public:
  t_resultant_multivariate_overeval_par(t_cctx& ctx, t_resultant_multivariate_evalprime_par* master, int owner,
                                        unsigned* points, unsigned* pointsM, int level, std::atomic<int>* counter,
                                        coef* values, std::atomic<bool>* cancel,
                                        std::vector<unsigned>* dense = nullptr)
      : t_parallelloop<t_resultant_multivariate_overeval_par, int>(ctx),
        m_master(master),
        m_owner(owner),
        m_points(points),
        m_pointsM(pointsM),
        m_level(level),
        m_counter(counter),
        m_values(values),
        m_cancel(cancel),
        m_dense(dense) {}
  void runcctx(int index, t_cctx& ctx);

 private:
  t_resultant_multivariate_evalprime_par* m_master;
  int m_owner;
  unsigned* m_points;
  unsigned* m_pointsM;
  int m_level;
  std::atomic<int>* m_counter;
  coef* m_values;
  std::atomic<bool>* m_cancel;
  std::vector<unsigned>* m_dense;
};

// The task of one prime: Res_x1(A, B) modulo primes[index] as a polynomial in
// x2..xn with 32-bit residues at results[index] (owned by the caller), or the
// cancel flag set. An
// unlucky prime (one that lowers a degree in x1) is replaced by the table
// prime at the shared counter, which moves on; a counter of -1 allows none.
class t_resultant_multivariate_overprime_par
    : public t_parallelloop<t_resultant_multivariate_overprime_par, int> {
 public:
  t_resultant_multivariate_overprime_par(t_cctx& ctx, const t_multipolympz& a, const t_multipolympz& b, int n,
                                         int np, unsigned* primes, const int* counts,
                                         const std::vector<t_variable*>& vars, coef* results,
                                         std::atomic<bool>* cancel, std::atomic<int>* counter)
      : t_parallelloop<t_resultant_multivariate_overprime_par, int>(ctx),
        m_a(&a),
        m_b(&b),
        m_n(n),
        m_np(np),
        m_primes(primes),
        m_counts(counts),
        m_vars(&vars),
        m_results(results),
        m_cancel(cancel),
        m_counter(counter) {}
  void runcctx(int index, t_cctx& ctx);

 private:
  const t_multipolympz* m_a;
  const t_multipolympz* m_b;
  int m_n, m_np;
  unsigned* m_primes;
  const int* m_counts;
  const std::vector<t_variable*>* m_vars;
  coef* m_results;
  std::atomic<bool>* m_cancel;
  std::atomic<int>* m_counter;
};

// 1 / prod_{i<k} (pointsM[k] - pointsM[i]) as a 32-bit residue coefficient.
coef resultant_evalDbm1_coef(t_cctx& ctx, const unsigned* pointsM, int k, t_resmod mod);

// What the last method run on this thread did.
struct t_resultant_mpz_stats {
  int method = 0;                // 1 bivariate, 2 multivariate, 3 rational, 4 one prime, 5 subresultants
  std::vector<unsigned> primes;  // the primes the images were taken with
  int chosen = 0;                // the primes the bound asked for
  int copies = 0;                // point evaluations that ran on a worker's copy
  int parallel_levels = 0;       // levels whose points ran as a parallel loop
};
const t_resultant_mpz_stats& resultant_mpz_laststats();
