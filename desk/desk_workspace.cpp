/*
 * Runs the console from the GUI side: it starts the kernel runner, turns the runner's events into
 * text, prompts and status messages, and hands typed lines back. A prompt event sets m_waitingcmd;
 * the line is then edited in the document until OnEndElGets stores it in the shared answer, clears
 * the flag and resumes the runner. Input that arrives between prompts waits in m_pending, m_queued
 * or m_typedahead and is fed in by later prompts. Selection, scrolling and drawing count document
 * lines from 0, and the command line takes the index just after the last one. The window keeps
 * scroll position, caret and selection, while the view paints and prints the lines.
 */
#include "desk_workspace.h"
#include <cstdlib>
#include <cstring>
#include <wx/app.h>
#include <wx/caret.h>
#include <wx/clipbrd.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/print.h>
#include <wx/popupwin.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/utils.h>
#include "desk_commands.h"
#include "desk_editor.h"
#include "desk_history.h"
#include "desk_msg.h"
#include "desk_panes.h"
#include "desk_report.h"
#include "startup/zelk.h"

namespace {
// Ties m_timer to its EVT_TIMER entry; with different ids the timer's ticks would not reach
// OnTimer.
constexpr int IDE_TIMER = 6105;
// Markers around error text in the kernel's output. OnZelkPrintf matches the first as a prefix and
// the second only as a whole piece, line end included, and shows neither.
constexpr char s_errbegin[] = "<merror><mtext>";
constexpr char s_errend[] = "</mtext></merror>\n";
}  // namespace

// The kernel's events are bound with id 0, so they arrive only if posted with that id.
wxBEGIN_EVENT_TABLE(ideworkspace, wxScrolledWindow)
  EVT_ERASE_BACKGROUND(ideworkspace::OnErase)
  EVT_CHAR(ideworkspace::OnChar)
  EVT_LEFT_DOWN(ideworkspace::OnMouseLeftDown)
  EVT_LEFT_UP(ideworkspace::OnMouseLeftUp)
  EVT_MOTION(ideworkspace::OnMouseMotion)
  EVT_RIGHT_DOWN(ideworkspace::OnMouseRightDown)
  EVT_SCROLLWIN(ideworkspace::OnScrollWin)
  EVT_TIMER(IDE_TIMER, ideworkspace::OnTimer)
  EVT_SIZE(ideworkspace::OnSize)
  EVT_COMMAND(0, wxEVT_STARTELGETS, ideworkspace::OnStartElGets)
  EVT_COMMAND(0, wxEVT_ZELK_PRINTF, ideworkspace::OnZelkPrintf)
  EVT_MENU(wxID_PASTE, ideworkspace::OnPaste)
  EVT_MENU(wxID_SELECTALL, ideworkspace::OnSelectAll)
  EVT_MENU(wxID_COPY, ideworkspace::OnCopy)
  EVT_COMMAND(0, wxEVT_ZELK_FATALERROR, ideworkspace::OnFatalError)
  EVT_COMMAND(0, wxEVT_ZELK_ICEERROR, ideworkspace::OnIceError)
  EVT_COMMAND(0, wxEVT_ZELK_MSGERROR, ideworkspace::OnMsgError)
  EVT_COMMAND(0, wxEVT_ZELK_NORMALEXIT, ideworkspace::OnNormalExit)
  EVT_COMMAND(0, wxEVT_ZELK_CLRSCR, ideworkspace::OnClrscr)
  EVT_COMMAND(0, wxEVT_ZELK_PAUSE, ideworkspace::OnPause)
wxEND_EVENT_TABLE()

int ComputeLineHeight(const wxFont& font, wxDC& dc) {
  // The font stays selected in dc on return, and callers rely on it when they ask the same dc for
  // its character width.
  dc.SetFont(font);
  wxCoord w = 0, h = 0;
  // One fixed sample gives all lines the same height, so a line's position is simply its index
  // times this value.
  dc.GetTextExtent("Line 17p", &w, &h);
  return h;
}

ideworkspace::ideworkspace(wxWindow* parent, idepreference* pref, const char* script)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL | wxWANTS_CHARS,
                       "panel"),
      m_timer(this, IDE_TIMER), m_pref(pref) {
  zelk_setworkerindex(0);
  m_runner = new ZelkThread(m_handover, this, m_answer, &m_start, script);
  // Kept in the window so that OnZelkPrintf and the destructor reach the buffer without going
  // through the runner object.
  m_output = m_runner->output();
  // If the thread cannot start, m_start is met once in its place, ahead of the constructor's own
  // meeting at the end, and m_ended makes the Execute methods return at once.
  if (m_runner->Run() != wxTHREAD_NO_ERROR) {
    m_ended = true;
    m_start.meet();  // nobody else will come
  }
  SetCursor(wxCursor(wxCURSOR_IBEAM));
  SetFont(m_pref->font);
  wxClientDC dc(this);
  m_lineheight = ComputeLineHeight(m_pref->font, dc);
  m_charwidth = dc.GetCharWidth();
  // Promises wxWidgets that painting covers the whole area, so nothing is erased beforehand; the
  // view's Draw fills the background itself.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  // wxWidgets counts these calls for the whole program, so m_busy records that this window owes
  // one wxEndBusyCursor.
  wxBeginBusyCursor();
  m_busy = true;
  m_start.meet();
}

ideworkspace::~ideworkspace() {
  m_output->detach();
  HideCompletionToolTip();
  // The busy cursor belongs to the whole program and would stay on after the window is gone.
  if (m_busy) wxEndBusyCursor();
}

// Null while no view is attached, that is before the view's OnCreate and after its destruction,
// which is why callers test the result.
ideworkspacedoc* ideworkspace::GetDocument() const { return m_view ? m_view->GetDocument() : nullptr; }

// Message number 0 empties the status field instead of looking up a text.
void ideworkspace::SetStatus(int msg) {
  wxFrame* f = wxDynamicCast(wxGetTopLevelParent(const_cast<ideworkspace*>(this)), wxFrame);
  if (f && f->GetStatusBar()) f->SetStatusText(msg ? idegetmsg(msg) : wxString(), 0);
}

// Acts only on a change of state, which keeps begin and end calls paired: two calls in a row with
// on set begin the busy cursor once.
static void ide_busy(bool& state, bool on) {
  if (state == on) return;
  state = on;
  if (on)
    wxBeginBusyCursor();
  else
    wxEndBusyCursor();
}

// ---- the kernel's events ----

void ideworkspace::OnStartElGets(wxCommandEvent& e) {
  // The kernel wants a line. Once the prompt is up, one source of waiting input is served at most:
  // pasted lines first, then queued lines, then the half-typed line, which is only put back for
  // editing.
  ideworkspacedoc* doc = GetDocument();
  m_waitingcmd = true;
  NotifyReadyToEditors();
  // Index 0 stands for the line being typed; history entries count from 1.
  m_histindex = 0;
  // Only the pointer is kept and nothing in this class frees it. The history keys use its
  // callbacks until the next prompt replaces it.
  m_editline = static_cast<ideeditline*>(e.GetClientData());
  if (doc) {
    doc->ClearCommandLine();
    const char* p = m_editline && m_editline->promptfn ? m_editline->promptfn(m_editline) : nullptr;
    doc->UpdatePrompt(p ? wxString::FromUTF8(p) : wxString());
    RefreshpromptLine();
  }
  if (HasFocus() && GetCaret()) GetCaret()->Show();
  SetStatus(23);
  ide_busy(m_busy, false);
  // The full history refresh is asked for once; after that OnEndElGets reports each new line by
  // itself.
  if (m_firstprompt) {
    m_firstprompt = false;
    wxCommandEvent h(wxEVT_HISTORYCMD_REFRESH, 0);
    GetEventHandler()->ProcessEvent(h);
  }
  wxCommandEvent s(wxEVT_STACK_REFRESH, 0);
  GetEventHandler()->ProcessEvent(s);
  if (doc && !m_pending.empty()) {
    doc->UpdateCommandLine(m_pending[0]);
    m_pending.RemoveAt(0);
    RefreshpromptLine();
    // A line with others behind it is sent at once, the last one is left open for editing. With a
    // and b pending, a goes to the kernel now, and b appears at the next prompt and waits for
    // Enter.
    if (!m_pending.empty()) OnEndElGets();
  } else if (doc && !m_queued.empty()) {
    // a line typed or a run asked for while the kernel computed: its turn
    doc->UpdateCommandLine(m_queued[0]);
    m_queued.RemoveAt(0);
    RefreshpromptLine();
    OnEndElGets();
    // OnEndElGets has just set the plain running message; this replaces it with the lines still
    // waiting, if there are some.
    ShowQueued();
  } else if (doc && !m_typedahead.empty()) {
    // the line begun while the kernel computed goes on at the prompt
    doc->UpdateCommandLine(m_typedahead);
    m_typedahead.clear();
    RefreshpromptLine();
  }
}

// ---- typed while the kernel computes ----

void ideworkspace::Queue(const wxString& line) {
  m_queued.Add(line);
  ShowQueued();
}

// The status bar says what waits for the kernel, while something does.
void ideworkspace::ShowQueued() {
  // At a prompt or after the end the status field shows another message, which must not be
  // overwritten.
  if (m_waitingcmd || m_ended) return;
  wxString next;
  // Lines are joined with blanks and the unfinished one comes last: a=1 queued and b being typed
  // show as "a=1 b".
  for (const wxString& q : m_queued) next += q + " ";
  next += m_typedahead;
  if (next.empty()) {
    SetStatus(24);
    return;
  }
  wxFrame* f = wxDynamicCast(wxGetTopLevelParent(this), wxFrame);
  if (f && f->GetStatusBar()) f->SetStatusText(wxString::Format(idegetmsg(47), next), 0);
}

// A key while the kernel computes: the line typed waits for the next prompt.
// Only what needs no answer of the kernel is taken (no completion, no history).
bool ideworkspace::TypeAhead(int key, wxChar c) {
  // Enter queues the line even when it is empty, so an empty command is then sent at a later
  // prompt. The result is false for a key that is not taken.
  if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) {
    Queue(m_typedahead);
    m_typedahead.clear();
  } else if (key == WXK_BACK) {
    if (!m_typedahead.empty()) m_typedahead.RemoveLast();
    ShowQueued();
  } else if (c != WXK_NONE && c >= 32 && c != 127) {
    m_typedahead += c;
    ShowQueued();
  } else {
    return false;
  }
  return true;
}

// Sends the command line to the kernel. The answer has to be complete before resume(), because the
// runner may read it as soon as it wakes. m_waitingcmd is cleared before the refresh so that
// MoveCursor returns early and leaves the caret hidden.
void ideworkspace::OnEndElGets() {
  ideworkspacedoc* doc = GetDocument();
  if (!doc || !m_waitingcmd) return;
  wxString line = doc->GetCommandLineW();
  wxCommandEvent add(wxEVT_HISTORYCMD_ADD, 0);
  // The event carries the address of a local string. That holds because ProcessEvent runs the
  // handlers before it returns; a posted event would find the string gone.
  add.SetClientData(&line);
  if (GetParent()) GetParent()->GetEventHandler()->ProcessEvent(add);
  m_waitingcmd = false;
  *m_answer = line + "\n";
  doc->CommitCommandLine();
  if (GetCaret() && GetCaret()->IsVisible()) GetCaret()->Hide();
  RefreshLinesAndCursor(doc->GetLineCount() - 1, 1);
  m_handover->resume();
  SetStatus(24);
  ide_busy(m_busy, true);
}

// Drains the output buffer piece by piece. Each branch releases what it has used, so that the next
// getstring moves on. The line kind is a member because error text may begin in one event and end
// in another.
void ideworkspace::OnZelkPrintf(wxCommandEvent&) {
  ideworkspacedoc* doc = GetDocument();
  if (!doc) return;
  const size_t first = doc->GetLineCount();
  size_t count = 0;
  size_t len;
  while (const char* p = m_output->getstring(&len)) {
    const size_t nb = strlen(s_errbegin), ne = strlen(s_errend);
    if (len >= nb && memcmp(p, s_errbegin, nb) == 0) {
      // Only the marker is released, so text that follows it in the same piece is left for the
      // next turn of the loop.
      m_output->release(nb);
    } else if (len == ne && memcmp(p, s_errend, ne) == 0) {
      m_output->release(len);
    } else if (len == 3 && memcmp(p, "\a\b\n", 3) == 0) {
      // This sequence is a switch rather than text: the first one turns the following lines into
      // error lines, the next turns them back into plain output.
      m_outkind = m_outkind == ideworkspacestring::eOutputLine ? ideworkspacestring::eErrorLine
                                                               : ideworkspacestring::eOutputLine;
      m_output->release(len);
    } else {
      // The line end is passed as a flag and not as text: "ab\n" has length 3 and gives "ab" with
      // eol true. A piece without a line end leaves its line open.
      const bool eol = p[len - 1] == '\n';
      // Converted into its own string before the release, since p points into the buffer and is
      // not used afterwards.
      const wxString text = wxString::FromUTF8(p, eol ? len - 1 : len);
      m_output->release(len);
      if (eol) ++count;
      doc->AddStringsInScreenLines(text, eol, m_outkind);
    }
  }
  // At a prompt the command line moves down with each line added, so the caret must follow; while
  // the kernel computes there is none to place.
  if (m_waitingcmd)
    RefreshLinesAndCursor(first, count + 1);
  else
    RefreshLines(first, count);
}

void ideworkspace::OnFatalError(wxCommandEvent&) {
  SetStatus(20);
  ide_busy(m_busy, false);
  // Set before the message box opens, because the box runs an event loop in which other handlers
  // may test it.
  m_ended = true;
  wxMessageBox(idegetmsg(20), idegetmsg(22), wxOK | wxICON_ERROR, this);
}

void ideworkspace::OnIceError(wxCommandEvent& e) {
  ICEerror* ice = static_cast<ICEerror*>(e.GetClientData());
  SetStatus(21);
  ide_busy(m_busy, false);
  m_ended = true;
  // The event hands over the error object, so it is deleted here once reported; without one only
  // the status changes.
  if (ice) {
    reportbugice(ice->getcode(), ice->getmsg().mb_str(wxConvLocal));
    delete ice;
  }
}

void ideworkspace::OnMsgError(wxCommandEvent& e) {
  // The handler owns the location passed with the event and frees it before letting the runner go
  // on.
  delete static_cast<ZelkLocation*>(e.GetClientData());
  ResumeZelk();
}

void ideworkspace::OnNormalExit(wxCommandEvent&) {
  SetStatus(41);
  if (!m_waitingcmd) ide_busy(m_busy, false);
  // ZelkIsRunning is now false, and later requests to run a command or file return without being
  // queued.
  m_ended = true;
}

void ideworkspace::OnClrscr(wxCommandEvent&) {
  // output posted before the clear is shown and consumed first
  if (wxTheApp) wxTheApp->ProcessPendingEvents();
  if (ideworkspacedoc* doc = GetDocument()) doc->Empty();
  Refresh();
  // The runner goes on only after the clear, so that its next output is not wiped together with
  // the old.
  ResumeZelk();
}

// Works as a toggle. The kernel's event enters the pause; OnChar then calls it again with the
// answer already set, which resumes the runner.
void ideworkspace::OnPause(wxCommandEvent&) {
  if (!m_paused) {
    SetStatus(0);
    ide_busy(m_busy, false);
    m_paused = true;
  } else {
    m_handover->resume();
    SetStatus(24);
    ide_busy(m_busy, true);
    m_paused = false;
  }
}

// A debug run ends at the prompt that follows it.
void ideworkspace::NotifyReadyToEditors() { ideeditors_notifyready(); }

void ideworkspace::StopZelk() {
  // No signal is sent: the runner ends with the process.
}

// ---- keys ----

void ideworkspace::OnChar(wxKeyEvent& e) {
  // Keys are sorted by state, and the order of the tests matters: menu keys, then a pause, then
  // type-ahead while the kernel computes, and only then editing at the prompt.
  ideworkspacedoc* doc = GetDocument();
  const int key = e.GetKeyCode();
  // function keys and Alt combinations belong to the menus (F10, mnemonics)
  if (e.AltDown() || (key >= WXK_F1 && key <= WXK_F24)) {
    e.Skip();
    return;
  }
  if (m_paused) {
    // Enter resumes with an empty answer, q or e with "e\n"; other keys leave the pause as it is.
    m_answer->clear();
    if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) {
      wxCommandEvent p(wxEVT_ZELK_PAUSE, 0);
      OnPause(p);
    } else if (key == 'q' || key == 'e') {
      *m_answer = "e\n";
      wxCommandEvent p(wxEVT_ZELK_PAUSE, 0);
      OnPause(p);
    }
    return;
  }
  if (!m_waitingcmd && !m_ended && doc) {
    // Keypad digits have key codes of their own and are mapped by distance: WXK_NUMPAD7 lies 7
    // above WXK_NUMPAD0 and gives '7'. Zero means that the key's own character is used.
    const int pad = key >= WXK_NUMPAD0 && key <= WXK_NUMPAD9 ? '0' + key - WXK_NUMPAD0 : 0;
    TypeAhead(key, pad ? wxChar(pad) : e.GetUnicodeKey());
    return;
  }
  // Keys typed after the kernel has ended stop here.
  if (!m_waitingcmd || !doc) return;
  HideCompletionToolTip();
  switch (key) {
    case WXK_BACK: doc->DeleteCharBeforeCursor(); break;
    case WXK_DELETE: doc->DeleteCharAfterCursor(); break;
    case WXK_TAB: ProcessCompletion(); break;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER: OnEndElGets(); return;
    // End and Home return instead of breaking, because the refresh at the end of this method would
    // scroll straight back to the command line.
    case WXK_END: ScrollToVisible(0, doc->GetLineCount()); return;
    case WXK_HOME: Scroll(0, 0); return;
    case WXK_LEFT: doc->UpdateCursorPos(-1); MoveCursor(); break;
    case WXK_RIGHT: doc->UpdateCursorPos(1); MoveCursor(); break;
    case WXK_UP: {
      if (!m_editline || !m_editline->histfn) break;
      // Saved only on leaving the typed line; on a further Up the line shown is already a history
      // entry.
      if (m_histindex == 0) m_saved = doc->GetCommandLineW();
      wxString entry;
      // histfn returns 0 when it has an entry. The index moves only then, so Up at the oldest
      // entry changes nothing.
      if (m_editline->histfn(m_editline->histdata, m_editline, IDEHIST_PREV, m_histindex + 1, &entry) == 0) {
        doc->UpdateCommandLine(entry);
        ++m_histindex;
      }
      break;
    }
    case WXK_DOWN: {
      if (m_histindex <= 0 || !m_editline || !m_editline->histfn) break;
      // Steps back towards the typed line. After two Ups the index is 2: the first Down fetches
      // entry 1, the second reaches 0 and restores the saved line.
      --m_histindex;
      if (m_histindex > 0) {
        wxString entry;
        if (m_editline->histfn(m_editline->histdata, m_editline, IDEHIST_NEXT, m_histindex, &entry) == 0)
          doc->UpdateCommandLine(entry);
      } else {
        doc->UpdateCommandLine(m_saved);
      }
      break;
    }
    default: {
      if (key >= WXK_NUMPAD0 && key <= WXK_NUMPAD9) {
        doc->AddCharInCurLine(wxChar('0' + key - WXK_NUMPAD0));
        break;
      }
      const struct { int key; char c; } pad[] = {{WXK_NUMPAD_EQUAL, '='}, {WXK_NUMPAD_MULTIPLY, '*'},
          {WXK_NUMPAD_ADD, '+'}, {WXK_NUMPAD_SUBTRACT, '-'}, {WXK_NUMPAD_DIVIDE, '/'}};
      for (const auto& k : pad)
        if (key == k.key) {
          doc->AddCharInCurLine(k.c);
          goto done;
        }
      {
        // special keys and control characters are not text
        const wxChar u = e.GetUnicodeKey();
        // Returning here skips the code at done, so such a key leaves the selection alone.
        if (u == WXK_NONE || u < 32 || u == 127) return;
        doc->AddCharInCurLine(u);
      }
    }
  }
done:
  // Columns selected on the command line no longer fit once its text has changed.
  DisableSelection();
  RefreshpromptLine();
}

// Completes the word left of the cursor: inserts what the kernel adds to it and, with several
// candidates, lists their prototypes in a pop-up.
void ideworkspace::ProcessCompletion() {
  ideworkspacedoc* doc = GetDocument();
  int count = -1;
  const wxCharBuffer line = doc->GetCommandLineW().mb_str(wxConvLocal);
  // The document's cursor counts characters but the kernel takes bytes, so the part before the
  // cursor is converted alone and measured. In a UTF-8 locale an accented letter is one character
  // and two bytes.
  const wxCharBuffer upto = doc->GetCommandLineW().Left(doc->GetCursorPos()).mb_str(wxConvLocal);
  const int cursor = int(upto.length());
  if (line.length() > 0 && ZelkThread::getcctx()) {
    const char* s = upto.data();
    int start = cursor > 0 ? cursor - 1 : 0;
    while (start > 0 && !zelk_completion_isseparator((unsigned char)s[start])) --start;
    // The backward scan stops on a separator, or at the start of the line, and the character it
    // stops on is part of the word passed on.
    int len = cursor - start;
    // A separator alone gives nothing to complete, except '%', which is passed on as a word of its
    // own.
    if (len == 1 && zelk_completion_isseparator((unsigned char)s[start]) && s[start] != '%') len = 0;
    if (len > 0) {
      // All three start as null, so that free() does nothing for one the call leaves unset.
      const char** names = nullptr;
      const char** protos = nullptr;
      char* completion = nullptr;
      count = zelk_completion_fill(ZelkThread::getcctx(), s + start, len, &names, &completion, &protos);
      if (completion) doc->AddStringInCurLine(wxString(completion, wxConvLocal));
      if (count > 1 && protos) {
        wxString tip;
        for (int i = 0; i < count; ++i) {
          if (i) tip += "\n";
          tip += wxString(protos[i] ? protos[i] : "", wxConvLocal);
        }
        SetCompletionToolTip(tip);
      }
      free(names);
      free(protos);
      free(completion);
    }
  }
  // count is still -1 when nothing was tried, so an empty line and a word without a match both
  // sound the bell.
  if (count <= 0) wxBell();
}

// A plain pop-up below the caret: a transient tip window would grab the
// keyboard, and the keys typed while it shows would be lost. The next key or
// click hides it.
void ideworkspace::SetCompletionToolTip(const wxString& text) {
  HideCompletionToolTip();
  m_tip = new wxPopupWindow(this, wxBORDER_SIMPLE);
  m_tip->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOBK));
  wxStaticText* label = new wxStaticText(m_tip, wxID_ANY, text, wxPoint(3, 3));
  label->SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOTEXT));
  m_tip->SetClientSize(label->GetBestSize() + wxSize(6, 6));
  const wxPoint at = GetCaret() ? GetCaret()->GetPosition() : wxPoint(0, 0);
  // The size passed is that of the text line at the caret: wxWidgets opens the pop-up beneath it,
  // or on its other side where the screen has no room.
  m_tip->Position(ClientToScreen(at), wxSize(0, m_lineheight));
  m_tip->Show();
}

void ideworkspace::HideCompletionToolTip() {
  if (m_tip) {
    m_tip->Destroy();
    // Reset so that the next call does nothing; hiding is requested on nearly every key and click.
    m_tip = nullptr;
  }
}

// ---- input from outside: paste, run commands ----

void ideworkspace::ProcessCmd(const wxString& text) {
  ideworkspacedoc* doc = GetDocument();
  const bool sawend = idesplitlines(text, m_pending);
  // When no prompt is open the lines stay in m_pending, and OnStartElGets takes them from there.
  if (!m_waitingcmd || m_pending.empty() || !doc) return;
  // The text is added to what is already typed instead of replacing it.
  doc->AddStringInCurLine(m_pending[0]);
  m_pending.RemoveAt(0);
  RefreshpromptLine();
  // Text without a line end is only inserted and can still be edited. Pasting a, a line break and
  // b sends a now and leaves b for the next prompt.
  if (sawend) OnEndElGets();
}

void ideworkspace::ExecuteCmd(const wxString& text) {
  if (!GetDocument() || m_ended) return;
  if (ZelkIsRunning()) {
    // each line waits for the kernel
    wxArrayString lines;
    idesplitlines(text, lines);
    for (const wxString& l : lines) Queue(l);
    return;
  }
  GetDocument()->ClearCommandLine();
  ProcessCmd(text + "\r\n");
  // The line break added above normally makes ProcessCmd send the line, which clears m_waitingcmd;
  // the flag is still set only if nothing was sent.
  if (m_waitingcmd) OnEndElGets();
}

void ideworkspace::ExecuteFile(const wxString& path, bool reset, const wxString& extra) {
  ideworkspacedoc* doc = GetDocument();
  if (!doc || m_ended) return;
  // asked for while the kernel computes: the run waits for it
  if (ZelkIsRunning()) return Queue(ideexecutefile_command(path, reset, extra));
  // The run goes through the command line like typed input, so it is echoed in the console and
  // added to the history.
  doc->UpdateCommandLine(ideexecutefile_command(path, reset, extra));
  RefreshpromptLine();
  OnEndElGets();
}

void ideworkspace::ExecutePathOnly(const wxString& dir) {
  ideworkspacedoc* doc = GetDocument();
  if (!doc || m_ended) return;
  if (ZelkIsRunning()) return Queue(ideexecutepath_command(dir));
  doc->UpdateCommandLine(ideexecutepath_command(dir));
  RefreshpromptLine();
  OnEndElGets();
}

void ideworkspace::OnPaste(wxCommandEvent&) {
  if (!wxTheClipboard->Open()) return;
  // On X11 this selects the regular clipboard and not the text last marked with the mouse.
  wxTheClipboard->UsePrimarySelection(false);
  if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT)) {
    wxTextDataObject data;
    if (wxTheClipboard->GetData(data)) {
      // Closed first, so that the clipboard is not held while the pasted commands are handled.
      wxTheClipboard->Close();
      ProcessCmd(data.GetText());
      return;
    }
    wxMessageBox(data.GetText(), "clipboard failed", wxOK | wxICON_ERROR, this);
  }
  wxTheClipboard->Close();
}

// ---- selection ----

wxString ideworkspace::LineText(size_t i) const {
  // With 10 lines in the document, 0 to 9 are its lines and 10 is the command line, which exists
  // only at a prompt. Further indexes give an empty string, as happens with clicks below the text.
  ideworkspacedoc* doc = GetDocument();
  if (!doc) return wxString();
  if (i < doc->GetLineCount()) return doc->GetLine(i);
  if (i == doc->GetLineCount() && m_waitingcmd) return doc->GetFullCommandLine();
  return wxString();
}

wxRect ideworkspace::NormalisedSelection() const {
  wxRect r = m_sel;
  if (r.height < r.y || (r.height == r.y && r.width < r.x)) {
    std::swap(r.x, r.width);
    std::swap(r.y, r.height);
  }
  return r;
}

wxString ideworkspace::GetSelectedBuffer() const {
  ideworkspacedoc* doc = GetDocument();
  if (!doc || !m_selecting) return wxString();
  const wxRect r = NormalisedSelection();
  wxString out;
  // A drag may end below the text, so the end is limited to the command line's index.
  const size_t last = std::min<size_t>(r.height, doc->GetLineCount());
  for (size_t i = r.y; i <= last; ++i) {
    const wxString l = i < doc->GetLineCount() ? doc->GetLine(i) : doc->GetFullCommandLine();
    wxString part;
    if (int(i) > r.y && int(i) < r.height)
      part = l;
    else if (int(i) == r.y && int(i) == r.height)
      part = l.Mid(r.x, r.width - r.x + 1);
    else if (int(i) == r.y)
      part = l.Mid(r.x);
    else
      part = l.Left(r.width);
    out += part;
    // No break follows the selection's last line, but one does follow the last line of text when
    // the selection ends below it.
    if (int(i) != r.height) out += "\r\n";
  }
  return out;
}

void ideworkspace::OnCopy(wxCommandEvent&) {
  if (!m_selecting || !wxTheClipboard->Open()) return;
  wxTheClipboard->UsePrimarySelection(false);
  // The clipboard takes ownership of the data object, so it must not be deleted here.
  wxTheClipboard->SetData(new wxTextDataObject(GetSelectedBuffer()));
  // Asks the system to keep the text available after the program has closed.
  wxTheClipboard->Flush();
  wxTheClipboard->Close();
}

void ideworkspace::OnSelectAll(wxCommandEvent&) {
  ideworkspacedoc* doc = GetDocument();
  if (!doc) return;
  m_selecting = true;
  // Ends on the command line, whose index equals the line count, after its last character.
  m_sel = wxRect(0, 0, int(doc->GetFullCommandLineLen()), int(doc->GetLineCount()));
  Refresh();
}

wxPoint ideworkspace::GetCarSel(const wxPoint& pos) {
  wxClientDC dc(this);
  // Shifts the dc by the scroll position, so that window coordinates convert into positions in the
  // whole text.
  DoPrepareDC(dc);
  dc.SetFont(m_pref->font);
  const wxPoint logical(dc.DeviceToLogicalX(pos.x), dc.DeviceToLogicalY(pos.y));
  const int line = m_lineheight > 0 && logical.y > 0 ? logical.y / m_lineheight : 0;
  const wxString text = LineText(line);
  wxArrayInt widths;
  dc.GetPartialTextExtents(text, widths);
  // Past the end of the text the column is its length. Otherwise each width reaches to the end of
  // its character, so the first one beyond x belongs to the character hit: widths 8, 16 and 24
  // with x = 10 give column 1.
  size_t col = text.Len();
  for (size_t i = 0; i < widths.size(); ++i)
    if (widths[i] > logical.x) {
      col = i;
      break;
    }
  return wxPoint(int(col), line);
}

void ideworkspace::OnMouseLeftDown(wxMouseEvent& e) {
  if (!HasFocus()) SetFocus();
  HideCompletionToolTip();
  const wxPoint c = GetCarSel(e.GetPosition());
  m_selecting = m_dragging = true;
  m_sel = wxRect(c.x, c.y, c.x, c.y);
  Refresh();
  // With the mouse captured, motion and the button's release still arrive when the pointer is
  // outside the window.
  if (!HasCapture()) CaptureMouse();
  // A pointer held still outside the window sends no motion events, so this timer keeps the text
  // scrolling.
  m_timer.Start(50);
}

void ideworkspace::OnMouseMotion(wxMouseEvent& e) {
  if (!m_dragging) return;
  const wxPoint c = GetCarSel(e.GetPosition());
  m_sel.width = c.x;
  m_sel.height = c.y;
  Refresh();
}

void ideworkspace::OnMouseLeftUp(wxMouseEvent& e) {
  if (!m_dragging) return;
  if (HasCapture()) ReleaseMouse();
  m_timer.Stop();
  const wxPoint c = GetCarSel(e.GetPosition());
  m_sel.width = c.x;
  m_sel.height = c.y;
  m_dragging = false;
  // A click without a drag leaves start and end equal and so selects nothing.
  if (m_sel.x == m_sel.width && m_sel.y == m_sel.height) m_selecting = false;
  Refresh();
}

void ideworkspace::ExtendSelection(const wxPoint& client) {
  const wxPoint c = GetCarSel(client);
  m_sel.width = c.x;
  m_sel.height = c.y;
  Refresh();
}

void ideworkspace::OnTimer(wxTimerEvent&) {
  if (!HasCapture()) return;
  const wxPoint m = ScreenToClient(wxGetMousePosition());
  const wxSize s = GetClientSize();
  int x, y;
  GetViewStart(&x, &y);
  // Above and below are tested first, so beyond a corner the view scrolls vertically. Scroll units
  // are one line and one character, so each tick moves by one of them, and -1 leaves that
  // direction unchanged.
  if (m.y < 0) {
    if (y > 0) Scroll(-1, y - 1);
    ExtendSelection(wxPoint(0, 0));
  } else if (m.y > s.y) {
    Scroll(-1, y + 1);
    ExtendSelection(wxPoint(s.x, s.y));
  } else if (m.x < 0) {
    if (x > 0) Scroll(x - 1, -1);
    ExtendSelection(wxPoint(0, m.y));
  } else if (m.x > s.x) {
    Scroll(x + 1, -1);
    ExtendSelection(wxPoint(s.x, m.y));
  }
}

void ideworkspace::OnMouseRightDown(wxMouseEvent& e) {
  wxMenu menu;
  menu.Append(wxID_COPY, idegetmsg(11));
  menu.Append(wxID_PASTE, idegetmsg(12));
  menu.Append(wxID_SELECTALL, idegetmsg(13));
  // The item ids are those in the event table, so the choices arrive at OnCopy, OnPaste and
  // OnSelectAll.
  PopupMenu(&menu, e.GetPosition());
}

void ideworkspace::ResfreshSelection() { Refresh(); }

void ideworkspace::DisableSelection() {
  if (!m_selecting) return;
  m_selecting = false;
  // A key may be pressed in the middle of a drag, so its capture and timer have to end as well.
  if (HasCapture()) ReleaseMouse();
  m_timer.Stop();
  m_dragging = false;
  Refresh();
}

// ---- drawing and scrolling ----

void ideworkspace::OnErase(wxEraseEvent& e) {
  if (e.GetDC()) e.GetDC()->Clear();
}

void ideworkspace::OnDraw(wxDC& dc) {
  if (!m_view) return;
  wxRect area = GetUpdateRegion().GetBox();
  // The update region is in window coordinates, whereas Draw expects positions in the whole text.
  CalcUnscrolledPosition(area.x, area.y, &area.x, &area.y);
  if (area.IsEmpty()) area = wxRect(wxPoint(0, 0), GetVirtualSize());
  m_view->Draw(dc, m_selecting, NormalisedSelection(), area, m_waitingcmd);
}

void ideworkspace::OnScrollWin(wxScrollWinEvent& e) {
  e.Skip();
  // The scroll itself happens in the default handler after this one returns, so the caret is moved
  // later; placed now, it would use the old scroll position.
  CallAfter([this] { MoveCursor(); });
}

void ideworkspace::OnSize(wxSizeEvent& e) {
  e.Skip();
  MoveCursor();
}

void ideworkspace::MoveCursor() {
  ideworkspacedoc* doc = GetDocument();
  if (!m_waitingcmd || !doc) return;
  // Created at the first need and then kept; the window owns it from here on.
  if (!GetCaret()) SetCaret(new wxCaret(this, 2, m_lineheight));
  wxClientDC dc(this);
  dc.SetFont(m_pref->font);
  // The text up to the cursor is measured, not counted in characters, so the caret also fits fonts
  // of uneven width.
  const wxCoord x = dc.GetTextExtent(doc->GetFullCommandLineUpToCursor()).x;
  int sx, sy;
  CalcScrolledPosition(x, int(doc->GetLineCount()) * m_lineheight, &sx, &sy);
  GetCaret()->Move(sx, sy);
  if (HasFocus() && !GetCaret()->IsVisible()) GetCaret()->Show();
}

void ideworkspace::ComputeScrollSize() {
  ideworkspacedoc* doc = GetDocument();
  if (!doc || m_lineheight <= 0) return;
  const int width = std::max<int>(m_charwidth, int(doc->GetLongestLine()) * m_charwidth);
  // The two extra rows leave room for the command line and one more: 100 lines of height 16 give
  // 102 * 16 = 1632.
  SetVirtualSize(m_charwidth + width, int(doc->GetLineCount() + 2) * m_lineheight);
  SetScrollRate(std::max(m_charwidth, 1), m_lineheight);
}

void ideworkspace::ScrollToVisible(size_t column, size_t line) {
  if (m_lineheight <= 0) return;
  int vx, vy;
  GetViewStart(&vx, &vy);
  const wxSize s = GetClientSize();
  const int px = int(column) * m_charwidth, py = int(line) * m_lineheight;
  // One row less than the window's height, so that a line cut off at the bottom edge does not
  // count as visible.
  const wxRect visible(vx * m_charwidth, vy * m_lineheight, s.x, s.y - m_lineheight);
  if (visible.Contains(px, py)) return;
  int nx = int(column);
  // A column that fits within the first window width brings the view back to the left edge.
  if (px < s.x)
    nx = 0;
  else if (px > visible.GetRight())
    nx = int(column) + 1;
  else if (px < visible.x)
    nx = int(column) - 1;
  const int rows = std::max(1, s.y / m_lineheight - 1);
  Scroll(nx, std::max(0, int(line) - rows + 1));
}

void ideworkspace::RefreshLines(size_t first, size_t count) {
  ideworkspacedoc* doc = GetDocument();
  if (!doc) return;
  ComputeScrollSize();
  // The range only decides how far to scroll; the whole window is redrawn.
  ScrollToVisible(doc->GetFullCommandLineUpToCursorLen(), first + count);
  Refresh();
}

void ideworkspace::RefreshLinesAndCursor(size_t first, size_t count) {
  ideworkspacedoc* doc = GetDocument();
  if (!doc) return;
  ComputeScrollSize();
  ScrollToVisible(doc->GetFullCommandLineUpToCursorLen(), doc->GetLineCount() + 1);
  Refresh();
  MoveCursor();
}

void ideworkspace::RefreshpromptLine() {
  if (ideworkspacedoc* doc = GetDocument()) RefreshLinesAndCursor(doc->GetLineCount(), 1);
}

void ideworkspace::Activate(bool focus) {
  if (!m_waitingcmd || !GetCaret()) return;
  // wxCaret counts its Show and Hide calls, so each is made here only when it changes something.
  if (focus && !GetCaret()->IsVisible())
    GetCaret()->Show();
  else if (!focus && GetCaret()->IsVisible())
    GetCaret()->Hide();
}

void ideworkspace::UpdatePreference() {
  if (ideworkspacedoc* doc = GetDocument()) doc->UpdatePreference();
  SetFont(m_pref->font);
  wxClientDC dc(this);
  // Both measures depend on the font and must be renewed before the caret, the scroll size and the
  // caret's position, which are computed from them.
  m_lineheight = ComputeLineHeight(m_pref->font, dc);
  m_charwidth = dc.GetCharWidth();
  if (GetCaret()) GetCaret()->SetSize(2, m_lineheight);
  ComputeScrollSize();
  MoveCursor();
  Refresh();
}

// ---- the view ----

wxIMPLEMENT_DYNAMIC_CLASS(ideworkspaceview, wxView);

ideworkspace* ide_findconsole();

ideworkspaceview::~ideworkspaceview() {
  // Another view may have taken this one's place in the console, and its pointer must then stay.
  if (m_console && m_console->GetView() == this) m_console->SetView(nullptr);
}

bool ideworkspaceview::OnCreate(wxDocument* doc, long) {
  m_console = ide_findconsole();
  if (m_console) m_console->SetView(this);
  // The view opens no window of its own; the main window serves as its frame.
  if (wxTheApp) SetFrame(wxTheApp->GetTopWindow());
  Activate(true);
  if (m_console) m_console->Refresh();
  return true;
}

void ideworkspaceview::OnChangeFilename() {
  if (wxTheApp && wxTheApp->GetTopWindow()) wxTheApp->GetTopWindow()->SetLabel(wxTheApp->GetAppName());
}

void ideworkspaceview::OnDraw(wxDC* dc) {
  const wxSize s = dc->GetSize();
  Draw(*dc, false, wxRect(), wxRect(0, 0, s.x, s.y), false);
}

void ideworkspaceview::OnUpdate(wxView*, wxObject*) {
  if (m_console) m_console->Refresh(true);
}

namespace {
// Draws one line at y, the selected characters in the selection's colours.
void ide_drawline(wxDC& dc, const wxString& text, int y, int i, bool selecting, const wxRect& sel,
                  const wxColour& colour, const idepreference& p) {
  // Draws one run of characters and moves x past it, so that consecutive calls join up. Empty runs
  // are skipped.
  auto piece = [&](const wxString& s, bool selected, int& x) {
    if (s.empty()) return;
    dc.SetTextForeground(selected ? p.selectedforeground : colour);
    dc.SetTextBackground(selected ? p.selectedbackground : p.background);
    dc.DrawText(s, x, y);
    x += dc.GetTextExtent(s).x;
  };
  int x = 0;
  if (!selecting || i < sel.y || i > sel.height) {
    piece(text, false, x);
  } else if (i > sel.y && i < sel.height) {
    piece(text, true, x);
  } else if (i == sel.y && i == sel.height) {
    // Within a single line both end columns are highlighted: columns 2 to 4 of "abcdef" split it
    // into "ab", "cde" and "f".
    piece(text.Left(sel.x), false, x);
    piece(text.Mid(sel.x, sel.width - sel.x + 1), true, x);
    piece(text.Mid(sel.width + 1), false, x);
  } else if (i == sel.y) {
    piece(text.Left(sel.x), false, x);
    piece(text.Mid(sel.x), true, x);
  } else {
    piece(text.Left(sel.width), true, x);
    piece(text.Mid(sel.width), false, x);
  }
}
}  // namespace

void ideworkspaceview::Draw(wxDC& dc, bool selecting, const wxRect& sel, const wxRect& area, bool withcommandline) {
  const idepreference p = GetPreference();
  // Measured on the dc passed in, which may be a printer's, instead of taken from the window's
  // stored height.
  const int lh = ComputeLineHeight(p.font, dc);
  ideworkspacedoc* doc = GetDocument();
  if (lh <= 0 || !doc) return;
  dc.SetFont(p.font);
  dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
  dc.SetPen(wxPen(p.background, 1));
  dc.SetBrush(wxBrush(p.background));
  if (area.width > 0 && area.height > 0) dc.DrawRectangle(area);
  dc.SetPen(wxNullPen);
  dc.SetBrush(wxNullBrush);
  const int n = int(doc->GetLineCount());
  const int first = std::min(area.GetTop() / lh, n);
  const int last = std::min(area.GetBottom() / lh, n - 1);
  for (int i = std::max(first, 0); i <= last; ++i) {
    const ideworkspacestring& l = doc->GetLineAttr(i);
    const wxColour& c = l.getetype() == ideworkspacestring::eCommandLine ? p.commandlinecolour
                        : l.getetype() == ideworkspacestring::eErrorLine ? p.errorlinecolour
                                                                         : p.textforeground;
    ide_drawline(dc, l.getcontent(), i * lh, i, selecting, sel, c, p);
  }
  if (withcommandline) ide_drawline(dc, doc->GetFullCommandLine(), n * lh, n, selecting, sel, p.commandlinecolour, p);
  dc.SetTextForeground(p.textforeground);
}

namespace {
// The console printed page by page: lines keep the screen's height relative
// to the page, and the command line counts as a line.
class ideworkspaceprintout : public wxPrintout {
 public:
  explicit ideworkspaceprintout(ideworkspaceview* view) : wxPrintout(_("Printout")), m_view(view) {}
  bool HasPage(int n) override {
    // The print framework calls these methods in its own order, so each one makes sure the page
    // layout exists.
    ComputePage();
    return n >= 1 && n <= m_pages;
  }
  void GetPageInfo(int* minp, int* maxp, int* from, int* to) override {
    ComputePage();
    *minp = *from = 1;
    *maxp = *to = m_pages;
  }
  bool OnPrintPage(int n) override {
    ComputePage();
    wxDC* dc = GetDC();
    if (!dc || m_lineheight <= 0) return true;
    const float s = GetScale();
    dc->SetUserScale(s, s);
    // The offset is in device units and u is the same distance in unscaled ones. With a page
    // height of 960 and scale 2, page 2 has offset 1920 and u = 960.
    const int offset = int(float(m_pageheight) * float(n - 1) * s);
    dc->SetDeviceOrigin(0, -offset);
    const int u = int(float(offset) / s);
    auto up = [this](int v) { return (v + m_lineheight - 1) / m_lineheight * m_lineheight; };
    const int top = up(u), bottom = up(m_pageheight + u);
    m_view->Draw(*dc, false, wxRect(), wxRect(0, top, dc->GetSize().x, bottom - top), false);
    return true;
  }

 private:
  float GetScale() {
    int pw = 0, ph = 0, sx = 0, sy = 0, px = 0, py = 0;
    GetPageSizePixels(&pw, &ph);
    GetPPIScreen(&sx, &sy);
    GetPPIPrinter(&px, &py);
    wxDC* dc = GetDC();
    if (!dc || ph <= 0 || sy <= 0) return 1.0f;
    // The first factor fits the page to the dc, which is smaller in a preview; the second enlarges
    // screen sizes to the printer's resolution, 6.25 for 600 against 96 dots per inch.
    return float(dc->GetSize().y) / float(ph) * (float(py) / float(sy));
  }
  void ComputePage() {
    if (m_pages > 0) return;
    wxDC* dc = GetDC();
    ideworkspacedoc* doc = m_view->GetDocument();
    // Also marks the layout as done, so an early return below leaves one page and is not tried
    // again.
    m_pages = 1;
    if (!dc || !doc) return;
    m_lineheight = ComputeLineHeight(GetPreference().font, *dc);
    if (m_lineheight <= 0) return;
    const int total = int(doc->GetLineCount()) + 1;
    const float s = GetScale();
    const int q = dc->GetSize().y / m_lineheight;
    // Scaled lines are taller, so fewer fit. A dc 6000 high with lines of 20 holds 300 unscaled
    // and 48 at scale 6.25; 100 lines then need (100 + 47) / 48 = 3 pages.
    const int perpage = std::max(1, int(float(q) / (s > 0 ? s : 1.0f)));
    m_pageheight = perpage * m_lineheight;
    m_pages = (total + perpage - 1) / perpage;
  }
  ideworkspaceview* m_view;
  int m_pages = 0;
  int m_lineheight = 0;
  int m_pageheight = 0;
};
}  // namespace

wxPrintout* ideworkspaceview::OnCreatePrintout() { return new ideworkspaceprintout(this); }
