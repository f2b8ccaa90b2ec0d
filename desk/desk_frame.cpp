/*
 * Builds and runs the main window: menus, tool bar, shortcuts and a docking layout with the
 * console in the centre and the stack, history, macro, help and script panes around it. The
 * constructor restores that layout from the configuration, and OnClose writes it back once nothing
 * has refused the close. Menu commands go to the console workspace or, for scripts, to the editor
 * page in front. Refreshes, help requests and language changes arrive as events, and the help and
 * language events carry a heap string that their handler frees. Whether the kernel is waiting for
 * a command decides if the stack pane is filled or emptied.
 */
#include "desk_frame.h"
#include <unistd.h>
#include <wx/aboutdlg.h>
#include <wx/aui/auibook.h>
#include <wx/accel.h>
#include <wx/artprov.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/fileconf.h>
#include <wx/fs_arc.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/toolbar.h>
#include <wx/utils.h>
#include "desk_editor.h"
#include "desk_history.h"
#include "desk_msg.h"
#include "desk_panes.h"
#include "desk_prefdialog.h"
#include "desk_workspace.h"
#include "startup/zelk.h"

// Carries the address to show as a heap wxString in its client data: helperfunc allocates it and
// OnHelp2 deletes it.
wxDEFINE_EVENT(wxEVT_ZELK_HELP, wxCommandEvent);

namespace {
// The gap from 6012 to 6020 belongs to the editor page commands, which this window forwards. The
// PDF numbers must stay together, since the event table takes them as one range from 6002 to 6006.
enum e_deskcmd : int {
  IDC_STACKVAR = 6000,
  IDC_RUNFILE = 6001,
  IDC_PDF_VECTOR = 6002,
  IDC_PDF_SUMMARY = 6003,
  IDC_PDF_SCSCP = 6004,
  IDC_PDF_PROG = 6005,
  IDC_PDF_MATRIX = 6006,
  IDC_HISTORY = 6007,
  IDC_MACROS = 6008,
  IDC_PROFILE = 6009,
  IDC_NEWEDITOR = 6010,
  IDC_CHANGEDIR = 6011,
  IDC_OPENSCRIPT = 6021,
  IDC_SAVESCRIPT = 6022,
  IDC_SAVESCRIPTAS = 6023,
  IDC_CLOSESCRIPT = 6024,
  IDC_RECENTSCRIPTS = 6025,
  // the recent scripts of the File menu, the most recent first
  IDC_RECENT_FIRST = IDE_RECENT_FIRST,
  // EVT_MENU_RANGE includes both of its ends, hence the - 1.
  IDC_RECENT_LAST = IDE_RECENT_FIRST + IDE_RECENT_MAX - 1,
};

// One menu row: an id of 0 stands for a separator, and msg is the catalogue number of the label.
// Keeping the number rather than the text lets the same table build the menu and relabel it after
// a language change.
struct t_menuitem {
  int id;
  int msg;
};
// Separators count as positions here. "Close the script" is at index 7, so inserting the submenu
// at IDE_RECENT_POSITION (8) puts it right below, ahead of the separator. A row added or removed
// higher up means changing that constant too.
const t_menuitem s_filemenu[] = {{IDC_RUNFILE, 70},      {IDC_PROFILE, 117},    {0, 0},
                                 {IDC_NEWEDITOR, 122},   {IDC_OPENSCRIPT, 123}, {IDC_SAVESCRIPT, 124},
                                 {IDC_SAVESCRIPTAS, 125}, {IDC_CLOSESCRIPT, 126}, {0, 0},
                                 {wxID_SAVEAS, 42},      {IDC_CHANGEDIR, 120},  {wxID_PRINT, 7},
                                 {wxID_PREVIEW, 5},      {0, 0},                {0, 0},
                                 {wxID_EXIT, 8}};
// where the recent scripts' submenu goes: after "Close the script"
constexpr size_t IDE_RECENT_POSITION = 8;
// The script menu: commands of the editor page in front.
const t_menuitem s_scriptmenu[] = {{IDE_CMD_RUN, 128},        {IDE_CMD_RUNSELECTION, 129}, {IDE_CMD_RUNLINE, 130},
                                   {0, 0},                    {IDE_CMD_DEBUG, 131},        {IDE_CMD_DEBUGSELECTION, 132},
                                   {IDE_CMD_STEP, 133},       {IDE_CMD_STOPDEBUG, 134},    {IDE_CMD_BREAKPOINT, 135},
                                   {0, 0},                    {IDE_CMD_GOTOLINE, 136},     {0, 0},
                                   {IDE_CMD_PRINT, 154},      {IDE_CMD_PREVIEW, 155}};
const t_menuitem s_helpmenu[] = {{wxID_HELP, 9},      {IDC_PDF_VECTOR, 94}, {IDC_PDF_MATRIX, 114},
                                 {IDC_PDF_PROG, 99},  {IDC_PDF_SCSCP, 98},  {IDC_PDF_SUMMARY, 97},
                                 {0, 0},              {wxID_ABOUT, 10}};
const t_menuitem s_editmenu[] = {{wxID_COPY, 11}, {wxID_PASTE, 12}, {wxID_SELECTALL, 13}, {0, 0},
                                 {wxID_PREFERENCES, 14}};
const t_menuitem s_panesmenu[] = {{IDC_STACKVAR, 62}, {IDC_HISTORY, 115}, {IDC_MACROS, 116}};

// The array is taken by reference so that its length is deduced and a table can grow without a
// count to maintain. The caller has to hand the menu to a menu bar, which then owns it.
template <size_t N>
wxMenu* ide_makemenu(const t_menuitem (&items)[N]) {
  wxMenu* m = new wxMenu;
  for (const t_menuitem& i : items)
    if (i.id)
      m->Append(i.id, idegetmsg(i.msg));
    else
      m->AppendSeparator();
  return m;
}

// Returns GetCount() when the path is not in the list, so a caller must compare the result with
// the count before using it. The comparison is on the exact text, so both sides have to be full
// paths.
size_t ide_recentindex(const wxFileHistory& h, const wxString& path) {
  for (size_t i = 0; i < h.GetCount(); ++i)
    if (h.GetHistoryFile(i) == path) return i;
  return h.GetCount();
}

// Changes the labels in place instead of building new menus, so the ids, the recent scripts'
// submenu and its link to m_recent all survive a language change.
template <size_t N>
void ide_relabel(wxMenu* m, const t_menuitem (&items)[N]) {
  for (const t_menuitem& i : items)
    if (i.id && m->FindItem(i.id)) m->SetLabel(i.id, idegetmsg(i.msg));
}

// A null file means that the name depends on the language and is put together in OnPDF.
struct t_pdf {
  int id;
  const char* file;
};
const t_pdf s_pdfs[] = {{IDC_PDF_VECTOR, "tutorialnumericalvector.pdf"},
                        {IDC_PDF_MATRIX, "tutorialnumericalmatrix.pdf"},
                        {IDC_PDF_PROG, "tutorialprog.pdf"},
                        {IDC_PDF_SCSCP, "tutorialscscp.pdf"},
                        {IDC_PDF_SUMMARY, nullptr}};

// The caller deletes the result. Only the user's local file is used, with no system-wide one
// merged in.
wxFileConfig* ide_openconfig() {
  return new wxFileConfig("ZELKDESK", wxEmptyString, wxEmptyString, wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
}

// *found tells a missing key from one stored with an empty value; the returned string alone would
// not.
wxString ide_readstr(wxConfigBase* c, const char* key, bool* found) {
  wxString s;
  *found = c->Read(key, &s);
  return s;
}

// Both keys must be readable: with only a width stored, *s is left alone and the caller keeps its
// own default size.
bool ide_readsize(wxConfigBase* c, const char* w, const char* h, wxSize* s) {
  long x, y;
  if (!c->Read(w, &x) || !c->Read(h, &y)) return false;
  *s = wxSize(int(x), int(y));
  return true;
}
}  // namespace

// The class information is what lets wxDynamicCast recognise this frame in ide_addrecentscript and
// ide_findconsole.
wxIMPLEMENT_CLASS(ideframe, wxDocParentFrame);

// wxID_SAVEAS, wxID_PRINT and wxID_PREVIEW are in the menus but have no entry here:
// wxDocParentFrame passes them to the document manager, which acts on the current view. The two
// save commands share one handler, which tells them apart by id.
wxBEGIN_EVENT_TABLE(ideframe, wxDocParentFrame)
  EVT_MENU(IDC_RUNFILE, ideframe::OnRunFile)
  EVT_MENU(IDC_PROFILE, ideframe::OnProfilingFile)
  EVT_MENU(IDC_CHANGEDIR, ideframe::OnChangeDir)
  EVT_MENU(wxID_PREFERENCES, ideframe::OnPreference)
  EVT_MENU(wxID_ABOUT, ideframe::OnAbout)
  EVT_MENU(wxID_EXIT, ideframe::OnExit)
  EVT_MENU(wxID_COPY, ideframe::OnCopy)
  EVT_MENU(wxID_PASTE, ideframe::OnPaste)
  EVT_MENU(wxID_SELECTALL, ideframe::OnSelectAll)
  EVT_MENU(wxID_HELP, ideframe::OnHelpCmd)
  EVT_MENU(IDC_STACKVAR, ideframe::OnStackVar)
  EVT_MENU(IDC_HISTORY, ideframe::OnHistoryCmd)
  EVT_MENU(IDC_MACROS, ideframe::OnMacros)
  EVT_MENU(IDC_NEWEDITOR, ideframe::OnNew)
  EVT_MENU(IDC_OPENSCRIPT, ideframe::OnOpenScript)
  EVT_MENU(IDC_SAVESCRIPT, ideframe::OnSaveScript)
  EVT_MENU(IDC_SAVESCRIPTAS, ideframe::OnSaveScript)
  EVT_MENU(IDC_CLOSESCRIPT, ideframe::OnCloseScript)
  EVT_MENU_RANGE(IDC_RECENT_FIRST, IDC_RECENT_LAST, ideframe::OnRecentScript)
  EVT_MENU_RANGE(IDE_CMD_RUN, IDE_CMD_DEBUGSELECTION, ideframe::OnScriptCommand)
  EVT_MENU_RANGE(IDE_CMD_PRINT, IDE_CMD_PREVIEW, ideframe::OnScriptCommand)
  EVT_MENU_RANGE(IDC_PDF_VECTOR, IDC_PDF_MATRIX, ideframe::OnPDF)
  EVT_LISTBOX_DCLICK(IDE_ID_HISTORYLIST, ideframe::OnHistoryCmdSelect)
  EVT_COMMAND(wxID_ANY, wxEVT_ZELK_HELP, ideframe::OnHelp2)
  EVT_COMMAND(wxID_ANY, wxEVT_ZELK_CHANGELANGUAGE, ideframe::OnChangeLanguage)
  EVT_COMMAND(wxID_ANY, wxEVT_STACK_REFRESH, ideframe::OnPanesRefresh)
  EVT_COMMAND(wxID_ANY, wxEVT_HISTORYCMD_REFRESH, ideframe::OnHistoryCmdRefresh)
  EVT_COMMAND(wxID_ANY, wxEVT_HISTORYCMD_ADD, ideframe::OnHistoryCmdAdd)
  EVT_CHILD_FOCUS(ideframe::OnChildFocus)
wxEND_EVENT_TABLE()

ideframe::ideframe(wxDocManager* manager, const wxString& title, const char* script)
    : wxDocParentFrame(manager, nullptr, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE,
                       "frame") {
  // OnClose alone closes the window. Bound after the base's own handler, it
  // comes first and does not pass the event on: the base would close the
  // documents before the question whether to stop a running kernel, and a
  // No would leave the console without its view.
  Bind(wxEVT_CLOSE_WINDOW, &ideframe::OnClose, this);
  // The manager needs its window before the first AddPane.
  m_aui.SetManagedWindow(this);
  // Hands out a pointer to the member itself, so later changes to m_pref are seen through it. The
  // destructor takes it back before the member goes.
  idesetpreferencesource(&m_pref);
  CreateMenu();
  wxFileConfig* config = ide_openconfig();
  config->SetPath("/RecentScripts");
  // CreateMenu has already attached the submenu to m_recent, so loading the history also fills the
  // menu.
  m_recent.Load(*config);
  // Back to the root, where the preferences and the layout keys read below are stored.
  config->SetPath("/");
  m_pref.Read(config);
  ideapplyprogrampaths(m_pref);
  wxSize size;
  SetSize(ide_readsize(config, "WIDTH_frame", "HEIGHT_frame", &size) ? size : wxSize(900, 650));
  CreateMyToolBar();
  CreateStatusBar(2);
  // The second field is 100 pixels wide and -1 gives the first one all the rest.
  const int widths[2] = {-1, 100};
  SetStatusWidths(2, widths);

  // Made after the preferences are read, because the workspace is given a pointer to them.
  m_workspace = new ideworkspace(this, &m_pref, script);
  wxAuiPaneInfo console;
  console.CenterPane().Caption("Console").Name("console");
  bool found;
  const wxString wsdata = ide_readstr(config, "WORKSPACE_frame", &found);
  if (found) m_aui.LoadPaneInfo(wsdata, console);
  // The saved text may carry another dock position or a hidden state. Setting both again after the
  // load makes sure the console is in the centre and visible.
  console.CenterPane().Show();
  m_aui.AddPane(m_workspace, console);

  long show = 0;
  wxString data = ide_readstr(config, "STACKVAR_frame_data", &found);
  // The side panes follow one pattern: a pane is made at start only if its layout was saved and it
  // was visible at the last close. Otherwise it waits for its menu command.
  if (found && config->Read("ShowSTACKVAR_frame", &show) && show == 1) {
    m_stack = new idestackframe(this);
    wxAuiPaneInfo p;
    p.Right().CloseButton().MinSize(100, 100).Caption(idegetmsg(65)).Name("stackvar");
    m_aui.LoadPaneInfo(data, p);
    if (ide_readsize(config, "WIDTH_STACKVAR_frame", "HEIGHT_STACKVAR_frame", &size)) p.BestSize(size);
    m_aui.AddPane(m_stack, p.Show());
  }
  data = ide_readstr(config, "HISTCMD_frame_data", &found);
  if (found && config->Read("ShowHISTCMD_frame", &show) && show == 1) {
    OnHistoryCmdCreate();
    // OnHistoryCmdCreate has already added the pane, so this must be a reference: the saved layout
    // is then written straight into the manager's own record. The caption is set again afterwards
    // because loading replaces it with the saved one.
    wxAuiPaneInfo& p = m_aui.GetPane(m_history);
    m_aui.LoadPaneInfo(data, p);
    if (ide_readsize(config, "WIDTH_HISTCMD_frame", "HEIGHT_HISTCMD_frame", &size)) p.BestSize(size);
    p.Caption(idegetmsg(115)).Show();
  }
  data = ide_readstr(config, "LISTMACRO_frame_data", &found);
  if (found && config->Read("ShowLISTMACRO_frame", &show) && show == 1) {
    m_macros = idelistmacro_create(this);
    wxAuiPaneInfo p;
    p.Left().CloseButton().Caption(idegetmsg(116)).Name("listmacro");
    m_aui.LoadPaneInfo(data, p);
    if (ide_readsize(config, "WIDTH_LISTMACRO_frame", "HEIGHT_LISTMACRO_frame", &size)) p.BestSize(size);
    m_aui.AddPane(m_macros, p.Show());
  }
  // The viewer is registered and m_helppane filled in before zelk_help() is called below. OnHelp
  // adds the help window with whatever layout m_helppane holds at that moment, so the saved layout
  // must be in it first.
  zelk_sethelpviewer(&ideframe::helperfunc, "html");
  m_helppane.Right().CloseButton().MinSize(100, 100).BestSize(300, 300).Caption(idegetmsg(3)).Name("help").Show();
  data = ide_readstr(config, "HELP_frame_data", &found);
  if (found && config->Read("ShowHELP_frame", &show) && show == 1) {
    m_aui.LoadPaneInfo(data, m_helppane);
    if (ide_readsize(config, "WIDTH_HELP_frame", "HEIGHT_HELP_frame", &size)) m_helppane.BestSize(size);
    zelk_help();
  }
  // the shortcuts hold whichever pane has the keyboard
  wxAcceleratorEntry keys[6];
  keys[0].Set(wxACCEL_CTRL, 'Q', wxID_EXIT);
  keys[1].Set(wxACCEL_CTRL, 'V', wxID_PASTE);
  keys[2].Set(wxACCEL_CTRL, 'E', IDC_NEWEDITOR);
  keys[3].Set(wxACCEL_CTRL, 'O', IDC_OPENSCRIPT);
  keys[4].Set(wxACCEL_CTRL, 'S', IDC_SAVESCRIPT);
  keys[5].Set(wxACCEL_CTRL, 'W', IDC_CLOSESCRIPT);
  // The count must match the size of the keys array and the entries set above.
  wxAcceleratorTable table(6, keys);
  SetAcceleratorTable(table);
  m_workspace->SetAcceleratorTable(table);
  // AddPane only records the panes; they are laid out here, all at once.
  m_aui.Update();
  m_workspace->SetFocus();
  delete config;
}

// The temporary report file goes with the window. The preference source is cleared because it
// points into this object, and UnInit detaches the docking manager, which has to happen before the
// frame it manages is destroyed.
ideframe::~ideframe() {
  ProfilingFileClear();
  idesetpreferencesource(nullptr);
  m_aui.UnInit();
  delete m_helpcontroller;
}

void ideframe::CreateMenu() {
  m_menubar = new wxMenuBar;
  m_file = ide_makemenu(s_filemenu);
  m_edit = ide_makemenu(s_editmenu);
  m_panes = ide_makemenu(s_panesmenu);
  m_script = ide_makemenu(s_scriptmenu);
  m_help = ide_makemenu(s_helpmenu);
  m_recentmenu = new wxMenu;
  m_file->Insert(IDE_RECENT_POSITION, IDC_RECENTSCRIPTS, idegetmsg(127), m_recentmenu);
  // From here on m_recent keeps this submenu up to date by itself as files are added or removed.
  // The history is still empty when the constructor calls this, so the next line adds entries only
  // if that order changes.
  m_recent.UseMenu(m_recentmenu);
  m_recent.AddFilesToMenu(m_recentmenu);
  m_menubar->Append(m_file, idegetmsg(15));
  m_menubar->Append(m_edit, idegetmsg(16));
  m_menubar->Append(m_panes, idegetmsg(61));
  m_menubar->Append(m_script, idegetmsg(121));
  m_menubar->Append(m_help, idegetmsg(17));
  SetMenuBar(m_menubar);
}

// The titles must be listed in the order in which CreateMenu appends the menus, since SetMenuLabel
// goes by position: 121 is at index 3, the script menu.
void ideframe::RebuildMenu() {
  ide_relabel(m_file, s_filemenu);
  ide_relabel(m_edit, s_editmenu);
  ide_relabel(m_panes, s_panesmenu);
  ide_relabel(m_script, s_scriptmenu);
  ide_relabel(m_help, s_helpmenu);
  m_file->SetLabel(IDC_RECENTSCRIPTS, idegetmsg(127));
  const int titles[5] = {15, 16, 61, 121, 17};
  for (size_t i = 0; i < 5; ++i) m_menubar->SetMenuLabel(i, idegetmsg(titles[i]));
}

// The tools reuse the menu ids, so the same event table entries serve both. Each message is given
// twice, as the label and as the tooltip.
void ideframe::CreateMyToolBar() {
  m_toolbar = CreateToolBar(wxTB_HORIZONTAL | wxTB_FLAT);
  m_toolbar->AddTool(wxID_COPY, idegetmsg(1), wxArtProvider::GetBitmap(wxART_COPY, wxART_TOOLBAR), idegetmsg(1));
  m_toolbar->AddTool(wxID_PASTE, idegetmsg(2), wxArtProvider::GetBitmap(wxART_PASTE, wxART_TOOLBAR), idegetmsg(2));
  m_toolbar->AddSeparator();
  m_toolbar->AddTool(wxID_PRINT, idegetmsg(4), wxArtProvider::GetBitmap(wxART_PRINT, wxART_TOOLBAR), idegetmsg(4));
  m_toolbar->AddSeparator();
  m_toolbar->AddTool(wxID_HELP, idegetmsg(3), wxArtProvider::GetBitmap(wxART_HELP, wxART_TOOLBAR), idegetmsg(3));
  m_toolbar->Realize();
  m_toolbar->Show(m_pref.showtoolbar);
}

// ---- commands ----

void ideframe::OnRunFile(wxCommandEvent&) {
  t_cctx* cctx = ZelkThread::getcctx();
  // Without a current directory the dialog gets an empty path and picks its own starting place.
  const wxString dir = zelk_currentdir(cctx) ? wxString(zelk_currentdir(cctx), wxConvLocal) : wxString();
  wxFileDialog dlg(this, idegetmsg(139), dir, wxString(), idegetmsg(147), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  if (dlg.ShowModal() == wxID_OK) m_workspace->ExecuteFile(dlg.GetPath(), false, wxString());
}

void ideframe::OnProfilingFile(wxCommandEvent&) {
  t_cctx* cctx = ZelkThread::getcctx();
  const wxString dir = zelk_currentdir(cctx) ? wxString(zelk_currentdir(cctx), wxConvLocal) : wxString();
  wxFileDialog dlg(this, idegetmsg(139), dir, wxString(), idegetmsg(147), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  if (dlg.ShowModal() != wxID_OK) return;
  m_profiledscript = dlg.GetPath();
  // A script picked while the kernel is busy is not started, and no profiler either.
  if (m_profiledscript.empty() || !m_workspace->ZelkIsWaitingCmd()) return;
  // A non-null m_profiler marks a profile in progress. OnPanesRefresh sees it at the next refresh
  // event and has ProfilingFileFinish close it and show the report.
  if (!m_profiler) m_profiler = zelk_profiler_start();
  m_workspace->ExecuteFile(m_profiledscript, false, wxString());
}

void ideframe::OnChangeDir(wxCommandEvent&) {
  t_cctx* cctx = ZelkThread::getcctx();
  const wxString dir = zelk_currentdir(cctx) ? wxString(zelk_currentdir(cctx), wxConvLocal) : wxString();
  wxDirDialog dlg(this, idegetmsg(148), dir);
  if (dlg.ShowModal() == wxID_OK) m_workspace->ExecutePathOnly(dlg.GetPath());
}

// The new values are copied into m_pref rather than kept in another object, because the workspace
// and the preference source hold its address. The console, the open editor pages and the program
// paths are then updated in turn, and the layout is redone since the tool bar may have appeared or
// gone.
void ideframe::OnPreference(wxCommandEvent&) {
  PreferenceDialog dlg(this, idegetmsg(19), m_pref);
  if (dlg.ShowModal() != wxID_OK) return;
  m_pref = dlg.GetPreference();
  m_workspace->UpdatePreference();
  ideeditors_updatepreference();
  set_plot_path();
  if (m_toolbar) m_toolbar->Show(m_pref.showtoolbar);
  Layout();
  m_aui.Update();
}

void ideframe::set_plot_path() { ideapplyprogrampaths(m_pref); }

void ideframe::OnAbout(wxCommandEvent&) {
  wxAboutDialogInfo info;
  info.SetName("ZELK");
  const char* v = zelk_version();
  info.SetVersion(wxString::FromUTF8(v ? v : ""));
  info.SetCopyright("(C) the zelk developers");
  info.AddDeveloper("the zelk developers");
  wxAboutBox(info, this);
}

// Close(false) sends a close event that can be vetoed, so leaving by the menu passes through the
// same questions in OnClose as the window's close button.
void ideframe::OnExit(wxCommandEvent&) { Close(false); }
void ideframe::OnCopy(wxCommandEvent& e) { m_workspace->OnCopy(e); }
void ideframe::OnPaste(wxCommandEvent& e) { m_workspace->OnPaste(e); }
void ideframe::OnSelectAll(wxCommandEvent& e) { m_workspace->OnSelectAll(e); }
void ideframe::OnHelpCmd(wxCommandEvent&) { zelk_help(); }

void ideframe::OnPDF(wxCommandEvent& e) {
  for (const t_pdf& p : s_pdfs)
    if (p.id == e.GetId()) {
      // Used for the summary, the one entry without a file name: language "en" gives
      // aidemem_en.pdf, and no language gives aidemem_fr.pdf.
      const char* lang = zelk_language();
      viewPDF(p.file ? wxString(p.file) : wxString::Format("aidemem_%s.pdf", lang ? lang : "fr"));
    }
}

// The desktop's opener starts the viewer with the file as one argument.
void ideframe::viewPDF(const wxString& file) {
  const char* dir = zelk_dir();
  // The name is appended directly, so zelk_dir() has to end with its path separator. OnHelp builds
  // the paths of its books in the same way.
  wxLaunchDefaultApplication(wxString(dir ? dir : "", wxConvFile) + file);
}

// ---- panes ----

void ideframe::ShowStackPane() {
  // DestroyOnClose means that closing the pane deletes the window while m_stack may still hold its
  // old address. Looking the address up in the manager does not touch the window, so IsOk() is the
  // test to make before any call through m_stack.
  if (!m_stack || !m_aui.GetPane(m_stack).IsOk()) {
    m_stack = new idestackframe(this);
    wxAuiPaneInfo p;
    p.Right().CloseButton().DestroyOnClose().MinSize(100, 100).Caption(idegetmsg(65)).Name("stackvar").Show();
    m_aui.AddPane(m_stack, p);
  } else {
    m_aui.GetPane(m_stack).Show().Right();
  }
  // The stack is read only while the kernel waits for a command; during a run the list is emptied
  // instead of showing values that may be changing.
  if (m_workspace->ZelkIsWaitingCmd())
    m_stack->UpdateStack();
  else
    m_stack->ClearObjects();
  m_aui.Update();
}

void ideframe::OnStackVar(wxCommandEvent&) { ShowStackPane(); }

// Adds the pane but leaves m_aui.Update() to the caller, so the constructor can still load the
// saved layout into it first.
void ideframe::OnHistoryCmdCreate() {
  m_history = idehistoryframe_create(this, m_workspace->GetEditLine());
  wxAuiPaneInfo p;
  p.Left().CloseButton().Caption(idegetmsg(115)).Name("histcmd").Show();
  m_aui.AddPane(m_history, p);
}

void ideframe::OnHistoryCmd(wxCommandEvent&) {
  if (m_history)
    m_aui.GetPane(m_history).Show().Left();
  else
    OnHistoryCmdCreate();
  m_aui.Update();
}

// Closing this pane merely hides it, so an existing m_macros can be shown again; the first call
// creates and fills it.
void ideframe::ShowMacroPane() {
  if (m_macros) {
    m_aui.GetPane(m_macros).Show().Left();
  } else {
    m_macros = idelistmacro_create(this);
    idelistmacro_refresh(m_macros, m_workspace);
    wxAuiPaneInfo p;
    p.Left().CloseButton().Caption(idegetmsg(116)).Name("listmacro").Show();
    m_aui.AddPane(m_macros, p);
  }
  m_aui.Update();
}

void ideframe::OnMacros(wxCommandEvent&) { ShowMacroPane(); }

void ideframe::OnPanesRefresh(wxCommandEvent&) {
  if (m_workspace) {
    if (m_workspace->ZelkIsWaitingCmd()) {
      // A hidden stack pane is skipped, as ShowStackPane refreshes it when it is next shown.
      if (m_stack && m_aui.GetPane(m_stack).IsOk() && m_aui.GetPane(m_stack).IsShown()) m_stack->UpdateStack();
      if (m_macros) idelistmacro_refresh(m_macros, m_workspace);
    } else if (m_stack && m_aui.GetPane(m_stack).IsOk()) {
      m_stack->ClearObjects();
    }
  }
  if (m_profiler) ProfilingFileFinish();
}

// A new script editor page, in the notebook docked at the bottom.
ideeditorframe* ideframe::NewPage() {
  // The notebook is made with the first page. Its close button hides the pane and keeps the pages,
  // which is why Show() is called for every new page and not just at creation.
  if (!m_editors) {
    m_editors = new wxAuiNotebook(this, wxID_ANY);
    m_editors->Bind(wxEVT_AUINOTEBOOK_PAGE_CLOSE, &ideframe::OnPageClose, this);
    wxAuiPaneInfo p;
    p.Bottom().CloseButton().Caption(idegetmsg(56)).Name("editors").BestSize(600, 400).MinSize(200, 150);
    m_aui.AddPane(m_editors, p.Show());
  }
  m_aui.GetPane(m_editors).Show();
  ideeditorframe* page = new ideeditorframe(m_editors, wxString());
  m_editors->AddPage(page, page->Title(), true);
  m_aui.Update();
  page->GetTextCtrl()->SetFocus();
  return page;
}

void ideframe::OnNew(wxCommandEvent&) { NewPage(); }

// Returns null when the notebook is hidden, so that save, close and script commands cannot act on
// a page the user does not see.
ideeditorframe* ideframe::CurrentPage() {
  if (!m_editors || !m_aui.GetPane(m_editors).IsShown()) return nullptr;
  return dynamic_cast<ideeditorframe*>(m_editors->GetCurrentPage());
}

void ideframe::OpenScript(const wxString& path) {
  // Made absolute first, so that a relative and a full path to one file match the same open page
  // and the same entry in the recent list.
  const wxString full = wxFileName(path).GetFullPath();
  // a file open already comes to the front rather than twice
  for (size_t i = 0; m_editors && i < m_editors->GetPageCount(); ++i) {
    auto* page = dynamic_cast<ideeditorframe*>(m_editors->GetPage(i));
    if (page && page->GetDocument()->GetFilename() == full) {
      m_aui.GetPane(m_editors).Show();
      m_aui.Update();
      m_editors->SetSelection(i);
      AddRecentScript(full);
      return;
    }
  }
  ideeditorframe* page = NewPage();
  if (!page->LoadFile(full)) {
    // LoadFile has already shown the reason, so the empty page made for the file is dropped
    // without a question.
    m_editors->DeletePage(m_editors->GetPageIndex(page));
    // a recent script that is gone leaves the list
    const size_t i = ide_recentindex(m_recent, full);
    if (i < m_recent.GetCount()) m_recent.RemoveFileFromHistory(i);
    return;
  }
  AddRecentScript(full);
}

void ideframe::OnOpenScript(wxCommandEvent&) {
  t_cctx* cctx = ZelkThread::getcctx();
  const wxString dir = zelk_currentdir(cctx) ? wxString(zelk_currentdir(cctx), wxConvLocal) : wxString();
  wxFileDialog dlg(this, idegetmsg(139), dir, wxString(), idegetmsg(147), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  if (dlg.ShowModal() == wxID_OK) OpenScript(dlg.GetPath());
}

void ideframe::OnRecentScript(wxCommandEvent& e) {
  // The position in the menu is the index in the history: IDC_RECENT_FIRST + 2 opens the third
  // most recent script.
  const size_t i = size_t(e.GetId() - IDC_RECENT_FIRST);
  if (i < m_recent.GetCount()) OpenScript(m_recent.GetHistoryFile(i));
}

void ideframe::OnSaveScript(wxCommandEvent& e) {
  if (ideeditorframe* page = CurrentPage()) {
    if (e.GetId() == IDC_SAVESCRIPTAS)
      page->SaveAs();
    else
      page->Save();
  }
}

void ideframe::OnCloseScript(wxCommandEvent&) {
  ideeditorframe* page = CurrentPage();
  // DeletePage does not send the notebook's page-close event, so OnPageClose is not run and the
  // question has to be asked here.
  if (page && page->CanClose()) m_editors->DeletePage(m_editors->GetPageIndex(page));
}

// Handles the close button of a tab. The page comes from the event and not from the current
// selection, since the tab being closed need not be the one in front.
void ideframe::OnPageClose(wxAuiNotebookEvent& e) {
  auto* page = dynamic_cast<ideeditorframe*>(m_editors->GetPage(size_t(e.GetSelection())));
  if (page && !page->CanClose()) e.Veto();
}

// Asks about the pages but deletes none, and stops with false at the first one the user wants to
// keep. Each page is brought to the front before its question so the user sees which script is
// meant. With force no question is asked and the result is true.
bool ideframe::CloseScripts(bool force) {
  for (size_t i = 0; m_editors && i < m_editors->GetPageCount(); ++i) {
    auto* page = dynamic_cast<ideeditorframe*>(m_editors->GetPage(i));
    if (!page || force) continue;
    m_editors->SetSelection(i);
    if (!page->CanClose()) return false;
  }
  return true;
}

void ideframe::OnScriptCommand(wxCommandEvent& e) {
  ideeditorframe* page = CurrentPage();
  if (!page) return;
  // A fresh event is sent straight to the page, as if its own tool bar had sent it. The page must
  // handle every id forwarded here: a menu event it leaves alone travels up its parents to this
  // frame and would come back to this method.
  wxCommandEvent c(wxEVT_MENU, e.GetId());
  c.SetEventObject(page);
  page->GetEventHandler()->ProcessEvent(c);
}

// A path already in the history moves to the top instead of being listed twice.
void ideframe::AddRecentScript(const wxString& path) { m_recent.AddFileToHistory(wxFileName(path).GetFullPath()); }

// Lets code that does not know the frame add a script; it does nothing when the top window is not
// an ideframe.
void ide_addrecentscript(const wxString& path) {
  ideframe* f = wxTheApp ? wxDynamicCast(wxTheApp->GetTopWindow(), ideframe) : nullptr;
  if (f) f->AddRecentScript(path);
}

void ideframe::OnHistoryCmdRefresh(wxCommandEvent&) {
  if (m_history) idehistoryframe_firstfill(m_history, m_workspace->GetEditLine());
  if (m_macros) idelistmacro_refresh(m_macros, m_workspace);
}

void ideframe::OnHistoryCmdAdd(wxCommandEvent& e) {
  // The string is only read here and not deleted, unlike those received by OnHelp2 and
  // OnChangeLanguage.
  const wxString* line = static_cast<const wxString*>(e.GetClientData());
  if (line && m_history) idehistoryframe_add(m_history, *line);
}

void ideframe::OnHistoryCmdSelect(wxCommandEvent& e) {
  // The event table selects by id alone; comparing the sender makes sure the double click came
  // from this history list.
  if (m_history && e.GetEventObject() == m_history) idehistoryframe_dblclick(m_workspace, m_history);
}

// Tells the console whether it has the keyboard. Focus can move before the workspace exists, hence
// the test, and Skip() lets the other handlers see the event too.
void ideframe::OnChildFocus(wxChildFocusEvent& e) {
  if (m_workspace) m_workspace->Activate(e.GetWindow() == m_workspace);
  e.Skip();
}

// ---- profile report ----

void ideframe::ProfilingFileClear() {
  if (!m_profilereport.empty()) wxRemoveFile(m_profilereport);
  m_profilereport.clear();
}

void ideframe::ProfilingFileFinish() {
  ProfilingFileClear();
  // CreateTempFileName creates the file as well as the name. The loop renames it to get an .html
  // ending, trying _0.html, then _1.html and so on; the false makes the rename refuse an existing
  // target, even one that appeared after the check. If no name works, the original one is kept.
  const wxString tmp = wxFileName::CreateTempFileName("zelkproftmp");
  wxString report = tmp;
  for (int32_t i = 0; i < INT32_MAX; ++i) {
    const wxString name = tmp + wxString::Format("_%d.html", i);
    if (!wxFileExists(name) && wxRenameFile(tmp, name, false)) {
      report = name;
      break;
    }
  }
  m_profilereport = report;
  // Has to come before LoadFile below, which reads the report from this path. Clearing m_profiler
  // then keeps the next refresh event from finishing the same profile twice.
  zelk_profiler_end(m_profiler, m_profiledscript.mb_str(wxConvLocal), report.mb_str(wxConvLocal));
  m_profiler = nullptr;
  if (m_reportview) {
    // Detached before it is destroyed, so the manager is not left with a pane whose window is
    // gone.
    m_aui.DetachPane(m_reportview);
    m_reportview->Destroy();
  }
  m_reportview = new wxHtmlWindow(this, wxID_ANY, wxDefaultPosition, wxSize(300, 300));
  m_reportview->LoadFile(wxFileName(report));
  wxAuiPaneInfo p;
  p.Float().Dockable(false).CloseButton().Caption(idegetmsg(118) + " " + m_profiledscript).BestSize(300, 300)
      .PaneBorder().Name("profile").Show();
  m_aui.AddPane(m_reportview, p);
  m_aui.Update();
}

// ---- help ----

void ideframe::helperfunc(const char* address) {
  wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
  const wxString a(address ? address : "", wxConvLocal);
  if (top)
    ideposteventto(top, wxEVT_ZELK_HELP, new wxString(a));
  else
    wxLaunchDefaultBrowser(a);
}

void ideframe::OnHelp2(wxCommandEvent& e) {
  wxString* a = static_cast<wxString*>(e.GetClientData());
  if (!a) return;
  OnHelp(*a);
  delete a;
}

void ideframe::OnHelp(const wxString& address) {
  const char* d = zelk_dir();
  const wxString dir(d ? d : "", wxConvFile);
  wxString base = address, anchor;
  // An address ending in "zelk.html#sin" is split into the base, up to "zelk.html", and the anchor
  // "sin". Any other address leaves the anchor empty, and the contents are displayed.
  if (address.Contains("zelk.html#") || address.Contains("zelk_en.html#")) {
    anchor = address.AfterLast('#');
    base = address.BeforeLast('#');
  }
  // the help shows beside the console: the keyboard stays with the console,
  // also when the pane is made after the first lines are typed
  wxWindow* had = wxWindow::FindFocus();
  // Has to be worked out before the help window is made, as creating and showing it can move the
  // focus. If the user was in another pane, such as an editor page, the console does not take the
  // keyboard.
  const bool keep = !had || had == m_workspace;
  if (m_helpcontroller) {
    m_aui.GetPane(m_helpwindow).Show();
  } else {
    m_helpcontroller = new wxHtmlHelpController(wxHF_EMBEDDED | wxHF_CONTENTS | wxHF_SEARCH | wxHF_MERGE_BOOKS);
    m_helpwindow = new wxHtmlHelpWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
                                        wxHF_CONTENTS | wxHF_SEARCH | wxHF_MERGE_BOOKS);
    m_helpcontroller->SetHelpWindow(m_helpwindow);
    // File system handlers are registered for the whole process, while the help window is rebuilt
    // at each language change; the flag keeps the archive handler from being added again.
    static bool handler = false;
    if (!handler) {
      wxFileSystem::AddHandler(new wxArchiveFSHandler);
      handler = true;
    }
    // The book is chosen once, when the controller is made. "zelk_en.html" does not contain
    // "zelk.html", so an address naming one page loads only that language's book.
    if (base.Contains("zelk.html")) m_helpcontroller->AddBook(wxFileName(dir + "doc.zip"));
    if (base.Contains("zelk_en.html")) m_helpcontroller->AddBook(wxFileName(dir + "doc_en.zip"));
    m_aui.AddPane(m_helpwindow, m_helppane);
  }
  m_aui.Update();
  if (anchor.empty())
    m_helpcontroller->DisplayContents();
  else
    m_helpcontroller->Display(anchor);
  if (keep) m_workspace->SetFocus();
}

// ---- language and close ----

void ideframe::OnChangeLanguage(wxCommandEvent& e) {
  // This handler owns the string. It is copied and freed before the early return below, so a
  // language that cannot be opened leaks nothing.
  wxString* code = static_cast<wxString*>(e.GetClientData());
  if (!code) return;
  const wxString c = *code;
  delete code;
  // a language whose catalogue cannot be opened changes nothing
  if (!idechangelocale(c.utf8_str(), nullptr)) return;
  RebuildMenu();
  ideeditors_updatelanguage();
  if (m_stack && m_aui.GetPane(m_stack).IsOk()) m_aui.GetPane(m_stack).Caption(idegetmsg(65));
  if (m_history) m_aui.GetPane(m_history).Caption(idegetmsg(115));
  if (m_macros) m_aui.GetPane(m_macros).Caption(idegetmsg(116));
  if (m_helpcontroller) {
    // The controller keeps the book of the old language, so both it and its window are dropped.
    // The pane's current layout is first copied into m_helppane, because DetachPane discards the
    // manager's record and OnHelp uses the copy to put the new window in the same place.
    m_helppane = m_aui.GetPane(m_helpwindow);
    m_helppane.Caption(idegetmsg(3));
    m_aui.DetachPane(m_helpwindow);
    m_helpwindow->Destroy();
    m_helpwindow = nullptr;
    delete m_helpcontroller;
    m_helpcontroller = nullptr;
    zelk_help();
  }
  m_aui.Update();
}

void ideframe::OnClose(wxCloseEvent& e) {
  // Everything that can refuse comes first: a running kernel, modified scripts, then the
  // documents. Nothing is saved or stopped until all have agreed. The first two questions are left
  // out when the close cannot be vetoed.
  if (e.CanVeto() && m_workspace && m_workspace->ZelkIsRunning()) {
    if (wxMessageBox(idegetmsg(46), idegetmsg(45), wxYES_NO | wxICON_QUESTION, this) != wxYES) {
      e.Veto();
      return;
    }
  }
  if (e.CanVeto() && !CloseScripts(false)) {
    e.Veto();
    return;
  }
  if (!GetDocumentManager()->Clear(!e.CanVeto())) {
    e.Veto();
    return;
  }
  iderun_savehistory();
  wxFileConfig* c = ide_openconfig();
  const wxSize s = GetSize();
  c->Write("WIDTH_frame", long(s.x));
  c->Write("HEIGHT_frame", long(s.y));
  c->Write("WORKSPACE_frame", m_aui.SavePaneInfo(m_aui.GetPane(m_workspace)));
  // For a null or unknown window GetPane returns an entry that is not IsOk(), so the pane is
  // stored as not shown. The layout is also written for a hidden pane, which keeps its place for
  // later.
  auto writepane = [&](wxWindow* w, const char* show, const char* data, const char* wkey, const char* hkey,
                       bool sizewhenhidden) {
    wxAuiPaneInfo& p = m_aui.GetPane(w);
    const bool shown = w && p.IsOk() && p.IsShown();
    c->Write(show, long(shown ? 1 : 0));
    if (w && p.IsOk()) c->Write(data, m_aui.SavePaneInfo(p));
    // sizewhenhidden is false for the stack pane because closing it destroys the window, and
    // GetSize() must not be called through the old pointer. The other panes are just hidden and
    // still have a size.
    if (w && (shown || sizewhenhidden)) {
      const wxSize ws = w->GetSize();
      c->Write(wkey, long(ws.x));
      c->Write(hkey, long(ws.y));
    }
  };
  writepane(m_stack, "ShowSTACKVAR_frame", "STACKVAR_frame_data", "WIDTH_STACKVAR_frame", "HEIGHT_STACKVAR_frame",
            false);
  writepane(m_history, "ShowHISTCMD_frame", "HISTCMD_frame_data", "WIDTH_HISTCMD_frame", "HEIGHT_HISTCMD_frame", true);
  writepane(m_macros, "ShowLISTMACRO_frame", "LISTMACRO_frame_data", "WIDTH_LISTMACRO_frame",
            "HEIGHT_LISTMACRO_frame", true);
  writepane(m_helpwindow, "ShowHELP_frame", "HELP_frame_data", "WIDTH_HELP_frame", "HEIGHT_HELP_frame", true);
  // Emptied first, so that entries from an earlier, longer list cannot remain beside the new ones.
  c->DeleteGroup("/RecentScripts");
  c->SetPath("/RecentScripts");
  m_recent.Save(*c);
  c->SetPath("/");
  m_pref.Write(c);
  c->Flush();
  delete c;
  // Done after the settings are flushed to disk, so they are kept whatever happens while the
  // kernel stops.
  m_workspace->StopZelk();
  // The event is not skipped, so the base class handler does not run and the window has to be
  // destroyed here.
  Destroy();
}

// Returns null when the top window is not an ideframe, so callers must check the result.
ideworkspace* ide_findconsole() {
  ideframe* f = wxTheApp ? wxDynamicCast(wxTheApp->GetTopWindow(), ideframe) : nullptr;
  return f ? f->GetWorkspace() : nullptr;
}
