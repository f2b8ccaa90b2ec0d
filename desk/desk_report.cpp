/*
 * Builds the text of an internal error report, shows it to the user and, on consent, turns it into
 * a mailto address for the desktop's opener. The text passes from idebugreport through
 * idemailaddress, which percent-encodes it.
 */
#include "desk_report.h"
#include <cstdio>
#include <wx/msgdlg.h>
#include <wx/utils.h>
#include "desk_msg.h"
#include "startup/zelk.h"

namespace {
const char s_supportaddress[] = "support@zelk.invalid";
const char s_subject[] = "ZELK DESK: defect report";
}  // namespace

// Null strings become empty ones, so the four lines are there in any case. Code 7 gives the third
// line "ICE:7".
std::string idebugreport(int code, const char* message) {
  const char* eol = "\r\n";
  const char* v = zelk_version();
  const char* os = zelk_osname();
  char icebuf[32];
  snprintf(icebuf, sizeof icebuf, "ICE:%d", code);
  return std::string("version:") + (v ? v : "") + eol + "OS:" + (os ? os : "") + eol + icebuf + eol +
         "message=" + (message ? message : "") + eol;
}

std::string ideurlencode(const std::string& text) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  // The bytes must be unsigned: a negative char would give a negative index into hex. A line feed,
  // 10, becomes %0A.
  for (unsigned char c : text) {
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                            c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += char(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string idemailaddress(const std::string& body) {
  // Encoding keeps an & or a line break of the report from ending the body field early.
  return std::string("mailto:") + s_supportaddress + "?subject=" + ideurlencode(s_subject) +
         "&body=" + ideurlencode(body);
}

void reportbugice(int code, const char* message) {
  const std::string report = idebugreport(code, message);
  const wxString text = idegetmsg(71) + "\r\n\r\n\r\n" + wxString(report.c_str(), wxConvLocal);
  if (wxMessageBox(text, idegetmsg(21), wxYES_NO | wxICON_ERROR) != wxYES) return;
  const std::string body = report + "Add comments:\r\n";
  // the mail program is found by the desktop's opener, given the address as
  // one argument
  const wxString address(idemailaddress(body).c_str(), wxConvUTF8);
  const char* cmd[] = {"xdg-open", nullptr, nullptr};
  // This buffer owns the bytes cmd[1] points to, so it must outlive the wxExecute call; the null
  // after it ends the argument list.
  const wxCharBuffer a = address.utf8_str();
  cmd[1] = a.data();
  wxExecute(const_cast<char**>(cmd), wxEXEC_ASYNC);
}
