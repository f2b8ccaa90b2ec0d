// The script library read from folders of ".t" files, and the native extension
// libraries named by "libstldll.dat".
#include <dlfcn.h>
#include <stdlib.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "language/interp_testing.h"
#include "language/interp/libstl.h"
#include "language/interp/macro.h"
#include "language/frontend/tree_stmt.h"
#include "runtime/console/console.h"
#include "runtime/standin.h"
#include "test_folders.h"

namespace {

namespace fs = std::filesystem;

// Fixture for the tests of this file that need a running interpreter. Each test gets an empty
// temporary folder, writes ".t" files into it, loads it into the inherited ctx and then asks the
// library what was registered. Nothing carries over: TearDown empties the library and deletes the
// folder.
class Library : public InterpWorld {
 protected:
  std::string dir;
  void SetUp() override {
    InterpWorld::SetUp();
    tree_stmt_init();
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/zelklibXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    // The closing slash matters: file and sub-folder names are appended to dir as they are.
    dir = std::string(tmpl) + "/";
  }
  void TearDown() override {
    // Goes before the base class's TearDown, while ctx has not yet been taken down.
    zlk_libstlmacro_unload(&ctx);
    fs::remove_all(dir);
    InterpWorld::TearDown();
  }
  void write(const std::string& name, const std::string& text) {
    // Lets a test name a file in a folder that does not exist yet, as "sub/deeper/low.t".
    fs::create_directories(fs::path(dir + name).parent_path());
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before any load that follows.
    std::ofstream(dir + name) << text;
  }
  // Loads the folder (or a sub-folder of it); no error may be set.
  void load(const std::string& sub = "", bool user = false) {
    EXPECT_TRUE(quiet([&] { zlk_libstlmacro_load(&ctx, (dir + sub).c_str(), true, user); }));
  }
  t_macrostl* find(const char* name) { return zlk_libstlmacro_find(&ctx, name); }
};

TEST_F(Library, VariantsAreChosenByTheirArgumentCount) {
  // Comments are read from the last to the first: the two-argument variant comes first.
  write("one.t",
        "//!zelk extern_function one \"in\"\n"
        "macro one[x] { return x; };\n"
        "//!zelk extern_function two overload=\"one\" \"in,in\"\n"
        "macro two[a, b] { return a; };\n"
        "//!zelk extern_function opt \"in\"\n"
        "macro opt[a, ...] { return a; };\n"
        "macro notexported[z] { return z; };\n");
  load();
  t_macrostl* one = find("one");
  ASSERT_NE(one, nullptr);
  // Both exported variants are held under one name: one[x] directly, and two[a, b] through its
  // overload word.
  ASSERT_EQ(one->getsize(), 2);
  EXPECT_STREQ(one->getPrototype(), "one ( a, b )\none ( x )");
  ASSERT_NE(one->findmacro(1), nullptr);
  EXPECT_STREQ(one->findmacro(1)->getPrototype(), "one ( x )");
  EXPECT_STREQ(one->findmacro(2)->getPrototype(), "one ( a, b )");
  // The count must match exactly; there is no falling back to the nearest variant.
  EXPECT_EQ(one->findmacro(0), nullptr);
  EXPECT_EQ(one->findmacro(3), nullptr);
  EXPECT_FALSE(one->isprivate() || one->isoninit() || one->isuserfunc());
  // "..." counts for nothing.
  ASSERT_NE(find("opt"), nullptr);
  EXPECT_NE(find("opt")->findmacro(1), nullptr);
  // With an overload word, the macro's own name is not registered.
  EXPECT_EQ(find("two"), nullptr);
  EXPECT_EQ(find("notexported"), nullptr);
  EXPECT_EQ(tree_run_getpile(&ctx), pile);  // the file frame is gone
}

TEST_F(Library, ArgumentIntents) {
  using I = t_macrostl1::eintent;
  const I in = t_macrostl1::eintent_in, out = t_macrostl1::eintent_out, inout = t_macrostl1::eintent_inout;
  struct t_case {
    const char* name;
    const char* intents;
    std::vector<I> want;
  } cases[] = {
      {"p1", "\"in,out\"", {in, out}},
      {"p2", "\"in, out\"", {in, in}},  // the space leaves the word unknown
      {"p3", "\"inout,in\"", {inout, in}},
      {"p4", "\"out\"", {out, in}},  // fewer words than arguments
      {"p5", "", {in, in}},          // no quoted list
      {"p6", "\"out,out,out\"", {out, out}},
      {"p7", "\"in\" \"out,out\"", {in, in}},  // the first quoted text only
  };
  std::string text;
  // An empty intents text leaves just the procedure's name on the comment line, which is the p5
  // case.
  for (const t_case& c : cases)
    text += std::string("//!zelk extern_function ") + c.name + " " + c.intents + "\nmacro " + c.name + "[a, b] { };\n";
  write("intents.t", text);
  load();
  for (const t_case& c : cases) {
    t_macrostl* p = find(c.name);
    ASSERT_NE(p, nullptr) << c.name;
    const t_macrostl1* v = p->findmacro(2);
    ASSERT_NE(v, nullptr) << c.name;
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(v->getintent(i), c.want[size_t(i)]) << c.name << " argument " << i;
      // Both out and inout count as output: for p3, argument 0 (inout) gives true and argument 1
      // (in) gives false.
      EXPECT_EQ(v->argisout(i), c.want[size_t(i)] != in) << c.name;
    }
  }
}

// Since comments are read from the last to the first, q's comment creates the entry "p" and its
// oninit is kept; the private of p's own comment comes second and changes nothing.
TEST_F(Library, AttributesOfTheFirstCommentReadApply) {
  write("attr.t",
        "//!zelk extern_function p attribute=\"private\" \"in\"\n"
        "macro p[x] { };\n"
        "//!zelk extern_function q overload=\"p\" attribute=\"oninit\" \"in,in\"\n"
        "macro q[x, y] { };\n"
        "//!zelk extern_function r attribute=\"oninit,shiny,private\" \"\"\n"
        "macro r { };\n");
  FILE* sink = tmpfile();
  FILE* old = zlk_getstdwarn();
  zlk_setstdwarn(sink);
  load();
  // Put back before the first assertion, because a failing ASSERT leaves the test at once and
  // would leave warnings going to the sink.
  zlk_setstdwarn(old);
  std::string out;
  rewind(sink);
  // c is an int so that EOF stays distinct from every character read.
  for (int c; (c = fgetc(sink)) != EOF;) out += char(c);
  fclose(sink);
  ASSERT_NE(find("p"), nullptr);
  EXPECT_EQ(find("p")->getsize(), 2);
  EXPECT_TRUE(find("p")->isoninit());
  EXPECT_FALSE(find("p")->isprivate());
  // An unknown word is reported with the procedure's name and skipped; the words
  // around it still count.
  ASSERT_NE(find("r"), nullptr);
  EXPECT_TRUE(find("r")->isoninit());
  EXPECT_TRUE(find("r")->isprivate());
  // The spaces make r match as a whole word; the bare letter could be found inside another word of
  // the message.
  EXPECT_NE(out.find(" r "), std::string::npos) << out;
  EXPECT_NE(out.find("'shiny'"), std::string::npos) << out;
}

TEST_F(Library, CommentsThatExportNothing) {
  write("ignored.t",
        "//!zelk extern_function sq \"in\"\n"      // declared name "sqr" is longer
        "macro sqr[x] { return x; };\n"
        "//!zelk extern_function a overload=\"b\n"  // overload never closed
        "macro a[x] { };\n"
        "//!zelk extern_function c attribute=\"oninit\n"  // attribute never closed
        "macro c[x] { };\n"
        "//!zelk something d \"in\"\n"
        "macro d[x] { };\n"
        "// !zelk extern_function e \"in\"\n"
        "macro e[x] { };\n"
        "//!zelk extern_function\n");
  load();
  int counter;
  const char* first = zlk_libstlmacro_getfirst(&ctx, counter);
  // A null first name means that the whole library is empty, so this one check covers every
  // comment above.
  EXPECT_EQ(first, nullptr) << first;
}

TEST_F(Library, NestedDeclarationsAreFound) {
  write("nested.t",
        "//!zelk extern_function inner \"in\"\n"
        "macro outer { macro inner[k] { return k; }; };\n");
  load();
  ASSERT_NE(find("inner"), nullptr);
  EXPECT_STREQ(find("inner")->getPrototype(), "inner ( k )");
}

TEST_F(Library, FilesOfTheFolderTree) {
  const char* exported = "//!zelk extern_function %s \"\"\nmacro %s { };\n";
  // The file's path and the macro's name are given apart, so a name found later tells which file
  // was read.
  auto file = [&](const char* path, const char* name) {
    char text[200];
    snprintf(text, sizeof text, exported, name, name);
    write(path, text);
  };
  file("top.t", "top");
  file("sub/deeper/low.t", "low");
  file(".t", "dotonly");
  file("upper.T", "upper");
  file("other.txt", "other");
  file("sub/a.t.bak", "backup");
  // Through this link low.t can also be reached as sub/deeper/back/deeper/low.t. Reading it again
  // would add a second variant, which the size of 1 below rules out.
  fs::create_directory_symlink(dir + "sub", dir + "sub/deeper/back");  // a loop
  load();
  ASSERT_NE(find("low"), nullptr);
  EXPECT_EQ(find("low")->getsize(), 1);
  int counter;
  std::vector<std::string> names;
  for (const char* n = zlk_libstlmacro_getfirst(&ctx, counter); n; n = zlk_libstlmacro_getnext(&ctx, counter))
    names.push_back(n);
  EXPECT_EQ(names, (std::vector<std::string>{"low", "top"}));
  // Three calls were made for two names: low, top, and the one that returned null.
  EXPECT_EQ(counter, 3);
}

TEST_F(Library, UserProceduresReplaceKernelOnes) {
  write("K/s.t", "//!zelk extern_function s \"in\"\nmacro s[x] { };\n");
  write("U/s.t", "//!zelk extern_function s \"in,in\"\nmacro s[x, y] { };\n");
  write("U/sub/t.t", "//!zelk extern_function t \"\"\nmacro t { };\n");
  load("K/");
  load("U/", true);
  t_macrostl* s = find("s");
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->isuserfunc());
  EXPECT_EQ(s->getsize(), 1);
  // The kernel's one-argument variant is gone, not merged with the user's: a load from the other
  // origin replaces the entry, while one from the same origin adds to it.
  EXPECT_EQ(s->findmacro(1), nullptr);
  ASSERT_NE(find("t"), nullptr);
  EXPECT_TRUE(find("t")->isuserfunc());  // a sub-folder of a user folder is the user's too
  // Loading the same user folder again adds variants.
  load("U/", true);
  EXPECT_EQ(find("s")->getsize(), 2);
  // And the kernel folder takes the name back.
  load("K/");
  EXPECT_FALSE(find("s")->isuserfunc());
  EXPECT_EQ(find("s")->getsize(), 1);
  EXPECT_NE(find("s")->findmacro(1), nullptr);
}

TEST_F(Library, UnreadableFolders) {
  const std::string missing = dir + "none/";
  // The same missing folder raises error 307 or passes silently, depending on the flags given. The
  // load helper also passes true as third argument, so a mistyped sub-folder there fails the test.
  EXPECT_TRUE(raises(307, [&] { zlk_libstlmacro_load(&ctx, missing.c_str(), true, true); }));
  EXPECT_TRUE(quiet([&] { zlk_libstlmacro_load(&ctx, missing.c_str(), false, false); }));
}

TEST_F(Library, CompletionOffersPublicProceduresWithTheirPrototypes) {
  write("c.t",
        "//!zelk extern_function sq \"in\"\nmacro sq[x] { return x*x; };\n"
        "//!zelk extern_function sqhidden attribute=\"private\" \"in\"\nmacro sqhidden[x] { };\n");
  load();
  const char** names = nullptr;
  const char** prototypes = nullptr;
  char* completion = nullptr;
  const int n = zlk_completion_fill(&ctx, "sq", 2, &names, &completion, &prototypes);
  std::vector<std::pair<std::string, std::string>> got;
  // Copies the texts, since the arrays are freed below. Entry i of both arrays describes the same
  // procedure.
  for (int i = 0; i < n; ++i) got.emplace_back(names[i], prototypes[i]);
  // Searches instead of comparing whole lists, so other names starting with "sq" do no harm.
  EXPECT_NE(std::find(got.begin(), got.end(), std::make_pair(std::string("sq"), std::string("sq ( x )"))),
            got.end());
  for (const auto& g : got) EXPECT_NE(g.first, "sqhidden");
  free(names);
  free(prototypes);
  free(completion);
}

// ---------------------------------------------------------------- extension libraries

// A folder of its own holding the test libraries and, unless null, the list.
std::string extfolder(const char* list) {
  char tmpl[] = "/tmp/zelkdllXXXXXX";
  if (!mkdtemp(tmpl)) return "";
  const std::string folder = std::string(tmpl) + "/";
  // The loader looks for libraries beside the list, so links put the built ones there.
  for (const char* lib : {"zelktestext.so", "zelktestrefuse.so", "zelktestnoentry.so"})
    fs::create_symlink(std::string(test_build_dir()) + "/tests/extlib/" + lib, folder + lib);
  if (list) std::ofstream(folder + "libstldll.dat") << list;
  return folder;
}

TEST_F(Library, ExtensionLibrariesLoadAndTheirEntryRuns) {
  // blank lines, a final one among them, name no library
  const std::string folder = extfolder("\nzelktestext\r\n \r\n\n");
  zlk_libstldll_load(&ctx, folder.c_str());
  // RTLD_NOLOAD gives a handle only if the library is already in the process, so a non-null result
  // proves that the call above loaded it. The handle counts as a reference, hence the dlclose.
  void* lib = dlopen((folder + "zelktestext.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(lib, nullptr);
  // The entry ran exactly once, and below, it was handed this very context.
  EXPECT_EQ(*static_cast<int*>(dlsym(lib, "testext_calls")), 1);
  EXPECT_EQ(*static_cast<void**>(dlsym(lib, "testext_context")), &ctx);
  dlclose(lib);
  fs::remove_all(folder);
}

TEST(LibraryDeathTest, ExtensionLibraryFailuresStopStartUp) {
  // In this style the child runs the test again from its start and makes a folder with another
  // random name, so the expected message matches that part by a pattern.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct t_case {
    // Null means that no list is written, and the message then names the list itself.
    const char* list;
    const char* shown;  // the end of the path in the message
  } cases[] = {
      {nullptr, "/libstldll\\.dat"},
      {"zelktestext\nzelktestmissing\n", "zelktestmissing\\.so"},
      {"zelktestrefuse\n", "zelktestrefuse\\.so"},
      {"zelktestnoentry\n", "zelktestnoentry\\.so"},
      {"\nzelktestmissing\n", "zelktestmissing\\.so"},  // a blank line before a missing one
  };
  for (const t_case& c : cases) {
    const std::string folder = extfolder(c.list);
    // The message is matched against stderr only, so stdout is joined to it, after a flush that
    // keeps earlier buffered text out. Should the load return, the exit code 0 fails the case.
    EXPECT_EXIT(
        {
          fflush(stdout);
          dup2(fileno(stderr), fileno(stdout));
          t_cctx cctx;
          zlk_libstldll_load(&cctx, folder.c_str());
          fputs("returned\n", stderr);
          exit(0);
        },
        testing::ExitedWithCode(1), std::string("Can't load the file '/tmp/zelkdll[^/']*/") + c.shown + "'")
        << (c.list ? c.list : "no list");
    fs::remove_all(folder);
  }
}

}  // namespace
