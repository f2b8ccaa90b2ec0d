// The kernel on its runner thread, driven as the console drives it: a handler
// answers the runner's events. The kernel starts once per process, so the
// cases run in order on one kernel; the last one quits it.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>
#include <chrono>
#include <functional>
#include <string>
#include <wx/app.h>
#include "desk_history.h"
#include "desk_runner.h"
#include "language/interp/runpile.h"
#include "runtime/system/system.h"

namespace {

struct t_console : wxEvtHandler {
  ZelkHandover handover;
  wxString answer;
  ZelkRendezvous start;
  ZelkThread* runner = nullptr;
  ZelkOutputBuffer* out = nullptr;
  ideeditline* rec = nullptr;
  std::string output;
  int prompts = 0, msgerrors = 0, exits = 0, languages = 0;

  t_console() {
    Bind(wxEVT_STARTELGETS, [this](wxCommandEvent& e) {
      rec = static_cast<ideeditline*>(e.GetClientData());
      ++prompts;
    });
    Bind(wxEVT_ZELK_PRINTF, [this](wxCommandEvent&) { drain(); });
    Bind(wxEVT_ZELK_MSGERROR, [this](wxCommandEvent& e) {
      delete static_cast<ZelkLocation*>(e.GetClientData());
      ++msgerrors;
    });
    Bind(wxEVT_ZELK_NORMALEXIT, [this](wxCommandEvent&) { ++exits; });
    Bind(wxEVT_ZELK_CHANGELANGUAGE, [this](wxCommandEvent& e) {
      delete static_cast<wxString*>(e.GetClientData());
      ++languages;
    });
  }
  void drain() {
    size_t len;
    while (const char* p = out->getstring(&len)) {
      output.append(p, len);
      out->release(len);
    }
  }
  void send(const char* line) {
    answer = wxString(line) + "\n";
    handover.resume();
  }
};

t_console* s_console = nullptr;
int s_savedout = -1;

// Handles events until the condition holds; false when it did not within the bound.
bool pump(const std::function<bool()>& until, double seconds = 120) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    // every handler with events waiting (the handler itself asserts when none)
    wxAppConsole::GetInstance()->ProcessPendingEvents();
    if (until()) return true;
    usleep(2000);
  }
  wxAppConsole::GetInstance()->ProcessPendingEvents();
  return until();
}

bool has(const std::string& text) { return s_console->output.find(text) != std::string::npos; }

class DeskRunner : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_savedout = dup(1);
    zlk_findzelkdir(nullptr);
    s_console = new t_console;
    s_console->runner = new ZelkThread(&s_console->handover, s_console, &s_console->answer, &s_console->start, nullptr);
    s_console->out = s_console->runner->output();
    ASSERT_EQ(s_console->runner->Run(), wxTHREAD_NO_ERROR);
    s_console->start.meet();
  }
  // The runner closes the process's output when it ends; the test program's
  // own report goes to the streams it had.
  static void TearDownTestSuite() {
    pump([] { return fcntl(1, F_GETFD) == -1; }, 30);
    // then the runner's threads end; the last step of a detached thread after
    // its exit hook is to delete itself, which is left a moment
    pump([] { return zelk_runner_threads() == 0; }, 30);
    usleep(100000);
    dup2(s_savedout, 1);
    if (::testing::UnitTest::GetInstance()->failed_test_count() > 0)
      fprintf(stderr, "---- kernel output ----\n%s\n----\n", s_console->output.c_str());
  }
};

TEST_F(DeskRunner, StartsWithTheBannerAndAsksForALine) {
  ASSERT_TRUE(pump([] { return s_console->prompts == 1; }));
  EXPECT_TRUE(pump([] { return has("**** BIENVENUE SUR ZELK v"); }, 10));
  ASSERT_NE(s_console->rec, nullptr);
  ASSERT_NE(s_console->rec->promptfn, nullptr);
  EXPECT_NE(s_console->rec->histfn, nullptr);
}

TEST_F(DeskRunner, LineRunsAndEntersTheHistory) {
  const size_t before = s_console->output.size();
  s_console->send("a=1+1;");
  ASSERT_TRUE(pump([] { return s_console->prompts == 2; }));
  EXPECT_TRUE(pump([&] { return s_console->output.find('2', before) != std::string::npos; }, 10))
      << s_console->output.substr(before);
  ideeditline* rec = s_console->rec;
  wxString newest;
  ASSERT_EQ(rec->histfn(rec->histdata, rec, IDEHIST_NEXT, 1, &newest), 0);
  EXPECT_EQ(newest, "a=1+1;");
}

TEST_F(DeskRunner, UnknownSetReachesTheConsole) {
  EXPECT_EQ(ideel_set(s_console->rec, 3), -1);
  EXPECT_TRUE(pump([] { return has("unknwon el_set 3\n"); }, 30));
}

// An error is one event, and the kernel goes on only once it is acknowledged.
TEST_F(DeskRunner, RunTimeErrorWaitsForItsAcknowledgement) {
  s_console->send("b=1/0;");
  ASSERT_TRUE(pump([] { return s_console->msgerrors == 1; }));
  pump([] { return s_console->prompts > 2; }, 0.5);
  EXPECT_EQ(s_console->prompts, 2);
  s_console->handover.resume();
  ASSERT_TRUE(pump([] { return s_console->prompts == 3; }));
  EXPECT_EQ(s_console->msgerrors, 1);
  EXPECT_TRUE(pump([] { return has("<merror><mtext>") && has("\a\b\n"); }, 10)) << s_console->output;
}

// The debugger's stops, answered as the editor answers them: the first
// statement of the file, the next after a step, the next breakpoint line after
// a continue; a stop ends the run, and once the debug run has ended the hook
// is gone and the file runs through.
TEST_F(DeskRunner, DebuggerStopsWhereAskedAndLeavesNoHook) {
  char dir[] = "/tmp/zelkdebugXXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string path = std::string(dir) + "/dbg.t";
  FILE* f = fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr);
  fputs("/* five statements */\nd1 = 1;\nd2 = 2;\nd3 = 3;\nd4 = 4; print(\"ran_to_the_end\");\n", f);
  ASSERT_EQ(fclose(f), 0);
  struct t_stop {
    int line;
    long id;
  };
  static std::vector<t_stop> stops;
  s_console->Bind(wxEVT_ZELK_DEBUGSTOP, [&](wxCommandEvent& e) {
    ZelkLocation* loc = static_cast<ZelkLocation*>(e.GetClientData());
    stops.push_back({loc->m_first_line, e.GetExtraLong()});
    delete loc;
  });
  const std::string include = "include \"" + path + "\";";
  // runs the file; true once it is back at a prompt (errors acknowledged)
  auto back = [&](int prompts) {
    return pump([&] {
      if (s_console->msgerrors > 0 && s_console->prompts < prompts) {
        s_console->msgerrors = 0;
        s_console->handover.resume();
      }
      return s_console->prompts == prompts;
    });
  };
  auto stopped = [&](size_t n) { return pump([&] { return stops.size() == n; }, 60); };
  const int errors = s_console->msgerrors;
  s_console->msgerrors = 0;
  int prompts = s_console->prompts;

  iderun_startdebug(nullptr, s_console, wxString(path), {4});
  EXPECT_EQ(iderun_getdebugwin(), s_console);
  s_console->send(include.c_str());
  ASSERT_TRUE(stopped(1));
  EXPECT_EQ(stops[0].line, 1);
  EXPECT_TRUE(iderun_answerstop(stops[0].id, IDEDEBUG_STEP));
  EXPECT_FALSE(iderun_answerstop(stops[0].id, IDEDEBUG_STEP)) << "a stop is answered once";
  ASSERT_TRUE(stopped(2));
  EXPECT_EQ(stops[1].line, 2);
  EXPECT_TRUE(iderun_answerstop(stops[1].id, IDEDEBUG_CONTINUE));
  ASSERT_TRUE(stopped(3));
  EXPECT_EQ(stops[2].line, 4) << "continue goes on to the breakpoint line";
  EXPECT_TRUE(iderun_answerstop(stops[2].id, IDEDEBUG_STOP));
  ASSERT_TRUE(back(++prompts));
  EXPECT_FALSE(has("ran_to_the_end")) << "the stopped statement ran";
  iderun_stopdebug();
  EXPECT_EQ(s_absruninfo.before, nullptr) << "the hook outlives the debug run";

  // ending the debug run while a stop waits answers it
  iderun_startdebug(nullptr, s_console, wxString(path), {});
  s_console->send(include.c_str());
  ASSERT_TRUE(stopped(4));
  iderun_stopdebug();
  ASSERT_TRUE(back(++prompts));
  EXPECT_FALSE(has("ran_to_the_end"));
  EXPECT_EQ(s_absruninfo.before, nullptr);
  EXPECT_EQ(iderun_getdebugwin(), nullptr);

  s_console->send(include.c_str());
  ASSERT_TRUE(back(++prompts));
  EXPECT_TRUE(pump([] { return has("ran_to_the_end"); }, 10));
  EXPECT_EQ(stops.size(), 4u);
  s_console->msgerrors = errors;  // the errors of this case are its own
  unlink(path.c_str());
  rmdir(dir);
}

TEST_F(DeskRunner, QuitEndsWithTheFarewell) {
  s_console->send("quit;");
  ASSERT_TRUE(pump([] { return s_console->exits == 1; }));
  EXPECT_TRUE(pump([] { return has("\n\tSi vous avez apprecie, vous y reviendrez...\n\n"); }, 10));
  EXPECT_EQ(s_console->msgerrors, 1);
}

}  // namespace
