// Variable sections of series files: round trips, the old byte form, and
// files whose counts, sizes or names cannot be trusted.
#include <cstring>
#include <string>
#include "language/arbreid.h"
#include "runtime/emptyid.h"
#include "runtime/id_vtable.h"
#include "runtime/standin.h"
#include "runtime/zlk_startup_calls.h"
#include "series/poly_testing.h"
#include "series/serie.h"

namespace {

// Checks how the variable section of a series file is written and read back, in binary and in
// formatted text. Each test runs on an identifier table of its own: SetUp keeps the global pointer
// and builds a new table, and TearDown frees that table and puts the old one back. The static
// helpers build sections byte by byte in the host's byte order, so tests can state exact contents
// or damage one field. Loaders then read them from rewound temporary files.
class SerieFiles : public PolyTest {
 protected:
  // Names read from a file become variables of the identifier table.
  t_id_vtable* saved_table = nullptr;
  void SetUp() override {
    // Must come before id_vtable_init, because TearDown frees whatever the global then points to
    // and restores this saved pointer.
    saved_table = g_zlk_id_vtable;
    id_vtable_init();
    emptyid_vtable_init();
    variable_vtable_init();
    zlk_seterrorflag(0);
  }
  void TearDown() override {
    t_arbreid** root = t_cctx::getGlobalArbreId();
    zlk_genarbre_destroy(*root);
    *root = nullptr;
    id_vtable_free(g_zlk_id_vtable);
    g_zlk_id_vtable = saved_table;
    zlk_seterrorflag(0);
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
  // The stored length counts the terminating zero: name("x") is 10 bytes, an 8-byte 2 followed by
  // 'x' and the zero.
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
  // Four spare bytes let the read pick up anything written past the expected 36, so an overlong
  // section fails the comparison too.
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
    // The explicit length 2 in the tails matters, since a string built from "\0\0" alone would
    // stop at the first zero and be empty.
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
  // The bad-name rows still carry the three trailing integers, so the name itself must cause the
  // refusal, not a short file. Length 2 with "xy" leaves no room for the zero, and length 1 holds
  // only the zero.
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

TEST_F(SerieFiles, FormattedFilesWithBadVariablesFail) {
  struct row {
    const char* what;
    std::string text;
  } rows[] = {
      {"name longer than 263", "1\n" + std::string(300, 'v') + "\n"},
      {"count beyond the file", "2147483647\nx\n"},
      {"negative count", "-3\n"},
      {"missing names", "3\nx\ny\n"},
  };
  for (auto& r : rows) {
    FILE* f = file_of(r.text);
    // A non-null start value shows that loadF really returned null, besides raising error 330.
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

}  // namespace
