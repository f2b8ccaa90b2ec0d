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
      {"a . b", {{262, "a"}, {609, ""}, {262, "b"}}},
      {"a. b", {{260, "a."}, {262, "b"}}},
      {"a.b", {{260, "a.b"}}},
      {"x'", {{262, "x'"}}},
      {"2.5D3", {{261, "2.5E3"}}},
      {"1d5", {{261, "1E5"}}},
      {"1e5", {{261, "1e5"}}},
      {"1.", {{261, "1."}}},
      {".5", {{261, ".5"}}},
      {"1...3", {{261, "1."}, {46, ""}, {261, ".3"}}},
      {"1e", {{259, "1"}, {262, "e"}}},
      {"1e+x", {{259, "1"}, {262, "e"}, {'+', ""}, {262, "x"}}},
      {"12 a", {{259, "12"}, {262, "a"}}},
      {"a**b^c", {{262, "a"}, {610, ""}, {262, "b"}, {610, ""}, {262, "c"}}},
      {"a&*b & c && d", {{262, "a"}, {607, ""}, {262, "b"}, {608, ""}, {262, "c"}, {602, ""}, {262, "d"}}},
      {"== != < <= > >= || @ ...", {{595, ""}, {596, ""}, {597, ""}, {598, ""}, {599, ""}, {600, ""},
                                    {601, ""}, {603, ""}, {606, ""}}},
      {"\r", {{13, ""}}},
      {"\"ab\"\"c\"", {{278, "ab\"c"}}},
      {"\"a\nb\"", {{278, "a\nb"}}},
      {"\"open", {{'"', ""}, {262, "open"}}},
      {"I i MACRO macro exit quit", {{258, ""}, {258, ""}, {440, ""}, {440, ""}, {502, ""}, {502, ""}}},
      {"_affc _affhomog NUMQUADINT xyz_to_ell", {{284, ""}, {287, ""}, {479, ""}, {594, ""}}},
      {"a /* x /* y */ z */ b", {{262, "a"}, {262, "b"}}},
      {"a // rest\nb", {{262, "a"}, {262, "b"}}},
      {"\xff", {{255, ""}}},
  };
  for (auto& c : cases) {
    t_scan s(c.text);
    EXPECT_EQ(s.tokens, c.tokens) << "text: " << c.text;
  }
}

TEST(Scanner, NumberBacksUpExactly) {
  // the reader's position is just after the token: the rest is what the next pass reads
  t_scan s("1e+;");
  EXPECT_EQ(s.tokens, (std::vector<t_token>{{259, "1"}, {262, "e"}, {'+', ""}, {';', ""}}));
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
  EXPECT_EQ(s.tokens, (std::vector<t_token>{{262, "a"}}));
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
      {"set x\n  end $", {{263, "set x"}, {263, "\n"}, {265, ""}, {'$', ""}}},
      {"gnuplot_end;", {{265, ""}, {';', ""}}},
      {"end\n", {{263, "end"}, {263, "\n"}}},
      {"x=end;\n", {{263, "x=end;"}, {263, "\n"}}},
      {"  %a = 1;\n", {{264, "  %a = 1;"}, {263, "\n"}}},
      {"%a \\\nb\n", {{264, "%a \\\nb"}, {263, "\n"}}},
      {" %a\n", {{264, " %a"}, {263, "\n"}}},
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
      {"x := 1;\n end ;\n", {{269, "x := 1;\n"}, {272, ""}, {';', ""}}},
      {"a\\\n\nb\\\nc\nd\n", {{271, "a\\\n\nb\\\nc\n"}, {269, "d\n"}}},
      {"%a\n", {{264, "%a"}, {269, "\n"}}},
      {" %a\n", {{269, " %a\n"}}},
      {"\n", {{269, "\n"}}},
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
  EXPECT_EQ(s.tokens, (std::vector<t_token>{{269, "x := 1;\n"}}));
}

TEST(Keywords, TableAndSearch) {
  EXPECT_STREQ(tab_mots_cles[ZLK_NB_MOTS_CLES - 1].mot, "xyz_to_ell");
  for (int i = 1; i < ZLK_NB_MOTS_CLES; ++i)
    EXPECT_LT(strcmp(tab_mots_cles[i - 1].mot, tab_mots_cles[i].mot), 0) << tab_mots_cles[i].mot;
  for (int i = 0; i < ZLK_NB_MOTS_CLES; ++i) EXPECT_EQ(rec_id(tab_mots_cles[i].mot), tab_mots_cles[i].code);
  // "MACRO" and "macro" share the code: the first row is found
  ASSERT_GE(zlk_findkeyword(440), 0);
  EXPECT_STREQ(tab_mots_cles[zlk_findkeyword(440)].mot, "MACRO");
  EXPECT_EQ(zlk_findkeyword(604), -1);
  EXPECT_EQ(zlk_get_keywords(), tab_mots_cles);
  EXPECT_EQ(rec_id("Abs"), 262);  // case matters
  zlk_register_declaretype(100, "t_lexvec", true, true, false, false, true);
  EXPECT_EQ(rec_id("t_lexvec"), 279);
}
