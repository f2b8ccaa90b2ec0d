// The console window: shows the console document, edits the typed line and is
// the GUI end of the kernel runner.
#pragma once
#include <wx/docview.h>
#include <wx/scrolwin.h>
#include <wx/timer.h>
#include <wx/weakref.h>
#include "desk_document.h"
#include "desk_preference.h"
#include "desk_runner.h"

class ideworkspaceview;
class wxPopupWindow;
struct ideeditline;

class ideworkspace : public wxScrolledWindow {
 public:
  ideworkspace(wxWindow* parent, idepreference* pref, const char* script);
  ~ideworkspace() override;
  bool ZelkIsWaitingCmd() const { return m_waitingcmd; }
  bool ZelkIsRunning() const { return !m_waitingcmd && !m_ended; }
  bool ZelkHasEnded() const { return m_ended; }
  void ExecuteFile(const wxString& path, bool reset, const wxString& extra);
  void ExecutePathOnly(const wxString& dir);
  void ExecuteCmd(const wxString& text);
  void ProcessCmd(const wxString& text);
  void OnCopy(wxCommandEvent&);
  void OnPaste(wxCommandEvent&);
  void OnSelectAll(wxCommandEvent&);
  void Activate(bool focus);
  void UpdatePreference();
  void StopZelk();
  void ResumeZelk() { m_handover->resume(); }
  void SetView(ideworkspaceview* v) { m_view = v; }
  ideworkspaceview* GetView() const { return m_view; }
  ideeditline* GetEditLine() const { return m_editline; }
  ideworkspacedoc* GetDocument() const;
  void OnDraw(wxDC& dc) override;
  // The selected text, lines joined by CR LF (what Copy puts on the clipboard).
  wxString GetSelectedBuffer() const;

 private:
  void OnChar(wxKeyEvent& e);
  void OnMouseLeftDown(wxMouseEvent& e);
  void OnMouseLeftUp(wxMouseEvent& e);
  void OnMouseMotion(wxMouseEvent& e);
  void OnMouseRightDown(wxMouseEvent& e);
  void OnScrollWin(wxScrollWinEvent& e);
  void OnTimer(wxTimerEvent& e);
  void OnSize(wxSizeEvent& e);
  void OnErase(wxEraseEvent& e);
  void OnStartElGets(wxCommandEvent& e);
  void OnZelkPrintf(wxCommandEvent& e);
  void OnFatalError(wxCommandEvent& e);
  void OnIceError(wxCommandEvent& e);
  void OnMsgError(wxCommandEvent& e);
  void OnNormalExit(wxCommandEvent& e);
  void OnClrscr(wxCommandEvent& e);
  void OnPause(wxCommandEvent& e);
  void OnEndElGets();
  void NotifyReadyToEditors();
  void ProcessCompletion();
  void SetCompletionToolTip(const wxString& text);
  void HideCompletionToolTip();
  void MoveCursor();
  void RefreshLines(size_t first, size_t count);
  void RefreshLinesAndCursor(size_t first, size_t count);
  void RefreshpromptLine();
  void ScrollToVisible(size_t column, size_t line);
  void ComputeScrollSize();
  void ResfreshSelection();
  void DisableSelection();
  wxPoint GetCarSel(const wxPoint& pos);
  wxString LineText(size_t i) const;
  wxRect NormalisedSelection() const;
  void SetStatus(int msg);
  void ExtendSelection(const wxPoint& client);

  int m_lineheight = 0, m_charwidth = 0;
  wxTimer m_timer;
  bool m_waitingcmd = false, m_firstprompt = true, m_paused = false, m_ended = false;
  // Shared with the runner, which may wait on the hand-over until the
  // process ends: both outlive this window.
  wxString* m_answer = new wxString;
  wxString m_saved;  // the line typed before browsing the history
  int m_histindex = 0;
  ideeditline* m_editline = nullptr;
  wxArrayString m_pending;
  // What is typed or run while the kernel computes: the lines ended, and the
  // line being typed, each handed to the kernel at its next prompt.
  wxArrayString m_queued;
  wxString m_typedahead;
  void Queue(const wxString& line);
  void ShowQueued();
  bool TypeAhead(int key, wxChar c);
  ZelkHandover* m_handover = new ZelkHandover;
  ZelkRendezvous m_start;
  ZelkThread* m_runner = nullptr;
  ZelkOutputBuffer* m_output = nullptr;
  ideworkspacestring::eStringType m_outkind = ideworkspacestring::eOutputLine;
  bool m_selecting = false, m_dragging = false;
  wxRect m_sel;
  idepreference* m_pref;
  ideworkspaceview* m_view = nullptr;
  wxPopupWindow* m_tip = nullptr;
  bool m_busy = false;
  wxDECLARE_EVENT_TABLE();
};

class ideworkspaceview : public wxView {
  wxDECLARE_DYNAMIC_CLASS(ideworkspaceview);

 public:
  // The console stops drawing through the view before any of it goes.
  ~ideworkspaceview() override;
  bool OnCreate(wxDocument* doc, long flags) override;
  void OnDraw(wxDC* dc) override;
  void OnUpdate(wxView* sender, wxObject* hint) override;
  bool OnClose(bool) override { return true; }
  // The main window keeps the program's name as its title.
  void OnChangeFilename() override;
  ideworkspacedoc* GetDocument() const { return wxStaticCast(wxView::GetDocument(), ideworkspacedoc); }
  // Draws the lines inside area (unscrolled device units), the selection
  // (columns x..width, lines y..height) highlighted.
  void Draw(wxDC& dc, bool selecting, const wxRect& sel, const wxRect& area, bool withcommandline);
  wxPrintout* OnCreatePrintout() override;

 private:
  // null once the console window is gone
  wxWeakRef<ideworkspace> m_console;
};

// Height of a console line in that font.
int ComputeLineHeight(const wxFont& font, wxDC& dc);
