// Variable sections of series files: round trips, the old byte form, and
// files whose counts, sizes or names cannot be trusted.
#include <cstring>
#include <string>
#include <vector>
#include "language/interp/arbreid.h"
#include "runtime/objects/objects.h"
#include "series/values/idobject.h"
#include "runtime/standin.h"
#include "runtime/system/system.h"
#include "series/poly_testing.h"
#include "coef/coefarithm.h"
#include "numbers/complex/complex.h"
#include "numbers/intervals/intervals.h"
#include "output/serfile.h"
#include "series/values/constante.h"
#include "series/recpoly/polplein.h"
#include "series/scriptops/idcoef_ops.h"
#include "series/values/serie.h"
#include "coef/coefcree.h"
#include "series/angles/varang.h"
#include <filesystem>
#include <random>
#include <csignal>
#include <sys/resource.h>
#include "coef/coefvtable_default.h"
#include "blocks/core/core.h"
#include "blocks/dalembert/dalembert.h"
#include "blocks/kinds/kinds.h"
#include "blocks/homog/homog.h"
#include "coef/coef_reptypes.h"
#if defined(ZELK_ASAN)
#include <sanitizer/lsan_interface.h>
#endif
#include "runtime/objects/objects.h"
#include "coef/bool_struct.h"
#include "coef/foreach.h"
#include "blocks/core/core.h"
#include "blocks/hcoef_kernels_testing.h"
#include "numbers/machine_testing.h"
#include "numbers/modes/modes.h"
#include "numbers/mp/mp.h"
#include "runtime/files/files.h"
#include "series/recpoly/ordoncoef.h"
#include "series/files/serie_fileops.h"

namespace {

class SerieFiles : public PolyTest {
 protected:
  // Names read from a file become variables of the identifier table.
  t_id_vtable* saved_table = nullptr;
  void SetUp() override {
    saved_table = g_zlk_id_vtable;
    id_vtable_init();
    emptyid_vtable_init();
    variable_vtable_init();
    serie_vtable_init();
    constante_vtable_init();
    zlk_seterrorflag(0);
    char tmpl[] = "/tmp/zlkfilesXXXXXX";
    dir = mkdtemp(tmpl);
  }
  void TearDown() override {
    t_arbreid** root = t_cctx::getGlobalArbreId();
    zlk_genarbre_destroy(*root);
    *root = nullptr;
    id_vtable_free(g_zlk_id_vtable);
    g_zlk_id_vtable = saved_table;
    zlk_seterrorflag(0);
    std::filesystem::remove_all(dir);
  }
  std::string dir;
  std::string path(const char* name) const { return dir + "/" + name; }
  static std::string slurp(const std::string& p) {
    FILE* f = fopen(p.c_str(), "rb");
    std::string b;
    if (!f) return b;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) b.append(buf, n);
    fclose(f);
    return b;
  }
  static void spill(const std::string& p, const std::string& bytes) {
    FILE* f = fopen(p.c_str(), "wb");
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
  }
  // A random series in variables of the identifier table: sums of monomials in
  // up to three of a, b, c, d with small degrees and random doubles.
  coef random_series(std::mt19937& g) {
    t_variable* v[] = {adrvar(&ctx, "a", 1), adrvar(&ctx, "b", 1), adrvar(&ctx, "c", 1), adrvar(&ctx, "d", 1)};
    std::uniform_int_distribution<int> nterms(0, 12), deg(-1, 4), pick(0, 3);
    std::uniform_real_distribution<double> val(-1e3, 1e3);
    coef sum = coef_zero();
    for (int k = nterms(g); k > 0; --k) {
      coef m = doublcoef(val(g));
      for (int j = pick(g); j > 0; --j) {
        t_variable* w = v[pick(g)];
        const int d = deg(g);
        if (d) m = zlk_mulcoef(m, 0, g_zlk_coef_vtable[BH_POLY].crecoef(BH_POLY, w, d), 0);
      }
      sum = zlk_addcoef(sum, 0, m, 0);
    }
    return sum;
  }
  // A temporary file holding bytes, rewound.
  static FILE* file_of(const std::string& bytes) {
    FILE* f = tmpfile();
    fwrite(bytes.data(), 1, bytes.size(), f);
    rewind(f);
    return f;
  }
  static std::string i32(int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
  static std::string u64(uint64_t v) { return std::string(reinterpret_cast<const char*>(&v), 8); }
  static std::string name(const char* s) { return u64(strlen(s) + 1) + std::string(s, strlen(s) + 1); }
};

TEST_F(SerieFiles, BinarySectionRoundTrip) {
  coef c = make({{{1, 0, 0, 0, 0}, 1}, {{0, 0, 2, 0, 0}, 3}});
  t_serie* s = new t_serie("s", c, 1, 1);
  FILE* f = tmpfile();
  ASSERT_TRUE(descript_save(*s->getdescripteur(), f, 0, 0));
  rewind(f);
  // the bytes as the format says: N, names with their length, H, V, D
  std::string expected = i32(2) + name("x") + name("z") + i32(0) + i32(0) + i32(0);
  std::string bytes(expected.size() + 4, '\0');
  bytes.resize(fread(bytes.data(), 1, bytes.size(), f));
  EXPECT_EQ(bytes, expected);
  rewind(f);
  t_variable** table = nullptr;
  int32_t n = 0;
  EXPECT_TRUE(quiet([&] { EXPECT_EQ(descript_load(&ctx, f, ":006", table, n), 1); }));
  ASSERT_EQ(n, 2);
  EXPECT_STREQ(table[0]->getName(), "x");
  EXPECT_STREQ(table[1]->getName(), "z");
  free(table);
  fclose(f);
  s->Vdelete();
}

TEST_F(SerieFiles, OldVersionsStoreTheHomogeneousPairAsBytes) {
  const std::string body = i32(1) + name("x") + i32(0);
  struct row {
    const char* version;
    std::string tail;
    int ok;
  } rows[] = {{":005", std::string("\0\0", 2), 1},
              {":006", i32(0) + i32(0), 1},
              {":006", std::string("\0\0", 2), 0}};  // too short for the wide form
  for (auto& r : rows) {
    FILE* f = file_of(body + r.tail);
    t_variable** table = nullptr;
    int32_t n = 0;
    EXPECT_EQ(descript_load(&ctx, f, r.version, table, n), r.ok) << r.version;
    free(table);
    fclose(f);
  }
}

TEST_F(SerieFiles, UntrustedSectionsAreRefused) {
  struct row {
    const char* what;
    std::string bytes;
  } rows[] = {
      {"negative count", i32(-1)},
      {"count beyond the file", i32(0x7fffffff) + name("x")},
      {"name length beyond the file", i32(1) + u64(~0ull)},
      {"name without its terminator", i32(1) + u64(2) + std::string("xy") + i32(0) + i32(0) + i32(0)},
      {"empty name", i32(1) + u64(1) + std::string(1, '\0') + i32(0) + i32(0) + i32(0)},
      {"short file", i32(2) + name("x")},
  };
  for (auto& r : rows) {
    FILE* f = file_of(r.bytes);
    t_variable** table = nullptr;
    int32_t n = 0;
    EXPECT_EQ(descript_load(&ctx, f, ":006", table, n), 0) << r.what;
    free(table);
    fclose(f);
  }
}

// From version 7 the binary section ends with the exponentials among the
// variables, by position, with their angle, frequency and phase as texts;
// the formatted section has one "expi" line for each. Both read back what
// was written; a section that says too much, or points outside itself, is
// refused.
TEST_F(SerieFiles, ExponentialsFollowTheVariables) {
  t_variable* E = zlk_idtables().variable(&ctx, "E", 1);
  t_variable* lam = zlk_idtables().variable(&ctx, "lam", 1);
  double_dep(E, lam, coef_creenumden_init(1, 2), coef_zero());
  t_serie* s = new t_serie("s", zlk_mulcoef(&ctx, monomial_of_mode(&ctx, E, 2), 0, make({{{1, 0, 0, 0, 0}, 1}}), 0), 1, 1);
  const std::vector<t_angle_record> got = angle_records(*s->getdescripteur());
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].base, "lam");
  EXPECT_EQ(got[0].phase, "0");
  FILE* f = tmpfile();
  ASSERT_TRUE(descript_save(*s->getdescripteur(), f, 0, 0, true));
  rewind(f);
  t_variable** table = nullptr;
  int32_t n = 0;
  std::vector<t_angle_record> back;
  EXPECT_EQ(descript_load(&ctx, f, ":007", table, n, &back), 1);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].index, got[0].index);
  EXPECT_EQ(back[0].argument, got[0].argument);
  EXPECT_STREQ(table[back[0].index]->getName(), "E");
  free(table);
  fclose(f);
  s->Vdelete();
  const std::string body = i32(1) + name("E") + i32(0) + i32(0) + i32(0);
  struct {
    const char* what;
    std::string tail;
  } hostile[] = {
      {"more exponentials than variables", i32(2)},
      {"a negative count", i32(-1)},
      {"a position outside the section", i32(1) + i32(1) + name("lam") + name("1") + name("0")},
      {"a text beyond the file", i32(1) + i32(0) + u64(~0ull)},
      {"a text without its terminator", i32(1) + i32(0) + u64(3) + std::string("lam")},
      {"a short file", i32(1) + i32(0) + name("lam")},
  };
  for (const auto& r : hostile) {
    FILE* h = file_of(body + r.tail);
    t_variable** t = nullptr;
    int32_t m = 0;
    EXPECT_EQ(descript_load(&ctx, h, ":007", t, m), 0) << r.what;
    free(t);
    fclose(h);
  }
  // the formatted lines: read back, and refused when they point outside
  struct {
    std::string text;
    int ok;
    size_t angles;
  } formatted[] = {{"1\nE\nexpi 0 lam 1/2 0\n 1 0 +1.0E+00\n", 1, 1},
                   {"1\nE\nexpi 1 lam 1/2 0\n", 0, 0},
                   {"1\nE\nexpi 0 lam\n", 0, 0},
                   {"1\nE\n 1 0 +1.0E+00\n", 1, 0}};
  for (const auto& r : formatted) {
    FILE* h = file_of(r.text);
    t_variable** t = nullptr;
    int32_t m = 0;
    std::vector<t_angle_record> a;
    EXPECT_EQ(descript_loadF(&ctx, h, t, m, &a), r.ok) << r.text;
    EXPECT_EQ(a.size(), r.angles) << r.text;
    // what follows the section is left to the reader of the terms
    if (r.ok) EXPECT_EQ(fgetc(h), ' ') << r.text;
    free(t);
    fclose(h);
  }
  EXPECT_EQ(zlk_errorflag(), 0);
}

// A variable name that already names something else (here a constant) is error
// 332 with that name, in both forms of the section; the file is refused.
TEST_F(SerieFiles, VariableNameTakenByAnotherObjectIs332) {
  ASSERT_NE(insere_symbole_global(&ctx, "k", 3, nullptr), nullptr);
  struct {
    const char* what;
    bool binary;
    std::string bytes;
  } rows[] = {
      {"binary", true, i32(2) + name("x") + name("k") + i32(0) + i32(0) + i32(0)},
      {"formatted", false, "2\nx\nk\n"},
  };
  for (const auto& r : rows) {
    FILE* f = file_of(r.bytes);
    t_variable** table = nullptr;
    int32_t n = 0;
    int result = 1;
    EXPECT_TRUE(raises(332, [&] {
      result = r.binary ? descript_load(&ctx, f, ":006", table, n) : descript_loadF(&ctx, f, table, n);
    })) << r.what;
    EXPECT_EQ(result, 0) << r.what;
    EXPECT_NE(last_error_text().find(" k "), std::string::npos) << r.what << last_error_text();
    free(table);
    fclose(f);
    zlk_seterrorflag(0);
  }
}

TEST_F(SerieFiles, FormattedFilesWithBadVariablesFail) {
  struct row {
    const char* what;
    std::string text;
  } rows[] = {
      {"name longer than 263", "1\n" + std::string(300, 'v') + "\n"},
      {"count beyond the file", "2147483647\nx\n"},
      {"negative count", "-3\n"},
      {"missing names", "3\nx\ny\n"},
      {"two names on a line", "2\nx y\n"},
      {"count and a name on one line", "1 x\n"},
      {"count not a number", "1.0\nx\n"},
      {"count beyond 32 bits", "4294967297\nx\n"},
      {"last name without its newline", "1\nx"},
      {"a name twice", "2\nx\nx\n"},
  };
  for (auto& r : rows) {
    FILE* f = file_of(r.text);
    t_idcommon* s = reinterpret_cast<t_idcommon*>(1);
    EXPECT_TRUE(raises(330, [&] { s = t_serie::loadF(&ctx, f, "bad.zlF"); })) << r.what;
    EXPECT_EQ(s, nullptr);
  }
  // a name of exactly 263 characters is read whole
  FILE* f = file_of("1\n" + std::string(263, 'w') + "\n");
  t_variable** table = nullptr;
  int32_t n = 0;
  EXPECT_EQ(descript_loadF(&ctx, f, table, n), 1);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(strlen(table[0]->getName()), 263u);
  free(table);
  fclose(f);
}

// Whether running f reports run-time error n first: the reader names the
// cause, then the series layer says the file could not be read.
template <class F>
bool raises_first(int n, F f) {
  const t_reported r = reported_while(f);
  return r.flagged && !r.texts.empty() && matches_catalogue_format(r.texts.front(), zlk_getmsgerror(n));
}

// Each line of a formatted file is read whole and must hold the fields its
// place calls for: a cut line, an exponent beyond 32 bits, a field too many or
// too few refuses the file with a numbered error; blank lines and trailing
// blanks change nothing.
TEST_F(SerieFiles, FormattedLinesAreReadWhole) {
  const std::string head1 = ":003\ns\nSERIE\nnote\n1\nx\n", head2 = ":003\ns\nSERIE\nnote\n2\nx\ny\n";
  const std::string good = " 2     0    +1.2500000000000000E-01\n 2     1    +7.5000000000000000E-01\n";
  struct row {
    const char* what;
    int error;  // 0: loads, equal to the value of same
    std::string text, same;
  } rows[] = {
      {"whole file", 0, head1 + good, head1 + good},
      {"exponent of the value cut", 200, head1 + good.substr(0, good.size() - 2), ""},
      {"value cut to its first digit", 200, head1 + good.substr(0, good.size() - 22), ""},
      {"last newline missing", 200, head1 + good.substr(0, good.size() - 1), ""},
      {"line cut after the kind", 200, head1 + " 2", ""},
      {"exponent 2^31", 705, head1 + " 2   2147483648    +1.0E+00\n", ""},
      {"exponent 2^32 + 1", 705, head1 + " 2   4294967297    +1.0E+00\n", ""},
      {"exponent below -2^31", 705, head1 + " 2   -2147483649    +1.0E+00\n", ""},
      {"exponent beyond 64 bits", 705, head1 + " 2   99999999999999999999999    +1.0E+00\n", ""},
      {"exponent -2^31", 0, head1 + " 2   -2147483648    +1.0E+00\n", head1 + " 2 -2147483648 1\n"},
      {"exponent not an integer", 200, head1 + " 2   1.5    +1.0E+00\n", ""},
      {"exponent with a tail", 200, head1 + " 2   1x    +1.0E+00\n", ""},
      {"fields too many", 200, head1 + " 2 1 2 3 4 5 +1.0E+00\n", ""},
      {"value missing", 200, head2 + " 2   1   2\n", ""},
      {"exponent missing", 200, head2 + " 2   1    +1.0E+00\n", ""},
      {"two terms on one line", 200, head1 + " 2  0  +1.0E+00  2  1  +2.0E+00\n", ""},
      {"a term over two lines", 200, head1 + " 2  0\n  +1.0E+00\n", ""},
      {"kind not a number", 200, head1 + " x   0    +1.0E+00\n", ""},
      {"kind beyond the kinds", 200, head1 + " 4294967298   0    +1.0E+00\n", ""},
      {"complex part missing", 200, head1 + " 3   0    +1.0E+00\n", ""},
      {"complex with a third part", 200, head1 + " 3   0    +1.0E+00  +2.0E+00  +3.0E+00\n", ""},
      {"rational with a third field", 200, head1 + " 7   0    1 2 3\n", ""},
      {"GMP integer with a second field", 200, head1 + " 22   0       12 13\n", ""},
      {"zero line with a second number", 200, ":003\nz\nCONST\nnote\n 0      +0.0E+00 1\n", ""},
      {"zero byte in a line", 200, head1 + std::string(" 2 0 +1.0E+00\0 7\n", 17), ""},
      {"name line of two words", 250, ":003\ns t\nSERIE\nnote\n0\n", ""},
      {"type line of two words", 250, ":003\ns\nSERIE x\nnote\n0\n", ""},
      {"comment line cut", 250, ":003\ns\nSERIE\nnote", ""},
      {"blank lines and blanks", 0, head1 + "\n 2 0 +1.25E-01   \n  \n\t2 1 +7.5E-01\r\n",
       head1 + good},
  };
  for (auto& r : rows) {
    spill(path("f") + ".zlF", r.text);
    t_idcommon* v = reinterpret_cast<t_idcommon*>(1);
    if (r.error) {
      EXPECT_TRUE(raises_first(r.error, [&] { v = loadidcF(&ctx, path("f").c_str(), false); })) << r.what;
      EXPECT_EQ(v, nullptr) << r.what;
      continue;
    }
    spill(path("same") + ".zlF", r.same);
    t_idcommon* w = nullptr;
    EXPECT_TRUE(quiet([&] {
      v = loadidcF(&ctx, path("f").c_str(), false);
      w = loadidcF(&ctx, path("same").c_str(), false);
    })) << r.what;
    ASSERT_TRUE(v && w) << r.what;
    EXPECT_TRUE(idcoef_equal(static_cast<t_idcoef*>(v)->getcoef(), static_cast<t_idcoef*>(w)->getcoef())) << r.what;
    v->Vdelete();
    w->Vdelete();
  }
}

// Exponents of four digits or more, and at the ends of the 32-bit range, keep
// a blank before them: the file reads back to the same series.
TEST_F(SerieFiles, WideExponentsRoundTripThroughFormattedFiles) {
  t_variable* a = adrvar(&ctx, "a", 1);
  t_variable* b = adrvar(&ctx, "b", 1);
  const int pairs[][2] = {{1000, -100}, {INT32_MAX, INT32_MIN}, {0, 12345}, {-999, 7}};
  coef c = coef_zero();
  for (const auto& e : pairs) {
    coef m = doublcoef(1.5);
    for (int i : {0, 1})
      if (e[i]) m = zlk_mulcoef(m, 0, g_zlk_coef_vtable[BH_POLY].crecoef(BH_POLY, i ? b : a, e[i]), 0);
    c = zlk_addcoef(c, 0, m, 0);
  }
  t_serie s("s", c, 1, 1);
  t_idcommon* r = nullptr;
  EXPECT_TRUE(quiet([&] {
    ASSERT_TRUE(s.VsaveF(&ctx, path("w").c_str(), "s", ""));
    r = loadidcF(&ctx, path("w").c_str(), false);
  })) << slurp(path("w.zlF"));
  ASSERT_NE(r, nullptr) << slurp(path("w.zlF"));
  EXPECT_TRUE(idcoef_equal(static_cast<t_idcoef*>(r)->getcoef(), s.getcoef())) << slurp(path("w.zlF"));
  r->Vdelete();
}

// Every prefix of a written file that ends inside a line is refused; one that
// ends after a whole term line is the sum of the terms it holds.
TEST_F(SerieFiles, CutFormattedFilesAreRefused) {
  std::mt19937 g(17);
  coef c = coef_zero();
  while (c.flag != BH_POLY || coef2poly(c).getlen() < 4) {
    annulcoef(&c);
    c = random_series(g);
  }
  t_serie s("s", c, 1, 1);
  ASSERT_TRUE(quiet([&] { EXPECT_TRUE(s.VsaveF(&ctx, path("good").c_str(), "s", "")); }));
  const std::string text = slurp(path("good.zlF"));
  size_t body = 0;  // the end of the variable names
  for (int lines = 0, need = 5 + s.getcountvar(); lines < need; ++body) lines += text[body] == '\n';
  size_t terms = 0;
  FILE* sink = tmpfile();
  FILE* olderr = zlk_getstderr();
  zlk_setstderr(sink);
  for (size_t n = 1; n <= text.size(); ++n) {
    spill(path("cut") + ".zlF", text.substr(0, n));
    t_idcommon* r = nullptr;
    const bool whole = text[n - 1] == '\n';
    quiet([&] { r = loadidcF(&ctx, path("cut").c_str(), false); });
    if (!whole || n < body) {
      EXPECT_EQ(r, nullptr) << "prefix " << n;
    } else {
      ASSERT_NE(r, nullptr) << "prefix " << n;
      ++terms;
      if (n == text.size()) { EXPECT_TRUE(idcoef_equal(static_cast<t_idcoef*>(r)->getcoef(), s.getcoef())); }
    }
    if (r) r->Vdelete();
    zlk_seterrorflag(0);
  }
  zlk_setstderr(olderr);
  fclose(sink);
  EXPECT_GT(terms, 4u);
}

TEST_F(SerieFiles, RandomSeriesAndConstantsRoundTripThroughBothFiles) {
  std::mt19937 g(20261217);
  for (int i = 0; i < 40; ++i) {
    coef c = random_series(g);
    t_idcoef* v = zlk_idcoef_createid(copycoef(c));
    const std::string p = path("v");
    for (bool text : {false, true}) {
      t_idcommon* r = nullptr;
      EXPECT_TRUE(quiet([&] {
        ASSERT_TRUE(text ? v->VsaveF(&ctx, p.c_str(), "v", "a\nnote") : v->Vsave(&ctx, p.c_str(), "v", "note"));
        r = text ? loadidcF(&ctx, p.c_str(), false) : loadidc(&ctx, p.c_str(), false);
      })) << i << " text " << text;
      ASSERT_NE(r, nullptr);
      EXPECT_EQ(r->getFlag(), v->getFlag()) << i;
      const coef& back = static_cast<t_idcoef*>(r)->getcoef();
      if (r->getFlag() == 3)
        EXPECT_TRUE(back.flag == c.flag && dblof(back) == dblof(c)) << i << " text " << text;
      else
        EXPECT_TRUE(idcoef_equal(back, c)) << i << " text " << text;
      if (r->getFlag() == 1) { EXPECT_EQ(normal(static_cast<t_idcoef*>(r)->getcoef()), ""); }
      r->Vdelete();
    }
    v->Vdelete();
    annulcoef(&c);
  }
}

// A series whose numbers fill many megabytes of the heap: the reader grows
// the heap ahead of them a step at a time, and a second read finds the first
// one's memory freed. Fractions of large and small, negative and positive
// numerators over denominators of small primes (proved lowest without a gcd)
// and of a large one (reduced), integers among them; sizes below a step and
// across several.
void large_fraction_series(std::mt19937& g, int terms, int bits, unsigned seed, std::vector<coef>& made) {
  gmp_randstate_t st;
  gmp_randinit_default(st);
  gmp_randseed_ui(st, seed);
  t_cctx& ctx = *t_cctx::getLocalCctx();
  t_variable* a = adrvar(&ctx, "a", 1);
  coef sum = coef_zero();
  mpq_t q;
  mpq_init(q);
  for (int k = 0; k < terms; ++k) {
    mpz_urandomb(mpq_numref(q), st, (mp_bitcnt_t)(g() % 8 == 0 ? 1 + g() % 60 : bits / 2 + g() % bits));
    if (g() % 3 == 0) mpz_neg(mpq_numref(q), mpq_numref(q));
    switch (g() % 4) {
      case 0:
        mpz_ui_pow_ui(mpq_denref(q), 3, (unsigned long)(k % 2000));
        break;
      case 1:
        mpz_ui_pow_ui(mpq_denref(q), 10, 1 + g() % 300);
        break;
      case 2:
        mpz_urandomb(mpq_denref(q), st, 200);
        mpz_nextprime(mpq_denref(q), mpq_denref(q));
        mpz_mul(mpq_numref(q), mpq_numref(q), mpq_denref(q));  // reduced on the way in
        mpz_mul_ui(mpq_denref(q), mpq_denref(q), 7);
        break;
      default:
        mpz_set_ui(mpq_denref(q), 1);
    }
    mpq_canonicalize(q);
    coef m = zlk_mulcoef(move2coef(q), 0, g_zlk_coef_vtable[BH_POLY].crecoef(BH_POLY, a, k), 0);
    sum = zlk_addcoef(sum, 0, m, 0);  // q left 0/1 by the move
  }
  mpq_clear(q);
  gmp_randclear(st);
  made.push_back(sum);
}

TEST_F(SerieFiles, LargeFractionSeriesReadBackTwiceWhole) {
  // the exact kinds, whatever the tests before this one built
  number_test_tables();
  ctx.setModenum(NUMRATMP);
  const unsigned seed = std::random_device{}();
  fprintf(stderr, "seed %u\n", seed);
  std::mt19937 g(seed);
  std::vector<coef> made;
  // about 0.1, 2 and 12 MB of numbers (a step is 4 MB)
  large_fraction_series(g, 200, 2000, 7, made);
  large_fraction_series(g, 1500, 6000, seed, made);
  large_fraction_series(g, 3000, 16000, seed + 1, made);
  ASSERT_FALSE(zlk_errorflag()) << "seed " << seed;
  for (size_t i = 0; i < made.size(); ++i) {
    t_serie s("s", copycoef(made[i]), 1, 1);
    ASSERT_TRUE(quiet([&] { EXPECT_TRUE(s.Vsave(&ctx, path("s").c_str(), "s", "")); }));
    for (int read = 0; read < 2; ++read) {
      t_idcommon* r = nullptr;
      ASSERT_TRUE(quiet([&] { r = loadidc(&ctx, path("s").c_str(), false); }));
      ASSERT_NE(r, nullptr) << "seed " << seed << " series " << i;
      EXPECT_TRUE(egal_t_coef(static_cast<t_serie*>(r)->getcoef(), made[i]))
          << "seed " << seed << " series " << i << " read " << read;
      r->Vdelete();
    }
  }
  for (coef& c : made) annulcoef(&c);
}

// A formatted file of a few thousand terms loads on the caller with every
// worker taking jobs: adding one term to the sum is no work for them.
TEST_F(SerieFiles, FormattedFileLoadsWithoutJobs) {
  t_variable* v[] = {adrvar(&ctx, "a", 1), adrvar(&ctx, "b", 1), adrvar(&ctx, "c", 1)};
  coef base = doublcoef(1);
  for (t_variable* w : v) base = zlk_addcoef(base, 0, g_zlk_coef_vtable[BH_POLY].crecoef(BH_POLY, w, 1), 0);
  coef c = copycoef(base);
  for (int i = 1; i < 24; ++i) c = Jmulpoly_poly(&ctx, &c, 0, &base, 1, 0);  // 2925 terms
  annulcoef(&base);
  t_idcoef* s = zlk_idcoef_createid(copycoef(c));
  const std::string p = path("big");
  const long before = g_zlk_polygroup_parallel.load();
  t_idcommon* r = nullptr;
  {
    t_test_workers every(VELTA_getmaxavailablecpu());
    EXPECT_TRUE(quiet([&] {
      ASSERT_TRUE(s->VsaveF(&ctx, p.c_str(), "big", ""));
      r = loadidcF(&ctx, p.c_str(), false);
    }));
  }
  EXPECT_EQ(g_zlk_polygroup_parallel.load(), before);
  ASSERT_NE(r, nullptr);
  EXPECT_TRUE(idcoef_equal(static_cast<t_idcoef*>(r)->getcoef(), c));
  r->Vdelete();
  s->Vdelete();
  annulcoef(&c);
}

// Series with interval coefficients go through both files: the binary file
// gives the same bounds back, the formatted file bounds that enclose them; a
// quad interval file read in the double interval mode gives the double twins.
TEST_F(SerieFiles, IntervalSeriesRoundTripThroughBothFiles) {
  static bool kinds = [] {
    coefintdbl_vtable_init();
    coefzintdbl_vtable_init();
    coefintquad_vtable_init();
    coefzintquad_vtable_init();
    return true;
  }();
  (void)kinds;
  const double third[2] = {1.0 / 3 - 0x1p-54, 1.0 / 3 + 0x1p-54};
  struct {
    t_eModeNum made, read;
    coef terms[2];
  } cases[] = {
      {NUMDBLINT, NUMDBLINT,
       {move2coef(intdbl_cree(-0.1, 0.2)), zintdbl2coef(zintdbl_cree({1, 2}, {-3, 3}))}},
      {NUMQUADINT, NUMQUADINT,
       {move2coef(intquad_cree(&third[0], &third[1])), zintquad2coef(zintquad_cree({0, 0}, {4, 5}))}},
      {NUMQUADINT, NUMDBLINT,
       {move2coef(intquad_cree(&third[0], &third[1])), zintquad2coef(zintquad_cree({0, 0}, {4, 5}))}},
  };
  for (auto& c : cases) {
    ctx.setModenum(c.made);
    t_variable* a = adrvar(&ctx, "a", 1);
    coef sum = copycoef(c.terms[0]);
    coef m = zlk_mulcoef(copycoef(c.terms[1]), 0, g_zlk_coef_vtable[BH_POLY].crecoef(BH_POLY, a, 1), 0);
    sum = zlk_addcoef(sum, 0, m, 0);
    t_idcoef* v = zlk_idcoef_createid(copycoef(sum));
    const std::string p = path("iv");
    for (bool text : {false, true}) {
      ctx.setModenum(c.made);
      EXPECT_TRUE(quiet([&] {
        ASSERT_TRUE(text ? v->VsaveF(&ctx, p.c_str(), "iv", "intervals") : v->Vsave(&ctx, p.c_str(), "iv", "intervals"));
      }));
      ctx.setModenum(c.read);
      t_idcommon* r = nullptr;
      EXPECT_TRUE(quiet([&] { r = text ? loadidcF(&ctx, p.c_str(), false) : loadidc(&ctx, p.c_str(), false); }))
          << "text " << text;
      ASSERT_NE(r, nullptr) << "text " << text;
      const coef& back = static_cast<t_idcoef*>(r)->getcoef();
      ASSERT_EQ(back.flag, BH_POLY);
      const terme* t = coef2poly(back).getrootterm();
      for (int i = 0; i < 2; ++i, t = t->next) {
        ASSERT_NE(t, nullptr) << i;
        EXPECT_EQ(t->deg, i);
        const int k = c.terms[i].flag;
        const bool twin = c.read == NUMDBLINT && c.made == NUMQUADINT;
        ASSERT_EQ(t->c.flag, twin ? k - 2 : k) << i << " text " << text;
        const double* b0 = coef_ptr<const double*>(c.terms[i]);
        const double* b1 = coef_ptr<const double*>(t->c);
        for (int j = 0; j < (int)(g_BHSize[k] / sizeof(double)); j += 2) {
          if (text) {
            EXPECT_LE(b1[j], b0[j]) << i;
            EXPECT_GE(b1[j + 1], b0[j + 1]) << i;
            EXPECT_LT(b1[j + 1] - b1[j], b0[j + 1] - b0[j] + 1e-14) << i;
          } else {
            EXPECT_EQ(b1[j], b0[j]) << i;
            EXPECT_EQ(b1[j + 1], b0[j + 1]) << i;
          }
        }
      }
      r->Vdelete();
    }
    v->Vdelete();
    annulcoef(&sum);
    for (coef& x : c.terms) annulcoef(&x);
  }
}

// The same file read record by record from the stream and in one buffered
// pass, which converts and notes the order on its way: equal trees, the same
// order answer, descriptor and term counts as the walks after a stream read,
// and every cut of the file refused by both with nothing left.
struct t_tworeads {
  bool ok[2] = {false, false};
  coef c[2] = {coef_zero(), coef_zero()};
  t_loadcoef_walk walk{};
  std::vector<t_variable*> table;
};

t_tworeads read_both_ways(t_cctx* ctx, const std::string& file) {
  t_tworeads r;
  signed char type = 0;
  char* comment = nullptr;
  const char* version = nullptr;
  FILE* f = loadopen(ctx, file.c_str(), type, comment, version, false);
  free(comment);
  if (!f) return r;
  const t_zlk_filesizenote note(f);
  t_loadcoef_vars vars{nullptr, 0};
  if (descript_load(ctx, f, version, vars.table, vars.count)) {
    const long body = ftell(f);
    r.ok[0] = loadcell(r.c[0], f, vars) && loadcoef(r.c[0], f, vars) && fgetc(f) == EOF;
    if (r.ok[0]) modenum_convert(t_cctx::getLocalCctx(), &r.c[0]);
    fseek(f, body, SEEK_SET);
    t_cctx* local = t_cctx::getLocalCctx();
    r.walk = {local, local->getModenum(), false, 0, {}};
    t_zlk_filebuf b(f, zlk_file_remaining(f));
    r.ok[1] = loadcoefbuf(r.c[1], b, vars, r.walk) && b.atend();
    r.table.assign(vars.table, vars.table + vars.count);
  }
  free(vars.table);
  fclose(f);
  return r;
}

// The kinds, variables, degrees, cached term counts (when counted) and values
// of two trees.
bool same_tree(const coef& a, const coef& b, bool counts) {
  if (a.flag != b.flag) return false;
  if (a.flag == BH_POLY) {
    const polynome &p = coef2poly(a), &q = coef2poly(b);
    if (p.getvar() != q.getvar() || p.getdegreemax() != q.getdegreemax()) return false;
    if (counts && p.gettotalterm() != q.gettotalterm()) return false;
    const terme *s = p.getrootterm(), *t = q.getrootterm();
    for (; s && t; s = s->next, t = t->next)
      if (s->deg != t->deg || !same_tree(s->c, t->c, counts)) return false;
    return !s && !t;
  }
  if (a.flag == BH_POLP) {
    const polplein &p = coef2polp(a), &q = coef2polp(b);
    if (p.getvar() != q.getvar() || p.getdegreemin() != q.getdegreemin() || p.getlen() != q.getlen()) return false;
    for (int i = 0; i < p.getlen(); ++i)
      if (!same_tree(p.cells[i], q.cells[i], counts)) return false;
    return true;
  }
  return idcoef_equal(a, b);
}

// A series nested in four variables whose file spans several of the buffered
// reader's blocks, so that term records and numbers lie across their ends:
// both readers give back the series written, which is also read back whole.
TEST_F(SerieFiles, NestedSeriesAcrossBlocksReadBackWhole) {
  number_test_tables();
  ctx.setModenum(NUMRATMP);
  t_variable* const v[4] = {adrvar(&ctx, "a", 1), adrvar(&ctx, "b", 1), adrvar(&ctx, "c", 1), adrvar(&ctx, "d", 1)};
  for (const unsigned seed : {1690u, (unsigned)std::random_device{}()}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 g(seed);
    // (k0 + k1 a + k2 b + k3 c + k4 d)^n, integers k of up to 8 bits: about
    // 40,000 terms of one to four limbs
    coef base = coef_zero();
    for (int i = 0; i < 5; ++i) {
      const long long k = (long long)(g() % 256) - 128;
      coef t = ratmp_numdenll2coef(k ? k : 1, 1);
      if (i) t = zlk_mulcoef(t, 0, g_zlk_coef_vtable[BH_POLY].crecoef(BH_POLY, v[i - 1], 1), 0);
      base = zlk_addcoef(base, 0, t, 0);
    }
    modenum_convert(&base);
    coef value = copycoef(base);
    for (int n = 28 + (int)(g() % 4); n > 1; --n) value = zlk_mulcoef(value, 0, base, 1);
    annulcoef(&base);
    t_serie w("w", copycoef(value), 1, 1);
    ASSERT_TRUE(quiet([&] { EXPECT_TRUE(w.Vsave(&ctx, path("w").c_str(), "w", "")); }));
    ASSERT_GT(std::filesystem::file_size(path("w") + ".zlk"), 2 * t_zlk_filebuf::kBlock);
    t_tworeads r;
    ASSERT_TRUE(quiet([&] { r = read_both_ways(&ctx, path("w")); }));
    ASSERT_TRUE(r.ok[0] && r.ok[1]);
    for (coef& c : r.c) {
      EXPECT_TRUE(idcoef_equal(c, value));
      annulcoef(&c);
    }
    t_idcommon* back = nullptr;
    ASSERT_TRUE(quiet([&] { back = loadidc(&ctx, path("w").c_str(), false); }));
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(idcoef_equal(static_cast<t_idcoef*>(back)->getcoef(), value));
    back->Vdelete();
    annulcoef(&value);
  }
  ctx.setModenum(NUMDBL);
}

TEST_F(SerieFiles, BufferedReadAgreesWithTheStreamRead) {
  number_test_tables();
  polp_test_tables();
  for (auto init : {&coefzintdbl_vtable_init, &coefintquad_vtable_init, &coefzintquad_vtable_init})
    if (!coef_kind_isbuilt(init == &coefzintdbl_vtable_init ? BH_ZINTDBL
                                                             : init == &coefintquad_vtable_init ? BH_INTQUAD : BH_ZINTQUAD))
      init();
  t_variable* v[] = {adrvar(&ctx, "a", 1), adrvar(&ctx, "b", 1), adrvar(&ctx, "c", 1), adrvar(&ctx, "d", 1)};
  t_ordre* order = ctx.getpOrder();
  auto rank = [&](bool reversed) {
    for (int i = 0; i < 4; ++i) (*order)[v[i]->getcctxindex()] = reversed ? 4 - i : i + 1;
  };
  const t_eModeNum modes[] = {NUMDBL, NUMRAT, NUMRATMP, NUMQUAD, NUMFPMP, NUMDBLINT, NUMQUADINT};
  // how the session reads: its mode (-1: the file's) and whether it ranks the
  // variables the other way
  const struct {
    int mode;
    bool reversed;
  } reads[] = {{-1, false}, {NUMDBL, false}, {NUMRATMP, false}, {-1, true}};
  std::mt19937 g(141);
  const std::string p = path("w");
  int round = 0;
  for (t_eModeNum made : modes)
    for (bool complex : {false, true})
      for (int shape = 0; shape < 3; ++shape) {
        ctx.setModenum(NUMDBL);
        ctx.setMode(2);
        rank(false);
        coef c = random_series(g);
        if (shape == 2) {
          // a power of a sum of the four variables: hundreds of terms, and
          // in the multiprecision modes numbers of hundreds of bits; the
          // exact mode's are fractions whose denominators are made of small
          // primes, or of one past them
          const bool wide = made == NUMRATMP || made == NUMFPMP;
          const long long fractions[][2] = {{1, 3}, {5, 7}, {(1ll << 61) - 1, 9}, {2, 1000003}};
          ctx.setModenum(made);
          coef base = made == NUMRATMP ? ratmp_numdenll2coef(1, 2) : dbl(1);
          for (int i = 0; i < 4; ++i) {
            coef k = made == NUMRATMP ? ratmp_numdenll2coef(fractions[i][0], fractions[i][1])
                                      : dbl(wide ? 0x1p60 + 0x1p13 : 3);
            base = zlk_addcoef(base, 0, zlk_mulcoef(k, 0, g_zlk_coef_vtable[BH_POLY].crecoef(BH_POLY, v[i], 1), 0),
                               0);
          }
          modenum_convert(&base);
          annulcoef(&c);
          c = copycoef(base);
          for (int k = 1; k < 6; ++k) c = zlk_mulcoef(c, 0, base, 1);
          annulcoef(&base);
        }
        if (complex) c = zlk_mulcoef(c, 0, zdblc(0.5, -2), 0);
        ctx.setModenum(made);
        modenum_convert(&c);
        if (shape == 1) {
          ctx.setMode(3);
          creutoplein(&c, 0);
        }
        t_serie s("w", copycoef(c), 1, 1);
        ASSERT_TRUE(quiet([&] { EXPECT_TRUE(s.Vsave(&ctx, p.c_str(), "w", "")); }));
        ctx.setMode(2);
        for (auto rd : reads) {
          SCOPED_TRACE("mode " + std::to_string(made) + " complex " + std::to_string(complex) + " shape " +
                       std::to_string(shape) + " read " + std::to_string(rd.mode) + " reversed " +
                       std::to_string(rd.reversed));
          ctx.setModenum(rd.mode < 0 ? made : (t_eModeNum)rd.mode);
          rank(rd.reversed);
          t_tworeads r;
          ASSERT_TRUE(quiet([&] { r = read_both_ways(&ctx, p); }));
          ASSERT_TRUE(r.ok[0] && r.ok[1]);
          EXPECT_TRUE(same_tree(r.c[0], r.c[1], false));
          const bool ordered = ordoncoef_isordered(&ctx, r.c[0]);
          EXPECT_EQ(r.walk.ordered, ordered);
          if (ordered) {
            // the descriptor and the term counts the walk after a stream read finds
            t_serie walked(nullptr, r.c[0], 1, 1);
            std::vector<t_variable*> used;
            for (size_t i = 0; i < r.walk.used.size(); ++i)
              if (r.walk.used[i]) used.push_back(r.table[i]);
            t_serie noted(nullptr, r.c[1], used, (long)r.walk.terms);
            r.c[0] = r.c[1] = coef_zero();
            const t_descript &a = *walked.getdescripteur(), &b = *noted.getdescripteur();
            EXPECT_EQ(a.getsize(), b.getsize());
            ASSERT_EQ(a.getcountvar(), b.getcountvar());
            for (int i = 1; i <= a.getcountvar(); ++i) EXPECT_EQ(a.getvar(i), b.getvar(i)) << i;
            EXPECT_TRUE(same_tree(walked.getcoef(), noted.getcoef(), true));
          }
          annulcoef(&r.c[0]);
          annulcoef(&r.c[1]);
          // the whole load: the series as written, in the session's mode and order
          t_idcommon* back = nullptr;
          ASSERT_TRUE(quiet([&] { back = loadidc(&ctx, p.c_str(), false); }));
          ASSERT_NE(back, nullptr);
          coef want = copycoef(c);
          modenum_convert(&want);
          if (rd.reversed) want = ordoncoef(&ctx, want);
          EXPECT_TRUE(idcoef_equal(static_cast<t_idcoef*>(back)->getcoef(), want));
          if (ctx.getMode() == 2 && shape != 1) {
            EXPECT_EQ(normal(static_cast<t_idcoef*>(back)->getcoef()), "");
          }
          annulcoef(&want);
          back->Vdelete();
        }
        // every cut of a small file, at each record boundary and inside
        // records, refused by both readers with nothing left
        const std::string bytes = slurp(p + ".zlk");
        if (round++ % 7 == 0 && bytes.size() < 3000) {
          ctx.setModenum(made);
          rank(false);
          const size_t body = name(":006").size() + 1 + name("w").size() + name("").size();
          for (size_t n = body; n < bytes.size(); ++n) {
            spill(path("cut.zlk"), bytes.substr(0, n));
            t_tworeads r;
            t_idcommon* back = reinterpret_cast<t_idcommon*>(1);
            quiet([&] {
              r = read_both_ways(&ctx, path("cut"));
              back = loadidc(&ctx, path("cut").c_str(), false);
            });
            EXPECT_FALSE(r.ok[0] || r.ok[1]) << "cut at " << n;
            EXPECT_EQ(r.c[1].flag, BH_ZERO) << "cut at " << n;
            annulcoef(&r.c[0]);
            annulcoef(&r.c[1]);
            EXPECT_EQ(back, nullptr) << "cut at " << n;
          }
        }
        annulcoef(&c);
      }
  ctx.setModenum(NUMDBL);
  rank(false);
}

// Random exact series in four variables through every file form: the binary
// file read whole and record by record from a stream, and the formatted file,
// each of a sparse and a dense series. Integers and fractions of up to some
// hundreds of bits and either sign; denominators of two alone, of primes that
// divide 2^64 - 1, of other small primes, of a large prime, and powers of
// linear forms, whose terms hold runs of related denominators as a series'
// do, and those of a word again and again; now and then a zero series or a
// single term. Now and then the file is given fractions not in lowest terms
// (a common factor, a negative denominator), which a file may hold: each read,
// on one worker and on four, must give the series written, every fraction in
// lowest terms.
// Whether every fraction of c is in lowest terms with a denominator above 1.
bool lowest_leaves(const coef& c) {
  if (c.flag == BH_POLY) {
    for (const terme* t = coef2poly(c).getrootterm(); t; t = t->next)
      if (!lowest_leaves(t->c)) return false;
    return true;
  }
  if (c.flag == BH_POLP) {
    const polplein& p = coef2polp(c);
    for (int i = 0; i < p.getlen(); ++i)
      if (!lowest_leaves(p.cells[i])) return false;
    return true;
  }
  if (c.flag != BH_RATMP) return true;
  const __mpq_struct* q = ratmpof(c);
  mpz_t g;
  mpz_init(g);
  mpz_gcd(g, mpq_numref(q), mpq_denref(q));
  const bool lowest = mpz_cmp_ui(g, 1) == 0 && mpz_cmp_ui(mpq_denref(q), 1) > 0;
  mpz_clear(g);
  return lowest;
}

// The fractions of c multiplied above and below by a factor, or both negated,
// one time in `every`.
void unreduce_leaves(coef& c, std::mt19937& g, unsigned every) {
  if (c.flag == BH_POLY) {
    for (terme* t = coef2poly(c).getrootterm(); t; t = t->next) unreduce_leaves(t->c, g, every);
    return;
  }
  if (c.flag == BH_POLP) {
    polplein& p = coef2polp(c);
    for (int i = 0; i < p.getlen(); ++i) unreduce_leaves(p.cells[i], g, every);
    return;
  }
  if (c.flag != BH_RATMP || g() % every) return;
  __mpq_struct* q = ratmpof(c);
  static const unsigned long factors[] = {2, 3, 5, 17, 7, 13, 641, 1000003};
  if (g() % 5 == 0) {
    mpz_neg(mpq_numref(q), mpq_numref(q));
    mpz_neg(mpq_denref(q), mpq_denref(q));
  } else {
    const unsigned long k = factors[g() % (sizeof factors / sizeof *factors)];
    mpz_mul_ui(mpq_numref(q), mpq_numref(q), k);
    mpz_mul_ui(mpq_denref(q), mpq_denref(q), k);
  }
}

coef random_exact_series(std::mt19937& g, t_variable* const (&v)[4]) {
  gmp_randstate_t st;
  gmp_randinit_default(st);
  gmp_randseed_ui(st, g());
  mpq_t q;
  mpq_init(q);
  auto monomial = [&](coef k) {
    for (t_variable* w : v)
      if (const int d = (int)(g() % 8) - 2; d > 0) k = zlk_mulcoef(k, 0, g_zlk_coef_vtable[BH_POLY].crecoef(BH_POLY, w, d), 0);
    return k;
  };
  // a denominator of one of the shapes, before the fraction is reduced
  auto denominator = [&](mpz_ptr d) {
    static const unsigned long small[] = {2, 3, 5, 17, 257, 641, 7, 13, 47};
    switch (g() % 5) {
      case 0:
        mpz_set_ui(d, 1);
        break;
      case 1:
        mpz_ui_pow_ui(d, small[g() % 9], 1 + g() % 150);
        break;
      case 2: {
        mpz_t t;
        mpz_init(t);
        mpz_ui_pow_ui(d, small[g() % 9], 1 + g() % 60);
        mpz_ui_pow_ui(t, small[g() % 9], g() % 60);
        mpz_mul(d, d, t);
        mpz_clear(t);
        break;
      }
      case 3:
        mpz_urandomb(d, st, 20 + g() % 120);
        mpz_nextprime(d, d);
        break;
      default:
        mpz_urandomb(d, st, 1 + g() % 300);
        mpz_add_ui(d, d, 1);
    }
  };
  coef sum = coef_zero();
  // now and then a zero series or a single term
  const int shape = (int)(g() % 10);
  if (shape == 0) {
    mpq_clear(q);
    gmp_randclear(st);
    return sum;
  }
  for (int k = shape == 1 ? 1 : (int)(g() % 25); k > 0; --k) {
    mpz_urandomb(mpq_numref(q), st, (mp_bitcnt_t)(1 + g() % (g() % 4 ? 100 : 700)));
    if (mpz_sgn(mpq_numref(q)) == 0) mpz_set_ui(mpq_numref(q), 1);
    if (g() % 2) mpz_neg(mpq_numref(q), mpq_numref(q));
    denominator(mpq_denref(q));
    mpq_canonicalize(q);
    sum = zlk_addcoef(sum, 0, monomial(move2coef(q)), 0);  // q left 0/1 by the move
  }
  // (k0 + k1·x + k2·y)^n with fractions k of small denominators: runs of
  // denominators each a small ratio of the one before, those of a word
  // coming back
  if (shape > 1 && g() % 3) {
    static const long long dens[] = {2, 3, 5, 7, 10, 17, 257, 3 * 17, 1000003};
    coef base = coef_zero();
    for (int i = 0; i < 3; ++i) {
      const long long n = g() % 8 == 0 ? (1ll << 61) - 1 : (long long)(g() % 19) - 9;
      coef k = ratmp_numdenll2coef(n ? n : 1, dens[g() % 9]);
      if (i) k = zlk_mulcoef(k, 0, g_zlk_coef_vtable[BH_POLY].crecoef(BH_POLY, v[g() % 4], 1 + (int)(g() % 2)), 0);
      base = zlk_addcoef(base, 0, k, 0);
    }
    modenum_convert(&base);
    coef p = copycoef(base);
    for (int n = 2 + (int)(g() % 24); n > 1; --n) p = zlk_mulcoef(p, 0, base, 1);
    annulcoef(&base);
    sum = zlk_addcoef(sum, 0, p, 0);
  }
  mpq_clear(q);
  gmp_randclear(st);
  return sum;
}

void exact_round_trips(t_cctx& ctx, const std::string& p, unsigned seed) {
  std::mt19937 g(seed);
  t_variable* const v[4] = {adrvar(&ctx, "a", 1), adrvar(&ctx, "b", 1), adrvar(&ctx, "c", 1), adrvar(&ctx, "d", 1)};
  ctx.setModenum(NUMRATMP);
  for (int round = 0; round < 30; ++round) {
    for (bool dense : {false, true}) {
      SCOPED_TRACE("seed " + std::to_string(seed) + " round " + std::to_string(round) + (dense ? " dense" : " sparse"));
      ctx.setMode(2);
      coef value = random_exact_series(g, v);
      if (dense) {
        ctx.setMode(3);
        creutoplein(&value, 0);
      }
      // what the binary file gets, written as it is held (the formatted
      // writer and the kernel's operations would not take it)
      coef written = copycoef(value);
      if (g() % 3 == 0) unreduce_leaves(written, g, 1 + g() % 4);
      t_serie w("w", written, 1, 1), wf("w", copycoef(value), 1, 1);
      for (bool text : {false, true}) {
        SCOPED_TRACE(text ? "formatted" : "binary");
        ASSERT_TRUE(quiet([&] { EXPECT_TRUE(text ? wf.VsaveF(&ctx, p.c_str(), "w", "") : w.Vsave(&ctx, p.c_str(), "w", "")); }));
        t_idcommon* back = nullptr;
        ASSERT_TRUE(quiet([&] { back = text ? loadidcF(&ctx, p.c_str(), false) : loadidc(&ctx, p.c_str(), false); }));
        ASSERT_NE(back, nullptr);
        const coef& got = static_cast<t_idcoef*>(back)->getcoef();
        EXPECT_TRUE(lowest_leaves(got));
        EXPECT_TRUE(idcoef_equal(got, value));
        back->Vdelete();
        if (text) continue;
        // the same on one worker and on four
        for (int workers : {1, 4}) {
          t_test_workers n(workers);
          t_idcommon* again = nullptr;
          ASSERT_TRUE(quiet([&] { again = loadidc(&ctx, p.c_str(), false); }));
          ASSERT_NE(again, nullptr) << workers << " workers";
          EXPECT_TRUE(lowest_leaves(static_cast<t_idcoef*>(again)->getcoef())) << workers << " workers";
          EXPECT_TRUE(idcoef_equal(static_cast<t_idcoef*>(again)->getcoef(), value)) << workers << " workers";
          again->Vdelete();
        }
        t_tworeads r;
        ASSERT_TRUE(quiet([&] { r = read_both_ways(&ctx, p); }));
        ASSERT_TRUE(r.ok[0] && r.ok[1]);
        for (const coef& c : r.c) {
          EXPECT_TRUE(lowest_leaves(c));
          EXPECT_TRUE(idcoef_equal(c, value));
        }
        annulcoef(&r.c[0]);
        annulcoef(&r.c[1]);
      }
      annulcoef(&value);
    }
  }
  ctx.setMode(2);
  ctx.setModenum(NUMDBL);
}

TEST_F(SerieFiles, RandomExactSeriesRoundTripThroughEveryFormFixedSeed) {
  number_test_tables();
  polp_test_tables();
  exact_round_trips(ctx, path("w"), 16908);
}
TEST_F(SerieFiles, RandomExactSeriesRoundTripThroughEveryFormFreshSeed) {
  number_test_tables();
  polp_test_tables();
  const unsigned seed = std::random_device{}();
  fprintf(stderr, "seed %u\n", seed);
  exact_round_trips(ctx, path("w"), seed);
}

// Of the fractions of w past a word, one time in `every`, the denominator d
// made d + 2^(64 i) (a limb below its top: it leads as d does, so a reader
// takes it for the run's next ratio, and it is not) and the numerator that
// times s, a whole number of a few units, which the same place of want
// becomes. w and want are copies of one tree.
void near_run_leaves(coef& w, coef& want, std::mt19937& g, unsigned every) {
  if (w.flag == BH_POLY) {
    terme* u = coef2poly(want).getrootterm();
    for (terme* t = coef2poly(w).getrootterm(); t; t = t->next, u = u->next) near_run_leaves(t->c, u->c, g, every);
    return;
  }
  if (w.flag == BH_POLP) {
    polplein &p = coef2polp(w), &q = coef2polp(want);
    for (int i = 0; i < p.getlen(); ++i) near_run_leaves(p.cells[i], q.cells[i], g, every);
    return;
  }
  if (w.flag != BH_RATMP || mpz_size(mpq_denref(ratmpof(w))) < 2 || g() % every) return;
  __mpq_struct* q = ratmpof(w);
  const long s = (long)(1 + g() % 5) * (g() % 2 ? -1 : 1);
  mpz_t bit;
  mpz_init_set_ui(bit, 1);
  mpz_mul_2exp(bit, bit, 64 * (g() % (mpz_size(mpq_denref(q)) - 1)));
  mpz_add(mpq_denref(q), mpq_denref(q), bit);
  mpz_mul_si(mpq_numref(q), mpq_denref(q), s);
  mpz_clear(bit);
  annulcoef(&want);
  want = intmp_ll2coef(s);
}

// Random series of fractions in one variable: powers (k0 + k1·x)^n of
// fractions of small denominators, up to some hundreds, whose numbers run to
// many limbs and whose denominators come in runs each a small ratio of the
// one before (the proof of lowest terms on the reader's way), with a few
// fractions of their own, and now and then fractions in the file not in
// lowest terms: with a common factor, or over a denominator that leads as
// the run's next one would. Each read, buffered on one worker and on four
// and record by record from the stream, must give the series written in
// lowest terms: against the value made by the kernel's arithmetic and a gcd
// of each fraction's parts.
void univariate_fraction_round_trips(t_cctx& ctx, const std::string& p, unsigned seed) {
  std::mt19937 g(seed);
  t_variable* x = adrvar(&ctx, "x", 1);
  ctx.setModenum(NUMRATMP);
  static const long long dens[] = {1, 2, 3, 5, 6, 7, 9, 10, 12, 17, 49, 255, 641 * 3, 1000003};
  for (int round = 0; round < 16; ++round) {
    const bool dense = round % 4 == 3;
    SCOPED_TRACE("seed " + std::to_string(seed) + " round " + std::to_string(round) + (dense ? " dense" : ""));
    ctx.setMode(2);
    coef base = coef_zero();
    for (int i = 0; i < 2; ++i) {
      const long long n = (long long)(g() % 23) - 11;
      coef k = ratmp_numdenll2coef(n ? n : 1, dens[g() % std::size(dens)]);
      if (i) k = zlk_mulcoef(k, 0, g_zlk_coef_vtable[BH_POLY].crecoef(BH_POLY, x, 1), 0);
      base = zlk_addcoef(base, 0, k, 0);
    }
    modenum_convert(&base);
    coef value = copycoef(base);
    for (int n = 1 + (int)(g() % (round % 2 ? 400 : 60)); n > 1; --n) value = zlk_mulcoef(value, 0, base, 1);
    annulcoef(&base);
    for (int k = (int)(g() % 4); k > 0; --k) {
      coef q = ratmp_numdenll2coef((long long)(g() % 2001) - 1000, 1 + (long long)(g() % 90));
      if (!zlk_iszero(q)) q = zlk_mulcoef(q, 0, g_zlk_coef_vtable[BH_POLY].crecoef(BH_POLY, x, (int)(g() % 500)), 0);
      value = zlk_addcoef(value, 0, q, 0);
    }
    if (dense) {
      ctx.setMode(3);
      creutoplein(&value, 0);
    }
    coef written = copycoef(value);
    if (g() % 3 == 0) unreduce_leaves(written, g, 1 + g() % 6);
    if (g() % 2 == 0) near_run_leaves(written, value, g, 1 + g() % 30);
    t_serie w("w", written, 1, 1);
    ASSERT_TRUE(quiet([&] { EXPECT_TRUE(w.Vsave(&ctx, p.c_str(), "w", "")); }));
    for (int workers : {1, 4}) {
      t_test_workers n(workers);
      t_idcommon* back = nullptr;
      ASSERT_TRUE(quiet([&] { back = loadidc(&ctx, p.c_str(), false); }));
      ASSERT_NE(back, nullptr) << workers << " workers";
      EXPECT_TRUE(lowest_leaves(static_cast<t_idcoef*>(back)->getcoef())) << workers << " workers";
      EXPECT_TRUE(idcoef_equal(static_cast<t_idcoef*>(back)->getcoef(), value)) << workers << " workers";
      back->Vdelete();
    }
    t_tworeads r;
    ASSERT_TRUE(quiet([&] { r = read_both_ways(&ctx, p); }));
    ASSERT_TRUE(r.ok[0] && r.ok[1]);
    EXPECT_TRUE(same_tree(r.c[0], r.c[1], false));
    for (coef& c : r.c) {
      EXPECT_TRUE(lowest_leaves(c));
      EXPECT_TRUE(idcoef_equal(c, value));
      annulcoef(&c);
    }
    annulcoef(&value);
  }
  ctx.setMode(2);
  ctx.setModenum(NUMDBL);
}

TEST_F(SerieFiles, RandomUnivariateFractionSeriesReadBackOnOneAndFourWorkers) {
  number_test_tables();
  polp_test_tables();
  for (const unsigned seed : {7127u, (unsigned)std::random_device{}()}) univariate_fraction_round_trips(ctx, path("w"), seed);
}

// Runs of denominators p^k for odd p that 2^64 - 1 does not hold (7, 11, 13,
// 21 = 3·7, 91 = 7·13, 969969 = 3·7·11·13·17·19, just below the limit where
// the reader still works out numerators modulo p itself; 1000003 and one
// past that limit through GMP's gcd; 17·257 through the limbs' sums), over
// numerators of the limb counts that reader treats apart (a word, a few, the
// ends of its four-limb steps, of its runs of 2048 limbs and past its limit
// of 2^15), some with every half set (the largest products it sums). Now
// and then a fraction is written over a common factor p, which a numerator
// modulo p must find. Each read, buffered on one worker and on four and
// record by record from the stream, gives the series in lowest terms.
TEST_F(SerieFiles, FractionRunsOverOddPrimesReadBackInLowestTerms) {
  number_test_tables();
  polp_test_tables();
  t_variable* x = adrvar(&ctx, "x", 1);
  ctx.setModenum(NUMRATMP);
  static const unsigned long odd[] = {7, 11, 13, 21, 91, 969969, 1000003, (1ul << 20) + 7, 17 * 257};
  static const size_t limbs[] = {1, 2, 3, 4, 5, 7, 8, 9, 2047, 2048, 2049, 4100, (1u << 15) + 1};
  for (const unsigned seed : {5099u, (unsigned)std::random_device{}()}) {
    std::mt19937 g(seed);
    gmp_randstate_t st;
    gmp_randinit_default(st);
    gmp_randseed_ui(st, g());
    for (const unsigned long p : odd) {
      SCOPED_TRACE("seed " + std::to_string(seed) + " p " + std::to_string(p));
      ctx.setMode(2);
      coef want = coef_zero();
      std::vector<bool> common(25, false);
      mpq_t q;
      mpq_init(q);
      for (int k = 1; k <= 24; ++k) {
        // the longest numbers now and then only: each is a quarter megabyte
        size_t n = limbs[g() % (std::size(limbs) - 1)];
        if (g() % 40 == 0) n = limbs[std::size(limbs) - 1];
        if (g() % 4 == 0) {
          mpz_set_ui(mpq_numref(q), 1);
          mpz_mul_2exp(mpq_numref(q), mpq_numref(q), 64 * n);
          mpz_sub_ui(mpq_numref(q), mpq_numref(q), 1);
        } else {
          mpz_urandomb(mpq_numref(q), st, 64 * n);
          mpz_setbit(mpq_numref(q), 64 * n - 1 - g() % 32);
        }
        if (g() % 2) mpz_neg(mpq_numref(q), mpq_numref(q));
        mpz_ui_pow_ui(mpq_denref(q), p, (unsigned long)k);
        mpq_canonicalize(q);
        common[(size_t)k] = g() % 4 == 0;
        want = zlk_addcoef(want, 0, zlk_mulcoef(copy2coef(q), 0, g_zlk_coef_vtable[BH_POLY].crecoef(BH_POLY, x, k), 0), 0);
      }
      mpq_clear(q);
      // written over a common factor now and then: the tree's own cells
      // changed, which no arithmetic puts back in lowest terms
      coef written = copycoef(want);
      ASSERT_EQ(written.flag, BH_POLY);
      for (terme* t = coef2poly(written).getrootterm(); t; t = t->next)
        if (t->c.flag == BH_RATMP && common[(size_t)t->deg]) {
          mpz_mul_ui(mpq_numref(ratmpof(t->c)), mpq_numref(ratmpof(t->c)), p);
          mpz_mul_ui(mpq_denref(ratmpof(t->c)), mpq_denref(ratmpof(t->c)), p);
        }
      t_serie s("w", written, 1, 1);
      ASSERT_TRUE(quiet([&] { EXPECT_TRUE(s.Vsave(&ctx, path("w").c_str(), "w", "")); }));
      for (int workers : {1, 4}) {
        t_test_workers n(workers);
        t_idcommon* back = nullptr;
        ASSERT_TRUE(quiet([&] { back = loadidc(&ctx, path("w").c_str(), false); }));
        ASSERT_NE(back, nullptr) << workers << " workers";
        EXPECT_TRUE(lowest_leaves(static_cast<t_idcoef*>(back)->getcoef())) << workers << " workers";
        EXPECT_TRUE(idcoef_equal(static_cast<t_idcoef*>(back)->getcoef(), want)) << workers << " workers";
        back->Vdelete();
      }
      t_tworeads r;
      ASSERT_TRUE(quiet([&] { r = read_both_ways(&ctx, path("w")); }));
      ASSERT_TRUE(r.ok[0] && r.ok[1]);
      for (coef& c : r.c) {
        EXPECT_TRUE(lowest_leaves(c));
        EXPECT_TRUE(idcoef_equal(c, want));
        annulcoef(&c);
      }
      annulcoef(&want);
    }
    gmp_randclear(st);
  }
  ctx.setMode(2);
  ctx.setModenum(NUMDBL);
}

// An integer of the byte length the file's readers treat apart: a word or
// less, two words, past the small blocks, past the reader's block (huge), or
// a power of two and one less at a word's end; either sign.
void random_integer(std::mt19937& g, gmp_randstate_t st, mpz_ptr z, bool huge) {
  static const int bytes[] = {1, 2, 7, 8, 9, 15, 16, 17, 24, 63, 64, 65, 200};
  switch (huge ? 3 : g() % 6) {
    case 0:
    case 1:
      mpz_urandomb(z, st, (mp_bitcnt_t)(8 * bytes[g() % std::size(bytes)]));
      mpz_setbit(z, (mp_bitcnt_t)(g() % 2 ? 0 : 1));  // never zero
      break;
    case 2:
      mpz_urandomb(z, st, (mp_bitcnt_t)(1 + g() % 40));
      mpz_add_ui(z, z, 1);
      break;
    case 3:
      mpz_urandomb(z, st, huge ? (mp_bitcnt_t)8 * (t_zlk_filebuf::kBlock + 1 + g() % 4096) : 1 + g() % 9000);
      mpz_setbit(z, 0);
      break;
    default: {
      // 2^(8k) or 2^(8k) - 1: every byte set, or a new byte for the top bit
      const mp_bitcnt_t k = (mp_bitcnt_t)(8 * bytes[g() % std::size(bytes)]);
      mpz_set_ui(z, 0);
      mpz_setbit(z, k);
      if (g() % 2) mpz_sub_ui(z, z, 1);
    }
  }
  if (g() % 2) mpz_neg(z, z);
}

// Zero, a lone term (a number or a monomial), or sums of monomials in up to
// all of the variables, with negative degrees now and then, and a power of a
// sum of integers of up to 40 bits for long runs of terms; one huge number
// when asked.
coef random_integer_series(std::mt19937& g, const std::vector<t_variable*>& v, bool huge) {
  gmp_randstate_t st;
  gmp_randinit_default(st);
  gmp_randseed_ui(st, g());
  mpz_t z;
  mpz_init(z);
  auto number = [&](bool big) {
    random_integer(g, st, z, big);
    return copy2coef(z);
  };
  auto monomial = [&](coef k) {
    for (size_t j = g() % (v.size() + 1); j > 0; --j)
      if (const int d = (int)(g() % 9) - 2; d != 0)
        k = zlk_mulcoef(k, 0, g_zlk_coef_vtable[BH_POLY].crecoef(BH_POLY, v[g() % v.size()], d), 0);
    return k;
  };
  coef sum = coef_zero();
  const int shape = huge ? 2 : (int)(g() % 8);
  if (shape == 1) sum = g() % 2 ? number(false) : monomial(number(false));
  if (shape > 1) {
    for (int k = (int)(g() % 40); k > 0; --k) sum = zlk_addcoef(sum, 0, monomial(number(false)), 0);
    if (huge) sum = zlk_addcoef(sum, 0, monomial(number(true)), 0);
    if (g() % 2) {
      coef base = coef_zero();
      for (int i = 0; i < 4; ++i) {
        mpz_urandomb(z, st, 1 + g() % 40);
        if (g() % 2) mpz_neg(z, z);
        coef k = mpz_sgn(z) ? copy2coef(z) : intmp_ll2coef(1);
        if (i) k = zlk_mulcoef(k, 0, g_zlk_coef_vtable[BH_POLY].crecoef(BH_POLY, v[g() % v.size()], 1), 0);
        base = zlk_addcoef(base, 0, k, 0);
      }
      coef p = copycoef(base);
      for (int n = 2 + (int)(g() % 14); n > 1; --n) p = zlk_mulcoef(p, 0, base, 1);
      annulcoef(&base);
      sum = zlk_addcoef(sum, 0, p, 0);
    }
  }
  mpz_clear(z);
  gmp_randclear(st);
  return sum;
}

// Random integer series in 1 to 14 variables, sparse and dense, written and
// read back equal by the session's read on one worker and on four, and by
// the buffered and the stream readers.
TEST_F(SerieFiles, RandomIntegerSeriesReadBackEqualOnOneAndFourWorkers) {
  number_test_tables();
  polp_test_tables();
  ctx.setModenum(NUMRATMP);
  std::vector<t_variable*> all;
  for (int i = 0; i < 14; ++i) all.push_back(adrvar(&ctx, ("v" + std::to_string(i)).c_str(), 1));
  for (const unsigned seed : {4093u, (unsigned)std::random_device{}()}) {
    std::mt19937 g(seed);
    for (int round = 0; round < 24; ++round) {
      const bool dense = round % 3 == 2;
      SCOPED_TRACE("seed " + std::to_string(seed) + " round " + std::to_string(round) + (dense ? " dense" : ""));
      // few variables in the dense form: a dense level spans every degree between
      const std::vector<t_variable*> v(all.begin(), all.begin() + (dense ? 1 + g() % 4 : 1 + g() % all.size()));
      ctx.setMode(2);
      coef value = random_integer_series(g, v, round == 0);
      if (dense) {
        ctx.setMode(3);
        creutoplein(&value, 0);
      }
      t_serie w("w", copycoef(value), 1, 1);
      ASSERT_TRUE(quiet([&] { EXPECT_TRUE(w.Vsave(&ctx, path("w").c_str(), "w", "")); }));
      for (int workers : {1, 4}) {
        t_test_workers n(workers);
        t_idcommon* back = nullptr;
        ASSERT_TRUE(quiet([&] { back = loadidc(&ctx, path("w").c_str(), false); }));
        ASSERT_NE(back, nullptr) << workers << " workers";
        EXPECT_TRUE(idcoef_equal(static_cast<t_idcoef*>(back)->getcoef(), value)) << workers << " workers";
        back->Vdelete();
      }
      t_tworeads r;
      ASSERT_TRUE(quiet([&] { r = read_both_ways(&ctx, path("w")); }));
      ASSERT_TRUE(r.ok[0] && r.ok[1]);
      EXPECT_TRUE(same_tree(r.c[0], r.c[1], false));
      for (coef& c : r.c) {
        EXPECT_TRUE(idcoef_equal(c, value));
        annulcoef(&c);
      }
      annulcoef(&value);
    }
  }
  ctx.setMode(2);
  ctx.setModenum(NUMDBL);
}

TEST_F(SerieFiles, FileLayouts) {
  t_variable* a = adrvar(&ctx, "a", 1);
  t_variable* b = adrvar(&ctx, "b", 1);
  // 2.5 a^2 b: one term line after the variable lines
  coef m = zlk_mulcoef(doublcoef(2.5), 0, g_zlk_coef_vtable[BH_POLY].crecoef(BH_POLY, a, 2), 0);
  m = zlk_mulcoef(m, 0, g_zlk_coef_vtable[BH_POLY].crecoef(BH_POLY, b, 1), 0);
  t_serie s("s", m, 1, 1);
  ASSERT_TRUE(s.VsaveF(&ctx, path("s").c_str(), "s", "two\nlines"));
  EXPECT_EQ(slurp(path("s.zlF")), ":003\ns\nSERIE\ntwo lines\n2\na\nb\n 2     2   1    +2.5000000000000000E+00\n");
  // a zero constant is one line; a constant of 2.5 is its cell with no payload
  t_constante zero("z", coef_zero()), half("h", doublcoef(2.5));
  ASSERT_TRUE(zero.VsaveF(&ctx, path("z").c_str(), "z", ""));
  EXPECT_EQ(slurp(path("z.zlF")), ":003\nz\nCONST\nemptymessage\n 0      +0.0000000000000000E+00\n");
  ASSERT_TRUE(half.Vsave(&ctx, path("h").c_str(), "h", ""));
  const std::string bytes = slurp(path("h.zlk"));
  const std::string head = name(":006") + std::string(1, '\3') + name("h") + name("");
  ASSERT_EQ(bytes.size(), head.size() + 32);
  EXPECT_EQ(bytes.substr(0, head.size()), head);
  double x;
  memcpy(&x, bytes.data() + head.size(), 8);
  EXPECT_EQ(x, 2.5);
  EXPECT_EQ(bytes[head.size() + 28], 2);
}

// Every prefix of a good file, and single-byte changes of its body, are read
// back as a refusal or as a series in normal form: never past the data.
TEST_F(SerieFiles, DamagedBinaryFilesAreRefusedCleanly) {
  std::mt19937 g(7);
  coef c = coef_zero();
  while (c.flag != BH_POLY || coef2poly(c).getlen() < 3) {
    annulcoef(&c);
    c = random_series(g);
  }
  t_serie s("s", c, 1, 1);
  ASSERT_TRUE(s.Vsave(&ctx, path("good").c_str(), "s", ""));
  const std::string good = slurp(path("good.zlk"));
  const size_t body = name(":006").size() + 1 + name("s").size() + name("").size();
  const std::string p = path("bad");
  FILE* sink = tmpfile();
  FILE* olderr = zlk_getstderr();
  zlk_setstderr(sink);
  for (size_t n = 0; n < good.size(); ++n) {
    spill(p + ".zlk", good.substr(0, n));
    t_idcommon* r = reinterpret_cast<t_idcommon*>(1);
    quiet([&] { r = loadidc(&ctx, p.c_str(), false); });
    EXPECT_EQ(r, nullptr) << "prefix " << n;
  }
  std::uniform_int_distribution<size_t> at(body, good.size() - 1);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int k = 0; k < 200; ++k) {
    std::string b = good;
    b[at(g)] = (char)byte(g);
    spill(p + ".zlk", b);
    t_idcommon* r = nullptr;
    quiet([&] { r = loadidc(&ctx, p.c_str(), false); });
    if (r) {
      if (r->getFlag() == 1) { EXPECT_EQ(normal(static_cast<t_idcoef*>(r)->getcoef()), "") << k; }
      r->Vdelete();
    }
  }
  // a cut formatted file may still be a smaller series, never a broken one
  ASSERT_TRUE(s.VsaveF(&ctx, path("good").c_str(), "s", ""));
  const std::string text = slurp(path("good.zlF"));
  for (size_t n = 0; n < text.size(); n += 3) {
    spill(p + ".zlF", text.substr(0, n));
    t_idcommon* r = nullptr;
    quiet([&] { r = loadidcF(&ctx, p.c_str(), false); });
    if (r) {
      if (r->getFlag() == 1) { EXPECT_EQ(normal(static_cast<t_idcoef*>(r)->getcoef()), "") << n; }
      r->Vdelete();
    }
  }
  zlk_setstderr(olderr);
  fclose(sink);
}

TEST_F(SerieFiles, HostileBinaryBodies) {
  adrvar(&ctx, "x", 1);
  const std::string head = name(":006") + std::string(1, '\1') + name("s") + name("");
  const std::string section = i32(2) + name("x") + name("y") + i32(0) + i32(0) + i32(0);
  auto cell = [](int64_t word0, int64_t word1, int32_t deg, signed char kind) {
    std::string c(32, '\0');
    memcpy(&c[0], &word0, 8);
    memcpy(&c[8], &word1, 8);
    memcpy(&c[16], &deg, 4);
    c[28] = (char)kind;
    return c;
  };
  // a term record: link word, cell, degree
  auto term = [](int64_t link, const std::string& cell, int32_t deg) {
    std::string t(48, '\0');
    memcpy(&t[0], &link, 8);
    memcpy(&t[8], cell.data(), 32);
    memcpy(&t[40], &deg, 4);
    return t;
  };
  const std::string one = cell(0, 0, 0, 2);  // kind 2 with 0.0: replaced below
  std::string two = one;
  const double v = 2.0;
  memcpy(&two[0], &v, 8);
  struct row {
    const char* what;
    std::string body;
  } rows[] = {
      {"variable index past the list", cell(2, 1, 1, 1) + term(0, two, 1)},
      {"negative variable index", cell(-1, 1, 1, 1) + term(0, two, 1)},
      {"kind without a reader", cell(0, 0, 0, 6)},
      {"negative kind", cell(0, 0, 0, -3)},
      // leaves, which the buffered reader sorts by a table of their kinds
      {"term of a kind no number registered", cell(0, 1, 1, 1) + term(0, cell(0, 0, 0, 120), 1)},
      {"term of a negative kind", cell(0, 1, 1, 1) + term(0, cell(0, 0, 0, -3), 1)},
      {"degrees not ascending", cell(0, 1, 1, 1) + term(1, two, 2) + term(0, two, 1)},
      {"polynomial nested in its own variable", cell(0, 1, 1, 1) + term(0, cell(0, 1, 1, 1), 1) + term(0, two, 1)},
      {"term list cut short", cell(0, 1, 1, 1) + term(1, two, 1)},
      {"dense range reversed", cell(0, 0, 1, 4)},
      {"dense range beyond the file", cell(0, 0, -1000000, 4) + two},
      {"dense cell in its own variable", cell(0, 0, 0, 4) + cell(0, 0, 0, 4)},
      {"duplicate variable", ""},
  };
  for (auto& r : rows) {
    std::string file = head + (std::string(r.what) == "duplicate variable"
                                   ? i32(2) + name("x") + name("x") + i32(0) + i32(0) + i32(0) + two
                                   : section + r.body);
    spill(path("h.zlk"), file);
    t_idcommon* s = reinterpret_cast<t_idcommon*>(1);
    EXPECT_TRUE(raises(330, [&] { s = loadidc(&ctx, path("h").c_str(), false); })) << r.what;
    EXPECT_EQ(s, nullptr) << r.what;
  }
  // a homogeneous setting in the file (1 variable, degree 2): declared when
  // none is; against an active one that does not fit, error 231 and the file
  // is refused
  spill(path("h.zlk"), head + i32(2) + name("x") + name("y") + i32(1) + i32(1) + i32(2) + two);
  t_variable** table = nullptr;
  int32_t n = 0;
  g_homoginfo.clear(&ctx);
  FILE* f = fopen(path("h.zlk").c_str(), "rb");
  fseek(f, (long)head.size(), SEEK_SET);
  EXPECT_TRUE(quiet([&] { descript_load(&ctx, f, ":006", table, n); }));
  EXPECT_EQ(g_homoginfo.nvar(), 1);
  EXPECT_EQ(g_homoginfo.degmax(), 2u);
  free(table);
  fclose(f);
  for (auto [nvar, degmax] : {std::pair{2, 6}, {1, 1}}) {
    g_homoginfo.clear(&ctx);
    init_homogene(nvar, degmax);
    f = fopen(path("h.zlk").c_str(), "rb");
    fseek(f, (long)head.size(), SEEK_SET);
    EXPECT_TRUE(raises(231, [&] { descript_load(&ctx, f, ":006", table, n); }));
    free(table);
    fclose(f);
    t_idcommon* refused = reinterpret_cast<t_idcommon*>(1);
    EXPECT_TRUE(raises(330, [&] { refused = loadidc(&ctx, path("h").c_str(), false); }));
    EXPECT_EQ(refused, nullptr);
  }
  g_homoginfo.clear(&ctx);
  // the same layout with sound values loads: 2 y + 2 x y
  spill(path("h.zlk"), head + section + cell(0, 1, 1, 1) + term(1, two, 0) + term(0, cell(1, 1, 1, 1), 1) +
                           term(0, two, 1));
  t_idcommon* s = nullptr;
  EXPECT_TRUE(quiet([&] { s = loadidc(&ctx, path("h").c_str(), false); }));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(static_cast<t_serie*>(s)->getcountvar(), 2);
  s->Vdelete();
  // zero terms (fractions 0.0 / 2.0) are dropped where they come: first,
  // between others, last and as a polynomial of zero terms alone; one refused
  // after them leaves nothing
  const std::string fraction = cell(0, 0, 0, (signed char)BH_DIVISOR), zero_parts = one + two;
  auto zero = [&](int64_t link, int32_t deg) { return term(link, fraction, deg) + zero_parts; };
  const std::string zeros_in_y = term(1, cell(1, 1, 1, 1), 2) + zero(1, 0) + zero(0, 2);
  const std::string x_terms = zero(1, 0) + term(1, two, 1) + zeros_in_y + zero(1, 3) + term(1, two, 4);
  spill(path("h.zlk"), head + section + cell(0, 1, 1, 1) + x_terms + zero(0, 5));
  s = nullptr;
  EXPECT_TRUE(quiet([&] { s = loadidc(&ctx, path("h").c_str(), false); }));
  ASSERT_NE(s, nullptr);
  std::vector<int> degrees;
  const coef& got = static_cast<t_idcoef*>(s)->getcoef();
  ASSERT_EQ(got.flag, BH_POLY);
  for (const terme* t = coef2poly(got).getrootterm(); t; t = t->next) {
    degrees.push_back(t->deg);
    EXPECT_EQ(t->c.flag, BH_DBL);
  }
  EXPECT_EQ(degrees, (std::vector<int>{1, 4}));
  s->Vdelete();
  spill(path("h.zlk"), head + section + cell(0, 1, 1, 1) + x_terms + term(0, cell(0, 0, 0, 6), 5));
  s = reinterpret_cast<t_idcommon*>(1);
  EXPECT_TRUE(raises(330, [&] { s = loadidc(&ctx, path("h").c_str(), false); }));
  EXPECT_EQ(s, nullptr);
}

TEST_F(SerieFiles, Headers) {
  const std::string rest = std::string(1, '\3') + name("c") + name("") + std::string(32, '\0');
  struct row {
    int error;
    std::string bytes;
    const char* ext;
  } rows[] = {
      {251, name(":003") + rest, ".zlk"},
      {251, name("old") + name("comment"), ".zlk"},
      {252, name(":099") + rest, ".zlk"},
      {250, name(":006") + std::string(1, '\3'), ".zlk"},
      {250, u64(1000) + ":006", ".zlk"},
      {253, name(":006") + std::string(1, '\x7f') + name("c") + name(""), ".zlk"},
      {252, ":005\nc\nCONST\nnote\n", ".zlF"},
      {253, ":003\nc\nNOSUCH\nnote\n", ".zlF"},
      {250, ":003\nc\n", ".zlF"},
      {200, ":003\nc\nCONST\nnote\n 1    2    +1.0E+00\n", ".zlF"},
      {200, ":003\nc\nCONST\nnote\n 2    +1.0E+00\n 2    +1.0E+00\nword\n", ".zlF"},
      {330, ":003\ns\nSERIE\nnote\n1\nx\n 2   1    1.0\n 99   0    1.0\n", ".zlF"},
  };
  for (auto& r : rows) {
    spill(path("c") + r.ext, r.bytes);
    t_idcommon* c = reinterpret_cast<t_idcommon*>(1);
    const bool text = !strcmp(r.ext, ".zlF");
    EXPECT_TRUE(raises(r.error, [&] { c = text ? loadidcF(&ctx, path("c").c_str(), false) : loadidc(&ctx, path("c").c_str(), false); }))
        << r.error << " " << r.bytes;
    EXPECT_EQ(c, nullptr);
  }
  const std::string longpath(517, 'p');
  EXPECT_TRUE(raises(248, [&] { EXPECT_EQ(loadidc(&ctx, longpath.c_str(), false), nullptr); }));
}

// The files of a directory, sorted: what a save left behind, temporary files
// included.
std::vector<std::string> listing(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A value holding a kind with no file record (an integer modulo p) is refused
// with the writer's error; the file it would have replaced stays as it was and
// nothing else is left in the directory.
TEST_F(SerieFiles, UnsavableKindsFailWithoutTouchingTheTarget) {
  const int kind = 64;
  ASSERT_EQ(g_zlk_coef_vtable[kind].save, coefvtable_default_save);
  ASSERT_EQ(g_zlk_coef_vtable[kind].saveF, coefvtable_default_saveF);
  coef residue = coef_zero();
  residue.data[0] = 3;
  residue.flag = (eBHTypeCoef)kind;
  // x + 2 x^2, whose second coefficient is then swapped for the residue
  t_serie s("s", make({{{1, 0, 0, 0, 0}, 1}, {{2, 0, 0, 0, 0}, 2}}), 1, 1);
  terme* second = coef2poly(s.getcoef()).getrootterm()->next;
  const coef kept = second->c;
  second->c = residue;
  t_constante k("k", residue);
  struct {
    const char* what;
    t_idcommon* value;
    bool text;
    int error;
  } rows[] = {
      {"series, binary", &s, false, 338},
      {"series, formatted", &s, true, 338},
      {"constant, binary", &k, false, 340},
      {"constant, formatted", &k, true, 338},
  };
  for (const auto& r : rows) {
    const std::string target = path("v") + (r.text ? ".zlF" : ".zlk");
    spill(target, "older file");
    bool saved = true;
    EXPECT_TRUE(raises(r.error, [&] {
      saved = r.text ? r.value->VsaveF(&ctx, path("v").c_str(), "v", "") : r.value->Vsave(&ctx, path("v").c_str(), "v", "");
    })) << r.what;
    EXPECT_FALSE(saved) << r.what;
    EXPECT_EQ(slurp(target), "older file") << r.what;
    EXPECT_EQ(listing(dir), std::vector<std::string>{std::filesystem::path(target).filename().string()}) << r.what;
    std::filesystem::remove(target);
  }
  second->c = kept;
  k.getcoef() = coef_zero();
}

// A write that fails part way (here the process's file size limit, so that the
// failure shows only when the buffered bytes reach the file or at the close) is
// reported and leaves no file behind; a series that fits is still saved.
TEST_F(SerieFiles, FailedWritesAreReportedAndLeaveNoFile) {
  std::mt19937 g(11);
  coef big = coef_zero();
  while (big.flag != BH_POLY || coef2poly(big).getlen() < 6) {
    annulcoef(&big);
    big = random_series(g);
  }
  t_serie s("s", big, 1, 1);
  t_constante k("k", dbl(2.5));
  struct rlimit old;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  void (*oldsig)(int) = signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  small.rlim_cur = 90;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  struct {
    const char* what;
    t_idcommon* value;
    bool text;
    int error;
    bool fits;
  } rows[] = {
      {"series, binary", &s, false, 338, false},
      {"series, formatted", &s, true, 338, false},
      {"constant, binary", &k, false, 340, true},
      {"constant, formatted", &k, true, 338, true},
  };
  for (const auto& r : rows) {
    bool saved = !r.fits;
    auto save = [&] {
      saved = r.text ? r.value->VsaveF(&ctx, path("v").c_str(), "v", "") : r.value->Vsave(&ctx, path("v").c_str(), "v", "");
    };
    if (r.fits) {
      EXPECT_TRUE(quiet(save)) << r.what;
      EXPECT_TRUE(saved) << r.what;
      EXPECT_EQ(listing(dir).size(), 1u) << r.what;
    } else {
      EXPECT_TRUE(raises(r.error, save)) << r.what;
      EXPECT_FALSE(saved) << r.what;
      EXPECT_TRUE(listing(dir).empty()) << r.what;
    }
    std::filesystem::remove_all(dir);
    std::filesystem::create_directory(dir);
  }
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldsig);
}

// A link is followed: the file it names gets the new bytes and the link stays.
// A target that is not a regular file is written in place, never replaced: a
// device that takes the bytes takes them, a full one fails the save.
TEST_F(SerieFiles, LinksAndDevicesAsTargets) {
  t_serie s("s", make({{{1, 0, 0, 0, 0}, 1}, {{2, 0, 0, 0, 0}, 2}}), 1, 1);
  namespace fs = std::filesystem;
  spill(path("real.zlk"), "older file");
  fs::create_symlink(path("real.zlk"), path("link.zlk"));
  fs::create_symlink("/dev/null", path("null.zlk"));
  fs::create_symlink("/dev/full", path("full.zlk"));
  fs::create_symlink("/dev/full", path("full.zlF"));
  EXPECT_TRUE(quiet([&] { EXPECT_TRUE(s.Vsave(&ctx, path("link").c_str(), "s", "")); }));
  EXPECT_TRUE(fs::is_symlink(path("link.zlk")));
  EXPECT_NE(slurp(path("real.zlk")), "older file");
  EXPECT_TRUE(quiet([&] { EXPECT_TRUE(s.Vsave(&ctx, path("null").c_str(), "s", "")); }));
  EXPECT_TRUE(raises(338, [&] { EXPECT_FALSE(s.Vsave(&ctx, path("full").c_str(), "s", "")); }));
  EXPECT_TRUE(raises(338, [&] { EXPECT_FALSE(s.VsaveF(&ctx, path("full").c_str(), "s", "")); }));
  for (const char* dev : {"/dev/null", "/dev/full"}) { EXPECT_TRUE(fs::is_character_file(dev)) << dev; }
  EXPECT_EQ(listing(dir), (std::vector<std::string>{"full.zlF", "full.zlk", "link.zlk", "null.zlk", "real.zlk"}));
}

// The value facade writes and reads formatted files: a series and a constant
// come back equal, taken relative to the context's search path; a file that
// cannot be read gives an empty value and the reader's error.
TEST_F(SerieFiles, FacadeRoundTripsThroughFormattedFiles) {
  std::mt19937 g(31);
  char* oldpath = ctx.getPath() ? strdup(ctx.getPath()) : nullptr;
  ctx.setPath((dir + "/").c_str());
  for (int i = 0; i < 12; ++i) {
    coef c = random_series(g);
    zlk::t_idobjectrw v(&ctx, zlk_idcoef_createid(copycoef(c)));
    zlk::t_idobjectrw back;
    EXPECT_TRUE(quiet([&] {
      ASSERT_TRUE(zlk::saveF(path("v").c_str(), v));
      back = zlk::loadF(&ctx, "v");
    })) << i;
    ASSERT_NE(back.getid(), nullptr) << i;
    EXPECT_EQ(back.getid()->getFlag(), v.getid()->getFlag()) << i;
    EXPECT_TRUE(idcoef_equal(static_cast<const t_idcoef*>(back.getid())->getcoef(), c)) << i;
    annulcoef(&c);
  }
  struct {
    const char* file;
    const char* bytes;  // null: no file at all
    int error;
  } bad[] = {{"missing", nullptr, 254}, {"old", ":007\nv\nSERIE\nc\n0\n", 252}, {"type", ":003\nv\nNOTYPE\nc\n", 253}};
  for (const auto& b : bad) {
    if (b.bytes) spill(path(b.file) + ".zlF", b.bytes);
    zlk::t_idobjectrw back(&ctx, 1);
    EXPECT_TRUE(raises(b.error, [&] { back = zlk::loadF(&ctx, b.file); })) << b.file;
    EXPECT_EQ(back.getid(), nullptr) << b.file;
  }
  ctx.setPath(oldpath ? oldpath : "");
  free(oldpath);
}

// The name of a formatted file's header is skipped whatever its length.
TEST_F(SerieFiles, LongNamesInFormattedHeadersLoad) {
  std::mt19937 g(3);
  coef c = coef_zero();
  while (c.flag != BH_POLY) {
    annulcoef(&c);
    c = random_series(g);
  }
  t_serie s("s", copycoef(c), 1, 1);
  const std::string longname(600, 'n');
  ASSERT_TRUE(quiet([&] { EXPECT_TRUE(saveserF(&ctx, &s, path("s").c_str(), longname.c_str(), "note")); }));
  t_idcommon* r = nullptr;
  EXPECT_TRUE(quiet([&] { r = loadidcF(&ctx, path("s").c_str(), false); }));
  ASSERT_NE(r, nullptr);
  EXPECT_TRUE(idcoef_equal(static_cast<t_idcoef*>(r)->getcoef(), c));
  r->Vdelete();
  annulcoef(&c);
}

// The files of one series do not depend on where its nodes live: two copies
// built apart, with other allocations between, give the same bytes.
TEST_F(SerieFiles, FilesHoldNoAddresses) {
  std::mt19937 g(5);
  coef c = coef_zero();
  while (c.flag != BH_POLY || coef2poly(c).getlen() < 3) {
    annulcoef(&c);
    c = random_series(g);
  }
  std::vector<coef> spacers;
  for (int i = 0; i < 50; ++i) spacers.push_back(random_series(g));
  coef twin = copycoef(c);
  t_serie a("s", c, 1, 1), b("s", twin, 1, 1);
  ASSERT_NE(coef2poly(a.getcoef()).getrootterm(), coef2poly(b.getcoef()).getrootterm());
  for (bool text : {false, true}) {
    const std::string ext = text ? ".zlF" : ".zlk";
    ASSERT_TRUE(quiet([&] {
      EXPECT_TRUE(text ? a.VsaveF(&ctx, path("a").c_str(), "s", "") : a.Vsave(&ctx, path("a").c_str(), "s", ""));
      EXPECT_TRUE(text ? b.VsaveF(&ctx, path("b").c_str(), "s", "") : b.Vsave(&ctx, path("b").c_str(), "s", ""));
    }));
    const std::string fa = slurp(path("a") + ext);
    EXPECT_FALSE(fa.empty());
    EXPECT_EQ(fa, slurp(path("b") + ext)) << ext;
  }
  for (coef& sp : spacers) annulcoef(&sp);
}

// A dense series keeps its representation through the binary file (its cells,
// then their payloads) and its value through both files.
TEST_F(SerieFiles, DenseSeriesRoundTripThroughBothFiles) {
  polp_test_tables();
  ctx.setMode(3);  // the dense representation
  std::mt19937 g(17);
  for (int i = 0; i < 30; ++i) {
    coef c = random_series(g);
    creutoplein(&c, 0);
    t_idcoef* v = zlk_idcoef_createid(copycoef(c));
    coef want = polplein_tosparse(c);
    for (bool text : {false, true}) {
      const std::string p = path("d");
      t_idcommon* r = nullptr;
      EXPECT_TRUE(quiet([&] {
        ASSERT_TRUE(text ? v->VsaveF(&ctx, p.c_str(), "d", "") : v->Vsave(&ctx, p.c_str(), "d", ""));
        r = text ? loadidcF(&ctx, p.c_str(), false) : loadidc(&ctx, p.c_str(), false);
      })) << i << " text " << text;
      ASSERT_NE(r, nullptr) << i;
      const coef& back = static_cast<t_idcoef*>(r)->getcoef();
      EXPECT_EQ(back.flag, c.flag) << i << " text " << text;
      coef got = polplein_tosparse(back);
      EXPECT_TRUE(idcoef_equal(got, want)) << i << " text " << text;
      annulcoef(&got);
      r->Vdelete();
    }
    annulcoef(&want);
    v->Vdelete();
    annulcoef(&c);
  }
  // over degrees -2..3: the top cell, six cells (zero ones included), no payloads
  t_variable* a = adrvar(&ctx, "a", 1);
  coef m = zlk_addcoef(g_zlk_coef_vtable[BH_POLY].crecoef(BH_POLY, a, -2), 0,
                       zlk_mulcoef(dbl(2.5), 0, g_zlk_coef_vtable[BH_POLY].crecoef(BH_POLY, a, 3), 0), 0);
  creutoplein(&m, 0);
  ASSERT_EQ(m.flag, BH_POLP);
  t_serie s("s", m, 1, 1);
  ASSERT_TRUE(quiet([&] { EXPECT_TRUE(s.Vsave(&ctx, path("dense").c_str(), "s", "")); }));
  const std::string bytes = slurp(path("dense.zlk"));
  const size_t body = name(":006").size() + 1 + name("s").size() + name("").size() +
                      (i32(1) + name("a") + i32(0) + i32(0) + i32(0)).size();
  ASSERT_EQ(bytes.size(), body + 7 * 32);
  int32_t lo, hi;
  memcpy(&lo, bytes.data() + body + 16, 4);
  memcpy(&hi, bytes.data() + body + 20, 4);
  EXPECT_EQ(lo, -2);
  EXPECT_EQ(hi, 3);
  const int kinds[6] = {2, 0, 0, 0, 0, 2};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(bytes[body + 32 * (k + 1) + 28], kinds[k]) << k;
  ctx.setMode(2);
}

}  // namespace

namespace {
// A block series over a, b, c of element kind k: random blocks of degrees 0 to
// 3, dense or compacted.
coef block_series(std::mt19937& g, t_variable* const* v, int k, int compact) {
  std::uniform_int_distribution<int> d(-5, 5), coin(0, 2);
  Hterme* s = Hterme_create(0, 3);
  for (int deg = 0; deg <= 3; ++deg) {
    const int n = g_homoginfo.size(deg);
    std::vector<t_hcoef_testval> val;
    std::vector<int> pos;
    for (int r = 0; r < n; ++r)
      if (!compact || coin(g)) {
        val.push_back({d(g) | 1, hcoef_test_iscplx(k) ? d(g) | 1 : 0});
        pos.push_back(r);
      }
    if (!val.empty()) Hterme_at(s, deg) = hcoef_test_block(k, val, compact ? (deg % 2 ? 1 : 2) : 0, pos, n);
  }
  coef c = Hpoly_coef(Hpoly{Hvar_copy(v, 3), s, 3});
  Hzlk_supzero(&c);
  return c;
}
}  // namespace

// Block series of double, complex double, GMP rational and GMP integer
// elements, dense and compacted, read back equal from the binary file (in the
// exact mode, which keeps all four kinds); two equal series at different
// addresses write the same bytes.
TEST_F(SerieFiles, BlockSeriesRoundTrip) {
  hcoef_test_tables();
  hcoef_test_blockkind();
  g_homoginfo.clear(&ctx);
  init_homogene(3, 6);
  ctx.setModenum(NUMRATMP);
  t_variable* v[] = {adrvar(&ctx, "a", 1), adrvar(&ctx, "b", 1), adrvar(&ctx, "c", 1)};
  std::mt19937 g(31);
  for (int k : {BH_DBL, BH_ZDBL, BH_RATMP, BH_INTMP})
    for (int compact : {0, 1}) {
      SCOPED_TRACE(k * 10 + compact);
      coef c = block_series(g, v, k, compact);
      ASSERT_EQ(c.flag, BH_HOMOG);
      t_serie a("s", copycoef(c), 1, 1), b("s", copycoef(c), 1, 1);
      t_idcommon* r = nullptr;
      ASSERT_TRUE(quiet([&] {
        EXPECT_TRUE(a.Vsave(&ctx, path("a").c_str(), "s", ""));
        EXPECT_TRUE(b.Vsave(&ctx, path("b").c_str(), "s", ""));
        r = loadidc(&ctx, path("a").c_str(), false);
      }));
      EXPECT_EQ(slurp(path("a.zlk")), slurp(path("b.zlk")));
      ASSERT_NE(r, nullptr);
      const coef& back = static_cast<t_serie*>(r)->getcoef();
      ASSERT_EQ(back.flag, BH_HOMOG);
      EXPECT_TRUE(egal_t_coef(back, c));
      r->Vdelete();
      // in a session without a setting the file's own is declared
      g_homoginfo.clear(&ctx);
      ASSERT_TRUE(quiet([&] { r = loadidc(&ctx, path("a").c_str(), false); }));
      ASSERT_NE(r, nullptr);
      EXPECT_EQ(g_homoginfo.nvar(), 3);
      EXPECT_EQ(g_homoginfo.degmax(), 6u);
      EXPECT_TRUE(egal_t_coef(static_cast<t_serie*>(r)->getcoef(), c));
      r->Vdelete();
      annulcoef(&c);
    }
  // hostile block bodies: error 330 and no value
  const std::string head = name(":006") + std::string(1, '\1') + name("s") + name("");
  const std::string section = i32(3) + name("a") + name("b") + name("c") + i32(3) + i32(0) + i32(0);
  auto cell = [](int32_t nvar) {
    std::string c(32, '\0');
    memcpy(&c[16], &nvar, 4);
    c[28] = (char)BH_HOMOG;
    return c;
  };
  auto block = [](int32_t count, int32_t kind, int32_t compact) {
    std::string h(32, '\0');
    memcpy(&h[16], &count, 4);
    memcpy(&h[20], &kind, 4);
    memcpy(&h[24], &compact, 4);
    return h;
  };
  const double two = 2.0;
  const std::string el(reinterpret_cast<const char*>(&two), 8);
  const std::string vars3 = i32(0) + i32(1) + i32(2);
  struct {
    const char* what;
    std::string body;
  } const rows[] = {
      {"variables other than declared", cell(2) + i32(0) + i32(1) + std::string(1, '\0')},
      {"variable past the list", cell(3) + i32(0) + i32(1) + i32(3) + std::string(1, '\0')},
      {"variable twice", cell(3) + i32(0) + i32(1) + i32(1) + std::string(1, '\0')},
      {"presence byte 2", cell(3) + vars3 + std::string(1, '\2')},
      {"degree past the declared one", cell(3) + vars3 + std::string(1, '\1') + i32(7) + i32(7)},
      {"degrees reversed", cell(3) + vars3 + std::string(1, '\1') + i32(2) + i32(1)},
      {"block cut short", cell(3) + vars3 + std::string(1, '\1') + i32(0) + i32(0) + block(1, BH_DBL, 0)},
      {"count past the monomials", cell(3) + vars3 + std::string(1, '\1') + i32(0) + i32(0) + block(2, BH_DBL, 0) +
                                       el + el},
      {"position past the monomials", cell(3) + vars3 + std::string(1, '\1') + i32(1) + i32(1) +
                                          block(1, BH_DBL, 1) + std::string("\3\0\3\0", 4) + el},
      {"position far past the monomials", cell(3) + vars3 + std::string(1, '\1') + i32(1) + i32(1) +
                                              block(1, BH_DBL, 2) + i32(70000) + i32(3) + el},
      {"wrong sentinel", cell(3) + vars3 + std::string(1, '\1') + i32(1) + i32(1) + block(1, BH_DBL, 1) +
                             std::string("\1\0\4\0", 4) + el},
      {"zero denominator", cell(3) + vars3 + std::string(1, '\1') + i32(0) + i32(0) + block(1, BH_RATMP, 0) +
                               std::string("\0\0\0\1\3\0\0\0\0", 9)},
  };
  for (auto& row : rows) {
    spill(path("h.zlk"), head + section + row.body);
    t_idcommon* s = reinterpret_cast<t_idcommon*>(1);
    EXPECT_TRUE(raises(330, [&] { s = loadidc(&ctx, path("h").c_str(), false); })) << row.what;
    EXPECT_EQ(s, nullptr) << row.what;
  }
  ctx.setModenum(NUMDBL);
  g_homoginfo.clear(&ctx);
}

// A d'Alembert series (kind 6) keeps its class through the binary file, read
// back equal in a session that declares its pairs, and writes its terms to a
// formatted file; a file whose variables,
// class or counts the declaration does not hold, or read where nothing is
// declared, is error 330 and no value.
TEST_F(SerieFiles, DalembertSeriesRoundTrip) {
  hcoef_test_tables();
  coefhdal_vtable_init();
  g_homoginfo.clear(&ctx);
  t_variable *a = adrvar(&ctx, "a", 1), *b = adrvar(&ctx, "b", 1);
  a->setconj(b);
  b->setconj(a);
  HDALinit(2, 6);
  couple* pairs = cree_couple_adr(a, nullptr, nullptr, nullptr, cree_couple_adr(b, nullptr, nullptr, nullptr, nullptr));
  HDALinitvar(&ctx, pairs);
  efface_liste_t_couple(pairs);
  ASSERT_FALSE(zlk_errorflag());
  ctx.setModenum(NUMRATMP);
  t_variable* v[] = {a, b};
  // 7·a²b - 3·a³b²: one class, altsum -1
  for (int k : {BH_DBL, BH_RATMP})
    for (int compact : {0, 1}) {
      SCOPED_TRACE(k * 10 + compact);
      auto monomial = [&](int d, const uint32_t* e, int x) {
        EXPECT_TRUE(g_homoginfo.Hrequest_tab_exp(d));
        int r = 0;
        g_homoginfo.Hgettabexpb(d)->Vlocate(e, r, 2);
        if (compact) return hcoef_test_block(k, {{x, 0}}, 1, {r}, g_homoginfo.size(d));
        Hcoef b = Hcoef_cree(g_homoginfo.size(d), k, 0);
        hcoef_test_put(b, r, x);
        return b;
      };
      const uint32_t e3[] = {2, 1}, e5[] = {3, 2};
      Hterme* s = Hterme_create(3, 5);
      Hterme_at(s, 3) = monomial(3, e3, 7);
      Hterme_at(s, 5) = monomial(5, e5, -3);
      coef c = Hpoly_coef(Hpoly{Hvar_copy(v, 2), s, 2});
      homog2HDAL(&ctx, &c);
      ASSERT_EQ(c.flag, BH_HDAL);
      const HDALcoef& h = coef2type<HDALcoef>(c);
      t_serie x("s", copycoef(c), 1, 1), y("s", copycoef(c), 1, 1);
      t_idcommon* r = nullptr;
      ASSERT_TRUE(quiet([&] {
        EXPECT_TRUE(x.Vsave(&ctx, path("a").c_str(), "s", ""));
        EXPECT_TRUE(y.Vsave(&ctx, path("b").c_str(), "s", ""));
        r = loadidc(&ctx, path("a").c_str(), false);
      }));
      EXPECT_EQ(slurp(path("a.zlk")), slurp(path("b.zlk")));
      ASSERT_NE(r, nullptr);
      const coef& back = static_cast<t_serie*>(r)->getcoef();
      ASSERT_EQ(back.flag, BH_HDAL);
      const HDALcoef& g = coef2type<HDALcoef>(back);
      EXPECT_EQ(g.altsum, h.altsum);
      EXPECT_EQ(g.parity, h.parity);
      EXPECT_EQ(g.nvar, 2);
      for (int d = 3; d <= 5; d += 2) {
        const Hcoef &p = Hterme_at(h.serie, d), &q = Hterme_at(g.serie, d);
        ASSERT_EQ(p.kind, q.kind);
        ASSERT_EQ(p.count, q.count);
        EXPECT_EQ(p.compact, q.compact);
        EXPECT_TRUE(coef_kindrec(p.kind).Hcoef_cmp_egal[p.kind](&p, &q));
      }
      coef ex = HDAL2cr(h), ey = HDAL2cr(g);
      EXPECT_TRUE(egal_t_coef(ex, ey));
      r->Vdelete();
      // the formatted file holds its terms, read back as the expanded series
      t_idcommon* f = nullptr;
      ASSERT_TRUE(quiet([&] {
        EXPECT_TRUE(x.VsaveF(&ctx, path("f").c_str(), "s", ""));
        f = loadidcF(&ctx, path("f").c_str(), false);
      }));
      ASSERT_NE(f, nullptr);
      EXPECT_TRUE(idcoef_equal(static_cast<t_serie*>(f)->getcoef(), ex));
      f->Vdelete();
      annulcoef(&ex);
      annulcoef(&ey);
      annulcoef(&c);
    }
  // hand-made bodies over (a, b): the class (degree 2, altsum 0, parity 0)
  // holds one monomial, a·b
  const std::string head = name(":006") + std::string(1, '\1') + name("s") + name("");
  const std::string section = i32(2) + name("a") + name("b") + i32(2) + i32(0) + i32(0);
  std::string cell(32, '\0');
  const int32_t two = 2;
  memcpy(&cell[16], &two, 4);
  cell[28] = (char)BH_HDAL;
  auto block = [](int32_t count) {
    std::string h(32, '\0');
    const int32_t kind = BH_DBL;
    memcpy(&h[16], &count, 4);
    memcpy(&h[20], &kind, 4);
    return h;
  };
  const double five = 5.0;
  const std::string el(reinterpret_cast<const char*>(&five), 8);
  auto body = [&](int32_t v0, int32_t v1, char altsum, char parity, int32_t count) {
    std::string b = cell + i32(v0) + i32(v1) + std::string(1, altsum) + std::string(1, parity) + std::string(1, '\1') +
                    i32(2) + i32(2) + block(count);
    for (int i = 0; i < count; ++i) b += el;
    return b;
  };
  spill(path("h.zlk"), head + section + body(0, 1, 0, 0, 1));
  t_idcommon* ok = nullptr;
  ASSERT_TRUE(quiet([&] { ok = loadidc(&ctx, path("h").c_str(), false); }));
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(static_cast<t_serie*>(ok)->getcoef().flag, BH_HDAL);
  ok->Vdelete();
  struct {
    const char* what;
    std::string body;
  } const rows[] = {
      {"variables in another order", body(1, 0, 0, 0, 1)},
      {"altsum whose class is empty", body(0, 1, 1, 0, 1)},
      {"parity 2", body(0, 1, 0, 2, 1)},
      {"count past the class", body(0, 1, 0, 0, 2)},
  };
  for (auto& row : rows) {
    spill(path("h.zlk"), head + section + row.body);
    t_idcommon* s = reinterpret_cast<t_idcommon*>(1);
    EXPECT_TRUE(raises(330, [&] { s = loadidc(&ctx, path("h").c_str(), false); })) << row.what;
    EXPECT_EQ(s, nullptr) << row.what;
  }
  // nothing declared: no class to read it in
  HDALexit(&ctx);
  spill(path("h.zlk"), head + section + body(0, 1, 0, 0, 1));
  t_idcommon* s = reinterpret_cast<t_idcommon*>(1);
  EXPECT_TRUE(raises(330, [&] { s = loadidc(&ctx, path("h").c_str(), false); }));
  EXPECT_EQ(s, nullptr);
  ctx.setModenum(NUMDBL);
  g_homoginfo.clear(&ctx);
}

namespace {
int record_term(t_cctx*, void* user, t_output_info* info) {
  auto* seen = static_cast<std::vector<std::vector<int>>*>(user);
  std::vector<int> e;
  for (uint64_t i = 0; i < info->expo.getsize(); ++i) e.push_back(info->expo[i]);
  e.push_back(info->coefterm.flag);
  seen->push_back(e);
  return 1;
}
}  // namespace

// The block series 2·a·b over (a, b, c): one formatted term line, and one
// exported term with exponents (1, 1, 0), second counters 0.
TEST_F(SerieFiles, BlockSeriesTermWalks) {
  hcoef_test_tables();
  g_homoginfo.clear(&ctx);
  init_homogene(3, 6);
  t_variable* v[] = {adrvar(&ctx, "a", 1), adrvar(&ctx, "b", 1), adrvar(&ctx, "c", 1)};
  for (int compact : {0, 1}) {
    Hterme* s = Hterme_create(2, 2);
    // (1, 1, 0) is rank 4 of the degree-2 table
    Hterme_at(s, 2) = compact ? hcoef_test_block(BH_DBL, {{2, 0}}, 1, {4}, 6) : Hcoef_cree(6, BH_DBL, 0);
    if (!compact) hcoef_test_put(Hterme_at(s, 2), 4, 2);
    coef c = Hpoly_coef(Hpoly{Hvar_copy(v, 3), s, 3});
    t_serie a("s", copycoef(c), 1, 1);
    ASSERT_TRUE(quiet([&] { EXPECT_TRUE(a.VsaveF(&ctx, path("f").c_str(), "s", "")); }));
    const std::string text = slurp(path("f.zlF"));
    EXPECT_NE(text.find("\n 2     1   1   0    +2.0000000000000000E+00\n"), std::string::npos) << text;
    t_variable const* vars[] = {v[0], v[1], v[2]};
    t_output_info info(3, vars);
    std::vector<std::vector<int>> seen;
    EXPECT_EQ(export_coef(&ctx, c, &seen, &info, record_term, 0), 1);
    EXPECT_EQ(seen, (std::vector<std::vector<int>>{{1, 1, 0, 0, 0, 0, BH_DBL}}));
    annulcoef(&c);
  }
  g_homoginfo.clear(&ctx);
}
