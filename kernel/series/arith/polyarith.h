// Sums and products of sparse recursive polynomials: the entries that the
// coefficient table holds for kind 1, and the kernels behind them.
//
// Calling convention of the table: operands with a keep flag of 0 are consumed.
// "c independent of P" is a coefficient without P's variable: a number, a
// fraction, a Fourier block, a numeric polynomial, or a sparse polynomial in a
// later variable.
#pragma once
#include <atomic>
#include <cstdint>
#include "series/recpoly/ordoncoef.h"
#include "series/recpoly/polynome.h"

class t_troncworkstack;
template <class T>
class t_basicvector;
namespace zlk_flat {
class t_flatleaves;
class t_flatreader;
}

// ---- sums and products by an independent coefficient ----
coef poly_add(t_cctx* ctx, coef* P, int ka, coef* Q, int kb, int par);
coef Jaddpoly_cst(t_cctx* ctx, coef* P, int ka, coef* c, int kc, int par);
coef Jaddcst_poly(t_cctx* ctx, coef* c, int kc, coef* P, int ka, int par);
coef Jmulpoly_cst(t_cctx* ctx, coef* P, int ka, coef* c, int kc, int par);
coef Jmulcst_poly(t_cctx* ctx, coef* c, int kc, coef* P, int ka, int par);
coef Jmultrpoly_cst(t_cctx* ctx, coef* P, int ka, coef* c, int kc, const t_troncworkstack* W, int par);
coef Jmultrcst_poly(t_cctx* ctx, coef* c, int kc, coef* P, int ka, const t_troncworkstack* W, int par);
// P (its storage taken) times c times v^s under the truncation.
coef Jmultrpolymono(t_cctx* ctx, polynome P, coef* c, int s, int kc, const t_troncworkstack* W);

// c added into the degree-0 term of a list; returns the new first term.
terme* Jaddpolycoef(t_cctx* ctx, terme* L, coef* c, int kc, int par);
// R = P + Q, both in the same variable.
void poly_add_poly_same_seq(t_cctx* ctx, polynome& R, polynome& P, int a, polynome& Q, int b);
void poly_add_poly_same_par(t_cctx* ctx, polynome& R, polynome& P, int a, polynome& Q, int b);
// P times c with the degrees shifted by s.
coef Jmulpoly_cst_an(t_cctx* ctx, coef* P, int ka, coef* c, int kc, int s, int par);
coef Jmulpoly_cst_an_nopar(t_cctx* ctx, coef* P, int ka, coef* c, int kc, int s);

// ---- products and fused multiply-accumulate dest += a*b ----
void fmaccnotr_polypoly(t_cctx* ctx, coef* dest, coef& a, int ka, coef& b, int kb, int par);
void fmacctr_polypoly(t_cctx* ctx, coef* dest, coef& a, int ka, coef& b, int kb, const t_troncworkstack* W,
                      int par);
void fmacc_polycons(t_cctx* ctx, coef* dest, coef& P, int kp, coef& c, int kc, int par);
void fmacc_conspoly(t_cctx* ctx, coef* dest, coef& c, int kc, coef& P, int kp, int par);
void fmacctr_polycons(t_cctx* ctx, coef* dest, coef& P, int kp, coef& c, int kc, const t_troncworkstack* W,
                      int par);
void fmacctr_conspoly(t_cctx* ctx, coef* dest, coef& c, int kc, coef& P, int kp, const t_troncworkstack* W,
                      int par);
coef Jmulpoly_poly(t_cctx* ctx, coef* a, int ka, coef* b, int kb, int par);
coef Jmultrpoly_poly(t_cctx* ctx, coef* a, int ka, coef* b, int kb, const t_troncworkstack* W, int par);

// The slot of dest that accumulates terms in v (a polynomial in v), or null
// when dest's kind cannot hold one.
coef* fmacc_polyinsert(t_cctx* ctx, coef* dest, t_variable* v);

// Pairs of numbers (the product of the operands' number counts) above which a
// product runs as jobs: below, waking the workers costs more than they save.
inline constexpr int64_t ZLK_POLYMUL_PARTHRESHOLD = 1500000;
// The threshold in force (tests lower it to reach the parallel kernels).
extern int64_t g_zlk_polymul_parpairs;
// Whether the sum (sum true) or the product by an independent coefficient of a
// and b is worth running as jobs, by the same threshold: a product's pairs of
// numbers; for a sum, both operands holding a sixteenth of it in numbers.
bool poly_parwork(const coef& a, const coef& b, bool sum);

// How many same-variable products took each kernel (diagnostics for tests):
// seq and par count whether a product ran as jobs, on the flattened kernel too.
// parts counts the flattened products that cut a degree in parts for the jobs,
// spared those that freed the statement's target first.
struct t_polymul_paths {
  // cut: truncated products made as whole ones cut (series/flat/polymul_cut.h);
  // uncut: of those, the flat kernels' ones whose truncation drops nothing;
  // capped: of numeric leaves, those whose kernel kept to a variable's own
  // bound beside its group
  std::atomic<long> seq{0}, par{0}, fallback{0}, flat{0}, parts{0}, spared{0}, cut{0}, uncut{0}, capped{0};
  void reset() { seq = par = fallback = flat = parts = spared = cut = uncut = capped = 0; }
};
extern t_polymul_paths g_zlk_polymul_paths;

// A product that nothing can make fail any more frees the series its result
// will replace (t_cctx::setSpareTarget), so that the two are not held together.
void zlk_polymul_freetarget(t_cctx* ctx);

// Untruncated product of a and b (same main variable, sparse or dense) when all
// their numbers are doubles: *out receives it, in a's form, and the answer is
// true; false, with nothing done, for other operands. par runs the degrees of
// the main variable as jobs.
//
// cut: a truncation the product is made under. The pairs of terms that pass a
// group's budget make only terms the truncation drops, and are left out; the
// terms it drops are never made; every other sum is made of the same products
// in the same order as in the whole product, so the product is the whole one
// cut, bit for bit.
struct t_zlk_flatcut {
  const t_basicvector<int>* flags;  // group of each variable, by context index; -1: none
  int ng;                           // groups, at most kMaxGroups
  static constexpr int kMaxGroups = 8;
  int64_t budget[kMaxGroups];       // a term is kept when its degrees in a group add up to at most this
  // bounds of single variables beside their groups (a variable bounded alone
  // and in a total degree too): a term is kept when the degree of variable
  // capvar[k] (by context index) is at most cap[k]
  int ncap = 0;
  int capvar[kMaxGroups] = {};
  int64_t cap[kMaxGroups] = {};
};
// leaves: the doubles over the variables it takes (the last ones in the
// context order, the main one not among them) become its leaves; reader: the
// leaves of the operands it reads are read as polynomials of doubles in its
// variables; both as in the exact product (series/flat/polymul_flatexact.h).
bool zlk_polymul_flat_dbl(t_cctx* ctx, coef* out, const coef& a, const coef& b, bool par,
                          const t_zlk_flatcut* cut = nullptr, const zlk_flat::t_flatleaves* leaves = nullptr,
                          const zlk_flat::t_flatreader* reader = nullptr);
// Whether products may take it (tests switch it off to reach the list kernels).
extern bool g_zlk_polymul_flat;
// Untruncated product of a and b (same main variable, sparse or dense) whose
// leaves are all blocks of exact numbers, as one product over the whole
// outer series instead of one per pair of leaves: the block layer fills it at
// start-up. *out receives it, in a's form, and the answer is true; false,
// with nothing done, for other operands.
typedef bool (*t_zlk_blockleaves_mul)(t_cctx* ctx, coef* out, const coef& a, const coef& b, bool par);
extern t_zlk_blockleaves_mul g_zlk_blockleaves_mul;
// The same for leaves that are numeric polynomials in one variable (the
// modes POLYV and POLPV): the numeric polynomials fill it at start-up. cut: a
// truncation the product is made under, as in zlk_polymul_flat_dbl (its
// groups may take the leaves' variable); null for the whole product.
typedef bool (*t_zlk_numleaves_mul)(t_cctx* ctx, coef* out, const coef& a, const coef& b, bool par,
                                    const t_zlk_flatcut* cut);
extern t_zlk_numleaves_mul g_zlk_numleaves_mul;
// The normal form of a node in those modes, its coefficients in theirs: a
// node whose coefficients are all numbers is a numeric polynomial of its
// variable, dense where dense is set. The numeric polynomials fill it too.
typedef void (*t_zlk_numleaves_fold)(coef& c, bool dense);
extern t_zlk_numleaves_fold g_zlk_numleaves_fold;
// c, a node just made or changed whose coefficients are in normal form, in
// ctx's: folded as above where ctx's leaves are numeric polynomials (a dense
// node into a dense leaf, a sparse one into a sparse leaf), as it is in the
// other modes, which pay only the test inline. Memory refused (error 436): c
// goes and is left zero.
void zlk_numleaves_fold(coef& c);
inline void zlk_numleaves_normal(t_cctx* ctx, coef& c) {
  if ((c.flag == BH_POLY || c.flag == BH_POLP) && zlk_mode_numleaves(ctx)) zlk_numleaves_fold(c);
}
// The same for c and the levels below it along its terms of degree 0 (where
// the products insert a level of a later variable), trimmed first, from the
// deepest up: a level emptied, or made a number, may change those above it.
void zlk_numleaves_normalchain(t_cctx* ctx, coef& c);
// Most entries of its dense sums: 2^18 (2 MB, which stays in cache); more
// variables form the chunks when the inner box is larger.
extern uint64_t g_zlk_polymul_flatbox;
// Least products of a part of a degree that its jobs share; 0: a range's share
// of the product (tests set 1 to cut at every degree of the next variable).
extern uint64_t g_zlk_polymul_flatpiece;
// Most bytes of the plan of a flattened product (its pairs of blocks); a larger
// plan leaves the product to the list kernels. Tests lower it.
extern uint64_t g_zlk_polymul_flatplan;
// Sums a box keeps at least when the variables of a truncation leave it for
// the chunk key (256; tests lower it to reach that on small operands).
extern uint64_t g_zlk_polymul_cutbox;

// Freeing a series of at least this many nodes goes to the workers when more
// than one takes jobs; the count of such frees. The nodes are judged from the
// first two levels and the degrees of the lists below them, at most what they
// hold (twice the 150,000 nodes of f*(f+1), f = (1+x+y+z+t)^20). Below, one
// thread frees faster than waking the others. A product made by the workers
// lies in their caches and blocks: one thread freeing the 52,000 nodes of
// f*(f+1), f = (1+x+y+z+t)^15 (judged as 93,000), made on 8 workers, waited
// on a node at a time for about a third of the product's own time.
inline constexpr uint64_t ZLK_POLYFREE_PARNODES = 32768;
extern uint64_t g_zlk_polyfree_parnodes;
extern std::atomic<uint64_t> g_zlk_polyfree_parallel;
// The frees whose nodes were walked to judge them (diagnostics for tests).
extern std::atomic<uint64_t> g_zlk_polyfree_judged;
// The dense series of Fourier block leaves holding four times that many GMP
// fractions freed by the workers.
extern std::atomic<uint64_t> g_zlk_polpfree_parallel;

