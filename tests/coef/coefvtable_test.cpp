#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include "blocks/core/core.h"
#include "coef/clean.h"
#include "coef/coefutil.h"
#include "coef/coefvtable_default.h"
#include "coef/coefzero.h"
#include "coef/division.h"
#include "coef_testing.h"
#include "runtime/standin.h"
#include "runtime/errors/errors.h"
#include "series/fractions/fractions.h"
#include "series/arith/arith.h"
#include "series/division/division.h"
#include "series/products/products.h"

// Whatever the kind, a value meets zero the same way, zero answering before
// the kind's own cells: the sum is the value, the products are zero, the
// quotient by zero is error 302, and a product with a zero factor adds
// nothing to an accumulation. Kind 16 is a stand-in still and kind 17 no kind
// at all; their values here have no payload, which zero never reads.
TEST(CoefVtable, EveryKindMeetsZero) {
  coef_test_tables();
  const t_coef_vtable* t = g_zlk_coef_vtable;
  for (int k : {(int)BH_DBL, (int)BH_FOURIER, (int)BH_UNUSED17}) {
    SCOPED_TRACE(k);
    coef z = coef_zero(), a = coef_zero();
    if (k == BH_DBL) a = coef_test_dbl(2.5);
    a.flag = (eBHTypeCoef)k;
    coef x = a, s = coef_zero(), p[4];
    // handed over, the value itself comes back from the sum
    EXPECT_TRUE(quiet([&] { s = t[k].add[0](nullptr, &x, 0, &z, 1, 0); }));
    EXPECT_EQ(s.flag, k);
    EXPECT_EQ(memcmp(s.data, a.data, sizeof a.data), 0);
    x = a;
    EXPECT_TRUE(quiet([&] {
      p[0] = t[k].mulnotr[0](nullptr, &x, 1, &z, 1, 0);
      p[1] = t[0].mulnotr[k](nullptr, &z, 1, &x, 1, 0);
      p[2] = t[k].multr[0](nullptr, &x, 1, &z, 1, nullptr, 0);
      p[3] = t[0].multrmon[k](nullptr, &z, 1, &x, 1, nullptr, 0);
    }));
    for (const coef& c : p) EXPECT_TRUE(zlk_iszero(c));
    if (k != BH_FOURIER) {  // the Fourier blocks' stand-in keeps its own quotients
      coef q = a;
      EXPECT_TRUE(raises(302, [&] { q = t[k].division[0](nullptr, &x, 1, &z, 1); }));
      EXPECT_TRUE(zlk_iszero(q));
    }
    coef dest = coef_test_dbl(1.5);
    EXPECT_TRUE(quiet([&] {
      t[k].fmaccnotr[0][BH_DBL](nullptr, &dest, x, 1, z, 1, 0);
      t[0].fmacctr[k][BH_DBL](nullptr, &dest, z, 1, x, 1, nullptr, 0);
    }));
    EXPECT_EQ(coef_test_getdbl(dest), 1.5);
    EXPECT_EQ(x.flag, k);  // kept factors stay as they were
  }
  // zero by zero: the Euclidean quotient too is error 302; zero by a number is zero, remainder zero
  coef z = coef_zero(), r = coef_test_dbl(7), n = coef_test_dbl(3);
  EXPECT_TRUE(raises(302, [&] { t[0].division_euclid[0](nullptr, &z, &z, &r); }));
  EXPECT_EQ(r.flag, BH_ZERO);
  r = coef_test_dbl(7);
  EXPECT_TRUE(zlk_iszero(t[0].division_euclid[BH_DBL](nullptr, &z, &n, &r)));
  EXPECT_EQ(r.flag, BH_ZERO);
}

// The fraction, Fourier-block and homogeneous-block kinds are stand-ins still:
// their cells name the placeholders that report them, so these rows say which
// kind's stand-in a meeting of two of them reaches.
TEST(CoefVtable, StandInKindsMeetThroughTheirPlaceholders) {
  coef_test_tables();
  const t_coef_vtable* t = g_zlk_coef_vtable;
  struct {
    const char* what;
    void* got;
    void* want;
  } cases[] = {
      {"(16,mulnotr,15) fraction", (void*)t[16].mulnotr[15], (void*)cdiv_mulnotr_coefdiv},
      {"(15,mulnotr,16) fraction", (void*)t[15].mulnotr[16], (void*)cdiv_mulnotr_divcoef},
      {"(15,mulnotr,15) coefficient by fraction", (void*)t[15].mulnotr[15], (void*)cdiv_mulnotr_coefdiv},
      {"(16,multr,16) coefficient by block", (void*)t[16].multr[16], (void*)cf_multr_coefcf},
      {"(16,division,15) fraction", (void*)t[16].division[15], (void*)cdiv_div_coef_cdiv_coef},
      {"(5,division,4) dense division", (void*)t[5].division[4], (void*)coef_div_polp_coef},
      // columns of kinds never given to values: the number kinds put their own
      // block-by-number entries in theirs
      {"(5,division,17) block division", (void*)t[5].division[17], (void*)homog_div_coef},
      {"(6,division,24) d'Alembert division", (void*)t[6].division[24], (void*)hdal_div_coef},
  };
  for (auto& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

// Records start from one shared image of the defaults: a write to one record
// must stay in it, and a new start gives every record its defaults back.
static void write_one_record() {
  coef_test_tables();
  t_coef_vtable* t = g_zlk_coef_vtable;
  constexpr int k = ZLK_COEF_NKIND - 2;  // three records no kind registers
  const auto dflt = t[k + 1].cmpgt[7];
  t[k].cmpgt[7] = nullptr;
  if (t[k + 1].cmpgt[7] != dflt || t[k - 1].cmpgt[7] != dflt) exit(1);
  coef_vtable_init();
  if (t[k].cmpgt[7] != dflt) exit(2);
  exit(0);
}

TEST(CoefVtableDeathTest, WritesStayInTheirRecord) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(write_one_record(), testing::ExitedWithCode(0), "");
}

namespace {
void cell_a(t_cctx*, coef*, coef&, int, coef&, int, int) {}
void cell_b(t_cctx*, coef*, coef&, int, coef&, int, int) {}
void cell_tr(t_cctx*, coef*, coef&, int, coef&, int, t_troncworkstack const*, int) {}
void cell_tr2(t_cctx*, coef*, coef&, int, coef&, int, t_troncworkstack const*, int) {}
void cell_mon(t_cctx*, coef*, coef*, int, coef*, int, troncmon const*, int) {}

std::unique_ptr<t_coef_vtable> default_record() {
  auto r = std::make_unique<t_coef_vtable>();
  memset(r.get(), 0, sizeof(t_coef_vtable));
  coef_vtable_init_default(*r);
  return r;
}
}  // namespace

// The fused multiply-add cells are held row by row, the rows of defaults shared
// by every record: a write reaches the one cell of the one record written, never
// a cell of another record that shared the row, nor of the record a byte copy
// was taken from.
TEST(CoefVtable, FusedCellsWriteOnlyTheirRecord) {
  auto a = default_record(), b = default_record();
  for (int k : {0, 3, ZLK_COEF_NKIND - 1}) EXPECT_EQ(a->fmaccnotr[k], b->fmaccnotr[k]) << k;  // one shared row
  a->fmaccnotr.set(3, 5, cell_a);
  auto copy = std::make_unique<t_coef_vtable>();
  memcpy(copy.get(), a.get(), sizeof(t_coef_vtable));
  copy->fmaccnotr.set(3, 6, cell_b);
  copy->fmaccnotr.set(4, 5, cell_b);
  a->fmacctr.setrow(9, cell_tr);
  b->fmacctr.setrow(9, cell_tr);  // the row of one value both records hold
  b->fmacctr.set(9, 3, cell_tr2);
  b->fmacctrmon.fill(cell_mon);
  struct {
    const char* what;
    void* got;
    void* want;
  } cases[] = {
      {"a[3][5] written", (void*)a->fmaccnotr[3][5], (void*)cell_a},
      {"a[3][4] beside it", (void*)a->fmaccnotr[3][4], (void*)fmaccnotr_default},
      {"a[4][5] below it", (void*)a->fmaccnotr[4][5], (void*)fmaccnotr_default},
      {"b[3][5] shared the row", (void*)b->fmaccnotr[3][5], (void*)fmaccnotr_default},
      {"copy[3][5] copied", (void*)copy->fmaccnotr[3][5], (void*)cell_a},
      {"copy[3][6] written in the copy", (void*)copy->fmaccnotr[3][6], (void*)cell_b},
      {"a[3][6] not through the copy", (void*)a->fmaccnotr[3][6], (void*)fmaccnotr_default},
      {"a[4][5] not through the copy", (void*)a->fmaccnotr[4][5], (void*)fmaccnotr_default},
      {"a tr[9][0] row", (void*)a->fmacctr[9][0], (void*)cell_tr},
      {"a tr[9][last] row", (void*)a->fmacctr[9][ZLK_COEF_NKIND - 1], (void*)cell_tr},
      {"a tr[8][0] other row", (void*)a->fmacctr[8][0], (void*)fmacctr_default},
      {"b tr[9][3] written in the row of one value", (void*)b->fmacctr[9][3], (void*)cell_tr2},
      {"b tr[9][2] beside it", (void*)b->fmacctr[9][2], (void*)cell_tr},
      {"a tr[9][3] not through that row", (void*)a->fmacctr[9][3], (void*)cell_tr},
      {"b tr[8][0]", (void*)b->fmacctr[8][0], (void*)fmacctr_default},
      {"b mon[0][0] filled", (void*)b->fmacctrmon[0][0], (void*)cell_mon},
      {"b mon[last][last] filled", (void*)b->fmacctrmon[ZLK_COEF_NKIND - 1][ZLK_COEF_NKIND - 1], (void*)cell_mon},
      {"a mon[5][5]", (void*)a->fmacctrmon[5][5], (void*)fmacctrmon_default},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
  // a cell put back through its reference is the record's own cell
  {
    t_slot_override over(b->fmaccnotr.cell(7, 7), cell_b);
    EXPECT_EQ((void*)b->fmaccnotr[7][7], (void*)cell_b);
    EXPECT_EQ((void*)a->fmaccnotr[7][7], (void*)fmaccnotr_default);
  }
  EXPECT_EQ((void*)b->fmaccnotr[7][7], (void*)fmaccnotr_default);
}

TEST(CoefVtable, FlagNames) {
  coef_test_tables();
  coef c = coef_zero();
  c.flag = (eBHTypeCoef)-3;
  EXPECT_STREQ(coefvtable_default_getflagname(&c), "invalid");
  c.flag = BH_UNUSED17;
  EXPECT_STREQ(coefvtable_default_getflagname(&c), "");
  c.flag = BH_DBL;  // a built kind names itself in messages
  EXPECT_STREQ(coefvtable_default_getflagname(&c), "DBL");
  Hcoef h{};
  h.kind = 200;
  EXPECT_STREQ(coefvtable_default_getflagname(&h), "invalid");
}

// Registration hands out 64, 65, 66, ... with their element sizes and refuses
// past the last record. Run in a child: the counter is process-wide.
static void register_until_full() {
  signed char flag = 0;
  eBHTypeCoef kind = BH_ZERO;
  const uint64_t sizes[3] = {1, 2, 4};
  for (int i = 0; i < 3; ++i)
    if (!zlk_coefnum_register(sizes[i], flag, kind) || kind != 64 + i || flag != 64 + i || g_BHSize[kind] != sizes[i])
      exit(2);
  int last = kind;
  while (zlk_coefnum_register(8, flag, kind)) last = kind;
  exit(last == ZLK_COEF_NKIND - 1 && kind == ZLK_COEF_NKIND - 1 ? 0 : 3);
}
TEST(CoefVtableDeathTest, RegistrationStopsAtTheLastRecord) {
  EXPECT_EXIT(register_until_full(), ::testing::ExitedWithCode(0), "");
}

static int s_deleted;
static void count_delete(coef*) { ++s_deleted; }

// Script-reachable defaults report a run-time error, return zero and free a
// handed-over operand; the comparison default never ends the kernel.
TEST(CoefDefault, ScriptReachableDefaultsReportAndReturnZero) {
  coef_test_tables();
  t_slot_override del(g_zlk_coef_vtable[17].deletecoef, count_delete);
  typedef coef (*t_fn)(t_cctx*, coef*, int);
  const t_coef_vtable& r = g_zlk_coef_vtable[17];
  static t_fn s_inf, s_sup;
  s_inf = [](t_cctx*, coef* c, int k) { return g_zlk_coef_vtable[17].inf(c, k); };
  s_sup = [](t_cctx*, coef* c, int k) { return g_zlk_coef_vtable[17].sup(c, k); };
  struct {
    const char* what;
    t_fn fn;
    int error;
  } cases[] = {{"cos", r.cos, 135}, {"sqrt", r.sqrt, 135}, {"abs", r.abs, 138}, {"nint", r.nint, 35},
               {"pent", r.pent, 34},  {"inf", s_inf, 188},   {"sup", s_sup, 188}};
  for (auto& cs : cases)
    for (int keep = 0; keep <= 1; ++keep) {
      s_deleted = 0;
      coef c = coef_zero(), res = c;
      c.flag = BH_UNUSED17;
      EXPECT_TRUE(raises(cs.error, [&] { res = cs.fn(nullptr, &c, keep); })) << cs.what;
      EXPECT_EQ(res.flag, BH_ZERO) << cs.what;
      EXPECT_EQ(s_deleted, keep ? 0 : 1) << cs.what << " keep " << keep;
    }
  // an order or equality no kind provides is an error of the script, not the end of the kernel
  coef a = coef_zero(), b = coef_zero();
  a.flag = BH_INTDBL;
  b.flag = BH_DBL;
  int lt = 1, eq = 1;
  EXPECT_TRUE(raises(ZLK_ERR_COEF_CMP, [&] { lt = g_zlk_coef_vtable[11].cmplt[2](&a, &b); }));
  EXPECT_TRUE(raises(ZLK_ERR_COEF_CMP, [&] { eq = g_zlk_coef_vtable[21].cmpeq[2](&a, &b); }));
  EXPECT_EQ(lt + eq, 0);
}

// Reordering a value of a kind without its own order reports the kind and
// hands the value back as it was: neither freed nor lost.
TEST(CoefDefault, OrderOfAKindWithoutOneHandsTheValueBack) {
  coef_test_tables();
  t_slot_override del(g_zlk_coef_vtable[17].deletecoef, count_delete);
  s_deleted = 0;
  coef c = coef_zero(), res = coef_zero();
  c.flag = BH_UNUSED17;
  c.data[0] = 42;
  EXPECT_TRUE(raises(516, [&] { res = g_zlk_coef_vtable[17].ord(&c); }));
  EXPECT_NE(last_error_text().find("ord"), std::string::npos) << last_error_text();
  EXPECT_EQ(res.flag, BH_UNUSED17);
  EXPECT_EQ(res.data[0], 42);
  EXPECT_EQ(s_deleted, 0);
}

TEST(CoefDefault, WorkingDefaults) {
  coef_test_tables();
  t_slot_override cp(g_zlk_coef_vtable[2].copycoef, coef_test_copydbl);
  coef n = coef_zero();
  int max = 3;
  g_zlk_coef_vtable[0].puismaxtotal(nullptr, &n, 5, max);
  EXPECT_EQ(max, 5);
  max = 7;
  g_zlk_coef_vtable[0].puismaxtotal(nullptr, &n, 5, max);
  EXPECT_EQ(max, 7);
  coef d = g_zlk_coef_vtable[17].getdenom(&n);
  EXPECT_EQ(d.flag, BH_DBL);
  EXPECT_EQ(coef_test_getdbl(d), 1.0);
}

// A cell a script can reach with a kind that lacks it reports run-time error
// 516 naming the operation and the kind (its number when it has no name), or
// 473 naming the routine when there is no value; the statement fails, nothing
// ends. Consumed operands are freed.
TEST(CoefDefault, MissingCellsAreRunTimeErrors) {
  coef_test_tables();
  const t_coef_vtable& r = g_zlk_coef_vtable[17];
  coef a = coef_zero(), b = coef_zero();
  a.flag = static_cast<eBHTypeCoef>(40);
  b.flag = static_cast<eBHTypeCoef>(41);
  coef u = coef_zero(), z = coef_zero();
  u.flag = BH_UNUSED17;
  struct {
    int n;
    const char* text;
    std::function<void()> call;
  } cases[] = {
      {516, "cette opération est impossible sur un objet de type rien", [&] { r.coef2dbl(&u); }},
      {516, "cette opération est impossible sur un objet de type rien", [&] { r.pleintocreu(u); }},
      {516, "+ est impossible sur un objet de type polynôme numérique, polynôme numérique", [&] { g_zlk_coef_vtable[40].add[41](nullptr, &a, 1, &b, 1, 0); }},
      {516, "* est impossible sur un objet de type polynôme numérique, polynôme numérique",
       [&] { g_zlk_coef_vtable[40].mulnotr[41](nullptr, &a, 1, &b, 1, 0); }},
      {516, "/ est impossible sur un objet de type polynôme numérique, polynôme numérique",
       [&] { g_zlk_coef_vtable[40].division[41](nullptr, &a, 1, &b, 1); }},
      {516, "conj est impossible sur un objet de type rien", [&] { r.conj(nullptr, &u, 1); }},
      {516, "cette opération est impossible sur un objet de type rien",
       [&] { r.sortie_dist(nullptr, nullptr, &u, nullptr, nullptr, 0); }},
      {516, "cette opération est impossible sur un objet de type rien",
       [&] { r.creedescript(nullptr, &u, nullptr, nullptr, nullptr, 0); }},
      {516, "cette opération est impossible sur un objet de type rien", [&] { coef v = u; r.deletecoef(&v); }},
      {516, "angmul est impossible sur un objet de type rien",
       [&] { r.angmul(nullptr, &u, 1, nullptr, nullptr, nullptr, 0); }},
      {516, "coef_ang est impossible sur un objet de type rien", [&] { r.cherchecoef_ang(&u, nullptr, 1); }},
      // the kinds and the operations in the words of a script
      {516, "mod est impossible sur un objet de type polynôme numérique, nombre", [&] { g_zlk_coef_vtable[40].mod[0](&a, 1, &z, 1); }},
      {516, "atan2 est impossible sur un objet de type polynôme numérique, polynôme numérique", [&] { g_zlk_coef_vtable[40].atan2[41](&a, 1, &b, 1); }},
      // cleaning reaches a kind through its cells: a kind without them is refused
      {516, "_cleaneps est impossible sur un objet de type rien", [&] { coef v = u; clean_coef_eps(nullptr, &v); }},
      {516, "_cleanrateps est impossible sur un objet de type rien", [&] { clean_coef_rateps(nullptr, u); }},
      {473, "pi2coef", [&] { r.pi2coef(); }},
      {473, "loadF", [&] { r.loadF(nullptr, 0, nullptr, nullptr); }},
  };
  for (auto& cs : cases) {
    EXPECT_TRUE(raises(cs.n, cs.call)) << cs.text;
    EXPECT_NE(last_error_text().find(cs.text), std::string::npos) << cs.text << ": " << last_error_text();
  }
}

// Block kernels stay guards: no script reaches a block of a kind without them.
TEST(CoefDefault, BlockGuardsReportNumberNameAndKinds) {
  coef_test_tables();
  const t_coef_vtable& r = g_zlk_coef_vtable[17];
  coef a = coef_zero();
  a.flag = static_cast<eBHTypeCoef>(40);
  Hcoef h{nullptr, nullptr, 0, 17, eBHTypeCompact_NO};
  // the cells of number kinds as the table's first pass leaves them: the
  // double kind's, a GMP rational constant's, a residue kind's (number 64)
  auto fresh = std::make_unique<t_coef_vtable>();
  memset(fresh.get(), 0, sizeof(t_coef_vtable));
  coef_vtable_init_default(*fresh);
  Hcoef h2{nullptr, nullptr, 0, BH_DBL, eBHTypeCompact_NO};
  Hcoef hm{nullptr, nullptr, 0, 64, eBHTypeCompact_SHORTINDICE};
  Hcoef hbad{nullptr, nullptr, 0, -1, eBHTypeCompact_NO};
  coef q = coef_zero(), m = coef_zero();
  q.flag = BH_RATMP;
  m.flag = static_cast<eBHTypeCoef>(64);
  struct {
    int n;
    const char* name;
    const char* text;
    std::function<void()> call;
  } cases[] = {
      {1011, "coefvtable_default_Hcoef_count", "Type de bloc homogene incoherent (17)", [&] { r.Hcoef_count(&h); }},
      {1091, "coefvtable_default_Hcoef_mul_cst", "Type de coefficients inconnus (17 , 40)", [&] { r.Hcoef_mul_cst[40](&h, &a); }},
      {1106, "vecnum_vtable_default_Hcoef_evalcoef_vecnum_bhan", "Type de blocs homogenes incoherents (17, 0, 0)",
       [&] { r.Hcoef_evalcoef_vecnum_bhan[0][1](0, &h, nullptr, nullptr, nullptr); }},
      {1011, "coefvtable_default_Hcoef_count", "Type de bloc homogene incoherent (2)", [&] { fresh->Hcoef_count(&h2); }},
      {1091, "coefvtable_default_Hcoef_mul_cst", "Type de coefficients inconnus (2 , 18)",
       [&] { fresh->Hcoef_mul_cst[BH_RATMP](&h2, &q); }},
      {1109, "coefvtable_default_Hcoef_HmultrmonterC<Compact=1>", "Type de coefficients inconnus ((64,",
       [&] { fresh->Hcoef_HmultrmonterC[64][1][1](nullptr, &hm, nullptr, &m, nullptr, 0, nullptr); }},
      {1108, "coefvtable_default_Hcoef_conj_ui", "Type de coefficient inconnu (-1,invalid)",
       [&] { fresh->Hcoef_conj_ui(&hbad, &hbad, nullptr, 0); }},
  };
  for (auto& cs : cases) {
    t_test_ice e = coef_test_ice(cs.call);
    EXPECT_EQ(e.n, cs.n) << cs.name;
    EXPECT_NE(e.text.find(std::string("dans la fonction ") + cs.name), std::string::npos) << e.text;
    EXPECT_NE(e.text.find(cs.text), std::string::npos) << e.text;
  }
  // the Fourier blocks' degree bounds have no default: a kind that never
  // registered them holds none; a kind outside the table is named "invalid"
  EXPECT_EQ(fresh->cf_Min_Max_Polynome_an, nullptr);
  EXPECT_STREQ(coefvtable_default_getflagname(&hbad), "invalid");
}
