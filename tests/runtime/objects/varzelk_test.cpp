// The settings listing and the one-setting displays in the three renderer
// forms, and the choices of mode, integrator and read options by name.
#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include "language/interp_testing.h"
#include "runtime/records/stnaf.h"
#include "output/render.h"
#include "runtime/objects/couple.h"
#include "runtime/objects/varzelk.h"
#include "runtime/objects/varzelk_rows.h"
#include "runtime/objects/variable.h"
#include "runtime/messages/zlk_language.h"
#include "runtime/system/zlk_state.h"
#include "runtime/standin.h"
#include "test_folders.h"

namespace {

// A context with one renderer of each kind to choose from.
class Varzelk : public ::testing::Test {
 protected:
  t_cctx ctx;
  t_renderstd std_r;
  t_rendertex tex_r;
  t_renderhtml html_r;
  t_renderml ml_r{1};
  t_cctx* old = nullptr;

  // Makes the fixture's context the local one and gives it the values the listings expect:
  // integrator 1 is shown as ODEX1, and read options 3 has both bits set, so both option names are
  // listed.
  void SetUp() override {
    old = t_cctx::getLocalCctx();
    t_cctx::setLocalCctx(&ctx);
    ctx.setRender(&std_r);
    ctx.setPath("p");
    ctx.setAffc(4);
    ctx.setIntegNum(1);
    ctx.setReadOptions(3);
    ctx.setModenumPrec(64);
    zlk_seterrorflag(0);
  }
  // The renderers are declared after ctx and so are destroyed before it; clearing the pointer
  // keeps ctx from holding a dead one. The former local context must come back because ctx ends
  // with the fixture.
  void TearDown() override {
    ctx.setRender(nullptr);
    t_cctx::setLocalCctx(old);
    zlk_seterrorflag(0);
  }
  // The renderer stays selected after the call, so a later display uses it unless it chooses its
  // own.
  std::string listing(t_render* r) {
    ctx.setRender(r);
    return capture_stdout([&] { varzelk(&ctx); });
  }
};

bool has(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

TEST_F(Varzelk, PlainListingInOrder) {
  const std::string s = listing(&std_r);
  // With a start position of 0, rfind can match only at the beginning, so this checks that the
  // message comes first.
  ASSERT_EQ(s.rfind(zlk_getmsginfo(55), 0), 0u) << s;
  // A piece without a newline leaves the rest of its row open; one with a newline fixes the value
  // as well.
  const char* const lines[] = {
      "\t\t_mode      =    ",  "\t\t_affc      =    4\n", "\t\t_affdist   =    ", "\t\t_comment   =    OFF\n",
      "\t\t_cpu       =    ",  "\t\t_echo      =    ",     "\t\t_endian    =    little\n",
      "\t\t_integnum  =    ODEX1\n", "\t\t_language  =    ", "\t\t_path      =    \"p",
      "\t\t_history   =    \"", "\t\t_hist      =    ",     "\t\t_info      =    ", "\t\t_modenum   =    ",
      "\t\t_modenum_prec  =    64\n", "\t\t_naf_iprt  =    -1\n", "\t\t_naf_dtour =     6.2831853071795862E+00\n",
      "\t\t_naf_tp    =    0\n", "\t\t_read      =    ( \"skipbrokenlines\", \"skipemptylines\" )\n",
      "\t\t_read_history = \"", "\t\t_time      =    OFF\n", "\t\t_userlibrary_path =    \""};
  size_t at = 0;
  for (const char* l : lines) {
    // The search resumes where the previous row was found, so a row out of order is not found.
    // Starting on that row is harmless, since no piece is the beginning of another.
    const size_t next = s.find(l, at);
    ASSERT_NE(next, std::string::npos) << l << " after " << at << " in\n" << s;
    at = next;
  }
  // The last row's own newline is followed by two more.
  EXPECT_EQ(s.substr(s.size() - 3), "\n\n\n");
}

// The TeX and HTML forms: one table of rows after the message.
TEST_F(Varzelk, TexAndHtmlRows) {
  // The rows are only searched for, in no set order; the listing compared byte for byte further
  // down covers their order.
  struct {
    t_render* r;
    const char* open;
    const char* close;
    std::vector<std::string> rows;
  } const cases[] = {
      {&tex_r,
       "\\begin{tabular}",
       "\\end{tabular}",
       {"\\_mode     & =&    ", "\\_affc      &=&    4\\\\\n", "\\_modenum\\_prec  &=&    64\\\\\n",
        "\\_integnum     & =&    ODEX1\\\\\n", "\\_path      &=&    \"p", "\\_naf\\_tol   &=&     1.0000000000000000E-10\\\\\n",
        "\\_read     & =&    ( \"skipbrokenlines\", \"skipemptylines\" )\\\\\n", "\\_comment   &=&    OFF\\\\\n"}},
      {&html_r,
       "<table style=\"border: 0px\">",
       "</table>",
       {"<tr style=\"border: 0px\"><td style=\"border: 0px\">_affc      </td><td style=\"border: 0px\">=</td><td "
        "style=\"border: 0px\">    4</td></tr>\n",
        "<td style=\"border: 0px\">_integnum</td>     <td style=\"border: 0px\"> =</td><td style=\"border: "
        "0px\">ODEX1</td></tr>\n",
        "<td style=\"border: 0px\">    &quot;p", "_userlibrary_path      </td>",
        "( &quot;skipbrokenlines&quot;, &quot;skipemptylines&quot; )</td></tr>\n",
        "<td style=\"border: 0px\">_naf_iw</td><td style=\"border: 0px\">=</td><td style=\"border: 0px\">    1</td>"}},
  };
  for (const auto& c : cases) {
    const std::string s = listing(c.r);
    const std::string msg = zlk_getmsginfo(55);
    // The table must open right after the message, with nothing between them.
    EXPECT_EQ(s.find(c.open), msg.size()) << s;
    // Exactly two characters may follow the closing mark, the newlines seen in full in
    // SingleSettingLines.
    EXPECT_EQ(s.rfind(c.close) + strlen(c.close) + 2, s.size()) << s;
    for (const std::string& row : c.rows) EXPECT_TRUE(has(s, row)) << row << "\nin\n" << s;
    // Two tabs begin a row of the plain form, so none may appear in a table.
    EXPECT_FALSE(has(s, "\t\t")) << s;
  }
  // MathML uses the HTML rows.
  EXPECT_TRUE(has(listing(&ml_r), "<tr style=\"border: 0px\"><td style=\"border: 0px\">_affc      </td>"));
}

// The whole listing in each form, byte for byte as recorded in
// varzelk_listing.{txt,tex,html}: every row's order, padding and escapes. An
// echo level above 1 shows as its number.
TEST_F(Varzelk, WholeListingInEachForm) {
  // These texts hold an underscore, which TeX escapes, and angle brackets, which HTML escapes, so
  // each form has something to change.
  ctx.setPath("p_a<th>");
  ctx.setReadOptions(2);
  ctx.setReadOptionsHistory("r_h<1>");
  ctx.setUserLibraryPath("u_l<b>");
  ctx.setCommentDisplay(true);
  ctx.setEcho(2);
  // The processor count and the language are global, not part of ctx, so both are saved here and
  // put back at the end.
  const int cpu = zlk_get_gcpu();
  char* const language = g_szLanguage;
  // g_szLanguage will point into this local array, so it must be restored before the function
  // returns.
  char fr[] = "fr";
  zlk_set_gcpu(3);
  g_szLanguage = fr;
  const struct {
    t_render* r;
    const char* file;
  } cases[] = {{&std_r, "varzelk_listing.txt"},
               {&tex_r, "varzelk_listing.tex"},
               {&html_r, "varzelk_listing.html"},
               {&ml_r, "varzelk_listing.html"}};
  for (const auto& c : cases) {
    std::ifstream in(std::string(test_source_dir()) + "/tests/runtime/" + c.file, std::ios::binary);
    std::stringstream want;
    // Inserting a stream buffer fails when no character is copied, so an empty file is reported
    // just like a missing one.
    if (!(want << in.rdbuf())) {
      // An ASSERT would return at once and skip the restoring of the globals below, so the failure
      // is recorded and the loop goes on.
      ADD_FAILURE() << "cannot read " << c.file;
      continue;
    }
    // The recorded files hold only the table or rows; the message is put in front from the
    // catalogue.
    EXPECT_EQ(listing(c.r), zlk_getmsginfo(55) + want.str()) << c.file;
  }
  zlk_set_gcpu(cpu);
  g_szLanguage = language;
}

// Texts in the rows cannot break the markup around them.
TEST_F(Varzelk, TextValuesAreEscaped) {
  ctx.setPath("a_b<c>");
  // TeX escapes the underscore and leaves the angle brackets as they are; HTML below does the
  // opposite and also turns the quotes into entities.
  EXPECT_TRUE(has(listing(&tex_r), "\"a\\_b<c>")) << listing(&tex_r);
  EXPECT_TRUE(has(listing(&html_r), "&quot;a_b&#60;c&#62;")) << listing(&html_r);
}

// A single setting line is a one-row table of its own in TeX and HTML.
TEST_F(Varzelk, SingleSettingLines) {
  struct {
    t_render* r;
    const char* want;
  } const cases[] = {
      {&std_r, "\t\t_integnum  =    ODEX1\n"},
      {&tex_r, "\\begin{tabular}{lll}\n\\_integnum     & =&    ODEX1\\\\\n\\end{tabular}\n\n"},
      {&html_r,
       "<table style=\"border: 0px\">\n<tr style=\"border: 0px\"><td style=\"border: 0px\">_integnum</td>     <td "
       "style=\"border: 0px\"> =</td><td style=\"border: 0px\">ODEX1</td></tr>\n</table>\n\n"},
  };
  for (const auto& c : cases) {
    ctx.setRender(c.r);
    EXPECT_EQ(capture_stdout([&] { integnumvar_display(&ctx); }), c.want);
  }
  // The loop ends with the HTML renderer selected, so the plain one is set again before the plain
  // texts are compared.
  ctx.setRender(&std_r);
  // With no bit set the parentheses stay, holding just two spaces. The value 2 below sets the
  // second bit alone and names only skipemptylines.
  ctx.setReadOptions(0);
  EXPECT_EQ(capture_stdout([&] { zlk_readoptions_display(&ctx); }), "\t\t_read      =    (  )\n");
  ctx.setReadOptions(2);
  EXPECT_EQ(capture_stdout([&] { zlk_readoptions_display(&ctx); }), "\t\t_read      =    ( \"skipemptylines\" )\n");
  ctx.setReadOptionsHistory("h.txt");
  EXPECT_EQ(capture_stdout([&] { zlk_readoptions_history_display(&ctx); }), "\t\t_read_history = \"h.txt\"\n");
  ctx.setRender(&tex_r);
  EXPECT_TRUE(has(capture_stdout([&] { zlk_readoptions_history_display(&ctx); }),
                  "\\_read\\_history     & =&    \"h.txt\"\\\\\n"));
}

// Values of each kind: a boolean has no equals sign; names go through the renderer.
TEST_F(Varzelk, SingleValues) {
  // show is a plain function pointer, so its lambdas can capture nothing and receive the context
  // as an argument. The 2^40 row needs more than 32 bits, which shows the size is not cut.
  struct {
    t_render* r;
    void (*show)(t_cctx*);
    const char* want;
  } const cases[] = {
      {&std_r, [](t_cctx* c) { zlk_varglobalebool_display(c, g_stdout, "_comment", true); }, "\t_comment on\n"},
      {&std_r, [](t_cctx* c) { zlk_varglobaleint_display(c, g_stdout, "_affc", -3); }, "\t_affc = -3\n"},
      {&std_r, [](t_cctx* c) { zlk_varglobaledbl_display(c, g_stdout, "_cleaneps", 0.1); }, "\t_cleaneps = 0.1\n"},
      {&std_r, [](t_cctx* c) { zlk_varglobalesizet_display(c, g_stdout, "_memhomog", 1ULL << 40); },
       "\t_memhomog = 1099511627776\n"},
      {&std_r, [](t_cctx* c) { zlk_varglobalestring_display(c, g_stdout, "_path", "d"); }, "\t_path = \"d\"\n"},
      {&tex_r, [](t_cctx* c) { zlk_varglobaleint_display(c, g_stdout, "_affc", 2); }, "\t\\_affc = 2\n\n"},
      {&html_r, [](t_cctx* c) { zlk_varglobalebool_display(c, g_stdout, "_info", false); }, "\t_info off<br />\n"},
  };
  for (const auto& c : cases) {
    ctx.setRender(c.r);
    EXPECT_EQ(capture_stdout([&] { c.show(&ctx); }), c.want);
  }
}

TEST_F(Varzelk, DisplayedVariableList) {
  // The variables are on the stack and the list is given their addresses, so delete_liste must
  // release the couples and leave the variables alone.
  t_variable x("x"), y("y"), z("z");
  liste* l = cree_liste("_affvar");
  // The last argument is the next couple. A couple of two variables is shown in braces, as {x, y},
  // and one whose second variable is null as the bare name z.
  l->head = cree_couple_adr(&x, nullptr, &y, nullptr, cree_couple_adr(&z, nullptr, nullptr, nullptr, nullptr));
  struct {
    t_render* r;
    bool name;
    const char* want;
  } const cases[] = {
      {&std_r, true, "\n_affvar = ( {x, y}, z )\n\n"},
      {&std_r, false, "( {x, y}, z )\n\n"},
      {&tex_r, true, "\\begin{tabular}{lll}\n\\_affvar&=& ( \\{x, y\\}, z )\\\\\n\n\\end{tabular}\n\n"},
      {&html_r, true,
       "<table style=\"border: 0px\">\n<tr style=\"border: 0px\"><td style=\"border: 0px\">_affvar</td><td "
       "style=\"border: 0px\">=</td><td style=\"border: 0px\">( &#123;x, y&#125;, z )</td></tr>\n</table>\n\n"},
  };
  // Without the name, the leading newline goes as well as the "_affvar = " part.
  for (const auto& c : cases) {
    ctx.setRender(c.r);
    EXPECT_EQ(capture_stdout([&] { aff_liste(&ctx, l, c.name); }), c.want);
  }
  delete_liste(l);
}

TEST_F(Varzelk, ChoicesByName) {
  // The inner EXPECT checks the returned value and raises() the reported error, so a refusal must
  // give both.
  EXPECT_TRUE(raises(4, [&] { EXPECT_FALSE(mode_set(&ctx, 999)); }));
  EXPECT_TRUE(raises(4, [&] { EXPECT_FALSE(mode_set(&ctx, "NOSUCHMODE")); }));
  // last_error_text keeps the text of the latest raises() call, here the unknown mode name.
  EXPECT_NE(last_error_text().find("_mode"), std::string::npos);
  EXPECT_TRUE(raises(548, [&] { EXPECT_FALSE(integnumvar_set(&ctx, "dopri8", false)); }));
  // The refused name must leave the integrator as SetUp chose it.
  EXPECT_EQ(ctx.getIntegNum(), 1);
  // With the last argument true, the unknown name is refused by the return value alone and no
  // error is flagged.
  EXPECT_TRUE(quiet([&] { EXPECT_FALSE(integnumvar_set(&ctx, "RK4", true)); }));
  EXPECT_TRUE(quiet([&] { EXPECT_TRUE(integnumvar_set(&ctx, "ADAMS", false)); }));
  EXPECT_EQ(ctx.getIntegNum(), 2);
}

TEST_F(Varzelk, ReadOptionsByName) {
  // Case does not matter but the name must be whole: "skipemptyline" without its final s finds
  // nothing, gives 0 and raises error 652, as the empty name does.
  const std::pair<const char*, int> cases[] = {
      {"skipbrokenlines", 1}, {"SkipEmptyLines", 2}, {"SKIPEMPTYLINES", 2}, {"skipemptyline", 0}, {"", 0}};
  // The lambdas copy name and bit by an explicit initializer, since C++17 does not let a lambda
  // capture structured bindings directly.
  for (auto [name, bit] : cases) {
    if (bit)
      EXPECT_TRUE(quiet([&, name = name, bit = bit] { EXPECT_EQ(zlk_readoptions_find(name), bit); })) << name;
    else
      EXPECT_TRUE(raises(652, [&, name = name] { EXPECT_EQ(zlk_readoptions_find(name), 0); })) << name;
  }
  // The options are bits: 3 holds both, while 2 holds only the empty-line bit and 1 only the
  // broken-line bit.
  EXPECT_TRUE(zlk_readoptions_isskipbrokenline(3) && !zlk_readoptions_isskipbrokenline(2));
  EXPECT_TRUE(zlk_readoptions_isskipemptyline(2) && !zlk_readoptions_isskipemptyline(1));
}

TEST_F(Varzelk, ReadHistoryFileIsEmptied) {
  // mkstemp writes the chosen name over the X's, so this must be a writable array and not a
  // pointer to a literal.
  char path[] = "/tmp/zelk_readhist_XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  // The file must hold something first, or finding it empty afterwards would prove nothing.
  ASSERT_EQ(write(fd, "old lines\n", 10), 10);
  close(fd);
  EXPECT_TRUE(zlk_readoptions_history_clearfile(path));
  // The file must still exist and give end of file on the first read: it is emptied, not removed.
  FILE* f = fopen(path, "r");
  ASSERT_TRUE(f);
  EXPECT_EQ(fgetc(f), EOF);
  fclose(f);
  unlink(path);
  EXPECT_TRUE(raises(254, [] { EXPECT_FALSE(zlk_readoptions_history_clearfile("/nonexistent_zelk/dir/h")); }));
}

}  // namespace
