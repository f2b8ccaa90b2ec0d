/*
 * Supplies the fallback bodies for cells of the coefficient operation table that a kind has not
 * filled. Cells a script can reach raise a run-time error through missing, missing_routine or
 * zlk_runerror, then come back with a harmless result. The block-layer defaults, from memcalloc
 * on, raise an internal error and do not return. A third group does real work by going back
 * through the operand's own record, as the fused multiply-adds at the end do with the product
 * cells. Where an operand comes with a keep flag, 0 means it was handed over, so a refusal has to
 * release it as a successful call would.
 */
#include "coef/coefvtable_default.h"
#include <cstdio>
#include "coef/coef_cctxsettings.h"
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/files/files.h"
#include "runtime/system/system.h"

// The range test runs before the table is read, so a damaged kind number gives "invalid" in the
// message instead of an access outside the records. With 128 kinds, 127 is looked up, while 128
// and -1 are not. The text is the record's internal name, which suits internal errors; user
// messages take coef_kindword instead.
static const char* kindname(int k) { return (k < 0 || k >= ZLK_COEF_NKIND) ? "invalid" : g_zlk_coef_vtable[k].name; }
// The noreturn mark lets value-returning defaults such as the Hcoef_export one end on this call
// without a return statement. The kind goes out both as a number and as a name, so it can still be
// identified when the name is "invalid".
[[noreturn]] static void ice_kind(int n, const char* fn, int k) { zlk_iceerror(n, fn, k, kindname(k)); }
// The kinds are reported in the order given, so the caller decides which block or coefficient
// comes first in the message.
[[noreturn]] static void ice_pair(int n, const char* fn, int k1, int k2) {
  zlk_iceerror(n, fn, k1, kindname(k1), k2, kindname(k2));
}

// The kind as a user reads it.
static const char* shownkind(int k, char (&)[64]) { return coef_kindword(k); }
// The callers' code after this call relies on control coming back: that is where they release
// operands and build the result. Nothing here touches the operand, so the kind must be read from
// it before it is released.
static void missing(const char* op, int k) {
  char b[64];
  zlk_runerror(516, zlk_operationword(op), shownkind(k, b));
}
// Gives code outside this source file the same error 516 as the static helper. It releases nothing
// and returns nothing, so the caller still has to dispose of its operand and choose a result.
void coefvtable_refused(const char* op, int kind) { missing(op, kind); }
// Error 516 takes one text for the operation and one for the kind, so the two kinds are first
// joined into one: a number and a series give "number, series". The order is that of the operands,
// and snprintf cuts the text at 139 characters instead of overrunning the buffer.
static void missing(const char* op, int k1, int k2) {
  char b1[64], b2[64], both[140];
  snprintf(both, sizeof both, "%s, %s", shownkind(k1, b1), shownkind(k2, b2));
  zlk_runerror(516, zlk_operationword(op), both);
}
// For cells that build a coefficient from plain values or a file: no operand exists whose kind
// could be named, so the routine's name is the one detail given.
static void missing_routine(const char* routine) { zlk_runerror(473, routine); }

// One body for two cells with the same signature: op 1 reports "+", op 0 reports "*". The last int
// plays no part in a refusal.
template <int op>
coef coefvtable_default_operatorcctx2(t_cctx*, coef* a, int keepa, coef* b, int keepb, int) {
  // Both flags are read here, before the release below can change them.
  missing(op ? "+" : "*", a->flag, b->flag);
  dropcoef(a, keepa);
  // The same coefficient may stand on both sides, as in x + x. Then a and b are one pointer that
  // dropcoef has already dealt with under keepa, and the test keeps it from being released a
  // second time through b.
  if (!keepb && b != a) annulcoef(b);
  return coef_zero();
}
// The template body is visible in this source file alone, so other files can link only against the
// values of op instantiated here. A further value would need its own line.
template coef coefvtable_default_operatorcctx2<0>(t_cctx*, coef*, int, coef*, int, int);
template coef coefvtable_default_operatorcctx2<1>(t_cctx*, coef*, int, coef*, int, int);

// Serves whatever storage form the block has: the form is read from h->compact at run time and
// written into the reported name, so a block with compact 2 shows as <Compact=2>. The kinds
// reported are the block's, then the multiplier's.
void coefvtable_default_Hcoef_HmultrmonterC(t_cctx*, Hcoef* h, t_homogtabexp_base const*, coef const* a, int const*,
                                            int, unsigned int const*) {
  char fn[128];
  snprintf(fn, sizeof fn, "coefvtable_default_Hcoef_HmultrmonterC<Compact=%d>", (int)h->compact);
  ice_pair(1109, fn, h->kind, a->flag);
}

// Operations a script can apply to an unsuitable kind: a run-time error and zero.
static coef runerror_zero(t_cctx* ctx, int n, coef* a, int keep) {
  zlk_runerror(ctx, n);
  // The operand is settled on the failing path as well, so a caller that passed keep 0 must not
  // release it again after the error.
  dropcoef(a, keep);
  return coef_zero();
}
// Error 135 is raised without an operation name, so this body can stand in any one-operand cell
// with the same signature without giving a misleading message.
coef coefvtable_default_stdfunc(t_cctx* ctx, coef* a, int keep) { return runerror_zero(ctx, 135, a, keep); }
coef coefvtable_default_abs(t_cctx* ctx, coef* a, int keep) { return runerror_zero(ctx, 138, a, keep); }
coef coefvtable_default_nint(t_cctx* ctx, coef* a, int keep) { return runerror_zero(ctx, 35, a, keep); }
coef coefvtable_pent(t_cctx* ctx, coef* a, int keep) { return runerror_zero(ctx, 34, a, keep); }
// This cell's signature has no context, hence the zlk_runerror form without one; the operation's
// name is passed because inf and sup share error 188.
coef coefvtable_default_inf(coef* a, int keep) {
  zlk_runerror(188, "inf");
  dropcoef(a, keep);
  return coef_zero();
}
coef coefvtable_default_sup(coef* a, int keep) {
  zlk_runerror(188, "sup");
  dropcoef(a, keep);
  return coef_zero();
}
// Both outputs are set to null so that a caller that goes on after the error finds no stale
// pointer in them. The coefficient is const and stays the caller's.
void coefvtable_default_factorize(t_cctx* ctx, coef const*, t_idcommon*& f1, t_idcommon*& f2) {
  zlk_runerror(ctx, 135);
  f1 = nullptr;
  f2 = nullptr;
}
// The count 0 and the null result agree, so a caller that loops over the roots found does nothing.
int coefvtable_default_roots_interval_coef(t_cctx* ctx, coef const*, bool, t_idcommon*& r, double) {
  zlk_runerror(ctx, 566);
  r = nullptr;
  return 0;
}
int coefvtable_default_roots_num_coef(t_cctx* ctx, coef const*, bool, int, t_idcommon*& r1, t_idcommon*& r2,
                                      t_idcommon*& r3) {
  zlk_runerror(ctx, 597);
  r1 = r2 = r3 = nullptr;
  return 0;
}

// "No" is the answer for a kind that has not said otherwise.
bool coefvtable_default_isentierlong(coef const*) { return false; }
// Goes back through the record, so a kind that supplies its own isentierlong gets a matching
// answer here without writing this cell. With both defaults in place the chain is isentierlong
// false, then 0. A kind whose isentierlong called this cell would recurse without end.
int coefvtable_default_iscoefentier(t_cctx*, coef const* c) { return coef_rec(*c).isentierlong(c) ? 1 : 0; }
// Follows the kind's coef2ll, whose own default raises error 516 and gives 0. A 0 is therefore no
// proof of an integer value; iscoefentier is the test to make first.
int64_t coefvtable_default_coef2entier(coef const* c) { return coef_rec(*c).coef2ll(c); }
bool coefvtable_default_isreal(coef const*) { return false; }
bool coefvtable_default_iscplx(coef const*) { return false; }
bool coefvtable_default_isrealorcplx(coef const*) { return false; }
bool coefvtable_default_isrational(coef const*) { return false; }
int coefvtable_default_cmp_egal_1(coef const*) { return 0; }
int coefvtable_default_cmp_egal_neg1(coef const*) { return 0; }
// Reports no error and leaves the operands and reference arguments as they were, so 0 tells the
// caller that nothing has been prepared. The no-op cells that follow are silent in the same way: a
// kind with nothing to convert or change may keep them.
int coefvtable_default_prepare_division(t_cctx*, coef&, coef&, coef&, int, coef&, int) { return 0; }
void coefvtable_default_modeconvert(coef*, int&, int) {}
void coefvtable_default_chgcoef(coef*) {}
void coefvtable_default_chgcoefinv(coef*, t_variable**) {}

// Users reach order and equality tests between any two kinds: a pair without a
// comparison is a script error, never the end of the kernel.
int coefvtable_default_cmp(coef const* a, coef const* b) {
  zlk_runerror(ZLK_ERR_COEF_CMP, coef_kindword(a->flag), coef_kindword(b->flag));
  // 0 reads as "does not hold" whichever comparison the cell stands for. After the error a caller
  // must not conclude a >= b from a < b having answered 0, since both may come from here.
  return 0;
}

// The reordering works on a value of its own: a copy when keep is set, so *c survives, otherwise
// the contents of *c taken over without copying. In the second case the caller has given *c up.
// The remaining order arguments have no influence.
coef coefvtable_default_ordvar(t_cctx*, coef* c, int keep, int, int, bool) {
  coef t;
  if (keep)
    t = copycoef(*c);
  else
    move(t, *c);
  return zlk_coef_reorder(nullptr, t);
}
// Builds exact division on the kind's Euclidean division and puts the quotient in place of a. The
// remainder is thrown away unchecked, so the caller must know that b divides a: with integers, 12
// by 4 leaves 3, but 13 by 4 would also leave 3 and lose the 1. If the pair has no Euclidean
// division, error 516 is raised there and a becomes zero.
void coefvtable_default_division_exact(t_cctx* ctx, coef* a, coef const* b) {
  // Must hold a valid zero before the call: the default division_euclid does not write its
  // remainder argument, and r is released below whichever cell ran.
  coef r = coef_zero();
  coef q = coef_rec(*a).division_euclid[(unsigned char)b->flag](ctx, a, b, &r);
  annulcoef(&r);
  // The old value of a can go only now, because the division reads it; releasing it earlier would
  // divide a dead operand, and moving q in first would lose the old contents.
  annulcoef(a);
  move(*a, q);
}
// No error here: the value passes through unchanged. Its contents move into the result, so
// ownership goes to whoever receives that, and *c must not be used as a separate value afterwards.
coef coefvtable_default_sptrcstan(t_cctx*, coef* c) {
  coef r;
  move(r, *c);
  return r;
}
// Together with getdenom this treats a value as itself over 1. Both results are fresh copies that
// the caller owns, and c is left alone.
coef coefvtable_default_getnumer(coef const* c) { return copycoef(*c); }
// There is no context argument, so the calling thread's local one is asked for. Its constant 1 is
// copied because the caller may release the result, which must not destroy the context's own
// value.
coef coefvtable_default_getdenom(coef const*) { return copycoef(coef_cctx_get1(t_cctx::getLocalCctx())); }

// Asks the kind's isrealorcplx cell, whose default says no. A number kind that left that cell
// unfilled would be refused by the two degree routines below.
static bool isnumber(coef const* c) { return coef_rec(*c).isrealorcplx(c); }
// A number has no powers of the variable, so it answers false without an error; another kind also
// answers false, but after error 516. The two int references are not written in either case, so
// the caller must have given them values.
bool coefvtable_default_puisminmax(t_cctx*, coef const* c, t_variable const*, int&, int&) {
  if (!isnumber(c)) missing("puisminmax", c->flag);
  return false;
}
// For a number the degree is just the d passed in, and max only grows: with max 5, d 3 leaves 5
// and d 7 makes it 7. That lets one max be carried through a series of calls. A refused kind
// leaves it unchanged.
void coefvtable_default_puismaxtotal(t_cctx*, coef const* c, int d, int& max) {
  if (!isnumber(c)) return missing("puismaxtotal", c->flag);
  if (max < d) max = d;
}
// Both coefficient pointers are nulled before the error is raised, so the caller finds no old
// address in them. The variable reference is not written and has meaning only after a success.
void coefvtable_default_sincoslin_getdeg01(coef* c, coef*& d0, coef*& d1, t_variable*&) {
  d0 = nullptr;
  d1 = nullptr;
  missing("sincoslin_getdeg01", c->flag);
}

// Cells a kind has not filled. A script reaches them with a kind that lacks the
// operation (or a numeric mode whose kind is not built): run-time error 516 naming
// the operation and the kind, or 473 naming the routine when no value is at
// hand; the statement fails with a defined result (zero, null, false).
coef coefvtable_default_int2coef(int p0) { missing_routine("int2coef"); return coef_zero(); }
coef coefvtable_default_ll2coef(long long p0) { missing_routine("ll2coef"); return coef_zero(); }
coef coefvtable_default_zint2coef(int p0, int p1) { missing_routine("zint2coef"); return coef_zero(); }
coef coefvtable_default_dbl2coef(double p0) { missing_routine("dbl2coef"); return coef_zero(); }
coef coefvtable_default_pi2coef() { missing_routine("pi2coef"); return coef_zero(); }
coef coefvtable_default_numden2coef(int p0, int p1) { missing_routine("numden2coef"); return coef_zero(); }
coef coefvtable_default_numdencplx2coef(long long p0, long long p1, long long p2, long long p3) { missing_routine("numdencplx2coef"); return coef_zero(); }
coef coefvtable_default_strentierlong2coef(char const* p0) { missing_routine("strentierlong2coef"); return coef_zero(); }
coef coefvtable_default_strreal2coef(char const* p0) { missing_routine("strreal2coef"); return coef_zero(); }
// The result comes from zlk_strdup, not from a literal or null, so the caller can read and release
// it exactly as after a successful conversion.
char* coefvtable_default_coef2str(coef const* a) { missing("coef2str", a->flag); return zlk_strdup(""); }
char* coefvtable_default_coef2strfmt(char const* p0, coef const* a) { missing("coef2strfmt", a->flag); return zlk_strdup(""); }
// The 0 cannot be told from a true zero value by the caller; only the error raised marks the
// difference. The same holds for coef2dbl and coef2zdbl below.
long long coefvtable_default_coef2ll(coef const* a) { missing("coef2ll", a->flag); return 0; }
double coefvtable_default_coef2dbl(coef const* a) { missing("coef2dbl", a->flag); return 0; }
complexe coefvtable_default_coef2zdbl(coef const* a) { missing("coef2zdbl", a->flag); return complexe{0, 0}; }
void coefvtable_default_convertmodenum(coef* a) { missing("convertmodenum", a->flag); }
coef coefvtable_default_convertmodenumcopy(coef a) { missing("convertmodenumcopy", a.flag); return coef_zero(); }
// The source is not released: a copy leaves it with its owner, and the caller gets a zero that
// shares nothing with it.
coef coefvtable_default_copycoef(coef a) { missing("copycoef", a.flag); return coef_zero(); }
void coefvtable_default_float2rat(coef* a) { missing("float2rat", a->flag); }
// The contents are not touched, as this body has no knowledge of how the kind stores them.
// Changing the flag makes later operations on the value dispatch to the zero kind's record, so
// they do not come back to this cell.
void coefvtable_default_deletecoef(coef* a) { missing("deletecoef", a->flag); a->flag = BH_ZERO; }
int coefvtable_default_aff_fact_coef(t_cctx* ctx, FILE* p0, coef const* a, bool p1, bool p2, bool p3, int p4, bool& p5) { missing("aff_fact_coef", a->flag); return 0; }
int coefvtable_default_sortie_dist(t_cctx* ctx, FILE* p0, coef const* a, list_sortie* p1, list_sortie* p2, int p3) { missing("sortie_dist", a->flag); return 0; }
// p0 and p1 are the keep flags of a and b. The error comes first because it reads both kinds;
// after that each operand handed over with 0 is released, and the result is a zero that owns
// nothing of either. The next few defaults follow the same pattern.
coef coefvtable_default_multr(t_cctx* ctx, coef* a, int p0, coef* b, int p1, t_troncworkstack const* p2, int p3) { missing("multr", a->flag, b->flag); if (!p0) annulcoef(a); if (!p1) annulcoef(b); return coef_zero(); }
coef coefvtable_default_multrmon(t_cctx* ctx, coef* a, int p0, coef* b, int p1, troncmon const* p2, int p3) { missing("multrmon", a->flag, b->flag); if (!p0) annulcoef(a); if (!p1) annulcoef(b); return coef_zero(); }
coef coefvtable_default_power_ui(t_cctx* ctx, coef* a, int p0, unsigned int p1) { missing("power_ui", a->flag); if (!p0) annulcoef(a); return coef_zero(); }
// Only the base carries a keep flag. The exponent b is const and stays with the caller, so it is
// read for the message and never released.
coef coefvtable_default_power_real(coef* a, int p0, coef const* b) { missing("power_real", a->flag, b->flag); if (!p0) annulcoef(a); return coef_zero(); }
coef coefvtable_default_division(t_cctx* ctx, coef* a, int p0, coef* b, int p1) { missing("division", a->flag, b->flag); if (!p0) annulcoef(a); if (!p1) annulcoef(b); return coef_zero(); }
// The remainder c3 is not written. A caller that will read or release it has to set it beforehand,
// as division_exact does with its zero.
coef coefvtable_default_division_euclid(t_cctx* ctx, coef const* a, coef const* b, coef* c3) { missing("division_euclid", a->flag, b->flag); return coef_zero(); }
coef coefvtable_default_resultant_univariate_samevar(t_cctx* ctx, coef const* a, coef const* b) { missing("resultant_univariate_samevar", a->flag, b->flag); return coef_zero(); }
// The operand is handed over: it comes back as it was, still owned by the
// caller, instead of being lost.
coef coefvtable_default_ord(coef* a) { missing("ord", a->flag); return *a; }
void coefvtable_default_substvar(t_cctx* ctx, coef* a, couple const* p0) { missing("substvar", a->flag); }
// The cell is chosen by the first coefficient's kind alone, so that is the kind named, although b
// also takes part in the substitution. Both are const and remain the caller's.
coef coefvtable_default_substser(t_cctx* ctx, coef const* a, t_variable const* p0, coef const* b, t_variable const* p1) { missing("substser", a->flag); return coef_zero(); }
coef coefvtable_default_substser_same(t_cctx* ctx, coef const* a, coef const* b, bool p0) { missing("substser_same", a->flag); return coef_zero(); }
coef coefvtable_default_substpowser(t_cctx* ctx, coef const* a, t_variable* p0, int p1, t_variable* p2, char p3) { missing("substpowser", a->flag); return coef_zero(); }
coef coefvtable_default_conj(t_cctx* ctx, coef* a, int p0) { missing("conj", a->flag); if (!p0) annulcoef(a); return coef_zero(); }
coef coefvtable_default_real(t_cctx* ctx, coef* a, int p0) { missing("real", a->flag); if (!p0) annulcoef(a); return coef_zero(); }
coef coefvtable_default_imag(t_cctx* ctx, coef* a, int p0) { missing("imag", a->flag); if (!p0) annulcoef(a); return coef_zero(); }
// The remainder and the two-argument arc tangent share a row layout; each names
// its own operation.
static coef missing_pair(const char* op, coef* a, int p0, coef* b, int p1) {
  missing(op, a->flag, b->flag);
  if (!p0) annulcoef(a);
  if (!p1) annulcoef(b);
  return coef_zero();
}
// Stands for the remainder and reports itself as "mod", whatever its own name suggests. Renaming
// the operation means changing the string passed here, since missing_pair has no other source for
// it.
coef coefvtable_default_operator2(coef* a, int p0, coef* b, int p1) { return missing_pair("mod", a, p0, b, p1); }
coef coefvtable_default_atan2(coef* a, int p0, coef* b, int p1) { return missing_pair("atan2", a, p0, b, p1); }
coef coefvtable_default_gcd(t_cctx* ctx, coef const* a, coef const* b) { missing("gcd", a->flag, b->flag); return coef_zero(); }
// The three result coefficients are left as the caller set them, and no status is returned. They
// must hold valid values before the call if they are to be released afterwards.
void coefvtable_default_gcdext(t_cctx* ctx, coef const* a, coef const* b, coef* c3, coef* c4, coef* c5) { missing("gcdext", a->flag, b->flag); }
bool coefvtable_default_divgcd(t_cctx* ctx, coef* a, coef* b) { missing("divgcd", a->flag, b->flag); return false; }
void coefvtable_default_gcd_allcoef(coef const* a, coef* b, bool& p0) { missing("gcd_allcoef", a->flag); }
int coefvtable_default_save(coef const* a, FILE* p0) { missing("save", a->flag); return 0; }
// The kind must already be in a->flag before anything is read: it selects the record in loadbuf
// and is what the error names here.
int coefvtable_default_load(coef* a, FILE* p0) { missing("load", a->flag); return 0; }
// Lets a kind that knows only how to load from a FILE be read through the buffered reader as well:
// the reader's stream is handed to the kind's load cell, and that cell's result is returned as it
// is.
int coefvtable_default_loadbuf(coef* a, t_zlk_filebuf& b) {
  FILE* f = b.stream();
  if (f) return coef_kindrec(a->flag).load(a, f);
  // With no stream nothing has been read, and the kind byte set in advance would announce contents
  // that are not there. The value becomes a plain zero; no error is raised, so the returned 0 is
  // the caller's only sign.
  coef_setzero(*a);
  return 0;
}
coef coefvtable_default_reverse(t_cctx* ctx, coef const* a, t_variable const* p0) { missing("reverse", a->flag); return coef_zero(); }
void coefvtable_default_foreach_cmtabanstat(coef const* a, t_statcount* p0, t_statcount* p1, t_statcount* p2, t_statcount* p3) { missing("foreach_cmtabanstat", a->flag); }
int coefvtable_default_containcplx(coef const* a) { missing("containcplx", a->flag); return 0; }
void coefvtable_default_getring(coef const* a, bool* p0) { missing("getring", a->flag); }
int coefvtable_default_foreach_cmtaban_root(t_cctx* ctx, coef* a, couple const* p0, t_foreach_callback p1, void* p2, t_variable const* p3) { missing("foreach_cmtaban_root", a->flag); return 0; }
// The callback is not called even once, so user data gathered through it stays as it was; the same
// goes for the root variant above.
int coefvtable_default_foreach_cmtaban(t_cctx* ctx, coef* a, couple const* p0, t_foreach_callback p1, void* p2, coef const* b, coef const* c3, t_variable const* p3) { missing("foreach_cmtaban", a->flag); return 0; }
void coefvtable_default_MLConcept_write(FILE* p0, coef const* a) { missing("MLConcept_write", a->flag); }
void coefvtable_default_fortran_write(FILE* p0, coef const* a) { missing("fortran_write", a->flag); }
void coefvtable_default_c_write(FILE* p0, coef const* a) { missing("c_write", a->flag); }
void coefvtable_default_clean_rateps(t_cctx* ctx, coef* a) { missing("clean_rateps", a->flag); }
void coefvtable_default_clean_eps(t_cctx* ctx, coef* a) { missing("clean_eps", a->flag); }
int coefvtable_default_saveF(coef const* a, FILE* p0, int p1, int p2, int* p3) { missing("saveF", a->flag); return 0; }
coef coefvtable_default_loadF(FILE* p0, int p1, int* p2, int* p3) { missing_routine("loadF"); return coef_zero(); }
// Ownership follows the usual keep flag: with keep 0 the operand is released after the error has
// read its kind.
coef angmul_an_error(t_cctx*, coef* c, int keep, t_variable const*, t_tableau*, t_variable const*, int) {
  missing("angmul", c->flag);
  dropcoef(c, keep);
  return coef_zero();
}
// The operation is reported as "coef_ang", not under the cell's name, and here the keep flag is
// the last argument instead of following the operand.
coef cherchecoef_ang_error(coef* c, list_varval*, int keep) {
  missing("coef_ang", c->flag);
  dropcoef(c, keep);
  return coef_zero();
}
void coefvtable_default_print_bycos(t_cctx* ctx, FILE* p0, coef* a, list_sortie* p1, list_sortie* p2, list_double_sortie* p3, coef b, int* p4) { missing("print_bycos", a->flag); }
// Both rewrites consume their operand: refused, it is freed.
coef coefvtable_default_ajtrcstan(t_cctx* ctx, int p0, coef* a) { missing("ajtrcstan", a->flag); annulcoef(a); return coef_zero(); }
coef coefvtable_default_ajtrcst(t_cctx* ctx, coef* a) { missing("ajtrcst", a->flag); annulcoef(a); return coef_zero(); }
void coefvtable_default_creedescript(t_cctx* ctx, coef* a, list_variable** p0, list_variable** p1, int32_t* p2, int p3) { missing("creedescript", a->flag); }
void coefvtable_default_der_partielle_varang(coef* a, t_variable* p0, t_variable* p1, coef* b) { missing("der_partielle_varang", a->flag); }
// p0 is the keep flag: 0 means the operand was handed over and is released after the refusal. The
// recursive form below does the same.
coef coefvtable_default_der_partielle(coef* a, int p0, t_variable* p1) { missing("der_partielle", a->flag); if (!p0) annulcoef(a); return coef_zero(); }
coef coefvtable_default_der_partielle_rec(t_cctx* ctx, coef* a, int p0, t_variable* p1) { missing("der_partielle_rec", a->flag); if (!p0) annulcoef(a); return coef_zero(); }
void coefvtable_default_der_partielle_varserie(t_cctx* ctx, coef* a, coef b, int p0, list_varserie* p1, t_variable* p2) { missing("der_partielle_varserie", a->flag); }
coef coefvtable_default_integcoef_explivar(coef* a, t_variable* p0, int p1) { missing("integcoef_explivar", a->flag); return coef_zero(); }
coef coefvtable_default_splitser(coef* a, t_variable const* p0, t_variable const* p1) { missing("splitser", a->flag); return coef_zero(); }
void coefvtable_default_integ_varang(t_cctx* ctx, coef* a, coef* b, int p0, t_variable* p1, t_variable* p2) { missing("integ_varang", a->flag); }
void coefvtable_default_tex_out(t_cctx* ctx, FILE* p0, coef a, int p1) { missing("tex_out", a.flag); }
int coefvtable_default_export_openmath(t_cctx* ctx, coef const* a, SCSCP_stFileclient** p0, bool p1) { missing("export_openmath", a->flag); return 0; }
int coefvtable_default_export_msgfmt(coef const* a, FILE* p0, char const* p1) { missing("export_msgfmt", a->flag); return 0; }
int coefvtable_default_export_coef(t_cctx* ctx, coef const* a, void* p0, t_output_info* p1, t_export_emit p2, int p3) { missing("export_coef", a->flag); return 0; }
numeric coefvtable_default_evalnum_coef2num(HomogFastEval* p0, coef const* a, list_varval* p1) { missing("evalnum_coef2num", a->flag); return numeric{}; }
coef coefvtable_default_evalcoef_num(t_cctx* ctx, coef const* a, list_varcoef const* p0, list_varcoef const* p1, coef const* b) { missing("evalcoef_num", a->flag); return coef_zero(); }
coef coefvtable_default_cherchecoef_ext(t_cctx* ctx, coef const* a, list_varval* p0) { missing("cherchecoef_ext", a->flag); return coef_zero(); }
coef coefvtable_default_cherchecoeflien_ext(coef const* a, list_pcoefdeg* p0, list_varval* p1) { missing("cherchecoeflien_ext", a->flag); return coef_zero(); }
coef coefvtable_default_cherchecoeflien_ext2_ser(t_cctx* ctx, coef const& a, list_varval const* p0, t_basicvector<int>& p1, t_basicmatrix<int> const& p2, t_basicmatrix<int> const& p3, t_basicvector<t_variable const*> const& p4, t_basicvector<int>& p5) { missing("cherchecoeflien_ext2_ser", a.flag); return coef_zero(); }
void coefvtable_default_leadingterm_setcoefexpo(coef const* a, t_basicvector<t_variable const*> const& p0, t_basicvector<int>& p1, coef const*& p2) { missing("leadingterm_setcoefexpo", a->flag); }
bool coefvtable_default_pseudo_div_rec(coef* a, coef* b, coef* c3, t_basicvector<t_variable const*> const& p0, t_basicvector<int> const& p1, t_basicvector<int>& p2, coef*& p3, int p4) { missing("pseudo_div_rec", a->flag); return false; }
// No coefficient exists yet, so the kind named in the error is the one asked for through the char
// argument.
coef coefvtable_default_crecoef(char p0, t_variable* p1, int p2) { missing("crecoef", p0); return coef_zero(); }
void coefvtable_default_modulo_coefnum(coef* a, coef const* b) { missing("modulo_coefnum", a->flag); }
void coefvtable_default_norm_infinity(coef const* a, coef* b) { missing("norm_infinity", a->flag); }
unsigned long long coefvtable_default_Pmultrmon_count(coef const* a, troncmon const* p0, bool& p1) { missing("Pmultrmon_count", a->flag); return 0; }
coef coefvtable_default_substser_tabvar(t_cctx* ctx, coef const* a, t_tableau const* p0, t_tableau const* p1, bool p2) { missing("substser_tabvar", a->flag); return coef_zero(); }
unsigned int coefvtable_default_countcoef(coef const* a) { missing("countcoef", a->flag); return 0; }
bool coefvtable_default_poleval_init(t_cctx* ctx, coef const* a, list_variable const* p0, int p1, t_polevalsingle* p2) { missing("poleval_init", a->flag); return false; }
bool coefvtable_default_poleval_fill(t_cctx* ctx, coef const* a, list_variable const* p0, int p1, t_polevalsingle* p2) { missing("poleval_fill", a->flag); return false; }
void coefvtable_default_ppcm_denominateur(t_cctx* ctx, coef* a, coef const* b) { missing("ppcm_denominateur", a->flag); }
// From here on a missing cell is treated as a fault of the kernel and not of the script, so no
// operand is released and no result is made. The value-returning defaults have no return statement
// and depend on zlk_iceerror not coming back; if it did, they would run off their end, which is
// undefined behaviour.
void* coefvtable_default_memcalloc(unsigned long long p0, int p1) { zlk_iceerror(1011, "coefvtable_default_memcalloc", (int)p1); }
void coefvtable_default_memfree(void* p0, unsigned long long p1, int p2) { zlk_iceerror(1011, "coefvtable_default_memfree", (int)p2); }
void coefvtable_default_Hcoef_modenum_convertcopy(Hcoef const* h, Hcoef* h2, eBHTypeCoef k, eBHTypeCoef k2) { zlk_iceerror(1091, "coefvtable_default_Hcoef_modenum_convertcopy", (int)h->kind, (int)k2); }
void coefvtable_default_Hcoef_setall_1(Hcoef* h) { zlk_iceerror(1011, "coefvtable_default_Hcoef_setall_1", (int)h->kind); }
void coefvtable_default_Hcoef_mul_cst(Hcoef* h, coef const* a) { zlk_iceerror(1091, "coefvtable_default_Hcoef_mul_cst", (int)h->kind, (int)a->flag); }
void coefvtable_default_Hcoef_mul_cst_indice(Hcoef* h, int p0, int p1, coef const* a) { zlk_iceerror(1091, "coefvtable_default_Hcoef_mul_cst_indice", (int)h->kind, (int)a->flag); }
void coefvtable_default_Hcoef_add_cst_indice(Hcoef* h, int p0, coef const* a) { zlk_iceerror(1091, "coefvtable_default_Hcoef_add_cst_indice", (int)h->kind, (int)a->flag); }
int coefvtable_default_Hcoef_affectcoef(Hcoef* h, int p0, coef* a) { zlk_iceerror(1091, "coefvtable_default_Hcoef_affectcoef", (int)h->kind, (int)a->flag); }
// Passing through ice_pair adds the two kinds' names to the message; the neighbours that call
// zlk_iceerror directly give the kind numbers alone.
void coefvtable_default_Hcoef_affect_indice(Hcoef* h, int p0, Hcoef const* h2, int p1, int p2) { ice_pair(1109, "coefvtable_default_Hcoef_affect_indice", h->kind, h2->kind); }
void coefvtable_default_Hcoef_affect0(Hcoef* h, int p0) { zlk_iceerror(1011, "coefvtable_default_Hcoef_affect0", (int)h->kind); }
void coefvtable_default_Hcoef_affect1(Hcoef* h, int p0) { zlk_iceerror(1011, "coefvtable_default_Hcoef_affect1", (int)h->kind); }
t_eModeNum* coefvtable_default_Hcoef_modenum_descript(Hcoef const* h, t_eModeNum* p0) { zlk_iceerror(1011, "coefvtable_default_Hcoef_modenum_descript", (int)h->kind); }
coef coefvtable_default_Hcoef_extract(Hcoef const* h, int p0) { zlk_iceerror(1011, "coefvtable_default_Hcoef_extract", (int)h->kind); }
coef coefvtable_default_Hcoef_extractcopy(Hcoef const* h, int p0) { zlk_iceerror(1011, "coefvtable_default_Hcoef_extractcopy", (int)h->kind); }
// The kind reported is that of h2, the const source block, and not that of the destination h.
void coefvtable_default_Hcoef_copydata(Hcoef* h, int p0, Hcoef const* h2, int p1, int p2) { zlk_iceerror(1011, "coefvtable_default_Hcoef_copydata", (int)h2->kind); }
eBHTypeCoef coefvtable_default_Hcoef_getmultype(eBHTypeCoef k, eBHTypeCoef k2) { zlk_iceerror(1091, "coefvtable_default_Hcoef_getmultype", (int)k, (int)k2); }
// Reports the two factors h2 and h3. The destination's kind is left out, so it has to be found
// some other way when the message is traced.
void coefvtable_default_Hcoef_mul_nc_indice(Hcoef* h, int p0, Hcoef const* h2, int p1, Hcoef const* h3, int p2, int p3) { zlk_iceerror(1091, "coefvtable_default_Hcoef_mul_nc_indice", (int)h2->kind, (int)h3->kind); }
void coefvtable_default_Hcoef_mul_int_indice(Hcoef* h, int p0, Hcoef const* h2, int p1, int p2, int p3) { zlk_iceerror(1091, "coefvtable_default_Hcoef_mul_int_indice", (int)h->kind, (int)h2->kind); }
void coefvtable_default_Hcoef_div_int_indice(Hcoef* h, int p0, Hcoef const* h2, int p1, int p2, int p3) { zlk_iceerror(1091, "coefvtable_default_Hcoef_div_int_indice", (int)h->kind, (int)h2->kind); }
void coefvtable_default_Hcoef_add_indice(Hcoef* h, int p0, Hcoef const* h2, int p1, Hcoef const* h3, int p2, int p3) { ice_pair(1109, "coefvtable_default_Hcoef_add_indice", h2->kind, h3->kind); }
int coefvtable_default_Hcoef_add_compactsame(Hcoef* h, Hcoef const* h2, Hcoef const* h3) { zlk_iceerror(1091, "coefvtable_default_Hcoef_add_compactsame", (int)h2->kind, (int)h3->kind); }
void coefvtable_default_Hcoef_add_compactnc(Hcoef* h, Hcoef const* h2) { zlk_iceerror(1091, "coefvtable_default_Hcoef_add_compactnc", (int)h->kind, (int)h2->kind); }
unsigned int coefvtable_default_Hcoef_count(Hcoef const* h) { zlk_iceerror(1011, "coefvtable_default_Hcoef_count", (int)h->kind); }
void coefvtable_default_Hcoef_stat(Hcoef const* h, t_statcount* p0, t_statcount* p1, t_statcount* p2) { zlk_iceerror(1011, "coefvtable_default_Hcoef_stat", (int)h->kind); }
void coefvtable_default_Hcoef_supzero_an(Hcoef* h, int* p0, int* p1) { zlk_iceerror(1011, "coefvtable_default_Hcoef_supzero_an", (int)h->kind); }
int coefvtable_default_Hcoef_cmp_egal(Hcoef const* h, Hcoef const* h2) { zlk_iceerror(1091, "coefvtable_default_Hcoef_cmp_egal", (int)h->kind, (int)h2->kind); }
int coefvtable_default_Hcoef_cmp_egal0_indice(Hcoef const* h, int p0) { zlk_iceerror(1011, "coefvtable_default_Hcoef_cmp_egal0_indice", (int)h->kind); }
void coefvtable_default_Hcoef_conj(Hcoef* h, Hcoef* h2, int p0, int p1, t_homogtabexp_base const* p2, t_homogtabexp_base const* p3, int const* p4) { zlk_iceerror(1011, "coefvtable_default_Hcoef_conj", (int)h->kind); }
void coefvtable_default_Hcoef_conj_coef(Hcoef* h) { zlk_iceerror(1011, "coefvtable_default_Hcoef_conj_coef", (int)h->kind); }
void coefvtable_default_Hcoef_conjswap(Hcoef* h, Hcoef* h2) { zlk_iceerror(1011, "coefvtable_default_Hcoef_conjswap", (int)h->kind); }
void coefvtable_default_Hcoef_conj_ui(Hcoef* h, Hcoef* h2, unsigned int const* p0, int p1) { ice_kind(1108, "coefvtable_default_Hcoef_conj_ui", h->kind); }
void coefvtable_default_Hcoef_convert(Hcoef* h, eBHTypeCoef k) { zlk_iceerror(1091, "coefvtable_default_Hcoef_convert", (int)h->kind, (int)k); }
void coefvtable_default_Hcoef_sort_indice(Hcoef* h, Hcoef const* h2, unsigned int const* p0) { zlk_iceerror(1011, "coefvtable_default_Hcoef_sort_indice", (int)h->kind); }
void coefvtable_default_Hcoef_sort_shortindice(Hcoef* h, Hcoef const* h2, unsigned int const* p0) { zlk_iceerror(1011, "coefvtable_default_Hcoef_sort_shortindice", (int)h->kind); }
int coefvtable_default_Hcoef_imax(Hcoef const* h) { zlk_iceerror(1011, "coefvtable_default_Hcoef_imax", (int)h->kind); }
int coefvtable_default_Hcoef_saveHcoef_num(FILE* p0, Hcoef const* h) { zlk_iceerror(1011, "coefvtable_default_Hcoef_saveHcoef_num", (int)h->kind); }
int coefvtable_default_Hcoef_loadHcoef_num(FILE* p0, Hcoef* h) { zlk_iceerror(1011, "coefvtable_default_Hcoef_loadHcoef_num", (int)h->kind); }
int coefvtable_default_Hcoef_Min_Max_Polynome(int* p0, int* p1, int p2, t_homogtabexp_base const* p3, Hcoef const* h) { zlk_iceerror(1011, "coefvtable_default_Hcoef_Min_Max_Polynome", (int)h->kind); }
void coefvtable_default_Hcoef_compress(int p0, Hcoef* h) { zlk_iceerror(1007, "coefvtable_default_Hcoef_compress", (int)h->kind); }
void coefvtable_default_Hcoef_uncompress(Hcoef* h) { zlk_iceerror(1007, "coefvtable_default_Hcoef_uncompress", (int)h->kind); }
void coefvtable_default_Hcoef_deriv(Hcoef* h, t_homogtabexp_base const* p0, Hcoef* h2, t_homogtabexp_base const* p1, int p2, int p3, int p4) { zlk_iceerror(1011, "coefvtable_default_Hcoef_deriv", (int)h2->kind); }
void coefvtable_default_Hcoef_integ(Hcoef* h, t_homogtabexp_base const* p0, Hcoef* h2, t_homogtabexp_base const* p1, int p2, int p3) { ice_pair(1109, "coefvtable_default_Hcoef_integ", h->kind, h2->kind); }
void coefvtable_default_Hcoef_integ_varang(Hcoef* h, Hcoef* h2, coef* a, int p0, int p1, int* p2, coef* b, t_homogtabexp_base const* p3, double p4) { ice_pair(1109, "coefvtable_default_Hcoef_integ_varang", h->kind, h2->kind); }
void coefvtable_default_Hcoef_derdep(coef* a, t_variable* p0) { ice_kind(1108, "coefvtable_default_Hcoef_derdep", a->flag); }
// The name in this message begins with "vecnum_vtable", so a search for the function's own name
// will not find the reported text. The storage form h->compact is given beside the kind because
// the cells for this operation are also laid out by form.
void coefvtable_default_Hcoef_evalcoef_vecnum_bhan(int p0, Hcoef const* h, t_homogtabexp_base const* p1, void* p2, void* p3) { zlk_iceerror(1106, "vecnum_vtable_default_Hcoef_evalcoef_vecnum_bhan", (int)h->kind, (int)h->compact, 0); }
void coefvtable_default_Hcoef_angmul(Hcoef const* h, Hcoef** p0, int p1, int p2, int p3, int p4, int p5, t_homogtabexp_base const* p6) { ice_kind(1108, "coefvtable_default_Hcoef_angmul", h->kind); }
void coefvtable_default_Hcoef_FastEvalcalculmonome(Hcoef* h, Hcoef const* h2, t_homogtabexp_base const* p0, int p1) { ice_kind(1108, "coefvtable_default_Hcoef_FastEvalcalculmonome", h->kind); }
// Names the kind of the coefficient a and not that of the block h; the evalcoef_num and Hbcderdep
// defaults below do likewise.
void coefvtable_default_Hcoef_ppcm_denominateur(t_cctx* ctx, coef* a, Hcoef const* h) { ice_kind(1108, "coefvtable_default_Hcoef_ppcm_denominateur", a->flag); }
void coefvtable_default_Hcoef_cherchecoef_ang(Hcoef* h, int p0, int p1, list_varval* p2, list_varval** p3, t_variable** p4, t_homogtabexp_base const* p5) { ice_kind(1108, "coefvtable_default_Hcoef_cherchecoef_ang", h->kind); }
// The text reported differs from this function's name, so whoever traces the message has to search
// for the string itself.
void coefvtable_default_Hcoef_cherchecoef_ang_dal(Hcoef* h, int p0, list_varval** p1, t_variable** p2, t_homogtabexp_base const* p3) { ice_kind(1108, "zlk_Hcoef_cherchecoef_ang_dal_Hcoef", h->kind); }
coef coefvtable_default_Hcoef_cherchecoeflien_ang(Hcoef const* h, int p0, t_variable** p1, list_pcoefdeg* p2, list_pcoefdeg** p3, int* p4, list_varval** p5, list_varval* p6, t_homogtabexp_base const* p7) { ice_kind(1108, "coefvtable_default_Hcoef_cherchecoeflien_ang", h->kind); }
coef coefvtable_default_Hcoef_cherchecoef_ext(Hcoef const* h, int p0, list_varval** p1, t_variable** p2, t_homogtabexp_base const* p3) { ice_kind(1108, "coefvtable_default_Hcoef_cherchecoef_ext", h->kind); }
coef coefvtable_default_Hcoef_cherchecoeflien_ext(Hcoef const* h, int p0, t_variable** p1, list_pcoefdeg* p2, list_pcoefdeg** p3, int* p4, list_varval** p5, list_varval* p6, t_homogtabexp_base const* p7) { ice_kind(1108, "coefvtable_default_Hcoef_cherchecoeflien_ext", h->kind); }
coef coefvtable_default_Hcoef_evalcoef_num(t_cctx* ctx, Hcoef* h, int p0, t_variable** p1, coef const* a, list_varcoef const** p2, coef** p3, coef* b, t_homogtabexp_base const* p4) { ice_kind(1108, "coefvtable_default_Hcoef_evalcoef_num", a->flag); }
void coefvtable_default_Hcoef_Hbcderdep(t_cctx* ctx, Hcoef* h, t_homogtabexp_base const* p0, coef a, char p1, int* p2, coef* b) { ice_kind(1108, "coefvtable_default_Hcoef_Hbcderdep", a.flag); }
void coefvtable_default_Hcoef_Hsplitser(Hcoef* h, Hcoef* h2, t_homogtabexp_base const* p0, int p1, int const* p2) { ice_kind(1108, "coefvtable_default_Hcoef_Hsplitser", h->kind); }
int coefvtable_default_Hcoef_export(t_cctx* ctx, Hcoef const* h, int p0, t_variable** p1, t_homogtabexp_base const* p2, void* p3, t_output_info* p4, t_export_emit p5) { ice_kind(1108, "coefvtable_default_Hcoef_export", h->kind); }
int coefvtable_default_Hcoef_saveF(Hcoef* h, t_homogtabexp_base const* p0, int p1, t_variable** p2, int p3, int* p4, FILE* p5) { ice_kind(1108, "coefvtable_default_Hcoef_saveF", h->kind); }
coef coefvtable_default_Hcoef_2modes(char p0, int p1, Hcoef const* h, t_variable** p2, t_homogtabexp_base const* p3) { ice_kind(1108, "coefvtable_default_Hcoef_2modes", h->kind); }

// Does the fused operation in two steps: the product through the cell for the kinds of a and b,
// then the sum into dest. With dest 5, a 2 and b 3, p is 6 and dest becomes 11. The destination's
// kind is not looked at, so one body fits a whole row. The keep flags go to the product, which may
// consume a and b before dest is read; dest must therefore not be an operand passed with keep 0.
void fmaccnotr_default(t_cctx* ctx, coef* dest, coef& a, int ka, coef& b, int kb, int par) {
  coef p = coef_rec(a).mulnotr[(unsigned char)b.flag](ctx, &a, ka, &b, kb, par);
  // A zero product would change nothing, so the addition is skipped. This also covers a refused
  // pair: the default product raises its error and gives zero, and dest keeps its value. A
  // non-zero p is not released here, so the addition is relied on to take it over.
  if (!zlk_iszero(p)) zlk_inccoef_seq(ctx, dest, &p);
}
// As above, but through the multr cell. The work stack ws reaches the product alone; terms already
// in dest are not checked against it.
void fmacctr_default(t_cctx* ctx, coef* dest, coef& a, int ka, coef& b, int kb, t_troncworkstack const* ws, int par) {
  coef p = coef_rec(a).multr[(unsigned char)b.flag](ctx, &a, ka, &b, kb, ws, par);
  if (!zlk_iszero(p)) zlk_inccoef_seq(ctx, dest, &p);
}
// The same two steps for the multrmon cell, with the operands passed as pointers. tm limits
// nothing but the product, and dest is changed only when that product is not zero.
void fmacctrmon_default(t_cctx* ctx, coef* dest, coef* a, int ka, coef* b, int kb, troncmon const* tm, int par) {
  coef p = coef_rec(*a).multrmon[(unsigned char)b->flag](ctx, a, ka, b, kb, tm, par);
  if (!zlk_iszero(p)) zlk_inccoef_seq(ctx, dest, &p);
}
