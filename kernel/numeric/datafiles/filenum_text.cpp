// The text layer of the numerical file readers.
#include "numeric/datafiles/filenum_text.h"
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include "runtime/system/system.h"

namespace {

// Hands out the lines of a numerical text file from one growing buffer. filetext_fastload moves
// the unconsumed bytes to the front and reads more behind them; the line finder and the line
// skipper call it when they run into the closing NUL. A load can move or reallocate the buffer, so
// a pointer into it must be rebuilt from pos afterwards. The finder leaves pos on the start of the
// line, while the skipper advances it. The two filetext_special forms work on the text they are
// given and touch no buffer.
constexpr int64_t FIRST_CAPACITY = 65535;
// A line longer than this is refused: the buffer doubles up to it.
constexpr int64_t MAX_CAPACITY = (int64_t)1 << 31;

// Reads the byte at buffer + len, which is why both allocations ask for capacity + 1.
bool eod(const t_fileread& b, const char* p) { return *p == 0 && p - b.buffer >= b.len; }

// A NUL inside the data: the data ends there.
void cut_at(t_fileread& b, const char* p) {
  b.len = p - b.buffer;
  b.ended = true;
}

// word must be in capitals, since just the text is raised to upper case.
int icmp_prefix(const char* text, int64_t len, const char* word) {
  const int64_t n = (int64_t)std::strlen(word);
  if (len < n) return 0;
  for (int64_t i = 0; i < n; ++i)
    if (std::toupper((unsigned char)text[i]) != word[i]) return 0;
  return (int)n;
}

// The word at text: 1 +inf, 2 NaN, 0 none; n the bytes it takes.
int special_word(const char* text, int64_t len, int64_t& n) {
  // Takes the digits and exponent glued to the word: "1.#INF00" counts 8 bytes, not 6.
  auto tail = [&](int64_t k) {
    while (k < len && (std::isdigit((unsigned char)text[k]) || text[k] == 'E' || text[k] == 'e' || text[k] == '+' ||
                       text[k] == '-'))
      ++k;
    return k;
  };
  if (icmp_prefix(text, len, "1.#INF")) return n = tail(6), 1;
  // The first character can be anything but NUL. ".#INE" is ".#IND" after the line finder turned D
  // into E; unconverted text does not match.
  if (len >= 6 && text[0] && (icmp_prefix(text + 1, len - 1, ".#INE") || icmp_prefix(text + 1, len - 1, ".#NAN")))
    return n = tail(6), 2;
  // Longer words go first: "NAN" would also match "NANQ" and leave the Q unread, as "INF" would
  // with "INFINITY".
  if (icmp_prefix(text, len, "NANQ")) return n = 4, 2;
  if (icmp_prefix(text, len, "NAN")) return n = 3, 2;
  if (icmp_prefix(text, len, "INFINITY")) return n = 8, 1;
  if (icmp_prefix(text, len, "INF")) return n = 3, 1;
  return 0;
}

// The word after blanks and a sign: 1 +inf, 2 NaN, 0 none; neg for '-'.
int special(const char* text, int64_t len, bool& neg, const char** end) {
  int64_t k = 0;
  while (k < len && text[k] && std::isspace((unsigned char)text[k])) ++k;
  neg = false;
  if (k < len && (text[k] == '+' || text[k] == '-')) neg = text[k++] == '-';
  int64_t n = 0;
  // For "  -Inf", k and n are both 3 and end lands 6 bytes in. Without a word, end goes back to
  // text, before the blanks and the sign.
  const int w = k < len ? special_word(text + k, len - k, n) : 0;
  *end = w ? text + k + n : text;
  return w;
}

}  // namespace

// Frees the buffer alone; the FILE is not closed here.
t_fileread::~t_fileread() { free(buffer); }

int64_t filetext_fastload(t_fileread& b) {
  if (b.ended || b.toolong) return b.toolong ? -1 : 0;
  if (std::feof(b.file)) return b.ended = true, 0;
  int64_t kept = 0;
  if (!b.buffer) {
    b.buffer = static_cast<char*>(zlk_malloc(FIRST_CAPACITY + 1));
    b.len = FIRST_CAPACITY;
    b.buffer[b.len] = 0;
  } else {
    kept = b.pos < b.len ? b.len - b.pos : 0;
    if (kept && b.pos) std::memmove(b.buffer, b.buffer + b.pos, (size_t)kept);
  }
  b.pos = 0;
  int64_t capacity = b.len;
  if (capacity < FIRST_CAPACITY) capacity = FIRST_CAPACITY;  // shrunk by a short read
  int64_t room = capacity - kept;
  // A line that fills the buffer, with pos 0 and len 65535, leaves no room: capacity becomes
  // 131070 and the next read gets 65535 bytes.
  if (room < capacity / 2) {
    if (capacity >= MAX_CAPACITY) return b.toolong = true, -1;
    capacity *= 2;
    b.buffer = static_cast<char*>(zlk_realloc(b.buffer, (size_t)capacity + 1));
    room = capacity - kept;
  }
  const size_t got = std::fread(b.buffer + kept, 1, (size_t)room, b.file);
  b.len = kept + (int64_t)got;
  b.buffer[b.len] = 0;
  // A short read that brought bytes does not set ended yet; the next call meets feof and does.
  if ((int64_t)got < room) {
    if (std::ferror(b.file)) return -1;
    if (got == 0) b.ended = true;
  }
  // a NUL among the bytes read ends the data there
  if (const void* z = std::memchr(b.buffer + kept, 0, got)) {
    cut_at(b, static_cast<const char*>(z));
    // With bytes before the NUL, they are returned now and the next call gives 0.
    if (b.len == kept) return 0;
    return b.len - kept;
  }
  return (int64_t)got;
}

int filetext_fastfindeol(t_fileread& b, char*& end, bool dtoe) {
  if (!b.buffer) {
    const int64_t r = filetext_fastload(b);
    if (r <= 0) {
      end = nullptr;
      return r < 0 ? -1 : 0;
    }
  }
  // Counted from pos, so it survives a load that moves the bytes; p does not and is rebuilt from
  // it.
  int64_t i = 0;
  char* p = b.buffer + b.pos;
  int result = 1;
  auto refill = [&]() -> int64_t {
    const int64_t r = filetext_fastload(b);
    if (r > 0) p = b.buffer + b.pos + i;
    return r;
  };
  for (;;) {
    if (eod(b, p)) {
      const int64_t r = refill();
      if (r == 0) {
        end = b.buffer + b.len;
        // A last line without a line end still counts, unless it is empty.
        return i > 0 ? 1 : 0;
      }
      if (r < 0) {
        end = nullptr;
        return -1;
      }
      continue;
    }
    const char c = *p;
    if (c == '\n') break;
    if (c == '\r') {
      // A CR at the end of the bytes read may be half of a CR LF, so the next byte is fetched
      // before deciding.
      if (eod(b, p + 1)) {
        const int64_t r = refill();
        if (r < 0) {
          end = nullptr;
          return -1;
        }
        if (r > 0) continue;
        // the last byte of the data: it ends the line
        end = p;
        return 1;
      }
      if (p[1] == '\n') {
        // CR LF: the CR becomes a blank of the line
        if (i == 0) {
          ++p;
          ++i;
          continue;
        }
        *p = ' ';
      } else {
        if (i == 0) {
          // an empty line ended by a lone CR
          *p = '\n';
          break;
        }
        end = p;
        return result;
      }
    } else if (dtoe && (c == 'D' || c == 'd')) {
      *p = 'E';
    }
    ++p;
    ++i;
  }
  end = p;
  return result;
}

int filetext_fastignoreline(t_fileread& b, int64_t n) {
  if (n <= 0) return 1;
  if (!b.buffer && filetext_fastload(b) <= 0) return 0;
  while (n > 0) {
    char* p = b.buffer + b.pos;
    if (eod(b, p)) {
      if (filetext_fastload(b) <= 0) return 0;
      continue;
    }
    if (*p == '\r') {
      // After a load that brought bytes, the same CR is examined again at the new pos.
      if (eod(b, p + 1)) {
        const int64_t r = filetext_fastload(b);
        if (r < 0) return 0;
        if (r > 0) continue;
        ++b.pos;
        --n;
        continue;
      }
      ++b.pos;
      // The CR of a CR LF is not counted, as its LF will be on the next turn.
      if (p[1] != '\n') --n;
      continue;
    }
    ++b.pos;
    if (*p == '\n') --n;
  }
  return 1;
}

bool filetext_special(const char* text, int64_t len, double& v, const char** end) {
  bool neg;
  const int w = special(text, len, neg, end);
  if (!w) return false;
  // a NaN has no sign to keep: -1.#IND reads as NaN
  v = w == 2 ? std::numeric_limits<double>::quiet_NaN() : neg ? -std::numeric_limits<double>::infinity()
                                                            : std::numeric_limits<double>::infinity();
  return true;
}

// v must already be initialised by mpfr; it is left unchanged when there is no word.
bool filetext_special(const char* text, int64_t len, __mpfr_struct& v, const char** end) {
  bool neg;
  const int w = special(text, len, neg, end);
  if (!w) return false;
  if (w == 1)
    mpfr_set_inf(&v, neg ? -1 : 1);
  else
    mpfr_set_nan(&v);
  return true;
}
