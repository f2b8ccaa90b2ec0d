// The plotters against recording programs that keep what they receive: the
// bytes sent, the command lines, and the errors of programs that cannot start
// or have ended.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include "programs/plot.h"
#include "programs/plot_programs.h"
#include "programs/programs_startup.h"
#include "runtime/standin.h"

namespace {

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class Plot : public ::testing::Test {
 protected:
  std::string dir;
  void SetUp() override {
    char tmpl[] = "/tmp/zlkplotXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    zlk_plot_init();
    signal(SIGPIPE, SIG_IGN);  // as the kernel's start-up does: a write to an ended program fails
  }
  void TearDown() override {
    zlk_plot_reset();
    zlk_gnuplot_setpath(nullptr);
    zlk_grace_setpath(nullptr);
    std::string cmd = "rm -rf " + dir;
    ASSERT_EQ(system(cmd.c_str()), 0);
  }
  // A program that appends its standard input to dir/rec.
  void recordgnuplot() { ASSERT_TRUE(zlk_gnuplot_setpath(("sh -c \"cat >> " + dir + "/rec\"").c_str())); }
  // A program in place of xmgrace that keeps its arguments and what it reads
  // from the descriptor on its command line.
  void recordgrace() {
    const std::string script = dir + "/grace.sh";
    std::ofstream(script) << "#!/bin/sh\necho \"$@\" > " << dir << "/args\nexec cat <&$3 > " << dir << "/in\n";
    ASSERT_EQ(chmod(script.c_str(), 0700), 0);
    ASSERT_TRUE(zlk_grace_setpath(script.c_str()));
  }
};

TEST_F(Plot, PathsAreCopiedAndCleared) {
  std::string p = "/some/gnuplot";
  ASSERT_TRUE(zlk_gnuplot_setpath(p.c_str()));
  p[1] = 'X';
  EXPECT_STREQ(zlk_gnuplot_getpath(), "/some/gnuplot");
  ASSERT_TRUE(zlk_gnuplot_setpath(zlk_gnuplot_getpath() != nullptr ? "/some/gnuplot" : nullptr));
  EXPECT_STREQ(zlk_gnuplot_getpath(), "/some/gnuplot");
  for (auto set : {zlk_gnuplot_setpath, zlk_grace_setpath, zlk_maple_setpath}) {
    ASSERT_TRUE(set("/a"));
    ASSERT_TRUE(set(nullptr));
  }
  EXPECT_EQ(zlk_gnuplot_getpath(), nullptr);
  EXPECT_EQ(zlk_grace_getpath(), nullptr);
  EXPECT_EQ(zlk_maple_getpath(), nullptr);
}

TEST_F(Plot, GnuplotReceivesTheTextByteForByte) {
  recordgnuplot();
  EXPECT_TRUE(quiet([] { EXPECT_EQ(plot_plot("data.txt", 1, 2, -1), 0); }));
  EXPECT_TRUE(quiet([] { EXPECT_EQ(plot_plot("it's.txt", 1, 2, 3), 0); }));
  EXPECT_TRUE(quiet([] { EXPECT_EQ(plotps("o'p.ps"), 1); }));
  EXPECT_TRUE(quiet([] { EXPECT_EQ(plotps_end(), 1); }));
  plot_replot();
  plot_new();
  GnuplotQuitApplication();
  EXPECT_EQ(slurp(dir + "/rec"),
            "plot  'data.txt' using 1:2   title \"data.txt\"  \n"
            "splot  'it''s.txt' using 1:2:3   title \"it's.txt\"  \n"
            "set terminal postscript enhanced\n;set term post portrait\nset output 'o''p.ps'\n"
            "set output\nset term pop\n"
            "replot\nreset\nexit\n");
}

TEST_F(Plot, NamesThatCouldRunCommandsAreRefused) {
  recordgnuplot();
  for (const char* name : {"x`touch pwned`.txt", "a\"b", "a\nb", "a\rb"}) {
    EXPECT_TRUE(raises(782, [&] { EXPECT_NE(plot_plot(name, 1, 2, -1), 0); })) << name;
    EXPECT_TRUE(raises(782, [&] { plotps(name); })) << name;
  }
  GnuplotQuitApplication();
  EXPECT_EQ(slurp(dir + "/rec"), "exit\n");  // nothing of the plots was sent
}

TEST_F(Plot, GnuplotThatEndedIsStartedAgain) {
  recordgnuplot();
  ASSERT_TRUE(GnuplotLaunchApplication());
  ASSERT_TRUE(GnuplotExecuteCommand("a\n", 2, nullptr, 0));
  GnuplotQuitApplication();
  EXPECT_FALSE(GnuplotIsRunning());
  EXPECT_TRUE(quiet([] { EXPECT_EQ(plot_plot("d", 3, 4, -1), 0); }));
  GnuplotQuitApplication();
  EXPECT_EQ(slurp(dir + "/rec"), "a\nexit\nplot  'd' using 3:4   title \"d\"  \nexit\n");
}

TEST_F(Plot, ProgramsThatCannotStart) {
  ASSERT_TRUE(zlk_gnuplot_setpath("/nonexistent/gnuplot"));
  const char* old = getenv("PATH");
  const std::string saved = old != nullptr ? old : "";
  setenv("PATH", "/nonexistent", 1);
  EXPECT_TRUE(raises(194, [] { EXPECT_FALSE(GnuplotLaunchApplication()); }));
  EXPECT_TRUE(raises(194, [] { EXPECT_NE(plot_plot("d", 1, 2, -1), 0); }));
  setenv("PATH", saved.c_str(), 1);
  EXPECT_TRUE(raises(197, [] { EXPECT_FALSE(GnuplotExecuteCommand("x\n", 2, nullptr, 0)); }));
  ASSERT_TRUE(zlk_grace_setpath("/nonexistent/xmgrace"));
  EXPECT_TRUE(raises(162, [] { EXPECT_FALSE(GraceLaunchApplication()); }));
  EXPECT_TRUE(raises(159, [] { EXPECT_FALSE(GraceExecuteCommand("x\n", 2, nullptr, 0)); }));
}

TEST_F(Plot, GraceStartsOnItsPipeAndGetsItsTexts) {
  recordgrace();
  t_plotter::setcurrentplotter(t_plotter::getplotter(1));
  EXPECT_TRUE(raises(163, [] { EXPECT_NE(plot_plot("d", 1, 2, 3), 0); }));
  EXPECT_TRUE(quiet([] { EXPECT_EQ(plot_plot("it's.txt", 1, 2, -1), 0); }));
  EXPECT_TRUE(raises(782, [] { plotps("p\"s"); }));
  EXPECT_TRUE(quiet([] { EXPECT_EQ(plotps("o.eps"), 1); }));
  EXPECT_TRUE(quiet([] { EXPECT_EQ(plotps_end(), 1); }));
  GraceQuitApplication();
  EXPECT_FALSE(GraceIsRunning());
  const std::string args = slurp(dir + "/args");
  int fd = -1;
  char tail[16] = "";
  EXPECT_EQ(sscanf(args.c_str(), "-nosafe -dpipe %d %15s", &fd, tail), 2) << args;
  EXPECT_GT(fd, 2);
  EXPECT_STREQ(tail, "-noask");
  EXPECT_EQ(slurp(dir + "/in"),
            "kill g0\ng0 on\nwith g0\nread block \"it's.txt\"\nblock xy \"1:2\"\ntitle \"it's.txt\"\nredraw\n"
            "device \"EPS\" op \"level2\"\nprint to \"o.eps\"\nprint\nexit\n");
}

TEST_F(Plot, FailedWriteToGraceStopsIt) {
  ASSERT_TRUE(zlk_grace_setpath("true"));
  ASSERT_TRUE(GraceLaunchApplication());
  const std::string big(1 << 20, '#');  // more than a pipe holds: the write meets the ended reader
  EXPECT_TRUE(raises(159, [&] { EXPECT_FALSE(GraceExecuteCommand(big.c_str(), big.size(), nullptr, 0)); }));
  EXPECT_FALSE(GraceIsRunning());
  GraceQuitApplication();  // nothing more to stop
}

// gnuplot's own words for ending it, abbreviated as gnuplot allows, in any
// statement of a line; the same words quoted, in a comment or longer are not.
TEST_F(Plot, ALineThatEndsGnuplotIsWaitedFor) {
  recordgnuplot();
  const struct {
    const char* line;
    bool ends;
  } cases[] = {
      {"exit\n", true},          {"  quit\n", true},          {"q\n", true},
      {"ex\n", true},            {"set xrange [0:1]; exit\n", true}, {"exit gnuplot\n", true},
      {"print 'exit'\n", false}, {"print \"a; exit\"\n", false},  {"# exit\n", false},
      {"plot x # ; quit\n", false}, {"exits\n", false},       {"e\n", false},
      {"replot\n", false},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(GnuplotLaunchApplication());
    EXPECT_TRUE(GnuplotExecuteCommand(c.line, strlen(c.line), nullptr, 0));
    EXPECT_EQ(GnuplotIsRunning(), !c.ends) << c.line;
    GnuplotQuitApplication();
  }
  // a line sent in pieces ends gnuplot with its line feed
  ASSERT_TRUE(GnuplotLaunchApplication());
  EXPECT_TRUE(GnuplotExecuteCommand("quit", 4, nullptr, 0));
  EXPECT_TRUE(GnuplotIsRunning());
  EXPECT_TRUE(GnuplotExecuteCommand("\n", 1, nullptr, 0));
  EXPECT_FALSE(GnuplotIsRunning());
}

}  // namespace
