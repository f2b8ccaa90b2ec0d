// Lines of the formatted series files. Every line of such a file ends with a
// newline character and holds the fields its place in the file calls for,
// separated by blanks. A reader takes a whole line and checks that it holds
// exactly those fields: a cut, joined or padded line is refused, never read
// as other numbers.
#pragma once
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

enum class t_textline {
  line,    // a whole line
  end,     // nothing left to read
  cut,     // the file ends inside a line, or the line holds a zero byte
  failed,  // the stream failed (errno tells why)
};
// The next line, without its newline.
t_textline textline_read(FILE* f, std::string& line);
// The fields of a line: its runs of characters other than white space.
std::vector<std::string_view> textline_fields(std::string_view line);

enum class t_textint { ok, notanumber, outofrange };
// A whole field as a decimal integer (an optional sign, then digits only)
// that must lie in [lo, hi].
t_textint textline_int(std::string_view field, long long lo, long long hi, long long& value);
// A line of exactly one field; false for an empty line or more fields.
bool textline_word(std::string_view line, std::string_view& word);
