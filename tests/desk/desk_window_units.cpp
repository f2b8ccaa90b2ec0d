// The side panes and the preference dialog, in a toolkit program with a
// display (a virtual one in the tests).
#include <gtest/gtest.h>
#include <functional>
#include <wx/app.h>
#include <wx/fdrepdlg.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/print.h>
#include <wx/spinctrl.h>
#include "desk_editor.h"
#include "desk_history.h"
#include "desk_msg.h"
#include "desk_panes.h"
#include "desk_prefdialog.h"
#include "desk_preference.h"
#include "desk_runner.h"
#include "startup/zelk.h"

namespace {

// Gives each test a frame of its own to hold the windows. The frame is released with Destroy and
// not delete, since the toolkit may still have events for it; its child windows go with it.
class DeskWindow : public ::testing::Test {
 protected:
  void SetUp() override { m_frame = new wxFrame(nullptr, wxID_ANY, "test"); }
  void TearDown() override { m_frame->Destroy(); }
  wxFrame* m_frame = nullptr;
};

// A line-editing record over a history of n entries "x=1;" .. "x=n;".
struct t_history {
  // The members are initialised before this body runs, so hist already exists although it is
  // declared further down. The entries go in oldest first, which makes x=n the newest.
  explicit t_history(int n) {
    rec.histfn = &idehistory;
    rec.histdata = hist;
    for (int i = 1; i <= n; ++i) idehistory(hist, &rec, IDEHIST_ENTER, wxString::Format("x=%d;\n", i).c_str().AsChar());
  }
  // The record holds only a plain pointer to the history, so neither the record nor a pane that
  // reads through it may be used after this.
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
      // With 250 entries the list starts at 250 - 100 + 1 = 151 and ends at 250; with 3 it starts
      // at 1.
      EXPECT_EQ(list->GetString(0), wxString::Format("x=%d;", k.entries - k.shown + 1));
      EXPECT_EQ(list->GetString(k.shown - 1), wxString::Format("x=%d;", k.entries));
    }
    // A new command goes to the end of the list, also when the pane was full or empty before.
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
  // With nothing chosen there is not even the extra line feed.
  EXPECT_EQ(idehistoryframe_text(list), "");
  list->SetSelection(1);
  EXPECT_EQ(idehistoryframe_text(list), "x=2;\n\n");
  // The list allows several choices, and selecting index 3 keeps index 1 selected. The lines come
  // in list order, each with its line feed, and the additional one comes once at the end.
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
  // No control has been touched yet, so this checks that the values survive the way into the
  // controls and back. The custom gnuplot path has to be kept even while the system path is the
  // one in use.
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
  // The dialog is searched for its number field through all levels of child windows. If there were
  // several, the last one visited would be taken.
  std::function<void(wxWindow*)> walk = [&](wxWindow* w) {
    if (auto* s = dynamic_cast<wxSpinCtrl*>(w)) spin = s;
    for (wxWindow* c : w->GetChildren()) walk(c);
  };
  walk(&dlg);
  ASSERT_NE(spin, nullptr);
  // The value lies below the floor, and the field raises it to IDEPREF_BUFFERMIN.
  spin->SetValue(5000);
  EXPECT_EQ(dlg.GetPreference().buffersize, IDEPREF_BUFFERMIN);
}

// ---- the script editor ----

class DeskEditor : public DeskWindow {
 protected:
  // The base class makes the frame first, as the page needs a parent. The catalogue is opened
  // before the page is built because its texts are read from there. Showing and sizing the windows
  // gives the text a layout, which the tests on line positions need.
  void SetUp() override {
    DeskWindow::SetUp();
    // the page's texts come from the catalogue
    zelk_finddir(nullptr);
    ASSERT_TRUE(idechangelocale("fr", nullptr));
    m_page = new ideeditorframe(m_frame, wxString());
    m_frame->SetSize(800, 600);
    m_frame->Show();
    m_page->SetSize(m_frame->GetClientSize());
  }
  // The text typed into the page, as the user's changes come.
  void type(const wxString& text) {
    m_page->GetTextCtrl()->SetValue(wxString());
    m_page->GetTextCtrl()->WriteText(text);
    wxTheApp->ProcessPendingEvents();
  }
  wxColour colourat(long pos) {
    wxRichTextAttr a;
    m_page->GetTextCtrl()->GetStyle(pos, a);
    return a.GetTextColour();
  }
  // A click on the page's tool: the event goes from the tool bar up to the page.
  void click(int tool) {
    wxCommandEvent e(wxEVT_TOOL, tool);
    e.SetEventObject(m_page->GetToolBar());
    m_page->GetToolBar()->GetEventHandler()->ProcessEvent(e);
    wxTheApp->ProcessPendingEvents();
  }
  bool enabled(int tool) { return m_page->GetToolBar()->GetToolEnabled(tool); }
  ideeditorframe* m_page = nullptr;
};

TEST_F(DeskEditor, StatusBarShowsTheCaretFromOne) {
  EXPECT_EQ(m_page->GetStatusBar()->GetStatusText(0), "Li:    1 Col:    1");
  type("ab\ncd");
  // Position 4 in "ab\ncd" lies between "c" and "d": with the line feed at 2, that is the second
  // character of the second line.
  m_page->GetTextCtrl()->SetInsertionPoint(4);
  m_page->UpdateStatusBarPos();
  EXPECT_EQ(m_page->GetStatusBar()->GetStatusText(0), "Li:    2 Col:    2");
}

// The colours land on the characters of the text control, and the procedure
// list follows the text.
TEST_F(DeskEditor, TypedTextIsColouredAndItsProceduresListed) {
  const idepreference p = GetPreference();
  const wxString text = "x = sin(y); /* note */ s = \"txt\";\nmacro f(x) {}\n";
  type(text);
  // Code that is neither keyword, comment nor string has to show the control's own text colour, so
  // the expected value is taken from the control.
  const wxColour plain = m_page->GetTextCtrl()->GetForegroundColour();
  struct t_case {
    const char* at;
    wxColour colour;
  } cases[] = {{"x =", plain}, {"sin", p.keywordcolour}, {"(y)", plain}, {"/* note", p.commentcolour},
               {"note */", p.commentcolour}, {"\"txt", p.stringcolour}, {"s =", plain}};
  for (const t_case& c : cases) {
    SCOPED_TRACE(c.at);
    const long pos = text.Find(c.at);
    ASSERT_NE(pos, wxNOT_FOUND);
    EXPECT_EQ(colourat(pos), c.colour);
  }
  ASSERT_EQ(m_page->GetFunctionList()->GetCount(), 1u);
  EXPECT_EQ(m_page->GetFunctionList()->GetString(0), "f(x)");
  EXPECT_TRUE(m_page->GetDocument()->IsModified());
}

TEST_F(DeskEditor, MarginClicksToggleTheLinesBreakpoint) {
  type("a;\nb;\nc;\n");
  const wxRect second = m_page->GetTextCtrl()->LineRect(1);
  ASSERT_GT(second.height, 0);
  // Half the line's height down, so that rounding at the borders cannot lead to a neighbouring
  // line.
  const int y = second.y + second.height / 2;
  EXPECT_EQ(m_page->FindLine(y), 1);
  EXPECT_EQ(m_page->FindLine(second.y + 40 * second.height), -1) << "below the text";
  // The first click sets the breakpoint and the second takes it away, so it should be found only
  // when click is 0. Lines count from 0 here: 1 is the second line.
  for (int click = 0; click < 2; ++click) {
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.SetPosition(wxPoint(3, y));
    m_page->GetMargin()->GetEventHandler()->ProcessEvent(down);
    size_t index;
    EXPECT_EQ(m_page->GetDocument()->FindBreakpoint(1, &index), click == 0);
  }
  EXPECT_EQ(m_page->GetDocument()->GetCountBreakpoint(), 0u);
}

// The dialog's events on the text control: replace once, replace all in
// both directions (each occurrence once), find selecting its match.
TEST_F(DeskEditor, FindDialogEventsEditTheText) {
  auto dialog = [&](wxEventType type, int flags, const char* what, const char* by) {
    wxFindDialogEvent e(type, wxID_ANY);
    e.SetFlags(flags);
    e.SetFindString(what);
    e.SetReplaceString(by);
    m_page->GetEventHandler()->ProcessEvent(e);
    wxTheApp->ProcessPendingEvents();
  };
  wxRichTextCtrl* t = m_page->GetTextCtrl();
  type("abcd");
  type("abcd");
  t->SetInsertionPoint(0);
  dialog(wxEVT_FIND_REPLACE, wxFR_DOWN, "bc", "X");
  EXPECT_EQ(t->GetValue(), "aXd");
  for (int flags : {int(wxFR_DOWN), 0}) {
    type("xax a");
    // The caret goes to the edge the search starts from: position 0 with the downward flag, the
    // end of the text without it.
    t->SetInsertionPoint(flags ? 0 : t->GetLastPosition());
    dialog(wxEVT_FIND_REPLACE_ALL, flags, "a", "aa");
    EXPECT_EQ(t->GetValue(), "xaax aa") << flags;
  }
  type("one two one");
  t->SetInsertionPoint(t->GetLastPosition());
  dialog(wxEVT_FIND, 0, "one", "");
  EXPECT_EQ(t->GetStringSelection(), "one");
  long from = 0, to = 0;
  t->GetSelection(&from, &to);
  // Upward from the end of "one two one" the nearest match starts at 8. Searching on has to pass
  // over the match already selected and reach the one at 0.
  EXPECT_EQ(from, 8);
  dialog(wxEVT_FIND_NEXT, 0, "one", "");
  t->GetSelection(&from, &to);
  EXPECT_EQ(from, 0);
}

// The tools act on the page's text; undo and redo are offered when the text
// has a step to undo or redo.
TEST_F(DeskEditor, ToolBarCommandsEditThePage) {
  wxRichTextCtrl* t = m_page->GetTextCtrl();
  EXPECT_FALSE(enabled(wxID_UNDO));
  EXPECT_FALSE(enabled(wxID_REDO));
  type("a;\nb;\n");
  EXPECT_TRUE(enabled(wxID_UNDO));
  click(wxID_UNDO);
  // The check asks only that the text changed, because a test should not depend on how much the
  // control joins into one step.
  EXPECT_NE(t->GetValue(), "a;\nb;\n");
  EXPECT_TRUE(enabled(wxID_REDO));
  click(wxID_REDO);
  EXPECT_EQ(t->GetValue(), "a;\nb;\n");
  EXPECT_FALSE(enabled(wxID_REDO));

  // Position 4 lies in "b;", so the tool acts on the second line, number 1 when counting from 0.
  // Using it twice sets the breakpoint and removes it again.
  t->SetInsertionPoint(4);
  size_t index;
  for (bool set : {true, false}) {
    click(IDE_CMD_BREAKPOINT);
    EXPECT_EQ(m_page->GetDocument()->FindBreakpoint(1, &index), set);
  }
  // Counts the find dialogs on show that belong to the frame. Find and replace use the same
  // toolkit class, so both are counted, which is why the replace tool brings the number to two.
  auto dialogs = [&] {
    int n = 0;
    for (wxWindow* w : wxTopLevelWindows)
      if (dynamic_cast<wxFindReplaceDialog*>(w) && w->IsShown() && w->GetParent() == m_frame) ++n;
    return n;
  };
  click(wxID_FIND);
  EXPECT_EQ(dialogs(), 1);
  click(wxID_FIND);
  EXPECT_EQ(dialogs(), 1) << "the open dialog is raised, not made twice";
  click(wxID_REPLACE);
  EXPECT_EQ(dialogs(), 2);

  // a loaded file is where the page's changes start
  const wxString file = wxFileName::CreateTempFileName("zelkundo");
  ASSERT_FALSE(file.empty());
  // The temporary file object closes at the end of the statement, so the contents are complete
  // before the page loads them.
  ASSERT_TRUE(wxFile(file, wxFile::write).Write(wxString("x;\n")));
  ASSERT_TRUE(m_page->LoadFile(file));
  wxTheApp->ProcessPendingEvents();
  wxRemoveFile(file);
  EXPECT_FALSE(enabled(wxID_UNDO));
  EXPECT_FALSE(enabled(wxID_REDO));
}

// The tips say the command and its key in the language of the catalogue.
TEST_F(DeskEditor, ToolTipsFollowTheLanguage) {
  struct t_case {
    const char* lang;
    int tool;
    const char* tip;
  } cases[] = {{"en", IDE_CMD_PRINT, "Print the script... (Ctrl+P)"},
               {"en", IDE_CMD_PREVIEW, "Print preview of the script"},
               {"en", IDE_CMD_RUN, "Run (Ctrl+F5)"},
               {"fr", IDE_CMD_PRINT, "Imprimer le script... (Ctrl+P)"},
               {"fr", wxID_UNDO, "Annuler (Ctrl+Z)"}};
  for (const t_case& c : cases) {
    wxString path;
    ASSERT_TRUE(idechangelocale(c.lang, &path)) << path;
    // The tips are stored in the tool bar as text, so changing the catalogue alone does not renew
    // them; this call goes over the open pages. A command without a key, like the preview, has no
    // brackets in its tip.
    ideeditors_updatelanguage();
    EXPECT_EQ(m_page->GetToolBar()->GetToolShortHelp(c.tool).utf8_string(), c.tip) << c.lang;
  }
  ASSERT_TRUE(idechangelocale("fr", nullptr));
}

// The preference that hides the main tool bar hides the pages' too, the
// open ones and the new ones.
TEST_F(DeskEditor, ToolBarFollowsThePreference) {
  idepreference p;
  EXPECT_TRUE(m_page->GetToolBar()->IsShown());
  p.showtoolbar = false;
  // The source is kept as a pointer to this local object. Later changes to p are seen without
  // setting it again, and it has to be taken back before p goes out of scope.
  idesetpreferencesource(&p);
  ideeditors_updatepreference();
  EXPECT_FALSE(m_page->GetToolBar()->IsShown());
  ideeditorframe* other = new ideeditorframe(m_frame, wxString());
  EXPECT_FALSE(other->GetToolBar()->IsShown());
  p.showtoolbar = true;
  ideeditors_updatepreference();
  EXPECT_TRUE(m_page->GetToolBar()->IsShown());
  EXPECT_TRUE(other->GetToolBar()->IsShown());
  idesetpreferencesource(nullptr);
  other->Destroy();
}

// One preview at a time; closing the page closes its preview (which reads
// the page's copy of the text) and gives the other windows their input back.
TEST_F(DeskEditor, PreviewClosesWithItsPage) {
  type("a;\nb;\n");
  m_page->OnChangeFilename("/tmp/s.t");
  m_page->OnPrintPreview();
  wxPreviewFrame* preview = m_page->GetPrinting()->GetPreview();
  ASSERT_NE(preview, nullptr);
  EXPECT_TRUE(preview->IsShown());
  // The title is the catalogue's text and the file's name without its directory.
  EXPECT_EQ(preview->GetTitle(), idegetmsg(5) + " - s.t");
  EXPECT_FALSE(m_frame->IsEnabled()) << "the preview holds the input";
  m_page->OnPrintPreview();
  EXPECT_EQ(m_page->GetPrinting()->GetPreview(), preview);
  int shown = 0;
  for (wxWindow* w : wxTopLevelWindows)
    if (dynamic_cast<wxPreviewFrame*>(w) && w->IsShown()) ++shown;
  EXPECT_EQ(shown, 1);
  m_page->Destroy();
  // The page is on its way out, so the pointer must not be used again. Destroy may put off the
  // deletion, and the idle step that follows carries it out.
  m_page = nullptr;
  wxTheApp->ProcessIdle();
  for (wxWindow* w : wxTopLevelWindows)
    EXPECT_FALSE(dynamic_cast<wxPreviewFrame*>(w) && w->IsShown());
  EXPECT_TRUE(m_frame->IsEnabled());
}

// A stop shows its line's band; the console's next prompt takes it away.
TEST_F(DeskEditor, DebugStopShowsItsLineUntilTheKernelIsBack) {
  type("a;\nb;\nc;\n");
  EXPECT_FALSE(enabled(IDE_CMD_STEP)) << "no stop to step from";
  wxCommandEvent stop(wxEVT_ZELK_DEBUGSTOP, 0);
  // The location travels as the event's client data and is not deleted here. Its 3 is a line
  // counted from one, which the page reports as 2, counted from zero.
  stop.SetClientData(new ZelkLocation(nullptr, 1, 3, 4));
  // This number identifies the stop. PendingStop hands it back while the stop lasts and gives 0
  // when there is none.
  stop.SetExtraLong(7);
  m_page->GetEventHandler()->ProcessEvent(stop);
  EXPECT_TRUE(m_page->getdebug().isdebugging());
  EXPECT_EQ(m_page->getdebug().getline(), 2);
  EXPECT_EQ(m_page->PendingStop(), 7);
  EXPECT_TRUE(enabled(IDE_CMD_STEP));
  ideeditors_notifyready();
  EXPECT_FALSE(m_page->getdebug().isdebugging());
  EXPECT_EQ(m_page->PendingStop(), 0);
  EXPECT_FALSE(enabled(IDE_CMD_STEP));
}

}  // namespace

// The toolkit has to be running before any test makes a window, so this program starts it itself
// instead of using the test library's main. The application object must be set before
// wxEntryStart, which would otherwise have to find one of its own.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  wxApp::SetInstance(new wxApp);
  if (!wxEntryStart(argc, argv)) {
    fprintf(stderr, "SKIPPED: no display for the window units\n");
    // Test drivers such as Automake's take exit status 77 as skipped, so a machine without a
    // display does not count as a failure.
    return 77;
  }
  wxTheApp->CallOnInit();
  const int r = RUN_ALL_TESTS();
  wxEntryCleanup();
  // The result is kept until the toolkit has been shut down and then becomes the exit status.
  return r;
}
