// Real-root isolation on the interval (0, 1): Descartes' rule of signs,
// exact halving and Taylor shifts by one, and refinement of each isolating
// interval down to a requested width. The exact variant works on dense
// GMP-integer polynomials with rational bounds; the interval variant on dense
// MPFR-interval polynomials, where a sign can be undecided: it then raises a
// shared abort flag so that its caller retries at a higher precision.
//
// A working polynomial P is stored over the degrees 0..n and stands for the
// caller's polynomial on (lo, hi) through x = lo + (hi - lo)·t. Every root
// found is pushed on a lock-free list as an interval of the side's variable;
// side -1 stores [-hi, -lo]. A width < 0 (exact) or exactly -1 (intervals)
// asks for no refinement, 0 for 2^-52, a positive value is the width.
#pragma once
#include <atomic>
#include <gmp.h>
#include "numbers/common/common.h"
#include "parallel/queue.h"
#include "parallel/zlk_parallel.h"
#include "polynomials/polrd.h"

// One isolating interval of a result list; B is __mpq_struct[1] or t_intfpmp.
template <class B>
struct t_realroot_borne : objlist2 {
  B lo;
  B hi;
};
typedef t_realroot_borne<__mpq_struct[1]> t_realroot_borne_ratmp;
typedef t_realroot_borne<t_intfpmp> t_realroot_borne_intfpmp;

// Pushes a new node holding [lo, hi], or [-hi, -lo] when side < 0.
void realroot_listeborne_add(stlifo_singleconsumer* l, const __mpq_struct* lo, const __mpq_struct* hi, int side);
void realroot_listeborne_add(stlifo_singleconsumer* l, const t_intfpmp& lo, const t_intfpmp& hi, int side);
// The same with integer bounds, stored exactly in nodes of kind B
// (__mpq_struct[1] or t_intfpmp, the latter at the context's precision).
template <class B>
void realroot_listeborne_add(stlifo_singleconsumer* l, int lo, int hi, int side);
// Releases every node of the list and its bounds; the list is left empty.
template <class B>
void realroot_borne_clear(stlifo_singleconsumer* l);

// r = x·2^e, r live: the lower bound rounded toward minus infinity, the upper
// toward plus infinity, at r's precision.
void zlk_scalbn(t_intfpmp& r, const t_intfpmp& x, int e);
// r = x·2^e, r initialised; a negative e shifts right, truncating toward zero.
void zlk_scalbn(__mpz_struct* r, const __mpz_struct* x, int e);

// ---- exact variant ----
int polrd_realroot_inzeroone(t_cctx* ctx, const t_polrdintmp& p, stlifo_singleconsumer& list,
                             const __mpq_struct* lo, const __mpq_struct* hi, int side, double width);
int polrd_realroot_inzeroone_seq(t_cctx* ctx, const t_polrdintmp& p, stlifo_singleconsumer& list,
                                 const __mpq_struct* lo, const __mpq_struct* hi, int side, double width);
// p has at most one root in (0, 1); true when an interval was pushed.
bool polrd_realroot_inzeroone_refine(t_cctx* ctx, const t_polrdintmp& p, stlifo_singleconsumer& list,
                                     const __mpq_struct* lo, const __mpq_struct* hi, int side, double width);
// p vanishes at t = 0 and at t = 1.
bool polrd_realroot_inzeroone_refine_bound(t_cctx* ctx, const t_polrdintmp& p, stlifo_singleconsumer& list,
                                           const __mpq_struct* lo, const __mpq_struct* hi, int side, double width);
// out = p(x), exactly.
void polrd_realroot_evalbound(t_cctx* ctx, const t_polrdintmp& p, const __mpq_struct* x, __mpq_struct* out);
// Bounds over the positive and over the negative coefficients of p (both
// initialised by the caller).
void polrd_compute_rootbound(const t_polrdintmp& p, __mpq_struct* bpos, __mpq_struct* bneg);
// p(t) becomes p(t + 1).
void polrd_realroot_taylorshift(t_cctx* ctx, t_polrdintmp& p);
void polrd_realroot_taylorshift(t_cctx* ctx, t_polrdintfpmp& p);
// The shift by one that stops at the second sign variation of the shifted
// coefficients: 0, 1 (p then holds p(t + 1)) or 2 (p left all zero).
int polrd_realroot_taylorshift_with_signdescartes(t_cctx* ctx, t_polrdintmp& p);
int polrd_realroot_signdescartes(t_cctx* ctx, const t_polrdintmp& p);
bool polrd_realroot_signdescartes_samesign(t_cctx* ctx, const t_polrdintmp& p);

// ---- interval variant ----
int polrd_realroot_signdescartes_float(t_cctx* ctx, const t_polrdintfpmp& p, bool& undecided);
bool polrd_realroot_signdescartes_samesign_float(t_cctx* ctx, const t_polrdintfpmp& p, bool& undecided);
// A repeated root that is not a binary fraction keeps two sign variations in
// every interval around it: an interval narrower than 2^(8 - bits) of its
// upper bound that still has two or more is reported whole, as one cluster of
// roots (bits 0: the context's MPFR precision).
int polrd_realroot_inzeroone_float(t_cctx* ctx, const t_polrdintfpmp& p, stlifo_singleconsumer& list,
                                   const t_intfpmp& lo, const t_intfpmp& hi, int side, double width,
                                   std::atomic<bool>& abort, int bits = 0);
int polrd_realroot_inzeroone_float_seq(t_cctx* ctx, const t_polrdintfpmp& p, stlifo_singleconsumer& list,
                                       const t_intfpmp& lo, const t_intfpmp& hi, int side, double width,
                                       std::atomic<bool>& abort, int bits = 0);
// The first step of an isolation: w = the reversed polynomial shifted, count
// its variation count; the count when it is 0 or 1 (a single root refined),
// else 0 with w left built.
int polrd_realroot_inzeroone_float_part1(t_cctx* ctx, const t_polrdintfpmp& p, t_polrdintfpmp& w,
                                         stlifo_singleconsumer& list, const t_intfpmp& lo, const t_intfpmp& hi,
                                         int side, double width, int& count, std::atomic<bool>& abort);
// role: 1 the isolating interval itself, -2 a piece sharing its lower end,
// -3 its upper end, 0 a piece strictly inside.
bool polrd_realroot_inzeroone_float_refine(t_cctx* ctx, const t_polrdintfpmp& p, stlifo_singleconsumer& list,
                                           const t_intfpmp& lo, const t_intfpmp& hi, int side, double width,
                                           int role);
// out = hi.sup - lo.inf, rounded outward.
void diameter(t_intfpmp& out, const t_intfpmp& lo, const t_intfpmp& hi);

// The left half of a bisection as a scheduler task; the record owns nothing.
class t_partask_polrd_realroot1 : public t_paralleltask<t_partask_polrd_realroot1> {
 public:
  t_partask_polrd_realroot1(t_cctx& parent, const t_polrdintmp& p, stlifo_singleconsumer& list,
                            const __mpq_struct* lo, const __mpq_struct* hi, int side, int& count, double width)
      : t_paralleltask(parent), m_p(&p), m_list(&list), m_lo(lo), m_hi(hi), m_side(side), m_count(&count),
        m_width(width) {}
  int runcctx(t_cctx& cctx) {
    return *m_count = polrd_realroot_inzeroone(&cctx, *m_p, *m_list, m_lo, m_hi, m_side, m_width);
  }

 private:
  const t_polrdintmp* m_p;
  stlifo_singleconsumer* m_list;
  const __mpq_struct* m_lo;
  const __mpq_struct* m_hi;
  int m_side;
  int* m_count;
  double m_width;
};
class t_partask_polrd_realroot_float1 : public t_paralleltask<t_partask_polrd_realroot_float1> {
 public:
  t_partask_polrd_realroot_float1(t_cctx& parent, const t_polrdintfpmp& p, stlifo_singleconsumer& list,
                                  const t_intfpmp& lo, const t_intfpmp& hi, int side, int& count, double width,
                                  std::atomic<bool>& abort, int bits = 0)
      : t_paralleltask(parent), m_p(&p), m_list(&list), m_lo(&lo), m_hi(&hi), m_side(side), m_count(&count),
        m_width(width), m_abort(&abort), m_bits(bits) {}
  int runcctx(t_cctx& cctx) {
    return *m_count =
               polrd_realroot_inzeroone_float(&cctx, *m_p, *m_list, *m_lo, *m_hi, m_side, m_width, *m_abort, m_bits);
  }

 private:
  const t_polrdintfpmp* m_p;
  stlifo_singleconsumer* m_list;
  const t_intfpmp* m_lo;
  const t_intfpmp* m_hi;
  int m_side;
  int* m_count;
  double m_width;
  std::atomic<bool>* m_abort;
  int m_bits;
};
