// Blocks in binary series files: element arrays of the multiprecision kinds
// in their numbers' file forms, blocks and block series read back equal in
// every compaction and kind, and hostile bytes refused before anything is
// trusted (every prefix, every flipped byte; run under the sanitizers).
#include <gtest/gtest.h>
#include <cstdio>
#include <random>
#include <string>
#include "blocks/forms/hcoef_records.h"
#include "blocks/core/hterme.h"
#include "blocks/hcoef_kernels_testing.h"
#include "blocks/homog_testing.h"

namespace {

std::string bytes_of(FILE* f) {
  fflush(f);
  std::string s;
  rewind(f);
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
  return s;
}
// A temporary file holding the bytes, positioned at their start.
FILE* file_of(const std::string& s) {
  FILE* f = tmpfile();
  fwrite(s.data(), 1, s.size(), f);
  rewind(f);
  return f;
}
bool same_blocks(const Hcoef& a, const Hcoef& b) {
  if (a.kind != b.kind || a.count != b.count || a.compact != b.compact) return false;
  for (int i = 0; a.compact && i <= a.count; ++i)
    if (hcoef_test_pos(a, i) != hcoef_test_pos(b, i)) return false;
  return a.count == 0 || coef_kindrec(a.kind).Hcoef_cmp_egal[a.kind](&a, &b);
}

}  // namespace

// MPFR elements are their digits and a blank, read back equal at the same
// precision; GMP rationals are raw numerator then denominator.
TEST(HcoefRecords, ElementForms) {
  hcoef_test_tables();
  Hcoef m = hcoef_test_block(BH_FPMP, {{1, 0}, {-2, 0}, {5, 0}});  // thirds
  FILE* f = tmpfile();
  ASSERT_EQ(coef_kindrec(BH_FPMP).Hcoef_saveHcoef_num(f, &m), 1);
  const std::string text = bytes_of(f);
  EXPECT_EQ(std::count(text.begin(), text.end(), ' '), 3);
  EXPECT_EQ(text.back(), ' ');
  Hcoef back = Hcoef_cree(3, BH_FPMP, 0);
  rewind(f);
  ASSERT_EQ(coef_kindrec(BH_FPMP).Hcoef_loadHcoef_num(f, &back), 1);
  EXPECT_TRUE(same_blocks(m, back));
  fclose(f);

  Hcoef q = Hcoef_cree(1, BH_RATMP, 0);
  mpq_set_si(hcoef_elem<__mpq_struct(*)[1]>(q.data, 0), 3, 7);
  f = tmpfile();
  ASSERT_EQ(coef_kindrec(BH_RATMP).Hcoef_saveHcoef_num(f, &q), 1);
  EXPECT_EQ(bytes_of(f), std::string("\0\0\0\1\3\0\0\0\1\7", 10));
  fclose(f);
  // a zero denominator fails the read
  Hcoef z = Hcoef_cree(1, BH_RATMP, 0);
  f = file_of(std::string("\0\0\0\1\3\0\0\0\0", 9));
  EXPECT_EQ(coef_kindrec(BH_RATMP).Hcoef_loadHcoef_num(f, &z), 0);
  fclose(f);
  // a read value is canonical: 6/14 comes back as 3/7
  f = file_of(std::string("\0\0\0\1\6\0\0\0\1\16", 10));
  ASSERT_EQ(coef_kindrec(BH_RATMP).Hcoef_loadHcoef_num(f, &z), 1);
  EXPECT_TRUE(same_blocks(q, z));
  fclose(f);

  // GMP integers in GMP's raw form: a 4-byte big-endian signed byte count,
  // then the magnitude, most significant byte first; zero is the count 0 alone
  Hcoef g = Hcoef_cree(2, BH_INTMP, 0);
  mpz_ui_pow_ui(hcoef_elem<__mpz_struct(*)[1]>(g.data, 0), 2, 70);
  mpz_neg(hcoef_elem<__mpz_struct(*)[1]>(g.data, 0), hcoef_elem<__mpz_struct(*)[1]>(g.data, 0));
  f = tmpfile();
  ASSERT_EQ(coef_kindrec(BH_INTMP).Hcoef_saveHcoef_num(f, &g), 1);
  EXPECT_EQ(bytes_of(f), std::string("\xff\xff\xff\xf7\x40\0\0\0\0\0\0\0\0\0\0\0\0", 17));
  Hcoef gback = Hcoef_cree(2, BH_INTMP, 0);
  mpz_set_si(hcoef_elem<__mpz_struct(*)[1]>(gback.data, 1), 5);  // overwritten by the zero read
  rewind(f);
  ASSERT_EQ(coef_kindrec(BH_INTMP).Hcoef_loadHcoef_num(f, &gback), 1);
  EXPECT_TRUE(same_blocks(g, gback));
  fclose(f);
  // no element: nothing written, and success
  Hcoef none = g;
  none.count = 0;
  f = tmpfile();
  EXPECT_EQ(coef_kindrec(BH_INTMP).Hcoef_saveHcoef_num(f, &none), 1);
  EXPECT_EQ(bytes_of(f), "");
  fclose(f);
  for (Hcoef* b : {&g, &gback}) Hcoef_free(b);

  // a complex rational block cut in its second element: the first holds its
  // value, the later ones their zeros
  Hcoef c = hcoef_test_block(BH_ZRATMP, {{1, 2}, {3, 4}, {5, 6}});
  f = tmpfile();
  ASSERT_EQ(coef_kindrec(BH_ZRATMP).Hcoef_saveHcoef_num(f, &c), 1);
  std::string all = bytes_of(f);
  fclose(f);
  Hcoef cut = Hcoef_cree(3, BH_ZRATMP, 0);
  f = file_of(all.substr(0, all.size() / 3 + 7));
  EXPECT_EQ(coef_kindrec(BH_ZRATMP).Hcoef_loadHcoef_num(f, &cut), 0);
  fclose(f);
  EXPECT_TRUE(hcoef_test_eq(hcoef_test_get(cut, 0), hcoef_test_get(c, 0)));
  EXPECT_TRUE(hcoef_test_eq(hcoef_test_get(cut, 2), {0, 0}));
  for (Hcoef* b : {&m, &back, &q, &z, &c, &cut}) Hcoef_free(b);
}

// Random block series of every kind and compaction written and read back.
TEST(HcoefRecords, BlockSeriesRoundTrip) {
  hcoef_test_tables();
  t_homog_state st(3, 6);
  std::mt19937 g(9143);
  std::uniform_int_distribution<int> d(-5, 5), coin(0, 2);
  for (int k : hcoef_test_kinds())
    for (int round = 0; round < 6; ++round) {
      SCOPED_TRACE(k * 10 + round);
      Hterme* s = Hterme_create(1, 4);
      for (int deg = 1; deg <= 4; ++deg) {
        const int n = g_homoginfo.size(deg), compact = (round + deg) % 3;
        if (coin(g) == 0) continue;  // an empty block
        std::vector<t_hcoef_testval> v;
        std::vector<int> pos;
        for (int r = 0; r < n; ++r)
          if (compact == 0 || coin(g)) {
            v.push_back({d(g), hcoef_test_iscplx(k) ? d(g) : 0});
            pos.push_back(r);
          }
        if (!v.empty()) Hterme_at(s, deg) = hcoef_test_block(k, v, compact, pos, n);
      }
      FILE* f = tmpfile();
      ASSERT_TRUE(saveHterme(s, f));
      rewind(f);
      bool ok = false;
      Hterme* t = loadHterme(f, &ok);
      ASSERT_TRUE(ok);
      ASSERT_TRUE(t);
      EXPECT_EQ(fgetc(f), EOF);  // every byte read
      for (int deg = 1; deg <= 4; ++deg) EXPECT_TRUE(same_blocks(Hterme_at(s, deg), Hterme_at(t, deg))) << deg;
      fclose(f);
      hfree_terme(s);
      hfree_terme(t);
    }
}

// A written series cut anywhere fails to read, and any byte changed either
// fails or reads blocks whose counts, positions and elements are sound.
TEST(HcoefRecords, HostileBytes) {
  hcoef_test_tables();
  t_homog_state st(3, 6);
  Hterme* s = Hterme_create(2, 3);
  Hterme_at(s, 2) = hcoef_test_block(BH_DBL, {{1, 0}, {2, 0}}, 1, {1, 4}, 6);
  Hterme_at(s, 3) = hcoef_test_block(BH_RATMP, {{1, 0}, {-3, 0}}, 2, {0, 9}, 10);
  FILE* f = tmpfile();
  ASSERT_TRUE(saveHterme(s, f));
  const std::string good = bytes_of(f);
  fclose(f);
  for (size_t n = 0; n < good.size(); ++n) {
    FILE* p = file_of(good.substr(0, n));
    bool ok = true;
    EXPECT_EQ(loadHterme(p, &ok), nullptr) << n;
    EXPECT_FALSE(ok) << n;
    fclose(p);
  }
  std::mt19937 g(50);
  for (size_t at = 0; at < good.size(); ++at)
    for (int flip : {0x01, 0x80, 0xff}) {
      std::string bad = good;
      bad[at] = (char)(bad[at] ^ flip);
      FILE* p = file_of(bad);
      bool ok = false;
      Hterme* t = loadHterme(p, &ok);
      fclose(p);
      if (!t) continue;
      for (int deg = t->degmin; deg <= t->degmax; ++deg) {
        const Hcoef& b = Hterme_at(t, deg);
        const int n = g_homoginfo.size(deg);
        ASSERT_LE(b.count, n);
        for (int i = 0; b.compact && i < b.count; ++i) ASSERT_LT(hcoef_test_pos(b, i), n);
        if (b.count) {
          EXPECT_EQ(coef_kindrec(b.kind).Hcoef_count(&b) <= (unsigned)b.count, true);
        }
      }
      hfree_terme(t);
    }
  // counts and kinds that no reader takes
  struct {
    const char* what;
    int count, kind, compact;
  } const heads[] = {{"count above the degree's monomials", 7, BH_DBL, 0},
                     {"negative count", -1, BH_DBL, 1},
                     {"compaction 3", 1, BH_DBL, 3},
                     {"kind without blocks", 1, BH_POLY, 0},
                     {"kind past the table", 1, 300, 0},
                     {"dense count short of the monomials", 3, BH_DBL, 0}};
  for (auto& h : heads) {
    Hcoef head{nullptr, nullptr, h.count, h.kind, (eBHTypeCompact)h.compact};
    std::string body(reinterpret_cast<const char*>(&head), sizeof head);
    body += std::string(200, '\0');
    FILE* p = file_of(body);
    Hcoef b;
    EXPECT_FALSE(loadHcoef(p, &b, 2)) << h.what;
    EXPECT_TRUE(b.kind == 0 && !b.data && !b.index) << h.what;
    fclose(p);
  }
  // machine rationals with a zero denominator, positions out of order
  Hcoef r = hcoef_test_block(BH_RAT, {{1, 0}}, 1, {3}, 6);
  static_cast<ratovf*>(r.data)[0].den = 0;
  Hcoef o = hcoef_test_block(BH_DBL, {{1, 0}, {2, 0}}, 1, {4, 1}, 6);
  for (Hcoef* x : {&r, &o}) {
    f = tmpfile();
    ASSERT_TRUE(saveHcoef(f, x));
    rewind(f);
    Hcoef b;
    EXPECT_FALSE(loadHcoef(f, &b, 2));
    fclose(f);
    if (x == &r) static_cast<ratovf*>(r.data)[0].den = 1;
    Hcoef_free(x);
  }
  hfree_terme(s);
}
