// Numeric polynomials in series files: the payload bytes of both forms and
// their reading back, series of every leaf kind through the binary and the
// formatted file in POLPV and POLYV, and damaged files (a variable number
// past the descriptor's list, a negative one, a cut payload) refused with
// no value. Start-up is once per process: each check runs in a child whose
// exit code names the first failed step.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include "coef/coefutil.h"
#include "output/serfile.h"
#include "polynomials/polr_file.h"
#include "polynomials/polr_fmacc_testing.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/values/values.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"
#include "runtime/standin.h"

namespace {

t_cctx* ctx() { return t_cctx::getLocalCctx(); }

std::string bytes_of(FILE* f) {
  std::string s;
  rewind(f);
  for (int ch; (ch = fgetc(f)) != EOF;) s += (char)ch;
  return s;
}
std::string slurp(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
void spill(const std::string& p, const std::string& b) {
  std::ofstream out(p, std::ios::binary);
  out << b;
}

void payloads(const char* home) {
  child_start_kernel(home, true);
  t_variable x("x");
  // dense doubles over 2..4: three numbers, 24 bytes
  {
    t_polrddbl p;
    dbuild(p, &x, {{2, {1, 0}}, {3, {0, 0}}, {4, {5, 0}}});
    FILE* f = tmpfile();
    child_check(polrdimm_save(p, f), 10);
    child_check(bytes_of(f).size() == 24, 11);
    rewind(f);
    t_polrddbl q;
    q.setempty();
    q.setvar(&x), q.setdegreemin(2), q.setdegreemax(4);
    child_check(polrdimm_load(q, f) && dterms(q) == dterms(p) && q.getdegreemax() == 4, 12);
    fclose(f);
    clear(p), clear(q);
  }
  // sparse degrees 0 and 7: count 2, then 0, 8 bytes, 7, 8 bytes
  {
    t_polrsdbl p;
    sbuild(p, &x, {{0, {3, 0}}, {7, {-2, 0}}}, 7);
    FILE* f = tmpfile();
    child_check(polrsimm_save(p, f), 20);
    const std::string b = bytes_of(f);
    int32_t n, d0, d7;
    memcpy(&n, b.data(), 4), memcpy(&d0, b.data() + 4, 4), memcpy(&d7, b.data() + 16, 4);
    child_check(b.size() == 28 && n == 2 && d0 == 0 && d7 == 7, 21);
    rewind(f);
    t_polrsdbl q;
    q.init_set(&x, 0, 0);
    child_check(polrsimm_load(q, f) && sterms(q) == sterms(p) && q.getdegreemax() == 7 && q.getlen() == 2, 22);
    clear(q);
    // degrees out of order, or a count the bytes cannot hold: refused
    std::string bad = b;
    memcpy(&bad[16], &d0, 4);
    rewind(f);
    fwrite(bad.data(), 1, bad.size(), f);
    rewind(f);
    q.init_set(&x, 0, 0);
    child_check(!polrsimm_load(q, f) && zlk_iszero(q), 23);
    const int32_t huge = 1 << 30;
    rewind(f);
    fwrite(&huge, 4, 1, f);
    rewind(f);
    q.init_set(&x, 0, 0);
    child_check(!polrsimm_load(q, f) && zlk_iszero(q), 24);
    fclose(f);
    clear(p);
  }
  exit(0);
}
TEST(PolrFileDeathTest, PayloadsOfBothForms) { expect_child_passes(payloads); }

void roundtrips(const char* home) {
  child_start_kernel(home, true);
  const std::string dir = std::string(home) + "/";
  child_run(("_path = \"" + dir + "\"$").c_str(), 9);
  const char* modes[] = {"POLPV", "POLYV"};
  const char* nums[] = {"NUMDBL", "NUMRATMP", "NUMFPMP"};
  int code = 10;
  for (const char* m : modes)
    for (const char* n : nums) {
      const std::string set = std::string("_mode = ") + m + "$ _modenum = " + n + "$";
      child_run(set.c_str(), code);
      child_run("s = (1+x)^3*(2+y)^2 + x^-2/3 + 7*x^9$ s2 = s$ saveidentificateur(s2); s3 = s$ "
                "saveidentificateurF(s3);",
                code + 1);
      child_check(child_printed("s2 = 0$ loadidentificateur(s2); s2 - s;") == "0", code + 2);
      child_check(child_printed("s3 = 0$ loadidentificateurF(s3); s3 - s;") == "0", code + 3);
      code += 4;
    }
  exit(0);
}
TEST(PolrFileDeathTest, SeriesComeBackInEveryLeafKind) { expect_child_passes(roundtrips); }

// The stored cell of the numeric polynomial with the range lo..hi, kind k.
size_t find_cell(const std::string& b, int lo, int hi, int k) {
  for (size_t i = 0; i + 32 <= b.size(); ++i) {
    int32_t a, z;
    memcpy(&a, b.data() + i + 16, 4), memcpy(&z, b.data() + i + 20, 4);
    if (a == lo && z == hi && (unsigned char)b[i + 28] == k) return i;
  }
  return std::string::npos;
}

void damaged(const char* home) {
  child_start_kernel(home, true);
  const std::string dir = std::string(home) + "/";
  child_run(("_path = \"" + dir + "\"$ _mode = POLPV$ s = 1 + 2*x + 3*x^2$ saveidentificateur(s);").c_str(), 9);
  const std::string good = slurp(dir + "s.zlk");
  const size_t at = find_cell(good, 0, 2, BH_POLRDDBL);
  child_check(at != std::string::npos, 10);
  int code = 11;
  for (int64_t index : {(int64_t)1, (int64_t)-1}) {
    std::string bad = good;
    memcpy(&bad[at], &index, 8);
    spill(dir + "bad.zlk", bad);
    t_idcommon* r = reinterpret_cast<t_idcommon*>(1);
    child_check(raises(330, [&] { r = loadidc(ctx(), (dir + "bad").c_str(), false); }) && r == nullptr, code++);
  }
  // the payload cut short
  spill(dir + "cut.zlk", good.substr(0, good.size() - 4));
  t_idcommon* r = reinterpret_cast<t_idcommon*>(1);
  child_check(raises(330, [&] { r = loadidc(ctx(), (dir + "cut").c_str(), false); }) && r == nullptr, code++);
  // the sound file still reads
  child_check(child_printed("s2 = load_filename(\"s\")$ s2 - s;") == "0", code++);
  exit(0);
}
TEST(PolrFileDeathTest, DamagedFilesAreRefused) { expect_child_passes(damaged); }

}  // namespace
