#include "desk_syntax.h"
#include <cstring>
#include "startup/zelk.h"

wxUniChar IterString::operator[](int64_t k) const {
  const int64_t i = int64_t(m_offset) + k;
  return i >= 0 && uint64_t(i) < m_length ? m_text[size_t(i)] : wxUniChar(0);
}

int IterString::strcmp(const char* s) const {
  const wxString w(s, wxConvLocal);
  if (m_offset + w.length() > m_length) return 1;
  return m_text.compare(size_t(m_offset), w.length(), w) == 0 ? 0 : 1;
}

std::vector<const char*> idekeywords() {
  std::vector<const char*> words;
  for (int i = 0; const char* word = zelk_keyword(i); ++i) {
    words.push_back(word);
    if (std::strcmp(word, "xyz_to_ell") == 0) break;
  }
  return words;
}

namespace {
// Both walks stand just after the opening star of a comment or the opening
// quote of a string, and read to the end of it (the text's end at worst).
void ide_skipcomment(IterString& it) {
  int depth = 1;
  while (it.InBounds()) {
    const wxUniChar c = it.GetNextChar();
    if (c == '*' && it[-2] == '/')
      ++depth;
    else if (c == '/' && it[-2] == '*' && --depth < 1)
      return;
  }
}

void ide_skipstring(IterString& it) {
  while (it.InBounds())
    if (it.GetNextChar() == '"') return;
}

bool ide_isdelimiter(wxUniChar c) {
  static const wxString delimiters("\t\r\n\" =+-*/()%!.[]{&$;,");
  return delimiters.Find(c) != wxNOT_FOUND;
}

bool ide_isspace(wxUniChar c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// A comment starts at the slash of a slash-star; the slash must lie in the
// region being read, not end the comment just closed.
bool ide_commentstart(const IterString& it, wxUniChar c, size_t regionstart) {
  return c == '*' && it[-2] == '/' && it.Offset() >= regionstart + 2;
}

void ide_codekeywords(const wxString& text, size_t first, size_t end, const std::vector<const char*>& keywords,
                      std::vector<idesyntaxrange>& out) {
  size_t i = first;
  while (i < end) {
    while (i < end && ide_isdelimiter(text[i])) ++i;
    size_t j = i;
    while (j < end && !ide_isdelimiter(text[j])) ++j;
    if (j > i) {
      const wxCharBuffer token = text.Mid(i, j - i).mb_str(wxConvLocal);
      if (token.data())
        for (const char* k : keywords)
          if (std::strcmp(token.data(), k) == 0) {
            out.push_back({i, j, idesyntaxkind::keyword});
            break;
          }
    }
    i = j;
  }
}
}  // namespace

std::vector<idesyntaxrange> idesyntaxranges(const wxString& text, const std::vector<const char*>& keywords) {
  std::vector<idesyntaxrange> out;
  const size_t n = text.length();
  out.push_back({0, n, idesyntaxkind::code});
  IterString it(text);
  size_t r = 0;
  while (it.InBounds()) {
    const wxUniChar c = it.GetNextChar();
    const bool comment = ide_commentstart(it, c, r);
    if (!comment && c != '"') continue;
    const size_t q = size_t(it.Offset()) - (comment ? 2 : 1);
    if (q > r) {
      out.push_back({r, q, idesyntaxkind::code});
      ide_codekeywords(text, r, q, keywords, out);
    }
    if (comment)
      ide_skipcomment(it);
    else
      ide_skipstring(it);
    out.push_back({q, size_t(it.Offset()), comment ? idesyntaxkind::comment : idesyntaxkind::string});
    r = size_t(it.Offset());
  }
  if (n > r) {
    out.push_back({r, n, idesyntaxkind::code});
    ide_codekeywords(text, r, n, keywords, out);
  }
  return out;
}

std::vector<idefunctionentry> idescanfunctions(const wxString& text) {
  std::vector<idefunctionentry> out;
  IterString it(text);
  size_t r = 0;  // where the current code region starts
  while (it.InBounds()) {
    const wxUniChar c = it.GetNextChar();
    if (ide_commentstart(it, c, r)) {
      ide_skipcomment(it);
      r = size_t(it.Offset());
      continue;
    }
    if (c == '"') {
      ide_skipstring(it);
      r = size_t(it.Offset());
      continue;
    }
    const bool word = (c == 'm' && it.strcmp("acro") == 0) || (c == 'M' && it.strcmp("ACRO") == 0);
    if (!word || !ide_isspace(it[4]) || (it.Offset() > 1 && !ide_isspace(it[-2]))) continue;
    const size_t k = size_t(it.Offset()) - 1;
    for (int skip = 0; skip < 5; ++skip) it.GetNextChar();
    // the header runs to a brace, a comment or the end of the text
    size_t q = text.length();
    bool incomment = false;
    while (it.InBounds()) {
      const wxUniChar h = it.GetNextChar();
      if (h == '{') {
        q = size_t(it.Offset()) - 1;
        break;
      }
      if (h == '*' && it[-2] == '/' && it.Offset() >= k + 8) {
        q = size_t(it.Offset()) - 2;
        incomment = true;
        break;
      }
    }
    wxString header = q > k + 6 ? text.Mid(k + 6, q - k - 6) : wxString();
    size_t keep = header.length();
    while (keep > 0 && ide_isspace(header[keep - 1])) --keep;
    header.Truncate(keep);
    out.push_back({header, k + 6});
    if (incomment) ide_skipcomment(it);
    r = size_t(it.Offset());
  }
  return out;
}

int idefunctionat(const std::vector<idefunctionentry>& entries, size_t caret) {
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].position > caret) return int(i) - 1;
  return int(entries.size()) - 1;
}
