/*
 * Runs an editor page: a text control with its line margin, tool bar, function list and status
 * bar, around a document that holds a copy of the text and the breakpoints. Keys, tools and menus
 * arrive as menu events in OnCommand. SyncBuffer copies the control's text to the document and
 * must run before it is saved or compared. A run hands the console a statement that includes the
 * page's file; a debug run first registers file and breakpoints with the runner, whose stops come
 * back through OnDebugStop. Open pages stand in one set, through which kernel and preference news
 * reach them.
 */
#include "desk_editor.h"
#include <set>
#include <wx/artprov.h>
#include <wx/aui/auibook.h>
#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/file.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/numdlg.h>
#include <wx/print.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include "desk_commands.h"
#include "desk_frame.h"
#include "desk_msg.h"
#include "desk_preference.h"
#include "desk_runner.h"
#include "desk_workspace.h"

wxDEFINE_EVENT(wxEVT_CHANGEPOSITION, wxCommandEvent);
wxIMPLEMENT_DYNAMIC_CLASS(ideeditordoc, wxDocument);

namespace {

// The keys of the editor, read before the text control sees them.
struct t_key {
  int modifiers;
  int code;
  int command;
};
// Modifiers must match exactly, so F5, Ctrl+F5 and Shift+F5 are three different commands. A key
// listed here does not reach the text control's own handling; the page carries out the command
// instead.
const t_key s_keys[] = {
    {wxMOD_CONTROL, WXK_F5, IDE_CMD_RUN},  {wxMOD_NONE, WXK_F5, IDE_CMD_DEBUG},
    {wxMOD_NONE, WXK_F11, IDE_CMD_STEP},   {wxMOD_SHIFT, WXK_F5, IDE_CMD_STOPDEBUG},
    {wxMOD_NONE, WXK_F9, IDE_CMD_BREAKPOINT}, {wxMOD_CONTROL, 'F', wxID_FIND},
    {wxMOD_NONE, WXK_F6, IDE_CMD_RUNSELECTION}, {wxMOD_NONE, WXK_F7, IDE_CMD_RUNLINE},
    {wxMOD_SHIFT, WXK_F6, IDE_CMD_DEBUGSELECTION},
    {wxMOD_CONTROL, 'H', wxID_REPLACE},    {wxMOD_CONTROL, 'G', IDE_CMD_GOTOLINE},
    {wxMOD_CONTROL, 'Z', wxID_UNDO},       {wxMOD_CONTROL, 'Y', wxID_REDO},
    {wxMOD_CONTROL, 'X', wxID_CUT},        {wxMOD_CONTROL, 'C', wxID_COPY},
    {wxMOD_CONTROL, 'V', wxID_PASTE},      {wxMOD_CONTROL, 'A', wxID_SELECTALL},
    {wxMOD_CONTROL, 'P', IDE_CMD_PRINT},
};

// The page's tool bar: its tips are the texts of the menu items and keys
// of the same commands; id 0 is a separator, art null the breakpoint marker.
struct t_tool {
  int id;
  int msg;
  const char* art;
};
// The order here is the order on the bar, and CreateMyToolBar keeps its images under the same
// indexes.
const t_tool s_tools[] = {{wxID_SAVE, 124, wxART_FILE_SAVE},
                          {0, 0, nullptr},
                          {IDE_CMD_RUN, 128, wxART_EXECUTABLE_FILE},
                          {IDE_CMD_DEBUG, 131, wxART_GO_FORWARD},
                          {IDE_CMD_STEP, 133, wxART_GO_DOWN},
                          {IDE_CMD_STOPDEBUG, 134, wxART_CROSS_MARK},
                          {IDE_CMD_BREAKPOINT, 135, nullptr},
                          {0, 0, nullptr},
                          {wxID_UNDO, 150, wxART_UNDO},
                          {wxID_REDO, 151, wxART_REDO},
                          {0, 0, nullptr},
                          {wxID_FIND, 152, wxART_FIND},
                          {wxID_REPLACE, 153, wxART_FIND_AND_REPLACE},
                          {0, 0, nullptr},
                          {IDE_CMD_PRINT, 154, wxART_PRINT},
                          {IDE_CMD_PREVIEW, 155, wxART_NORMAL_FILE}};

// "Run\tCtrl+F5" as a tip: "Run (Ctrl+F5)".
wxString ide_tooltip(int msg) {
  // Only the mnemonic marks are stripped, so the tab before the key name survives for the split. A
  // text without a tab is all label and has an empty key.
  const wxString text = wxStripMenuCodes(idegetmsg(msg), wxStrip_Mnemonics);
  const wxString label = text.BeforeFirst('\t'), key = text.AfterFirst('\t');
  return key.empty() ? label : label + " (" + key + ")";
}

// The set is built at its first use and holds bare pointers that it does not own: a page enters
// itself at the end of its constructor and leaves at the start of its destructor.
std::set<ideeditorframe*>& ide_editors() {
  static std::set<ideeditorframe*> editors;
  return editors;
}

// The text control as a buffer for find and replace.
class ide_textbuffer : public ideeditbuffer {
 public:
  explicit ide_textbuffer(wxRichTextCtrl* t) : m_t(t) {}
  wxString GetText() const override { return m_t->GetValue(); }
  long GetCaret() const override { return m_t->GetInsertionPoint(); }
  void Select(long from, long to, long caret) override {
    m_t->SetSelection(from, to);
    // The control counts its caret position as that of the character before the caret, one less
    // than an insertion point: caret 0 is passed as -1.
    m_t->SetCaretPosition(caret - 1);
    m_t->ShowPosition(from);
  }
  void ReplaceRange(long from, long to, const wxString& text, long caret) override {
    // removal and insertion, each with its own undo step and text event
    m_t->Remove(from, to);
    // WriteText inserts at the caret, so the caret must first go to where the removed text began.
    // The caret argument is a position in the text after the replacement and can only be set once
    // the new text is in.
    m_t->SetInsertionPoint(from);
    m_t->WriteText(text);
    m_t->SetInsertionPoint(caret);
    m_t->ShowPosition(from);
  }

 private:
  wxRichTextCtrl* m_t;
};

wxBitmap ide_breakpointmarker() {
  wxBitmap b(16, 16);
  wxMemoryDC dc(b);
  dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_MENUBAR)));
  dc.Clear();
  dc.SetBrush(wxBrush(wxColour(255, 0, 0)));
  dc.SetPen(wxPen(wxColour(255, 0, 0)));
  dc.DrawEllipse(0, 0, 16, 16);
  // The bitmap must be released from the drawing context before a mask can be made from it.
  dc.SelectObject(wxNullBitmap);
  // the tool bar shows the disc alone; the margin draws it without the mask
  b.SetMask(new wxMask(b, wxSystemSettings::GetColour(wxSYS_COLOUR_MENUBAR)));
  return b;
}

void ide_foreacheditor(void (ideeditorframe::*f)()) {
  // The loop runs over a copy, so a call that changes the register does not disturb the iteration.
  // The copy holds bare pointers, so f must not destroy another page.
  const std::set<ideeditorframe*> editors = ide_editors();
  for (ideeditorframe* e : editors) (e->*f)();
}
}  // namespace

// ---- document ----

bool ideeditordoc::FindBreakpoint(long line, size_t* index) const {
  // Breakpoints are line numbers counted from 0, as PositionToXY gives them. The index is written
  // only when the line is found, and callers that just ask may pass null for it.
  for (size_t i = 0; i < m_breakpoints.size(); ++i)
    if (m_breakpoints[i] == line) {
      if (index) *index = i;
      return true;
    }
  return false;
}

// Writes the buffer as SyncBuffer last left it, in the format remembered from loading. The
// modified flag is left to the caller, because a write to a private run file is no save of the
// user's text.
idetextstatus ideeditordoc::SaveTo(const wxString& path) const {
  return idesavetextfile(path, m_buffer, m_format);
}

// ---- printing ----

ideeditorprinting::ideeditorprinting() : wxRichTextPrinting(wxEmptyString, nullptr) {
  // The printing class replaces the words between @ signs on each page; the title is the one set
  // in OnChangeFilename.
  SetFooterText("@TIME@", wxRICHTEXT_PAGE_ALL, wxRICHTEXT_PAGE_LEFT);
  SetFooterText("@TITLE@", wxRICHTEXT_PAGE_ALL, wxRICHTEXT_PAGE_CENTRE);
  SetFooterText("Page @PAGENUM@/@PAGESCNT@", wxRICHTEXT_PAGE_ALL, wxRICHTEXT_PAGE_RIGHT);
}

// The preview frame is created without a parent window that would take it down, so it is closed
// here.
ideeditorprinting::~ideeditorprinting() { ClosePreview(); }

void ideeditorprinting::ClosePreview() {
  // the frame's own close gives the other windows back their input
  if (m_preview) m_preview->Close(true);
  m_preview = nullptr;
}

bool ideeditorprinting::DoPreview(wxRichTextPrintout* first, wxRichTextPrintout* second) {
  wxPrintDialogData data(*GetPrintData());
  wxPrintPreview* preview = new wxPrintPreview(first, second, &data);
  if (!preview->IsOk()) {
    delete preview;  // and its printouts
    return false;
  }
  const wxString title = GetTitle().empty() ? idegetmsg(5) : idegetmsg(5) + " - " + GetTitle();
  wxPreviewFrame* frame = new wxPreviewFrame(preview, nullptr, title, wxDefaultPosition, wxSize(700, 800));
  frame->Centre(wxBOTH);
  // Initialize builds the canvas and the control bar, so it must come before Show; it also
  // disables the other windows until the preview closes.
  frame->Initialize();
  frame->Show();
  m_preview = frame;
  return true;
}

// ---- text control ----

wxBEGIN_EVENT_TABLE(wxZelkTextCtrl, wxRichTextCtrl)
  EVT_KEY_DOWN(wxZelkTextCtrl::OnKeyDown)
  EVT_KEY_UP(wxZelkTextCtrl::OnKeyUp)
  EVT_MOUSE_EVENTS(wxZelkTextCtrl::OnMouse)
  EVT_SCROLLWIN(wxZelkTextCtrl::OnScroll)
wxEND_EVENT_TABLE()

wxZelkTextCtrl::wxZelkTextCtrl(ideeditorframe* pane, wxWindowID id)
    : wxRichTextCtrl(pane, id, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                     wxRE_MULTILINE | wxHSCROLL | wxVSCROLL | wxWANTS_CHARS, wxDefaultValidator, "text"),
      m_pane(pane) {
  SetupScrollbars();
  wxRichTextAttr basic = GetBasicStyle();
  // The margin places line i at i times the height of the first line, so paragraphs may add no
  // space of their own, or the numbers would drift away from the text.
  basic.SetParagraphSpacingBefore(0);
  basic.SetParagraphSpacingAfter(0);
  SetBasicStyle(basic);
}

void wxZelkTextCtrl::OnKeyDown(wxKeyEvent& e) {
  for (const t_key& k : s_keys)
    if (e.GetModifiers() == k.modifiers && e.GetKeyCode() == k.code) {
      // The key becomes a menu event sent to the page, so keys, tools and menus share one path.
      // Without Skip the control does not act on the key a second time.
      wxCommandEvent c(wxEVT_MENU, k.command);
      c.SetEventObject(this);
      m_pane->GetEventHandler()->ProcessEvent(c);
      return;
    }
  // At this point the control has not yet handled the key, so the caret is still at its old place;
  // OnKeyUp refreshes again after the move.
  m_pane->RefreshFunctionSelection();
  e.Skip();
}

void wxZelkTextCtrl::OnKeyUp(wxKeyEvent& e) {
  m_pane->RefreshFunctionSelection();
  m_pane->UpdateStatusBarPos();
  e.Skip();
}

void wxZelkTextCtrl::OnMouse(wxMouseEvent& e) {
  // Plain moves without a button are left out; clicks, drags and the rest count. The event is
  // queued rather than sent, so the page reads the caret after the control has dealt with the
  // mouse.
  if (!e.Moving() || e.Dragging()) wxQueueEvent(m_pane, new wxCommandEvent(wxEVT_CHANGEPOSITION, GetId()));
  e.Skip();
}

void wxZelkTextCtrl::OnScroll(wxScrollWinEvent& e) {
  e.Skip();
  // The margin paints from the view start, which changes only once the skipped event is handled,
  // so its refresh is put off until then.
  CallAfter([this] { m_pane->GetMargin()->Refresh(); });
}

// Gives the band of a line, counted from 0, in window coordinates, or an empty rectangle when the
// line or its layout does not exist. Layout positions ignore scrolling, so the view start is taken
// off: a line at y 200 with the view 12 units of 5 pixels down lies at 200 - 60 = 140.
wxRect wxZelkTextCtrl::LineRect(long line) const {
  const long pos = XYToPosition(0, line);
  if (pos < 0) return wxRect();
  wxRichTextLine* l = GetFocusObject()->GetLineAtPosition(pos);
  if (!l) return wxRect();
  int ppux = 0, ppuy = 0, vx = 0, vy = 0;
  GetScrollPixelsPerUnit(&ppux, &ppuy);
  GetViewStart(&vx, &vy);
  return wxRect(0, l->GetAbsolutePosition().y - vy * ppuy, GetClientSize().x, l->GetSize().y);
}

void wxZelkTextCtrl::PaintBackground(wxDC& dc) {
  // The base class paints first, so the band of the stopped line lies over the background and
  // under the text.
  wxRichTextCtrl::PaintBackground(dc);
  const idedebugger& d = m_pane->getdebug();
  if (!d.isdebugging() || d.getline() < 1) return;
  // The debugger counts lines from 1 and has 0 for no line, while LineRect counts from 0.
  const wxRect band = LineRect(d.getline() - 1);
  if (band.IsEmpty()) return;
  dc.SetBrush(wxBrush(GetPreference().debuglinecolour));
  dc.SetPen(*wxTRANSPARENT_PEN);
  // LineRect gives window coordinates, but this context may be shifted by the scroll position, so
  // they are converted back before drawing.
  dc.DrawRectangle(dc.DeviceToLogicalX(0), dc.DeviceToLogicalY(band.y), band.width, band.height);
}

// ---- margin ----

wxBEGIN_EVENT_TABLE(linebreakwindow, wxWindow)
  EVT_ERASE_BACKGROUND(linebreakwindow::OnErase)
  EVT_PAINT(linebreakwindow::OnPaint)
  EVT_LEFT_DOWN(linebreakwindow::OnLeftDown)
wxEND_EVENT_TABLE()

linebreakwindow::linebreakwindow(ideeditorframe* pane, ideeditordoc* doc)
    : wxWindow(pane, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "linebreakwindow"), m_pane(pane), m_doc(doc) {
  // The buffered paint context needs this style. Together with the empty OnErase it leaves all
  // painting to OnPaint, which avoids flicker.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
}

void linebreakwindow::OnErase(wxEraseEvent&) {}

void linebreakwindow::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_MENUBAR)));
  dc.Clear();
  wxZelkTextCtrl* t = m_pane->GetTextCtrl();
  if (!t) return;
  const wxRect first = t->LineRect(0);
  const int h = first.height;
  // Without a laid out first line there is no height, and the divisions below would be by zero.
  if (h <= 0) return;
  int ppux = 0, ppuy = 0, vx = 0, vy = 0;
  t->GetScrollPixelsPerUnit(&ppux, &ppuy);
  t->GetViewStart(&vx, &vy);
  // s is the scrolled distance in pixels, and top is where the first line would lie unscrolled.
  // The margin relies on all lines being as high as the first.
  const int s = vy * ppuy, top = first.y + s;
  const int H = GetClientSize().y;
  dc.SetFont(GetPreference().editorfont);
  dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_MENUTEXT));
  // Begins with the line that is cut by the upper edge and runs to the lower edge. With h 16, s 40
  // and H 100, i goes from 40 / 16 = 2 to 155 / 16 = 9, which draws the numbers 3 to 10, the first
  // at top - 8.
  for (int i = s / h; i <= (H + s + h - 1) / h; ++i) dc.DrawText(wxString::Format("%4d", i + 1), 1, i * h + top - s);
  static const wxBitmap marker = ide_breakpointmarker();
  for (size_t k = 0; k < m_doc->GetCountBreakpoint(); ++k) {
    const long b = m_doc->GetBreakpoint(k);
    if (b < s / h) continue;
    // The marker is centred on the line's height. It has the margin's background colour around the
    // disc, so it blends in, but it is drawn after the numbers and covers those under it.
    dc.DrawBitmap(marker, 1, int(b) * h + top + (h - marker.GetHeight()) / 2 - s);
  }
}

void linebreakwindow::OnLeftDown(wxMouseEvent& e) {
  // Margin and text stand side by side in one row, so a height in the margin is also a height in
  // the text. A click beside no line gives -1 and sets nothing.
  const long line = m_pane->FindLine(e.GetPosition().y);
  if (line >= 0) m_pane->ToggleBreakpoint(line);
}

// ---- pane ----

wxBEGIN_EVENT_TABLE(ideeditorframe, wxPanel)
  EVT_TEXT(IDE_ID_TEXT, ideeditorframe::OnTextUpdate)
  EVT_MENU(wxID_ANY, ideeditorframe::OnCommand)
  EVT_FIND(wxID_ANY, ideeditorframe::OnFindDialog)
  EVT_FIND_NEXT(wxID_ANY, ideeditorframe::OnFindDialog)
  EVT_FIND_REPLACE(wxID_ANY, ideeditorframe::OnFindDialog)
  EVT_FIND_REPLACE_ALL(wxID_ANY, ideeditorframe::OnFindDialog)
  EVT_FIND_CLOSE(wxID_ANY, ideeditorframe::OnFindDialog)
  EVT_CHOICE(IDE_ID_FUNCTIONS, ideeditorframe::OnFunctionList)
  EVT_COMMAND(wxID_ANY, wxEVT_CHANGEPOSITION, ideeditorframe::OnChangePosition)
  EVT_COMMAND(wxID_ANY, wxEVT_ZELK_DEBUGSTOP, ideeditorframe::OnDebugStop)
wxEND_EVENT_TABLE()

ideeditorframe::ideeditorframe(wxWindow* parent, const wxString& filename)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel"),
      m_doc(new ideeditordoc), m_printing(new ideeditorprinting), m_finddata(wxFR_DOWN) {
  // The child windows do not exist yet: this may touch only the document, the print title and the
  // notebook tab. The name is just recorded here; reading the file is the work of LoadFile.
  OnChangeFilename(filename);
  wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
  wxBoxSizer* top = new wxBoxSizer(wxHORIZONTAL);
  m_functions = new wxChoice(this, IDE_ID_FUNCTIONS);
  m_status = new wxStatusBar(this, wxID_ANY, 0);
  m_status->SetFieldsCount(2);
  const int widths[2] = {-1, 100};
  m_status->SetStatusWidths(2, widths);
  // the tool bar leads the top row, so the text keeps the page's height;
  // the caret's line and column keep their room beside it
  CreateMyToolBar();
  top->Add(m_toolbar, 0, wxEXPAND);
  top->Add(m_functions, 1, wxEXPAND);
  top->Add(m_status, 2, wxEXPAND);
  wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
  m_margin = new linebreakwindow(this, m_doc);
  m_text = new wxZelkTextCtrl(this, IDE_ID_TEXT);
  row->Add(m_margin, 0, wxEXPAND);
  row->Add(m_text, 1, wxEXPAND);
  column->Add(top, 0, wxEXPAND);
  column->Add(row, 1, wxEXPAND);
  SetSizer(column);
  SetDefaultFont();
  wxClientDC dc(this);
  dc.SetFont(GetPreference().editorfont);
  // The numbers are drawn four digits wide in the editor font, so five digits plus 5 pixels leave
  // some room. Equal minimum and maximum sizes keep the sizer from changing the width.
  const int w = dc.GetTextExtent("00000").x + 5;
  m_margin->SetMinSize(wxSize(w, -1));
  m_margin->SetMaxSize(wxSize(w, -1));
  m_keywords = idekeywords();
  UpdateStatusBarPos();
  const wxSize display = wxGetDisplaySize();
  SetSize(display.x / 3, display.y * 9 / 10);
  Layout();
  // The page is entered last, because the calls that go to all pages use the child windows created
  // above.
  ide_editors().insert(this);
  m_text->SetFocus();
}

ideeditorframe::~ideeditorframe() {
  // The page leaves the set first, so that no call meant for all pages reaches one that is being
  // taken down.
  ide_editors().erase(this);
  // a page closed during its debug run leaves no stop waiting
  if (iderun_getdebugwin() == this) iderun_stopdebug();
  if (m_finddialog) m_finddialog->Destroy();
  if (m_replacedialog) m_replacedialog->Destroy();
  // Both files are the page's private copies, made for running unnamed text or a selection, and
  // they go with the page. The user's own file is not held in these fields.
  if (!m_tempfile.empty()) wxRemoveFile(m_tempfile);
  if (!m_selectionfile.empty()) wxRemoveFile(m_selectionfile);
  delete m_doc;
}

void ideeditorframe::CreateMyToolBar() {
  m_toolbar = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                            wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER, "toolbar");
  // the theme's images are looked up once, not for every page
  static const std::vector<wxBitmap> images = [] {
    std::vector<wxBitmap> v;
    for (const t_tool& t : s_tools)
      v.push_back(!t.id ? wxBitmap()
                  : t.art ? wxArtProvider::GetBitmap(t.art, wxART_TOOLBAR, wxSize(16, 16))
                          : ide_breakpointmarker());
    return v;
  }();
  // images was filled from the same table in the same order, separators included, so one index
  // serves both.
  for (size_t i = 0; i < std::size(s_tools); ++i) {
    const t_tool& t = s_tools[i];
    if (t.id)
      m_toolbar->AddTool(t.id, ide_tooltip(t.msg), images[i], ide_tooltip(t.msg));
    else
      m_toolbar->AddSeparator();
  }
  // Tools added to a bar take effect only with Realize, so it follows the loop, and the enabled
  // states are set after it.
  m_toolbar->Realize();
  m_toolbar->Show(GetPreference().showtoolbar);
  UpdateToolBar();
  UpdateRedoUndo();
}

void ideeditorframe::UpdateLanguage() {
  for (const t_tool& t : s_tools)
    if (t.id) m_toolbar->SetToolShortHelp(t.id, ide_tooltip(t.msg));
}

void ideeditorframe::UpdateToolBar() {
  // Stepping needs a stop that waits in this page. Stopping needs only that the debug run belongs
  // to this page, so it is also offered while the script runs between two stops.
  m_toolbar->EnableTool(IDE_CMD_STEP, m_stop != 0);
  m_toolbar->EnableTool(IDE_CMD_STOPDEBUG, iderun_getdebugwin() == this);
}

void ideeditorframe::UpdateRedoUndo() {
  // CreateMyToolBar calls this before the text control is created, hence the test of m_text; both
  // tools then start disabled.
  m_toolbar->EnableTool(wxID_UNDO, m_text && m_text->CanUndo());
  m_toolbar->EnableTool(wxID_REDO, m_text && m_text->CanRedo());
}

void ideeditorframe::SetDefaultFont() {
  const wxFont f = GetPreference().editorfont;
  // The default style reaches text entered from now on. Text already there takes a new font when
  // SyntaxColor restyles it, which is why UpdatePreference calls both.
  wxRichTextAttr a = m_text->GetDefaultStyleEx();
  a.SetFont(f);
  m_text->SetDefaultStyle(a);
  m_text->SetFont(f);
}

void ideeditorframe::OnTextUpdate(wxCommandEvent&) {
  // the control sends this in the middle of its change: the styles are set
  // once it is done, once for a burst of changes
  if (m_colouring || m_updatepending) return;
  // While the flag is set, further events return at once, so several changes in a row cost one
  // pass. It is cleared before TextUpdated runs, so that a later event can ask for a new pass.
  m_updatepending = true;
  CallAfter([this] {
    m_updatepending = false;
    TextUpdated();
  });
}

void ideeditorframe::SyncBuffer() {
  const wxString text = m_text->GetValue();
  // Only a real difference marks the page as modified; an event that leaves the text as it was
  // does not. Nothing here clears the mark, even if the text returns to its saved state: that is
  // left to loading and saving.
  if (text != m_doc->GetBuffer()) m_doc->Modify(true);
  m_doc->SetBuffer(text);
  RefreshTitle();
}

void ideeditorframe::TextUpdated() {
  SyncBuffer();
  const wxString text = m_text->GetValue();
  SyntaxColor();
  // The scan empties and refills the function list, which loses its selection, so the refresh of
  // the selection must follow it.
  ScanFunctions();
  RefreshFunctionSelection();
  UpdateStatusBarPos();
  UpdateRedoUndo();
  m_margin->Refresh();
}

void ideeditorframe::SetColor(size_t first, size_t end, const wxColour& colour, const wxFont& font) {
  if (end <= first) return;
  wxRichTextAttr a = m_text->GetBasicStyle();
  a.SetTextColour(colour);
  a.SetFont(font);
  // The range ends one past its last character. The reset drops the attributes set earlier, so
  // text that is no longer a comment loses that colour, and paragraph settings stay untouched.
  m_text->SetStyleEx(wxRichTextRange(long(first), long(end)), a,
                     wxRICHTEXT_SETSTYLE_RESET | wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY);
}

void ideeditorframe::SyntaxColor() {
  const idepreference p = GetPreference();
  // Setting styles can raise text events of its own. While this flag is on, OnTextUpdate ignores
  // them, or each colouring would ask for the next.
  m_colouring = true;
  // Painting is held back while the ranges are styled one by one; the Thaw below must match this
  // call, or the control would stay frozen.
  m_text->Freeze();
  const wxString text = m_text->GetValue();
  for (const idesyntaxrange& r : idesyntaxranges(text, m_keywords)) {
    const wxColour& c = r.kind == idesyntaxkind::comment  ? p.commentcolour
                        : r.kind == idesyntaxkind::string  ? p.stringcolour
                        : r.kind == idesyntaxkind::keyword ? p.keywordcolour
                                                           : m_text->GetForegroundColour();
    SetColor(r.first, r.end, c, p.editorfont);
  }
  m_text->Thaw();
  m_colouring = false;
}

void ideeditorframe::ScanFunctions() {
  // Item i of the list shows m_entries[i], so both must be refilled together: OnFunctionList and
  // RefreshFunctionSelection use one index for the two.
  m_entries = idescanfunctions(m_text->GetValue());
  m_functions->Clear();
  for (const idefunctionentry& e : m_entries) m_functions->Append(e.header);
}

void ideeditorframe::RefreshFunctionSelection() {
  // A negative index means the caret is in no listed function, and the selection is then removed.
  // Until a pending TextUpdated has run, the entries still describe the text before the change.
  const int i = idefunctionat(m_entries, size_t(std::max(0L, m_text->GetInsertionPoint())));
  if (i < int(m_functions->GetCount())) m_functions->SetSelection(i < 0 ? wxNOT_FOUND : i);
}

void ideeditorframe::UpdateStatusBarPos() {
  long col = 0, line = 0;
  m_text->PositionToXY(m_text->GetInsertionPoint(), &col, &line);
  m_status->SetStatusText(wxString::Format("Li: %4ld Col: %4ld", line + 1, col + 1), 0);
}

void ideeditorframe::OnFunctionList(wxCommandEvent& e) {
  const int i = e.GetSelection();
  if (i < 0 || size_t(i) >= m_entries.size()) return;
  m_text->SetInsertionPoint(long(m_entries[size_t(i)].position));
  m_text->ShowPosition(long(m_entries[size_t(i)].position));
  // Showing a position may scroll the text without a scroll event, so the margin is repainted here
  // too.
  m_margin->Refresh();
  UpdateStatusBarPos();
}

void ideeditorframe::OnChangePosition(wxCommandEvent&) {
  RefreshFunctionSelection();
  UpdateStatusBarPos();
}

void ideeditorframe::UpdatePreference() {
  if (m_toolbar->IsShown() != GetPreference().showtoolbar) {
    m_toolbar->Show(GetPreference().showtoolbar);
    // Showing or hiding the bar changes the room in the top row, which the other controls get only
    // by a new layout.
    Layout();
  }
  SetDefaultFont();
  m_margin->Refresh();
  SyntaxColor();
}

// Turns a height in the text window into a line counted from 0, or -1 when no line lies there.
// With the last line at y 100 and 20 high, its bottom is 119, so y 119 still finds it and y 120
// gives -1.
long ideeditorframe::FindLine(int y) const {
  long pos = 0;
  const wxTextCtrlHitTestResult r = m_text->HitTest(wxPoint(0, y), &pos);
  if (r == wxTE_HT_BELOW || r == wxTE_HT_UNKNOWN) return -1;
  long col = 0, line = 0, lastcol = 0, last = 0;
  if (!m_text->PositionToXY(pos, &col, &line)) return -1;
  // the hit test gives the last line for any point below it
  m_text->PositionToXY(m_text->GetLastPosition(), &lastcol, &last);
  const wxRect lastrect = m_text->LineRect(last);
  if (!lastrect.IsEmpty() && y > lastrect.GetBottom()) return -1;
  return line;
}

void ideeditorframe::ToggleBreakpoint(long line) {
  size_t index;
  if (m_doc->FindBreakpoint(line, &index))
    m_doc->RemoveBreakpoint(index);
  else
    m_doc->AddBreakpoint(line);
  // The runner is given the whole list again after each change, so breakpoints can be set or
  // removed while a debug run is on.
  iderun_setbreakpoints(this, m_doc->Breakpoints());
  m_margin->Refresh();
}

void ideeditorframe::OnChangeFilename(const wxString& name) {
  m_doc->SetFilename(name);
  m_printing->SetTitle(name.empty() ? wxString() : wxFileName(name).GetFullName());
  RefreshTitle();
}

// ---- printing ----

void ideeditorframe::OnPrint() {
  SyncBuffer();
  // The control's own buffer is printed rather than the document's plain text, so the syntax
  // colours go along.
  m_printing->PrintBuffer(m_text->GetBuffer(), true);
  m_text->SetFocus();
}

void ideeditorframe::OnPrintPreview() {
  // A page has one preview at a time; a second request brings the open one to the front.
  if (wxPreviewFrame* open = m_printing->GetPreview()) {
    open->Raise();
    return;
  }
  m_printing->PreviewBuffer(m_text->GetBuffer());
}

// ---- files ----

namespace {
void ide_fileerror(wxWindow* parent, idetextstatus status, const wxString& path) {
  const int msg = status == idetextstatus::toolarge      ? 144
                  : status == idetextstatus::cannotread   ? 143
                  : status == idetextstatus::notencodable ? 146
                                                          : 145;
  // The message serves as a format with the path as its argument, so each of these messages needs
  // exactly one string place in every language.
  wxMessageBox(wxString::Format(idegetmsg(msg), path), idegetmsg(56), wxOK | wxICON_ERROR, parent);
}
}  // namespace

bool ideeditorframe::LoadFile(const wxString& path) {
  wxString text;
  idetextformat format;
  const idetextstatus status = ideloadtextfile(path, &text, &format);
  // A file that can't be read leaves the page as it was: text, name and format change only after
  // this test.
  if (status != idetextstatus::ok) {
    ide_fileerror(this, status, path);
    return false;
  }
  // The format is kept so that SaveTo writes the file back the way it was read.
  m_doc->SetFormat(format);
  m_text->SetValue(text);
  // the text as the control holds it: the page is not modified by its loading
  m_doc->SetBuffer(m_text->GetValue());
  // SetValue raises a text event whose delayed TextUpdated compares control and buffer. They are
  // equal by now, so the page stays unmodified.
  m_doc->Modify(false);
  m_text->SetInsertionPoint(0);
  OnChangeFilename(wxFileName(path).GetFullPath());
  return true;
}

// Writes without taking over the path as the page's name. When it fails, the modified mark stays,
// so closing the page still asks about the text.
bool ideeditorframe::SaveToFile(const wxString& path) {
  SyncBuffer();
  const idetextstatus status = m_doc->SaveTo(path);
  if (status != idetextstatus::ok) {
    ide_fileerror(this, status, path);
    return false;
  }
  m_doc->Modify(false);
  RefreshTitle();
  return true;
}

bool ideeditorframe::Save() {
  if (m_doc->GetFilename().empty()) return SaveAs();
  return SaveToFile(m_doc->GetFilename());
}

bool ideeditorframe::SaveAs() {
  const wxFileName current(m_doc->GetFilename());
  wxFileDialog dlg(this, idegetmsg(140), current.GetPath(), current.GetFullName(), idegetmsg(147),
                   wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  if (dlg.ShowModal() != wxID_OK) return false;
  const wxString path = dlg.GetPath();
  // The name changes only after the write has succeeded; a failed save leaves the page bound to
  // its former file.
  if (!SaveToFile(path)) return false;
  OnChangeFilename(path);
  ide_addrecentscript(path);
  return true;
}

bool ideeditorframe::CanClose() {
  // keys typed just before may not have reached the buffer yet
  SyncBuffer();
  if (!m_doc->IsModified()) return true;
  const wxString name = m_doc->GetFilename().empty() ? idegetmsg(149) : m_doc->GetFilename();
  const int answer = wxMessageBox(wxString::Format(idegetmsg(141), name), idegetmsg(142),
                                  wxYES_NO | wxCANCEL | wxICON_QUESTION, this);
  // The answer yes allows closing only if the save succeeds, so a cancelled file dialog or a
  // failed write keeps the page open. Cancel gives false as well.
  if (answer == wxYES) return Save();
  return answer == wxNO;
}

wxString ideeditorframe::Title() const {
  const wxString name = m_doc->GetFilename().empty() ? idegetmsg(149) : wxFileName(m_doc->GetFilename()).GetFullName();
  return m_doc->IsModified() ? name + " *" : name;
}

void ideeditorframe::RefreshTitle() {
  auto* book = dynamic_cast<wxAuiNotebook*>(GetParent());
  if (!book) return;
  const int i = book->GetPageIndex(this);
  // This runs after every text change, so the tab is touched only when its text differs. During
  // construction the page is not in the notebook yet and has no index.
  if (i != wxNOT_FOUND && book->GetPageText(size_t(i)) != Title()) book->SetPageText(size_t(i), Title());
}

// ---- commands ----

void ideeditorframe::OnCommand(wxCommandEvent& e) {
  switch (e.GetId()) {
    case IDE_CMD_RUN: Run(false); break;
    case IDE_CMD_RUNSELECTION: OnRunSelection(); break;
    case IDE_CMD_RUNLINE: OnRunLine(); break;
    case IDE_CMD_DEBUG: OnDebug(); break;
    case IDE_CMD_DEBUGSELECTION: OnDebugSelection(); break;
    case IDE_CMD_STEP: OnStep(); break;
    case IDE_CMD_STOPDEBUG: OnStopDebug(); break;
    case IDE_CMD_BREAKPOINT: {
      long col = 0, line = 0;
      if (m_text->PositionToXY(m_text->GetInsertionPoint(), &col, &line)) ToggleBreakpoint(line);
      break;
    }
    case IDE_CMD_GOTOLINE: OnGotoLine(); break;
    case wxID_UNDO: m_text->Undo(); UpdateRedoUndo(); break;
    case wxID_REDO: m_text->Redo(); UpdateRedoUndo(); break;
    case wxID_SAVE: Save(); break;
    case IDE_CMD_PRINT: OnPrint(); break;
    case IDE_CMD_PREVIEW: OnPrintPreview(); break;
    case wxID_CUT: m_text->Cut(); break;
    case wxID_COPY: m_text->Copy(); break;
    case wxID_PASTE: m_text->Paste(); break;
    case wxID_SELECTALL: m_text->SelectAll(); break;
    case wxID_FIND: OnFind(e); break;
    case wxID_REPLACE: OnReplace(e); break;
    case IDE_CMD_FINDNEXT: OnFindNext(e); break;
    // Commands not handled here are skipped, so that they go on to the windows above the page.
    default: e.Skip();
  }
}

// Makes sure a file holds the text about to run. An unnamed page writes its private file each
// time, a named unmodified page writes nothing, and a named modified page is saved over its own
// file without a question.
bool ideeditorframe::SaveForRun() {
  SyncBuffer();
  wxString path = m_doc->GetFilename();
  if (path.empty()) {
    // The temporary file is created once and reused by later runs; an empty name after this means
    // that it could not be created.
    if (m_tempfile.empty()) m_tempfile = wxFileName::CreateTempFileName("zelkedit");
    if (m_tempfile.empty()) return false;
    path = m_tempfile;
  } else if (!m_doc->IsModified()) {
    return true;
  }
  if (m_doc->SaveTo(path) != idetextstatus::ok) return false;
  // Only a page with a name becomes unmodified. The private copy does not count as a save, so
  // closing an unnamed page still asks.
  if (!m_doc->GetFilename().empty()) {
    m_doc->Modify(false);
    RefreshTitle();
  }
  return true;
}

// The file the console runs: the page's, or its private one.
static wxString ide_runfile(const ideeditordoc* doc, const wxString& temp) {
  return doc->GetFilename().empty() ? temp : doc->GetFilename();
}

// The statement that runs it: a page's own file from its folder; the private
// one where the user's path stays.
static wxString ide_runcommand(const ideeditordoc* doc, const wxString& temp, bool reset) {
  return doc->GetFilename().empty() ? ideincludeprivatefile_command(temp, reset)
                                    : ideincludefile_command(doc->GetFilename(), reset);
}

void ideeditorframe::Run(bool reset) {
  ideworkspace* console = ide_findconsole();
  // SaveForRun stands last, so that nothing is written while the console is missing or the kernel
  // is busy.
  if (!console || !console->ZelkIsWaitingCmd() || !SaveForRun()) return;
  console->ExecuteCmd(ide_runcommand(m_doc, m_tempfile, reset));
  m_runstate = 1;
  UpdateToolBar();
}

void ideeditorframe::OnRunSelection() {
  ideworkspace* console = ide_findconsole();
  const wxString text = m_text->GetStringSelection();
  if (!console || !console->ZelkIsWaitingCmd() || text.empty()) return;
  // The selected text itself is the command. No file is written, so breakpoints have nothing to
  // refer to; OnDebugSelection is the way to stop inside a selection.
  console->ExecuteCmd(text);
}

void ideeditorframe::OnRunLine() {
  ideworkspace* console = ide_findconsole();
  if (!console || !console->ZelkIsWaitingCmd()) return;
  // On an empty last line the result is empty, and nothing is sent.
  const wxString line = idelineat(m_text->GetValue(), m_text->GetInsertionPoint());
  if (!line.empty()) console->ExecuteCmd(line);
}

void ideeditorframe::OnDebugSelection() {
  // One debug run exists for all pages together, so a run started from another page blocks this
  // one as well.
  if (iderun_getdebugwin()) return;  // a debug run is on
  ideworkspace* console = ide_findconsole();
  long from = 0, to = 0;
  m_text->GetSelection(&from, &to);
  if (!console || !console->ZelkIsWaitingCmd() || to <= from) return;
  // A statement typed at the console has no file to stop in: the selection
  // runs from a private file whose lines are numbered as the page's.
  if (m_selectionfile.empty()) m_selectionfile = wxFileName::CreateTempFileName("zelksel");
  idetextformat plain;
  if (m_selectionfile.empty() ||
      idesavetextfile(m_selectionfile, idealignedpart(m_text->GetValue(), from, to), plain) != idetextstatus::ok)
    return;
  // The runner must know file and breakpoints before the console gets the statement, or the script
  // could pass its first breakpoint unnoticed.
  iderun_startdebug(m_doc, this, wxFileName(m_selectionfile).GetFullPath(), m_doc->Breakpoints());
  console->ExecuteCmd(ideincludeprivatefile_command(m_selectionfile, false));
  m_runstate = 2;
  UpdateToolBar();
}

void ideeditorframe::OnDebug() {
  // The same command starts a debug run and continues from a stop; a waiting stop in m_stop
  // decides which. The view is cleared only when the runner has taken the answer.
  if (m_stop) {
    // at a stop: continue to the next breakpoint line, or to the end
    if (iderun_answerstop(m_stop, IDEDEBUG_CONTINUE)) EndDebugView();
    return;
  }
  if (iderun_getdebugwin()) return;  // a debug run is on
  ideworkspace* console = ide_findconsole();
  if (!console || !console->ZelkIsWaitingCmd() || !SaveForRun()) return;
  const wxString file = ide_runfile(m_doc, m_tempfile);
  // The full path is registered, with the private file standing in for an unnamed page, and this
  // again comes before ExecuteCmd.
  iderun_startdebug(m_doc, this, wxFileName(file).GetFullPath(), m_doc->Breakpoints());
  console->ExecuteCmd(ide_runcommand(m_doc, m_tempfile, false));
  m_runstate = 2;
  UpdateToolBar();
}

void ideeditorframe::OnStep() {
  if (m_stop && iderun_answerstop(m_stop, IDEDEBUG_STEP)) EndDebugView();
}

void ideeditorframe::OnStopDebug() {
  // Only the page that owns the debug run may end it; on other pages the command does nothing.
  if (iderun_getdebugwin() != this) return;
  iderun_stopdebug();
  EndDebugView();
}

// The stop is answered: no band until the next one.
void ideeditorframe::EndDebugView() {
  // This ends the view of one stop, not the run: the page stays the debug window, so its stop tool
  // remains enabled as long as the runner names it. A zero m_stop disables stepping, and the
  // cleared debugger makes the next painting leave out the band.
  m_stop = 0;
  m_debugger.clear();
  m_status->SetStatusText(wxString(), 1);
  UpdateToolBar();
  m_text->Refresh();
}

void ideeditorframe::OnDebugStop(wxCommandEvent& e) {
  ZelkLocation* loc = static_cast<ZelkLocation*>(e.GetClientData());
  const int line = loc ? loc->m_first_line + 1 : 0;
  delete loc;
  // The number names the waiting stop; OnDebug and OnStep give it back to the runner with their
  // answer.
  m_stop = e.GetExtraLong();
  m_debugger.show(line);
  m_status->SetStatusText(idegetmsg(920), 1);
  UpdateToolBar();
  const long pos = m_text->XYToPosition(0, line - 1);
  if (pos >= 0) m_text->ShowPosition(pos);
  m_text->Refresh();
  m_margin->Refresh();
  m_text->SetFocus();
}

void ideeditorframe::KernelReady() {
  // Once the kernel is ready for a new command, no debug run can still be going, however it ended.
  // Each page is told, but only the owner closes the run, and this comes first so that
  // UpdateToolBar finds it closed.
  if (iderun_getdebugwin() == this) iderun_stopdebug();
  if (m_stop || m_debugger.isdebugging()) EndDebugView();
  UpdateToolBar();
}

void ideeditors_notifyready() { ide_foreacheditor(&ideeditorframe::KernelReady); }
void ideeditors_updatepreference() { ide_foreacheditor(&ideeditorframe::UpdatePreference); }
void ideeditors_updatelanguage() { ide_foreacheditor(&ideeditorframe::UpdateLanguage); }

// ---- go to a line ----

void ideeditorframe::OnGotoLine() {
  long col = 0, last = 0;
  m_text->PositionToXY(m_text->GetLastPosition(), &col, &last);
  const long m = std::max(last, 1L);
  const long n = wxGetNumberFromUser(wxEmptyString, idegetmsg(90), idegetmsg(75), 1, 1, m, this);
  // A cancelled dialog gives -1, and the caret then stays where it is.
  if (n >= 1) {
    const long pos = n >= m ? m_text->GetLastPosition() : m_text->XYToPosition(0, n - 1);
    m_text->SetInsertionPoint(pos);
    m_text->ShowPosition(pos);
    m_margin->Refresh();
    UpdateStatusBarPos();
  }
  m_text->SetFocus();
}

// ---- find and replace ----

void ideeditorframe::OnFind(wxCommandEvent&) {
  // The dialog is modeless and stays open while the text is edited, so a repeated command raises
  // it instead of opening another.
  if (m_finddialog) {
    m_finddialog->Raise();
    return;
  }
  // Find and replace share m_finddata, so text and direction carry over from one dialog to the
  // other. The options for case and whole words are left out, as the search is given only text and
  // direction.
  m_finddialog = new wxFindReplaceDialog(this, &m_finddata, idegetmsg(87), wxFR_NOMATCHCASE | wxFR_NOWHOLEWORD);
  m_finddialog->Show();
}

void ideeditorframe::OnReplace(wxCommandEvent&) {
  if (m_replacedialog) {
    m_replacedialog->Raise();
    return;
  }
  m_replacedialog = new wxFindReplaceDialog(this, &m_finddata, idegetmsg(77),
                                            wxFR_REPLACEDIALOG | wxFR_NOMATCHCASE | wxFR_NOWHOLEWORD);
  m_replacedialog->Show();
}

void ideeditorframe::OnFindNext(wxCommandEvent& e) {
  // Without an open find dialog the command opens one instead of repeating the last search.
  if (!m_finddialog) {
    OnFind(e);
    return;
  }
  ide_textbuffer b(m_text);
  idefind(b, (m_finddata.GetFlags() & wxFR_DOWN) != 0, m_finddata.GetFindString());
  m_margin->Refresh();
}

void ideeditorframe::OnFindDialog(wxFindDialogEvent& e) {
  const wxEventType t = e.GetEventType();
  const bool down = (e.GetFlags() & wxFR_DOWN) != 0;
  // Both dialogs report here. The buffer is a thin view of the control made for one event and
  // keeps nothing between searches.
  ide_textbuffer b(m_text);
  if (t == wxEVT_FIND || t == wxEVT_FIND_NEXT) {
    idefind(b, down, e.GetFindString());
  } else if (t == wxEVT_FIND_REPLACE) {
    idereplace(b, down, e.GetFindString(), e.GetReplaceString());
  } else if (t == wxEVT_FIND_REPLACE_ALL) {
    idereplaceall(b, down, e.GetFindString(), e.GetReplaceString());
  } else if (t == wxEVT_FIND_CLOSE) {
    wxFindReplaceDialog* d = e.GetDialog();
    // The pointer is cleared before the dialog is destroyed, so the next command creates a new one
    // and the page's destructor does not destroy it twice.
    if (d == m_finddialog) m_finddialog = nullptr;
    if (d == m_replacedialog) m_replacedialog = nullptr;
    d->Destroy();
  }
  // A find or a replacement may have scrolled the text or moved its lines, so the margin is
  // repainted.
  m_margin->Refresh();
}
