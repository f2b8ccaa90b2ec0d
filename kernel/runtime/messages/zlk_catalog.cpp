// Reader of the plain-text message catalogues.
#include "runtime/messages/zlk_catalog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

struct t_zlkcatalog {
  // Every message with its null byte, one after the other: a catalogue is a
  // few allocations, not one or two for each of its hundreds of lines.
  std::string texts;
  // sets[set][n]: where message n starts in texts; -1 for one never defined.
  std::vector<std::vector<int32_t>> sets;
};

namespace {

// The blanks of the C locale: a catalogue is read as bytes, whatever the
// session's locale, and without a library call for each byte.
bool isblank_c(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

void reject(const char* path, long lineno, const char* why) {
  fprintf(stderr, "%s:%ld: %s\n", path, lineno, why);
}

// Appends [t, e) to out with its escapes replaced; false on a backslash followed
// by anything else.
bool append_unescaped(std::string& out, const char* t, const char* e) {
  for (const char* p = t; p < e; ++p) {
    if (*p != '\\') {
      // the run up to the next escape in one piece
      const void* q = memchr(p, '\\', size_t(e - p));
      const char* stop = q ? static_cast<const char*>(q) : e;
      out.append(p, size_t(stop - p));
      p = stop - 1;
      continue;
    }
    if (p + 1 >= e) return false;
    switch (*++p) {
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'v': out += '\v'; break;
      case '\\': out += '\\'; break;
      case '"': out += '"'; break;
      default: return false;
    }
  }
  return true;
}

// Parses one line of len bytes, its line end included and a null byte after
// it; cur is the current set (-1 before any "$set").
bool parse_line(t_zlkcatalog& cat, int& cur, const char* line, size_t len, const char* path, long lineno) {
  if (strncmp(line, "$set", 4) == 0) {
    // The number starts one byte after "$set"; that byte is only a separator.
    if (line[4] == '\0' || line[4] == '\n') {
      reject(path, lineno, "\"$set\" without a set number");
      return false;
    }
    const char* p = line + 5;
    char* end;
    errno = 0;
    long long v = strtoll(p, &end, 10);
    if (end == p || errno == ERANGE || v < 0 || v >= INT32_MAX) {
      reject(path, lineno, "invalid set number");
      return false;
    }
    if (v >= static_cast<long long>(cat.sets.size())) cat.sets.resize(v + 1);
    cur = static_cast<int>(v);
    return true;
  }
  if (line[0] == '$') return true;  // comment or unsupported directive

  const char* p = line;
  while (*p && isblank_c(*p)) ++p;
  if (*p == '\0' && cur < 0) return true;  // blank line before the first set: nothing to keep

  // The number as strtol reads it (blanks, a sign, digits; without digits
  // nothing is read), by hand: the library's reader, made for every base and
  // locale, took a fifth of the catalogue's reading, which every start does.
  const char* d = p;
  const bool minus = *d == '-';
  if (*d == '+' || *d == '-') ++d;
  const char* digits = d;
  long long v = 0;
  bool toolarge = false;
  for (; *d >= '0' && *d <= '9'; ++d)
    if (!toolarge && (v = v * 10 + (*d - '0')) >= INT32_MAX) toolarge = true;
  const char* end = d == digits ? line : d;
  // A line holding only whitespace is message 0 with the empty text.
  if (*end != '\0' && !isblank_c(*end)) {
    reject(path, lineno, "message number not followed by a blank");
    return false;
  }
  if (toolarge || (minus && v > 0)) {
    reject(path, lineno, "invalid message number");
    return false;
  }
  if (cur < 0) {
    reject(path, lineno, "message line before the first \"$set\" line");
    return false;
  }
  const char* t = end;
  while (*t && isblank_c(*t)) ++t;
  const char* e = line + len;
  while (e > t && isblank_c(e[-1])) --e;
  // A text replaced by a later line of the same number stays in texts, unused.
  const size_t at = cat.texts.size();
  if (at > size_t(INT32_MAX) - ZLK_CATLINE_MAX) throw std::bad_alloc();
  if (!append_unescaped(cat.texts, t, e)) {
    reject(path, lineno, "unknown escape (only \\n \\t \\v \\\\ \\\" are allowed)");
    return false;
  }
  cat.texts += '\0';
  auto& set = cat.sets[cur];
  // most messages follow the one before
  if (v == static_cast<long long>(set.size())) {
    set.push_back(static_cast<int32_t>(at));
    return true;
  }
  if (v > static_cast<long long>(set.size())) set.resize(v + 1, -1);
  set[v] = static_cast<int32_t>(at);
  return true;
}

}  // namespace

namespace {

// The whole file, read in a few calls; false on a read error. The room is the
// file's size and one byte, where the read that finds its end goes: no page
// more than the file's.
bool read_whole(int fd, std::string& data) {
  struct stat st;
  data.resize(fstat(fd, &st) == 0 && st.st_size > 0 && st.st_size < (1L << 24) ? size_t(st.st_size) + 1 : 4096);
  size_t filled = 0;
  for (;;) {
    if (filled == data.size()) data.resize(2 * data.size());
    const ssize_t n = read(fd, &data[filled], data.size() - filled);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    filled += size_t(n);
  }
  data.resize(filled);
  return true;
}

}  // namespace

zlk_nl_catd zlk_catopen(const char* path, int) {
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return ZLK_CATD_FAILURE;
  auto* cat = new t_zlkcatalog;
  bool ok = true;
  try {
    std::string data;
    ok = read_whole(fd, data);
    // Room for the texts up front: they take about the file's size.
    if (ok) cat->texts.reserve(data.size());
    int cur = -1;
    long lineno = 0;
    // Each line, its line end included, copied with a null byte after it.
    char line[ZLK_CATLINE_MAX + 1];
    for (size_t at = 0; ok && at < data.size();) {
      ++lineno;
      const void* nl = memchr(data.data() + at, '\n', data.size() - at);
      const size_t n = nl ? size_t(static_cast<const char*>(nl) - data.data()) + 1 - at : data.size() - at;
      // Whole lines are read: a longer one is refused instead of being split.
      if (n > size_t(ZLK_CATLINE_MAX)) {
        char why[96];
        snprintf(why, sizeof why, "line of %zu bytes, longer than %d", n, ZLK_CATLINE_MAX);
        reject(path, lineno, why);
        ok = false;
        break;
      }
      if (memchr(data.data() + at, '\0', n)) {
        reject(path, lineno, "null byte in a catalogue line");
        ok = false;
        break;
      }
      memcpy(line, data.data() + at, n);
      line[n] = '\0';
      ok = parse_line(*cat, cur, line, n, path, lineno);
      at += n;
    }
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  close(fd);
  if (!ok) {
    delete cat;
    return ZLK_CATD_FAILURE;
  }
  return cat;
}

const char* zlk_catgets(zlk_nl_catd cat, int set, int n, const char* def) {
  if (cat == ZLK_CATD_FAILURE || cat == nullptr) return def;
  if (set < 0 || set >= static_cast<int>(cat->sets.size())) return def;
  const auto& s = cat->sets[set];
  if (n < 0 || n >= static_cast<int>(s.size()) || s[n] < 0) return def;
  return cat->texts.c_str() + s[n];
}

int zlk_catclose(zlk_nl_catd cat) {
  if (cat != ZLK_CATD_FAILURE) delete cat;
  return 0;
}
