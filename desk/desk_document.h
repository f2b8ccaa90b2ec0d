// The console's document: finished lines tagged by kind, the line being typed
// with its prompt and cursor, and the limit on the lines kept.
#pragma once
#include <cstdint>
#include <vector>
#include <wx/docview.h>
#include <wx/string.h>

class ideworkspacestring {
 public:
  enum eStringType : int32_t { eCommandLine = 0, eOutputLine = 1, eErrorLine = 2 };
  ideworkspacestring(eStringType kind, const wxString& text) : m_text(text), m_kind(kind) {}
  const wxString& getcontent() const { return m_text; }
  eStringType getetype() const { return m_kind; }
  size_t Len() const { return m_text.Len(); }
  ideworkspacestring& operator+=(const wxString& s) {
    m_text += s;
    return *this;
  }
  // Replaces every tab by blanks: 9 at column 0, else up to the next multiple
  // of 8 and one more, so that a tab at column 8 is one blank.
  void ReplaceTabbySpace();

 private:
  wxString m_text;
  eStringType m_kind;
};

class ideworkspacedoc : public wxDocument {
  wxDECLARE_DYNAMIC_CLASS(ideworkspacedoc);

 public:
  ideworkspacedoc();
  void AddCharInCurLine(wxChar ch);
  void AddStringInCurLine(const wxString& text);
  void DeleteCharBeforeCursor();
  void DeleteCharAfterCursor();
  void UpdateCursorPos(int64_t step);
  void UpdateCommandLine(const wxString& text);
  void ClearCommandLine();
  void UpdatePrompt(const wxString& text) { m_prompt = text; }
  const wxString& GetCommandLineW() const { return m_commandline; }
  size_t GetCursorPos() const { return m_cursorpos; }
  wxString GetFullCommandLine() const { return m_prompt + m_commandline; }
  size_t GetFullCommandLineLen() const { return m_prompt.Len() + m_commandline.Len(); }
  wxString GetFullCommandLineUpToCursor() const { return m_prompt + m_commandline.Left(m_cursorpos); }
  size_t GetFullCommandLineUpToCursorLen() const { return m_prompt.Len() + m_cursorpos; }
  void CommitCommandLine();
  // Kernel text (without its final line feed; endsline says it had one).
  void AddStringsInScreenLines(const wxString& text, bool endsline, ideworkspacestring::eStringType kind);
  size_t GetLineCount() const { return m_lines.size(); }
  const wxString& GetLine(size_t i) const { return m_lines[i].getcontent(); }
  const ideworkspacestring& GetLineAttr(size_t i) const { return m_lines[i]; }
  size_t GetLongestLine() const;
  void Empty() { m_lines.clear(); }
  void UpdatePreference();
  void SetMaxLines(int32_t n) { m_maxlines = n; }
  // Every line, then prompt and typed line, each followed by CR LF, in the
  // local encoding; false when the file could not be written whole.
  bool SaveToFile(const wxString& path) const;
  bool DoSaveDocument(const wxString& file) override { return SaveToFile(file); }
  bool DoOpenDocument(const wxString&) override { return false; }
  bool OnNewDocument() override;
  bool SaveAs() override;

 private:
  std::vector<ideworkspacestring> m_lines;
  bool m_startnewline = true;
  wxString m_commandline;
  size_t m_cursorpos = 0;
  wxString m_prompt;
  int32_t m_maxlines;
};
