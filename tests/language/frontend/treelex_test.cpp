#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "language/interp/arbreid.h"
#include "language/frontend/keywords.h"
#include "language/tree_dump.h"
#include "language/frontend/treelex.h"
#include "language/frontend/treeparse.h"
#include "treegrammar.tab.h"

namespace {

struct t_token {
  int code;
  std::string value;  // text tokens only
  bool operator==(const t_token& o) const { return code == o.code && value == o.value; }
};

std::ostream& operator<<(std::ostream& os, const t_token& t) { return os << t.code << "(" << t.value << ")"; }

bool has_text(int code) {
  switch (code) {
    case TK_ENTIER: case TK_NOMFICHIER: case TK_FLOTTANT: case TK_SYMBOLE: case TK_GNUPLOT_CMD:
    case TK_GNUPLOT_ZELKCMD: case TK_GRACE_CMD: case TK_MAPLE_CMD: case TK_MAPLE_MULTICMD:
    case TK_MATHEMATICA_CMD: case TK_MATHEMATICA_MULTICMD: case TK_CHAINE: case TK_NOMTYPE:
      return true;
    default: return false;
  }
}

// Scans a whole text; `state` is pushed first (the grammar does it for blocks).
struct t_scan {
  sttreeparse parse{};
  std::vector<t_token> tokens;
  std::vector<t_tree_loc> locs;

  explicit t_scan(const char* text, int state = LEX_ZELK) {
    tree_initparse_common(parse);
    parse.code = treesharedcode_new(nullptr, text, int(strlen(text)), 0);
    tree_yylex_set_buffer(&parse);
    if (state == LEX_GNUPLOT) treeyylex_set_gnuplotstate(&parse);
    if (state == LEX_MAPLE) treeyylex_set_maplestate(&parse);
    t_tree_loc loc;
    for (int guard = 0; guard < 1000; ++guard) {
      t_tree_yy v{};
      int code = tree_yylex(&v, &loc, &parse, parse.scanner);
      if (code == 0) break;
      t_token t{code, ""};
      if (has_text(code)) {
        t.value = v.text;
        free(v.text);
      } else if (code >= 280 && code <= 594) {
        EXPECT_EQ(v.ival, code);  // keywords carry their code
      }
      tokens.push_back(t);
      locs.push_back(loc);
    }
  }
  ~t_scan() {
    tree_yylex_restore_buffer(&parse);
    tree_parse_release(parse);
  }
};

}  // namespace

TEST(Scanner, TokenStreams) {
  struct {
    const char* text;
    std::vector<t_token> tokens;
  } cases[] = {
      {"a . b", {{TK_SYMBOLE, "a"}, {TK_MATRIXMUL, ""}, {TK_SYMBOLE, "b"}}},
      {"a. b", {{TK_NOMFICHIER, "a."}, {TK_SYMBOLE, "b"}}},
      {"a.b", {{TK_NOMFICHIER, "a.b"}}},
      {"x'", {{TK_SYMBOLE, "x'"}}},
      {"2.5D3", {{TK_FLOTTANT, "2.5E3"}}},
      {"1d5", {{TK_FLOTTANT, "1E5"}}},
      {"1e5", {{TK_FLOTTANT, "1e5"}}},
      {"1.", {{TK_FLOTTANT, "1."}}},
      {".5", {{TK_FLOTTANT, ".5"}}},
      {"1...3", {{TK_FLOTTANT, "1."}, {'.', ""}, {TK_FLOTTANT, ".3"}}},
      {"1e", {{TK_ENTIER, "1"}, {TK_SYMBOLE, "e"}}},
      {"1e+x", {{TK_ENTIER, "1"}, {TK_SYMBOLE, "e"}, {'+', ""}, {TK_SYMBOLE, "x"}}},
      {"12 a", {{TK_ENTIER, "12"}, {TK_SYMBOLE, "a"}}},
      {"a**b^c", {{TK_SYMBOLE, "a"}, {TK_POW, ""}, {TK_SYMBOLE, "b"}, {TK_POW, ""}, {TK_SYMBOLE, "c"}}},
      {"a&*b & c && d",
       {{TK_SYMBOLE, "a"}, {TK_DOTMUL, ""}, {TK_SYMBOLE, "b"}, {TK_EXTMUL, ""}, {TK_SYMBOLE, "c"}, {TK_CONDAND, ""},
        {TK_SYMBOLE, "d"}}},
      {"== != < <= > >= || @ ...",
       {{TK_CONDEQ, ""}, {TK_CONDNE, ""}, {TK_CONDLT, ""}, {TK_CONDLE, ""}, {TK_CONDGT, ""}, {TK_CONDGE, ""},
        {TK_CONDOR, ""}, {TK_AT, ""}, {TK_ELLIPSIS, ""}}},
      {"\r", {{13, ""}}},
      {"\"ab\"\"c\"", {{TK_CHAINE, "ab\"c"}}},
      {"\"a\nb\"", {{TK_CHAINE, "a\nb"}}},
      {"\"open", {{'"', ""}, {TK_SYMBOLE, "open"}}},
      {"I i MACRO macro exit",
       {{TK_K_i, ""}, {TK_K_i, ""}, {TK_K_macro, ""}, {TK_K_macro, ""}, {TK_K_quit, ""}}},
      // quit takes its status on its own line; the blanks before the end are the next token's
      {"quit", {{TK_K_quit, ""}}},
      {"quit 3;", {{TK_K_quit, ""}, {';', ""}}},
      {"exit(7) $", {{TK_K_quit, ""}, {'$', ""}}},
      {"_affc _affhomog NUMQUADINT xyz_to_ell",
       {{TK_K__affc, ""}, {TK_K__affhomog, ""}, {TK_K_NUMQUADINT, ""}, {TK_K_xyz_to_ell, ""}}},
      {"a /* x /* y */ z */ b", {{TK_SYMBOLE, "a"}, {TK_SYMBOLE, "b"}}},
      {"a // rest\nb", {{TK_SYMBOLE, "a"}, {TK_SYMBOLE, "b"}}},
      {"\xff", {{255, ""}}},
      // after help or ?, a topic that is no word is one name up to the statement's end
      {"help ((  ;", {{TK_K_help, ""}, {TK_SYMBOLE, "(("}, {';', ""}}},
      {"? 2 + 3$x", {{'?', ""}, {TK_SYMBOLE, "2 + 3"}, {'$', ""}, {TK_SYMBOLE, "x"}}},
      {"help 7\n1", {{TK_K_help, ""}, {TK_SYMBOLE, "7"}, {TK_ENTIER, "1"}}},
      {"help x;", {{TK_K_help, ""}, {TK_SYMBOLE, "x"}, {';', ""}}},
      {"help; 2", {{TK_K_help, ""}, {';', ""}, {TK_ENTIER, "2"}}},
      {"? (v > 2)", {{'?', ""}, {'(', ""}, {TK_SYMBOLE, "v"}, {TK_CONDGT, ""}, {TK_ENTIER, "2"}, {')', ""}}},
      {"help // c\n", {{TK_K_help, ""}}},
      {"{ help }", {{'{', ""}, {TK_K_help, ""}, {'}', ""}}},
  };
  for (auto& c : cases) {
    t_scan s(c.text);
    EXPECT_EQ(s.tokens, c.tokens) << "text: " << c.text;
  }
}

TEST(Scanner, NumberBacksUpExactly) {
  // the reader's position is just after the token: the rest is what the next pass reads
  t_scan s("1e+;");
  EXPECT_EQ(s.tokens, (std::vector<t_token>{{TK_ENTIER, "1"}, {TK_SYMBOLE, "e"}, {'+', ""}, {';', ""}}));
}

TEST(Scanner, NestedBlockCommentIsOneNode) {
  const char* text = "/* a /* b */ c */ x";
  t_scan s(text);
  ASSERT_NE(s.parse.pendingcomment, nullptr);
  EXPECT_EQ(tree_dump(s.parse.pendingcomment), "list(commentaire)");
  const treeabs* c = lpara_gettree(s.parse.pendingcomment->children, 1);
  EXPECT_EQ(c->loc.tl_first_offset, 0);
  EXPECT_EQ(c->loc.tl_last_offset, 16);  // the closing "*/"
  EXPECT_EQ(treeyylex_top_state(s.parse.scanner), LEX_ZELK);
  EXPECT_EQ(s.parse.commentdepth, 0);
}

TEST(Scanner, UnterminatedCommentEndsTheInput) {
  t_scan s("a /* b");
  EXPECT_EQ(s.tokens, (std::vector<t_token>{{TK_SYMBOLE, "a"}}));
  EXPECT_TRUE(treeisyylex_in_commentairestate(&s.parse));
}

TEST(Scanner, LineCommentLocation) {
  t_scan s("a // c\nb");
  ASSERT_NE(s.parse.pendingcomment, nullptr);
  const treeabs* c = lpara_gettree(s.parse.pendingcomment->children, 1);
  EXPECT_EQ(c->loc.tl_first_offset, 2);
  EXPECT_EQ(c->loc.tl_last_offset, 6);  // the line break
  EXPECT_EQ(c->loc.tl_last_line, 2);
}

// (first line, line start, first offset, last line, last offset)
std::vector<int> fields(const t_tree_loc& l) {
  return {l.tl_first_line, l.tl_line_start, l.tl_first_offset, l.tl_last_line, l.tl_last_offset};
}

TEST(Scanner, Locations) {
  t_scan s("ab\n  cd \"x\ny\" e");
  ASSERT_EQ(s.locs.size(), 4u);
  // first line counted from 0, last line from 1; offsets inclusive
  EXPECT_EQ(fields(s.locs[0]), (std::vector<int>{0, 0, 0, 1, 1}));
  EXPECT_EQ(fields(s.locs[1]), (std::vector<int>{1, 3, 5, 2, 6}));
  // a string over two lines adds its line break; the line start stays
  EXPECT_EQ(fields(s.locs[2]), (std::vector<int>{2, 3, 8, 3, 12}));
  EXPECT_EQ(fields(s.locs[3]), (std::vector<int>{2, 3, 14, 3, 14}));
}

TEST(Scanner, GnuplotBlock) {
  struct {
    const char* text;
    std::vector<t_token> tokens;
  } cases[] = {
      {"set x\n  end $", {{TK_GNUPLOT_CMD, "set x"}, {TK_GNUPLOT_CMD, "\n"}, {TK_GNUPLOT_END, ""}, {'$', ""}}},
      {"gnuplot_end;", {{TK_GNUPLOT_END, ""}, {';', ""}}},
      {"end\n", {{TK_GNUPLOT_CMD, "end"}, {TK_GNUPLOT_CMD, "\n"}}},
      {"x=end;\n", {{TK_GNUPLOT_CMD, "x=end;"}, {TK_GNUPLOT_CMD, "\n"}}},
      {"  %a = 1;\n", {{TK_GNUPLOT_ZELKCMD, "  %a = 1;"}, {TK_GNUPLOT_CMD, "\n"}}},
      {"%a \\\nb\n", {{TK_GNUPLOT_ZELKCMD, "%a \\\nb"}, {TK_GNUPLOT_CMD, "\n"}}},
      {" %a\n", {{TK_GNUPLOT_ZELKCMD, " %a"}, {TK_GNUPLOT_CMD, "\n"}}},
  };
  for (auto& c : cases) {
    t_scan s(c.text, LEX_GNUPLOT);
    EXPECT_EQ(s.tokens, c.tokens) << "text: " << c.text;
  }
  t_scan s("  end $", LEX_GNUPLOT);
  EXPECT_EQ(treeyylex_top_state(s.parse.scanner), LEX_ZELK);  // "$" read in the normal state
}

TEST(Scanner, MapleBlock) {
  struct {
    const char* text;
    std::vector<t_token> tokens;
  } cases[] = {
      {"x := 1;\n end ;\n", {{TK_MAPLE_CMD, "x := 1;\n"}, {TK_MAPLE_END, ""}, {';', ""}}},
      {"a\\\n\nb\\\nc\nd\n", {{TK_MAPLE_MULTICMD, "a\\\n\nb\\\nc\n"}, {TK_MAPLE_CMD, "d\n"}}},
      {"%a\n", {{TK_GNUPLOT_ZELKCMD, "%a"}, {TK_MAPLE_CMD, "\n"}}},
      {" %a\n", {{TK_MAPLE_CMD, " %a\n"}}},
      {"\n", {{TK_MAPLE_CMD, "\n"}}},
  };
  for (auto& c : cases) {
    t_scan s(c.text, LEX_MAPLE);
    EXPECT_EQ(s.tokens, c.tokens) << "text: " << c.text;
  }
  // a last line without its line break is no line: it goes to the output
  testing::internal::CaptureStdout();
  t_scan s("x := 1;\nend;", LEX_MAPLE);
  fflush(stdout);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "end;");
  EXPECT_EQ(s.tokens, (std::vector<t_token>{{TK_MAPLE_CMD, "x := 1;\n"}}));
}

TEST(Keywords, TableAndSearch) {
  // every row made from the table of words is there, the last one included
  const t_mot_cle made[] = {
#include "treegrammar_keywords.inc"
  };
  ASSERT_EQ(ZLK_NB_MOTS_CLES, int(sizeof made / sizeof made[0]));
  EXPECT_STREQ(tab_mots_cles[ZLK_NB_MOTS_CLES - 1].mot, made[ZLK_NB_MOTS_CLES - 1].mot);
  for (int i = 1; i < ZLK_NB_MOTS_CLES; ++i)
    EXPECT_LT(strcmp(tab_mots_cles[i - 1].mot, tab_mots_cles[i].mot), 0) << tab_mots_cles[i].mot;
  for (int i = 0; i < ZLK_NB_MOTS_CLES; ++i) EXPECT_EQ(rec_id(tab_mots_cles[i].mot), tab_mots_cles[i].code);
  // "MACRO" and "macro" share the code: the first row is found
  ASSERT_GE(zlk_findkeyword(TK_K_macro), 0);
  EXPECT_STREQ(tab_mots_cles[zlk_findkeyword(TK_K_macro)].mot, "MACRO");
  EXPECT_EQ(zlk_findkeyword(604), -1);
  EXPECT_EQ(zlk_get_keywords(), tab_mots_cles);
  EXPECT_EQ(rec_id("Abs"), TK_SYMBOLE);  // case matters
  zlk_register_declaretype(100, "t_lexvec", true, true, false, false, true);
  EXPECT_EQ(rec_id("t_lexvec"), TK_NOMTYPE);
  // left registered, it would take the types registered after it at the next
  // reset of the types in this process
  zlk_declaretype_remove(t_cctx::getLocalCctx(), "t_lexvec");
}
