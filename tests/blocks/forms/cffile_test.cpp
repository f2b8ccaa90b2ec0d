// Fourier blocks in series files: random block series come back equal through
// the binary and the formatted file in several numeric modes, the binary file
// keeps the blocks, and block records that cannot be trusted are refused with
// no value. Start-up is once per process, so each check runs in a child whose
// exit code names the first failed step.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include "blocks/core/cf.h"
#include "coef/coefutil.h"
#include "language/interp/arbreid.h"
#include "output/serfile.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/values/values.h"
#include "series/recpoly/recpoly.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"
#include "runtime/standin.h"
#include "output/serfile_testing.h"
#include "blocks/cf_testing.h"

namespace {

t_cctx* ctx() { return t_cctx::getLocalCctx(); }

const coef& value_of(const char* name) {
  return static_cast<const t_idcoef*>(recherche_symbole(ctx(), name)->getData())->getcoef();
}

void round_trips(const char* home) {
  child_start_kernel(home, true);
  const std::string dir = std::string(home) + "/";
  child_run(("_path = \"" + dir + "\"$ o_ = a$ initcf((z, -2, 2), (w, 0, 1))$").c_str(), 10);
  std::mt19937 g(63);
  // the binary file keeps the blocks; the formatted one holds terms
  serfile_round_trips(
      g, 6, [](std::mt19937& r) { return "convcf(" + cf_test_random_series(r) + " + z)"; },
      [] { return serfile_holds_kind(value_of("s"), BH_FOURIER); });
  // read in another numeric mode, the elements take its kind
  child_run("_modenum = NUMRATMP$ _mode = POLY$ s = convcf(z/2 + 3)$ saveidentificateur(s)$ _modenum = NUMDBL$", 47);
  child_check(coef_cf(value_of("s")).block->kind == BH_RATMP, 48);
  child_run("loadidentificateur(s)$", 48);
  child_check(value_of("s").flag == BH_FOURIER && coef_cf(value_of("s")).block->kind == BH_DBL, 49);
  // under another declaration the blocks take the form it gives them, and
  // without one the recursive form
  child_run("_modenum = NUMDBL$ _mode = POLY$ s = convcf(3*a*z^-2*w + z + 2)$ t = invcf(s)$ saveidentificateur(s)$",
            40);
  child_run("initcf((z, -3, 3))$ loadidentificateur(s)$", 41);
  child_check(child_printed("invcf(s) - t;") == "0", 42);
  child_run("reset$", 43);
  child_run(("_path = \"" + dir + "\"$ loadidentificateur(s)$").c_str(), 44);
  child_check(!serfile_holds_kind(value_of("s"), BH_FOURIER), 45);
  child_check(child_printed("s - (3*a*z^-2*w + z + 2);") == "0", 46);
  // the term lines: the Fourier variables' columns hold the exponents of each
  // non-zero element, the last variable fastest
  child_run("initcf((z, -1, 1), (w, 0, 1))$ s = convcf(2*a*w*z^-1 + 5*z)$ saveidentificateurF(s)$", 50);
  const std::string text = serfile_slurp(dir + "s.zlF");
  child_check(text == ":003\ns\nSERIE\ns\n3\na\nz\nw\n"
                      " 2     0   1   0    +5.0000000000000000E+00\n"
                      " 2     1  -1   1    +2.0000000000000000E+00\n",
              51);
  exit(0);
}
TEST(CfFileDeathTest, RandomBlockSeriesRoundTripThroughBothFiles) { expect_child_passes(round_trips); }

std::string dbl(double v) { return std::string(reinterpret_cast<const char*>(&v), 8); }
// a block header: element count, element kind, compaction
std::string block(int32_t count, int32_t kind, int32_t compact) {
  std::string h(32, '\0');
  memcpy(&h[16], &count, 4);
  memcpy(&h[20], &kind, 4);
  memcpy(&h[24], &compact, 4);
  return h;
}
// the box: variable indices, lowest degrees, highest degrees
std::string box(const std::vector<int32_t>& vars, const std::vector<int32_t>& lo, const std::vector<int32_t>& hi) {
  std::string b = serfile_i32((int32_t)vars.size());
  for (int32_t v : vars) b += serfile_i32(v);
  for (int32_t v : lo) b += serfile_i32(v);
  for (int32_t v : hi) b += serfile_i32(v);
  return b;
}
void hostile(const char* home) {
  child_start_kernel(home, true);
  child_run("v0 = z + w$ initcf((z, -1, 1))$", 10);
  const std::string path = std::string(home) + "/h";
  const std::string head = serfile_name(":006") + std::string(1, '\1') + serfile_name("h") + serfile_name("") +
                           serfile_i32(2) + serfile_name("z") +
                           serfile_name("w") + serfile_i32(0) + serfile_i32(0) + serfile_i32(0);
  std::string top(32, '\0');
  top[28] = (char)BH_FOURIER;
  const std::string three = dbl(1) + dbl(0) + dbl(4);  // z^-1 + 4z
  struct {
    const char* what;
    std::string body;
  } rows[] = {
      {"no variable", box({}, {}, {}) + block(3, BH_DBL, 0) + three},
      {"more variables than the file's", box({0, 1, 0}, {-1, 0, 0}, {1, 0, 0}) + block(3, BH_DBL, 0) + three},
      {"variable past the list", box({2}, {-1}, {1}) + block(3, BH_DBL, 0) + three},
      {"negative variable", box({-1}, {-1}, {1}) + block(3, BH_DBL, 0) + three},
      {"variable twice", box({0, 0}, {-1, 0}, {1, 0}) + block(3, BH_DBL, 0) + three},
      {"range reversed", box({0}, {1}, {-1}) + block(3, BH_DBL, 0) + three},
      {"box past 2^31 - 1 elements", box({0, 1}, {0, 0}, {1 << 16, 1 << 16}) + block(3, BH_DBL, 0) + three},
      {"fewer elements than the box", box({0}, {-1}, {1}) + block(2, BH_DBL, 0) + dbl(1) + dbl(4)},
      {"more elements than the box", box({0}, {-1}, {0}) + block(3, BH_DBL, 0) + three},
      {"no element", box({0}, {-1}, {1}) + block(0, BH_DBL, 0)},
      {"compacted block", box({0}, {-1}, {1}) + block(1, BH_DBL, 1) + std::string("\0\0\3\0", 4) + dbl(1)},
      {"element kind without a reader", box({0}, {-1}, {1}) + block(3, BH_HOMOG, 0) + three},
      {"elements cut short", box({0}, {-1}, {1}) + block(3, BH_DBL, 0) + dbl(1)},
      {"box cut short", box({0}, {-1}, {1}).substr(0, 10)},
  };
  int code = 11;
  for (auto& r : rows) {
    serfile_spill(path + ".zlk", head + top + r.body);
    t_idcommon* s = reinterpret_cast<t_idcommon*>(1);
    if (!raises(330, [&] { s = loadidc(ctx(), path.c_str(), false); }) || s != nullptr) child_fail(code, r.what);
    ++code;
  }
  // the same layout with sound values: a block over the declared box, and a
  // block whose elements are all zero reads as 0
  serfile_spill(path + ".zlk", head + top + box({0}, {-1}, {1}) + block(3, BH_DBL, 0) + three);
  t_idcommon* s = nullptr;
  child_check(quiet([&] { s = loadidc(ctx(), path.c_str(), false); }) && s, 40);
  child_check(static_cast<t_idcoef*>(s)->getcoef().flag == BH_FOURIER, 41);
  coef got = copycoef(static_cast<t_idcoef*>(s)->getcoef());
  adrser(ctx(), "got_", 1)->resetandset(ctx(), got);
  s->Vdelete();
  child_check(child_printed("invcf(got_) - (z^-1 + 4*z);") == "0", 42);
  serfile_spill(path + ".zlk", head + top + box({0}, {-1}, {1}) + block(3, BH_DBL, 0) + dbl(0) + dbl(0) + dbl(0));
  s = nullptr;
  child_check(quiet([&] { s = loadidc(ctx(), path.c_str(), false); }) && s, 43);
  child_check(zlk_iszero(static_cast<t_idcoef*>(s)->getcoef()), 44);
  s->Vdelete();
  exit(0);
}
TEST(CfFileDeathTest, UntrustedBlockRecordsAreRefused) { expect_child_passes(hostile); }

}  // namespace
