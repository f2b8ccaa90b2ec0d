/*
 * Builds the statement texts that run scripts in the kernel and cuts text into lines or parts. The
 * builders are pure string functions: they test no file and start nothing, and each passes its
 * paths through idequote before placing them between double quotes.
 */
#include "desk_commands.h"
#include <algorithm>
#include <wx/filename.h>

wxString idequote(const wxString& text) {
  wxString s = text;
  // Without the doubling, a quote in a file name would end the literal early: a"b.txt becomes
  // a""b.txt.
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

wxString ideincludeprivatefile_command(const wxString& path, bool reset) {
  return wxString(reset ? "reset;" : "") + "include file_fullname(\"" + idequote(path) + "\");";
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
    // The LF of a CR LF pair is skipped, or it would count as a second line end and add an empty
    // line.
    if (c == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
    start = i + 1;
    sawend = true;
  }
  if (start < n) pending.Add(text.Mid(start));
  return sawend;
}

wxString idelineat(const wxString& text, long pos) {
  const long n = long(text.Len());
  if (pos < 0 || pos > n) return wxString();
  long start = pos;
  while (start > 0 && text[size_t(start - 1)] != '\n') --start;
  long end = pos;
  while (end < n && text[size_t(end)] != '\n') ++end;
  if (end < n) ++end;
  return text.Mid(size_t(start), size_t(end - start));
}

wxString idealignedpart(const wxString& text, long from, long to) {
  const long n = long(text.Len());
  from = std::clamp(from, 0L, n);
  // The lower bound is the clamped from, so a reversed range gives an empty part rather than a
  // negative length.
  to = std::clamp(to, from, n);
  wxString out;
  for (long i = 0; i < from; ++i)
    if (text[size_t(i)] == '\n') out += '\n';
  return out + text.Mid(size_t(from), size_t(to - from));
}
