/*
 * Fills the dispatch-table row of a number kind with the entries that need only know the
 * coefficient is a constant: substitution gives the number back, derivatives vanish, and it counts
 * as one term. The three public initialisers each run the shared part, add what holds for real or
 * complex kinds, and last let the upper layers write their cells. Entries that need the value as a
 * double, or a zero constant, go through hooks that must be registered before those entries run.
 */
#include "coef/coefnum_shared.h"
#include <cstdio>
#include <cstdlib>
#include "coef/bool_struct.h"
#include "coef/foreach.h"
#include "coef/coefutil.h"
#include "coef/coefvtable_default.h"
#include "coef/division.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/hooks/hooks.h"
#include "runtime/system/system.h"
#include "runtime/containers/containers.h"

// Returns a plain copy of the struct, which shares any storage with *c, so only one of the two may
// be freed.
coef coefvtable_coefnum_ord(coef* c) { return *c; }

namespace {

coef coefvtable_coefnum_ordvar(t_cctx*, coef* c, int keep, int, int, bool) {
  return takecoef(c, keep);
}

void coefvtable_coefnum_substvar(t_cctx*, coef*, couple const*) {}
// The operand is const and stays the caller's, so the result is a copy; ordvar above gets a keep
// flag and can pass its operand on.
coef coefvtable_coefnum_substser(t_cctx*, coef const* c, t_variable const*, coef const*, t_variable const*) {
  return copycoef(*c);
}
coef coefvtable_coefnum_substser_same(t_cctx*, coef const* c, coef const*, bool) { return copycoef(*c); }
coef coefvtable_coefnum_substser_tabvar(t_cctx*, coef const* c, t_tableau const*, t_tableau const*, bool) {
  return copycoef(*c);
}

// A number is one term and brings no variable.
void coefvtable_coefnum_creedescriptcoef(t_cctx*, coef*, list_variable**, list_variable**, int32_t* count, int) {
  // Adds to the caller's running count and leaves both variable lists untouched.
  ++*count;
}

coef coefvtable_coefnum_evalcoef_num(t_cctx* ctx, coef const* c, list_varcoef const*, list_varcoef const*, coef const* f) {
  coef a = *c, b = *f;
  // The row comes from the kind of c and the column from that of f. Both keep flags are 1, so the
  // product may not take over storage that the local structs share with *c and *f.
  return coef_rec(a).mulnotr[(unsigned char)b.flag](ctx, &a, 1, &b, 1, 0);
}

void coefvtable_coefnum_leadingterm_setcoefexpo(coef const* c, t_basicvector<t_variable const*> const&, t_basicvector<int>&,
                                     coef const*& out) {
  // Points at the caller's coefficient without copying, so out is valid only as long as c is. The
  // exponent vector is left as it came.
  out = c;
}

unsigned long long coefvtable_coefnum_Pmultrmon_count(coef const*, troncmon const*, bool& flag) {
  flag = false;
  return 1;
}

// Returns false without writing the two int references, so they hold no bounds afterwards.
bool coefvtable_coefnum_puisminmax(t_cctx*, coef const*, t_variable const*, int&, int&) { return false; }
unsigned int coefvtable_coefnum_countcoef(coef const*) { return 1; }
void coefvtable_coefnum_Hcoef_derdep(coef* c, t_variable*) { annulcoef(c); }

coef coefvtable_coefnum_der_partielle_rec(t_cctx*, coef* c, int keep, t_variable*) {
  dropcoef(c, keep);
  return coef_zero();
}
void coefvtable_coefnum_der_partielle_varserie(t_cctx*, coef*, coef, int, list_varserie*, t_variable*) {}

// Only ever sets a flag, so one array can gather the kinds of many coefficients. It must reach the
// highest kind number passed in; the unsigned char cast keeps the index from going negative.
void coefvtable_coefnum_getring(coef const* c, bool* flags) { flags[(unsigned char)c->flag] = true; }

t_idcommon* (*s_zeroconstant)() = nullptr;
ZLK_HOOKSLOT("coefnum_register_zeroconstant", s_zeroconstant);
decltype(t_coef_vtable::sortie_dist) s_sortie_dist = nullptr;
ZLK_HOOKSLOT("coefnum_setprinter_dist", s_sortie_dist);
double (*s_todbl)(coef) = nullptr;
ZLK_HOOKSLOT("coefnum_register_realtext (todbl)", s_todbl);
char* (*s_strfmt)(const char*, double) = nullptr;
ZLK_HOOKSLOT("coefnum_register_realtext (strfmt)", s_strfmt);
// Registered at start-up: a missing one is a build fault.
t_idcommon* zeroconstant() {
  return zlk_hooked(s_zeroconstant, "coefnum_zeroconstant")();
}

// A non-zero number has no root: each output is a zero constant.
int coefvtable_coefnum_roots_interval_coef(t_cctx*, coef const*, bool, t_idcommon*& r, double) {
  r = zeroconstant();
  return 0;
}
int coefvtable_coefnum_roots_num_coef(t_cctx*, coef const*, bool, int, t_idcommon*& r1, t_idcommon*& r2, t_idcommon*& r3) {
  r1 = zeroconstant();
  r2 = zeroconstant();
  r3 = zeroconstant();
  return 0;
}

bool coefvtable_coefnum_reel_isreal(coef const*) { return true; }
bool coefvtable_coefnum_cplx_iscplx(coef const*) { return true; }

coef coefvtable_coefnum_reel_conj(t_cctx*, coef* c, int keep) {
  return takecoef(c, keep);
}

coef coefvtable_coefnum_reel_imag(t_cctx*, coef* c, int keep) {
  // With keep 0 the operand is freed through its own kind's entry, then given the zero kind so
  // that the caller's struct no longer refers to freed storage.
  if (!keep) {
    coef_rec(*c).deletecoef(c);
    coef_setzero(*c);
  }
  return coef_zero();
}

coef coefvtable_coefnum_reel_inf_sup(coef* c, int keep) {
  return takecoef(c, keep);
}

}  // namespace

void coefnum_register_zeroconstant(t_idcommon* (*make)()) { s_zeroconstant = make; }
// The printer is copied into a row while init_coefnum_shared runs, so it must be set before the
// kinds are registered; the other hooks are read at each call.
void coefnum_setprinter_dist(decltype(t_coef_vtable::sortie_dist) f) { s_sortie_dist = f; }
void coefnum_register_realtext(double (*todbl)(coef), char* (*strfmt)(const char*, double)) {
  s_todbl = todbl;
  s_strfmt = strfmt;
}

coef coefvtable_coefnum_division_euclid(t_cctx* ctx, coef const* a, coef const* b, coef* rem) {
  // Written before b is tested, so the error path also leaves a zero remainder. The old content of
  // *rem is not freed, and rem must not be b, which would then read as a zero divisor.
  if (rem) coef_setzero(*rem);
  // numbers divide exactly; a zero divisor is the division-by-zero error, whatever
  // entry the zero column holds
  if (zlk_iszero(*b)) {
    zlk_runerror(ctx, 302);
    return coef_zero();
  }
  return division(*a, 1, *b, 1);
}

void coefvtable_coefnum_division_exact(t_cctx* ctx, coef* a, coef const* b) {
  // The quotient is computed before a is freed because a is still its input; the null pointer
  // declines the remainder.
  coef q = coef_rec(*a).division_euclid[(unsigned char)b->flag](ctx, a, b, nullptr);
  annulcoef(a);
  *a = q;
}

// The number itself is the quotient, passed back as an alias, not a copy. The result is true when
// no exponent from index s on is left: with e = {0, 2, 0}, s = 1 gives false and s = 2 gives true.
// out is set in both cases.
bool coefvtable_coefnum_pseudo_div_rec(coef* c, coef*, coef*, t_basicvector<t_variable const*> const&,
                                       t_basicvector<int> const& e, t_basicvector<int>&, coef*& out, int s) {
  out = c;
  for (uint64_t i = s; i < e.getsize(); ++i)
    if (e[i] != 0) return false;
  return true;
}

// Whole values print without a decimal point or exponent while they fit 64 bits: 3.0 gives "3".
// The upper bound is strict because 2^63 is a double but not a long long.
char* coefvtable_coefnum_reel_coef2str(coef const* c) {
  double d = s_todbl(*c);
  // the integer test in the 64-bit range; beyond it the cast would be undefined
  if (d >= -9223372036854775808.0 && d < 9223372036854775808.0 && (double)(long long)d == d)
    return zlk_asprintf("%lld", (long long)d);
  // Fractions, larger values and NaN end here with six significant digits: 0.5 gives "0.5", 1e20
  // gives "1e+20".
  return zlk_asprintf("%g", d);
}

char* coefvtable_coefnum_reel_coef2strfmt(char const* fmt, coef const* c) {
  return s_strfmt(fmt, s_todbl(*c));
}

// The integer test comes first because conversion to double may round: an exact fraction very
// close to 1 could otherwise compare equal to 1.0.
int coefvtable_coefnum_reel_cmp_egal_1(coef const* c) {
  return iscoefentier(t_cctx::getLocalCctx(), c) && s_todbl(*c) == 1.0;
}

// Keeps a running maximum of absolute values in *m: with 3 in *m, c = -5 replaces it by 5, while c
// = 2 leaves it. The keep flag 1 leaves c intact, and the loser of the comparison is freed, so *m
// must own its value.
void coefvtable_coefnum_reel_norm_infinity(coef const* c, coef* m) {
  coef x = *c;
  coef t = coef_rec(x).abs(nullptr, &x, 1);
  if (coef_rec(*m).cmplt[(unsigned char)t.flag](m, &t)) {
    annulcoef(m);
    *m = t;
  } else {
    annulcoef(&t);
  }
}

namespace {
// The entries every number kind shares; the cells that layers above give a
// number kind are written by their owners (coef_vtable_init_numbercells) once
// the kind's nature is in its record.
void init_coefnum_shared(int a) {
  t_coef_vtable* v = g_zlk_coef_vtable;
  t_coef_vtable& r = v[a];
  coef_vtable_setnumberkind(a);
  // Kind 0, the zero, gets none of these equality and division cells here.
  if (a != 0) {
    r.cmpeq[BH_POLY] = egal_t_coef_default;
    r.cmpeq[BH_POLP] = egal_t_coef_default;
    v[BH_POLY].cmpeq[a] = egal_t_coef_default;
    v[BH_POLP].cmpeq[a] = egal_t_coef_default;

    // a representation divided by a number, unless its owner has a division of its own
    for (int x : {BH_POLY, BH_HDAL, BH_FOURIER, BH_POLP, BH_HOMOG, BH_DIVISOR})
      v[x].division[a] = pol_div_pol_cst_coef;

    // One function serves all columns, the zero column included, since it tests the divisor itself
    // and leaves the choice by kind to division.
    for (int x = 0; x < ZLK_COEF_NKIND; ++x) {
      r.division_euclid[x] = coefvtable_coefnum_division_euclid;
      r.division_exact[x] = coefvtable_coefnum_division_exact;
    }
  }

  r.ord = coefvtable_coefnum_ord;
  r.foreach_cmtaban_root = foreach_cmtaban_root_coefnum;
  r.foreach_cmtaban = foreach_cmtaban_coefnum;
  r.substvar = coefvtable_coefnum_substvar;
  if (s_sortie_dist) r.sortie_dist = s_sortie_dist;
  r.evalcoef_num = coefvtable_coefnum_evalcoef_num;
  r.ordvar = coefvtable_coefnum_ordvar;
  r.leadingterm_setcoefexpo = coefvtable_coefnum_leadingterm_setcoefexpo;
  r.pseudo_div_rec = coefvtable_coefnum_pseudo_div_rec;
  r.Pmultrmon_count = coefvtable_coefnum_Pmultrmon_count;
  r.substser = coefvtable_coefnum_substser;
  r.substser_same = coefvtable_coefnum_substser_same;
  r.substser_tabvar = coefvtable_coefnum_substser_tabvar;
  r.creedescript = coefvtable_coefnum_creedescriptcoef;
  r.export_coef = export_coefnum;
  r.puisminmax = coefvtable_coefnum_puisminmax;
  r.countcoef = coefvtable_coefnum_countcoef;
  r.Hcoef_derdep = coefvtable_coefnum_Hcoef_derdep;
  r.der_partielle_varserie = coefvtable_coefnum_der_partielle_varserie;
  r.der_partielle_rec = coefvtable_coefnum_der_partielle_rec;
  r.getring = coefvtable_coefnum_getring;
  r.roots_interval_coef = coefvtable_coefnum_roots_interval_coef;
  r.roots_num_coef = coefvtable_coefnum_roots_num_coef;
  // a number has one representation: the conversions are its copy
  r.pleintocreu = r.copycoef;
  // Both cells take the address copycoef holds now, so it must already be set; a later change to
  // copycoef does not reach them.
  r.creutoplein = r.copycoef;
  // a number times a number of its own kind
  coef_vtable_init_numberpair(a, a);
}
}  // namespace

void coef_vtable_init_coefnum(int a) {
  init_coefnum_shared(a);
  coef_vtable_init_numbercells(a, t_coefnum_nature::other);
}

// norm_infinity also needs the abs and cmplt cells, which coef_vtable_init_stdfunc_reel_to_reel
// stores, not this routine.
void coef_vtable_init_coefnum_reel(int a) {
  init_coefnum_shared(a);
  t_coef_vtable& r = g_zlk_coef_vtable[a];
  r.coef2str = coefvtable_coefnum_reel_coef2str;
  r.coef2strfmt = coefvtable_coefnum_reel_coef2strfmt;
  r.isreal = coefvtable_coefnum_reel_isreal;
  r.isrealorcplx = coefvtable_coefnum_reel_isreal;
  r.containcplx = coef_vtable_coefnum_reel_containcplx;
  r.conj = coefvtable_coefnum_reel_conj;
  // A real number is its own conjugate and its own real part, so one function serves both.
  r.real = coefvtable_coefnum_reel_conj;
  r.imag = coefvtable_coefnum_reel_imag;
  r.inf = coefvtable_coefnum_reel_inf_sup;
  r.sup = coefvtable_coefnum_reel_inf_sup;
  r.cmp_egal_1 = coefvtable_coefnum_reel_cmp_egal_1;
  r.norm_infinity = coefvtable_coefnum_reel_norm_infinity;
  coef_vtable_init_numbercells(a, t_coefnum_nature::real);
}

void coef_vtable_init_coefnum_cplx(int a) {
  init_coefnum_shared(a);
  t_coef_vtable& r = g_zlk_coef_vtable[a];
  r.iscplx = coefvtable_coefnum_cplx_iscplx;
  r.isrealorcplx = coefvtable_coefnum_cplx_iscplx;
  r.containcplx = coef_vtable_coefnum_cplx_containcplx;
  // a complex number is never zero
  r.cmpeq[BH_ZERO] = egal_t_coef_default;
  // coef_vtable_init_stdfunc writes the same two zero cells, so whichever routine runs last
  // decides the test.
  g_zlk_coef_vtable[BH_ZERO].cmpeq[a] = egal_t_coef_default;
  coef_vtable_init_numbercells(a, t_coefnum_nature::complex);
}

int coef_vtable_coefnum_reel_containcplx(coef const*) { return 0; }
int coef_vtable_coefnum_cplx_containcplx(coef const*) { return 1; }
