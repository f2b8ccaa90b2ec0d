// What the script editor colours and lists: block comments, strings, code and
// the kernel's keywords in it, and the procedure headers. Both walks share the
// rules for comments (nested, from a slash-star to the star-slash that closes
// the outermost) and strings (from a double quote to the next, no escapes).
#pragma once
#include <cstdint>
#include <vector>
#include <wx/string.h>

// A cursor over a text: GetNextChar gives the character at the offset and
// moves on; at the end it gives 0 and stays.
class IterString {
 public:
  explicit IterString(const wxString& text) : m_text(text), m_length(text.length()) {}
  wxUniChar GetNextChar() { return m_offset < m_length ? m_text[m_offset++] : wxUniChar(0); }
  uint64_t Offset() const { return m_offset; }
  bool InBounds() const { return m_offset < m_length; }
  // The character k places from the offset (k < 0: already read); 0 outside.
  wxUniChar operator[](int64_t k) const;
  // 0 when the characters from the offset are those of s.
  int strcmp(const char* s) const;

 private:
  const wxString& m_text;
  uint64_t m_offset = 0;
  uint64_t m_length;
};

enum class idesyntaxkind { code, comment, string, keyword };

struct idesyntaxrange {
  size_t first, end;  // [first, end)
  idesyntaxkind kind;
  bool operator==(const idesyntaxrange& o) const { return first == o.first && end == o.end && kind == o.kind; }
};

// The kernel's keywords the colouring compares with, in table order: the
// entries up to and including "xyz_to_ell", the last keyword.
std::vector<const char*> idekeywords();

// The colouring of the whole text, in the order it is applied: one code range
// over everything, then for each region its comment or string range, or the
// keyword ranges of a code region.
std::vector<idesyntaxrange> idesyntaxranges(const wxString& text, const std::vector<const char*>& keywords);

struct idefunctionentry {
  wxString header;  // the text after "macro ", white space removed at its right end
  size_t position;  // of its first character
  bool operator==(const idefunctionentry& o) const { return header == o.header && position == o.position; }
};

// One entry per procedure header ("macro" or "MACRO", at the start of the text
// or after white space, then white space) outside comments and strings.
std::vector<idefunctionentry> idescanfunctions(const wxString& text);

// The entry to select for a caret position: the last whose position is at or
// before it (-1 before the first entry).
int idefunctionat(const std::vector<idefunctionentry>& entries, size_t caret);
