// Values modulo a prime: conversions to and from integers, the cells of the
// identifier type table with their refusals (different primes, numbers that
// are not integers, empty values), files, and the member arithmetic and
// univariate algorithms with the scope of p = 7 open.
#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>
#include "algebra/intmod/intmodinfo.h"
#include "algebra/polintmod/polintmod.h"
#include "algebra/polintmod/polintmod_testing.h"
#include "algebra/polintmod/polintmod_univ.h"
#include "coef/intmodcoef.h"
#include "numbers/mp/mp.h"
#include "numeric/arrays/arrays.h"
#include "output/serfile.h"
#include "runtime/capture.h"
#include "runtime/objects/objects.h"
#include "series/values/values.h"
#include "series/recpoly/recpoly.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"

namespace {

typedef t_idpolintmod16 P;
typedef t_modscalar1<unsigned short> M16;
using namespace polintmod_testing;

TEST(PolIntModDeathTest, ConversionsToAndFromIntegers) {
  expect_child_passes([](const char* home) {
    t_cctx* ctx = start(home);
    // the residues 3 and 6 mod 7: 3 and -1 in NUMRATMP
    P* a = polpff("Mod(3 + 6*x, 7)");
    t_idcommon* z = a->convert_to_Z(ctx);
    t_idcommon* want = value_of("3 - x");
    CHILD_EXPECT(z && z->getFlag() == IDF_SERIE && zlk_coef_isringZ(&static_cast<t_idcoef*>(z)->getcoef()),
                 "integers in NUMRATMP");
    CHILD_EXPECT(same(z, want), "3 + 6x mod 7 is 3 - x");
    z->Vdelete();
    // in a modular context the copy keeps its residues
    {
      t_idpolintmod_switchcctx<M16> scope(a->getmodp(), ctx);
      t_idcommon* r = a->convert_to_Z(scope.getcctx());
      const polynome& p = coef2poly(static_cast<t_idcoef*>(r)->getcoef());
      unsigned short r0, r1;
      t_intmodcoef<unsigned short>::coef2data(r0, p.getrootterm()->c);
      t_intmodcoef<unsigned short>::coef2data(r1, p.getrootterm()->next->c);
      CHILD_EXPECT(a->getmodp().to_ext(r0) == 3 && a->getmodp().to_ext(r1) == 6, "residues kept");
      r->Vdelete();
    }
    // an array [POLPFF, string]: a new array, the argument unchanged
    t_tableau* t = new t_tableau(2, IDF_TABLEAU);
    init_elt_tab_idc(t, a->copy(), 0);
    init_elt_tab_idc(t, value_of("\"abc\""), 1);
    t_idcommon* c = idpolintmod_convert_to_Z(ctx, t);
    CHILD_EXPECT(c != t && c->getFlag() == IDF_TABLEAU, "a new array");
    const t_tableau* ct = static_cast<const t_tableau*>(c);
    CHILD_EXPECT(same(ct->getid(0), want), "the element converted");
    CHILD_EXPECT(ct->getid(1)->getFlag() == t->getid(1)->getFlag() && ct->getid(1) != t->getid(1), "the string copied");
    CHILD_EXPECT(P::issametype(t->getid(0)) && same(t->getid(0), a), "the argument unchanged");
    c->Vdelete();
    t->Vdelete();
    // any other value: its copy
    t_idcommon* s = idpolintmod_convert_to_Z(ctx, want);
    CHILD_EXPECT(s != want && same(s, want), "a series copied");
    s->Vdelete();
    // empty: nothing
    P empty;
    CHILD_EXPECT(empty.convert_to_Z(ctx) == nullptr, "an empty value converts to nothing");
    want->Vdelete();
    a->Vdelete();
    exit(0);
  });
}

// Mod(s, p) on temporaries: consumed whether the conversion succeeds or
// fails (the sanitizer's leak check ends the child otherwise).
TEST(PolIntModDeathTest, ConversionErrorsConsumeTemporaries) {
  expect_child_passes([](const char* home) {
    t_cctx* ctx = start(home);
    const struct {
      const char* s;
      const char* p;
      int err;  // 0: a value
    } cases[] = {{"x + 1", "7", 0},          {"x + 1", "32771", 0},     {"x/2 + 1", "7", 642},
                 {"x + 1", "2", 644},        {"x + 1", "1073741827", 644}, {"x + 1", "2147483659", 644},
                 {"x + 1", "4", 645},        {"x + 1", "2147483648", 645}, {"x + 1", "5/2", 643},
                 {"3", "7", 0}};
    for (const auto& c : cases) {
      t_idcommon* s = value_of(c.s);
      t_idcommon* p = value_of(c.p);
      clear_errors();
      t_idcommon* r = zlk_id_modp(ctx, s, 1, p, 1);
      if (c.err) {
        CHILD_EXPECT(!r && last_error_is(c.err), c.p);
      } else {
        CHILD_EXPECT(r && zlk_id_ispolintmod(r) && !zlk_errorflag(), c.p);
        r->Vdelete();
      }
    }
    // kept operands stay with the caller after a refusal
    t_idcommon* s = value_of("x/3");
    t_idcommon* p = value_of("7");
    clear_errors();
    CHILD_EXPECT(!zlk_id_modp(ctx, s, 0, p, 0) && last_error_is(642), "642 with kept operands");
    CHILD_EXPECT(printed(s).find("x") != std::string::npos, "the kept series lives on");
    s->Vdelete();
    p->Vdelete();
    exit(0);
  });
}

// Different primes of one width get what different widths get; a number
// that is not a GMP integer is 642 and a temporary one is consumed; an empty
// value is 721; after an inner error no value is made.
TEST(PolIntModDeathTest, RefusedOperandsAndEmptyValues) {
  expect_child_passes([](const char* home) {
    t_cctx* ctx = start(home);
    P* a = polpff("Mod(x + 3, 7)");
    P* b = polpff("Mod(x + 3, 11)");
    const struct {
      t_idcommon* (*op)(t_cctx*, t_idcommon*, int, t_idcommon*, int);
      int err;
    } ops[] = {{zlk_id_add, 205}, {zlk_id_sub, 204}, {zlk_id_mul, 206}, {zlk_id_div, 207}, {zlk_id_gcd, 662}};
    for (const auto& o : ops) {
      clear_errors();
      CHILD_EXPECT(!o.op(ctx, a, 0, b, 0) && last_error_is(o.err), "mixed primes: the operation's default");
      // temporaries are released by the default
      clear_errors();
      CHILD_EXPECT(!o.op(ctx, a->copy(), 1, b->copy(), 1) && last_error_is(o.err), "mixed primes, temporaries");
    }
    t_idcommon *g = a, *u = a, *v = a;
    clear_errors();
    zlk_id_gcdext(ctx, a, b, g, u, v);
    CHILD_EXPECT(!g && !u && !v && last_error_is(663), "gcdext: 663, null outputs");
    t_idcommon *q = a, *r = a;
    clear_errors();
    CHILD_EXPECT(!zlk_id_div_euclid(ctx, a, b, nullptr, q, r) && !q && !r && last_error_is(517), "div_euclid: 517");
    clear_errors();
    CHILD_EXPECT(!zlk_id_cmpeq<bool>(a, b) && zlk_id_cmpne<bool>(a, b) && !zlk_errorflag(),
                 "mixed primes compare unequal without an error");
    // 642 for a rational, the temporary consumed
    t_idcommon* half = value_of("1/2");
    clear_errors();
    CHILD_EXPECT(!zlk_id_add(ctx, a, 0, half->Vcopy(), 1) && last_error_is(642), "a + 1/2 is 642");
    clear_errors();
    CHILD_EXPECT(!zlk_id_mul(ctx, half->Vcopy(), 1, a->copy(), 1) && last_error_is(642), "1/2 * a is 642");
    clear_errors();
    CHILD_EXPECT(!zlk_id_div_euclid(ctx, a, half, nullptr, q, r) && last_error_is(642), "div by 1/2 is 642");
    half->Vdelete();
    // an inner error: no value, the flag set (a zero divisor)
    P* zero = polpff("Mod(0, 7)");
    clear_errors();
    CHILD_EXPECT(!zlk_id_div(ctx, a, 0, zero, 0) && last_error_is(302), "x/0 gives no value");
    clear_errors();
    CHILD_EXPECT(!zlk_id_div(ctx, a->copy(), 1, zero->copy(), 1) && last_error_is(302), "x/0, temporaries");
    zero->Vdelete();
    // a value created by name holds nothing: 721, never a dereference
    t_idcommon* n = P::Create(const_cast<char*>("n"));
    auto is721 = [&] {
      const bool ok = last_error_is(721) && g_errors.back().find(" n ") != std::string::npos;
      clear_errors();
      return ok;
    };
    clear_errors();
    CHILD_EXPECT(!zlk_id_add(ctx, n, 0, a, 0) && is721(), "n + a");
    CHILD_EXPECT(!zlk_id_mul(ctx, a, 0, n, 0) && is721(), "a * n");
    t_idcommon* three = value_of("3");
    CHILD_EXPECT(!zlk_id_sub(ctx, n, 0, three, 0) && is721(), "n - 3");
    CHILD_EXPECT(!zlk_id_pow(ctx, n, 0, three, 0) && is721(), "n ^ 3");
    CHILD_EXPECT(!zlk_id_gcd(ctx, n, 0, a, 0) && is721(), "gcd(n, a)");
    CHILD_EXPECT(!zlk_id_div_euclid(ctx, a, n, nullptr, q, r) && is721(), "div(a, n)");
    CHILD_EXPECT(!zlk_id_cmpeq<bool>(n, a) && is721(), "n == a");
    CHILD_EXPECT(!n->Vneg(ctx, 0) && is721(), "-n");
    CHILD_EXPECT(!n->VsaveF(ctx, "nfile", "n", "") && is721(), "saveF of n");
    clear_errors();
    // what an empty value keeps: size -1, statistics NULL, display nothing, copy
    CHILD_EXPECT(n->Vsize(1, 1) == -1 && !zlk_errorflag(), "size -1");
    const std::string st = capture_stdout([&] { n->Vstat(ctx, g_stdout); });
    CHILD_EXPECT(st.rfind("NULL\n", 0) == 0, "statistics start with NULL");
    CHILD_EXPECT(printed(n).empty(), "an empty value displays nothing");
    t_idcommon* nc = n->Vcopy();
    CHILD_EXPECT(P::issametype(nc) && P::cast(nc)->isempty(), "a copy of an empty value is empty");
    nc->Vdelete();
    n->Vdelete();
    three->Vdelete();
    a->Vdelete();
    b->Vdelete();
    exit(0);
  });
}

// The binary save refuses a residue by its type (341) and leaves no file; the
// formatted one writes the value with its prime, and reads back as the same
// value modulo the same prime, for the three widths.
TEST(PolIntModDeathTest, BinarySaveRefusedFormattedSaveReadsBack) {
  expect_child_passes([](const char* home) {
    t_cctx* ctx = start(home);
    P* a = polpff("Mod(x^2 + 3*x + 1, 7)");
    clear_errors();
    const std::string bin = std::string(home) + "/a.zlk";
    CHILD_EXPECT(!a->Vsave(ctx, bin.c_str(), "a", "") && last_error_is(341), "save is 341");
    CHILD_EXPECT(access(bin.c_str(), F_OK) != 0, "no binary file");
    a->Vdelete();
    for (const char* value : {"Mod(x^2 + 3*x + 1, 7)", "Mod(x*y^2 - 2*y + 40000, 40009)",
                              "Mod(x - 5, 1073741789)", "Mod(3, 7)"}) {
      t_idcommon* v = value_of(value);
      const std::string path = std::string(home) + "/f";
      clear_errors();
      CHILD_EXPECT(v->VsaveF(ctx, path.c_str(), "f", "") && !zlk_errorflag(), value);
      t_idcommon* back = loadidcF(ctx, path.c_str(), false);
      CHILD_EXPECT(back && back->getFlag() == v->getFlag() && zlk_id_cmpeq<bool>(back, v),
                   (std::string("read back as ") + value).c_str());
      if (back) back->Vdelete();
      v->Vdelete();
    }
    exit(0);
  });
}

// The member arithmetic and the univariate algorithms with the scope of p = 7
// open, compared with the values Mod makes.
TEST(PolIntModDeathTest, ValueLayerModuloSeven) {
  expect_child_passes([](const char* home) {
    t_cctx* ctx = start(home);
    P* x3 = polpff("Mod(x + 3, 7)");
    P* x5 = polpff("Mod(x + 5, 7)");
    P* px = polpff("Mod(x, 7)");
    const M16 m = x3->getmodp();
    // the scope is closed while scripts make the values compared with
    std::optional<t_idpolintmod_switchcctx<M16> > scope;
    scope.emplace(m, ctx);
    auto outside = [&](auto f) {
      scope.reset();
      f();
      scope.emplace(m, ctx);
    };
    auto is = [&](const P& v, const char* expr) {
      P* w = nullptr;
      outside([&] { w = polpff(expr); });
      const bool ok = !v.isempty() && zlk_id_cmpeq<bool>(&v, w);
      w->Vdelete();
      return ok;
    };
    CHILD_EXPECT(is(*x3 + *x5, "Mod(2*x + 1, 7)"), "(x+3)+(x+5)");
    P t = *px;
    t += -1;
    CHILD_EXPECT(is(t, "Mod(x + 6, 7)"), "x += -1");
    t = *x3;
    t -= *x5;
    CHILD_EXPECT(is(t, "Mod(5, 7)"), "(x+3)-(x+5)");
    t = *x3;
    t *= *x5;
    CHILD_EXPECT(is(t, "Mod(x^2 + 8*x + 15, 7)"), "(x+3)(x+5)");
    t = *px;
    t.fmadd(*x3, *x5);
    CHILD_EXPECT(is(t, "Mod(x^2 + 9*x + 15, 7)"), "fmadd");
    t.fmsub(*x3, *x5);
    CHILD_EXPECT(is(t, "Mod(x, 7)"), "fmsub");
    P* l = nullptr;
    outside([&] { l = polpff("Mod(3*x + 1, 7)"); });
    t = *l;
    t.set_monic();
    CHILD_EXPECT(is(t, "Mod(x + 5, 7)"), "set_monic(3x+1)");
    t = *px;
    t.muldiv(m.from_ext(2), m.from_ext(3));
    CHILD_EXPECT(is(t, "Mod(3*x, 7)"), "muldiv(2, 3)");
    P *q = nullptr, *k = nullptr, *y = nullptr, *x1 = nullptr, *x2 = nullptr, *a = nullptr, *b = nullptr;
    outside([&] {
      q = polpff("Mod(3*x^2 + x, 7)");
      k = polpff("Mod(4, 7)");
      y = polpff("Mod(y, 7)");
      x1 = polpff("Mod(x + 1, 7)");
      x2 = polpff("Mod(x^2, 7)");
      a = polpff("Mod(x^2 - 1, 7)");
      b = polpff("Mod(x - 1, 7)");
    });
    CHILD_EXPECT(is(q->coef_leading(), "Mod(3, 7)"), "coef_leading(3x^2+x)");
    CHILD_EXPECT(m.to_ext(q->coef_leading_coefnum()) == 3, "its residue");
    CHILD_EXPECT(is(k->coef_leading(), "Mod(4, 7)") && k->coef_leading().getid_const() != k->getid_const(),
                 "coef_leading of a constant is a copy");
    CHILD_EXPECT(!k->zero_p() && !k->one_p(), "4 is neither 0 nor 1");
    CHILD_EXPECT(!px->binop_univ(*y) && x1->binop_univ(*x2) && !x1->binop_univ(*k) && !k->binop_univ(*x1),
                 "binop_univ");
    // gcd: the common factor, in a's representation; a constant gcd is 1
    P g = gcd(*a, *b);
    CHILD_EXPECT(is(g, "Mod(x - 1, 7)") && g.getid_const()->getcoef().flag == BH_POLY, "gcd sparse");
    P one = gcd(*a, *x2);
    CHILD_EXPECT(one.one_p(), "gcd(x^2-1, x^2) is 1");
    P gy = gcd(*px, *y);
    CHILD_EXPECT(gy.one_p() && P::issametype(&gy), "gcd of x and y through the table: 1");
    P gk = gcd(*a, *k);
    CHILD_EXPECT(gk.one_p(), "gcd with a constant is 1");
    // the dense form gives a dense gcd
    P *ad = nullptr, *bd = nullptr;
    outside([&] {
      zelk("_mode = POLP$");
      ad = polpff("Mod(x^2 - 1, 7)");
      bd = polpff("Mod(x^2 + 2*x + 1, 7)");
      zelk("_mode = POLY$");
    });
    P gd = gcd(*ad, *bd);
    CHILD_EXPECT(printed(&gd) == "1+1*x" && gd.getid_const()->getcoef().flag == BH_POLP, "gcd dense");
    // the primitive part of a gcd-1 value: a copy, and its trace only while
    // the trace is on
    t_variable* vx = static_cast<const t_serie*>(x1->getid_const())->getfirstvar();
    P prim;
    std::string out = capture_stdout([&] { prim = x1->primitive(vx); });
    CHILD_EXPECT(out.empty(), ("primitive prints nothing by default, not " + out).c_str());
    polintmod_settrace(true);
    out = capture_stdout([&] { prim = x1->primitive(vx); });
    polintmod_settrace(false);
    CHILD_EXPECT(out == "g= 1\ng=1\n", ("primitive prints g= 1 then g=1, not " + out).c_str());
    CHILD_EXPECT(is(prim, "Mod(x + 1, 7)"), "the primitive part is a copy");
    // Euclidean division under a truncation: untruncated, the truncation back
    P *c = nullptr, *d = nullptr;
    outside([&] {
      c = polpff("Mod(x^3 + 2*x + 1, 7)");
      d = polpff("Mod(x^2 + 1, 7)");
      zelk("TT = ({x, 1})$ usetronc(TT)$");
    });
    troncature* kept = t_cctx::getLocalCctx()->getTronc();
    CHILD_EXPECT(kept != nullptr, "a truncation is active in the scope");
    P qq, rr;
    div_euclid(*c, *d, qq, rr);
    CHILD_EXPECT(t_cctx::getLocalCctx()->getTronc() == kept, "the truncation is put back");
    outside([&] { zelk("usetronc$"); });
    CHILD_EXPECT(is(qq, "Mod(x, 7)") && is(rr, "Mod(x + 1, 7)"), "x^3+2x+1 = x(x^2+1) + x+1");
    // coef_num at 0 and at 2
    P* e = nullptr;
    outside([&] { e = polpff("Mod(x^2 + 3*x + 5, 7)"); });
    CHILD_EXPECT(is(coef_num(*e, vx, (unsigned short)0), "Mod(5, 7)"), "the value at 0");
    CHILD_EXPECT(is(coef_num(*e, vx, m.from_ext(2)), "Mod(15, 7)"), "the value at 2");
    // interior zero residues: zero cells when dense, no term when sparse
    simodp::t_upolymodp<unsigned short> f(3, m);
    f.set(0, m.from_ext(1));
    f.set(3, m.from_ext(2));
    coef dense = upoldintmod_to_polintmod(f, vx, BH_POLP);
    const polplein& pd = coef2polp(dense);
    CHILD_EXPECT(pd.getdegreemin() == 0 && pd.getdegreemax() == 3 && pd.getcoef(1)->flag == BH_ZERO &&
                     pd.getcoef(2)->flag == BH_ZERO && pd.getcoef(3)->flag != BH_ZERO,
                 "dense: zero cells inside");
    coef sparse = upoldintmod_to_polintmod(f, vx, BH_POLY);
    const polynome& ps = coef2poly(sparse);
    CHILD_EXPECT(ps.getrootterm()->deg == 0 && ps.getrootterm()->next->deg == 3 && !ps.getrootterm()->next->next,
                 "sparse: two terms");
    // and back: the dense polynomial of the value
    simodp::t_upolymodp<unsigned short> back;
    CHILD_EXPECT(polintmod_to_upoldintmod<M16>(back, sparse, m) && back == f, "sparse to dense mod p");
    CHILD_EXPECT(polintmod_to_upoldintmod<M16>(back, dense, m) && back == f, "dense to dense mod p");
    annulcoef(&dense);
    annulcoef(&sparse);
    scope.reset();
    for (P* v : {x3, x5, px, l, q, k, y, x1, x2, a, b, ad, bd, c, d, e}) v->Vdelete();
    exit(0);
  });
}

// Mode 7 without a modulus (a context a peer restored, never given a prime):
// an integer made a residue is run-time error 911, not the end of the kernel.
TEST(PolIntModDeathTest, ModeSevenWithoutModulusIsARunTimeError) {
  expect_child_passes([](const char* home) {
    start(home);
    t_idcommon* seven = value_of("7");
    t_cctx local;
    local.pushandcopyLocalCctx(t_cctx::getLocalCctx());
    local.setModenum(NUMINTMOD);
    CHILD_EXPECT(!local.cgetIntModInfo() || local.cgetIntModInfo()->gettypesize() == 0, "no modulus");
    clear_errors();
    coef c = copycoef(static_cast<t_idcoef*>(seven)->getcoef());
    intmodcoef_convertmodenum_intmpcoef(&c);
    CHILD_EXPECT(last_error_is(ZLK_ERR_INTMOD_NOMODULUS) && c.flag == BH_ZERO, "911 and zero");
    clear_errors();
    coef d = intmodcoef_convertmodenumcopy_intmpcoef(static_cast<t_idcoef*>(seven)->getcoef());
    CHILD_EXPECT(last_error_is(ZLK_ERR_INTMOD_NOMODULUS) && d.flag == BH_ZERO, "911 by copy");
    local.popLocalCctx();
    seven->Vdelete();
    exit(0);
  });
}

// The script operations: integer tests, the derivative of kept and temporary
// values, the variables, the refusals of the factorization, and the fused
// multiply-add of loops with a plain operand reduced modulo p first.
TEST(PolIntModDeathTest, ScriptOperations) {
  expect_child_passes([](const char* home) {
    t_cctx* ctx = start(home);
    struct {
      const char* expr;
      bool isint;
      int value;
    } ints[] = {{"Mod(6, 7)", true, -1}, {"Mod(3, 7)", true, 3}, {"Mod(-9, 32771)", true, -9}, {"Mod(x + 6, 7)", false, -1}};
    for (const auto& c : ints) {
      P* v = nullptr;
      t_idcommon* o = value_of(c.expr);
      if (t_idpolintmod32::issametype(o)) {
        const t_idpolintmod32* w = t_idpolintmod32::cast_const(o);
        CHILD_EXPECT(w->Visinteger() == c.isint && w->Vgetinteger() == c.value, c.expr);
      } else {
        v = P::cast(o);
        CHILD_EXPECT(v->Visinteger() == c.isint && v->Vgetinteger() == c.value, c.expr);
      }
      o->Vdelete();
    }
    // the derivative: a kept value stays as it was, a temporary one is the result
    P* f = polpff("Mod(x^7 + 3*x, 7)");
    P* f0 = polpff("Mod(x^7 + 3*x, 7)");
    P* three = polpff("Mod(3, 7)");
    t_variable* vx = static_cast<const t_serie*>(f->getid_const())->getfirstvar();
    clear_errors();
    t_idcommon* d = f->Vderiv(ctx, vx, 0);
    CHILD_EXPECT(d && d != f && P::issametype(d) && same(d, three) && same(f, f0), "d/dx of a kept value");
    d->Vdelete();
    P* g = P::cast(f->Vcopy());
    t_idcommon* dg = g->Vderiv(ctx, vx, 1);
    CHILD_EXPECT(dg == g && same(dg, three), "d/dx of a temporary value is the value itself");
    dg->Vdelete();
    // the variables of the held series; none for a constant; zero when empty
    P* xy = polpff("Mod(x*y + 1, 7)");
    t_idcommon* vars = xy->Vcoef_tabvar(ctx);
    CHILD_EXPECT(vars && vars->getFlag() == IDF_TABVAR && vars->Vsize(1, 1) == 2, "two variables");
    vars->Vdelete();
    CHILD_EXPECT(three->Vcoef_tabvar(ctx) == nullptr, "a constant has no variable array");
    P empty;
    t_idcommon* z = empty.Vcoef_tabvar(ctx);
    CHILD_EXPECT(z && z->getFlag() == IDF_CONSTANTE && z->zero_p(), "an empty value: the zero constant");
    z->Vdelete();
    // factorization: three variables refused (669), no outputs; a constant is
    // its own factor, a value of the prime, with the integer multiplicity 1
    {
      P* v = polpff("Mod(x*y*z + 1, 7)");
      t_idcommon *a = nullptr, *b = nullptr;
      clear_errors();
      v->Vfactorize(ctx, a, b);
      CHILD_EXPECT(last_error_is(669) && !a && !b, "three variables");
      v->Vdelete();
      v = polpff("Mod(3, 7)");
      clear_errors();
      v->Vfactorize(ctx, a, b);
      const t_tableau* F = a && a->getFlag() == IDF_TABLEAU ? static_cast<const t_tableau*>(a) : nullptr;
      const t_tableau* E = b && b->getFlag() == IDF_TABLEAU ? static_cast<const t_tableau*>(b) : nullptr;
      CHILD_EXPECT(!zlk_errorflag() && F && E && F->getSize() == 1 && E->getSize() == 1, "a constant: one factor");
      CHILD_EXPECT(P::issametype(F->getid(0)) && zlk_id_cmpeq<bool>(F->getid(0), v), "the factor is the constant");
      CHILD_EXPECT(E->getid(0)->Visinteger() && E->getid(0)->Vgetinteger() == 1, "multiplicity 1, an integer");
      a->Vdelete();
      b->Vdelete();
      v->Vdelete();
    }
    clear_errors();
    // this + x*y: the integer 9 (or the integer series x + 8) is reduced mod 7
    // first; the accumulator itself is returned and the kept operands stay
    struct {
      const char* acc;
      const char* x;
      const char* y;
      const char* want;
    } fma[] = {{"Mod(x, 7)", "Mod(x + 1, 7)", "9", "Mod(3*x + 2, 7)"},
               {"Mod(x, 7)", "x + 8", "Mod(x, 7)", "Mod(x^2 + 2*x, 7)"},
               {"Mod(1, 7)", "Mod(x, 7)", "Mod(x, 7)", "Mod(x^2 + 1, 7)"}};
    for (const auto& c : fma) {
      P* acc = polpff(c.acc);
      t_idcommon* x = value_of(c.x);
      t_idcommon* y = value_of(c.y);
      t_idcommon* x0 = x->Vcopy();
      P* want = polpff(c.want);
      clear_errors();
      t_idcommon* r = acc->Vfmacleancoef(ctx, x, 0, y, 0);
      CHILD_EXPECT(r == acc && !zlk_errorflag(), c.want);
      r = r->Vfmacleancoef_finalize(ctx);
      CHILD_EXPECT(r == acc && same(r, want) && same(x, x0), c.want);
      for (t_idcommon* o : {r, x, y, x0, static_cast<t_idcommon*>(want)}) o->Vdelete();
    }
    // another prime: the table's refusal (205); the accumulator is consumed
    // as after every failure, the kept operand stays
    P* acc = polpff("Mod(x, 7)");
    t_idcommon* x11 = value_of("Mod(x, 11)");
    clear_errors();
    t_idcommon* r = acc->Vfmacleancoef(ctx, x11, 0, x11, 0);
    CHILD_EXPECT(!r && last_error_is(205), "Mod(x, 11)^2 added to a value mod 7");
    clear_errors();
    for (t_idcommon* o : {x11, static_cast<t_idcommon*>(f), static_cast<t_idcommon*>(f0),
                          static_cast<t_idcommon*>(three), static_cast<t_idcommon*>(xy)})
      o->Vdelete();
    exit(0);
  });
}

}  // namespace
