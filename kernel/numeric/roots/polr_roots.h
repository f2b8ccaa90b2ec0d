// Numeric roots and isolating intervals of the dense numeric polynomial kinds
// and of the series polynomials: per kind the complex root finder or the
// real-root isolation, on a copy in the number type that solver works on; for
// exact polynomials asked for real roots, isolating intervals turned into
// exact midpoints and radii. And the number helpers the root finders read.
#pragma once
#include "polynomials/polrd.h"
#include "runtime/records/records.h"

class t_cctx;
class t_idcommon;

// The largest finite double and the smallest positive normal one: the
// overflow and underflow limits of the double and quad root finders.
void getvalmax(double& out);
void getvalmin(double& out);
// The bit precision of an MPFR interval, that of its lower bound.
int get_prec(const t_intfpmp& x);

// The complex root finder these entries hand their copies to: all roots of a
// dense complex polynomial with their error radii and flags (1: the
// iterations did not settle); returns the number of roots.
int polrd_cplxroot_num(t_cctx* ctx, const t_polrdzdbl& p, bool realonly, int limit, t_idcommon*& roots,
                       t_idcommon*& radii, t_idcommon*& flags);
int polrd_cplxroot_num(t_cctx* ctx, const t_polrdzfpmp& p, bool realonly, int limit, t_idcommon*& roots,
                       t_idcommon*& radii, t_idcommon*& flags);
int polrd_cplxroot_num(t_cctx* ctx, const t_polrdzquad& p, bool realonly, int limit, t_idcommon*& roots,
                       t_idcommon*& radii, t_idcommon*& flags);

// roots_num_coef: a real class copied into its complex class PC; a complex
// class as it is; the exact classes with the real-only flag set through their
// isolating intervals (width 6e-15 / (10 a) for a > 0, else 2^-52): exact
// rational midpoints, radii and zero flags, three null arrays for no root.
template <class P, class PC>
int polrdimmreel_root_num_coef(t_cctx* ctx, const coef* c, bool realonly, int limit, t_idcommon*& roots,
                               t_idcommon*& radii, t_idcommon*& flags);
template <class P>
int polrdimmcplx_root_num_coef(t_cctx* ctx, const coef* c, bool realonly, int limit, t_idcommon*& roots,
                               t_idcommon*& radii, t_idcommon*& flags);
template <class P, class PC>
int polrdexactimmreel_root_num_coef(t_cctx* ctx, const coef* c, bool realonly, int limit, t_idcommon*& roots,
                                    t_idcommon*& radii, t_idcommon*& flags);
// q (empty on entry) = p with each coefficient enclosed in an MPFR interval
// at the current precision, as tight as it allows.
template <class P>
void polrdintfpmp_enclose(t_polrdintfpmp& q, const P& p);
// roots_interval_coef of the floating classes: that enclosure, then the
// isolation over intervals.
template <class P>
int polrdintfpmp_roots_interval_coef2(t_cctx* ctx, const coef* c, bool realonly, t_idcommon*& result, double width);
// The series polynomials: rebuilt with numeric polynomial leaves, then the
// entry of the kind they become.
template <class S>
int polrgen_roots_num_coef(t_cctx* ctx, const coef* c, bool realonly, int limit, t_idcommon*& roots,
                           t_idcommon*& radii, t_idcommon*& flags);
template <class S>
int polrgen_roots_interval_coef(t_cctx* ctx, const coef* c, bool realonly, t_idcommon*& result, double width);
