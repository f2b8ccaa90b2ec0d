/*
 * Reads a text stream line by line and checks its contents: textline_read takes a line,
 * textline_fields cuts it at white space, textline_int and textline_word test the pieces. Fields
 * are views into the caller's line, so reading the next line into that string invalidates them.
 */
#include "series/files/serie_textline.h"
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>

t_textline textline_read(FILE* f, std::string& line) {
  line.clear();
  // Cleared so that an older errno is not taken for the cause of a failed read.
  errno = 0;
  int c;
  // a reader's stream is its own: no lock taken for every character
  while ((c = getc_unlocked(f)) != EOF && c != '\n') line.push_back((char)c);
  if (c == '\n') return line.find('\0') == std::string::npos ? t_textline::line : t_textline::cut;
  if (ferror(f)) {
    if (errno == 0) errno = EIO;
    return t_textline::failed;
  }
  return line.empty() ? t_textline::end : t_textline::cut;
}

std::vector<std::string_view> textline_fields(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t at = 0;
  for (;;) {
    while (at < line.size() && isspace((unsigned char)line[at])) ++at;
    if (at == line.size()) return fields;
    const size_t from = at;
    while (at < line.size() && !isspace((unsigned char)line[at])) ++at;
    fields.push_back(line.substr(from, at - from));
  }
}

t_textint textline_int(std::string_view field, long long lo, long long hi, long long& value) {
  size_t at = 0;
  const bool minus = !field.empty() && field[0] == '-';
  if (!field.empty() && (field[0] == '-' || field[0] == '+')) at = 1;
  if (at == field.size()) return t_textint::notanumber;
  // Accumulated negatively: LLONG_MIN has no positive twin.
  long long v = 0;
  bool big = false;
  for (; at < field.size(); ++at) {
    const char d = field[at];
    if (d < '0' || d > '9') return t_textint::notanumber;
    // Division truncates toward zero, making the bound exact: at v = -922337203685477580 the digit
    // 8 fits, 9 does not. Scanning continues after overflow, so a later letter still gives
    // notanumber.
    if (v < (LLONG_MIN + (d - '0')) / 10) big = true;
    if (!big) v = v * 10 - (d - '0');
  }
  if (!minus && !big && v == LLONG_MIN) big = true;
  if (big) return t_textint::outofrange;
  value = minus ? v : -v;
  // Here value is already written, even when outofrange is returned.
  return value < lo || value > hi ? t_textint::outofrange : t_textint::ok;
}

bool textline_word(std::string_view line, std::string_view& word) {
  const std::vector<std::string_view> fields = textline_fields(line);
  if (fields.size() != 1) return false;
  word = fields[0];
  return true;
}
