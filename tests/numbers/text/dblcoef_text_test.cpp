/*
 * Checks the conversions between doubles and text: fractions, numbered display styles, user printf
 * formats, series-file numbers and source literals. Most tests walk a table of inputs and expected
 * strings, so a new case is usually one more row. Output sent to a FILE* goes through written(),
 * which returns the bytes for an exact comparison. The format tests also share the global error
 * flag and captured stderr, which have to be reset between rows.
 */
#include "numbers/text/dblcoef_text.h"
#include "coef/savefcoef_exp.h"
#include "runtime/messages/messages.h"
#include "runtime/errors/errors.h"
#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

// Runs a writer on a temporary file and returns what it wrote.
template <class W>
std::string written(W w) {
  FILE* f = tmpfile();
  w(f);
  // The file starts empty, so the position after the writer has run is the number of bytes it
  // wrote.
  long n = ftell(f);
  // C requires a repositioning call between writing and reading the same stream; this one also
  // goes back to the first byte.
  rewind(f);
  std::string s(n, '\0');
  size_t got = fread(s.data(), 1, n, f);
  fclose(f);
  // After a short read, this drops the unread tail, which would otherwise stay in the result as
  // NUL characters.
  s.resize(got);
  return s;
}

const double inf = std::numeric_limits<double>::infinity();

TEST(DblText, FractionRecognition) {
  struct Case {
    double x;
    int found, num, den;
  } cases[] = {
      {0.125, 1, 1, 8},     {-0.75, 1, -3, 4},   {1.0 / 3, 1, 1, 3},  {2.5, 1, 5, 2},
      {1.0 / 99999, 1, 1, 99999},
      {1e-7, 0, 0, 0},      {M_PI, 0, 0, 0},     {2.0, 0, 0, 0},      {0.0, 0, 0, 0},
      {1.0 / 100000, 0, 0, 0},  // denominators stop below 100000
      {1e300, 0, 0, 0},     {inf, 0, 0, 0},      {NAN, 0, 0, 0},
  };
  for (const Case& c : cases) {
    t_fractcont r = fractcont(c.x);
    EXPECT_EQ(r.found, c.found) << c.x;
    // Rows with found 0 hold zeros only as fillers, so num and den are compared just for
    // recognised fractions.
    if (c.found) {
      EXPECT_EQ(r.num, c.num) << c.x;
      EXPECT_EQ(r.den, c.den) << c.x;
    }
  }
}

// Styles 5 to 7 print a fraction when one is recognised and a decimal otherwise. In style 7 both
// forms fill 13 characters: 1/2 gets five spaces on each side, 3.1415927 four in front. The TeX
// and MathML forms keep that padding inside the numerator and denominator.
TEST(DblText, DisplayStylesPlainTexMathml) {
  struct Case {
    int style;
    double x;
    const char *std, *tex, *ml;
  } cases[] = {
      {1, 0.5, "0.5", "0.5", "<mn>0.5</mn>"},
      {2, M_PI, "3.1415927", "3.1415927", "<mn>3.1415927</mn>"},
      {3, M_PI, "3.141592654", "3.141592654", "<mn>3.141592654</mn>"},
      {4, M_PI, "      3.141592653589793", "      3.141592653589793", "<mn>      3.141592653589793</mn>"},
      {5, 0.125, "1/8", "\\frac{1}{8}", "<mfrac><mn>1</mn><mn>8</mn></mfrac>"},
      {5, 2.5, "5/2", "\\frac{5}{2}", "<mfrac><mn>5</mn><mn>2</mn></mfrac>"},
      {5, 3.0, "3", "3", "<mn>3</mn>"},
      {5, 0.1, "1/10", "\\frac{1}{10}", "<mfrac><mn>1</mn><mn>10</mn></mfrac>"},
      {5, 1e-7, "1E-07", "1E-07", "<mn>1E-07</mn>"},
      {6, -1.0 / 3, "-1/3", "\\frac{-1}{3}", "<mfrac><mn>-1</mn><mn>3</mn></mfrac>"},
      {6, M_PI, "3.141592653589793", "3.141592653589793", "<mn>3.141592653589793</mn>"},
      {7, 0.5, "     1/2     ", "\\frac{     1}{2     }", "<mfrac><mn>     1</mn><mn>2     </mn></mfrac>"},
      {7, M_PI, "    3.1415927", "    3.1415927", "<mn>    3.1415927</mn>"},
      {8, 0.5, "   5.000000E-01", "   5.000000E-01", "<mn>   5.000000E-01</mn>"},
      {9, -2.0, "  -2.000000E+00", "  -2.000000E+00", "<mn>  -2.000000E+00</mn>"},
  };
  for (const Case& c : cases) {
    char buf[100];
    int n = sortie_fact_std(c.style, buf, sizeof buf, c.x);
    EXPECT_STREQ(buf, c.std) << c.style << " " << c.x;
    EXPECT_EQ(n, (int)strlen(c.std));
    // The FILE* overload must return the same character count as the buffer overload, so n is
    // taken first.
    EXPECT_EQ(written([&](FILE* f) { EXPECT_EQ(sortie_fact_std(c.style, f, c.x), n); }), c.std);
    EXPECT_EQ(written([&](FILE* f) { sortie_fact_tex(c.style, f, c.x); }), c.tex);
    EXPECT_EQ(written([&](FILE* f) { sortie_fact_ml(c.style, f, c.x); }), c.ml);
  }
}

TEST(DblTextDeathTest, UnknownStyleIsInternalError1028) {
  // 0 and 10 lie just outside the styles 1 to 9 tabulated above. EXPECT_DEATH runs each call in a
  // child process, so the loop survives the termination.
  for (int style : {0, 10, -1}) {
    char buf[100];
    EXPECT_DEATH(sortie_fact_std(style, buf, sizeof buf, 1.0), "Valeur de affc sans signification");
    EXPECT_DEATH(sortie_fact_tex(style, stdout, 1.0), "Valeur de affc sans signification");
    EXPECT_DEATH(sortie_fact_ml(style, stdout, 1.0), "Valeur de affc sans signification");
  }
}

TEST(DblText, ExtractOneConversion) {
  struct Case {
    const char* piece;
    // A plus sign counts 1 and a minus sign 2, so "%+-" gives 3; the 0 in "%-05G" adds nothing. An
    // absent width or precision is -1, while a bare dot, as in "%.x", means precision 0.
    int flags, width, prec;
    // The letters e, f and g are reported in upper case, but d, i and x unchanged. A lone "%"
    // still returns 1, with a NUL letter.
    char letter;
    const char* rest;
  } cases[] = {
      {"%+-12.5e xyz", 3, 12, 5, 'E', " xyz"}, {"%.3f", 0, -1, 3, 'F', ""},
      {"%d", 0, -1, -1, 'd', ""},              {"%-05G", 2, 5, -1, 'G', ""},
      {"%+7i|", 1, 7, -1, 'i', "|"},           {"%", 0, -1, -1, '\0', ""},
      {"%.x", 0, -1, 0, 'x', ""},
  };
  for (const Case& c : cases) {
    int fl, w, p;
    char l;
    const char* rest;
    EXPECT_EQ(msgfmt_extractfmt(c.piece, fl, w, p, l, rest), 1);
    EXPECT_EQ(fl, c.flags) << c.piece;
    EXPECT_EQ(w, c.width) << c.piece;
    EXPECT_EQ(p, c.prec) << c.piece;
    EXPECT_EQ(l, c.letter) << c.piece;
    EXPECT_STREQ(rest, c.rest) << c.piece;
  }
}

// A piece is taken only with its conversion first and nothing but "%%" after it.
TEST(DblText, SingleConversionRule) {
  struct Case {
    const char* piece;
    bool single;
    // The letter is filled in even for a refused piece: "%d%n" yields d. It is a question mark
    // when the piece does not start with a conversion.
    char letter;
  } cases[] = {
      {"%d", true, 'd'},      {"%5.2f %%", true, 'F'}, {"%e%%%%", true, 'E'}, {"%d%n", false, 'd'},
      {"%g %s", false, 'G'},  {"%d %", false, 'd'},    {"x%d", false, '?'},   {"", false, '?'},
  };
  for (const Case& c : cases) {
    char l;
    const char* rest;
    EXPECT_EQ(msgfmt_singleconversion(c.piece, l, rest), c.single) << c.piece;
    EXPECT_EQ(l, c.letter) << c.piece;
  }
}

// Construction clears the error flag and starts the capture; get() ends it. GoogleTest allows one
// stderr capture at a time, so get() has to be called before the next ErrorText is built.
struct ErrorText {
  ErrorText() {
    zlk_seterrorflag(0);
    testing::internal::CaptureStderr();
  }
  std::string get() { return testing::internal::GetCapturedStderr(); }
};

// Integer conversions truncate toward zero, so -3.9 gives -3. A value beyond the int range, such
// as 3e10, is printed in full with the width kept, and the precision then counts decimals: "%.2d"
// gives 03 for 3.0 but 30000000000.00 for 3e10.
TEST(DblText, UserFormats) {
  struct Case {
    const char* fmt;
    double x;
    const char* text;
  } cases[] = {
      {"%d", 3.9, "3"},
      {"%d", -3.9, "-3"},
      {"%d", 3e10, "30000000000"},
      {"%5d!", 3e10, "30000000000!"},
      {"%.2d", 3e10, "30000000000.00"},
      {"%14i", -3e10, "  -30000000000"},
      {"%d", inf, "inf"},
      {"%.2d", 3.0, "03"},
      {"%e", 0.5, "5.000000e-01"},
      {"%+.3F units", 2.0, "+2.000 units"},
      {"%g%%", 0.25, "0.25%"},
  };
  for (const Case& c : cases) {
    zlk_seterrorflag(0);
    char* s = dblcoef_export_strfmt(c.fmt, c.x);
    // A fatal check, because the lines below read the string. The caller owns it and releases it
    // with free.
    ASSERT_NE(s, nullptr) << c.fmt;
    EXPECT_STREQ(s, c.text) << c.fmt;
    free(s);
    EXPECT_EQ(written([&](FILE* f) { EXPECT_EQ(dblcoef_export_msgfmt(c.x, f, c.fmt), 1); }),
              c.text);
    EXPECT_EQ(zlk_errorflag(), 0);
  }
}

TEST(DblText, UnsupportedConversionIsError529) {
  // a stray second conversion would make printf read an argument that is not there
  struct Case {
    const char* fmt;
    const char* shown;  // the conversion named in the error text
  } cases[] = {{"%x", "%x"}, {"%s", "%s"}, {"%ld", "%l"}, {"%", "%?"}, {"%f %s", "%F"}, {"%d%n", "%d"}};
  for (const Case& c : cases) {
    const char* fmt = c.fmt;
    ErrorText e;
    char* s = dblcoef_export_strfmt(fmt, 1.0);
    EXPECT_EQ(s, nullptr) << fmt;
    EXPECT_EQ(zlk_errorflag(), 1) << fmt;
    std::string text = e.get();
    EXPECT_NE(text.find("invalide dans le format"), std::string::npos) << fmt;
    EXPECT_NE(text.find(std::string("conversion ") + c.shown), std::string::npos) << text;
    // Clears the flag again, so the 1 expected below comes from the FILE* variant and not from the
    // string variant above.
    ErrorText e2;
    EXPECT_EQ(written([&](FILE* f) { EXPECT_EQ(dblcoef_export_msgfmt(1.0, f, fmt), 0); }), "");
    EXPECT_EQ(zlk_errorflag(), 1);
    e2.get();
  }
  zlk_seterrorflag(0);
}

TEST(DblText, SeriesFileNumbers) {
  int exps[2] = {1, 0};
  EXPECT_EQ(written([&](FILE* f) { EXPECT_EQ(saveFcoef(0.5, f, 2, 2, exps), 1); }),
            " 2     1   0    +5.0000000000000000E-01\n");
  // Three exponent columns are asked for with one exponent supplied; the remaining columns are
  // written as 0.
  EXPECT_EQ(written([&](FILE* f) { saveFcoef(0.5, f, 1, 3, exps); }),
            " 2     1   0   0    +5.0000000000000000E-01\n");
  // Without exponents the number stands alone, with no line end, and negative zero keeps its sign.
  EXPECT_EQ(written([&](FILE* f) { EXPECT_EQ(saveFcoef(-0.0, f), 1); }),
            "    -0.0000000000000000E+00");

  struct Case {
    const char* text;
    int ok;
    double x;
  } cases[] = {{"  1.5\n", 1, 1.5}, {"1.0e400", 1, inf}, {"-1e-400", 1, -0.0},
               {"abc", 0, 0}, {"", 0, 0}};
  for (const Case& c : cases) {
    FILE* f = tmpfile();
    fputs(c.text, f);
    rewind(f);
    double x = 0;
    // Overflow and underflow still count as a successful read: 1.0e400 loads as infinity and
    // -1e-400 as zero. Only text without a number, or an empty file, returns 0.
    EXPECT_EQ(loadFcoef(x, f), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(x, c.x) << c.text;
    }
    fclose(f);
  }
  // a value written and read back is the same double
  for (double x : {M_PI, -1e-300, 6.02214076e23, 1.0 / 3}) {
    FILE* f = tmpfile();
    // The written form has 17 significant digits, enough to identify any finite double exactly.
    saveFcoef(x, f);
    rewind(f);
    double y = 0;
    EXPECT_EQ(loadFcoef(y, f), 1);
    EXPECT_EQ(y, x);
    fclose(f);
  }
}

// A finite value without an exponent gets D0 or E0, so that 100 is read as a double precision
// constant and not as an integer. Infinity gets no suffix.
TEST(DblText, SourceLiterals) {
  struct Case {
    double x;
    const char *fortran, *c;
  } cases[] = {
      {100.0, "+100D0", "+100E0"},  {1e100, "+1D+100", "+1E+100"}, {1.0, "+1D0", "+1E0"},
      {1.5e-20, "+1.5D-20", "+1.5E-20"}, {0.25, "+0.25D0", "+0.25E0"},
      {-1e20, "-1D+20", "-1E+20"},   {inf, "+INF", "+INF"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(written([&](FILE* f) { fortran_write(f, c.x); }), c.fortran);
    EXPECT_EQ(written([&](FILE* f) { c_write(f, c.x); }), c.c);
  }
}

TEST(DblText, FactorialAndPi) {
  EXPECT_EQ(fac(0), 1.0);
  EXPECT_EQ(fac(-3), 1.0);
  EXPECT_EQ(fac(10), 3628800.0);
  EXPECT_EQ(fac(20), 2432902008176640000.0);
  // 170! is about 7.3E306 and still fits a double; 171! is about 1.2E309 and overflows to
  // infinity.
  EXPECT_TRUE(std::isfinite(fac(170)));
  EXPECT_TRUE(std::isinf(fac(171)));
  double p = 0;
  getPI(p);
  EXPECT_EQ(p, M_PI);
}

}  // namespace
