#include "desk_commands.h"
#include <wx/filename.h>

wxString idequote(const wxString& text) {
  wxString s = text;
  s.Replace("\"", "\"\"");
  return s;
}

wxString ideexecutefile_command(const wxString& path, bool reset, const wxString& extra) {
  const wxString dir = wxFileName(path).GetPath() + "/";
  wxString cmd = wxString(reset ? "reset;" : "") + "_path=\"" + idequote(dir) + "\"; include file_fullname(\"" +
                 idequote(path) + "\");";
  if (!extra.empty()) cmd += " " + extra + ";";
  return cmd;
}

wxString ideincludefile_command(const wxString& path, bool reset) {
  const wxString dir = wxFileName(path).GetPath() + "/";
  return wxString(reset ? "reset;" : "") + "_path=\"" + idequote(dir) + "\"; include \"" + idequote(path) + "\";";
}

wxString ideexecutepath_command(const wxString& dir) { return "_path=\"" + idequote(dir + "/") + "\";"; }

bool idesplitlines(const wxString& text, wxArrayString& pending) {
  bool sawend = false;
  size_t start = 0;
  const size_t n = text.Len();
  for (size_t i = 0; i < n; ++i) {
    const wxUniChar c = text[i];
    if (c != '\r' && c != '\n') continue;
    pending.Add(text.Mid(start, i - start));
    if (c == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
    start = i + 1;
    sawend = true;
  }
  if (start < n) pending.Add(text.Mid(start));
  return sawend;
}
