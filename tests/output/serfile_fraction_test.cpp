// Rational fractions in series files: random fraction series come back equal
// through the binary and the formatted file in several numeric modes and
// representations, and fraction records that cannot be trusted are refused
// with no value. Start-up is once per process, so each check runs in a child
// whose exit code names the first failed step.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include "coef/coefutil.h"
#include "language/interp/arbreid.h"
#include "output/serfile.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/fractions/fractions.h"
#include "series/values/values.h"
#include "series/recpoly/recpoly.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"
#include "output/serfile_testing.h"
#include "runtime/standin.h"

namespace {

t_cctx* ctx() { return t_cctx::getLocalCctx(); }


// A sum of terms k·a^i·b^j·(x^p + m)/(y + n) and k·a^i·x^p, with small
// integers, so that the sums are exact in every mode; a comes before the
// fraction variables x, y and b after them.
std::string random_fraction_series(std::mt19937& g) {
  std::uniform_int_distribution<int> terms(1, 5), k(-4, 4), deg(0, 2), den(1, 3);
  std::string s = "0";
  for (int n = terms(g); n > 0; --n) {
    int c = k(g);
    if (!c) c = 1;
    s += " + (" + std::to_string(c) + ")*a^" + std::to_string(deg(g)) + "*b^" + std::to_string(deg(g));
    if (g() % 4)
      s += "*(x^" + std::to_string(deg(g)) + " + " + std::to_string(den(g)) + ")/(y + " + std::to_string(den(g)) + ")";
    else
      s += "*x^" + std::to_string(deg(g));
  }
  return s;
}

void round_trips(const char* home) {
  child_start_kernel(home, true);
  const std::string dir = std::string(home) + "/";
  child_run(("_path = \"" + dir + "\"$ o_ = a$ fracvar(x, y)$ o_ = b$").c_str(), 10);
  std::mt19937 g(59);
  // what each binary read gives back holds the fractions
  serfile_round_trips(
      g, 8, [](std::mt19937& r) { return random_fraction_series(r) + " + b*(x + 1)/(y + 2)"; },
      [] {
        const t_idcommon* s = recherche_symbole(ctx(), "s")->getData();
        return serfile_holds_kind(static_cast<const t_idcoef*>(s)->getcoef(), BH_DIVISOR);
      });
  // a fraction at the top, and one standing on a monomial, in the formatted form
  child_run("_modenum = NUMDBL$ _mode = POLY$ s = (x + 1)/(x + 2)$ saveidentificateurF(s)$", 40);
  child_run("p = b*s + 3*b^2$ saveidentificateurF(p)$", 41);
  const std::string one = " 2     0    +1.0000000000000000E+00\n";
  child_check(serfile_slurp(dir + "s.zlF") == ":003\ns\nSERIE\ns\n1\nx\n15  \t1\n" + one +
                                          " 2     1    +1.0000000000000000E+00\n15  \t2\n"
                                          " 2     0    +2.0000000000000000E+00\n"
                                          " 2     1    +1.0000000000000000E+00\n15  \t3\n" +
                                          one + "15  \t4\n",
              42);
  // the numerator and denominator lines carry no power of b; the monomial line does
  child_check(serfile_slurp(dir + "p.zlF") == ":003\np\nSERIE\np\n2\nx\nb\n15  \t1\n"
                                          " 2     0   0    +1.0000000000000000E+00\n"
                                          " 2     1   0    +1.0000000000000000E+00\n15  \t2\n"
                                          " 2     0   0    +2.0000000000000000E+00\n"
                                          " 2     1   0    +1.0000000000000000E+00\n15  \t3\n"
                                          " 2     0   1    +1.0000000000000000E+00\n15  \t4\n"
                                          " 2     0   2    +3.0000000000000000E+00\n",
              43);
  exit(0);
}
TEST(SerieFileFractionsDeathTest, RandomFractionSeriesRoundTripThroughBothFiles) { expect_child_passes(round_trips); }

std::string cell(int64_t word0, int64_t word1, signed char kind) {
  std::string c(32, '\0');
  memcpy(&c[0], &word0, 8);
  memcpy(&c[8], &word1, 8);
  c[28] = (char)kind;
  return c;
}
std::string dbl(double v) {
  int64_t w;
  memcpy(&w, &v, 8);
  return cell(w, 0, 2);
}
// a term record: link word, cell, degree
std::string term(int64_t link, const std::string& c, int32_t deg) {
  std::string t(48, '\0');
  memcpy(&t[0], &link, 8);
  memcpy(&t[8], c.data(), 32);
  memcpy(&t[40], &deg, 4);
  return t;
}
void hostile(const char* home) {
  child_start_kernel(home, true);
  child_run("fracvar(x)$", 10);
  const std::string path = std::string(home) + "/h";
  const std::string head = serfile_name(":006") + std::string(1, '\1') + serfile_name("h") + serfile_name("") +
                           serfile_i32(1) + serfile_name("x") +
                           serfile_i32(0) + serfile_i32(0) + serfile_i32(0);
  const std::string top = cell(0, 0, 15);
  // the polynomial x: one term of degree 1 with coefficient 1
  const std::string x = cell(0, 1, 1), xterms = term(0, dbl(1.0), 1);
  struct {
    const char* what;
    std::string body;
  } rows[] = {
      {"zero denominator", top + dbl(2.0) + dbl(0.0)},
      {"zero polynomial as denominator", top + dbl(2.0) + cell(0, 0, 1)},
      {"fraction as numerator", top + top + x + xterms},
      {"fraction as denominator", top + dbl(2.0) + top},
      {"denominator cell cut short", top + dbl(2.0) + std::string(10, '\0')},
      {"denominator terms cut short", top + dbl(2.0) + x},
      {"denominator in a variable past the list", top + dbl(2.0) + cell(1, 1, 1) + xterms},
      {"numerator of a kind without a reader", top + cell(0, 0, 6) + x + xterms},
  };
  int code = 11;
  for (auto& r : rows) {
    serfile_spill(path + ".zlk", head + r.body);
    t_idcommon* s = reinterpret_cast<t_idcommon*>(1);
    child_check(raises(330, [&] { s = loadidc(ctx(), path.c_str(), false); }) && s == nullptr, code++);
  }
  // the same layout with sound values: 2/x, and the zero numerator gives 0
  serfile_spill(path + ".zlk", head + top + dbl(2.0) + x + xterms);
  t_idcommon* s = nullptr;
  child_check(quiet([&] { s = loadidc(ctx(), path.c_str(), false); }) && s, 30);
  const coef& c = static_cast<t_idcoef*>(s)->getcoef();
  child_check(c.flag == BH_DIVISOR, 31);
  coef k = copycoef(c);
  adrser(ctx(), "got_", 1)->resetandset(ctx(), k);
  s->Vdelete();
  child_check(child_printed("got_ - 2/x;") == "0", 32);
  serfile_spill(path + ".zlk", head + top + dbl(0.0) + x + xterms);
  s = nullptr;
  child_check(quiet([&] { s = loadidc(ctx(), path.c_str(), false); }) && s, 33);
  child_check(zlk_iszero(static_cast<t_idcoef*>(s)->getcoef()), 34);
  s->Vdelete();

  // formatted fraction blocks: the numerator, the denominator, the monomial
  t_variable* table[] = {adrvar(ctx(), "x", 0), nullptr};
  auto text = [&](const std::string& lines, int& ok) {
    FILE* f = tmpfile();
    fputs(lines.c_str(), f);
    rewind(f);
    int exps[2] = {0, 0};
    ok = 1;
    coef r = loadFcoef(ctx(), f, ok, 1, table, exps);
    fclose(f);
    return r;
  };
  const std::string n1 = " 2     1    +1.0E+00\n", d2 = " 2     0    +2.0E+00\n", m1 = " 2     0    +1.0E+00\n";
  const std::string refused[] = {
      "15  \t1\n" + n1 + "15  \t3\n" + m1 + "15  \t4\n",                       // marker 3 right after 1
      "15  \t2\n" + n1 + "15  \t3\n" + m1 + "15  \t4\n",                       // no opening marker
      "15  \t1\n" + n1 + "15  \t2\n" + d2 + "15  \t3\n" + m1,                   // left open
      "15  \t1\n" + n1 + "15  \t2\n" + "15  \t3\n" + m1 + "15  \t4\n",          // zero denominator
      "15  \t1\n" + n1 + "15  \t2\n" + d2 + "15  \t3\n" + "15  \t4\n",          // no monomial
      "15  \t1\n" + n1 + "15  \t2\n" + d2 + "15  \t5\n" + m1 + "15  \t4\n",     // unknown marker
      "15  \t1 7\n" + n1 + "15  \t2\n" + d2 + "15  \t3\n" + m1 + "15  \t4\n",   // words after a marker
      "15  \t1\n15  \t1\n" + n1 + "15  \t2\n" + d2 + "15  \t3\n" + m1 + "15  \t4\n",  // nested block
  };
  code = 40;
  for (const std::string& lines : refused) {
    int ok = 1;
    coef r = coef_zero();
    child_check(raises(200, [&] { r = text(lines, ok); }) && !ok && zlk_iszero(r), code++);
  }
  // a sound block: 3 + x/2 as x/2 standing on 1, after the line 3
  int ok = 0;
  coef r = coef_zero();
  child_check(quiet([&] {
                r = text(" 2     0    +3.0E+00\n15  \t1\n" + n1 + "15  \t2\n" + d2 + "15  \t3\n" + m1 + "15  \t4\n", ok);
              }) && ok,
              60);
  adrser(ctx(), "got_", 1)->resetandset(ctx(), r);
  child_check(child_printed("got_ - (3 + x/2);") == "0", 61);
  exit(0);
}
TEST(SerieFileFractionsDeathTest, UntrustedFractionRecordsAreRefused) { expect_child_passes(hostile); }

}  // namespace
