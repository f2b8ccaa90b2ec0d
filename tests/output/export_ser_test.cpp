// Series exports: the texts of each format in the walk's order, the Fortran
// line and statement limits, the writers' reaction to a kind they cannot
// write, and Fortran and C files compiled and run against the series' value.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include "coef/foreach.h"
#include "coef/coefvtable_default.h"
#include "output/export_ser.h"
#include "runtime/objects/objects.h"
#include "runtime/standin.h"
#include "series/poly_testing.h"
#include "series/values/values.h"

namespace {

class ExportSer : public PolyTest {
 protected:
  std::string run(const t_serie& s, int format) {
    FILE* f = tmpfile();
    export_ser(&ctx, &s, f, format);
    rewind(f);
    std::string text;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    fclose(f);
    return text;
  }
  // 2.5 x^2 y - x + 1
  coef sample() { return make({{{2, 1, 0, 0, 0}, 2.5}, {{1, 0, 0, 0, 0}, -1}, {{0, 0, 0, 0, 0}, 1}}); }
  void style(int s) { ctx.setAffdist((t_eAFFDIST)s); }
};

// A Fortran line: the text padded to 72 columns, then the continuation mark.
std::string fline(const std::string& text) { return text + std::string(72 - text.size(), ' ') + "&\n"; }
std::string fterm(const std::string& term) { return fline("     &" + term); }

TEST_F(ExportSer, EveryFormatWritesTheTermsInWalkOrder) {
  t_serie s("s", sample(), 1, 1);
  const std::string ml =
      "<apply> <plus/>\n"
      "<cn type='real'> 1 </cn>\n"
      "<apply> <minus/>\n"
      "<apply> <times/>\n"
      "    <cn type='real'> 1 </cn>\n"
      "     <ci> x </ci>\n"
      "  </apply>\n"
      "</apply>\n"
      "<apply> <times/>\n"
      "  <cn type='real'> 2.5 </cn>\n"
      "  <apply> <power/>\n"
      "     <ci> x </ci>\n"
      "    <cn type='integer'>  2 </cn>\n"
      "  </apply>\n"
      "   <ci> y </ci>\n"
      "</apply>\n"
      "</apply>\n";
  struct {
    int format, style;
    std::string want;
  } rows[] = {
      {0, 1, "$$s = +1-x+2.5x^{2}y$$\n"},
      {0, 2,
       "$$\\begin{array}{llll}\ns & = & \\\\ \n & + & 1 & \\\\ \n & - & 1 & x\\\\ \n & + & 2.5 & x^{2}y\\\\ \n"
       "\\end{array}$$\n"},
      {0, 4,
       "$$\\begin{array}{lllll}\ns & = & \\\\ \n & + & 1 &  & \\\\ \n & - & 1 & x & \\\\ \n & + & 2.5 & x^{2}y & "
       "\\\\ \n\\end{array}$$\n"},
      {1, 1, ml},
      {2, 1, fline("      s = ") + fterm("+1D0") + fterm("-1D0*x") + fterm("+2.5D0*x**2*y") + "     &\n\n"},
      {3, 1, "   s = +1E0\n   -1E0*x\n   +2.5E0*pow(x, (double)2)*y\n   ;\n\n"},
      // the semi-distributed styles write Fortran and C as style 1 does
      {2, 6, fline("      s = ") + fterm("+1D0") + fterm("-1D0*x") + fterm("+2.5D0*x**2*y") + "     &\n\n"},
      {3, 7, "   s = +1E0\n   -1E0*x\n   +2.5E0*pow(x, (double)2)*y\n   ;\n\n"},
  };
  for (const auto& r : rows) {
    style(r.style);
    EXPECT_EQ(run(s, r.format), r.want) << "format " << r.format << " style " << r.style;
  }
}

// The semi-distributed styles write one row per monomial in the display
// variables, the last monomial of the walk first; without display variables the
// whole series is one row. A series the split cannot go through gives 0.
TEST_F(ExportSer, SemiDistributedRowsOverTheDisplayVariables) {
  t_serie s("s", sample(), 1, 1);
  ctx.initAffVar();
  const std::string mlx =
      "<apply> <plus/>\n"
      "<apply> <times/>\n"
      "<apply> <plus/>\n"
      "<apply> <times/>\n"
      "  <cn type='real'> 2.5 </cn>\n"
      "   <ci> y </ci>\n"
      "</apply>\n"
      "</apply>\n"
      "<apply> <power/>\n"
      "   <ci> x </ci>\n"
      "  <cn type='integer'>  2 </cn>\n"
      "</apply>\n"
      "</apply>\n"
      "<apply> <times/>\n"
      "<apply> <minus/>\n"
      "  <cn type='real'> 1 </cn>\n"
      "</apply>\n"
      " <ci> x </ci>\n"
      "</apply>\n"
      "<cn type='real'> 1 </cn>\n"
      "</apply>\n";
  const std::string mlxy =
      "<apply> <plus/>\n"
      "<apply> <times/>\n"
      "<cn type='real'> 2.5 </cn>\n"
      "<apply> <times/>\n"
      "  <apply> <power/>\n"
      "     <ci> x </ci>\n"
      "    <cn type='integer'>  2 </cn>\n"
      "  </apply>\n"
      "   <ci> y </ci>\n"
      "</apply>\n"
      "</apply>\n"
      "<apply> <times/>\n"
      "<apply> <minus/>\n"
      "  <cn type='real'> 1 </cn>\n"
      "</apply>\n"
      " <ci> x </ci>\n"
      "</apply>\n"
      "<cn type='real'> 1 </cn>\n"
      "</apply>\n";
  const std::string array = "$$\\begin{array}{lrlll}\ns & = & & & \\\\ \n";
  const std::string end = " \\\\ \n\\end{array}$$\n";
  struct {
    std::vector<t_variable*> display;
    int format, style;
    std::string want;
  } rows[] = {
      {{x}, 0, 6, "$$s = + ( +2.5y ) x^{2}-1x+1$$\n"},
      {{x}, 0, 7,
       array + " & + ( + & 2.5 & y )  & x^{2}\\\\ \n  & - & 1 &  & x\\\\ \n  & + & 1 &  & \\\\ \n" + end},
      {{x}, 0, 8, array + "+ ( +2.5 & y ) x^{2}\\\\ \n -1 & x\\\\ \n +1 & \\\\ \n" + end},
      {{x}, 1, 6, mlx},
      {{x}, 1, 8, mlx},
      {{x, y}, 0, 6, "$$s = +2.5x^{2}y-1x+1$$\n"},
      {{y, x}, 0, 6, "$$s = +2.5x^{2}y-1x+1$$\n"},
      {{x, y}, 1, 7, mlxy},
      // no display variable: the series is one row, as in style 1 for TeX
      {{}, 0, 6, "$$s = +1-x+2.5x^{2}y$$\n"},
      {{z}, 0, 6, "$$s = +1-x+2.5x^{2}y$$\n"},
      {{}, 1, 6, "<apply> <plus/>\n" + run(s, 1) + "</apply>\n"},
  };
  for (const auto& r : rows) {
    couple* l = nullptr;
    for (auto it = r.display.rbegin(); it != r.display.rend(); ++it)
      l = cree_couple_adr(*it, nullptr, nullptr, nullptr, l);
    ctx.setAffVar(l);
    style(r.style);
    std::string text;
    EXPECT_TRUE(quiet([&] { text = run(s, r.format); }));
    EXPECT_EQ(text, r.want) << "format " << r.format << " style " << r.style << " display " << r.display.size();
  }
  // numbers below a display variable that the split cannot go through
  ctx.setAffVar(cree_couple_adr(x, nullptr, nullptr, nullptr, nullptr));
  t_coef_vtable& rec = g_zlk_coef_vtable[BH_DBL];
  const auto inner = rec.foreach_cmtaban;
  rec.foreach_cmtaban = coefvtable_default_foreach_cmtaban;
  for (int format : {0, 1}) {
    style(6);
    FILE* f = tmpfile();
    int r = -1;
    EXPECT_TRUE(raises(516, [&] { r = export_ser(&ctx, &s, f, format); }));
    EXPECT_EQ(r, 0);
    fclose(f);
  }
  rec.foreach_cmtaban = inner;
  delete_liste(ctx.getAffVar());
}

// The term -2.5 x^2 y alone in MathML, and the zero series in every format.
TEST_F(ExportSer, MathMLTermAndZeroSeries) {
  style(1);
  t_serie term("s", make({{{2, 1, 0, 0, 0}, -2.5}}), 1, 1);
  EXPECT_EQ(run(term, 1),
            "<apply> <plus/>\n"
            "<apply> <minus/>\n"
            "<apply> <times/>\n"
            "    <cn type='real'> 2.5 </cn>\n"
            "    <apply> <power/>\n"
            "       <ci> x </ci>\n"
            "      <cn type='integer'>  2 </cn>\n"
            "    </apply>\n"
            "     <ci> y </ci>\n"
            "  </apply>\n"
            "</apply>\n"
            "</apply>\n");
  t_serie zero("z", coef_zero(), 1, 1);
  EXPECT_EQ(run(zero, 0), "$$z = $$\n");
  EXPECT_EQ(run(zero, 1), "<apply> <plus/>\n</apply>\n");
  EXPECT_EQ(run(zero, 2), fline("      z = ") + "     &\n\n");
  EXPECT_EQ(run(zero, 3), "   z = ;\n\n");
  // another end-of-line text ends every line
  export_mlseteol("\\\n");
  EXPECT_EQ(run(zero, 1), "<apply> <plus/>\\\n</apply>\\\n");
  export_mlseteol("\n");
}

TEST_F(ExportSer, NegativeExponents) {
  style(1);
  t_serie s("s", make({{{-2, 0, 0, 0, 0}, 3}}), 1, 1);
  EXPECT_EQ(run(s, 0), "$$s = +3x^{-2}$$\n");
  EXPECT_EQ(run(s, 2), fline("      s = ") + fterm("+3D0*x**(-2)") + "     &\n\n");
  EXPECT_EQ(run(s, 3), "   s = +3E0*pow(x, (double)-2)\n   ;\n\n");
}

// A term of 66 characters keeps its line, one of 67 is cut 66 + 1; the 39th
// term line of a statement opens a new statement that adds to the first.
TEST_F(ExportSer, FortranLinesAndStatements) {
  style(1);
  for (int len : {66, 67}) {
    const std::string vname(len - 5, 'v');  // "+1D0*" and the name
    t_variable v(vname.c_str());
    t_serie s("s", g_zlk_coef_vtable[BH_POLY].crecoef(BH_POLY, &v, 1), 1, 1);
    const std::string term = "+1D0*" + std::string(len - 5, 'v');
    const std::string body = len == 66 ? fterm(term) : fterm(term.substr(0, 66)) + fterm(term.substr(66));
    EXPECT_EQ(run(s, 2), fline("      s = ") + body + "     &\n\n") << len;
  }
  t_terms many;
  for (int k = 0; k < 40; ++k) many[{k, 0, 0, 0, 0}] = 1;
  t_serie s("s", make(many), 1, 1);
  std::istringstream in(run(s, 2));
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  ASSERT_GT(lines.size(), 44u);
  EXPECT_EQ(lines[38] + "\n", fterm("+1D0*x**37"));
  EXPECT_EQ(lines[39], "     &");
  EXPECT_EQ(lines[40], "");
  EXPECT_EQ(lines[41] + "\n", fline("      s=s"));
  EXPECT_EQ(lines[42] + "\n", fterm("+1D0*x**38"));
  EXPECT_EQ(lines[43] + "\n", fterm("+1D0*x**39"));
}

// A kind with no writer in a format: that format's error, and the rest of the
// series is still written.
TEST_F(ExportSer, KindsWithoutAWriterReportTheFormatsError) {
  style(1);
  const int kind = 64;
  // a number kind as far as the walk goes, with no writer of any format
  t_coef_vtable& rec = g_zlk_coef_vtable[kind];
  const auto walk = rec.export_coef;
  rec.export_coef = export_coefnum;
  coef residue = coef_zero();
  residue.data[0] = 3;
  residue.flag = (eBHTypeCoef)kind;
  t_serie s("s", make({{{0, 0, 0, 0, 0}, 1}, {{1, 0, 0, 0, 0}, 2}}), 1, 1);
  terme* second = coef2poly(s.getcoef()).getrootterm()->next;
  const coef kept = second->c;
  second->c = residue;
  struct {
    int format, error;
    bool missing;
    std::string want;
  } rows[] = {
      {0, 561, g_zlk_coef_vtable[kind].tex_out == coefvtable_default_tex_out, "$$s = +1$$\n"},
      {1, 109, g_zlk_coef_vtable[kind].MLConcept_write == coefvtable_default_MLConcept_write,
       "<apply> <plus/>\n<cn type='real'> 1 </cn>\n</apply>\n"},
      {2, 559, g_zlk_coef_vtable[kind].fortran_write == coefvtable_default_fortran_write,
       fline("      s = ") + fterm("+1D0") + "     &\n\n"},
      {3, 560, g_zlk_coef_vtable[kind].c_write == coefvtable_default_c_write, "   s = +1E0\n   ;\n\n"},
  };
  for (const auto& r : rows) {
    ASSERT_TRUE(r.missing) << r.format;
    std::string text;
    EXPECT_TRUE(raises(r.error, [&] { text = run(s, r.format); })) << r.format;
    EXPECT_EQ(text, r.want) << r.format;
  }
  second->c = kept;
  rec.export_coef = walk;
}

// ---- compiled exports ----

std::string slurp_command(const std::string& cmd) {
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  char buf[256];
  while (fgets(buf, sizeof buf, p)) out += buf;
  pclose(p);
  return out;
}

bool have(const char* program) { return system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0; }

// Random series in x and y (negative exponents included), exported to Fortran
// and C, compiled and run at one point: the programs print the series' value.
TEST_F(ExportSer, CompiledExportsGiveTheSeriesValue) {
  const bool fortran = have("gfortran"), c = have("gcc");
  if (!fortran && !c) GTEST_SKIP() << "neither gfortran nor gcc";
  style(1);
  char tmpl[] = "/tmp/zlkexportXXXXXX";
  const std::string dir = mkdtemp(tmpl);
  std::mt19937 g(31);
  std::uniform_int_distribution<int> deg(-3, 9);
  std::uniform_real_distribution<double> val(-1e3, 1e3);
  const double xv = 0.7, yv = -1.3;
  for (int round = 0; round < 3; ++round) {
    t_terms m;
    for (int k = 0; k < 120; ++k) m[{deg(g), 0, 0, 0, deg(g) + 3}] = val(g);
    t_serie s("s", make(m), 1, 1);
    // the files hold 15 significant digits per coefficient
    double want = 0, scale = 0;
    for (const auto& [e, v] : m) {
      const double t = v * std::pow(xv, e[0]) * std::pow(yv, e[4]);
      want += t;
      scale += std::fabs(t);
    }
    // u is the fifth variable of the fixture
    struct {
      bool present;
      int format;
      const char* file;
      std::string head, tail, build;
    } progs[] = {
        {fortran, 2, "p.f",
         "      program p\n      double precision x, u, s\n      x = 0.7D0\n      u = -1.3D0\n",
         "      write(*,'(ES25.17)') s\n      end\n", "gfortran -o p p.f"},
        {c, 3, "p.c",
         "#include <math.h>\n#include <stdio.h>\nint main(void) {\n  double x = 0.7, u = -1.3, s;\n",
         "  printf(\"%.17g\\n\", s);\n  return 0;\n}\n", "gcc -o p p.c -lm"},
    };
    for (const auto& p : progs) {
      if (!p.present) continue;
      std::ofstream(dir + "/" + p.file) << p.head << run(s, p.format) << p.tail;
      ASSERT_EQ(system(("cd " + dir + " && " + p.build + " 2>&1").c_str()), 0) << p.file;
      const double got = std::strtod(slurp_command(dir + "/p").c_str(), nullptr);
      EXPECT_NEAR(got, want, 1e-13 * scale) << p.file << " round " << round;
    }
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
