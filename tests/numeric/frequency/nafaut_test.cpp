// The frequency analysis of a data file: the samples read from their columns,
// the solution and parameter files written with their exact texts, and every
// refusal leaving no result file behind.
#include <gtest/gtest.h>
#include <unistd.h>
#include <cmath>
#include <complex>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "numeric/frequency/nafaut.h"
#include "numeric/frequency/naf_testing.h"
#include "runtime/capture.h"
#include "runtime/standin.h"

namespace {

// Each test writes a small signal to sig.dat in its own temporary directory, runs naf_process or
// naf_loadsol on it and compares the record, the messages and the res.* files with known answers.
// Counts, step and columns travel as arguments through run(), while the signal kind, the window
// and the trace level are read from the shared record s, so a test sets those fields before the
// call. write_signal() puts the time in column 1, which is why most runs ask for columns 2 and 3.
// The directory is created after the base record and removed before it.
class NafFile : public Naf {
 protected:
  std::string dir;
  void SetUp() override {
    Naf::SetUp();
    // mkdtemp overwrites the six X in place, so the name has to be a writable array and not a
    // literal.
    char d[] = "/tmp/nafaut_testXXXXXX";
    ASSERT_NE(mkdtemp(d), nullptr);
    dir = d;
  }
  void TearDown() override {
    // rmdir removes only an empty directory: a new result file has to join this list or the
    // directory stays behind. unlink on a file the test never made just fails, and that is
    // ignored.
    for (const char* f : {"sig.dat", "res.sol", "res.par", "res.prt"}) unlink(path(f).c_str());
    rmdir(dir.c_str());
    Naf::TearDown();
  }
  std::string path(const std::string& f) const { return dir + "/" + f; }
  bool exists(const char* f) const { return access(path(f).c_str(), F_OK) == 0; }
  // A missing file gives an empty vector and no error, so the solution tests assert the size
  // before they index.
  std::vector<std::string> lines(const char* f) const {
    std::ifstream in(path(f));
    std::vector<std::string> r;
    for (std::string l; std::getline(in, l);) r.push_back(l);
    return r;
  }
  // One header line and `count` lines "t re im" of f at t = 0.1 k.
  template <class F>
  void write_signal(int count, F f) {
    std::ofstream out(path("sig.dat"));
    out << "t re im\n";
    // 17 significant digits bring each double back exactly when it is read again.
    out.precision(17);
    for (int k = 0; k < count; ++k) {
      const double t = 0.1 * k;
      const cplx v = f(t);
      out << t << " " << v.real() << " " << v.imag() << "\n";
    }
  }
  // "res" is a stem to which .sol, .par and .prt are added. The step 0.1 and the origin 0 must
  // agree with the times in write_signal(), otherwise the frequencies come out scaled.
  int run(int n, int nterm, int icx, int icy) {
    return naf_process(s, n, path("sig.dat").c_str(), path("res").c_str(), 0.1, 0, nterm, icx, icy);
  }
};

const auto line03 = [](double t) { return std::exp(cplx(0, 0.3 * t)); };

TEST_F(NafFile, ResultFilesHoldTheirTexts) {
  write_signal(13, line03);
  int r = 0;
  const std::string info = capture_warnings([&] { EXPECT_TRUE(quiet([&] { r = run(13, 1, 2, 3); })); });
  EXPECT_EQ(r, 1);
  // 13 samples: 12 intervals are used, and said so, before the files are named
  const size_t m68 = info.find(zlk_getmsginfo(68)), m67 = info.find("12 "), sol66 = info.find(path("res.sol")),
               par65 = info.find(path("res.par"));
  // npos is the largest size_t, so a missing last text would pass the order checks below; presence
  // is asserted first.
  ASSERT_NE(m68, std::string::npos) << info;
  ASSERT_NE(m67, std::string::npos) << info;
  ASSERT_NE(sol66, std::string::npos) << info;
  ASSERT_NE(par65, std::string::npos) << info;
  EXPECT_LT(m68, m67);
  EXPECT_LT(m67, sol66);
  EXPECT_LT(sol66, par65);
  // Two leading lines, then one line per term: 3 lines for one term, 4 for two.
  const std::vector<std::string> sol = lines("res.sol");
  ASSERT_EQ(sol.size(), 3u);
  EXPECT_EQ(sol[0], "+1.0000000000000000E+00");
  EXPECT_EQ(sol[1], "1");
  // Only the term number is compared as text, since the values after it are computed and may
  // differ in their last digits.
  EXPECT_EQ(sol[2].substr(0, 5), "   1\t");
  const std::vector<std::string> par = lines("res.par");
  // KTABS counts intervals, 12 for 13 samples. NOMFOUT is empty because no trace is opened at
  // level -1, and XH shows the double nearest to 0.1 at 17 digits.
  const std::vector<std::string> expect = {"NOMFPAR = " + path("res.par"),
                                           "NOMFOUT = ",
                                           "NOMFDAT = " + path("sig.dat"),
                                           "NOMFSOL = " + path("res.sol"),
                                           "DTOUR   = 6.2831853071795862E+00",
                                           "T0      = 0.0000000000000000E+00",
                                           "XH      = 1.0000000000000001E-01",
                                           "KTABS   = 12",
                                           "TP      = 0",
                                           "DNEPS   = 1.0000000000000000E+100",
                                           "NTERM   = 1",
                                           "ICPLX   = 1",
                                           "IW      = 1",
                                           "ISEC    = 1",
                                           "NULIN   = 1",
                                           "ICX     = 2",
                                           "ICY     = 3",
                                           "IPRNAF  = -1"};
  EXPECT_EQ(par, expect);
  EXPECT_FALSE(exists("res.prt"));  // no trace at level -1
}

TEST_F(NafFile, SolutionOfALongerRunMatchesTheSignal) {
  write_signal(6001, [](double t) { return 2.0 * std::exp(cplx(0, 0.3 * t)) + 0.5 * std::exp(cplx(0, -1.7 * t)); });
  s.IPRNAF = 0;  // a trace file, empty at this level but for warnings
  ASSERT_EQ(run(6001, 2, 2, 3), 1);
  EXPECT_TRUE(exists("res.prt"));
  const std::vector<std::string> sol = lines("res.sol");
  ASSERT_EQ(sol.size(), 4u);
  double k, f[2], m[2], re, im;
  // The columns are the term number, frequency, modulus, real part and imaginary part. The line of
  // amplitude 2 comes before the one of amplitude 0.5.
  for (int j = 0; j < 2; ++j) ASSERT_EQ(sscanf(sol[2 + j].c_str(), "%lf %lf %lf %lf %lf", &k, &f[j], &m[j], &re, &im), 5);
  EXPECT_NEAR(f[0], 0.3, 1e-6);
  EXPECT_NEAR(m[0], 2.0, 1e-4);
  EXPECT_NEAR(f[1], -1.7, 1e-6);
  EXPECT_NEAR(m[1], 0.5, 1e-4);
  EXPECT_EQ(lines("res.par")[1], "NOMFOUT = " + path("res.prt"));
}

// A real signal: each term is written with its conjugate, the frequency negated.
TEST_F(NafFile, RealSignalTermsComeInConjugatePairs) {
  write_signal(6001, [](double t) { return cplx(std::cos(0.7 * t), 0); });
  s.ICPLX = 0;
  // cos(0.7 t) is half of e^{0.7 i t} plus half of e^{-0.7 i t}. Four values are asked for, but
  // the signal holds one such pair, so two are written, each of modulus 0.5. Column 0 is accepted
  // for icy because a real signal does not read it.
  ASSERT_EQ(run(6001, 4, 2, 0), 1);
  const std::vector<std::string> sol = lines("res.sol");
  ASSERT_EQ(sol.size(), 4u);
  EXPECT_EQ(sol[1], "2");
  double k, f[2], m[2], re[2], im[2];
  for (int j = 0; j < 2; ++j)
    ASSERT_EQ(sscanf(sol[2 + j].c_str(), "%lf %lf %lf %lf %lf", &k, &f[j], &m[j], &re[j], &im[j]), 5);
  // Either line of the pair may be found first, so only the magnitude is fixed.
  EXPECT_NEAR(std::fabs(f[0]), 0.7, 1e-7);
  EXPECT_EQ(f[1], -f[0]);
  EXPECT_EQ(re[1], re[0]);
  EXPECT_EQ(im[1], -im[0]);
  EXPECT_NEAR(m[0], 0.5, 1e-4);
}

// Refusals: the run returns 0 with its error, and no solution or parameter
// file is written.
TEST_F(NafFile, RefusalsWriteNoResult) {
  // With icx = icy = 66 the next column, 67, would be needed, so it is refused like 67 itself. The
  // short file holds 12 samples where 13 are asked for.
  struct {
    const char* what;
    int samples, n, nterm, icx, icy, icplx, iw, error;
  } const cases[] = {
      {"no sample", 13, 0, 1, 2, 3, 1, 1, 230},
      {"no interval", 13, 5, 1, 2, 3, 1, 1, 460},
      {"file one line short", 12, 13, 1, 2, 3, 1, 1, 325},
      {"column 67", 13, 13, 1, 67, 3, 1, 1, 766},
      {"column 0", 13, 13, 1, 0, 3, 1, 1, 766},
      {"column after 66 when icx = icy", 13, 13, 1, 66, 66, 1, 1, 766},
      {"imaginary column 67", 13, 13, 1, 2, 67, 1, 1, 766},
      {"undefined window", 13, 13, 1, 2, 3, 1, -2, 770},
      {"no term", 13, 13, 0, 2, 3, 1, 1, 361},
      {"work arrays too large", 13, 13, 100000, 2, 3, 1, 1, 768},
  };
  // Makes the 100000-term request exceed a known bound whatever the machine has. No fixture resets
  // it, hence the call after the loop.
  zlk_setmemorylimit(1ull << 32);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    write_signal(c.samples, line03);
    s.ICPLX = c.icplx;
    s.IW = c.iw;
    int r = -1;
    capture_warnings([&] { EXPECT_TRUE(raises(c.error, [&] { r = run(c.n, c.nterm, c.icx, c.icy); })); });
    EXPECT_EQ(r, 0);
    EXPECT_FALSE(exists("res.sol"));
    EXPECT_FALSE(exists("res.par"));
    // A refused run must hand the record back without samples and with its former trace stream:
    // the next case reuses the record, and TearDown closes sink.
    EXPECT_EQ(s.SIGNAL, nullptr);
    EXPECT_EQ(s.TRACE, sink);
  }
  zlk_setmemorylimit(0);
}

TEST_F(NafFile, ColumnsAreReadWhereverTheyAre) {
  // the real part from column icx, the imaginary one from icy; icx = icy takes
  // the next column, read first, as the real part; a real signal reads icx only
  std::ofstream(path("sig.dat")) << "header\n" << "1 1.5 2.5 3.5\n" << "2 4.5 5.5 6.5\n";
  struct {
    int icplx, icx, icy;
    complexe first;
  } const cases[] = {{1, 2, 4, {1.5, 3.5}}, {1, 4, 2, {3.5, 1.5}}, {1, 2, 2, {2.5, 1.5}}, {0, 4, 0, {3.5, 0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.icx << " " << c.icy);
    s.ICPLX = c.icplx;
    // The 9s show up any part left unwritten; the real signal, for instance, must store 0 as its
    // imaginary part.
    complexe tab[2] = {{9, 9}, {9, 9}};
    int r = 0;
    // A last index of 1 means two samples, the size of tab. From the row "1 1.5 2.5 3.5", columns
    // 2 and 4 give (1.5, 3.5), and icx = icy = 2 gives (2.5, 1.5).
    EXPECT_TRUE(quiet([&] { r = naf_loadsol(s, 1, tab, path("sig.dat").c_str(), c.icx, c.icy, 1, 0, 0.1); }));
    EXPECT_EQ(r, 1);
    EXPECT_EQ(tab[0].re, c.first.re);
    EXPECT_EQ(tab[0].im, c.first.im);
  }
  // a line whose column is no number is refused
  std::ofstream(path("sig.dat")) << "header\n" << "1 x 2\n";
  s.ICPLX = 1;
  complexe tab[1];
  EXPECT_TRUE(raises(325, [&] { naf_loadsol(s, 0, tab, path("sig.dat").c_str(), 2, 3, 1, 0, 0.1); }));
}

}  // namespace
