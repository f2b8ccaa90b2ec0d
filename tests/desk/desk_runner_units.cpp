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
#include "runtime/zlk_path.h"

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

TEST_F(DeskRunner, QuitEndsWithTheFarewell) {
  s_console->send("quit;");
  ASSERT_TRUE(pump([] { return s_console->exits == 1; }));
  EXPECT_TRUE(pump([] { return has("\n\tSi vous avez apprecie, vous y reviendrez...\n\n"); }, 10));
  EXPECT_EQ(s_console->msgerrors, 1);
}

}  // namespace
