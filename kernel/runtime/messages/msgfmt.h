// User printf-like formats of the "msg" family.
#pragma once

// Parses one conversion of a format piece starting at its "%": flags (0 none,
// 1 "+", 2 "-", 3 "+-"), width and precision (-1 when absent), the folded
// conversion letter (e/E -> 'E', f/F -> 'F', g/G -> 'G', NUL at the end) and the
// text after it. Always returns 1.
int msgfmt_extractfmt(const char* piece, int& flags, int& width, int& precision, char& letter,
                      const char*& rest);

// Parses a user format piece that must start with its only conversion: the text
// after it may hold "%%" and nothing else, so that no stray conversion reaches
// printf without its argument. Returns false when the piece breaks that rule;
// letter and rest are those of msgfmt_extractfmt ('?' for a missing "%").
bool msgfmt_singleconversion(const char* piece, char& letter, const char*& rest);

// One piece of a cut user format; the list is owned by the caller of
// filenum_extract_format and freed with filenum_write_format_free.
struct filenum_write_format {
  char* str;
  filenum_write_format* next;
};

// Cuts a user format: the first piece is the text before the first conversion
// (empty when the format starts with one); every further piece starts at a "%"
// not paired with the next character and runs to the next such "%" ("%%" pairs
// from the left and never splits). Backslash escapes \\ \n \r \t are replaced and
// a backslash ending a piece is removed. Never null.
filenum_write_format* filenum_extract_format(const char* format);
void filenum_write_format_free(filenum_write_format* list);
