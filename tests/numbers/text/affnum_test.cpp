// Number printers: sign separators, unit omission, table columns, blanks of the
// formats, brackets and the imaginary unit, on every renderer.
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include "numbers/text/affnum.h"
#include "output/output_testing.h"

namespace {

enum { PLAIN = 0, TEX = 2, ML = 3, HTML = 4 };
enum eprinter { KIND2, FILE_DBL, KIND3, FILE_CPLX };

struct t_ncase {
  const char* what;
  eprinter printer;
  double re, im;
  bool printone, first;
  int layout, renderkind, affc;
  std::string want;
  bool numberwritten;
};

int print(t_output_cctx& o, const t_ncase& c, bool& nw) {
  switch (c.printer) {
    case KIND2: {
      coef v = output_test_dbl(c.re);
      return sortie_fact_reel_buffer_coef<double>(&o.ctx, o.f(), &v, c.printone, c.first, false, c.layout, nw);
    }
    case FILE_DBL: return sortie_fact_reel_file<double>(&o.ctx, o.f(), c.re, c.printone, c.first, false, c.layout, nw);
    case KIND3: {
      coef v = output_test_zdbl(c.re, c.im);
      return sortie_fact_cplx_buffer_coef<complexe, double>(&o.ctx, o.f(), &v, c.printone, c.first, false, c.layout,
                                                            nw);
    }
    default: {
      complexe z{c.re, c.im};
      return sortie_fact_cplx_file<complexe>(&o.ctx, o.f(), z, c.printone, c.first, false, c.layout, nw);
    }
  }
}

const std::string B23 = "                      ";  // the 22 blanks of "%23.16G" before one digit

TEST(AffNum, Printers) {
  const double nan = std::nan("");
  const t_ncase cases[] = {
      {"2.5 first", KIND2, 2.5, 0, true, true, 1, PLAIN, 1, "   2.5", true},
      {"2.5 not first", KIND2, 2.5, 0, true, false, 1, PLAIN, 1, " + 2.5", true},
      {"-2.5 first", KIND2, -2.5, 0, true, true, 1, PLAIN, 1, " - 2.5", true},
      {"-2.5 not first", KIND2, -2.5, 0, true, false, 1, PLAIN, 1, " - 2.5", true},
      {"unit left out", KIND2, 1, 0, false, false, 1, PLAIN, 1, " + ", false},
      {"unit left out first", KIND2, 1, 0, false, true, 1, PLAIN, 1, "   ", false},
      {"unit written", KIND2, 1, 0, true, false, 1, PLAIN, 1, " + 1", true},
      {"NaN first", KIND2, nan, 0, true, true, 1, PLAIN, 1, "   NAN", true},
      {"NaN not first", KIND2, nan, 0, true, false, 1, PLAIN, 1, "   NAN", true},
      {"-1 kept in exponent form", KIND2, -1, 0, false, false, 1, PLAIN, 8, " - 1.000000E+00", true},
      {"-1 left out by the file printer", FILE_DBL, -1, 0, false, false, 1, PLAIN, 8, " - ", false},
      {"blanks dropped", KIND2, 2.5, 0, true, false, 1, PLAIN, 4, " + 2.5", true},
      {"blanks kept in a column", KIND2, 2, 0, true, false, 2, PLAIN, 4, " + " + B23 + "2", true},
      {"omitted unit keeps its width", KIND2, 1, 0, false, false, 2, PLAIN, 4, " + " + B23 + " ", false},
      {"omitted unit, layout 0", KIND2, -1, 0, false, true, 0, PLAIN, 1, " - " + std::string(1, ' '), false},
      {"sign with the digits", KIND2, -2.5, 0, true, true, 3, PLAIN, 4, "   " + std::string(19, ' ') + "-2.5", true},
      {"file printer keeps blanks", FILE_DBL, 2, 0, true, false, 1, PLAIN, 4, " + " + B23 + "2", true},
      {"complex first", KIND3, 1.5, 2, true, true, 1, PLAIN, 1, "   (1.5+i*2)", true},
      {"complex not first", KIND3, 1.5, -2, true, false, 1, PLAIN, 1, " + (1.5-i*2)", true},
      {"complex negative real", KIND3, -1.5, 2, true, true, 1, PLAIN, 1, "   (-1.5+i*2)", true},
      {"pure imaginary", KIND3, 0, 2, true, true, 1, PLAIN, 1, "   (0+i*2)", true},
      {"complex file first", FILE_CPLX, 1.5, 2, true, true, 1, PLAIN, 1, "(1.5+i*2)", true},
      {"complex file not first", FILE_CPLX, 1.5, -2, true, false, 1, PLAIN, 1, " + (1.5-i*2)", true},
      {"complex file real", FILE_CPLX, -1, 0, false, false, 1, PLAIN, 1, " - ", false},
      {"TeX real", KIND2, -2.5, 0, true, false, 1, TEX, 1, " - 2.5", true},
      {"TeX column", KIND2, 2.5, 0, true, false, 2, TEX, 1, " + &2.5", true},
      {"TeX complex", KIND3, 1.5, 2, true, true, 1, TEX, 1, "\\left(1.5+2\\imath \\right)", true},
      {"TeX complex file", FILE_CPLX, -1.5, -1, true, false, 1, TEX, 1, " + \\left(-1.5-\\imath \\right)", true},
      {"TeX -i", FILE_CPLX, 0, -1, true, true, 1, TEX, 1, "-\\imath ", true},
      {"TeX 3i not first", FILE_CPLX, 0, 3, true, false, 1, TEX, 1, "+3\\imath ", true},
      {"HTML 2i first", FILE_CPLX, 0, 2, true, true, 1, HTML, 1, "2\\imath ", true},
      {"MathML real", KIND2, 2.5, 0, true, false, 1, ML, 1, "<mo>+</mo><mn>2.5</mn>", true},
      {"MathML 2i", FILE_CPLX, 0, 2, true, true, 1, ML, 1, "<mrow><mn>2</mn><mi> &ImaginaryI; </mi></mrow>", true},
      {"MathML -i", KIND3, 0, -1, true, true, 1, ML, 1, "<mrow><mo>-</mo><mi> &ImaginaryI; </mi></mrow>", true},
      {"MathML complex", KIND3, -1, 2, true, false, 1, ML, 1,
       "<mo>+</mo><mrow><mo>(</mo><mrow><mo>-</mo><mn>1</mn><mo>+</mo><mrow><mn>2</mn><mi> &ImaginaryI; "
       "</mi></mrow></mrow><mo>)</mo></mrow>",
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    t_output_cctx o(c.renderkind, c.affc);
    bool nw = !c.numberwritten;
    int n = print(o, c, nw);
    const std::string got = o.text();
    EXPECT_EQ(got, c.want);
    EXPECT_EQ(nw, c.numberwritten);
    if (c.renderkind == PLAIN) {
      EXPECT_EQ(n, (int)got.size());
    }
  }
}

// The file printer and the kind entry agree on every real value and flag set
// once the entry's blanks are dropped (layout 1) at the formats without units
// kept (_affc up to 7).
TEST(AffNum, FileAndBufferPrintersAgreeInline) {
  const double values[] = {0, 1, -1, 2.5, -0.125, 1e300, -3e-12, 123456789.0, 1.0 / 3};
  for (int affc = 1; affc <= 7; ++affc)
    for (double v : values)
      for (int flags = 0; flags < 4; ++flags) {
        t_output_cctx a(PLAIN, affc), b(PLAIN, affc);
        bool nwa, nwb;
        coef c = output_test_dbl(v);
        sortie_fact_reel_buffer_coef<double>(&a.ctx, a.f(), &c, flags & 1, flags & 2, false, 1, nwa);
        sortie_fact_reel_file<double>(&b.ctx, b.f(), v, flags & 1, flags & 2, false, 1, nwb);
        std::string fromfile = b.text();
        std::string compact;
        for (size_t i = 0; i < fromfile.size(); ++i)
          if (i < 3 || fromfile[i] != ' ') compact += fromfile[i];
        EXPECT_EQ(a.text(), compact) << v << " affc " << affc << " flags " << flags;
        EXPECT_EQ(nwa, nwb);
      }
}

TEST(AffNumDeathTest, UnknownRendererKind) {
  const std::pair<eprinter, const char*> cases[] = {{KIND2, "sortie_fact_reel_buffer"},
                                                    {FILE_DBL, "sortie_fact_reel_file"},
                                                    {KIND3, "sortie_fact_cplx_buffer"},
                                                    {FILE_CPLX, "sortie_fact_cplx_file"}};
  for (auto [printer, name] : cases) {
    auto run = [printer = printer] {
      t_output_cctx o;
      o.setrender(new t_renderml(3));
      t_ncase c{"", printer, 2, 1, true, true, 1, 3, 1, "", true};
      bool nw;
      print(o, c, nw);
    };
    EXPECT_DEATH(run(), name + std::string(".*Valeur impossible de flag \\(3\\)"));
  }
}

}  // namespace
