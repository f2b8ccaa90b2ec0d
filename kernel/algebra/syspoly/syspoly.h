// The two sides of the polynomial-system solvers: a solver finds the roots of
// a system and hands each one to an answer collector, which builds the
// script's arrays; and the centre and half-width of a root's bounds, which
// both sides use.
#pragma once

class t_cctx;
class t_constante;
class t_idcommon;
class t_tableau;
struct couple;

// Called in the order Vinit, Vaddroot for each root (the n-variate form once
// per variable of a root), Vfinish (only when the count was not 0). The
// bounds stay the solver's: a collector copies what it keeps. Collectors are
// automatic objects of their entry functions, so no virtual destructor.
class answer_syspoly {
 public:
  virtual void Vinit(int count) = 0;
  // Root number root (from 0) lies in [lo1, hi1] x [lo2, hi2].
  virtual void Vaddroot(t_cctx* ctx, int root, const t_constante* lo1, const t_constante* hi1,
                        const t_constante* lo2, const t_constante* hi2) = 0;
  // Variable number var (from 0, in list order) of root number root lies in [lo, hi].
  virtual void Vaddroot(t_cctx* ctx, int root, int var, const t_constante* lo, const t_constante* hi) = 0;
  virtual void Vfinish() = 0;
  // Re-expresses the collected results in ctx.
  virtual void Vupdate(t_cctx* ctx) = 0;

 protected:
  ~answer_syspoly() = default;
};

// Vsolve returns the number of roots found (0 or more), or -1 on failure,
// in which case it called nothing on the collector.
class solver_syspoly {
 public:
  virtual int Vsolve(t_cctx* ctx, const t_tableau* equations, const couple* variables, answer_syspoly& answer) = 0;

 protected:
  ~solver_syspoly() = default;
};

// centre = (lo + hi) / 2 and halfwidth = (hi - lo) / 2, new values computed by
// the script arithmetic of ctx (exact bounds give exact results); the caller
// owns both. On an error of the arithmetic both are null.
void zlk_tableau_get_center_width2(t_cctx* ctx, const t_constante* lo, const t_constante* hi, t_idcommon*& centre,
                                   t_idcommon*& halfwidth);

// ---- the resultant engines ----
// Each finds the real solutions of a square system with rational
// coefficients in the listed variables and hands their boxes to the
// collector: two equations by resultants in each variable, n by a Dixon
// eliminant per variable. solve returns the count of boxes, 0 when there is
// none (and after error 648, some box undecided), -1 on failure; eps is the
// width asked of the eliminants' root intervals (0: the machine epsilon).
// Vsolve stays pure: the adapters below choose eps.
class solver_syspoly_2Q_resultant : public solver_syspoly {
 public:
  int solve(t_cctx* ctx, double eps, const t_tableau* system, const couple* variables, answer_syspoly& answer);
};
class solver_syspoly_NQ_resultant : public solver_syspoly {
 public:
  int solve(t_cctx* ctx, double eps, const t_tableau* system, const couple* variables, answer_syspoly& answer);
};

// The width a resultant engine gets from roots_numeric's count: 0 up to 30,
// else 2^-52 / count^2 (the square taken in doubles).
double syspoly_rootsnum_width(int count);
// The width a resultant engine gets from roots_interval's: 0 outside [0, 4e-16].
double syspoly_interval_width(double width);

// ---- linear systems ----
// Every equation of total degree at most 1 in the listed variables; the
// outputs are the solution, then two arrays of zeros. Each returns 1 (solved),
// 0 (no solution: all three outputs the constant 0) or -1 after a run-time
// error (outputs null). The dispatcher refuses more variables than equations
// (error 650) and picks the ring: residues modulo the prime of element 0, GMP
// rationals, Gaussian GMP rationals, else LAPACK in doubles.
int zlk_tableau_roots_num_linear_nvariate_real(t_cctx* ctx, const t_tableau* system, int count, t_idcommon*& roots,
                                               t_idcommon*& radii, t_idcommon*& flags, const couple* variables);
int zlk_tableau_roots_num_linear_approx_nvariate_real(t_cctx* ctx, const t_tableau* system, int count,
                                                      t_idcommon*& roots, t_idcommon*& radii, t_idcommon*& flags,
                                                      const couple* variables);
int zlk_tableau_roots_num_linear_finitefield_nvariate_real_selector(t_cctx* ctx, const t_tableau* system, int count,
                                                                    t_idcommon*& roots, t_idcommon*& radii,
                                                                    t_idcommon*& flags, const couple* variables);
// T is __mpq_struct or t_zratmp.
template <class T>
int zlk_tableau_roots_num_linear_exact_nvariate_real(t_cctx* ctx, const t_tableau* system, int count,
                                                     t_idcommon*& roots, t_idcommon*& radii, t_idcommon*& flags,
                                                     const couple* variables);

// ---- the entries ----
// Whether the array is a system the solvers take for the command: every
// element an equation in the listed variables (575, 571, 653), and for a
// non-linear one rational or real coefficients (649) and as many variables as
// equations (650). linear tells whether every equation has total degree at
// most 1. A modular system (roots_num only) must hold one prime (934).
bool tableau_solve_check(t_cctx* ctx, const t_tableau* system, const couple* variables, const char* command,
                         bool& linear);
// roots_interval(object, realonly, width, result [, variables]): in the
// numeric mode NUMRAT the work runs on a copy in NUMRATMP, whose GMP
// rationals the result keeps; the caller's object is untouched. A single
// polynomial asked for complex roots is error 853.
t_idcommon* roots_interval(t_cctx* ctx, const t_idcommon* object, bool realonly, t_idcommon*& result, double width,
                           const couple* variables);
// The hooks of the arrays' solve operations.
void syspoly_register();
