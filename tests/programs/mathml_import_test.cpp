// MathML content markup read from a stream gives the tree that the grammar
// builds for the same expression written in the script language; markup that
// has no conversion gives no tree and a numbered error, and the stream is read
// exactly up to the end tag.
#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdio>
#include <string>
#include "language/frontend/treeparse.h"
#include "language/tree_dump.h"
#include "programs/mathml_import.h"
#include "runtime/standin.h"

namespace {

const std::string kMath = "<math xmlns='http://www.w3.org/1998/Math/MathML'>";

// The markup through a stream; rest receives what the import left unread.
treeabs* frommarkup(const std::string& text, std::string* rest = nullptr) {
  FILE* f = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
  EXPECT_NE(f, nullptr);
  t_mathml_decode request{f, -1, nullptr};
  EXPECT_EQ(mldecodeparse(&request), 1);
  EXPECT_EQ(request.error, 0);
  if (rest) {
    rest->clear();
    for (int c; (c = getc(f)) != EOF;) *rest += char(c);
  }
  fclose(f);
  return request.tree;
}

std::string dumpmarkup(const std::string& body) {
  std::string dump;
  EXPECT_TRUE(quiet([&] {
    treeabs* t = frommarkup(kMath + body + "</math>");
    dump = t ? tree_dump(t) : "no tree";
    if (t) tree_delete(t);
  })) << body;
  return dump;
}

// The tree the grammar makes of the right side of "x = text;".
std::string dumpscript(const std::string& text) {
  tree_stmt_init();
  zlk_seterrorflag(0);
  sttreeparse p{};
  const std::string statement = "x = " + text + ";";
  EXPECT_EQ(tree_parse_text(p, statement.c_str(), nullptr), 0) << text;
  const std::string d = tree_dump(p.root);
  tree_parse_release(p);
  const std::string head = "list(cmd(display(affect(symbole(\"x\"), ";
  if (d.compare(0, head.size(), head) != 0) return "unexpected: " + d;
  return d.substr(head.size(), d.size() - head.size() - 4);
}

TEST(MathmlImport, GivesTheTreeOfTheSameScriptExpression) {
  const struct {
    const char* markup;
    const char* script;
  } cases[] = {
      {"<cn>42</cn>", "42"},
      {"<cn type='integer'> -7 </cn>", "-7"},
      {"<cn type=\"rational\">3<sep/>4</cn>", "3/4"},
      {"<cn type=\"real\">1.5*10^(-3)</cn>", "1.5E-3"},
      {"<cn type=\"real\">2*10^7</cn>", "2E7"},
      {"<cn type='real'> 0.75 </cn>", "0.75"},
      {"<apply><power/><ci>a</ci><ci>b</ci><ci>c</ci></apply>", "(a^b)^c"},
      {"<apply><plus/><apply><power/><ci>a</ci><cn>2</cn></apply><cn>1</cn></apply>", "a^2+1"},
      {"<apply><plus/><ci>a</ci><ci>b</ci><ci>c</ci></apply>", "a+b+c"},
      {"<apply><minus/><ci>a</ci></apply>", "-a"},
      {"<apply><minus/><ci>a</ci><ci>b</ci></apply>", "a-b"},
      {"<apply><times/><ci>a</ci><ci>b</ci><ci>c</ci></apply>", "(a*b)*c"},
      {"<apply><divide/><ci>a</ci><ci>b</ci></apply>", "a/b"},
      {"<apply><root/><ci>x</ci></apply>", "x^(1/2)"},
      {"<apply><root/><degree><cn>3</cn></degree><ci>x</ci></apply>", "x^(1/3)"},
      {"<apply><log/><logbase><cn>2</cn></logbase><cn>8</cn></apply>", "log(8)/log(2)"},
      {"<apply><log/><cn>1000</cn></apply>", "log(1000)/log(10)"},
      {"<list><apply><eq/><ci>x</ci><cn>1</cn></apply><apply><eq/><ci>y</ci><cn>2</cn></apply></list>", "[1:2]"},
      {"<list><cn>5</cn><ci>a</ci></list>", "[5:a]"},
      {"<vector><cn>1</cn><cn>2</cn></vector>", "vnumR[1:2]"},
      {"<vector><cn>1</cn><apply><times/><cn>2</cn><imaginaryi/></apply></vector>", "vnumC[1:(2*i)]"},
      {"<vector><cn type='complex-cartesian'>1<sep/>2</cn></vector>", "vnumC[1+2*i]"},
      {"<matrix><matrixrow><cn>1</cn><cn>2</cn></matrixrow><matrixrow><cn>3</cn><cn>4</cn></matrixrow></matrix>",
       "[1,2:3,4]"},
      {"<semantics><ci>a</ci><annotation>ignored</annotation></semantics>", "a"},
      {"<pi/>", "pi"},
      {"<exponentiale/>", "exp(1)"},
      {"<interval><cn>1</cn><cn>2</cn></interval>", "<1|2>"},
      {"<apply><selector/><ci>a</ci><cn>2</cn></apply>", "a[2]"},
      {"<apply><selector/><ci>m</ci><cn>1</cn><cn>2</cn></apply>", "m[1,2]"},
      {"<apply><max/><cn>1</cn><ci>b</ci></apply>", "max(1,b)"},
      {"<apply><factorial/><cn>5</cn></apply>", "fac(5)"},
      {"<apply><sin/><ci>a</ci></apply>", "sin(a)"},
      {"<apply><abs/><cn>-2</cn></apply>", "abs(-2)"},
      {"<apply><exp/><cn>1</cn></apply>", "exp(1)"},
      {"<apply><determinant/><ci>m</ci></apply>", "det(m)"},
  };
  for (const auto& c : cases) EXPECT_EQ(dumpmarkup(c.markup), dumpscript(c.script)) << c.markup;
}

// Constants written as entities (the kernel's own export writes i so) are read
// by name.
TEST(MathmlImport, ReadsNamedConstants) {
  EXPECT_EQ(dumpmarkup("<cn type='constant'> &ImaginaryI; </cn>"), dumpmarkup("<imaginaryi/>"));
  EXPECT_EQ(dumpmarkup("<cn type='constant'>&pi;</cn>"), dumpscript("pi"));
  EXPECT_EQ(dumpmarkup("<cn type='complex-cartesian'>1<sep/>2</cn>"),
            dumpmarkup("<apply><plus/><cn>1</cn><apply><times/><cn>2</cn><imaginaryi/></apply></apply>"));
}

TEST(MathmlImport, MarkupWithoutConversionGivesNoTree) {
  const struct {
    const char* body;
    int error;
  } cases[] = {
      {"<merror><mtext>division by zero</mtext></merror>", 612},
      {"<apply><plus/><cn>1</cn><bogus/></apply>", 783},
      {"<apply><inverse/><ci>a</ci></apply>", 783},
      {"<apply><gcd/><cn>4</cn><cn>6</cn></apply>", 783},
      {"<apply><ci>f</ci><cn>1</cn></apply>", 783},
      {"<cn base='16'>FF</cn>", 783},
      {"<cn>12abc</cn>", 783},
      {"<cn type='real'>1e</cn>", 783},
      {"<cn type='constant'>&NaN;x</cn>", 783},
      {"<apply><plus/><cn>1</cn></math>", 112},
      // the language has no empty array
      {"<matrix/>", 112},
      {"<matrix></matrix>", 112},
      {"<matrix><matrixrow/></matrix>", 112},
      {"<matrix><matrixrow><cn>1</cn></matrixrow><matrixrow/></matrix>", 112},
      {"<vector/>", 112},
      {"<list/>", 112},
      {"<set></set>", 112},
      {"<apply><plus/><cn>1</cn><list/></apply>", 112},
  };
  for (const auto& c : cases) {
    treeabs* t = reinterpret_cast<treeabs*>(1);
    EXPECT_TRUE(raises(c.error, [&] { t = frommarkup(kMath + c.body + "</math>"); })) << c.body;
    EXPECT_EQ(t, nullptr) << c.body;
  }
  // a root element other than math, and a stream that ends first
  const struct {
    std::string text;
    int error;
  } whole[] = {{"<apply><plus/></apply>", 783}, {kMath + "<cn>1</cn>", 112}, {"", 112}};
  for (const auto& c : whole) {
    treeabs* t = reinterpret_cast<treeabs*>(1);
    EXPECT_TRUE(raises(c.error, [&] { t = frommarkup(c.text); })) << c.text;
    EXPECT_EQ(t, nullptr) << c.text;
  }
}

// A program that stops writing before the end tag, its output still open,
// fails the read after a pause instead of holding the session.
TEST(MathmlImport, AnswerWithoutEndTagOnAnOpenPipeFails) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const std::string text = kMath + "<cn>1</cn>\"\n";
  ASSERT_EQ(write(fds[1], text.data(), text.size()), ssize_t(text.size()));
  FILE* f = fdopen(fds[0], "r");
  ASSERT_NE(f, nullptr);
  setvbuf(f, nullptr, _IONBF, 0);
  treeabs* t = reinterpret_cast<treeabs*>(1);
  bool stalled = false;
  EXPECT_TRUE(raises(108, [&] { t = mathml_loadpipe(f, &stalled); }));
  EXPECT_EQ(t, nullptr);
  EXPECT_TRUE(stalled);
  fclose(f);
  close(fds[1]);
}

TEST(MathmlImport, StopsRightAfterTheEndTag) {
  std::string rest;
  treeabs* t = nullptr;
  EXPECT_TRUE(quiet([&] { t = frommarkup(kMath + "<cn>1</cn></math>\"\nprint(next);\n", &rest); }));
  ASSERT_NE(t, nullptr);
  tree_delete(t);
  EXPECT_EQ(rest, "\"\nprint(next);\n");
  // an end tag split across the parser's reads, with blanks and line breaks
  // between the elements
  std::string big = kMath + "<apply><plus/>\n";
  for (int i = 0; i < 3000; ++i) big += "  <cn>1</cn>\n";
  big += "</apply></math>tail";
  EXPECT_TRUE(quiet([&] { t = frommarkup(big, &rest); }));
  ASSERT_NE(t, nullptr);
  tree_delete(t);
  EXPECT_EQ(rest, "tail");
}

}  // namespace
