// Renderers: each operation's text on every output language, the escapes of
// text written into markup, and the markup-aware formatted write.
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include "output/output_testing.h"
#include "output/render.h"

namespace {

// Renderer kinds as start-up names them.
enum { PLAIN = 0, CONSOLE = 1, TEX = 2, ML = 3, HTML = 4 };

// A row pairs one operation with the text it must give on each output language. There are four
// texts for five renderer kinds because PLAIN and CONSOLE share `plain`. The operation returns the
// character count its calls report, added up when it makes several calls, so text and count are
// checked together.
struct t_rcase {
  const char* what;
  std::function<int(t_render&)> op;
  const char* plain;
  const char* tex;
  const char* html;
  const char* ml;
};

// Builds a new renderer for each call, so nothing left open by one operation can reach the next.
// Both streams go to the capture, but the result holds the output stream alone; error text would
// not show up here.
std::string run(int kind, const std::function<int(t_render&)>& op, int* count = nullptr) {
  std::unique_ptr<t_render> r(zlk_render_new(kind));
  t_capture cap;
  r->setstream(cap.out(), cap.err());
  int n = op(*r);
  // The count is optional: FormattedWrite leaves it out for PLAIN and TEX, where it compares the
  // text alone.
  if (count) *count = n;
  return cap.outtext();
}

// Runs each row on all five kinds. The rows pin down the edge cases: a power of 1 drops the
// exponent, a length past the end stops at the end of the string, and the same character can be
// escaped in one language and pass in another ("_" becomes "\_" in TeX and stays "_" in HTML,
// except through Vmathvar, which writes TeX there too).
TEST(Render, OperationsOnEveryLanguage) {
  const t_rcase cases[] = {
      {"x**3", [](t_render& r) { return r.Vvar1n("x", 3); }, "x**3", "x^{3}", "x^{3}",
       "<msup><mi>x</mi><mn>3</mn></msup>"},
      {"x**1", [](t_render& r) { return r.Vvar1n("x", 1); }, "x", "x", "x", "<mi>x</mi>"},
      {"a_b", [](t_render& r) { return r.Vvar("a_b"); }, "a_b", "a\\_b", "a_b", "<mi>a_b</mi>"},
      {"a<b", [](t_render& r) { return r.Vvar("a<b"); }, "a<b", "a<b", "a&#60;b", "<mi>a&#60;b</mi>"},
      {"a&b", [](t_render& r) { return r.Vname("a&b"); }, "a&b", "a\\&b", "a&amp;b", "a&amp;b"},
      {"TeX specials", [](t_render& r) { return r.Vvar("#$%{}"); }, "#$%{}", "\\#\\$\\%\\{\\}", "#$%{}",
       "<mi>#$%{}</mi>"},
      {"backslash", [](t_render& r) { return r.Vname("a\\b"); }, "a\\b", "a\\ensuremath{\\backslash}b", "a\\b",
       "a\\b"},
      {"newline in name", [](t_render& r) { return r.Vname("a\nb"); }, "a\nb", "a\nb", "a<br />b", "a<br />b"},
      {"math var", [](t_render& r) { return r.Vmathvar("a_b"); }, "a_b", "a\\_b", "a\\_b", "<mi>a_b</mi>"},
      {"string", [](t_render& r) { return r.Vliteralstring("s<"); }, "\"s<\"", "\\textrm{\"s<\"}",
       "&quot;s&#60;&quot;", "<ms>s&#60;</ms>"},
      {"vector", [](t_render& r) { return r.Vvector("v"); }, "v", "\\bf{v}", "<strong>v</strong>",
       "<strong>v</strong>"},
      {"math vector", [](t_render& r) { return r.Vmathvector("v"); }, "v", "\\mathbf{v}", "\\mathbf{v}",
       "<mi mathvariant=\"bold\">v</mi>"},
      {"function", [](t_render& r) { return r.Vfunction_begin("cos") + r.Vfunction_end(); }, "cos()",
       "\\cos\\left(\\right)", "\\cos\\left(\\right)", "<mrow><mtext>cos</mtext><mo>(</mo><mo>)</mo></mrow>"},
      {"mul", [](t_render& r) { return r.Vsigne_mul(); }, "*", "", "", ""},
      {"signs",
       [](t_render& r) {
         // The phantom sign is three blanks in all languages. In plain text it stands between the
         // blank after "-" and the one before "=", which makes the run of five blanks in the
         // expected string.
         return r.Vespacesigne_plus() + r.Vespacesigne_moins() + r.Vespacesigne_phantom() + r.Vespacesigne_eq();
       },
       " +  -     = ", " +  -     = ", " +  -     = ", "<mo>+</mo><mo>-</mo>   <mo>=</mo>"},
      {"products",
       [](t_render& r) {
         // Plain text shows a sign for each of the three products, while the other languages show
         // two signs for the same three calls.
         return r.Vespacesigne_extprod() + r.Vespacesigne_matprod() + r.Vespacesigne_scalarprod();
       },
       " &  &*  . ", " \\wedge \\bullet", " \\wedge \\bullet", "<mo>&wedge;</mo><mo>&bullet;</mo>"},
      {"brackets",
       [](t_render& r) {
         // Brackets close in the reverse order of their opening. The math forms and the ordinary
         // forms differ in HTML: Vcrochet and Vaccolade give bare "[" and "{", but the Vmath forms
         // give TeX delimiters such as "\left\{".
         return r.Vmathparenthese_begin() + r.Vcrochet_begin() + r.Vaccolade_begin() + r.Vmathaccolade_begin() +
                r.Vmathaccolade_end() + r.Vaccolade_end() + r.Vcrochet_end() + r.Vmathparenthese_end();
       },
       "([{{}}])", "\\left(\\left[\\{\\left\\{\\right\\}\\}\\right]\\right)", "\\left([{\\left\\{\\right\\}}]\\right)",
       "<mrow><mo>(</mo><mrow><mo>[</mo>{<mrow><mo>{</mo><mo>}</mo></mrow>}<mo>]</mo></mrow><mo>)</mo></mrow>"},
      {"fraction", [](t_render& r) { return r.Vfrac_begin() + r.Vinteger(1) + r.Vfrac_sep() + r.Vinteger(2) + r.Vfrac_end(); },
       "1/2", "\\frac{1}{2}", "\\frac{1}{2}", "<mfrac><mrow><mn>1</mn></mrow><mrow><mn>2</mn></mrow></mfrac>"},
      {"scripts",
       [](t_render& r) {
         // The begin and end calls add text in MathML alone, where <msub> and <msup> must enclose
         // the scripts; elsewhere the script call writes its own "_" or "**" or "^". Three indices
         // are grouped as {1,2,3}, a single one is not. The name "n_" is escaped in TeX but not in
         // HTML.
         return r.Vsubscript_begin() + r.Vsubscript(2) + r.Vsubscript(1, 2, 3) + r.Vsubscript_end() +
                r.Vsupscript_begin() + r.Vsupscript(4) + r.Vsupscript("n_") + r.Vsupscript_end();
       },
       "_2_{1,2,3}**4**n_", "_{2}_{1,2,3}^{4}^{n\\_}", "_{2}_{1,2,3}^{4}^{n_}",
       "<msub><mn>2</mn><mrow><mn>1</mn><mo>,</mo><mn>2</mn><mo>,</mo><mn>3</mn></mrow></msub>"
       "<msup><mn>4</mn><mn>n_</mn></msup>"},
      {"integers",
       [](t_render& r) {
         // Values at the edges of the integer types: -5000000000 does not fit in 32 bits,
         // 18446744073709551615 is the largest 64-bit unsigned value, and -1 passed to Vinteger_u
         // comes out as 4294967295, the largest 32-bit one. Plain text has no separators, so the
         // numbers run together.
         return r.Vinteger(-3) + r.Vinteger_ld(-5000000000LL) + r.Vinteger_lu(18446744073709551615ULL) +
                r.Vinteger_u(-1);
       },
       "-3-500000000018446744073709551615" "4294967295", "-3-500000000018446744073709551615" "4294967295",
       "-3-500000000018446744073709551615" "4294967295",
       "<mn>-3</mn><mn>-5000000000</mn><mn>18446744073709551615</mn><mn>4294967295</mn>"},
      {"table row",
       [](t_render& r) {
         // Beginning the line also opens its first column, which is why "a" has no
         // Vtabular_col_begin. TeX takes the alignment from "lrl" and puts "&" between columns;
         // MathML takes it from the column calls, and the value 7 comes out as center.
         return r.Vmathtabular_begin(3, "lrl") + r.Vtabular_line_begin(t_render::ealign_left) + r.Vname("a") +
                r.Vtabular_col_end() + r.Vtabular_col_begin(t_render::ealign_right) + r.Vname("b") +
                r.Vtabular_col_end() + r.Vtabular_col_begin((t_render::ealign)7) + r.Vname("c") +
                r.Vtabular_line_end() + r.Vmathtabular_end();
       },
       "abc\n", "\\begin{array}{lrl}\na&b&c\\\\\n\\end{array}\n", "\\begin{array}{lrl}\na&b&c\\\\\n\\end{array}\n",
       "<mtable><mtr><mtd columnalign=\"left\">a</mtd><mtd columnalign=\"right\">b</mtd>"
       "<mtd columnalign=\"center\">c</mtd></mtr>\n</mtable>"},
      {"math and breaks", [](t_render& r) { return r.Vmath_begin() + r.Vmath_end() + r.Vline_break(); }, "\n",
       "$$$$\n\n", "$$$$<br />\n", "<math>\n</math>\n<br />\n"},
      {"console text", [](t_render& r) { return r.Vconsoletext_begin() + r.Vconsoletext_end(); }, "", "",
       "<pre></pre>", "<pre></pre>"},
      {"3 of 6 letters", [](t_render& r) { return r.Vrender_unsafe("abcdef", 3); }, "abc", "abc", "abc", "abc"},
      {"length past the end", [](t_render& r) { return r.Vrender_unsafe("a<", 10); }, "a<", "a<", "a&#60;",
       "a&#60;"},
      {"unsafe", [](t_render& r) { return r.Vrender_unsafe("<a&>"); }, "<a&>", "<a&>", "&#60;a&amp;&#62;",
       "&#60;a&amp;&#62;"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Expands the row's four texts to the five kinds, with the plain text used twice.
    const std::pair<int, const char*> want[] = {{PLAIN, c.plain}, {CONSOLE, c.plain}, {TEX, c.tex},
                                                {HTML, c.html}, {ML, c.ml}};
    for (auto [kind, text] : want) {
      SCOPED_TRACE(kind);
      // No text has length -1, so a count that was not filled in cannot pass for a right one.
      int count = -1;
      std::string got = run(kind, c.op, &count);
      EXPECT_EQ(got, text);
      // The reported count is that of the characters written after escaping, not of the input:
      // "a<b" has 3 characters but gives 7 in HTML, as "a&#60;b".
      EXPECT_EQ(count, (int)got.size());
    }
  }
}

// The setting given to the factory and the kind the renderer reports are different numberings:
// setting 3 reports kind 1, and setting 1 reports kind 0. Settings the factory does not know, such
// as 7 and -1, also give kind 0.
TEST(Render, KindsOfTheFactory) {
  const std::pair<int, int> cases[] = {{0, 0}, {1, 0}, {2, 2}, {3, 1}, {4, 4}, {7, 0}, {-1, 0}};
  for (auto [setting, kind] : cases) {
    std::unique_ptr<t_render> r(zlk_render_new(setting));
    EXPECT_EQ(r->getkind(), kind) << setting;
  }
}

// The error frame goes to the error stream; the output stream stays empty.
TEST(Render, ErrorFrames) {
  const std::pair<int, const char*> cases[] = {
      {PLAIN, "msg"},
      {CONSOLE, "\n\a\b\n<merror><mtext>msg</mtext></merror>\n\a\b\n"},
      {TEX, "error msg"},
      {HTML, "<merror><mtext>msg</mtext></merror>"},
      {ML, "\n\a\b\n<merror><mtext>msg</mtext></merror>\n\a\b\n"},
  };
  for (auto [kind, want] : cases) {
    std::unique_ptr<t_render> r(zlk_render_new(kind));
    t_capture cap;
    r->setstream(cap.out(), cap.err());
    r->writebeginE();
    // The message is written straight to the stream the renderer was given, between its two frame
    // calls. All three writes share one FILE, so the frame closes around the message in the
    // expected order.
    fputs("msg", cap.err());
    r->writeendE();
    EXPECT_EQ(cap.errtext(), want) << kind;
    EXPECT_EQ(cap.outtext(), "") << kind;
  }
}

// Text blocks; the console renderer closes its text on the error stream.
TEST(Render, TextBlocks) {
  const char* nl = "<mspace linebreak=\"newline\"/>";
  // Expected text per stream. A separate `err` column is needed because CONSOLE splits one block
  // over both streams, while ML keeps the same block whole on the output stream.
  const struct {
    int kind;
    std::string out, err;
  } cases[] = {
      {PLAIN, "\n", ""},
      {CONSOLE, std::string("<mtext>") + nl, "</mtext>"},
      {TEX, "\n\n", ""},
      {HTML, "<br />", ""},
      {ML, std::string("<mtext>") + nl + "</mtext>", ""},
  };
  for (const auto& c : cases) {
    std::unique_ptr<t_render> r(zlk_render_new(c.kind));
    t_capture cap;
    r->setstream(cap.out(), cap.err());
    r->writebegintext();
    r->writenewline();
    r->writeendtext();
    EXPECT_EQ(cap.outtext(), c.out) << c.kind;
    EXPECT_EQ(cap.errtext(), c.err) << c.kind;
  }
}

// Two texts are enough here: ML and HTML must agree on `markup`, and PLAIN and TEX on `plain`.
struct t_fcase {
  const char* what;
  std::function<int(t_render&)> op;
  const char* markup;  // MathML and HTML
  const char* plain;
};

// In markup the escapes touch %s arguments, not the format itself, so "<b>" in the format passes
// while "<x>" as an argument is escaped; a line feed in the format becomes "<br />" and a line
// feed. Padding is counted before the escape: "a&" under %-4s is padded to 4 characters and then
// "&" grows to "&amp;", leaving two blanks. A "<" given through %c is not escaped.
TEST(Render, FormattedWrite) {
  const t_fcase cases[] = {
      {"string, integer, percent", [](t_render& r) { return r.Vformat("%s: %d%%\n", "<x>", 5); },
       "&#60;x&#62;: 5%<br />\n", "<x>: 5%\n"},
      {"markup in the format passes", [](t_render& r) { return r.Vformat("<b>%u</b>", 7u); }, "<b>7</b>",
       "<b>7</b>"},
      {"long forms", [](t_render& r) { return r.Vformat("%ld %lu %lld", -2L, 3UL, -4000000000LL); },
       "-2 3 -4000000000", "-2 3 -4000000000"},
      {"width and precision", [](t_render& r) { return r.Vformat(" = %.15g|%5d|%-4s|", 0.1, 42, "a&"); },
       " = 0.1|   42|a&amp;  |", " = 0.1|   42|a&  |"},
      {"star width", [](t_render& r) { return r.Vformat("%*d|%.*s", 4, 7, 2, "abc"); }, "   7|ab", "   7|ab"},
      {"floating forms", [](t_render& r) { return r.Vformat("%G %23.16G %e", 2.5, 1.0, 0.5); },
       "2.5                       1 5.000000e-01", "2.5                       1 5.000000e-01"},
      {"char and hex", [](t_render& r) { return r.Vformat("%c%x%05.1f", '<', 255u, 2.25); }, "<ff002.2",
       "<ff002.2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (int kind : {ML, HTML}) {
      int count = -1;
      std::string got = run(kind, c.op, &count);
      EXPECT_EQ(got, c.markup) << kind;
      EXPECT_EQ(count, (int)got.size()) << kind;
    }
    // TEX is held to the plain text, so a formatted write does no TeX escaping.
    EXPECT_EQ(run(PLAIN, c.op), c.plain);
    EXPECT_EQ(run(TEX, c.op), c.plain);
  }
}

// An unknown conversion ends the process, so the calls run inside EXPECT_DEATH, which executes
// them in a child process. The number in the message is the code of the offending character: 113
// for "q", and 0 when the format ends right after "%".
TEST(RenderDeathTest, MalformedConversionEndsWithInternalError) {
  for (int kind : {ML, HTML}) {
    EXPECT_DEATH(run(kind, [](t_render& r) { return r.Vformat("a %q"); }), "t_renderml::format.*Valeur impossible de flag \\(113\\)");
    EXPECT_DEATH(run(kind, [](t_render& r) { return r.Vformat("a %"); }), "Valeur impossible de flag \\(0\\)");
  }
}

TEST(Render, FreeWriters) {
  t_capture cap;
  FILE* f = cap.out();
  // The free writers take the FILE directly, without a renderer, and return their character
  // counts, whose sum must equal the length of the whole text. The column count 3 becomes "lll" in
  // TeX, while the 9 given to the markup table leaves no trace. The length 2 cuts "<>&" before the
  // "&".
  int n = render_tex_tabular_begin(f, 3) + render_tex_tabular_end(f) + render_ml_tabular_begin(f, 9) +
          render_ml_tabular_end(f) + render_ml_para_begin(f) + render_ml_para_end(f) + render_tex_unsafe(f, "_") +
          render_ml_unsafe(f, "<>&", 2);
  const std::string want =
      "\\begin{tabular}{lll}\n\\end{tabular}\n\n<table style=\"border: 0px\">\n</table>\n\n<p>\n</p>\n\n\\_&#60;&#62;";
  EXPECT_EQ(cap.outtext(), want);
  EXPECT_EQ(n, (int)want.size());
}

}  // namespace

#include "runtime/objects/objects.h"
#include "runtime/system/system.h"
#include "startup/zlk_startup.h"

namespace {

// Start-up's choice installs the renderer on the calling thread's context.
TEST(Render, SetRenderOnTheCurrentContext) {
  // Setting 7 checks that an unknown choice still installs a renderer, the one of kind 0, instead
  // of leaving the context without one.
  const std::pair<int, int> cases[] = {{7, 0}, {3, 1}, {2, 2}};
  for (auto [setting, kind] : cases) {
    t_cctx ctx;
    t_cctx* old = t_cctx::getLocalCctx();
    t_cctx::setLocalCctx(&ctx);
    zlk_setrender(nullptr, setting);
    t_render* r = ctx.getRender();  // shared by the contexts that chose it: not freed here
    // The earlier context comes back before the assertion, because ASSERT_TRUE may return from the
    // test and `ctx` would then end while still current on this thread.
    t_cctx::setLocalCctx(old);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->getkind(), kind) << setting;
  }
}

}  // namespace
