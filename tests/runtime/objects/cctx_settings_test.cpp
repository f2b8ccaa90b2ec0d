#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "runtime/records/externlib.h"
#include "runtime/objects/couple.h"
#include "runtime/records/stnaf.h"
#include "runtime/objects/cctx.h"
#include "runtime/objects/chaine.h"
#include "runtime/objects/variable.h"
#include "runtime/containers/zlk_genarbre.h"
#include "runtime/records/setting_ranges.h"
#include "numbers/mpfr/mpfr.h"
#include "scscp/scscp_allowed_cd.h"
#include "scscp/om_capture.h"
#include "runtime/standin.h"

namespace {

class CctxSettings : public ::testing::Test {
 protected:
  t_cctx c;
  void SetUp() override { t_cctx::setLocalCctx(&c); }
  void TearDown() override { t_cctx::setLocalCctx(nullptr); }
};

TEST(CctxNaf, CopyOnFirstAccess) {
  t_cctx g;
  stnaf* own = g.getNAF();
  EXPECT_EQ(g.getNAF(), own);
  const int fresh = own->IW;
  own->IW = fresh + 2;

  t_cctx copy;
  copy.copyfrom(&g);
  stnaf* mine = copy.getNAF();
  EXPECT_NE(mine, own);
  EXPECT_EQ(mine->IW, fresh + 2);  // a byte copy of the parent's record
  mine->IW = fresh + 5;
  EXPECT_EQ(own->IW, fresh + 2);

  // A copy of a context without a record makes a new one of its own.
  t_cctx empty, copy2;
  copy2.copyfrom(&empty);
  EXPECT_EQ(copy2.getNAF()->IW, fresh);
}

TEST(CctxScscp, DisabledDictionariesAndSymbols) {
  t_cctx g;
  EXPECT_EQ(g.getSCSCP_allowed_cd(), nullptr);
  EXPECT_TRUE(g.SCSCP_isallowed_cd("arith1"));
  EXPECT_TRUE(g.SCSCP_isallowed_cdsymbol("arith1", "plus"));
  g.SCSCP_disable_cd("transc1");
  g.SCSCP_disable_cdsymbol("arith1", "plus");
  g.SCSCP_disable_cdsymbol("arith1", "plus");  // twice is once
  g.SCSCP_disable_cdsymbol("arith1", "times");
  const struct {
    const char *cd, *symbol;
    bool allowed;
  } cases[] = {
      {"transc1", nullptr, false}, {"transc1", "sin", false}, {"arith1", nullptr, true},
      {"arith1", "plus", false},   {"arith1", "times", false}, {"arith1", "minus", true},
      {"list1", nullptr, true},    {"list1", "list", true},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(std::string(k.cd) + "/" + (k.symbol ? k.symbol : ""));
    EXPECT_EQ(k.symbol ? g.SCSCP_isallowed_cdsymbol(k.cd, k.symbol) : g.SCSCP_isallowed_cd(k.cd), k.allowed);
  }

  // A copy starts from a set of its own with nothing disabled, and leaves the
  // parent's set alone.
  t_cctx copy;
  copy.copyfrom(&g);
  copy.SCSCP_disable_cd("list1");
  EXPECT_TRUE(copy.SCSCP_isallowed_cd("transc1"));
  EXPECT_FALSE(copy.SCSCP_isallowed_cd("list1"));
  EXPECT_TRUE(g.SCSCP_isallowed_cd("list1"));
  EXPECT_NE(copy.getSCSCP_allowed_cd(), g.getSCSCP_allowed_cd());
}

int count(const couple* l) { return couple::size(l); }

TEST_F(CctxSettings, ConjugatePairs) {
  t_variable x("x"), xc("xc"), y("y"), yc("yc");
  EXPECT_TRUE(c.couldbedistribute());
  c.setCanonVar(cree_couple_adr(&x, nullptr, &xc, nullptr, nullptr));
  EXPECT_FALSE(c.couldbedistribute());
  // (xc, x) is the pair already held; (y, yc) is new.
  c.addCanonVar(cree_couple_adr(&xc, nullptr, &x, nullptr, cree_couple_adr(&y, nullptr, &yc, nullptr, nullptr)));
  ASSERT_EQ(count(c.getCanonVar()), 2);
  EXPECT_EQ(c.getCanonVar()->var1, &x);
  EXPECT_EQ(c.getCanonVar()->next->var1, &y);
  EXPECT_TRUE(c.removeCanonVar(&yc));  // either side of a pair finds it
  EXPECT_FALSE(c.removeCanonVar(&yc));
  EXPECT_FALSE(c.removeCanonVar(&y));
  EXPECT_EQ(count(c.getCanonVar()), 1);
  c.setCanonVar(cree_couple_adr(&y, nullptr, &yc, nullptr, nullptr));  // the old list is freed
  EXPECT_EQ(c.getCanonVar()->var1, &y);
  c.reset();
  EXPECT_EQ(c.getCanonVar(), nullptr);
  EXPECT_TRUE(c.couldbedistribute());
}

TEST_F(CctxSettings, DisplayVariableList) {
  t_variable x("x"), y("y");
  c.initAffVar();
  liste* l = c.getAffVar();
  EXPECT_STREQ(l->name, "_affvar");
  EXPECT_EQ(l->head, nullptr);
  c.setAffVar(cree_couple_adr(&x, nullptr, nullptr, nullptr, cree_couple_adr(&y, nullptr, nullptr, nullptr, nullptr)));
  c.setAffVar(cree_couple_adr(&y, nullptr, nullptr, nullptr, cree_couple_adr(&x, nullptr, nullptr, nullptr, nullptr)));
  EXPECT_EQ(count(l->head), 2);  // replaced, not appended
  EXPECT_EQ(l->head->var1, &y);
  EXPECT_TRUE(c.removeAffVar(&x));
  EXPECT_FALSE(c.removeAffVar(&x));
  EXPECT_EQ(count(l->head), 1);
  c.reset();
  EXPECT_EQ(c.getAffVar(), l);  // emptied, still there
  EXPECT_EQ(l->head, nullptr);
  delete_liste(l);
}

struct t_countedfunc : t_externfunc_polymorphic_base {
  int* gone;
  t_countedfunc(const char* n, int* g) : t_externfunc_polymorphic_base(n), gone(g) {}
  ~t_countedfunc() override { ++*gone; }
};
struct t_countedlib : t_externlib_base {
  int* gone;
  t_countedlib(const char* n, int* g) : t_externlib_base(n), gone(g) {}
  ~t_countedlib() override { ++*gone; }
};

TEST_F(CctxSettings, ResetClearsSessionTreesAndFrequencySettings) {
  int funcs = 0, libs = 0;
  for (const char* n : {"f", "g", "h"})
    zlk_genarbre_insert<t_externfunc_polymorphic_base*>(new t_countedfunc(n, &funcs), c.getExternFuncSession());
  zlk_genarbre_insert<t_externlib_base*>(new t_countedlib("libm", &libs), c.getExternLibSession());
  c.getNAF()->TOL = 0.5;
  c.getNAF()->IPRNAF = 2;
  c.reset();
  EXPECT_EQ(funcs, 3);
  EXPECT_EQ(libs, 1);
  EXPECT_EQ(*c.getExternFuncSession(), nullptr);
  EXPECT_EQ(*c.getExternLibSession(), nullptr);
  EXPECT_EQ(c.getNAF()->TOL, 1e-10);
  EXPECT_EQ(c.getNAF()->IPRNAF, -1);
}

// ---- settings over OpenMath ----

std::string export_settings(t_cctx& c, int* result) {
  return om_written([&](SCSCP_stFileclient** s) { *result = zlk_cctx_export_openmath(s, &c, nullptr); });
}

// The settings as a stream receives them: the items are the arguments of one
// application of a decoded object.
struct t_sent {
  t_omdecoded decoded;
  std::vector<SCSCP_omnode_t*> items;
  std::vector<std::string> texts;  // replaced texts live here
  explicit t_sent(t_cctx& c, SCSCP_encodingtype encoding = SCSCP_encodingtype_XML)
      : decoded(om_object([&](SCSCP_stFileclient** s) { EXPECT_EQ(zlk_cctx_export_openmath(s, &c, nullptr), 1); },
                          encoding)) {
    EXPECT_TRUE(decoded.ok());
    for (SCSCP_omnode_t* n = decoded.inside(); n; n = n->next) items.push_back(n);
    texts.reserve(items.size());
  }
  SCSCP_omnode_t* first() { return items.empty() ? nullptr : items[0]; }
};

// The digits' range as the multiprecision kind installs it at start-up, which
// these tests do not run.
class CctxOpenMath : public ::testing::Test {
 protected:
  int32_t m_was[2];
  void SetUp() override {
    memcpy(m_was, table_varglobal_int[ZLK_RANGE_modenum_prec], sizeof m_was);
    table_varglobal_int[ZLK_RANGE_modenum_prec][0] = 2;
    table_varglobal_int[ZLK_RANGE_modenum_prec][1] = fpmp_maxdigits();
  }
  void TearDown() override { memcpy(table_varglobal_int[ZLK_RANGE_modenum_prec], m_was, sizeof m_was); }
};

// Every setting that travels, read back as one comparable record.
std::vector<double> travelling(t_cctx& c) {
  return {double(c.getModenum()),    double(c.getModenumPrec()),  double(c.getMode()),
          double(c.getCleanflag()),  double(c.getHomog_Compact()), c.getCleanrateps(),
          c.getCleaneps(),           double(c.getIntegNum()),      double(c.getEndian()),
          double(c.getTimeDisplay()), double(c.getInfoDisplay()),  double(c.getCommentDisplay()),
          double(c.getEcho()),       double(c.getAffc()),          double(c.getAffdist()),
          double(c.getMpfrBitPrecision()), double(c.getReadOptions())};
}

TEST_F(CctxOpenMath, SettingsRoundTrip) {
  t_cctx fresh;
  int ok = 0;
  export_settings(fresh, &ok);
  EXPECT_EQ(ok, 1);
  t_sent plain(fresh);
  ASSERT_EQ(plain.items.size(), 19u);
  const char* kinds = "IIIIIFFIIIIIIIISIIS";
  for (size_t i = 0; i < 19; ++i) EXPECT_EQ(SCSCP_omnode_getname(plain.items[i])[2], kinds[i]) << i;

  t_cctx a;
  a.setModenum(NUMFPMP);
  a.setModenumPrec(30);
  a.setMpfrBitPrecision(128);  // apart from the decimal precision
  a.setMode(4);
  a.setCleanflag(1);
  a.setHomog_Compact(1);
  a.setCleanrateps(3.0000000000000004e-7);
  a.setCleaneps(1e-300);
  a.setIntegNum(5);
  a.setEndian(ZLK_BIG_ENDIAN);
  a.setTimeDisplay(true);
  a.setInfoDisplay(false);
  a.setCommentDisplay(true);
  a.setEcho(1);
  a.setAffc(7);
  a.setAffdist(eaffdist_factorized);
  a.setPath("/data/a&b <x>/");
  a.setReadOptions(3);
  a.setReadOptionsHistory("n=1");
  for (SCSCP_encodingtype e : {SCSCP_encodingtype_XML, SCSCP_encodingtype_Binary}) {
    t_sent sent(a, e);
    t_cctx b;
    SCSCP_omnode_t* cursor = sent.first();
    ASSERT_TRUE(zlk_cctx_import_openmath(cursor, &b)) << e;
    EXPECT_EQ(cursor, nullptr);
    EXPECT_EQ(travelling(b), travelling(a)) << e;
    EXPECT_STREQ(b.getPath(), "/data/a&b <x>/");
    EXPECT_STREQ(b.getReadOptionsHistory(), "n=1");
    EXPECT_DOUBLE_EQ(b.getClean_dmax_dbl(), a.getClean_dmax_dbl());

    // A fresh context's settings travel too, empty texts included.
    t_sent empty(fresh, e);
    t_cctx d;
    d.setModenumPrec(10);
    d.setPath("/old/");
    cursor = empty.first();
    ASSERT_TRUE(zlk_cctx_import_openmath(cursor, &d)) << e;
    EXPECT_EQ(travelling(d), travelling(fresh));
    EXPECT_STREQ(d.getPath(), "");
  }
}

TEST_F(CctxOpenMath, FailedReadChangesNothing) {
  t_cctx a;
  a.setModenumPrec(30);
  a.setPath("/sent/");
  // Each item in turn of the wrong kind (an integer where a float or a string
  // is due, a float for an integer): the import fails and no setting moves.
  for (size_t broken = 0; broken < 19; ++broken) {
    t_sent sent(a);
    SCSCP_omnode_t* n = sent.items[broken];
    n->kind = n->kind == 1 ? 3 : 1;
    t_cctx b;
    b.setEcho(2);
    b.setPath("/kept/");
    const std::vector<double> before = travelling(b);
    SCSCP_omnode_t* cursor = sent.first();
    EXPECT_FALSE(zlk_cctx_import_openmath(cursor, &b)) << broken;
    EXPECT_EQ(cursor, sent.first());
    EXPECT_EQ(travelling(b), before);
    EXPECT_STREQ(b.getPath(), "/kept/");
  }
}

// Numbers out of the settings' ranges (numeric mode, the modular one included,
// decimal and binary precision, representation mode, cleaning, block
// compaction, byte order, digits shown, display style) are refused like broken
// items.
TEST_F(CctxOpenMath, OutOfRangeSettingsAreRefused) {
  t_cctx a;
  const struct {
    size_t item;
    const char* text;
  } cases[] = {{0, "-1"}, {0, "7"},  {0, "99"}, {1, "0"},  {1, "1"},   {1, "-64"}, {1, "2147483647"},
               {2, "-1"}, {2, "10"}, {3, "-1"}, {3, "4"},  {4, "-1"},  {4, "2"},   {8, "0"},
               {8, "3"},  {13, "0"}, {13, "10"}, {14, "-1"}, {14, "9"}, {16, "0"},  {16, "-1"},
               {16, "5"}, {16, "2147483647"}};
  for (auto& k : cases) {
    t_sent sent(a);
    ASSERT_NE(sent.items[k.item]->children, nullptr);
    sent.items[k.item]->children->content = k.text;
    t_cctx b;
    b.setPath("/kept/");
    const std::vector<double> before = travelling(b);
    SCSCP_omnode_t* cursor = sent.first();
    EXPECT_FALSE(zlk_cctx_import_openmath(cursor, &b)) << k.item << " " << k.text;
    EXPECT_EQ(travelling(b), before);
    EXPECT_STREQ(b.getPath(), "/kept/");
  }
}

TEST_F(CctxOpenMath, ExportStopsAtFirstFailedWrite) {
  t_cctx a;
  SCSCP_stFileclient* stream = nullptr;  // a stream that takes nothing
  EXPECT_EQ(zlk_cctx_export_openmath(&stream, &a, nullptr), 0);
}

// ---- formatted text appended to a string value ----

struct t_formatted : t_standin {
  bool fails;
  t_formatted(bool f) : t_standin(nullptr, 3), fails(f) {}
  char* Vexport_strfmt(const char* format) const override {
    if (fails) return nullptr;
    char* t = nullptr;
    if (asprintf(&t, format, 2.5) < 0) return nullptr;
    return t;
  }
};

TEST(IdcommonExport, MsgfmtIntoString) {
  t_chaine s(nullptr, 0, strdup("x="));
  t_formatted good(false), bad(true);
  const t_idcommon& g = good;
  const t_idcommon& b = bad;
  EXPECT_EQ(g.Vexport_msgfmt(&s, "%.2f"), 1);
  EXPECT_STREQ(s.getBuffer(), "x=2.50");
  EXPECT_EQ(b.Vexport_msgfmt(&s, "%.2f"), 0);
  EXPECT_STREQ(s.getBuffer(), "x=2.50");
  t_chaine empty(nullptr, 0, nullptr);
  EXPECT_EQ(g.Vexport_msgfmt(&empty, "[%g]"), 1);
  EXPECT_STREQ(empty.getBuffer(), "[2.5]");
}

}  // namespace
