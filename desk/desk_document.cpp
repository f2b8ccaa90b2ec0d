/*
 * Keeps the console's text: kernel output and committed input go into a list of lines, while the
 * line being typed stays apart with its prompt and cursor. m_startnewline links the two: it
 * decides whether the next text opens a line or continues the last one. The line limit starts from
 * the preferences.
 */
#include "desk_document.h"
#include <wx/app.h>
#include <wx/ffile.h>
#include "desk_preference.h"

wxIMPLEMENT_DYNAMIC_CLASS(ideworkspacedoc, wxDocument);

void ideworkspacestring::ReplaceTabbySpace() {
  for (size_t p = m_text.find('\t'); p != wxString::npos; p = m_text.find('\t')) {
    // A tab at column 3 becomes 8 - 3 + 1 = 6 blanks, so the text goes on at column 9. The search
    // restarts after each tab, so p already counts the blanks put in before.
    const size_t n = p == 0 ? 9 : (p + 7) / 8 * 8 - p + 1;
    m_text.replace(p, 1, wxString(' ', n));
  }
}

ideworkspacedoc::ideworkspacedoc() : m_maxlines(GetPreference().buffersize) {}

void ideworkspacedoc::AddCharInCurLine(wxChar ch) {
  m_commandline.insert(m_cursorpos, 1, ch);
  ++m_cursorpos;
}

void ideworkspacedoc::AddStringInCurLine(const wxString& text) {
  m_commandline.insert(m_cursorpos, text);
  m_cursorpos += text.Len();
}

void ideworkspacedoc::DeleteCharBeforeCursor() {
  if (m_cursorpos == 0) return;
  m_commandline.erase(m_cursorpos - 1, 1);
  --m_cursorpos;
}

void ideworkspacedoc::DeleteCharAfterCursor() {
  if (m_cursorpos < m_commandline.Len()) m_commandline.erase(m_cursorpos, 1);
}

void ideworkspacedoc::UpdateCursorPos(int64_t step) {
  // A step that would pass either end is dropped whole, not shortened: from position 2, a step of
  // -3 leaves the cursor at 2.
  if (step < 0 && int64_t(m_cursorpos) >= -step)
    m_cursorpos -= size_t(-step);
  else if (step > 0 && m_cursorpos + size_t(step) <= m_commandline.Len())
    m_cursorpos += size_t(step);
}

void ideworkspacedoc::UpdateCommandLine(const wxString& text) {
  m_commandline = text;
  m_cursorpos = text.Len();
}

void ideworkspacedoc::ClearCommandLine() {
  m_commandline.clear();
  m_cursorpos = 0;
}

void ideworkspacedoc::CommitCommandLine() {
  // The flag is set before, so the typed line does not join unfinished output, and again after,
  // because adding the line cleared it.
  m_startnewline = true;
  AddStringsInScreenLines(m_prompt + m_commandline, false, ideworkspacestring::eCommandLine);
  m_startnewline = true;
  ClearCommandLine();
}

void ideworkspacedoc::AddStringsInScreenLines(const wxString& text, bool endsline,
                                              ideworkspacestring::eStringType kind) {
  bool trimmed = false;
  if (m_startnewline || m_lines.empty()) {
    m_lines.emplace_back(kind, text);
    size_t drop = 0;
    while (m_lines.size() - drop >= size_t(std::max<int32_t>(m_maxlines, 1))) ++drop;
    if (drop) {
      m_lines.erase(m_lines.begin(), m_lines.begin() + drop);
      trimmed = true;
    }
    m_startnewline = false;
  } else {
    m_lines.back() += text;
  }
  // The joined line is expanded as a whole, so a tab in an appended piece is measured from the
  // line's start.
  m_lines.back().ReplaceTabbySpace();
  if (trimmed) UpdateAllViews();
  if (endsline) m_startnewline = true;
}

size_t ideworkspacedoc::GetLongestLine() const {
  size_t n = GetFullCommandLineLen();
  for (const auto& l : m_lines) n = std::max(n, l.Len());
  return n;
}

void ideworkspacedoc::UpdatePreference() { m_maxlines = GetPreference().buffersize; }

bool ideworkspacedoc::SaveToFile(const wxString& path) const {
  wxFFile f(path, "wb");
  if (!f.IsOpened()) return false;
  bool ok = true;
  auto put = [&](const wxString& s) {
    const wxCharBuffer b = s.mb_str(wxConvLocal);
    const size_t n = b.length();
    ok = ok && (n == 0 || f.Write(b.data(), n) == n) && f.Write("\r\n", 2) == 2;
  };
  for (const auto& l : m_lines) put(l.getcontent());
  put(GetFullCommandLine());
  // Buffered bytes can still fail to reach the disk at the close, so its result counts too.
  const bool closed = f.Close();
  return ok && closed;
}

bool ideworkspacedoc::OnNewDocument() {
  const bool ok = wxDocument::OnNewDocument();
  if (wxAppConsole::GetInstance()) SetTitle(wxAppConsole::GetInstance()->GetAppName());
  return ok;
}

bool ideworkspacedoc::SaveAs() {
  const bool ok = wxDocument::SaveAs();
  // the console never becomes bound to the file it was saved to
  SetFilename(wxString(), false);
  SetTitle(wxAppConsole::GetInstance() ? wxAppConsole::GetInstance()->GetAppName() : wxString());
  Modify(false);
  UpdateAllViews();
  return ok;
}
