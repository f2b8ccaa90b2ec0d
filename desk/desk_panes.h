// The side panes: the variables of the interpreter, the command history and
// the user's procedures. They read the kernel only while it waits for a line.
#pragma once
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/splitter.h>

class ideworkspace;
struct ideeditline;

wxDECLARE_EVENT(wxEVT_STACK_REFRESH, wxCommandEvent);
wxDECLARE_EVENT(wxEVT_STACK_CLOSE, wxCommandEvent);
wxDECLARE_EVENT(wxEVT_HISTORYCMD_ADD, wxCommandEvent);
wxDECLARE_EVENT(wxEVT_HISTORYCMD_REFRESH, wxCommandEvent);

constexpr int IDE_ID_HISTORYLIST = 6099;
constexpr int IDE_ID_VARLIST = 6100;
constexpr int IDE_ID_MACROLIST = 6103;
// The history pane shows at most this many of the newest lines.
constexpr int IDE_HISTORYPANE_MAX = 100;

class idestackframe : public wxSplitterWindow {
 public:
  explicit idestackframe(wxWindow* parent);
  // Refills from the kernel; only while it waits for a line.
  void UpdateStack();
  void ClearObjects();
  wxListCtrl* getListVar() { return m_vars; }
  // One row: called for each identifier of the level.
  void AddRow(const char* name, const char* type, const char* value);

 private:
  void OnSelectedStack(wxCommandEvent& e);
  void FillVariables();
  wxListBox* m_levels;
  wxListCtrl* m_vars;
  int m_headerwidth[3] = {0, 0, 0};
};

wxListBox* idehistoryframe_create(wxWindow* parent, ideeditline* rec);
void idehistoryframe_firstfill(wxListBox* list, ideeditline* rec);
void idehistoryframe_add(wxListBox* list, const wxString& text);
// The text a double click sends: the chosen lines, each with a line feed, and
// one line feed more.
wxString idehistoryframe_text(wxListBox* list);
void idehistoryframe_dblclick(ideworkspace* console, wxListBox* list);
wxListBox* idelistmacro_create(wxWindow* parent);
// Refills from the kernel's procedures; does nothing while the kernel runs.
void idelistmacro_refresh(wxListBox* list, const ideworkspace* console);
