/*
 * Parses short macro texts, runs the tree optimiser on the declared procedure's body and looks for
 * fragments in the dumped result. The tests that start from text go through one helper that
 * parses, optimises, dumps and frees, so they compare plain strings and hold no tree. Failure
 * messages carry the whole dump.
 */
#include <gtest/gtest.h>
#include <string>
#include "language/interp/macro.h"
#include "language/tree_dump.h"
#include "language/frontend/tree_stmt.h"
#include "language/frontend/treeparse.h"
#include "runtime/errors/errors.h"
#include "treeabs_kinds.h"

namespace {

// The optimised body of the one procedure declared by the text, dumped.
std::string optimised(const char* text) {
  tree_stmt_init();
  // Resets the error flag before parsing, so that a value left by an earlier text does not carry
  // over.
  zlk_seterrorflag(0);
  sttreeparse p{};
  EXPECT_EQ(tree_parse_text(p, text, nullptr), 0) << text;
  std::string out = "no declaration";
  treeabs* decl = p.root ? lpara_gettree(p.root->children, 1) : nullptr;  // cmd
  if (decl) decl = lpara_gettree(decl->children, 1);
  // For any other kind of tree the result stays "no declaration", which then shows up in the
  // failure message.
  if (decl && decl->kind == et_macro_declare) {
    treeabs* body = tree_opt_macro(lpara_gettree(decl->children, 3));
    out = tree_dump(body);
    // The optimised body is freed separately from the parse, and only after the dump has been
    // copied into out.
    tree_delete(body);
  }
  tree_parse_release(p);
  return out;
}

bool has(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// A single returned product fuses, even after an ordinary assignment; a second return, a sum or an
// assignment to _cleaneps keeps the plain loop.
TEST(TreeOpt, SumOfOneProductBecomesFusedMultiplyAdd) {
  struct t_case {
    const char* text;
    bool fused;
  } cases[] = {
      {"macro f[a, b] { return sum k = 1 to 3 { return a*b; }; };", true},
      {"macro f[a, b] { return sum k = 1 to 3 { c = 1$ return a*b; }; };", true},
      {"macro f[a, b] { return sum k = 1 to 3 { return a*b; return a*b; }; };", false},
      {"macro f[a, b] { return sum k = 1 to 3 { return a*b; return a; }; };", false},
      {"macro f[a, b] { return sum k = 1 to 3 { return a+b; }; };", false},
      {"macro f[a, b] { return sum k = 1 to 3 { _cleaneps = 1e-5$ return a*b; }; };", false},
  };
  for (const t_case& c : cases) {
    const std::string d = optimised(c.text);
    EXPECT_EQ(has(d, "sumforfma("), c.fused) << c.text << "\n" << d;
    EXPECT_EQ(has(d, "sumforfma_return("), c.fused) << c.text << "\n" << d;
    // The parenthesis belongs to the pattern: "sumfor(" does not occur inside "sumforfma(", so the
    // two forms cannot be confused.
    EXPECT_EQ(has(d, "sumfor("), !c.fused) << c.text << "\n" << d;
  }
}

TEST(TreeOpt, ReadsBorrowUnlessTheStatementCallsAProcedure) {
  const std::string plain = optimised("macro f[a] { b = a + 1$ };");
  EXPECT_TRUE(has(plain, "symboleval_nd(\"a\")")) << plain;
  const std::string call = optimised("macro f[a] { b = a + %g[1]$ };");
  EXPECT_FALSE(has(call, "symboleval_nd(\"a\")")) << call;
  EXPECT_TRUE(has(call, "symboleval(\"a\")")) << call;
}

// x + x reads x twice in one statement, so neither read takes. A loop body runs again and would
// need an x declared outside it once more, whereas an x declared inside is new on each pass.
TEST(TreeOpt, LastReadOfAPrivateVariableTakesItsValue) {
  struct t_case {
    const char* text;
    const char* taking;  // expected dump fragment, or null when no read may take
  } cases[] = {
      {"macro f { private x$ x = 1$ y = x + 1$ };", "symboleval_d(\"x\")"},
      {"macro f { private x$ x = 1$ y = x + x$ };", nullptr},
      {"macro f { private x$ x = 1$ for j = 1 to 2 { y = x + 1$ }; };", nullptr},
      {"macro f { for j = 1 to 2 { private x$ x = j$ y = x + 1$ }; };", "symboleval_d(\"x\")"},
      {"macro f { private x$ x = 1$ y = x + 1$ make_link((z, w)); };", nullptr},
  };
  for (const t_case& c : cases) {
    const std::string d = optimised(c.text);
    if (c.taking)
      EXPECT_TRUE(has(d, c.taking)) << c.text << "\n" << d;
    else
      EXPECT_FALSE(has(d, "symboleval_d(")) << c.text << "\n" << d;
  }
}

TEST(TreeOpt, QuietSilencesTheDisplaysThatFollow) {
  const std::string d = optimised("macro q { \"a\"; _quiet on; \"b\"; _quiet off; \"c\"; };");
  const size_t a = d.find("display(texte(\"a\")");
  const size_t b = d.find("nodisplay(texte(\"b\")");
  const size_t c = d.find("display(texte(\"c\")");
  EXPECT_NE(a, std::string::npos) << d;
  EXPECT_NE(b, std::string::npos) << d;
  EXPECT_NE(c, std::string::npos) << d;
  // "display(" also matches within "nodisplay(", so finding a and c above does not prove they are
  // displayed; these two checks do.
  EXPECT_EQ(d.find("nodisplay(texte(\"a\")"), std::string::npos) << d;
  EXPECT_EQ(d.find("nodisplay(texte(\"c\")"), std::string::npos) << d;
}

// Calls the optimiser directly, since optimised() would turn a null body into the text "null".
TEST(TreeOpt, EmptyBodyGivesNull) { EXPECT_EQ(tree_opt_macro(nullptr), nullptr); }

}  // namespace
