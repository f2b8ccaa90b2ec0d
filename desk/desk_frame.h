// The main window: menus, tool bar, status bar, the console as centre pane and
// the side panes docked around it, with its geometry kept in the configuration.
#pragma once
#include <wx/aui/aui.h>
#include <wx/aui/auibook.h>
#include <wx/docview.h>
#include <wx/filehistory.h>
#include <wx/listbox.h>
#include "desk_preference.h"

class ideeditorframe;
class ideworkspace;
class idestackframe;
class wxHtmlHelpController;
class wxHtmlHelpWindow;
class wxHtmlWindow;
class wxToolBar;
class wxAuiNotebook;
class t_vectorprofiler;

// The recent scripts the File menu lists, and the command of the first.
constexpr int IDE_RECENT_MAX = 9;
constexpr int IDE_RECENT_FIRST = 6200;

class ideframe : public wxDocParentFrame {
  wxDECLARE_CLASS(ideframe);

 public:
  ideframe(wxDocManager* manager, const wxString& title, const char* script);
  ~ideframe() override;
  ideworkspace* GetWorkspace() const { return m_workspace; }
  const idepreference& Preference() const { return m_pref; }
  // The help page at that address (from any thread: it posts to this window).
  static void helperfunc(const char* address);
  // The script at that path in an editor page (the page it has, when open).
  void OpenScript(const wxString& path);
  void AddRecentScript(const wxString& path);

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
  ideeditorframe* NewPage();
  // The editor page in front, or null when no editor is shown.
  ideeditorframe* CurrentPage();
  void OnOpenScript(wxCommandEvent&);
  void OnRecentScript(wxCommandEvent&);
  void OnSaveScript(wxCommandEvent&);
  void OnCloseScript(wxCommandEvent&);
  void OnPageClose(wxAuiNotebookEvent& e);
  void OnScriptCommand(wxCommandEvent& e);
  // Asks for each modified page whether to save it; false when one is kept.
  bool CloseScripts(bool force);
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
  wxMenu* m_script = nullptr;
  wxMenu* m_recentmenu = nullptr;
  wxFileHistory m_recent{IDE_RECENT_MAX, IDE_RECENT_FIRST};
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

// Adds a script to the main window's recent scripts.
void ide_addrecentscript(const wxString& path);
// The console of the main window, or null.
ideworkspace* ide_findconsole();
