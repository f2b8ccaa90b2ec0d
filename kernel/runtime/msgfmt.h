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
