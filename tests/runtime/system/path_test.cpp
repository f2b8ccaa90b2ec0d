#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "runtime/system/zlk_path.h"
#include "test_folders.h"

namespace {

// Sets or unsets an environment variable for the life of the object.
struct t_env {
  std::string name;
  bool had;
  std::string old;
  t_env(const char* n, const char* v) : name(n) {
    const char* o = getenv(n);
    had = o != nullptr;
    if (had) old = o;
    if (v)
      setenv(n, v, 1);
    else
      unsetenv(n);
  }
  ~t_env() {
    if (had)
      setenv(name.c_str(), old.c_str(), 1);
    else
      unsetenv(name.c_str());
  }
};

// The installation directory goes back to what the other tests expect.
struct t_restoredir {
  ~t_restoredir() { zlk_findzelkdir(nullptr); }
};

std::string tempdir() {
  char name[] = "/tmp/zlkpathXXXXXX";
  return mkdtemp(name);
}

void touch(const std::string& path) {
  FILE* f = fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr) << path;
  fclose(f);
}

}  // namespace

TEST(Path, ZelkdirWins) {
  t_restoredir restore;
  t_env env("ZELKDIR", "/z");
  for (const char* prog : {"/usr/bin/zelk", "zelk", "./zelk", (const char*)nullptr}) {
    zlk_findzelkdir(prog);
    EXPECT_STREQ(zlk_getzelkdir(), "/z/");
    EXPECT_STREQ(zlk_getzelkdir_sharelib(), "/z/share/zelk/lib/");
    EXPECT_STREQ(zlk_getzelkdir_sharelibstl(), "/z/share/zelk/libstl/");
  }
}

TEST(Path, ProgramDirectory) {
  t_restoredir restore;
  t_env env("ZELKDIR", nullptr);
  zlk_findzelkdir("C:\\prog\\bin\\desk.exe");
  EXPECT_STREQ(zlk_getzelkdir(), "C:\\prog\\bin/");
  zlk_findzelkdir("/opt/zelk/zelk");
  EXPECT_STREQ(zlk_getzelkdir(), "/opt/zelk/");
  EXPECT_STREQ(zlk_getzelkdir_sharelib(), "/opt/zelk/share/zelk/lib/");
  // Without a usable program path: the directory of the running program.
  zlk_findzelkdir(nullptr);
  EXPECT_STREQ(zlk_getzelkdir(), (test_build_dir() + "/").c_str());
}

// A program started by its bare name was found through PATH: a file of that name in
// the working directory must not make the working directory the installation.
TEST(Path, BareNameSearchesPathNotTheWorkingDirectory) {
  t_restoredir restore;
  t_env env("ZELKDIR", nullptr);
  const std::string cwd = tempdir(), inst = tempdir(), other = tempdir();
  touch(cwd + "/zelk");
  touch(inst + "/zelk");
  char old[1024];
  ASSERT_NE(getcwd(old, sizeof old), nullptr);
  ASSERT_EQ(chdir(cwd.c_str()), 0);
  {
    t_env path("PATH", (other + ":" + inst + ":/usr/bin").c_str());
    zlk_findzelkdir("zelk");
    EXPECT_EQ(std::string(zlk_getzelkdir()), inst + "/");
  }
  {
    // A relative path with a separator was started from the working directory.
    mkdir((cwd + "/sub").c_str(), 0700);
    touch(cwd + "/sub/zelk");
    zlk_findzelkdir("sub/zelk");
    EXPECT_EQ(std::string(zlk_getzelkdir()), cwd + "/sub/");
  }
  {
    // Found nowhere on PATH: the running program's directory, still not the cwd.
    t_env path("PATH", other.c_str());
    zlk_findzelkdir("zelk");
    EXPECT_STREQ(zlk_getzelkdir(), (test_build_dir() + "/").c_str());
  }
  ASSERT_EQ(chdir(old), 0);
  for (const std::string& f : {cwd + "/zelk", cwd + "/sub/zelk", inst + "/zelk"}) remove(f.c_str());
  for (const std::string& d : {cwd + "/sub", cwd, inst, other}) rmdir(d.c_str());
}

TEST(Path, Strconcat) {
  struct Case {
    const char *a, *b;
    size_t size;
    const char* want;
    int fits;
  } cases[] = {
      {"abcd", "efgh", 10, "abcdefgh", 1},
      {"abcde", "fghij", 10, "abcdefghi", 0},
      {"abcdefghijklmn", "", 10, "abcdefghi", 1},  // the first text cut, nothing to append
      {"abcdefghijklmn", "x", 10, "abcdefghi", 0},
      {"", "", 1, "", 1},
      {"ab", "cdefghi", 10, "abcdefghi", 1},
  };
  for (const Case& c : cases) {
    char buf[16];
    memset(buf, '#', sizeof buf);
    EXPECT_EQ(zlk_strconcat(buf, c.a, c.b, c.size), c.fits) << c.a << "+" << c.b;
    EXPECT_STREQ(buf, c.want);
    EXPECT_EQ(buf[c.size], '#');  // nothing written past the size
  }
  char buf[10];
  EXPECT_EQ(zlk_strconcat3(buf, "ab", "cd", "efg", 10), 1);
  EXPECT_STREQ(buf, "abcdefg");
  EXPECT_EQ(zlk_strconcat3(buf, "ab", "cd", "efghij", 10), 0);
  EXPECT_STREQ(buf, "abcdefghi");
  EXPECT_EQ(zlk_strconcat3(buf, "abcde", "fghij", "k", 10), 0);
  EXPECT_STREQ(buf, "abcdefghi");
}

TEST(Path, AbsoluteAndFiles) {
  EXPECT_EQ(zlk_IsAbsolutePath("/x"), 1);
  EXPECT_EQ(zlk_IsAbsolutePath("\\x"), 1);
  EXPECT_EQ(zlk_IsAbsolutePath("c:x"), 1);
  EXPECT_EQ(zlk_IsAbsolutePath("x/y"), 0);
  EXPECT_EQ(zlk_IsAbsolutePath(""), 0);
  EXPECT_EQ(zlk_fileexists("/"), 0);  // a directory
  EXPECT_EQ(zlk_fileexists((test_build_dir() + "/zelk").c_str()), 1);
  EXPECT_EQ(zlk_fileexists("/nonexistent/zelk"), 0);
  char cwd[ZLK_PATH_BUFSIZE + 1];
  zlk_pwd(cwd);
  char want[1024];
  ASSERT_NE(getcwd(want, sizeof want), nullptr);
  EXPECT_EQ(std::string(cwd), std::string(want) + "/");
}
