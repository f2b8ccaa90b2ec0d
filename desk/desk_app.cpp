// The program zelkdesk: the application object and its start-up.
#include <wx/app.h>
#include <wx/docview.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/strconv.h>
#include "desk_frame.h"
#include "desk_msg.h"
#include "desk_report.h"
#include "desk_workspace.h"
#include "startup/zelk.h"

class App : public wxApp {
 public:
  bool OnInit() override;
  int OnExit() override;
  void OnFatalException() override { reportbugice(-1, "App::OnFatalException"); }

 private:
  wxDocManager* m_docmanager = nullptr;
  std::string m_script;
};

wxIMPLEMENT_APP_NO_MAIN(App);

// The kernel starts on a thread of its own while the toolkit reads the
// environment: what the kernel exports is set here, before any thread.
int main(int argc, char** argv) {
  zelk_export_threadlimit();
  return wxEntry(argc, argv);
}

bool App::OnInit() {
  SetAppName("ZELK DESK");
  SetVendorName("zelk");
  const wxString appname = GetAppName();
  m_docmanager = new wxDocManager(0, true);
  // the installation is found from ZELKDIR or the program's own place
  zelk_finddir(nullptr);
  wxString path;
  if (!idechangelocale("fr", &path)) {
    wxMessageBox("Can't find '" + path + "'.\n" + appname + " exits.\nCheck your installation !\n\n" +
                     "Impossible d'ouvrir le fichier '" + path + "'.\nArret de " + appname +
                     ".\nVerifiez votre installation!",
                 "Error", wxOK | wxICON_ERROR);
    return false;
  }
  wxDocTemplate* console = new wxDocTemplate(m_docmanager, idegetmsg(43), "*.txt", wxEmptyString, "txt", "workspace Doc", "workspace View",
                    CLASSINFO(ideworkspacedoc), CLASSINFO(ideworkspaceview), wxTEMPLATE_INVISIBLE);
  wxLog::EnableLogging(false);
  const bool hasscript = argc == 2;
  if (hasscript) m_script = std::string(argv[1].mb_str(wxConvLocal));
  ideframe* frame = new ideframe(m_docmanager, appname, hasscript ? m_script.c_str() : nullptr);
  frame->Layout();
  frame->Show(true);
  SetTopWindow(frame);
  // through the template itself: the manager offers only visible templates
  if (wxDocument* doc = console->CreateDocument(wxEmptyString, wxDOC_NEW)) doc->OnNewDocument();
  frame->Refresh();
  return true;
}

int App::OnExit() {
  delete m_docmanager;
  m_docmanager = nullptr;
  return 0;
}
