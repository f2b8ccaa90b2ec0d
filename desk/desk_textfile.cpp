#include "desk_textfile.h"
#include <sys/stat.h>
#include <wx/ffile.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/strconv.h>

namespace {
const char s_bom[] = "\xEF\xBB\xBF";

bool ide_isutf8(const std::string& b) {
  wxMBConvStrictUTF8 conv;
  return b.empty() || conv.ToWChar(nullptr, 0, b.data(), b.size()) != wxCONV_FAILED;
}
}  // namespace

wxString idedecodetext(const std::string& bytes, idetextformat* format) {
  idetextformat f;
  std::string body = bytes;
  wxString text;
  if (body.compare(0, 3, s_bom) == 0 && ide_isutf8(body.substr(3))) {
    f.encoding = idetextencoding::utf8bom;
    body.erase(0, 3);
    text = wxString::FromUTF8(body.data(), body.size());
  } else if (ide_isutf8(body)) {
    text = wxString::FromUTF8(body.data(), body.size());
  } else {
    f.encoding = idetextencoding::latin1;
    text = wxString(body.data(), wxConvISO8859_1, body.size());
  }
  wxString out;
  out.reserve(text.size());
  bool seen = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const wxUniChar c = text[i];
    if (c != '\r' && c != '\n') {
      out += c;
      continue;
    }
    const bool crlf = c == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
    if (!seen) f.lineend = crlf ? "\r\n" : c == '\r' ? "\r" : "\n";
    seen = true;
    if (crlf) ++i;
    out += '\n';
  }
  if (!out.empty() && out.Last() == '\n') {
    f.finalend = true;
    out.RemoveLast();
  }
  if (format) *format = f;
  return out;
}

bool ideencodetext(const wxString& text, const idetextformat& format, std::string* bytes) {
  wxString t = text;
  if (format.finalend) t += '\n';
  if (format.lineend != "\n") t.Replace("\n", format.lineend);
  bytes->clear();
  if (format.encoding == idetextencoding::latin1) {
    bytes->reserve(t.size());
    for (const wxUniChar c : t) {
      if (c.GetValue() > 0xFF) return false;
      bytes->push_back(char(c.GetValue()));
    }
    return true;
  }
  if (format.encoding == idetextencoding::utf8bom) bytes->append(s_bom);
  const wxScopedCharBuffer u = t.utf8_str();
  bytes->append(u.data(), u.length());
  return true;
}

idetextstatus ideloadtextfile(const wxString& path, wxString* text, idetextformat* format) {
  wxFFile f;
  if (!wxFileName::FileExists(path) || !f.Open(path, "rb")) return idetextstatus::cannotread;
  const wxFileOffset n = f.Length();
  if (n < 0) return idetextstatus::cannotread;
  if (wxFileOffset(IDE_TEXTFILE_MAX) < n) return idetextstatus::toolarge;
  std::string bytes(size_t(n), '\0');
  if (n > 0 && f.Read(&bytes[0], size_t(n)) != size_t(n)) return idetextstatus::cannotread;
  // a file that grew while it was read is read again next time, not cut
  char extra;
  if (f.Read(&extra, 1) != 0 || !f.Close()) return idetextstatus::cannotread;
  *text = idedecodetext(bytes, format);
  return idetextstatus::ok;
}

idetextstatus idesavetextfile(const wxString& path, const wxString& text, const idetextformat& format) {
  std::string bytes;
  if (!ideencodetext(text, format, &bytes)) return idetextstatus::notencodable;
  // the editor says what failed in its own words
  wxLogNull quiet;
  const wxString temp = wxFileName::CreateTempFileName(path);
  if (temp.empty()) return idetextstatus::cannotwrite;
  wxFile f;
  bool ok = f.Open(temp, wxFile::write);
  ok = ok && (bytes.empty() || f.Write(bytes.data(), bytes.size()) == bytes.size());
  ok = ok && f.Flush() && f.Close();
  // the new file takes the old one's place only when it is whole
  // the file keeps its permissions, not those of a new private file
  struct stat st;
  if (ok && ::stat(path.fn_str(), &st) == 0) ok = ::chmod(temp.fn_str(), st.st_mode & 07777) == 0;
  ok = ok && wxRenameFile(temp, path, true);
  if (!ok) {
    wxRemoveFile(temp);
    return idetextstatus::cannotwrite;
  }
  return idetextstatus::ok;
}
