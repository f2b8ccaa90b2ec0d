// The text layer of the numerical file readers: the growing line buffer, the
// line ends (LF, CR LF, lone CR), the written forms of NaN and infinity. The
// plain, formatted and binary readers share it; the fuzz target drives it.
#pragma once
#include <cstdint>
#include <cstdio>
#include <mpfr.h>

// The bytes of the stream not yet consumed: buffer[len] is always NUL, and a
// NUL inside the data ends it there, like the end of the file.
struct t_fileread {
  char* buffer = nullptr;
  FILE* file = nullptr;
  int64_t len = 0;
  int64_t pos = 0;
  bool ended = false;  // no more data: end of file or a NUL byte
  bool toolong = false;  // a line outgrew the largest buffer
  t_fileread() = default;
  explicit t_fileread(FILE* f) : file(f) {}
  ~t_fileread();
  t_fileread(const t_fileread&) = delete;
  t_fileread& operator=(const t_fileread&) = delete;
};

// Keeps the unconsumed tail, reads more: the bytes read, 0 at the end of the
// data, -1 after a read error or a line longer than the largest buffer.
int64_t filetext_fastload(t_fileread& b);
// The end of the line starting at pos (on its LF, its lone CR, or the final
// NUL); with dtoe every 'D' or 'd' of the line becomes 'E'. 1 when a line is
// there (it then starts at buffer + pos), 0 at the end of the data, -1 after
// a read error.
int filetext_fastfindeol(t_fileread& b, char*& end, bool dtoe);
// Consumes n line ends; 0 when the data ended first.
int filetext_fastignoreline(t_fileread& b, int64_t n);

// The written forms of NaN and infinity ("1.#INF", "-1.#IND" once 'D' is 'E',
// "x.#NAN", "NaNQ", "NaN", "Infinity", "Inf", any case, optional sign) at
// text, within len bytes: true with the value and *end after the word.
bool filetext_special(const char* text, int64_t len, double& v, const char** end);
bool filetext_special(const char* text, int64_t len, __mpfr_struct& v, const char** end);
