// The script editor: pages of the main window's editor notebook, each with
// its text (coloured as it is typed), its procedure list, a margin of line
// numbers and breakpoints, find and replace, and the hand-over of the script
// to the console, with or without the step debugger.
#pragma once
#include <memory>
#include <vector>
#include <wx/choice.h>
#include <wx/docview.h>
#include <wx/fdrepdlg.h>
#include <wx/panel.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/richtext/richtextprint.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/weakref.h>
#include "desk_search.h"
#include "desk_syntax.h"
#include "desk_textfile.h"

wxDECLARE_EVENT(wxEVT_CHANGEPOSITION, wxCommandEvent);

class ideeditorframe;
class wxPreviewFrame;

// The commands of an editor page: its keys and its tool bar send them, and
// the main window's script menu hands them to the page in front. They share
// the main window's command numbers (its own take 6000-6011 and 6021-6025).
enum e_editorcmd : int {
  IDE_CMD_RUN = 6012,
  IDE_CMD_DEBUG = 6013,
  IDE_CMD_STEP = 6014,
  IDE_CMD_STOPDEBUG = 6015,
  IDE_CMD_BREAKPOINT = 6016,
  IDE_CMD_GOTOLINE = 6017,
  IDE_CMD_RUNSELECTION = 6018,
  IDE_CMD_RUNLINE = 6019,
  IDE_CMD_DEBUGSELECTION = 6020,
  IDE_CMD_PRINT = 6026,
  IDE_CMD_PREVIEW = 6027,
  IDE_ID_TEXT = 6099,
  IDE_ID_FUNCTIONS = 6102,
  IDE_CMD_FINDNEXT = 6108,
};

typedef std::vector<long> arraybreakpoint;

// The script text and its breakpoint lines (0-based, in the order set).
class ideeditordoc : public wxDocument {
  wxDECLARE_DYNAMIC_CLASS(ideeditordoc);

 public:
  const wxString& GetBuffer() const { return m_buffer; }
  void SetBuffer(const wxString& text) { m_buffer = text; }
  void AddBreakpoint(long line) { m_breakpoints.push_back(line); }
  void RemoveBreakpoint(size_t index) { m_breakpoints.erase(m_breakpoints.begin() + long(index)); }
  bool FindBreakpoint(long line, size_t* index) const;
  long GetBreakpoint(size_t index) const { return m_breakpoints[index]; }
  size_t GetCountBreakpoint() const { return m_breakpoints.size(); }
  const arraybreakpoint& Breakpoints() const { return m_breakpoints; }
  // The text in the document's encoding and line ends, every write and the
  // close checked, the old file replaced only by a whole new one.
  idetextstatus SaveTo(const wxString& path) const;
  const idetextformat& GetFormat() const { return m_format; }
  void SetFormat(const idetextformat& f) { m_format = f; }

 private:
  wxString m_buffer;
  idetextformat m_format;
  arraybreakpoint m_breakpoints;
};

// What the debugger shows: the line of the stop (1-based) while stopped.
class idedebugger {
 public:
  bool isdebugging() const { return m_debugging; }
  int getline() const { return m_line; }
  void show(int line) {
    m_debugging = true;
    m_line = line;
  }
  void clear() { m_debugging = false; }

 private:
  bool m_debugging = false;
  int m_line = 0;
};

class wxZelkTextCtrl : public wxRichTextCtrl {
 public:
  wxZelkTextCtrl(ideeditorframe* pane, wxWindowID id);
  void PaintBackground(wxDC& dc) override;
  // The band of a text line (0-based) in client coordinates; empty when the
  // line has no layout.
  wxRect LineRect(long line) const;

 private:
  void OnKeyDown(wxKeyEvent& e);
  void OnKeyUp(wxKeyEvent& e);
  void OnMouse(wxMouseEvent& e);
  void OnScroll(wxScrollWinEvent& e);
  ideeditorframe* m_pane;
  wxDECLARE_EVENT_TABLE();
};

class linebreakwindow : public wxWindow {
 public:
  linebreakwindow(ideeditorframe* pane, ideeditordoc* doc);

 private:
  void OnErase(wxEraseEvent& e);
  void OnPaint(wxPaintEvent& e);
  void OnLeftDown(wxMouseEvent& e);
  ideeditorframe* m_pane;
  ideeditordoc* m_doc;
  wxDECLARE_EVENT_TABLE();
};

// The page's text on paper, with the file's name and the page numbers at the
// foot of every page. The preview shows in a frame of its own, which reads the
// printing object's copy of the text: the frame closes before that copy goes.
class ideeditorprinting : public wxRichTextPrinting {
 public:
  ideeditorprinting();
  ~ideeditorprinting() override;
  // The open preview, or null.
  wxPreviewFrame* GetPreview() const { return m_preview; }
  void ClosePreview();

 protected:
  bool DoPreview(wxRichTextPrintout* first, wxRichTextPrintout* second) override;

 private:
  wxWeakRef<wxPreviewFrame> m_preview;
};

class ideeditorframe : public wxPanel {
 public:
  ideeditorframe(wxWindow* parent, const wxString& filename);
  ~ideeditorframe() override;
  wxZelkTextCtrl* GetTextCtrl() const { return m_text; }
  idedebugger& getdebug() { return m_debugger; }
  ideeditordoc* GetDocument() const { return m_doc; }
  wxChoice* GetFunctionList() const { return m_functions; }
  wxStatusBar* GetStatusBar() const { return m_status; }
  linebreakwindow* GetMargin() const { return m_margin; }
  wxToolBar* GetToolBar() const { return m_toolbar; }
  ideeditorprinting* GetPrinting() const { return m_printing.get(); }
  int GetRunState() const { return m_runstate; }
  // The number of a stop waiting for its answer, 0 for none.
  long PendingStop() const { return m_stop; }

  void Run(bool reset);
  // The selected text, or the caret's line, typed into the console.
  void OnRunSelection();
  void OnRunLine();
  void OnDebug();
  // The selection run under the debugger, its stops shown on the page's lines.
  void OnDebugSelection();
  void OnStep();
  void OnStopDebug();
  void ToggleBreakpoint(long line);
  void OnChangeFilename(const wxString& name);
  // The text through the print dialog; its preview (one at a time).
  void OnPrint();
  void OnPrintPreview();
  // Loads the file into this page; false (and the page unchanged) with the
  // reason shown when it cannot be read.
  bool LoadFile(const wxString& path);
  // Saves to the page's file, or asks for one; false when not saved.
  bool Save();
  bool SaveAs();
  // Asks whether to save a modified page before it closes: false to keep it.
  bool CanClose();
  // The page's tab text: its file name, marked while modified.
  wxString Title() const;
  void UpdatePreference();
  // The tool bar's texts in the language of the catalogue.
  void UpdateLanguage();
  void SyntaxColor();
  void ScanFunctions();
  void RefreshFunctionSelection();
  void UpdateStatusBarPos();
  // The text line (0-based) at a height of the margin, or -1.
  long FindLine(int y) const;
  // The console is back at its prompt: a debug run of this page has ended.
  void KernelReady();

 private:
  friend class wxZelkTextCtrl;
  void OnTextUpdate(wxCommandEvent& e);
  void TextUpdated();
  // The buffer takes the control's text now, marked modified when it differs.
  void SyncBuffer();
  void OnCommand(wxCommandEvent& e);
  void OnFind(wxCommandEvent& e);
  void OnReplace(wxCommandEvent& e);
  void OnFindNext(wxCommandEvent& e);
  void OnFindDialog(wxFindDialogEvent& e);
  void OnFunctionList(wxCommandEvent& e);
  void OnChangePosition(wxCommandEvent& e);
  void OnDebugStop(wxCommandEvent& e);
  void OnGotoLine();
  void CreateMyToolBar();
  // The tools that act on a stop only while this page's run is stopped.
  void UpdateToolBar();
  void UpdateRedoUndo();
  void SetDefaultFont();
  void SetColor(size_t first, size_t end, const wxColour& colour, const wxFont& font);
  // Saves a modified text: to its file, or a private one for a page without
  // a name; false when that fails.
  bool SaveForRun();
  void EndDebugView();
  bool SaveToFile(const wxString& path);
  void RefreshTitle();

  ideeditordoc* m_doc;
  linebreakwindow* m_margin = nullptr;
  wxStatusBar* m_status = nullptr;
  wxZelkTextCtrl* m_text = nullptr;
  wxChoice* m_functions = nullptr;
  wxToolBar* m_toolbar = nullptr;
  std::unique_ptr<ideeditorprinting> m_printing;
  idedebugger m_debugger;
  wxFindReplaceData m_finddata;
  wxFindReplaceDialog* m_finddialog = nullptr;
  wxFindReplaceDialog* m_replacedialog = nullptr;
  int m_runstate = 0;
  std::vector<const char*> m_keywords;
  std::vector<idefunctionentry> m_entries;
  wxString m_tempfile;  // the file a page without a name runs from
  wxString m_selectionfile;  // the file a debugged selection runs from
  long m_stop = 0;
  bool m_colouring = false;
  bool m_updatepending = false;
  wxDECLARE_EVENT_TABLE();
};

// Every open editor page hears that the console is back at its prompt, that
// the preferences changed, that the language changed.
void ideeditors_notifyready();
void ideeditors_updatepreference();
void ideeditors_updatelanguage();
