// The side panes and the preference dialog, in a toolkit program with a
// display (a virtual one in the tests).
#include <gtest/gtest.h>
#include <functional>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/spinctrl.h>
#include "desk_history.h"
#include "desk_panes.h"
#include "desk_prefdialog.h"

namespace {

class DeskWindow : public ::testing::Test {
 protected:
  void SetUp() override { m_frame = new wxFrame(nullptr, wxID_ANY, "test"); }
  void TearDown() override { m_frame->Destroy(); }
  wxFrame* m_frame = nullptr;
};

// A line-editing record over a history of n entries "x=1;" .. "x=n;".
struct t_history {
  explicit t_history(int n) {
    rec.histfn = &idehistory;
    rec.histdata = hist;
    for (int i = 1; i <= n; ++i) idehistory(hist, &rec, IDEHIST_ENTER, wxString::Format("x=%d;\n", i).c_str().AsChar());
  }
  ~t_history() { delete hist; }
  idehistory_t* hist = idehistory_init();
  ideeditline rec;
};

TEST_F(DeskWindow, HistoryPaneShowsTheNewestHundredOldestFirst) {
  struct t_case {
    int entries;
    int shown;
  } cases[] = {{250, 100}, {3, 3}, {0, 0}};
  for (const t_case& k : cases) {
    t_history h(k.entries);
    wxListBox* list = idehistoryframe_create(m_frame, &h.rec);
    ASSERT_EQ(int(list->GetCount()), k.shown) << k.entries;
    if (k.shown) {
      EXPECT_EQ(list->GetString(0), wxString::Format("x=%d;", k.entries - k.shown + 1));
      EXPECT_EQ(list->GetString(k.shown - 1), wxString::Format("x=%d;", k.entries));
    }
    idehistoryframe_add(list, "y=1;");
    EXPECT_EQ(list->GetString(list->GetCount() - 1), "y=1;");
    list->Destroy();
  }
  // a record without history fills nothing
  ideeditline none;
  wxListBox* list = idehistoryframe_create(m_frame, &none);
  EXPECT_EQ(list->GetCount(), 0u);
  list->Destroy();
}

TEST_F(DeskWindow, DoubleClickSendsTheChosenLinesAndOneMoreLineFeed) {
  t_history h(4);
  wxListBox* list = idehistoryframe_create(m_frame, &h.rec);
  EXPECT_EQ(idehistoryframe_text(list), "");
  list->SetSelection(1);
  EXPECT_EQ(idehistoryframe_text(list), "x=2;\n\n");
  list->SetSelection(3);
  EXPECT_EQ(idehistoryframe_text(list), "x=2;\nx=4;\n\n");
  list->Destroy();
}

TEST_F(DeskWindow, PreferenceDialogKeepsItsLimitsAndPaths) {
  idepreference p;
  p.buffersize = 20000;
  p.gnuplotsystempath = true;
  p.gnuplotcustompath = "/opt/gnuplot";
  p.gracesystempath = false;
  p.gracecustompath = "/opt/grace";
  p.language = "en";
  PreferenceDialog dlg(m_frame, "prefs", p);
  const idepreference same = dlg.GetPreference();
  EXPECT_EQ(same.buffersize, 20000);
  EXPECT_TRUE(same.gnuplotsystempath);
  EXPECT_EQ(same.gnuplotcustompath, "/opt/gnuplot");
  EXPECT_FALSE(same.gracesystempath);
  EXPECT_EQ(same.gracecustompath, "/opt/grace");
  EXPECT_EQ(same.language, "en");
  EXPECT_EQ(same.commandlinecolour, p.commandlinecolour);
  // the line limit cannot go below its floor
  wxSpinCtrl* spin = nullptr;
  std::function<void(wxWindow*)> walk = [&](wxWindow* w) {
    if (auto* s = dynamic_cast<wxSpinCtrl*>(w)) spin = s;
    for (wxWindow* c : w->GetChildren()) walk(c);
  };
  walk(&dlg);
  ASSERT_NE(spin, nullptr);
  spin->SetValue(5000);
  EXPECT_EQ(dlg.GetPreference().buffersize, IDEPREF_BUFFERMIN);
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  wxApp::SetInstance(new wxApp);
  if (!wxEntryStart(argc, argv)) {
    fprintf(stderr, "SKIPPED: no display for the window units\n");
    return 77;
  }
  wxTheApp->CallOnInit();
  const int r = RUN_ALL_TESTS();
  wxEntryCleanup();
  return r;
}
