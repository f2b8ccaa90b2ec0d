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
