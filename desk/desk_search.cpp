#include "desk_search.h"

long idefindpos(const wxString& text, long caret, bool down, const wxString& what) {
  const long n = long(text.length()), len = long(what.length());
  if (len == 0 || caret < 0 || caret > n) return -1;
  if (down) {
    const size_t m = text.find(what, size_t(caret));
    return m == wxString::npos ? -1 : long(m);
  }
  if (caret < len) return -1;
  const size_t m = text.rfind(what, size_t(caret - len));
  return m == wxString::npos ? -1 : long(m);
}

bool idefind(ideeditbuffer& buffer, bool down, const wxString& what) {
  const long m = idefindpos(buffer.GetText(), buffer.GetCaret(), down, what);
  if (m < 0) return false;
  const long len = long(what.length());
  buffer.Select(m, m + len, down ? m + len : m);
  return true;
}

bool idereplace(ideeditbuffer& buffer, bool down, const wxString& what, const wxString& by) {
  if (what == by) return false;
  const long m = idefindpos(buffer.GetText(), buffer.GetCaret(), down, what);
  if (m < 0) return false;
  buffer.ReplaceRange(m, m + long(what.length()), by, down ? m + long(by.length()) : m);
  return true;
}

long idereplaceall(ideeditbuffer& buffer, bool down, const wxString& what, const wxString& by) {
  long count = 0;
  // each replacement moves the caret past it, so this ends: downward the
  // caret only grows towards the end, upward it only falls
  while (idereplace(buffer, down, what, by)) ++count;
  return count;
}

void idestringbuffer::Select(long from, long to, long caret) {
  selfrom = from;
  selto = to;
  m_caret = caret;
}

void idestringbuffer::ReplaceRange(long from, long to, const wxString& text, long caret) {
  m_text.replace(size_t(from), size_t(to - from), text);
  selfrom = selto = -1;
  m_caret = caret;
}
