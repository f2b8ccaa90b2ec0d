// Find and replace in an editor's text, on any text that can report its
// content and insertion point and take a selection or a replacement: the
// editor's text control, or a plain string in the tests.
#pragma once
#include <wx/string.h>

class ideeditbuffer {
 public:
  virtual ~ideeditbuffer() = default;
  virtual wxString GetText() const = 0;
  virtual long GetCaret() const = 0;
  // Selects [from, to) with the insertion point at caret and shows from.
  virtual void Select(long from, long to, long caret) = 0;
  // Puts text in place of [from, to), the insertion point at caret, and shows from.
  virtual void ReplaceRange(long from, long to, const wxString& text, long caret) = 0;
};

// Where a search from the caret finds the text: downward the first occurrence
// starting at or after the caret, upward the last one ending at or before it;
// -1 for none (an empty text is never found).
long idefindpos(const wxString& text, long caret, bool down, const wxString& what);
// Selects the match. The insertion point goes after it downward and to its
// start upward, so that the next search in the same direction goes past it.
bool idefind(ideeditbuffer& buffer, bool down, const wxString& what);
// Replaces the match; nothing when what equals by. The insertion point goes
// after the replacement downward and to its start upward: the next search
// never finds the replacement's own text.
bool idereplace(ideeditbuffer& buffer, bool down, const wxString& what, const wxString& by);
// Replaces every occurrence found from the caret on in that direction, each
// exactly once; the number replaced.
long idereplaceall(ideeditbuffer& buffer, bool down, const wxString& what, const wxString& by);

// A plain string as a buffer.
class idestringbuffer : public ideeditbuffer {
 public:
  explicit idestringbuffer(const wxString& text, long caret = 0) : m_text(text), m_caret(caret) {}
  wxString GetText() const override { return m_text; }
  long GetCaret() const override { return m_caret; }
  void Select(long from, long to, long caret) override;
  void ReplaceRange(long from, long to, const wxString& text, long caret) override;
  long selfrom = -1, selto = -1;

 private:
  wxString m_text;
  long m_caret;
};
