// The main window: menus, tool bar, status bar, the console as centre pane and
// the side panes docked around it, with its geometry kept in the configuration.
#pragma once
#include <wx/aui/aui.h>
#include <wx/docview.h>
#include <wx/listbox.h>
#include "desk_preference.h"

class ideworkspace;
class idestackframe;
class wxHtmlHelpController;
class wxHtmlHelpWindow;
class wxHtmlWindow;
class wxToolBar;
class wxAuiNotebook;
class t_vectorprofiler;

class ideframe : public wxDocParentFrame {
  wxDECLARE_CLASS(ideframe);

 public:
  ideframe(wxDocManager* manager, const wxString& title, const char* script);
  ~ideframe() override;
  ideworkspace* GetWorkspace() const { return m_workspace; }
  const idepreference& Preference() const { return m_pref; }
  // The help page at that address (from any thread: it posts to this window).
  static void helperfunc(const char* address);

 private:
  void CreateMenu();
  void RebuildMenu();
  void CreateMyToolBar();
  void OnRunFile(wxCommandEvent&);
  void OnProfilingFile(wxCommandEvent&);
  void OnChangeDir(wxCommandEvent&);
  void OnPreference(wxCommandEvent&);
  void OnAbout(wxCommandEvent&);
  void OnExit(wxCommandEvent&);
  void OnCopy(wxCommandEvent&);
  void OnPaste(wxCommandEvent&);
  void OnSelectAll(wxCommandEvent&);
  void OnHelpCmd(wxCommandEvent&);
  void OnStackVar(wxCommandEvent&);
  void OnHistoryCmd(wxCommandEvent&);
  void OnMacros(wxCommandEvent&);
  void OnPDF(wxCommandEvent&);
  void OnHistoryCmdSelect(wxCommandEvent&);
  void OnNew(wxCommandEvent&);
  void OnHelp2(wxCommandEvent&);
  void OnChangeLanguage(wxCommandEvent&);
  void OnPanesRefresh(wxCommandEvent&);
  void OnHistoryCmdRefresh(wxCommandEvent&);
  void OnHistoryCmdAdd(wxCommandEvent&);
  void OnClose(wxCloseEvent&);
  void OnChildFocus(wxChildFocusEvent&);
  void OnHelp(const wxString& address);
  void viewPDF(const wxString& file);
  void set_plot_path();
  void ProfilingFileClear();
  void ProfilingFileFinish();
  void OnHistoryCmdCreate();
  void ShowStackPane();
  void ShowMacroPane();

  wxAuiManager m_aui;
  ideworkspace* m_workspace = nullptr;
  wxMenuBar* m_menubar = nullptr;
  wxMenu* m_file = nullptr;
  wxMenu* m_edit = nullptr;
  wxMenu* m_panes = nullptr;
  wxMenu* m_help = nullptr;
  wxToolBar* m_toolbar = nullptr;
  idepreference m_pref;
  idestackframe* m_stack = nullptr;
  wxListBox* m_history = nullptr;
  wxListBox* m_macros = nullptr;
  wxString m_profiledscript;
  wxString m_profilereport;
  t_vectorprofiler* m_profiler = nullptr;
  wxHtmlWindow* m_reportview = nullptr;
  wxHtmlHelpController* m_helpcontroller = nullptr;
  wxHtmlHelpWindow* m_helpwindow = nullptr;
  wxAuiPaneInfo m_helppane;
  wxAuiNotebook* m_editors = nullptr;
  wxDECLARE_EVENT_TABLE();
};

// The console of the main window, or null.
ideworkspace* ide_findconsole();
