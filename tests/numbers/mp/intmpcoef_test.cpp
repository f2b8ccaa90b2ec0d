// The GMP integer kind: conversions to 64 bits, text and file forms, table
// arithmetic against 128-bit machine arithmetic on random values, powers and
// the numeric-mode conversions.
#include "numbers/mp/intmpcoef.h"
#include <gtest/gtest.h>
#include "runtime/capture.h"
#include <climits>
#include <cstring>
#include <random>
#include <string>
#include "coef/coefcree.h"
#include "coef/coef_reptypes.h"
#include "coef/coefvalue.h"
#include "numbers/text/dblcoef_text.h"
#include "numbers/modes/modenum_convert.h"
#include "numbers/machine_testing.h"
#include "runtime/files/files.h"
#include "runtime/system/system.h"

namespace {

void tables() {
  static bool done = [] {
    machine_test_tables();
    coefintmp_vtable_init();
    return true;
  }();
  (void)done;
}

// A kind-22 coefficient from decimal text (zero gives the zero kind).
coef zc(const char* text) { return intmp_strentierlong2coef(text); }
coef zc128(__int128 v) {
  char buf[64];
  char* p = buf + sizeof buf;
  *--p = 0;
  unsigned __int128 u = v < 0 ? -(unsigned __int128)v : (unsigned __int128)v;
  do *--p = (char)('0' + (int)(u % 10)); while ((u /= 10) != 0);
  if (v < 0) *--p = '-';
  return zc(p);
}
std::string text(const coef& c) {
  if (c.flag == BH_ZERO) return "0";
  char* s = intmp_coef2str(&c);
  std::string r = s;
  free(s);
  return r;
}
void drop(coef& c) {
  if (c.flag == BH_RATMP) {  // freed by hand: this file does not bring the rational kind up
    t_ratmpcell p = coef_ptr<t_ratmpcell>(c);
    clear(p);
    coef_setzero(c);
    return;
  }
  g_zlk_coef_vtable[(unsigned char)c.flag].deletecoef(&c);
}


}  // namespace

TEST(IntmpCoef, SixtyFourBitConversionFlagsOverflowAndKeepsLowBits) {
  tables();
  struct Case {
    const char* x;
    int ovf;
    long long low;
  } cases[] = {
      {"9223372036854775807", 0, LLONG_MAX},
      {"-9223372036854775808", 0, LLONG_MIN},
      {"9223372036854775808", 1, LLONG_MIN},
      {"-9223372036854775809", 1, LLONG_MAX},
      {"-9223372041149743103", 1, (long long)(0ULL - 9223372041149743103ULL)},  // -(2^63 + 2^32 - 1)
      {"18446744073709551619", 1, 3},                                          // 2^64 + 3
      {"4294967295", 0, 4294967295LL},
      {"-1", 0, -1},
  };
  for (const Case& c : cases) {
    coef x = zc(c.x);
    int ovf = -1;
    EXPECT_EQ(intmp2ll_ovf(intmpof(x), &ovf), c.low) << c.x;
    EXPECT_EQ(ovf, c.ovf) << c.x;
    EXPECT_EQ(intmp_isentier(intmpof(x)), c.ovf == 0) << c.x;
    drop(x);
  }
}

// The limbs read directly against 128-bit arithmetic, around every bit length
// and both signs: a fixed seed and a fresh one.
TEST(IntmpCoef, SixtyFourBitConversionMatchesMachineArithmetic) {
  tables();
  for (const uint64_t seed : {uint64_t(166), uint64_t(std::random_device{}())}) {
    std::mt19937_64 g(seed);
    for (int k = 0; k < 4000; ++k) {
      const int bits = 1 + (int)(g() % 127);
      unsigned __int128 u = ((unsigned __int128)g() << 64 | g()) >> (128 - bits);
      if (g() % 4 == 0) u = (unsigned __int128)1 << (bits - 1);  // powers of 2, as -2^63
      const __int128 v = g() % 2 ? -(__int128)u : (__int128)u;
      if (v == 0) continue;
      const bool fits = v >= -((__int128)1 << 63) && v < ((__int128)1 << 63);
      coef x = zc128(v);
      int ovf = -1;
      ASSERT_EQ(intmp2ll_ovf(intmpof(x), &ovf), (long long)(uint64_t)(unsigned __int128)v)
          << "seed " << seed << ", " << text(x);
      ASSERT_EQ(ovf, fits ? 0 : 1) << "seed " << seed << ", " << text(x);
      ASSERT_EQ(intmp_isentier(intmpof(x)), fits) << "seed " << seed << ", " << text(x);
      drop(x);
    }
  }
}

TEST(IntmpCoef, TableToSixtyFourBitsRefusesWhatDoesNotFit) {
  tables();
  coef x = zc("18446744073709551619");
  {
    t_test_errors e;
    EXPECT_EQ(g_zlk_coef_vtable[BH_INTMP].coef2ll(&x), 0);
    EXPECT_EQ(zlk_errorflag(), 1);
    EXPECT_NE(e.get().find("64 bits"), std::string::npos);
  }
  drop(x);
  coef y = zc("-9223372036854775808");
  t_test_errors e;
  EXPECT_EQ(g_zlk_coef_vtable[BH_INTMP].coef2ll(&y), LLONG_MIN);
  EXPECT_EQ(zlk_errorflag(), 0);
  drop(y);
}

// Sums, products, quotients and remainders against 128-bit arithmetic, with
// every combination of keep flags.
TEST(IntmpCoef, ArithmeticMatchesMachineArithmeticOnRandomValues) {
  tables();
  t_test_cctx cc;
  std::mt19937_64 gen(27);
  const t_coef_vtable& r = g_zlk_coef_vtable[BH_INTMP];
  for (int i = 0; i < 4000; ++i) {
    const int shift = (int)(gen() % 63);
    const long long a = (long long)gen() >> shift, b = (long long)gen() >> (62 - shift % 62);
    if (a == 0 || b == 0) continue;
    const int ka = (int)(i & 1), kb = (int)((i >> 1) & 1);
    struct {
      int op;
      __int128 expect;
    } ops[] = {{0, (__int128)a + b}, {1, (__int128)a * b}, {2, (__int128)a % b}};
    for (auto& o : ops) {
      coef x = zc128(a), y = zc128(b);
      coef res = o.op == 0   ? r.add[BH_INTMP](nullptr, &x, ka, &y, kb, 0)
                 : o.op == 1 ? r.mulnotr[BH_INTMP](nullptr, &x, ka, &y, kb, 0)
                             : r.mod[BH_INTMP](&x, ka, &y, kb);
      coef want = zc128(o.expect);
      ASSERT_EQ(text(res), text(want)) << a << " op" << o.op << " " << b;
      EXPECT_EQ(res.flag, want.flag);
      if (ka) drop(x);
      if (kb) drop(y);
      EXPECT_TRUE(ka || x.flag == BH_ZERO);
      EXPECT_TRUE(kb || y.flag == BH_ZERO);
      drop(res);
      drop(want);
    }
  }
  // a sum that cancels is the zero kind
  coef x = zc("123456789012345678901234567890"), y = zc("-123456789012345678901234567890");
  EXPECT_EQ(r.add[BH_INTMP](nullptr, &x, 0, &y, 0, 0).flag, BH_ZERO);
}

TEST(IntmpCoef, QuotientIsNormalised) {
  tables();
  t_test_cctx cc;
  struct Case {
    const char *a, *b;
    int kind;
  } cases[] = {{"6", "3", BH_INTMP}, {"7", "7", BH_INTMP}, {"6", "4", BH_RATMP}, {"-6", "3", BH_INTMP},
               {"1", "3", BH_RATMP}};
  for (const Case& c : cases) {
    coef a = zc(c.a), b = zc(c.b);
    coef q = g_zlk_coef_vtable[BH_INTMP].division[BH_INTMP](nullptr, &a, 0, &b, 1);
    EXPECT_EQ(q.flag, c.kind) << c.a << "/" << c.b;
    EXPECT_EQ(a.flag, BH_ZERO);
    drop(b);
    drop(q);
  }
}

TEST(IntmpCoef, SymmetricRemainderAndExtendedGcd) {
  tables();
  struct Mod {
    long long x, m, r;
  } mods[] = {{6, 4, 2}, {-2, 4, 2}, {5, 4, 1}, {3, 5, -2}, {-2, 5, -2}, {7, 1, 0}, {-3, 5, 2}, {2, 4, 2}};
  for (const Mod& c : mods) {
    mpz_t x, m, r;
    mpz_init_set_si(x, c.x);
    mpz_init_set_si(m, c.m);
    mpz_init(r);
    intmp_modulo_coefnum(r, x, m);
    EXPECT_EQ(mpz_get_si(r), c.r) << c.x << " mod " << c.m;
    mpz_clear(x), mpz_clear(m), mpz_clear(r);
  }
  struct Ext {
    const char *a, *b, *g, *s, *t;
  } exts[] = {{"6", "0", "6", "1", "0"}, {"-6", "0", "6", "-1", "0"}, {"0", "-4", "4", "0", "-1"},
              {"0", "0", "0", "0", "0"}, {"240", "46", "2", "-9", "47"}};
  for (const Ext& c : exts) {
    coef a = zc(c.a), b = zc(c.b), g, s, t;
    intmp_gcdext_coef(&a, &b, &g, &s, &t);
    EXPECT_EQ(text(g), c.g);
    EXPECT_EQ(text(s), c.s);
    EXPECT_EQ(text(t), c.t);
    for (coef* p : {&a, &b, &g, &s, &t}) drop(*p);
  }
}

TEST(IntmpCoef, TextForms) {
  tables();
  coef x = zc("123");
  struct Case {
    const char* fmt;
    const char* out;
  } cases[] = {{"%+8d", "    +123"}, {"%d", "123"}, {"%-5i|", "123  |"}, {"%05d", "00123"}};
  for (const Case& c : cases) {
    char* s = intmp_coef2strfmt(c.fmt, &x);
    ASSERT_NE(s, nullptr) << c.fmt;
    EXPECT_STREQ(s, c.out);
    free(s);
    EXPECT_EQ(capture_file([&](FILE* f) { EXPECT_EQ(intmpcoef_export_msgfmt(&x, f, c.fmt), 1); }), c.out);
  }
  coef big = zc("123456");
  char* e = intmp_coef2strfmt("%.3e", &big);
  char* d = dblcoef_export_strfmt("%.3e", 123456.0);
  ASSERT_NE(e, nullptr);
  EXPECT_STREQ(e, d);
  free(e), free(d);
  for (const char* bad : {"%s", "%d%n", "%x", "d"}) {
    t_test_errors err;
    EXPECT_EQ(intmp_coef2strfmt(bad, &x), nullptr) << bad;
    EXPECT_EQ(zlk_errorflag(), 1) << bad;
    EXPECT_NE(err.get().find("invalide dans le format"), std::string::npos);
  }
  coef seven = zc("7");
  EXPECT_EQ(capture_file([&](FILE* f) { intmp_MLConcept_write(f, &seven); }), "<cn type='integer'> 7</cn> ");
  for (coef* p : {&x, &big, &seven}) drop(*p);
}

TEST(IntmpCoef, DigitCount) {
  tables();
  struct Case {
    const char* x;
    int p;
    long n;
  } cases[] = {{"8", 2, 4}, {"7", 2, 3}, {"0", 2, 1}, {"-100", 10, 3}, {"99", 10, 2}, {"1000", 10, 4}};
  for (const Case& c : cases) {
    mpz_t x;
    mpz_init_set_str(x, c.x, 10);
    EXPECT_EQ(ceil_log_p(x, c.p), c.n) << c.x;
    mpz_clear(x);
  }
  std::mt19937_64 gen(5);
  for (int i = 0; i < 500; ++i) {
    mpz_t x;
    mpz_init(x);
    mpz_set_ui(x, gen() >> (gen() % 64));
    mpz_mul(x, x, x);
    char* s = mpz_get_str(nullptr, 10, x);
    EXPECT_EQ(ceil_log_p(x, 10), mpz_sgn(x) ? (long)strlen(s) : 1);
    void (*gfree)(void*, size_t);
    mp_get_memory_functions(nullptr, nullptr, &gfree);
    gfree(s, strlen(s) + 1);
    mpz_clear(x);
  }
}

TEST(IntmpCoef, RawFormRoundTripsAndRefusesOversizedCounts) {
  tables();
  coef m = zc("-255");
  std::string raw = capture_file([&](FILE* f) { EXPECT_EQ(intmp_savecoef(&m, f), 1); });
  EXPECT_EQ(raw, std::string("\xff\xff\xff\xff\xff", 5));
  drop(m);
  for (const char* v : {"1", "-1", "255", "256", "123456789012345678901234567890", "-18446744073709551616"}) {
    coef x = zc(v);
    char* buf = nullptr;
    size_t len = 0;
    FILE* f = open_memstream(&buf, &len);
    intmp_savecoef(&x, f);
    fclose(f);
    FILE* in = fmemopen(buf, len, "r");
    coef y = coef_zero();
    y.flag = BH_INTMP;
    EXPECT_EQ(intmp_loadcoef(&y, in), 1);
    fclose(in);
    free(buf);
    EXPECT_EQ(text(y), v);
    drop(x), drop(y);
  }
  // a size of 2^31-1 bytes in a file of a few bytes: refused before any allocation
  char path[] = "/tmp/zlkintmpXXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  FILE* f = fdopen(fd, "w+");
  fwrite("\x7f\xff\xff\xff\x01\x02", 1, 6, f);
  rewind(f);
  coef y = coef_zero();
  y.flag = BH_INTMP;
  EXPECT_EQ(intmp_loadcoef(&y, f), 0);
  EXPECT_EQ(y.flag, BH_ZERO);
  fclose(f);
  unlink(path);
  // records cut short, lengths read through the stack and past it, in a
  // regular file: refused, nothing left behind
  const struct {
    int32_t size;
    int body;
  } cut[] = {{1, 0}, {8, 7}, {-200, 0}, {256, 255}, {257, 256}, {-4000, 100}};
  for (const auto& c : cut) {
    std::string rec = {(char)((uint32_t)c.size >> 24), (char)((uint32_t)c.size >> 16), (char)((uint32_t)c.size >> 8),
                       (char)c.size};
    rec.append((size_t)c.body, '\x5a');
    char cpath[] = "/tmp/zlkintmpXXXXXX";
    const int cfd = mkstemp(cpath);
    ASSERT_GE(cfd, 0);
    FILE* cf = fdopen(cfd, "w+");
    fwrite(rec.data(), 1, rec.size(), cf);
    rewind(cf);
    coef z = coef_zero();
    z.flag = BH_INTMP;
    EXPECT_EQ(intmp_loadcoef(&z, cf), 0) << c.size << " with " << c.body << " bytes";
    EXPECT_EQ(z.flag, BH_ZERO);
    fclose(cf);
    unlink(cpath);
  }
}

// Raw records of every length, on the stack and beyond it, signs and leading
// zero bytes a writer never makes: read as GMP's own import reads the bytes,
// from a stream and from the buffered reader of a series file, into a record
// without limbs, one holding a word already, one holding three words, and the
// kind's cell (whose own limb takes a word). The buffered reader reads the
// record twice in a row: the first with the bytes of the next behind it, the
// second at the file's end.
TEST(IntmpCoef, RawRecordsReadAsTheirBytesSay) {
  tables();
  std::mt19937 g(5);
  for (int len : {1, 2, 3, 5, 7, 8, 9, 15, 16, 17, 31, 64, 255, 256, 257, 300, 1000}) {
    for (int lead : {0, 1, 9}) {
      std::vector<unsigned char> body((size_t)len);
      for (auto& b : body) b = (unsigned char)g();
      for (int i = 0; i < lead && i < len; ++i) body[(size_t)i] = 0;
      if (lead == 0) body[0] |= 1;
      for (int sign : {1, -1}) {
        const int32_t size = sign * len;
        std::string rec = {(char)((uint32_t)size >> 24), (char)((uint32_t)size >> 16), (char)((uint32_t)size >> 8),
                           (char)size};
        rec.append(body.begin(), body.end());
        mpz_t want;
        mpz_init(want);
        mpz_import(want, (size_t)len, 1, 1, 1, 0, body.data());
        if (sign < 0) mpz_neg(want, want);
        FILE* in = fmemopen(rec.data(), rec.size(), "r");
        mpz_t got;
        mpz_init(got);
        EXPECT_EQ(intmp_file_inp_raw(in, got), 1);
        fclose(in);
        EXPECT_EQ(mpz_cmp(got, want), 0) << len << " bytes, " << lead << " zero, sign " << sign;
        std::string twice = rec + rec;
        for (int into = 0; into < 4; ++into) {
          FILE* bin = fmemopen(twice.data(), twice.size(), "r");
          t_zlk_filebuf b(bin, (long long)twice.size());
          for (int copy = 0; copy < 2; ++copy) {
            const std::string what = std::to_string(len) + " bytes, " + std::to_string(lead) + " zero, sign " +
                                     std::to_string(sign) + ", into " + std::to_string(into) + ", copy " +
                                     std::to_string(copy);
            if (into < 3) {
              mpz_t x;
              if (into == 0)
                mpz_init(x);
              else if (into == 1)
                mpz_init_set_ui(x, 7);
              else
                mpz_init_set_str(x, "-123456789012345678901234567890123456789012345", 10);
              EXPECT_EQ(intmp_buf_inp_raw(b, x), 1) << what;
              EXPECT_EQ(mpz_cmp(x, want), 0) << what;
              mpz_clear(x);
            } else {
              coef c = coef_zero();
              c.flag = BH_INTMP;
              const bool nonzero = mpz_sgn(want) != 0;
              EXPECT_EQ(g_zlk_coef_vtable[BH_INTMP].loadbuf(&c, b), nonzero ? 1 : 0) << what;
              EXPECT_EQ(c.flag, nonzero ? BH_INTMP : BH_ZERO) << what;
              if (nonzero) EXPECT_EQ(mpz_cmp(intmpof(c), want), 0) << what;
              drop(c);
            }
            EXPECT_EQ(b.atend(), copy == 1) << what;
          }
          fclose(bin);
        }
        mpz_clear(got);
        mpz_clear(want);
      }
    }
  }
}

// The folded read tells whether x·k = ref·refk, x being the number read, as
// the limbs of both stand: the side multiplied of random limbs or of runs of
// ones, of 0x55... (a product by 3 one short of a carry) and of zeros, where
// the carries of a product run far; a ref that makes the products equal, one
// that differs in a bit, one less a carry into a limb (what a product whose
// carries were dropped would match), and one a limb short. Lengths on both
// sides of the vectors' eight limbs, and factors on both sides of 2^31.
TEST(IntmpCoef, FoldedReadComparesTheProductExactly) {
  tables();
  std::mt19937_64 g(std::random_device{}());
  const unsigned long long seed = g();
  g.seed(seed);
  enum { kExact, kBit, kCarry, kShorter };
  static const uint64_t runs[] = {~0ull, 0x5555555555555555ull, 0, 0xaaaaaaaaaaaaaaabull};
  for (int round = 0; round < 3000; ++round) {
    // y of the limbs drawn: the side that is multiplied holds it
    const size_t ylimbs = 1 + g() % 40;
    std::vector<mp_limb_t> yl(ylimbs);
    const int pattern = (int)(g() % 3);
    for (auto& w : yl) w = pattern == 0 || g() % 3 == 0 ? (mp_limb_t)g() : (mp_limb_t)runs[g() % 4];
    if (g() % 2) yl.back() >>= g() % 64;  // a top limb of fewer bytes
    if (yl.back() == 0) yl.back() = 1 + g() % 255;
    mpz_t y, x, ref, lhs, rhs;
    mpz_inits(y, x, ref, lhs, rhs, nullptr);
    mpz_import(y, ylimbs, -1, sizeof(mp_limb_t), 0, 0, yl.data());
    // which side carries the factor, and the factor: x = y·refk, ref = y·k,
    // so that x·k = ref·refk before ref is changed
    const int side = (int)(g() % 3);
    const uint64_t factor = round % 5 == 0 ? (1ull << 31) + g() % 1000 : 2 + g() % (round % 2 ? 5 : 1u << 30);
    const uint64_t k = side == 1 ? 1 : factor, refk = side == 0 ? 1 : side == 1 ? factor : 3;
    mpz_mul_ui(x, y, refk);
    mpz_mul_ui(ref, y, k);
    const size_t limbs = mpz_size(x);
    std::vector<mp_limb_t> xl(limbs);
    mpz_export(xl.data(), nullptr, -1, sizeof(mp_limb_t), 0, 0, x);
    const int change = (int)(g() % 4);
    const size_t refsize = mpz_size(ref);
    if (change == kBit && refsize) mpz_combit(ref, g() % (64 * refsize));
    if (change == kCarry && refsize > 1) {
      mpz_t t;
      mpz_init_set_ui(t, 1);
      mpz_mul_2exp(t, t, 64 * (1 + g() % (refsize - 1)));
      mpz_sub(ref, ref, t);
      mpz_clear(t);
    }
    if (change == kShorter) mpz_tdiv_q_2exp(ref, ref, 64);
    mpz_mul_ui(lhs, x, k);
    mpz_mul_ui(rhs, ref, refk);
    const bool want = mpz_cmp(lhs, rhs) == 0;
    // the record as a file holds it, behind a zero read first: the relation
    // is asked of a record whose head lies in the block already read
    char* bytes = nullptr;
    size_t len = 0;
    FILE* out = open_memstream(&bytes, &len);
    ASSERT_TRUE(out != nullptr);
    mpz_t got;
    mpz_init(got);
    intmp_file_out_raw(out, got);
    intmp_file_out_raw(out, x);
    fclose(out);
    FILE* in = fmemopen(bytes, len, "r");
    t_zlk_filebuf b(in, (long long)len);
    ASSERT_EQ(intmp_buf_inp_raw(b, got), 1);
    std::vector<mp_limb_t> refl(std::max<size_t>(mpz_size(ref), 1)), copy(limbs + 1);
    mpz_export(refl.data(), nullptr, -1, sizeof(mp_limb_t), 0, 0, ref);
    t_intmp_limbfold fold;
    fold.ref = refl.data();
    fold.refsize = mpz_size(ref);
    fold.k = k;
    fold.refk = refk;
    fold.copy = copy.data();
    fold.copysize = copy.size();
    const std::string what = "seed " + std::to_string(seed) + " round " + std::to_string(round) + ": " +
                             std::to_string(limbs) + " limbs, pattern " + std::to_string(pattern) + ", k " +
                             std::to_string(k) + ", refk " + std::to_string(refk) + ", change " +
                             std::to_string(change);
    ASSERT_EQ(intmp_buf_inp_folded(b, got, fold), 1) << what;
    EXPECT_EQ(mpz_cmp(got, x), 0) << what;
    EXPECT_EQ(fold.same, want) << what;
    // the limbs read, copied for the reader's next relation
    EXPECT_EQ(memcmp(copy.data(), xl.data(), limbs * sizeof(mp_limb_t)), 0) << what;
    fclose(in);
    free(bytes);
    mpz_clears(y, x, ref, lhs, rhs, got, nullptr);
  }
}

TEST(IntmpCoef, FormattedLineHoldsTheDigits) {
  tables();
  coef x = zc("12345678901234567890");
  int exps[3] = {1, 0, 2};
  std::string line = capture_file([&](FILE* f) { EXPECT_EQ(intmp_saveF(&x, f, 3, 3, exps), 1); });
  EXPECT_EQ(line, "22     1   0   2       12345678901234567890\n");
  FILE* in = fmemopen((void*)(line.c_str() + 2), line.size() - 2, "r");
  int got[3] = {9, 9, 9}, ok = -1;
  coef y = intmp_loadF(in, 3, got, &ok);
  fclose(in);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(got[2], 2);
  EXPECT_EQ(text(y), "12345678901234567890");
  const char* bad = "   1   0   2       x\n";
  in = fmemopen((void*)bad, strlen(bad), "r");
  coef z = intmp_loadF(in, 3, got, &ok);
  fclose(in);
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(z.flag, BH_ZERO);
  drop(x), drop(y);
}

TEST(IntmpCoef, PowersAreExactAndBounded) {
  tables();
  t_test_cctx cc;
  struct Case {
    const char *b, *e, *out;
    int kind;
  } cases[] = {{"2", "100", "1267650600228229401496703205376", BH_INTMP}, {"-1", "-3", "-1", BH_INTMP},
               {"-1", "1000000000000000000000", "1", BH_INTMP}, {"2", "-2", "", BH_RATMP},
               {"-3", "3", "-27", BH_INTMP}};
  for (const Case& c : cases) {
    coef b = zc(c.b), e = zc(c.e);
    coef r = g_zlk_coef_vtable[BH_INTMP].exponentiation(&b, &e);
    if (c.kind >= 0) { EXPECT_EQ(r.flag, c.kind) << c.b << "^" << c.e; }
    if (r.flag == BH_INTMP) { EXPECT_EQ(text(r), c.out); }
    if (c.kind == BH_RATMP) {
      mpq_t q;
      mpq_init(q);
      coef2data(*reinterpret_cast<__mpq_struct(*)[1]>(q), r);
      EXPECT_EQ(mpz_cmp_ui(mpq_numref(q), 1), 0);
      EXPECT_EQ(mpz_cmp_ui(mpq_denref(q), 4), 0);
      mpq_clear(q);
    }
    drop(r);
  }
  // 2^(2^20) is computed; 2^(2^40) is refused with the error flag, nothing allocated
  coef b = zc("2"), e = zc("1048576");
  coef r = g_zlk_coef_vtable[BH_INTMP].exponentiation(&b, &e);
  ASSERT_EQ(r.flag, BH_INTMP);
  EXPECT_EQ(mpz_sizeinbase(intmpof(r), 2), 1048577u);
  drop(r);
  t_test_errors err;
  b = zc("2"), e = zc("1099511627776");
  r = g_zlk_coef_vtable[BH_INTMP].exponentiation(&b, &e);
  EXPECT_EQ(r.flag, BH_ZERO);
  EXPECT_EQ(zlk_errorflag(), 1);
  EXPECT_NE(err.get().find("4294967296 bits"), std::string::npos);
}

// Powers that fit equal the repeated products, for random bases of either
// sign and exponents of either sign; under a memory budget the same power is
// refused (error 375) once its result and the squarings' operands pass it,
// and exponents whose size times the base's bits passes 64 bits are refused
// rather than wrapped round.
TEST(IntmpCoef, PowersMatchRepeatedProductsWithinMemory) {
  tables();
  t_test_cctx cc;
  std::mt19937_64 g(20261231);
  mpz_t base, want;
  mpz_inits(base, want, nullptr);
  for (int round = 0; round < 200; ++round) {
    mpz_set_ui(base, 0);
    for (int w = 0; w < 1 + int(g() % 3); ++w) mpz_mul_2exp(base, base, 64), mpz_add_ui(base, base, g());
    mpz_tdiv_q_2exp(base, base, g() % 150);
    if (mpz_cmpabs_ui(base, 1) <= 0) mpz_set_ui(base, 3);
    if (g() & 1) mpz_neg(base, base);
    const long n = 1 + long(g() % 40);
    mpz_set_ui(want, 1);
    for (long k = 0; k < n; ++k) mpz_mul(want, want, base);
    const bool inverse = g() & 1;
    coef b = copy2coef(base), e = zc(std::to_string(inverse ? -n : n).c_str());
    coef r = g_zlk_coef_vtable[BH_INTMP].exponentiation(&b, &e);
    if (!inverse) {
      ASSERT_EQ(r.flag, BH_INTMP) << round;
      EXPECT_EQ(mpz_cmp(intmpof(r), want), 0) << round;
    } else {
      ASSERT_EQ(r.flag, BH_RATMP) << round;
      mpq_t q;
      mpq_init(q);
      coef2data(*reinterpret_cast<__mpq_struct(*)[1]>(q), r);
      mpq_inv(q, q);
      mpq_t w;
      mpq_init(w);
      mpq_set_z(w, want);
      EXPECT_TRUE(mpq_equal(q, w)) << round;
      mpq_clear(w);
      mpq_clear(q);
    }
    drop(r);
  }
  mpz_clears(base, want, nullptr);
  // 3^(2^20): 1661953 bits, about 208 KB; the budget counts three of them
  struct Case {
    unsigned long long budget;
    bool fits;
  } budgets[] = {{1ull << 20, true}, {1ull << 19, false}, {0, true}};
  for (const Case& c : budgets) {
    zlk_setmemorylimit(c.budget);
    t_test_errors err;
    coef b = zc("3"), e = zc("1048576");
    coef r = g_zlk_coef_vtable[BH_INTMP].exponentiation(&b, &e);
    zlk_setmemorylimit(0);
    EXPECT_EQ(r.flag, c.fits ? BH_INTMP : BH_ZERO) << c.budget;
    EXPECT_EQ(zlk_errorflag(), c.fits ? 0 : 1) << c.budget;
    const std::string said = err.get();
    // error 375 with the bytes: thrice 2^20 log2 3 / 8 + 2, the real bits of
    // the result, not two a factor
    if (!c.fits) { EXPECT_NE(said.find("(623238)"), std::string::npos) << said; }
    drop(r);
  }
  // base of 63 bits to -2^63; of 3 bits (2 counted) to -2^63: 2^64 bits wraps to 0
  for (const char* text : {"9223372036854775807", "5", "-5"}) {
    t_test_errors err;
    coef b = zc(text), e = zc("-9223372036854775808");
    coef r = g_zlk_coef_vtable[BH_INTMP].exponentiation(&b, &e);
    EXPECT_EQ(r.flag, BH_ZERO) << text;
    EXPECT_EQ(zlk_errorflag(), 1) << text;
    EXPECT_NE(err.get().find("4294967296 bits"), std::string::npos) << text;
    drop(r);
  }
}

TEST(IntmpCoef, MachineRationalModeFallsBackToDoubleBeyondSixtyFourBits) {
  tables();
  const t_coef_vtable& r = g_zlk_coef_vtable[BH_INTMP];
  coef big = zc("9223372036854775808"), fits = zc("9223372036854775807");
  coef d = r.convertmodenumcopy[NUMRAT](big);
  ASSERT_EQ(d.flag, BH_DBL);
  EXPECT_EQ(coef2type<double>(d), 9223372036854775808.0);
  coef q = r.convertmodenumcopy[NUMRAT](fits);
  ASSERT_EQ(q.flag, BH_RAT);
  EXPECT_EQ(ratv(q).num, LLONG_MAX);
  EXPECT_EQ(ratv(q).den, 1);
  r.convertmodenum[NUMDBL](&big);
  EXPECT_EQ(big.flag, BH_DBL);
  drop(fits);
}

namespace {
// Counts the blocks GMP asks for while alive.
struct t_gmpallocs {
  static inline int n = 0;
  static inline void* (*oa)(size_t) = nullptr;
  static inline void* (*ora)(void*, size_t, size_t) = nullptr;
  static inline void (*of)(void*, size_t) = nullptr;
  t_gmpallocs() {
    mp_get_memory_functions(&oa, &ora, &of);
    n = 0;
    mp_set_memory_functions([](size_t s) { ++n; return oa(s); },
                            [](void* p, size_t o, size_t s) { ++n; return ora(p, o, s); }, of);
  }
  ~t_gmpallocs() { mp_set_memory_functions(oa, ora, of); }
};
}  // namespace

// A value of one limb lives in its cell alone: made, copied, and summed,
// multiplied and multiply-added within the word range without any block from
// GMP, up to the ends of that range.
TEST(IntmpCoef, WordValuesNeedNoBlockBeyondTheirCell) {
  tables();
  t_test_cctx cc;
  const t_coef_vtable& r = g_zlk_coef_vtable[BH_INTMP];
  const long long words[] = {1, -1, 2, LLONG_MAX, -LLONG_MAX, 1LL << 40};
  for (long long w : words) {
    SCOPED_TRACE(w);
    const long long in = w < 0 ? 1 : -1;
    coef x = intmp_ll2coef(w);
    {
      t_gmpallocs count;
      coef y = r.copycoef(x);
      // one step toward zero and back, each sum taking the handed-over value
      coef a = intmp_ll2coef(in), b = intmp_ll2coef(-in);
      y = g_zlk_coef_vtable[(unsigned char)y.flag].add[BH_INTMP](nullptr, &y, 0, &a, 0, 0);
      y = g_zlk_coef_vtable[(unsigned char)y.flag].add[BH_INTMP](nullptr, &y, 0, &b, 0, 0);
      ASSERT_EQ(y.flag, BH_INTMP);
      // y * 1, then y + (-1)(1) - (-1)(1)
      coef one = intmp_ll2coef(1), m = intmp_ll2coef(in);
      coef p = r.mulnotr[BH_INTMP](nullptr, &y, 0, &one, 1, 0);
      r.fmaccnotr[BH_INTMP][(unsigned char)p.flag](nullptr, &p, m, 1, one, 1, 0);
      coef n = intmp_ll2coef(-in);
      r.fmaccnotr[BH_INTMP][(unsigned char)p.flag](nullptr, &p, n, 0, one, 0, 0);
      EXPECT_EQ(t_gmpallocs::n, 0);
      EXPECT_EQ(text(p), std::to_string(w));
      drop(p), drop(m);
    }
    drop(x);
  }
  // the sign limb of -2^63 and anything beyond a word are GMP's, exactly
  coef lo = intmp_ll2coef(LLONG_MIN), one = intmp_ll2coef(1);
  coef sum = r.add[BH_INTMP](nullptr, &lo, 1, &lo, 1, 0), prod = r.mulnotr[BH_INTMP](nullptr, &lo, 1, &lo, 1, 0);
  EXPECT_EQ(text(sum), "-18446744073709551616");
  EXPECT_EQ(text(prod), "85070591730234615865843651857942052864");
  r.fmaccnotr[BH_INTMP][BH_INTMP](nullptr, &prod, lo, 1, one, 1, 0);
  EXPECT_EQ(text(prod), "85070591730234615856620279821087277056");
  drop(sum), drop(prod), drop(lo), drop(one);
}

// Random chains of sums, products, multiply-adds into a kept destination and
// remainders carry values across the word boundary both ways: each step equals
// GMP's own result on plain numbers, whatever the keep flags.
TEST(IntmpCoef, ValuesCrossingTheWordBoundaryStayExact) {
  tables();
  t_test_cctx cc;
  const t_coef_vtable& r = g_zlk_coef_vtable[BH_INTMP];
  std::mt19937_64 g(33);
  mpz_t want, m;
  mpz_init(want), mpz_init(m);
  auto word = [&](mpz_t out) {
    const int shift = (int)(g() % 64);
    mpz_set_ui(out, g() >> shift);
    if (mpz_sgn(out) == 0) mpz_set_ui(out, 3);
    if (g() & 1) mpz_neg(out, out);
  };
  for (int chain = 0; chain < 200; ++chain) {
    word(want);
    coef acc = copy2coef(static_cast<const __mpz_struct*>(want));
    for (int step = 0; step < 12 && acc.flag == BH_INTMP; ++step) {
      word(m);
      coef x = copy2coef(static_cast<const __mpz_struct*>(m));
      const int op = (int)(g() % 4), keep = (int)(g() & 1);
      switch (op) {
        case 0:
          acc = r.add[BH_INTMP](nullptr, &acc, 0, &x, keep, 0);
          mpz_add(want, want, m);
          break;
        case 1:
          acc = r.mulnotr[BH_INTMP](nullptr, &acc, 0, &x, keep, 0);
          mpz_mul(want, want, m);
          break;
        case 2: {  // acc += x * x in acc's own storage
          coef y = r.copycoef(x);
          r.fmaccnotr[BH_INTMP][BH_INTMP](nullptr, &acc, x, keep, y, 0, 0);
          mpz_addmul(want, m, m);
          break;
        }
        default:
          acc = r.mod[BH_INTMP](&acc, 0, &x, keep);
          mpz_tdiv_r(want, want, m);
          break;
      }
      if (keep) drop(x);
      EXPECT_EQ(x.flag, BH_ZERO);
      if (mpz_sgn(want) == 0) {
        ASSERT_EQ(acc.flag, BH_ZERO) << "chain " << chain << " step " << step;
      } else {
        ASSERT_EQ(acc.flag, BH_INTMP) << "chain " << chain << " step " << step;
        ASSERT_EQ(mpz_cmp(intmpof(acc), want), 0) << "chain " << chain << " step " << step << " op " << op;
      }
    }
    drop(acc);
  }
  mpz_clear(want), mpz_clear(m);
}
