// The operators of arrays in a started kernel: element-wise results against
// the element operation applied pair by pair, the index ranges a result
// keeps, handed-over operands reused as the result, the numbered refusals,
// comparisons into 1 and 0 and into one truth value, selections under a
// condition array (the string row's included), and the power -1 as the
// inverse.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "language/interp/arbreid.h"
#include "numeric/matrices/matrix.h"
#include "numeric/matrices/matrix_testing.h"
#include "numeric/arrays/tableau_testing.h"
#include "runtime/objects/objects.h"
#include "runtime/standin.h"
#include "runtime/system/system.h"
#include "series/values/values.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"

namespace {

t_chaine* text(const char* s) { return new t_chaine(nullptr, 0, zlk_strdup(s)); }
const char* text_of(const t_idcommon* o) { return static_cast<const t_chaine*>(o)->getBuffer(); }

typedef t_idcommon* (*t_op)(t_cctx*, t_idcommon*, int, t_idcommon*, int);

void arithmetic(const char* home) {
  child_start_kernel(home, true);
  // arrays of series and numbers, combined element-wise and pair by pair
  child_run("dim a[1:2,0:1]$ a[1,0]=x+1$ a[1,1]=2$ a[2,0]=y^2$ a[2,1]=1/3$"
            " dim b[0:1,0:1]$ b[0,0]=x$ b[0,1]=y-1$ b[1,0]=5$ b[1,1]=x*y$ s = x - 2*y$"
            " dim dv[0:1,0:1]$ dv[0,0]=2$ dv[0,1]=3$ dv[1,0]=5$ dv[1,1]=7$",
            2);
  t_tableau* a = tab("a");
  const struct {
    t_op op;
    const char *name, *other, *value;
  } ops[] = {{zlk_id_add, "add", "b", "s"}, {zlk_id_sub, "sub", "b", "s"}, {zlk_id_mul, "mul", "b", "s"},
             {zlk_id_div, "div", "dv", "dv"}};
  for (const auto& c : ops) {
    t_tableau* b = tab(c.other);
    t_idcommon* r = c.op(ctx(), a, 0, b, 0);
    child_check(r && r->getFlag() == IDF_TABLEAU, 3);
    // different bounds: renumbered from 1
    child_check(r->Vinf(1) == 1 && r->Vinf(2) == 1 && r->Vsup(2) == 2, 4);
    // with a value: the array's bounds kept (a number divides, a series multiplies)
    t_idcommon* s = c.op == zlk_id_div ? (t_idcommon*)tab("dv")->getid(1) : named("s");
    t_idcommon* rs = c.op(ctx(), a, 0, s, 0);
    t_idcommon* sr = c.op == zlk_id_div ? zlk_id_mul(ctx(), s, 0, a, 0) : c.op(ctx(), s, 0, a, 0);
    child_check(rs && sr && rs->Vinf(2) == 0 && sr->Vinf(2) == 0, 5);
    for (int k = 0; k < 4; ++k) {
      t_idcommon* want = c.op(ctx(), a->getid(k), 0, b->getid(k), 0);
      child_check(same_value(static_cast<t_tableau*>(r)->getid(k), want), 6);
      want->Vdelete();
      want = c.op(ctx(), a->getid(k), 0, s, 0);
      child_check(same_value(static_cast<t_tableau*>(rs)->getid(k), want), 7);
      want->Vdelete();
      want = c.op == zlk_id_div ? zlk_id_mul(ctx(), s, 0, a->getid(k), 0) : c.op(ctx(), s, 0, a->getid(k), 0);
      child_check(same_value(static_cast<t_tableau*>(sr)->getid(k), want), 8);
      want->Vdelete();
    }
    for (t_idcommon* p : {r, rs, sr}) p->Vdelete();
  }
  // equal bounds are kept; a handed-over operand is the result
  t_tableau* x = tableau_numbers(0, 2, 1, {1, 2, 3});
  t_tableau* y = tableau_numbers(0, 2, 1, {10, 20, 30});
  t_idcommon* r = zlk_id_add(ctx(), x, 0, y, 0);
  child_check(r != x && r != y && r->Vinf(1) == 0 && tableau_ints(static_cast<t_tableau*>(r)) == std::vector<int>({11, 22, 33}), 9);
  child_check(tableau_ints(x) == std::vector<int>({1, 2, 3}) && tableau_ints(y) == std::vector<int>({10, 20, 30}), 10);
  r->Vdelete();
  t_tableau* xc = tableau_copy(x);
  r = zlk_id_sub(ctx(), xc, 1, y, 0);
  child_check(r == xc && tableau_ints(xc) == std::vector<int>({-9, -18, -27}), 11);
  r->Vdelete();
  t_tableau* yc = tableau_copy(y);
  t_tableau* shifted = tableau_numbers(1, 3, 1, {1, 1, 1});
  r = zlk_id_mul(ctx(), shifted, 0, yc, 1);
  child_check(r == yc && r->Vinf(1) == 1 && tableau_ints(yc) == std::vector<int>({10, 20, 30}), 12);
  r->Vdelete();
  // shapes that differ: each operator's own error, handed-over operands released
  t_tableau* four = tableau_numbers({1, 2, 3, 4});
  const struct {
    t_op op;
    int err;
  } refused[] = {{zlk_id_add, 234}, {zlk_id_sub, 204}, {zlk_id_mul, 235}, {zlk_id_div, 420},
                 {zlk_id_mod, 33},  {zlk_id_atan2, 32}, {zlk_id_multrmon, 235}};
  for (const auto& c : refused) {
    child_check(raises(c.err, [&] { child_check(c.op(ctx(), x, 0, four, 0) == nullptr, 13); }), 14);
    child_check(raises(c.err, [&] { child_check(c.op(ctx(), tableau_copy(x), 1, tableau_copy(four), 1) == nullptr, 15); }),
                16);
  }
  // 2 x 3 against 3 x 2: six elements each, yet not the same shape
  t_tableau* w23 = matrix_of({{1, 2, 3}, {4, 5, 6}});
  t_tableau* w32 = matrix_of({{1, 2}, {3, 4}, {5, 6}});
  child_check(raises(234, [&] { child_check(zlk_id_add(ctx(), w23, 0, w32, 0) == nullptr, 17); }), 18);
  // an element that fails stops the walk and gives nothing
  t_tableau* bad = tableau_numbers({1, 2, 3});
  init_elt_tab_idc(bad, text("t"), 1);
  child_check(!quiet([&] { child_check(zlk_id_sub(ctx(), bad, 0, x, 0) == nullptr, 19); }), 20);
  child_check(!quiet([&] { child_check(zlk_id_sub(ctx(), tableau_copy(bad), 1, x, 0) == nullptr, 21); }), 22);
  for (t_tableau* p : {x, y, shifted, four, w23, w32, bad}) p->Vdelete();
  exit(0);
}

void comparisons(const char* home) {
  child_start_kernel(home, true);
  t_tableau* a = tableau_numbers({1, 5, 3});
  t_tableau* b = tableau_numbers(0, 2, 1, {2, 5, 1});
  t_constante three(nullptr, 3);
  typedef t_idcommon* (*t_cmp)(const t_idcommon*, const t_idcommon*);
  typedef bool (*t_truth)(const t_idcommon*, const t_idcommon*);
  const struct {
    t_cmp cmp;
    t_truth truth;
  } rel[] = {{zlk_id_cmpeq<t_idcommon*>, zlk_id_cmpeq<bool>}, {zlk_id_cmpne<t_idcommon*>, zlk_id_cmpne<bool>},
             {zlk_id_cmpgt<t_idcommon*>, zlk_id_cmpgt<bool>}, {zlk_id_cmpge<t_idcommon*>, zlk_id_cmpge<bool>},
             {zlk_id_cmplt<t_idcommon*>, zlk_id_cmplt<bool>}, {zlk_id_cmple<t_idcommon*>, zlk_id_cmple<bool>}};
  for (const auto& c : rel) {
    t_idcommon* r = c.cmp(a, b);
    t_idcommon* rv = c.cmp(a, &three);
    t_idcommon* vr = c.cmp(&three, a);
    child_check(r && rv && vr, 2);
    for (int k = 0; k < 3; ++k) {
      child_check(static_cast<t_tableau*>(r)->getid(k)->Vgetinteger() == (c.truth(a->getid(k), b->getid(k)) ? 1 : 0), 3);
      child_check(static_cast<t_tableau*>(rv)->getid(k)->Vgetinteger() == (c.truth(a->getid(k), &three) ? 1 : 0), 4);
      child_check(static_cast<t_tableau*>(vr)->getid(k)->Vgetinteger() == (c.truth(&three, a->getid(k)) ? 1 : 0), 5);
    }
    for (t_idcommon* p : {r, rv, vr}) p->Vdelete();
  }
  // and, or of arrays of 1 and 0
  t_tableau* p = tableau_numbers({1, 1, 0, 0});
  t_tableau* q = tableau_numbers({1, 0, 1, 0});
  t_idcommon* both = zlk_id_cmpand<t_idcommon*>(p, q);
  t_idcommon* either = zlk_id_cmpor<t_idcommon*>(p, q);
  child_check(tableau_ints(static_cast<t_tableau*>(both)) == std::vector<int>({1, 0, 0, 0}), 6);
  child_check(tableau_ints(static_cast<t_tableau*>(either)) == std::vector<int>({1, 1, 1, 0}), 7);
  child_check(raises(549, [&] { child_check(zlk_id_cmpeq<t_idcommon*>(a, p) == nullptr, 8); }), 9);
  for (t_idcommon* o : {both, either, (t_idcommon*)p, (t_idcommon*)q}) o->Vdelete();
  // through the script: the comparison gives an array, which selects
  child_run("dim u[1:3]$ u[1]=1$ u[2]=5$ u[3]=3$ dim v[1:3]$ v[1]=2$ v[2]=2$ v[3]=2$ l = ?(u < v)$ e = ?(u == 3)$"
            " f = ?(3 == u)$ g = ?(u > v) : u : 0$",
            10);
  child_check(tableau_ints(tab("l")) == std::vector<int>({1, 0, 0}), 11);
  child_check(tableau_ints(tab("e")) == std::vector<int>({0, 0, 1}) && tableau_ints(tab("f")) == std::vector<int>({0, 0, 1}), 12);
  child_check(tableau_ints(tab("g")) == std::vector<int>({0, 5, 3}), 13);
  a->Vdelete();
  b->Vdelete();
  exit(0);
}

// The one truth value of two arrays in a condition: == holds when the shapes
// agree and every pair of elements is equal, != when one pair differs; an
// array and a value of another type are never equal. Literals of numbers
// (held compact) and arrays filled element by element give the same answers.
void truths(const char* home) {
  child_start_kernel(home, true);
  // lit: a literal; rec: the same values as element records (a text first
  // turns the array into records, the numbers then overwrite it)
  child_run("lit = [1, 2.5 : -3, 0]$ lit2 = [1, 2.5 : -3, 0]$ dim rec[1:2, 1:2]$ rec[1, 1] = \"s\"$ rec[1, 1] = 1$ rec[1, 2] = 2.5$"
            " rec[2, 1] = -3$ rec[2, 2] = 0$ other = [1, 2.5 : -3, 0.5]$ flat = [1, 2.5, -3, 0]$"
            " dim shifted[0:1, 3:4]$ shifted[0, 3] = 1$ shifted[0, 4] = 2.5$ shifted[1, 3] = -3$ shifted[1, 4] = 0$"
            " z = [1 + I, 2 : 0, -I]$ zz = [1 + I, 2 : 0, -I]$ zr = [1 - I, 2 : 0, -I]$"
            " ser = [x + 1, y]$ ser2 = [x + 1, y]$ ser3 = [x + 1, y + 1]$ nan = [1, exp(1000) - exp(1000)]$",
            2);
  const struct {
    const char *a, *b;
    bool equal;
  } cases[] = {
      {"lit", "lit", true},        {"lit", "lit2", true}      , {"lit", "rec", true},   {"rec", "lit", true},
      {"rec", "rec", true},        {"lit", "other", false},          {"rec", "other", false}, {"lit", "flat", false},
      {"lit", "shifted", true},    {"z", "zz", true},                {"z", "zr", false},      {"z", "lit", false},
      {"ser", "ser2", true},       {"ser", "ser3", false},           {"lit", "1", false},     {"1", "lit", false},
      {"nan", "nan", false},
  };
  for (const auto& c : cases) {
    for (const char* op : {"==", "!="}) {
      const bool want = (op[0] == '=') == c.equal;
      const std::string s = std::string("if (") + c.a + " " + op + " " + c.b + ") then { t = 1$ } else { t = 0$ };";
      child_run(s.c_str(), 3);
      CHILD_EXPECT(named("t")->Vgetinteger() == (want ? 1 : 0), s.c_str());
    }
  }
  exit(0);
}

void selections(const char* home) {
  child_start_kernel(home, true);
  t_tableau* cond = tableau_numbers({1, 0, 2});
  t_tableau* a = tableau_numbers({10, 20, 30});
  t_tableau* b = tableau_numbers(0, 2, 1, {-1, -2, -3});
  t_constante seven(nullptr, 7), eight(nullptr, 8);
  const struct {
    t_idcommon *x, *y;
    std::vector<int> want;
  } cases[] = {{a, b, {10, -2, -3}}, {a, &seven, {10, 7, 7}}, {&seven, a, {7, 20, 7}}, {&seven, &eight, {7, 8, 8}}};
  for (const auto& c : cases) {
    t_idcommon* r = zlk_id_cmpcondternaire(cond, c.x, c.y);
    child_check(r && r->getFlag() == IDF_TABLEAU && tableau_ints(static_cast<t_tableau*>(r)) == c.want, 2);
    // copies: the branches keep their elements
    for (int k = 0; k < 3; ++k) child_check(static_cast<t_tableau*>(r)->getid(k) != a->getid(k), 3);
    r->Vdelete();
  }
  // two series under a condition that is no array
  child_run("s = x$ t = y$", 5);
  child_check(raises(485, [&] { child_check(zlk_id_cmpcondternaire(&seven, named("s"), named("t")) == nullptr, 6); }), 7);
  // condition elements that are not integer constants
  t_tableau* half = tableau_numbers({1, 0, 1});
  init_elt_tab_idc(half, new t_constante(nullptr, doublcoef(0.5)), 1);
  t_tableau* word = tableau_numbers({1, 0, 1});
  init_elt_tab_idc(word, text("1"), 2);
  for (t_tableau* c : {half, word})
    for (const auto& k : cases)
      child_check(raises(485, [&] { child_check(zlk_id_cmpcondternaire(c, k.x, k.y) == nullptr, 8); }), 9);
  // a condition of another shape
  t_tableau* two = tableau_numbers({1, 0});
  child_check(raises(549, [&] { child_check(zlk_id_cmpcondternaire(two, a, b) == nullptr, 10); }), 11);
  // the string row: texts chosen element-wise, any other condition refused
  t_chaine *ta = text("a"), *tb = text("b");
  t_idcommon* r = zlk_id_cmpcondternaire(two, ta, tb);
  child_check(r && r->getFlag() == IDF_TABLEAU && std::string(text_of(static_cast<t_tableau*>(r)->getid(0))) == "a" &&
                  std::string(text_of(static_cast<t_tableau*>(r)->getid(1))) == "b",
              12);
  r->Vdelete();
  child_check(raises(485, [&] { child_check(zlk_id_cmpcondternaire(&seven, ta, tb) == nullptr, 13); }), 14);
  for (t_idcommon* p : {(t_idcommon*)cond, (t_idcommon*)a, (t_idcommon*)b, (t_idcommon*)half, (t_idcommon*)word,
                        (t_idcommon*)two, (t_idcommon*)ta, (t_idcommon*)tb})
    p->Vdelete();
  exit(0);
}

void powers(const char* home) {
  child_start_kernel(home, true);
  t_tableau* m = matrix_of({{4, 7}, {2, 6}});
  t_constante minusone(nullptr, -1), two(nullptr, 2), half(nullptr, doublcoef(0.5));
  t_idcommon* w = zlk_id_pow(ctx(), m, 0, &minusone, 0);
  child_check(w && near(number_of(static_cast<t_tableau*>(w)->getid(1)), -0.7, 1e-15), 2);
  w->Vdelete();
  for (t_constante* e : {&two, &half}) {
    child_check(raises(410, [&] { child_check(zlk_id_pow(ctx(), m, 0, e, 0) == nullptr, 3); }), 4);
    child_check(raises(410, [&] { child_check(zlk_id_pow(ctx(), tableau_copy(m), 1, e, 0) == nullptr, 5); }), 6);
  }
  // a stepped array handed over: refused and released
  child_run("dim p[1:3:2,1:3:2]$ p[1,1]=1$ p[1,3]=0$ p[3,1]=0$ p[3,3]=1$", 7);
  child_check(raises(259, [&] { child_check(zlk_id_pow(ctx(), tableau_copy(tab("p")), 1, &minusone, 0) == nullptr, 8); }), 9);
  m->Vdelete();
  exit(0);
}

}  // namespace

TEST(TableauOpsDeathTest, ArithmeticElementByElement) { expect_child_passes(arithmetic); }
TEST(TableauOpsDeathTest, ComparisonsIntoOnesAndZeros) { expect_child_passes(comparisons); }
TEST(TableauOpsDeathTest, TruthOfTwoArraysComparesEveryElement) { expect_child_passes(truths); }
TEST(TableauOpsDeathTest, SelectionsUnderAConditionArray) { expect_child_passes(selections); }
TEST(TableauOpsDeathTest, PowerMinusOneIsTheInverse) { expect_child_passes(powers); }
